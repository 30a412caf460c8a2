#pragma once

#include "form.h"
#include "window_table.h"

// "Personale": not built yet; exists so the program creates every window.
class TfrmGrigliaPersonale : public Form {
    Q_OBJECT
public:
    explicit TfrmGrigliaPersonale(QWidget* parent = nullptr)
        : Form(WindowFacts(QStringLiteral("TfrmGrigliaPersonale")), parent) {}
};

inline TfrmGrigliaPersonale* frmGrigliaPersonale = nullptr;
