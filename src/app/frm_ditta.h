#pragma once

#include "form.h"

// "Ditta": not built yet; exists so the program creates every window.
class TfrmDitta : public Form {
    Q_OBJECT
public:
    explicit TfrmDitta(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmDitta"), QStringLiteral("frmDitta"), QStringLiteral("Ditta"), 0, parent) {}
};

extern TfrmDitta* frmDitta;
