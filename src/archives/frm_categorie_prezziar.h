#pragma once

#include "form.h"

// "Categorie Servizi": not built yet; exists so the program creates every window.
class TfrmCategoriePrezziar : public Form {
    Q_OBJECT
public:
    explicit TfrmCategoriePrezziar(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmCategoriePrezziar"), QStringLiteral("frmCategoriePrezziar"), QStringLiteral("Categorie Servizi"), 1100, parent) {}
};

extern TfrmCategoriePrezziar* frmCategoriePrezziar;
