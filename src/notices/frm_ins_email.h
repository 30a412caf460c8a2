#pragma once

#include "form.h"
#include "window_table.h"

// "Inserisci Email": not built yet; exists so the program creates every window.
class TfrmInsEmail : public Form {
    Q_OBJECT
public:
    explicit TfrmInsEmail(QWidget* parent = nullptr)
        : Form(WindowFacts(QStringLiteral("TfrmInsEmail")), parent) {}
};

inline TfrmInsEmail* frmInsEmail = nullptr;
