#pragma once

#include "form.h"
#include "window_table.h"

// "Avvisi": not built yet; exists so the program creates every window.
class TfrmGrigliaAvvisi : public Form {
    Q_OBJECT
public:
    explicit TfrmGrigliaAvvisi(QWidget* parent = nullptr)
        : Form(WindowFacts(QStringLiteral("TfrmGrigliaAvvisi")), parent) {}
};

inline TfrmGrigliaAvvisi* frmGrigliaAvvisi = nullptr;
