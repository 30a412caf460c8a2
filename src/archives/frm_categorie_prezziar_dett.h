#pragma once

#include "form.h"

// "Categorie Servizi": not built yet; exists so the program creates every window.
class TfrmCategoriePrezziarDett : public Form {
    Q_OBJECT
public:
    explicit TfrmCategoriePrezziarDett(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmCategoriePrezziarDett"), QStringLiteral("frmCategoriePrezziarDett"), QStringLiteral("Categorie Servizi"), 1100, parent) {}
};

extern TfrmCategoriePrezziarDett* frmCategoriePrezziarDett;
