#pragma once

#include "form.h"
#include "window_table.h"

// "Avvisi per Associati": not built yet; exists so the program creates every window.
class TfrmAvvisiClienti_Filtri : public Form {
    Q_OBJECT
public:
    explicit TfrmAvvisiClienti_Filtri(QWidget* parent = nullptr)
        : Form(WindowFacts(QStringLiteral("TfrmAvvisiClienti_Filtri")), parent) {}
};

inline TfrmAvvisiClienti_Filtri* frmAvvisiClienti_Filtri = nullptr;
