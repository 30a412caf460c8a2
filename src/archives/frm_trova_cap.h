#pragma once

#include "form.h"

// "Trova Cap": not built yet; exists so the program creates every window.
class TfrmTrovaCap : public Form {
    Q_OBJECT
public:
    explicit TfrmTrovaCap(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmTrovaCap"), QStringLiteral("frmTrovaCap"), QStringLiteral("Trova Cap"), 0, parent) {}
};

extern TfrmTrovaCap* frmTrovaCap;
