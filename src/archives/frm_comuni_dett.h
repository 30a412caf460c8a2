#pragma once

#include "record_window.h"

class DBLookupComboBox;

// One municipality: codes, province, region, nation and position.
class TfrmComuniDett : public RecordWindow {
    Q_OBJECT
public:
    explicit TfrmComuniDett(QWidget* parent = nullptr);

    // A province chosen: its region comes with it, when it has one.
    void DBLookupComboBox1Click();
};

inline TfrmComuniDett* frmComuniDett = nullptr;
