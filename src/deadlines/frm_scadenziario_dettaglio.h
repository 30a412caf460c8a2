#pragma once

#include "form.h"
#include "window_table.h"

// "Scadenze": not built yet; exists so the program creates every window.
class TfrmScadenziarioDettaglio : public Form {
    Q_OBJECT
public:
    explicit TfrmScadenziarioDettaglio(QWidget* parent = nullptr)
        : Form(WindowFacts(QStringLiteral("TfrmScadenziarioDettaglio")), parent) {}
};

inline TfrmScadenziarioDettaglio* frmScadenziarioDettaglio = nullptr;
