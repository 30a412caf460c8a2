#pragma once

#include "form.h"

// "Calendario": not built yet; exists so the program creates every window.
class TfrmGrigliaCalendario : public Form {
    Q_OBJECT
public:
    explicit TfrmGrigliaCalendario(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmGrigliaCalendario"), QStringLiteral("frmGrigliaCalendario"), QStringLiteral("Calendario"), 2300, parent) {}
};

extern TfrmGrigliaCalendario* frmGrigliaCalendario;
