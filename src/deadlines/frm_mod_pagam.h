#pragma once

#include "list_window.h"

// The payment methods that deadlines point to.
class TfrmModPagam : public ListWindow {
    Q_OBJECT
public:
    explicit TfrmModPagam(QWidget* parent = nullptr);
    RecordWindow* recordWindow() const override;
    void FormActivate() override;
};

inline TfrmModPagam* frmModPagam = nullptr;
