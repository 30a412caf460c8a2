#pragma once

#include "form.h"
#include "window_table.h"

// "Associati / Assistiti": not built yet; exists so the program creates every window.
class TfrmAssociatiDettaglio : public Form {
    Q_OBJECT
public:
    explicit TfrmAssociatiDettaglio(QWidget* parent = nullptr)
        : Form(WindowFacts(QStringLiteral("TfrmAssociatiDettaglio")), parent) {}
};

inline TfrmAssociatiDettaglio* frmAssociatiDettaglio = nullptr;
