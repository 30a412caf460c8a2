#pragma once

#include "list_window.h"

// The categories of services. Services keep a copy of their category's
// description, so renaming or deleting a category leaves them as they are.
class TfrmCategoriePrezziar : public ListWindow {
    Q_OBJECT
public:
    explicit TfrmCategoriePrezziar(QWidget* parent = nullptr);
    RecordWindow* recordWindow() const override;

    // The record window is shown with its picture loaded.
    void spdAvantiClick() override;

protected:
    void afterNewRowStored(Dataset& ds) override;
};

inline TfrmCategoriePrezziar* frmCategoriePrezziar = nullptr;
