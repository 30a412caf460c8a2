#pragma once

#include "form.h"

// "Parametri contributi associativi": not built yet; exists so the program creates every window.
class TfrmFasceEconomiche : public Form {
    Q_OBJECT
public:
    explicit TfrmFasceEconomiche(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmFasceEconomiche"), QStringLiteral("frmFasceEconomiche"), QStringLiteral("Parametri contributi associativi"), 1100, parent) {}
};

extern TfrmFasceEconomiche* frmFasceEconomiche;
