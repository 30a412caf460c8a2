#pragma once

#include "form.h"

// "Stampa Articoli": not built yet; exists so the program creates every window.
class TfrmFiltroArticoli : public Form {
    Q_OBJECT
public:
    explicit TfrmFiltroArticoli(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmFiltroArticoli"), QStringLiteral("frmFiltroArticoli"), QStringLiteral("Stampa Articoli"), 11300, parent) {}
};

extern TfrmFiltroArticoli* frmFiltroArticoli;
