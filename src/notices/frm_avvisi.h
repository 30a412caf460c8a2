#pragma once

#include "record_window.h"

// One prepared notice: its name and its text.
class TfrmAvvisi : public RecordWindow {
    Q_OBJECT
public:
    explicit TfrmAvvisi(QWidget* parent = nullptr);
};

inline TfrmAvvisi* frmAvvisi = nullptr;
