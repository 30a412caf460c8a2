#pragma once

#include "form.h"

class DBLookupComboBox;
class DBMemo;
class QPushButton;
class SpeedButton;

// First step of a notice to members: its text, typed or imported from a
// prepared notice. The text is this computer's TempAvvisi row.
class TfrmAvvisiClienti_Campi : public Form {
    Q_OBJECT
public:
    explicit TfrmAvvisiClienti_Campi(QWidget* parent = nullptr);

    DBMemo* DBMemo1 = nullptr;
    DBLookupComboBox* DBLookupComboBox1 = nullptr;
    SpeedButton* SpeedButton6 = nullptr;
    SpeedButton* spdSalva = nullptr;
    SpeedButton* spdHelp = nullptr;
    SpeedButton* spdIndietro = nullptr;
    QPushButton* btnContinua = nullptr;

    // Set by a key typed or a right-button press in the text, and by an import.
    bool modified = false;

    void DBLookupComboBox1Click();
    void SpeedButton6Click();
    void spdSalvaClick();
    void spdIndietroClick();
    void btnContinuaClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // False (the user told why) when the text is empty.
    bool checkText();
    // Writes this computer's text row; false (the user told) when it failed.
    bool storeText();
};

inline TfrmAvvisiClienti_Campi* frmAvvisiClienti_Campi = nullptr;
