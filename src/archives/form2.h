#pragma once

#include "form.h"

// "Servizi": not built yet; exists so the program creates every window.
class TForm2 : public Form {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr)
        : Form(QStringLiteral("TForm2"), QStringLiteral("Form2"), QStringLiteral("Servizi"), 2700, parent) {}
};

extern TForm2* Form2;
