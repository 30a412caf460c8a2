#pragma once

#include "form.h"

// "Avvisi per Associati": not built yet; exists so the program creates every window.
class TfrmAvvisiClienti_Filtri : public Form {
    Q_OBJECT
public:
    explicit TfrmAvvisiClienti_Filtri(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmAvvisiClienti_Filtri"), QStringLiteral("frmAvvisiClienti_Filtri"), QStringLiteral("Avvisi per Associati"), 3700, parent) {}
};

extern TfrmAvvisiClienti_Filtri* frmAvvisiClienti_Filtri;
