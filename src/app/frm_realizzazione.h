#pragma once

#include "form.h"

// "Realizzazione": not built yet; exists so the program creates every window.
class TfrmRealizzazione : public Form {
    Q_OBJECT
public:
    explicit TfrmRealizzazione(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmRealizzazione"), QStringLiteral("frmRealizzazione"), QStringLiteral("Realizzazione"), 1900, parent) {}
};

extern TfrmRealizzazione* frmRealizzazione;
