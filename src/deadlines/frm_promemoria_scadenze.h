#pragma once

#include "form.h"

// "Promemoria Scadenze": not built yet; exists so the program creates every window.
class TfrmPromemoriaScadenze : public Form {
    Q_OBJECT
public:
    explicit TfrmPromemoriaScadenze(QWidget* parent = nullptr)
        : Form(QStringLiteral("TfrmPromemoriaScadenze"), QStringLiteral("frmPromemoriaScadenze"), QStringLiteral("Promemoria Scadenze"), 0, parent) {}

    // The start-up reminders: fills the past deadlines and the due calendar
    // notices and shows the window modally when either has rows. Not built
    // yet: does nothing.
    void FillAndShow() {}
};

extern TfrmPromemoriaScadenze* frmPromemoriaScadenze;
