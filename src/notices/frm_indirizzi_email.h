#pragma once

#include "form.h"
#include "window_table.h"

// "Indirizzi Email": not built yet; exists so the program creates every window.
class TfrmIndirizziEmail : public Form {
    Q_OBJECT
public:
    explicit TfrmIndirizziEmail(QWidget* parent = nullptr)
        : Form(WindowFacts(QStringLiteral("TfrmIndirizziEmail")), parent) {}
};

inline TfrmIndirizziEmail* frmIndirizziEmail = nullptr;
