#pragma once

#include "form.h"

// "Servizi": not built yet; exists so the program creates every window.
class TForm3 : public Form {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr)
        : Form(QStringLiteral("TForm3"), QStringLiteral("Form3"), QStringLiteral("Servizi"), 2600, parent) {}
};

extern TForm3* Form3;
