/*
 * Edits one contribution band, whose description and amount are both required, each with its own
 * error message.
 */
#include "frm_fasce_economiche.h"

#include "form_db.h"

TfrmFasceEconomiche::TfrmFasceEconomiche(QWidget* parent)
    : RecordWindow(QStringLiteral("TfrmFasceEconomiche"), form_DB->TableFasceEconomiche, parent) {
    addInputs({
        {.control = "DBEdit2", .label = "Descrizione", .column = "Descrizione",
         .required = "Attenzione manca la Descrizione", .caption = "Messaggio di Errore"},
        {.control = "DBEdit1", .label = "Importo", .column = "Importo", .required = "Attenzione manca l' Importo",
         .caption = "Messaggio di Errore"},
    });
}
