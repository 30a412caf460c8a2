#include "frm_reparti_dett.h"

#include "form_db.h"

TfrmRepartiDett::TfrmRepartiDett(QWidget* parent)
    : RecordWindow(QStringLiteral("TfrmRepartiDett"), form_DB->TableReparti, parent) {
    addInputs({
        {.control = "DBEdit2", .label = "Descrizione", .column = "Descrizione",
         .required = "Attenzione manca la Descrizione", .caption = "Messaggio di Errore"},
        {.control = "DBEdit3", .label = "Numero Reparto Fiscale", .column = "Numero"},
    });
}
