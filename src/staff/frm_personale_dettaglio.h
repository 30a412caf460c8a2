#pragma once

#include "form.h"
#include "window_table.h"

// "Personale": not built yet; exists so the program creates every window.
class TfrmPersonaleDettaglio : public Form {
    Q_OBJECT
public:
    explicit TfrmPersonaleDettaglio(QWidget* parent = nullptr)
        : Form(WindowFacts(QStringLiteral("TfrmPersonaleDettaglio")), parent) {}
};

inline TfrmPersonaleDettaglio* frmPersonaleDettaglio = nullptr;
