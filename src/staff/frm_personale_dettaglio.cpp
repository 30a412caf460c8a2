/*
 * The detail window for one staff row: inputs on two pages bound to TablePersonale columns, plus a
 * Privacy print button. Typing in the name sets nameChanged. After a save that succeeds with that
 * flag set, propagateName rewrites the name's copies and rereads the datasets that hold them. The
 * flag is cleared only when that works, so a failed propagation is tried again at the next save.
 */
#include "frm_personale_dettaglio.h"
#include "form.h"

#include "controls.h"
#include "conventions.h"
#include "database_error.h"
#include "dialogs.h"
#include "form_db.h"
#include "helpers.h"
#include "print_requests.h"
#include "values.h"
#include "staff_statements.h"

#include <QHBoxLayout>
#include <QLineEdit>

TfrmPersonaleDettaglio::TfrmPersonaleDettaglio(QWidget* parent)
    : RecordWindow(QStringLiteral("TfrmPersonaleDettaglio"), form_DB->TablePersonale, parent) {
    setPages({QStringLiteral("Anagrafica"), QStringLiteral("Documenti e banca")});
    // Entries without .page go on page 0. The Comune input stores Table8's Id in Comune_Id and
    // shows its ComuneProvincia; .taxCode and .birthDate mark the inputs taxCodeHolder works with.
    addInputs({
        {.control = "DBText1", .label = "Cod. Operatore", .column = "Id", .kind = InputKind::Text},
        {.control = "DBEdit8", .label = "Codice", .column = "Codice"},
        {.control = "DBEdit1", .label = "Personale", .column = "Personale",
         .required = "Attenzione manca la denominazione del personale"},
        {.control = "DBEdit2", .label = "Indirizzo", .column = "Indirizzo"},
        {.control = "DBEdit12", .label = "N°", .column = "Numero"},
        {.control = "DBLookupComboBox1", .label = "Comune", .column = "Comune_Id", .kind = InputKind::Lookup,
         .list = form_DB->Table8, .keyField = "Id", .listField = "ComuneProvincia"},
        {.control = "DBEdit6", .label = "Telefono", .column = "Tel"},
        {.control = "DBEdit3", .label = "Tel.2", .column = "Telefono2"},
        {.control = "DBEdit4", .label = "Fax", .column = "Fax"},
        {.control = "DBEdit7", .label = "Cellulare", .column = "Cell"},
        {.control = "DBEdit10", .label = "Email", .column = "Email"},
        {.control = "DBEdit17", .label = "Skype", .column = "Skype"},
        {.control = "DBEdit9", .label = "Partita iva", .column = "Iva"},
        {.control = "DBEdit11", .label = "Codice Fiscale", .column = "CodFisc", .taxCode = true},
        {.control = "DBEdit13", .label = "Note", .column = "Note"},
        {.control = "DBCheckBox1", .label = "Annullato", .column = "Annullato", .kind = InputKind::Check},
        {.control = "DBCheckBox2", .label = "Consenso Privacy", .column = "PrivacyFirmata", .kind = InputKind::Check},
        {.control = "DBEdit5", .label = "Data di Nascita", .column = "DataNascita", .page = 1, .birthDate = true},
        {.control = "DBEdit14", .label = "Luogo di Nascita", .column = "LuogoNascita", .page = 1},
        {.control = "DBEdit15", .label = "Stato Nascita", .column = "StatoNascita", .page = 1},
        {.control = "DBEdit16", .label = "Cittadinanza", .column = "Cittadinanza", .page = 1},
        {.control = "DBEdit18", .label = "Permesso di soggiorno - Questura di", .column = "PermSogg_Questura", .page = 1},
        {.control = "DBEdit19", .label = "Numero", .column = "PermSogg_Numero", .page = 1},
        {.control = "DBEdit20", .label = "Data", .column = "PermSogg_Data", .page = 1},
        {.control = "DBEdit21", .label = "Scadenza", .column = "PermSogg_Scadenza", .page = 1},
        {.control = "DBEdit22", .label = "Note", .column = "PermSogg_Note", .page = 1},
        {.control = "DBEdit23", .label = "Passap. Numero", .column = "Passaporto_Numero", .page = 1},
        {.control = "DBEdit24", .label = "Data Rilascio", .column = "Passaporto_DataRilascio", .page = 1},
        {.control = "DBEdit26", .label = "Banca", .column = "DescBanca", .page = 1},
        {.control = "DBEdit25", .label = "Iban", .column = "Iban", .page = 1},
    });
    // Wide enough for a long name with its province.
    input<DBLookupComboBox>(QStringLiteral("DBLookupComboBox1"))->setMinimumContentsLength(30);
    spdPrivacy = AddToolbarButton(toolbarLayout(), spdIndietro, this, "spdPrivacy",
                                  QStringLiteral("Stampa"), QStringLiteral("Stampa della Privacy"),
                                  [this] { spdPrivacyClick(); });

    // Besides marking the record changed, typing in the name marks a rename.
    InputBehaviour::Options rename;
    // Only the rename callback is wanted on DBEdit1, so focus painting and navigation are turned
    // off for this extra behaviour.
    rename.paintFocus = false;
    rename.navigate = false;
    rename.onUserChange = [this] { nameChanged = true; };
    InputBehaviour::install(input(QStringLiteral("DBEdit1")), rename);
}

void TfrmPersonaleDettaglio::FormShow() {
    RecordWindow::FormShow();
    // Each showing reopens the first page and focuses Codice, whichever page was open last.
    showPage(0);
    input(QStringLiteral("DBEdit8"))->setFocus();
}

// The values come from the inputs as typed, not from the stored row; the argument is ignored.
TaxCodeHolder TfrmPersonaleDettaglio::taxCodeHolder(const QString&) const {
    TaxCodeHolder holder;
    holder.birthDate =
        ParseItalianDate(input<QLineEdit>(QStringLiteral("DBEdit5"))->text().trimmed(), TwoDigitYear::NotFuture).date();
    // The cadastral codes are looked up from the typed birthplace text.
    holder.birthplaceCodes = CadastralCodesOf(form_DB->Connessione, input<QLineEdit>(QStringLiteral("DBEdit14"))->text());
    return holder;
}

void TfrmPersonaleDettaglio::spdSalvaClick() {
    RecordWindow::spdSalvaClick();
    // No propagation when the base save failed or the name was not typed in.
    if (saveFailed || !nameChanged) return;
    if (propagateName()) nameChanged = false;
}

bool TfrmPersonaleDettaglio::propagateName() {
    // Read after the save, so it is the stored row's Id.
    const qint64 id = dataset()->field(QStringLiteral("Id")).toLongLong();
    try {
        // The calendar and the members keep a copy of the name.
        for (const QString& update : StaffNameUpdates(id)) ExecuteSql(form_DB->Connessione, update);
        // Only datasets already open are reread, each returning to the row with the same Id.
        for (Dataset* copies : {form_DB->TableCalendario, form_DB->TableAssociati})
            if (copies->isOpen()) RequeryAndRelocate(*copies, QStringLiteral("Id"));
    } catch (const DatabaseError& e) {
        // The staff row is stored; the copies are tried again at the next save.
        qWarning("staff rename not propagated: %s", e.what());
        dialogs().message(QStringLiteral("Il nome è stato salvato, ma non è stato possibile aggiornarlo nel calendario "
                                         "e negli associati."),
                          QStringLiteral("Messaggio di errore"), MsgButtons::Ok, MsgIcon::Error);
        // Returning false leaves nameChanged set for the retry.
        return false;
    }
    return true;
}

void TfrmPersonaleDettaglio::spdPrivacyClick() {
    // With no row there is nothing to print.
    if (dataset()->isEmpty()) return;
    RequestPrint(8);
}
