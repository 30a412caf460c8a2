#pragma once

#include "form.h"
#include "window_table.h"

// "Associati / Assistiti": not built yet; exists so the program creates every window.
class TfrmGrigliaAssociati : public Form {
    Q_OBJECT
public:
    explicit TfrmGrigliaAssociati(QWidget* parent = nullptr)
        : Form(WindowFacts(QStringLiteral("TfrmGrigliaAssociati")), parent) {}
};

inline TfrmGrigliaAssociati* frmGrigliaAssociati = nullptr;
