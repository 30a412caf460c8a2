/*
 * Edit window for one calendar entry type in TableTipologiaCalendario: one required Descrizione
 * input, saved with a button captioned "salva".
 */
#include "frm_tipologia_calendario.h"

#include "form_db.h"

TfrmTipologiaCalendario::TfrmTipologiaCalendario(QWidget* parent)
    : RecordWindow(QStringLiteral("TfrmTipologiaCalendario"), form_DB->TableTipologiaCalendario, parent) {
    setSaveCaption(QStringLiteral("salva"));
    addInputs({
        {.control = "DBEdit2", .label = "Descrizione", .column = "Descrizione",
         .required = "Attenzione manca la Descrizione"},
    });
}
