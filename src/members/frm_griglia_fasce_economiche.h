/*
 * Declares the contribution bands list: it fills Importo of a new row and does nothing after a new
 * row is stored.
 */
#pragma once

#include "list_window.h"

// "Parametri contributi associativi": the yearly contribution bands.
class TfrmGrigliaFasceEconomiche : public ListWindow {
    Q_OBJECT
public:
    explicit TfrmGrigliaFasceEconomiche(QWidget* parent = nullptr);
    RecordWindow* recordWindow() const override;

protected:
    void prepareNewRow(Dataset& ds) override;
    void afterNewRowStored(Dataset&) override {}
};

inline TfrmGrigliaFasceEconomiche* frmGrigliaFasceEconomiche = nullptr;
