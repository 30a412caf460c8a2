#pragma once

#include "form.h"

// "Avvisi": not built yet; exists so the program creates every window.
class TfrmGrigliaAvvisi : public Form {
    Q_OBJECT
public:
    explicit TfrmGrigliaAvvisi(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmGrigliaAvvisi"), QStringLiteral("frmGrigliaAvvisi"), QStringLiteral("Avvisi"), 3400, parent) {}
};

extern TfrmGrigliaAvvisi* frmGrigliaAvvisi;
