#pragma once

#include "list_window.h"

#include <functional>

class Dataset;

// The street postal codes of one municipality, from which the user picks
// one (double click) or leaves without a choice ("Indietro").
class TfrmTrovaCap : public ListWindow {
    Q_OBJECT
public:
    explicit TfrmTrovaCap(QWidget* parent = nullptr);

    // Set when the window was left without choosing a row.
    bool cancelled = true;

    void DBGrid1DblClick() override;
    void spdIndietroClick() override;
    void FormShow() override;

    // The postal-code lookup of a record with a municipality: the one postal
    // code of the municipality's streets goes straight into `capField`;
    // with none or several the user picks one here. `municipality` is the
    // text the record's municipality lookup shows (focused, with a message,
    // when it is empty). Returns true when the postal code was set.
    static bool CercaCap(Dataset& record, const QString& capField, const QString& municipality,
                         QWidget* municipalityLookup, const std::function<void()>& markModified);
};

inline TfrmTrovaCap* frmTrovaCap = nullptr;
