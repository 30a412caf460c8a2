#pragma once

#include "form.h"
#include "window_table.h"

// "Avvisi per Associati": not built yet; exists so the program creates every window.
class TfrmAvvisiClienti_Griglia : public Form {
    Q_OBJECT
public:
    explicit TfrmAvvisiClienti_Griglia(QWidget* parent = nullptr)
        : Form(WindowFacts(QStringLiteral("TfrmAvvisiClienti_Griglia")), parent) {}
};

inline TfrmAvvisiClienti_Griglia* frmAvvisiClienti_Griglia = nullptr;
