#pragma once

#include "record_window.h"

// "Modifica Etichette": one entry of the label list (code, description,
// number of labels, price).
class TfrmModificaEtichette : public RecordWindow {
    Q_OBJECT
public:
    explicit TfrmModificaEtichette(QWidget* parent = nullptr);

    // A quantity that is not a whole number from 0 to the maximum is refused
    // before the row is written.
    void spdSalvaClick() override;

protected:
    // The quantity is stored as the plain number ("3", not " 03").
    void beforeStore() override;
};

inline TfrmModificaEtichette* frmModificaEtichette = nullptr;
