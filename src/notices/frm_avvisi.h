#pragma once

#include "form.h"

// "Avvisi": not built yet; exists so the program creates every window.
class TfrmAvvisi : public Form {
    Q_OBJECT
public:
    explicit TfrmAvvisi(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmAvvisi"), QStringLiteral("frmAvvisi"), QStringLiteral("Avvisi"), 3500, parent) {}
};

extern TfrmAvvisi* frmAvvisi;
