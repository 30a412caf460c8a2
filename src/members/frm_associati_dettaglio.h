#pragma once

#include "form.h"

// "Associati / Assistiti": not built yet; exists so the program creates every window.
class TfrmAssociatiDettaglio : public Form {
    Q_OBJECT
public:
    explicit TfrmAssociatiDettaglio(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmAssociatiDettaglio"), QStringLiteral("frmAssociatiDettaglio"), QStringLiteral("Associati / Assistiti"), 400, parent) {}
};

extern TfrmAssociatiDettaglio* frmAssociatiDettaglio;
