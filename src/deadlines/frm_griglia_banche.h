#pragma once

#include "form.h"

// "Banche": not built yet; exists so the program creates every window.
class TfrmGrigliaBanche : public Form {
    Q_OBJECT
public:
    explicit TfrmGrigliaBanche(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmGrigliaBanche"), QStringLiteral("frmGrigliaBanche"), QStringLiteral("Banche"), 1300, parent) {}
};

extern TfrmGrigliaBanche* frmGrigliaBanche;
