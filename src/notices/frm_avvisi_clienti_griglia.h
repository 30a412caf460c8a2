#pragma once

#include "form.h"

// "Avvisi per Associati": not built yet; exists so the program creates every window.
class TfrmAvvisiClienti_Griglia : public Form {
    Q_OBJECT
public:
    explicit TfrmAvvisiClienti_Griglia(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmAvvisiClienti_Griglia"), QStringLiteral("frmAvvisiClienti_Griglia"), QStringLiteral("Avvisi per Associati"), 3800, parent) {}
};

extern TfrmAvvisiClienti_Griglia* frmAvvisiClienti_Griglia;
