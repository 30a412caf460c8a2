#pragma once

#include "form.h"

// "Comuni": not built yet; exists so the program creates every window.
class TfrmGrigliaComuni : public Form {
    Q_OBJECT
public:
    explicit TfrmGrigliaComuni(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmGrigliaComuni"), QStringLiteral("frmGrigliaComuni"), QStringLiteral("Comuni"), 1000, parent) {}
};

extern TfrmGrigliaComuni* frmGrigliaComuni;
