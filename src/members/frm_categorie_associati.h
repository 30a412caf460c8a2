#pragma once

#include "form.h"

// "Categoria Associati": not built yet; exists so the program creates every window.
class TfrmCategorieAssociati : public Form {
    Q_OBJECT
public:
    explicit TfrmCategorieAssociati(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmCategorieAssociati"), QStringLiteral("frmCategorieAssociati"), QStringLiteral("Categoria Associati"), 1100, parent) {}
};

extern TfrmCategorieAssociati* frmCategorieAssociati;
