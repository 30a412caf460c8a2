#pragma once

#include "form.h"

// "Stampa Scadenziario": not built yet; exists so the program creates every window.
class TfrmStampaScadenziario : public Form {
    Q_OBJECT
public:
    explicit TfrmStampaScadenziario(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmStampaScadenziario"), QStringLiteral("frmStampaScadenziario"), QStringLiteral("Stampa Scadenziario"), 0, parent) {}
};

extern TfrmStampaScadenziario* frmStampaScadenziario;
