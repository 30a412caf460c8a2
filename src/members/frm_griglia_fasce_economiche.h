#pragma once

#include "form.h"

// "Parametri contributi associativi": not built yet; exists so the program creates every window.
class TfrmGrigliaFasceEconomiche : public Form {
    Q_OBJECT
public:
    explicit TfrmGrigliaFasceEconomiche(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmGrigliaFasceEconomiche"), QStringLiteral("frmGrigliaFasceEconomiche"), QStringLiteral("Parametri contributi associativi"), 1100, parent) {}
};

extern TfrmGrigliaFasceEconomiche* frmGrigliaFasceEconomiche;
