/*
 * Edits one service a member receives: a required lookup of the service, keyed by ID in
 * form_DB->Table1 and showing its Descrizione, plus a note. Two buttons beside the lookup create a
 * new service or open the one chosen.
 */
#include "frm_modifica_associati_servizi.h"
#include "form.h"

#include "controls.h"
#include "archive_handoffs.h"
#include "form_db.h"

TfrmModificaAssociatiServizi::TfrmModificaAssociatiServizi(QWidget* parent)
    : RecordWindow(QStringLiteral("TfrmModificaAssociatiServizi"), form_DB->TableAssociatiServizi, parent) {
    addInputs({
        {.control = "DBLookupComboBox8", .label = "Servizio", .column = "Prezziar_ID", .kind = InputKind::Lookup,
         .required = "Attenzione manca il Servizio", .caption = "Messaggio di avviso", .list = form_DB->Table1,
         .keyField = "ID", .listField = "Descrizione"},
        {.control = "DBEdit3", .label = "Note", .column = "Note"},
    });
    SpeedButton16 = NamedSpeedButton(this, "SpeedButton16", QStringLiteral("+"), QStringLiteral("Nuovo servizio"));
    SpeedButton15 = NamedSpeedButton(this, "SpeedButton15", QStringLiteral("..."), QStringLiteral("Apri il servizio"));
    addBeside(QStringLiteral("DBLookupComboBox8"), {SpeedButton16, SpeedButton15});
    OnClick(SpeedButton15, this, [this] { SpeedButton15Click(); });
    OnClick(SpeedButton16, this, [this] { SpeedButton16Click(); });
}

void TfrmModificaAssociatiServizi::SpeedButton15Click() {
    const QVariant service = dataset()->field(QStringLiteral("Prezziar_ID"));
    // Nothing opens when no service is chosen or when its key is below 1.
    if (service.isNull() || service.toLongLong() < 1) return;
    // Table1 is positioned on the chosen service before its record is shown.
    form_DB->Table1->locate(QStringLiteral("Id"), service);
    ShowServiceRecord(true, true);
}

void TfrmModificaAssociatiServizi::SpeedButton16Click() { AddService(); }
