#pragma once

#include "list_window.h"

// The association's banks; cancelled banks are never listed.
class TfrmGrigliaBanche : public ListWindow {
    Q_OBJECT
public:
    explicit TfrmGrigliaBanche(QWidget* parent = nullptr);
    RecordWindow* recordWindow() const override;
    // The banks and the municipalities their record looks up.
    void spdAggiornaClick() override;

protected:
    void clearSearchForInsert() override;
    void prepareNewRow(Dataset& ds) override;
    void afterNewRowStored(Dataset&) override {}
};

inline TfrmGrigliaBanche* frmGrigliaBanche = nullptr;
