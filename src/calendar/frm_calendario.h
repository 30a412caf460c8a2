#pragma once

#include "form.h"

// "Calendario": not built yet; exists so the program creates every window.
class TfrmCalendario : public Form {
    Q_OBJECT
public:
    explicit TfrmCalendario(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmCalendario"), QStringLiteral("frmCalendario"), QStringLiteral("Calendario"), 800, parent) {}
};

extern TfrmCalendario* frmCalendario;
