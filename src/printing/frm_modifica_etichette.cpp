/*
 * Edits one entry of the label list in TableTempEtichette through four inputs, with the quantity
 * stored in the Um column. spdSalvaClick refuses a quantity that LabelQuantity does not accept
 * before the base save runs, and beforeStore then rewrites Um as the plain number.
 */
#include "frm_modifica_etichette.h"

#include "controls.h"
#include "dialogs.h"
#include "form_db.h"
#include "labels.h"

TfrmModificaEtichette::TfrmModificaEtichette(QWidget* parent)
    : RecordWindow(QStringLiteral("TfrmModificaEtichette"), form_DB->TableTempEtichette, parent) {
    addInputs({
        {.control = "DBEdit8", .label = "Codice", .column = "Codice"},
        {.control = "DBEdit1", .label = "Descrizione", .column = "Descrizione"},
        {.control = "DBEdit2", .label = "Quantità", .column = "Um",
         .required = "Attenzione manca la Quantità di Etichette", .caption = "Messaggio di Errore"},
        {.control = "DBEdit6", .label = "Prezzo", .column = "Prezzo"},
    });
}

void TfrmModificaEtichette::spdSalvaClick() {
    auto* quantity = input<DBEdit>(QStringLiteral("DBEdit2"));
    // An empty box is the required-field message of the base.
    if (!quantity->text().trimmed().isEmpty() && !LabelQuantity(quantity->text())) {
        // saveFailed marks this save as failed, and the base save is not called.
        saveFailed = true;
        dialogs().message(InvalidQuantityMessage(), QStringLiteral("Messaggio di Errore"), MsgButtons::Ok, MsgIcon::Error);
        quantity->setFocus(Qt::OtherFocusReason);
        return;
    }
    RecordWindow::spdSalvaClick();
}

void TfrmModificaEtichette::beforeStore() {
    auto* quantity = input<DBEdit>(QStringLiteral("DBEdit2"));
    // updateRecord copies the box's text into the field first, so the number parsed matches what
    // is being stored; a text LabelQuantity rejects is written as "0".
    quantity->updateRecord();
    const std::optional<int> n = LabelQuantity(quantity->text());
    const QString plain = QString::number(n.value_or(0));
    // When Um already holds the plain number, the row is not put into edit at all.
    if (dataset()->field(QStringLiteral("Um")).toString() == plain) return;
    dataset()->edit();
    dataset()->setField(QStringLiteral("Um"), plain);
}
