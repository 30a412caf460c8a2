#pragma once

#include "list_window.h"

// The departments services belong to. Services keep the department's
// description and key, so renaming or deleting one leaves them as they are.
class TfrmReparti : public ListWindow {
    Q_OBJECT
public:
    explicit TfrmReparti(QWidget* parent = nullptr);
    RecordWindow* recordWindow() const override;

protected:
    void prepareNewRow(Dataset& ds) override;
};

inline TfrmReparti* frmReparti = nullptr;
