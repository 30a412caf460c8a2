/*
 * Declares the record window that edits a single payment method.
 */
#pragma once

#include "record_window.h"

class TfrmModPagamDett : public RecordWindow {
    Q_OBJECT
public:
    explicit TfrmModPagamDett(QWidget* parent = nullptr);
};

inline TfrmModPagamDett* frmModPagamDett = nullptr;
