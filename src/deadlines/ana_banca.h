#pragma once

#include "form.h"

// "Anagrafica Banche": not built yet; exists so the program creates every window.
class TAnaBanca : public Form {
    Q_OBJECT
public:
    explicit TAnaBanca(QWidget* parent = nullptr)
        : Form(QStringLiteral("TAnaBanca"), QStringLiteral("AnaBanca"), QStringLiteral("Anagrafica Banche"), 1200, parent) {}
};

extern TAnaBanca* AnaBanca;
