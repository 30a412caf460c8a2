#include "frm_tipologia_calendario.h"

#include "form_db.h"

TfrmTipologiaCalendario::TfrmTipologiaCalendario(QWidget* parent)
    : RecordWindow(QStringLiteral("TfrmTipologiaCalendario"), QStringLiteral("frmTipologiaCalendario"),
                   QStringLiteral("Tipologie di Calendario"), 2500, form_DB->TableTipologiaCalendario, parent) {
    setSaveCaption(QStringLiteral("salva"));
    addInputs({
        {.control = "DBEdit2", .label = "Descrizione", .column = "Descrizione",
         .required = "Attenzione manca la Descrizione"},
    });
}
