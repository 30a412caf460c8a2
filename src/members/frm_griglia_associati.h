#pragma once

#include "form.h"

// "Associati / Assistiti": not built yet; exists so the program creates every window.
class TfrmGrigliaAssociati : public Form {
    Q_OBJECT
public:
    explicit TfrmGrigliaAssociati(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmGrigliaAssociati"), QStringLiteral("frmGrigliaAssociati"), QStringLiteral("Associati / Assistiti"), 22000, parent) {}
};

extern TfrmGrigliaAssociati* frmGrigliaAssociati;
