/*
 * Declares the edit window for one calendar entry type and its global pointer.
 */
#pragma once

#include "record_window.h"

class TfrmTipologiaCalendario : public RecordWindow {
    Q_OBJECT
public:
    explicit TfrmTipologiaCalendario(QWidget* parent = nullptr);
};

inline TfrmTipologiaCalendario* frmTipologiaCalendario = nullptr;
