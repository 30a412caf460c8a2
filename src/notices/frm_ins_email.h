#pragma once

#include "form.h"

// "Inserisci Email": not built yet; exists so the program creates every window.
class TfrmInsEmail : public Form {
    Q_OBJECT
public:
    explicit TfrmInsEmail(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmInsEmail"), QStringLiteral("frmInsEmail"), QStringLiteral("Inserisci Email"), 0, parent) {}
};

extern TfrmInsEmail* frmInsEmail;
