#pragma once

#include "form.h"

// "Indirizzi Email": not built yet; exists so the program creates every window.
class TfrmIndirizziEmail : public Form {
    Q_OBJECT
public:
    explicit TfrmIndirizziEmail(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmIndirizziEmail"), QStringLiteral("frmIndirizziEmail"), QStringLiteral("Indirizzi Email"), 2200, parent) {}
};

extern TfrmIndirizziEmail* frmIndirizziEmail;
