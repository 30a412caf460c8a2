/*
 * Lists the banks of Table5 by name, municipality and IBAN, with a search box for each. Each row
 * opens in the AnaBanca record window. A new row takes the "Bank" table defaults before it is
 * shown.
 */
#include "frm_griglia_banche.h"

#include "ana_banca.h"
#include "form_db.h"
#include "helpers.h"

TfrmGrigliaBanche::TfrmGrigliaBanche(QWidget* parent)
    : ListWindow(QStringLiteral("TfrmGrigliaBanche"), form_DB->Table5, parent) {
    setColumns({
        {"Banca", 250, "Banca"},
        {"Comune", 180, "Comune"},
        {"Iban", 250, "Iban"},
    });
    addSearchBoxes(QStringLiteral("Cerca Per:"), {
                                                     {"Edit1", "Descrizione", "Banca"},
                                                     {"Edit2", "Iban", "Iban"},
                                                     {"Edit3", "Comune", "Comune"},
                                                 });
    setGridLayout(QStringLiteral("frmGrigliaBanche_Griglia"), {"Salva Griglia", "Elimina Colonna", "Reset Griglia"});
    setDeleteQuestion(QStringLiteral("Sei sicuro di voler eliminare la Banca?"));
}

// The record window for a chosen or new row is the shared AnaBanca window.
RecordWindow* TfrmGrigliaBanche::recordWindow() const { return AnaBanca; }

void TfrmGrigliaBanche::spdAggiornaClick() {
    // Table8 is the municipality list that the bank record's lookup reads, so it is refreshed
    // together with the banks.
    form_DB->Table5->requery();
    form_DB->Table8->requery();
}

// Both the search boxes and the dataset filter are emptied, so no earlier search still narrows the
// list.
void TfrmGrigliaBanche::clearSearchForInsert() {
    clearSearchBoxes();
    dataset()->setFilter(QString());
}

void TfrmGrigliaBanche::prepareNewRow(Dataset& ds) {
    ApplyTableDefaults(QStringLiteral("Bank"), ds, *form_DB->TablePersonalizzazioni);
    // This is set after the customized defaults, so no default can leave a new bank cancelled.
    ds.setField(QStringLiteral("Annullato"), false);
}
