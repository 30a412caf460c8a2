#pragma once

#include "form.h"

// "Scadenze": not built yet; exists so the program creates every window.
class TfrmScadenziarioDettaglio : public Form {
    Q_OBJECT
public:
    explicit TfrmScadenziarioDettaglio(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmScadenziarioDettaglio"), QStringLiteral("frmScadenziarioDettaglio"), QStringLiteral("Scadenze"), 700, parent) {}
};

extern TfrmScadenziarioDettaglio* frmScadenziarioDettaglio;
