#pragma once

#include "form.h"
#include "window_table.h"

// "Ditta": not built yet; exists so the program creates every window.
class TfrmDitta : public Form {
    Q_OBJECT
public:
    explicit TfrmDitta(QWidget* parent = nullptr)
        : Form(WindowFacts(QStringLiteral("TfrmDitta")), parent) {}
};

inline TfrmDitta* frmDitta = nullptr;
