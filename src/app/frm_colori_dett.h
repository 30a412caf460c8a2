#pragma once

#include "form.h"
#include "window_table.h"

// "Colori": not built yet; exists so the program creates every window.
class TfrmColoriDett : public Form {
    Q_OBJECT
public:
    explicit TfrmColoriDett(QWidget* parent = nullptr)
        : Form(WindowFacts(QStringLiteral("TfrmColoriDett")), parent) {}
};

inline TfrmColoriDett* frmColoriDett = nullptr;
