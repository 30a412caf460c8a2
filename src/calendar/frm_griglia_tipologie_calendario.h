#pragma once

#include "list_window.h"

// The types of calendar entries. Entries keep the type's text, so renaming
// or deleting a type leaves existing entries as they are.
class TfrmGrigliaTipologieCalendario : public ListWindow {
    Q_OBJECT
public:
    explicit TfrmGrigliaTipologieCalendario(QWidget* parent = nullptr);
    RecordWindow* recordWindow() const override;
};

inline TfrmGrigliaTipologieCalendario* frmGrigliaTipologieCalendario = nullptr;
