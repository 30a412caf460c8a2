#pragma once

#include "list_window.h"

class QPushButton;

// "Stampa Articoli": this computer's list of service labels, each with the
// number of labels wanted, and the printing of them.
class TfrmFiltroArticoli : public ListWindow {
    Q_OBJECT
public:
    explicit TfrmFiltroArticoli(QWidget* parent = nullptr);
    RecordWindow* recordWindow() const override;

    SpeedButton* spdAzzera = nullptr;
    QPushButton* bitStampaNormali = nullptr;  // "Etichette Adesive"
    SpeedButton* SpeedButton5 = nullptr;      // the service of the current entry

    // Services chosen in the services list join the list once each.
    void spdInserisciClick() override;
    // Removes the current entry without asking.
    void spdEliminaClick() override;
    // Removes every entry the filter shows.
    void spdAzzeraClick();
    void bitStampaNormaliClick();
    void SpeedButton5Click();
};

inline TfrmFiltroArticoli* frmFiltroArticoli = nullptr;
