#pragma once

#include "form.h"
#include "window_table.h"

// "Stampa Scadenziario": not built yet; exists so the program creates every window.
class TfrmStampaScadenziario : public Form {
    Q_OBJECT
public:
    explicit TfrmStampaScadenziario(QWidget* parent = nullptr)
        : Form(WindowFacts(QStringLiteral("TfrmStampaScadenziario")), parent) {}
};

inline TfrmStampaScadenziario* frmStampaScadenziario = nullptr;
