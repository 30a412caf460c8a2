#pragma once

#include "form.h"

// The small window shown while every window of the program is created. Its
// activation checks that the computer can print.
class TSplashForm : public Form {
    Q_OBJECT
public:
    explicit TSplashForm(QWidget* parent = nullptr);

    // The printer check: without any printer the user is told and the
    // program must end.
    void FormActivate() override;
    bool terminateRequested() const { return terminateRequested_; }

private:
    bool terminateRequested_ = false;
};

extern TSplashForm* SplashForm;
