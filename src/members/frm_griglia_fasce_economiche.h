#pragma once

#include "form.h"
#include "window_table.h"

// "Parametri contributi associativi": not built yet; exists so the program creates every window.
class TfrmGrigliaFasceEconomiche : public Form {
    Q_OBJECT
public:
    explicit TfrmGrigliaFasceEconomiche(QWidget* parent = nullptr)
        : Form(WindowFacts(QStringLiteral("TfrmGrigliaFasceEconomiche")), parent) {}
};

inline TfrmGrigliaFasceEconomiche* frmGrigliaFasceEconomiche = nullptr;
