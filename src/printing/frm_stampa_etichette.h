#pragma once

#include "form.h"
#include "window_table.h"

// "Stampa Etichette": not built yet; exists so the program creates every window.
class TfrmStampaEtichette : public Form {
    Q_OBJECT
public:
    explicit TfrmStampaEtichette(QWidget* parent = nullptr)
        : Form(WindowFacts(QStringLiteral("TfrmStampaEtichette")), parent) {}
};

inline TfrmStampaEtichette* frmStampaEtichette = nullptr;
