#pragma once

#include "form.h"
#include "window_table.h"

// "Avvisi per associati": not built yet; exists so the program creates every window.
class TfrmAvvisiClienti_Campi : public Form {
    Q_OBJECT
public:
    explicit TfrmAvvisiClienti_Campi(QWidget* parent = nullptr)
        : Form(WindowFacts(QStringLiteral("TfrmAvvisiClienti_Campi")), parent) {}
};

inline TfrmAvvisiClienti_Campi* frmAvvisiClienti_Campi = nullptr;
