#pragma once

#include "form.h"

// "Email": not built yet; exists so the program creates every window.
class TfrmEmail : public Form {
    Q_OBJECT
public:
    explicit TfrmEmail(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmEmail"), QStringLiteral("frmEmail"), QStringLiteral("Email"), 2100, parent) {}
};

extern TfrmEmail* frmEmail;
