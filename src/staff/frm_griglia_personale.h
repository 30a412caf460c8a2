#pragma once

#include "list_window.h"

#include <QStringList>

// The staff: filtered live as the user types; the e-mail and vCard export
// commands work on the rows chosen with "Seleziona tutti".
class TfrmGrigliaPersonale : public ListWindow {
    Q_OBJECT
public:
    explicit TfrmGrigliaPersonale(QWidget* parent = nullptr);
    RecordWindow* recordWindow() const override;

    SpeedButton* btImportaVCard = nullptr;
    SpeedButton* btEsportaVCard = nullptr;
    SpeedButton* spdCopyEmail = nullptr;
    SpeedButton* spdEmail = nullptr;

    // The staff and the municipalities their record looks up.
    void spdAggiornaClick() override;
    void Selezionatutti1Click();
    void spdCopyEmailClick();
    void spdEmailClick();
    void btImportaVCardClick();
    void btEsportaVCardClick();

    // The non-empty e-mail addresses of the selected rows, in grid order.
    QStringList SelectedEmails() const;

protected:
    void clearSearchForInsert() override;
    void prepareNewRow(Dataset& ds) override;
    void afterNewRowStored(Dataset&) override {}

private:
    // False, after telling the user, when no row is selected.
    bool requireSelection(const QString& message) const;
};

inline TfrmGrigliaPersonale* frmGrigliaPersonale = nullptr;
