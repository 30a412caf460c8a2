#pragma once

#include "list_window.h"

// The municipalities with their postal, statistical and cadastral codes.
class TfrmGrigliaComuni : public ListWindow {
    Q_OBJECT
public:
    explicit TfrmGrigliaComuni(QWidget* parent = nullptr);
    RecordWindow* recordWindow() const override;

protected:
    void prepareNewRow(Dataset& ds) override;
    void afterNewRowStored(Dataset&) override {}
};

inline TfrmGrigliaComuni* frmGrigliaComuni = nullptr;
