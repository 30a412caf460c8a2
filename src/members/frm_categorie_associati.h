#pragma once

#include "form.h"
#include "window_table.h"

// "Categoria Associati": not built yet; exists so the program creates every window.
class TfrmCategorieAssociati : public Form {
    Q_OBJECT
public:
    explicit TfrmCategorieAssociati(QWidget* parent = nullptr)
        : Form(WindowFacts(QStringLiteral("TfrmCategorieAssociati")), parent) {}
};

inline TfrmCategorieAssociati* frmCategorieAssociati = nullptr;
