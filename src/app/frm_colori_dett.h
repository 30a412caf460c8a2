#pragma once

#include "form.h"

// "Colori": not built yet; exists so the program creates every window.
class TfrmColoriDett : public Form {
    Q_OBJECT
public:
    explicit TfrmColoriDett(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmColoriDett"), QStringLiteral("frmColoriDett"), QStringLiteral("Colori"), 0, parent) {}
};

extern TfrmColoriDett* frmColoriDett;
