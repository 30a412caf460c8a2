#pragma once

#include "form.h"

// "Password": not built yet; exists so the program creates every window.
class TfrmPass : public Form {
    Q_OBJECT
public:
    explicit TfrmPass(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmPass"), QStringLiteral("frmPass"), QStringLiteral("Password"), 0, parent) {}
};

extern TfrmPass* frmPass;
