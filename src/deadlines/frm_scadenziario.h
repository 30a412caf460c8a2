#pragma once

#include "form.h"
#include "window_table.h"

// "Scadenze": not built yet; exists so the program creates every window.
class TfrmScadenziario : public Form {
    Q_OBJECT
public:
    explicit TfrmScadenziario(QWidget* parent = nullptr)
        : Form(WindowFacts(QStringLiteral("TfrmScadenziario")), parent) {}
};

inline TfrmScadenziario* frmScadenziario = nullptr;
