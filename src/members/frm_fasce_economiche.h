#pragma once

#include "form.h"
#include "window_table.h"

// "Parametri contributi associativi": not built yet; exists so the program creates every window.
class TfrmFasceEconomiche : public Form {
    Q_OBJECT
public:
    explicit TfrmFasceEconomiche(QWidget* parent = nullptr)
        : Form(WindowFacts(QStringLiteral("TfrmFasceEconomiche")), parent) {}
};

inline TfrmFasceEconomiche* frmFasceEconomiche = nullptr;
