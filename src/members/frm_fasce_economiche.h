#pragma once

#include "record_window.h"

// "Parametri contributi associativi": one band, its description and yearly amount.
class TfrmFasceEconomiche : public RecordWindow {
    Q_OBJECT
public:
    explicit TfrmFasceEconomiche(QWidget* parent = nullptr);
};

inline TfrmFasceEconomiche* frmFasceEconomiche = nullptr;
