#pragma once

#include "form.h"
#include "window_table.h"

// "Servizi per associato": not built yet; exists so the program creates every window.
class TfrmModificaAssociatiServizi : public Form {
    Q_OBJECT
public:
    explicit TfrmModificaAssociatiServizi(QWidget* parent = nullptr)
        : Form(WindowFacts(QStringLiteral("TfrmModificaAssociatiServizi")), parent) {}
};

inline TfrmModificaAssociatiServizi* frmModificaAssociatiServizi = nullptr;
