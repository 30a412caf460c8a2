#pragma once

#include "form.h"

// "Scadenze": not built yet; exists so the program creates every window.
class TfrmScadenziario : public Form {
    Q_OBJECT
public:
    explicit TfrmScadenziario(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmScadenziario"), QStringLiteral("frmScadenziario"), QStringLiteral("Scadenze"), 1700, parent) {}
};

extern TfrmScadenziario* frmScadenziario;
