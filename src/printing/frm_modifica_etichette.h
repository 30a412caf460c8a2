#pragma once

#include "form.h"
#include "window_table.h"

// "Modifica Etichette": not built yet; exists so the program creates every window.
class TfrmModificaEtichette : public Form {
    Q_OBJECT
public:
    explicit TfrmModificaEtichette(QWidget* parent = nullptr)
        : Form(WindowFacts(QStringLiteral("TfrmModificaEtichette")), parent) {}
};

inline TfrmModificaEtichette* frmModificaEtichette = nullptr;
