/*
 * The record window for one department of TableReparti.
 */
#pragma once

#include "record_window.h"

class TfrmRepartiDett : public RecordWindow {
    Q_OBJECT
public:
    explicit TfrmRepartiDett(QWidget* parent = nullptr);
};

inline TfrmRepartiDett* frmRepartiDett = nullptr;
