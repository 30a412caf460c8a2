#pragma once

#include "list_window.h"

// "Categorie Associati / Assistiti": the member categories and their colours.
class TfrmCategorieAssociati_Griglia : public ListWindow {
    Q_OBJECT
public:
    explicit TfrmCategorieAssociati_Griglia(QWidget* parent = nullptr);
    RecordWindow* recordWindow() const override;

    void spdAvantiClick() override;
    void spdEliminaClick() override;
    // The list is not sorted by title clicks.
    void DBGrid1TitleClick(const QString&) override {}

protected:
    void prepareNewRow(Dataset& ds) override;
    void afterNewRowStored(Dataset&) override {}
};

inline TfrmCategorieAssociati_Griglia* frmCategorieAssociati_Griglia = nullptr;
