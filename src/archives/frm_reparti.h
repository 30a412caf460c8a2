#pragma once

#include "form.h"

// "Reparti": not built yet; exists so the program creates every window.
class TfrmReparti : public Form {
    Q_OBJECT
public:
    explicit TfrmReparti(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmReparti"), QStringLiteral("frmReparti"), QStringLiteral("Reparti"), 2800, parent) {}
};

extern TfrmReparti* frmReparti;
