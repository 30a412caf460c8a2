#pragma once

#include "form.h"
#include "window_table.h"

// "Email": not built yet; exists so the program creates every window.
class TfrmEmail : public Form {
    Q_OBJECT
public:
    explicit TfrmEmail(QWidget* parent = nullptr)
        : Form(WindowFacts(QStringLiteral("TfrmEmail")), parent) {}
};

inline TfrmEmail* frmEmail = nullptr;
