#pragma once

#include "form.h"

// "Categorie Associati / Assistiti": not built yet; exists so the program creates every window.
class TfrmCategorieAssociati_Griglia : public Form {
    Q_OBJECT
public:
    explicit TfrmCategorieAssociati_Griglia(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmCategorieAssociati_Griglia"), QStringLiteral("frmCategorieAssociati_Griglia"), QStringLiteral("Categorie Associati / Assistiti"), 1100, parent) {}
};

extern TfrmCategorieAssociati_Griglia* frmCategorieAssociati_Griglia;
