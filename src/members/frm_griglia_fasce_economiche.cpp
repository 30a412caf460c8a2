/*
 * Lists the yearly contribution bands by amount and description, searchable by description. Its
 * record window is frmFasceEconomiche, and each new band starts with Importo set to 0.
 */
#include "frm_griglia_fasce_economiche.h"

#include "form_db.h"
#include "frm_fasce_economiche.h"

TfrmGrigliaFasceEconomiche::TfrmGrigliaFasceEconomiche(QWidget* parent)
    : ListWindow(QStringLiteral("TfrmGrigliaFasceEconomiche"), form_DB->TableFasceEconomiche, parent) {
    setWindowState(Qt::WindowMaximized);
    setColumns({{"Importo", 120, "Importo"}, {"Descrizione", 400, "Descrizione"}});
    addSearchBoxes(QStringLiteral("Cerca"), {{"Edit1", "Ricerca Per Descrizione", "Descrizione"}});
    setDeleteQuestion(QStringLiteral("Sei sicuro di voler eliminare la Fascia economica ?"));
}

RecordWindow* TfrmGrigliaFasceEconomiche::recordWindow() const { return frmFasceEconomiche; }

// Importo starts at 0 for each new band.
void TfrmGrigliaFasceEconomiche::prepareNewRow(Dataset& ds) { ds.setField(QStringLiteral("Importo"), 0); }
