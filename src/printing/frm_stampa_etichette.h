#pragma once

#include "form.h"

// "Stampa Etichette": not built yet; exists so the program creates every window.
class TfrmStampaEtichette : public Form {
    Q_OBJECT
public:
    explicit TfrmStampaEtichette(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmStampaEtichette"), QStringLiteral("frmStampaEtichette"), QStringLiteral("Stampa Etichette"), 19970, parent) {}
};

extern TfrmStampaEtichette* frmStampaEtichette;
