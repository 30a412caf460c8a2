#pragma once

#include "form.h"
#include "window_table.h"

// "Promemoria Scadenze": not built yet; exists so the program creates every window.
class TfrmPromemoriaScadenze : public Form {
    Q_OBJECT
public:
    explicit TfrmPromemoriaScadenze(QWidget* parent = nullptr)
        : Form(WindowFacts(QStringLiteral("TfrmPromemoriaScadenze")), parent) {}

    // The start-up reminders: fills the past deadlines and the due calendar
    // notices and shows the window modally when either has rows. Not built
    // yet: does nothing.
    void FillAndShow() {}
};

inline TfrmPromemoriaScadenze* frmPromemoriaScadenze = nullptr;
