#pragma once

#include "list_window.h"

// The prepared notices: named texts the notices wizard imports.
class TfrmGrigliaAvvisi : public ListWindow {
    Q_OBJECT
public:
    explicit TfrmGrigliaAvvisi(QWidget* parent = nullptr);
    RecordWindow* recordWindow() const override;
    // The text column is not sorted.
    void DBGrid1TitleClick(const QString& field) override;
};

inline TfrmGrigliaAvvisi* frmGrigliaAvvisi = nullptr;
