#pragma once

#include "form.h"

// "Personale": not built yet; exists so the program creates every window.
class TfrmGrigliaPersonale : public Form {
    Q_OBJECT
public:
    explicit TfrmGrigliaPersonale(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmGrigliaPersonale"), QStringLiteral("frmGrigliaPersonale"), QStringLiteral("Personale"), 3000, parent) {}
};

extern TfrmGrigliaPersonale* frmGrigliaPersonale;
