#pragma once

#include "form.h"

// "Modifica Etichette": not built yet; exists so the program creates every window.
class TfrmModificaEtichette : public Form {
    Q_OBJECT
public:
    explicit TfrmModificaEtichette(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmModificaEtichette"), QStringLiteral("frmModificaEtichette"), QStringLiteral("Modifica Etichette"), 0, parent) {}
};

extern TfrmModificaEtichette* frmModificaEtichette;
