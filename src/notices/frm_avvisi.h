#pragma once

#include "form.h"
#include "window_table.h"

// "Avvisi": not built yet; exists so the program creates every window.
class TfrmAvvisi : public Form {
    Q_OBJECT
public:
    explicit TfrmAvvisi(QWidget* parent = nullptr)
        : Form(WindowFacts(QStringLiteral("TfrmAvvisi")), parent) {}
};

inline TfrmAvvisi* frmAvvisi = nullptr;
