#pragma once

#include "list_window.h"

// The departments services belong to. Services keep the department's key
// and a copy of its description: a rename reaches the copies, deleting one
// still in use asks first and empties the services' reference.
class TfrmReparti : public ListWindow {
    Q_OBJECT
public:
    explicit TfrmReparti(QWidget* parent = nullptr);
    RecordWindow* recordWindow() const override;
    void spdEliminaClick() override;

protected:
    void prepareNewRow(Dataset& ds) override;
};

inline TfrmReparti* frmReparti = nullptr;
