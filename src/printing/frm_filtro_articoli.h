#pragma once

#include "form.h"
#include "window_table.h"

// "Stampa Articoli": not built yet; exists so the program creates every window.
class TfrmFiltroArticoli : public Form {
    Q_OBJECT
public:
    explicit TfrmFiltroArticoli(QWidget* parent = nullptr)
        : Form(WindowFacts(QStringLiteral("TfrmFiltroArticoli")), parent) {}
};

inline TfrmFiltroArticoli* frmFiltroArticoli = nullptr;
