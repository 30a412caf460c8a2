#pragma once

#include "form.h"
#include "window_table.h"

// "Categorie Associati / Assistiti": not built yet; exists so the program creates every window.
class TfrmCategorieAssociati_Griglia : public Form {
    Q_OBJECT
public:
    explicit TfrmCategorieAssociati_Griglia(QWidget* parent = nullptr)
        : Form(WindowFacts(QStringLiteral("TfrmCategorieAssociati_Griglia")), parent) {}
};

inline TfrmCategorieAssociati_Griglia* frmCategorieAssociati_Griglia = nullptr;
