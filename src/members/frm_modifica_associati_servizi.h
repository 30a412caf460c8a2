#pragma once

#include "record_window.h"

// "Servizi per associato": one service a member receives, with its note.
class TfrmModificaAssociatiServizi : public RecordWindow {
    Q_OBJECT
public:
    explicit TfrmModificaAssociatiServizi(QWidget* parent = nullptr);

    SpeedButton* SpeedButton15 = nullptr;  // open the service
    SpeedButton* SpeedButton16 = nullptr;  // new service

    void SpeedButton15Click();
    void SpeedButton16Click();
};

inline TfrmModificaAssociatiServizi* frmModificaAssociatiServizi = nullptr;
