#pragma once

#include "form.h"

class QLineEdit;
class SpeedButton;

// "Inserisci Email": asks for one recipient address.
class TfrmInsEmail : public Form {
    Q_OBJECT
public:
    explicit TfrmInsEmail(QWidget* parent = nullptr);

    QLineEdit* txtEmail;
    SpeedButton* spdIndietro;

protected:
    void FormActivate() override;
};

inline TfrmInsEmail* frmInsEmail = nullptr;
