#pragma once

#include "form.h"

class QLineEdit;

// "Password": asks the administrator password at start-up. Enter closes it;
// the caller compares the typed text.
class TfrmPass : public Form {
    Q_OBJECT
public:
    explicit TfrmPass(QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr;

    void FormShow() override;
    void FormActivate() override;
};

inline TfrmPass* frmPass = nullptr;
