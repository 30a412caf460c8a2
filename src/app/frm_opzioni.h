#pragma once

#include "form.h"

// "Opzioni": not built yet; exists so the program creates every window.
class TfrmOpzioni : public Form {
    Q_OBJECT
public:
    explicit TfrmOpzioni(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmOpzioni"), QStringLiteral("frmOpzioni"), QStringLiteral("Opzioni"), 2000, parent) {}
};

extern TfrmOpzioni* frmOpzioni;
