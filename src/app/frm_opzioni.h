#pragma once

#include "form.h"
#include "window_table.h"

// "Opzioni": not built yet; exists so the program creates every window.
class TfrmOpzioni : public Form {
    Q_OBJECT
public:
    explicit TfrmOpzioni(QWidget* parent = nullptr)
        : Form(WindowFacts(QStringLiteral("TfrmOpzioni")), parent) {}
};

inline TfrmOpzioni* frmOpzioni = nullptr;
