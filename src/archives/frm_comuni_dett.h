#pragma once

#include "form.h"

// "Comuni": not built yet; exists so the program creates every window.
class TfrmComuniDett : public Form {
    Q_OBJECT
public:
    explicit TfrmComuniDett(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmComuniDett"), QStringLiteral("frmComuniDett"), QStringLiteral("Comuni"), 900, parent) {}
};

extern TfrmComuniDett* frmComuniDett;
