/*
 * List window of the calendar entry types in TableTipologiaCalendario: one Descrizione column 300
 * wide, a search box on the same column, a question before deleting, and frmTipologiaCalendario as
 * the window for one row.
 */
#include "frm_griglia_tipologie_calendario.h"

#include "form_db.h"
#include "frm_tipologia_calendario.h"

TfrmGrigliaTipologieCalendario::TfrmGrigliaTipologieCalendario(QWidget* parent)
    : ListWindow(QStringLiteral("TfrmGrigliaTipologieCalendario"), form_DB->TableTipologiaCalendario, parent) {
    setColumns({{"Descrizione", 300, "Descrizione"}});
    addSearchBoxes(QString(), {{"Edit1", "Ricerca Per Descrizione", "Descrizione"}});
    setDeleteQuestion(QStringLiteral("Sei sicuro di voler eliminare la tipologia di Calendario ?"));
}

// Returns the global pointer as it stands, which is nullptr until it is set.
RecordWindow* TfrmGrigliaTipologieCalendario::recordWindow() const { return frmTipologiaCalendario; }
