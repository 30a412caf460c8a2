/*
 * Edits one prepared notice: a description and a multi-line text, both required, each with its own
 * warning when empty.
 */
#include "frm_avvisi.h"

#include "form_db.h"

TfrmAvvisi::TfrmAvvisi(QWidget* parent) : RecordWindow(QStringLiteral("TfrmAvvisi"), form_DB->TableAvvisi, parent) {
    addInputs({
        {.control = "DBEdit2", .label = "Descrizione", .column = "Descrizione",
         .required = "Attenzione manca la Descrizione", .caption = "Messaggio di Errore"},
        {.control = "DBMemo1", .label = "Testo", .column = "Testo", .kind = InputKind::Memo,
         .required = "Attenzione manca il testo", .caption = "Messaggio di Errore"},
    });
}
