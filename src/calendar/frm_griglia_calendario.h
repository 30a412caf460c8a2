#pragma once

#include "form.h"
#include "window_table.h"

// "Calendario": not built yet; exists so the program creates every window.
class TfrmGrigliaCalendario : public Form {
    Q_OBJECT
public:
    explicit TfrmGrigliaCalendario(QWidget* parent = nullptr)
        : Form(WindowFacts(QStringLiteral("TfrmGrigliaCalendario")), parent) {}
};

inline TfrmGrigliaCalendario* frmGrigliaCalendario = nullptr;
