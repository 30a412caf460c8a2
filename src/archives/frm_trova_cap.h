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
    // with none or several the user picks one here. `municipalityId` is the
    // key of the record's municipality (Comuni.ID; 0 or less when none is
    // chosen: the lookup is focused, with a message). Returns true when the
    // postal code was set.
    static bool CercaCap(Dataset& record, const QString& capField, qint64 municipalityId,
                         QWidget* municipalityLookup, const std::function<void()>& markModified);
};

inline TfrmTrovaCap* frmTrovaCap = nullptr;
