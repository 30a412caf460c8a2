#pragma once

#include "form.h"

// The main window: the menu of every activity, and on its first
// activation the start-up sequence.
class TForm1 : public Form {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    // Closes every shared dataset, installs this computer's statements and
    // opens them again; every computer owns one TempAvvisi row meanwhile.
    void cmdConnessioneClick();
};

extern TForm1* Form1;
