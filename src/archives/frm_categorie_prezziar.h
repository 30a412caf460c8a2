#pragma once

#include "list_window.h"

// The categories of services. Services keep the category's key and a copy
// of its description: a rename reaches the copies, deleting one still in
// use asks first and empties the services' reference.
class TfrmCategoriePrezziar : public ListWindow {
    Q_OBJECT
public:
    explicit TfrmCategoriePrezziar(QWidget* parent = nullptr);
    RecordWindow* recordWindow() const override;

    // The record window is shown with its picture loaded.
    void spdAvantiClick() override;
    void spdEliminaClick() override;

protected:
    void afterNewRowStored(Dataset& ds) override;
};

inline TfrmCategoriePrezziar* frmCategoriePrezziar = nullptr;
