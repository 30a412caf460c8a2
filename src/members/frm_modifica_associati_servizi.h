#pragma once

#include "form.h"

// "Servizi per associato": not built yet; exists so the program creates every window.
class TfrmModificaAssociatiServizi : public Form {
    Q_OBJECT
public:
    explicit TfrmModificaAssociatiServizi(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmModificaAssociatiServizi"), QStringLiteral("frmModificaAssociatiServizi"), QStringLiteral("Servizi per associato"), 500, parent) {}
};

extern TfrmModificaAssociatiServizi* frmModificaAssociatiServizi;
