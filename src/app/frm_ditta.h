#pragma once

#include "record_window.h"

class QPushButton;

// "Ditta": the association's own name, address, tax codes and contacts (the
// single row of ditta). Its name heads the main window's title.
class TfrmDitta : public RecordWindow {
    Q_OBJECT
public:
    explicit TfrmDitta(QWidget* parent = nullptr);

    QPushButton* Button4 = nullptr;   // "Cancella"
    SpeedButton* bitSalva = nullptr;  // "Salva"

    // A municipality chosen: its postal code and province come with it.
    void DBLookupComboBox1Click();
    // Empties municipality, postal code and province.
    void Button4Click();
    void bitSalvaClick() { spdSalvaClick(); }
    // Saves the row and shows the saved name in the main window's title.
    void spdSalvaClick() override;
    // Warns (and keeps the value) when the VAT number is not valid.
    void DBEdit8Exit();

    // Unsaved changes are saved on leaving, whichever way the window is closed.
    bool FormCloseQuery() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

inline TfrmDitta* frmDitta = nullptr;
