#pragma once

#include "form.h"
#include "window_table.h"

// "Calendario": not built yet; exists so the program creates every window.
class TfrmCalendario : public Form {
    Q_OBJECT
public:
    explicit TfrmCalendario(QWidget* parent = nullptr)
        : Form(WindowFacts(QStringLiteral("TfrmCalendario")), parent) {}
};

inline TfrmCalendario* frmCalendario = nullptr;
