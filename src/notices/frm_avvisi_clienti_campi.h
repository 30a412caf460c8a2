#pragma once

#include "form.h"

// "Avvisi per associati": not built yet; exists so the program creates every window.
class TfrmAvvisiClienti_Campi : public Form {
    Q_OBJECT
public:
    explicit TfrmAvvisiClienti_Campi(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmAvvisiClienti_Campi"), QStringLiteral("frmAvvisiClienti_Campi"), QStringLiteral("Avvisi per associati"), 3600, parent) {}
};

extern TfrmAvvisiClienti_Campi* frmAvvisiClienti_Campi;
