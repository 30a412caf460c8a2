#pragma once

#include "form.h"

// "Personale": not built yet; exists so the program creates every window.
class TfrmPersonaleDettaglio : public Form {
    Q_OBJECT
public:
    explicit TfrmPersonaleDettaglio(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmPersonaleDettaglio"), QStringLiteral("frmPersonaleDettaglio"), QStringLiteral("Personale"), 2900, parent) {}
};

extern TfrmPersonaleDettaglio* frmPersonaleDettaglio;
