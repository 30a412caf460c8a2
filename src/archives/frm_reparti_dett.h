#pragma once

#include "form.h"

// "Reparti": not built yet; exists so the program creates every window.
class TfrmRepartiDett : public Form {
    Q_OBJECT
public:
    explicit TfrmRepartiDett(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmRepartiDett"), QStringLiteral("frmRepartiDett"), QStringLiteral("Reparti"), 2800, parent) {}
};

extern TfrmRepartiDett* frmRepartiDett;
