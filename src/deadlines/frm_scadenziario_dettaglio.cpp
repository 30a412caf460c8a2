/*
 * Edits one deadline row of TableScadenze in a modal record window. The constructor builds the
 * inputs from a declarative list, places helper buttons beside them and wires every handler. The
 * openings either load the row (OpenById, OpenCurrent) or first store a new row through
 * StoreNewRow (AddForMember, AddAnnualFeeForMember), then show the window modally with the member
 * lookup shown or hidden. Each write goes through storeDeadline: it flushes the typed text,
 * derives Pagato from the payment date, checks the receipt number and writes the row in one
 * transaction, then refreshList re-reads the schedule's list onto the same Id. "Trova ultimo n°",
 * "Ricevuta" and "Bollettino" all store the row this way before they number it or print.
 */
#include "frm_scadenziario_dettaglio.h"
#include "conventions.h"

#include "controls.h"
#include "database_error.h"
#include "dialogs.h"
#include "archive_handoffs.h"
#include "form_db.h"
#include "helpers.h"
#include "deadline_statements.h"
#include "member_statements.h"
#include "payments.h"
#include "print_requests.h"
#include "system.h"
#include "service_statements.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

namespace {

const QString kError = QStringLiteral("Messaggio di errore");

// Every error of this window uses the same modal box: the kError title, a single OK button and the
// error icon.
void ShowError(const QString& text) { dialogs().message(text, kError, MsgButtons::Ok, MsgIcon::Error); }

}  // namespace

TfrmScadenziarioDettaglio::TfrmScadenziarioDettaglio(QWidget* parent)
    : RecordWindow(QStringLiteral("TfrmScadenziarioDettaglio"), form_DB->TableScadenze, parent) {
    // Each entry binds a control name to a column of the row. Entries with .required carry the
    // message shown when that input is empty, and lookup entries name the dataset they list, its
    // key field and the field they show.
    addInputs({
        {.control = "LookClienti", .label = "Associato", .column = "Associato_ID", .kind = InputKind::Lookup,
         .required = "Attenzione manca l'Associato !!", .list = form_DB->TableAssociati, .keyField = "Id",
         .listField = "NominativoVisualizzato"},
        {.control = "DBLookupComboBox8", .label = "Servizio", .column = "Prezziar_ID", .kind = InputKind::Lookup,
         .required = "Attenzione manca la descrizione dell'operazione !!", .list = form_DB->Table1, .keyField = "ID",
         .listField = "Descrizione", .clearFields = {QStringLiteral("Prezziar_ID"), QStringLiteral("Servizio")}},
        {.control = "DBEdit1", .label = "Anno", .column = "Anno"},
        {.control = "DBEdit3", .label = "Dettagli", .column = "Dettagli"},
        {.control = "DBEdit2", .label = "Data Scadenza", .column = "DataScadenza",
         .required = "Attenzione manca la data della scadenza !!"},
        {.control = "DBEdit6", .label = "Data Pagamento effettuato", .column = "DataPagamento"},
        {.control = "DBEdit7", .label = "Numero ricevuta", .column = "Numero"},
        {.control = "DBEdit4", .label = "Importo Totale", .column = "Importo", .required = "Attenzione manca l'importo !!"},
        {.control = "DBEdit5", .label = "Note", .column = "Note"},
        {.control = "DBLookupComboBox1", .label = "Modalità di pagamento", .column = "ModPagamento_Id",
         .kind = InputKind::Lookup, .list = form_DB->TableModPaga, .keyField = "Id", .listField = "Descrizione"},
        {.control = "DBEdit9", .label = "File", .column = "File"},
        {.control = "DBCheckBox1", .label = "Stampato bollettino", .column = "Stampato", .kind = InputKind::Check},
    });
    // The required inputs are handed over in this order: due date, service, member and then
    // amount.
    setRequiredOrder({QStringLiteral("DBEdit2"), QStringLiteral("DBLookupComboBox8"), QStringLiteral("LookClienti"),
                      QStringLiteral("DBEdit4")});

    // These buttons take no focus, so Enter and the arrow keys keep moving between the data inputs
    // and never land on a helper button.
    auto push = [this](QPushButton*& b, const char* name, const char* caption) {
        b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        b->setFocusPolicy(Qt::NoFocus);  // Enter and the arrows move between the inputs
    };
    auto small = [this](SpeedButton*& b, const char* name, const char* caption, const char* hint) {
        b = NamedSpeedButton(this, name, QString::fromUtf8(caption), QString::fromUtf8(hint));
    };
    push(Button2, "Button2", "Oggi");
    push(Button1, "Button1", "Oggi");
    push(Button3, "Button3", "Trova ultimo n°");
    push(Button7, "Button7", "Vedi");
    small(SpeedButton16, "SpeedButton16", "+", "Nuovo servizio");
    small(SpeedButton1, "SpeedButton1", "...", "Apri il servizio");
    small(SpeedButton15, "SpeedButton15", "...", "Cerca il file del pagamento");
    addBeside(QStringLiteral("DBLookupComboBox8"), {SpeedButton16, SpeedButton1});
    addBeside(QStringLiteral("DBEdit2"), {Button2});
    addBeside(QStringLiteral("DBEdit6"), {Button1});
    addBeside(QStringLiteral("DBEdit7"), {Button3});
    addBeside(QStringLiteral("DBEdit9"), {SpeedButton15, Button7});

    // These two are not placed beside an input. They go into the toolbar instead, in front of
    // "Indietro".
    small(SpeedButton2, "SpeedButton2", "Ricevuta", "");
    small(spdBollettino, "spdBollettino", "Bollettino", "");
    // "Ricevuta" and "Bollettino" stand before "Indietro".
    for (SpeedButton* b : {SpeedButton2, spdBollettino})
        toolbarLayout()->insertWidget(toolbarLayout()->indexOf(spdIndietro), b);

    // The label is kept so that showMember can hide it together with the lookup. labelOf may give
    // no label, which is why each use checks for null.
    Label2 = labelOf(input(QStringLiteral("LookClienti")));
    if (Label2) Label2->setObjectName(QStringLiteral("Label2"));
    // The member lookup starts hidden. Only the openings that ask for it show it, and each of them
    // hides it again once the modal run ends.
    showMember(false);

    OnClick(Button1, this, [this] { Button1Click(); });
    OnClick(Button2, this, [this] { Button2Click(); });
    OnClick(Button3, this, [this] { Button3Click(); });
    OnClick(Button7, this, [this] { Button7Click(); });
    OnClick(SpeedButton1, this, [this] { SpeedButton1Click(); });
    OnClick(SpeedButton2, this, [this] { SpeedButton2Click(); });
    OnClick(SpeedButton15, this, [this] { SpeedButton15Click(); });
    OnClick(SpeedButton16, this, [this] { SpeedButton16Click(); });
    OnClick(spdBollettino, this, [this] { spdBollettinoClick(); });
    // Choosing an item in the service lookup copies that service's description and key into the
    // row.
    connect(input<DBLookupComboBox>(QStringLiteral("DBLookupComboBox8")), &DBLookupComboBox::itemChosen, this,
            [this] { DBLookupComboBox8Click(); });
    // The checkbox has no handler of its own, so ticking it only flags the row as changed.
    OnClick(input<DBCheckBox>(QStringLiteral("DBCheckBox1")), this, [this] { markModified(); });
}

void TfrmScadenziarioDettaglio::showMember(bool visible) {
    input(QStringLiteral("LookClienti"))->setVisible(visible);
    if (Label2) Label2->setVisible(visible);
}

// Every handler that touches the row checks this first. A closed or empty dataset means there is
// nothing to edit.
bool TfrmScadenziarioDettaglio::hasRow() const { return dataset()->isOpen() && !dataset()->isEmpty(); }

// This is false when the options table is closed or empty. Receipt numbers are then checked per
// payment year instead of across all deadlines, as the two messages in storeDeadline show.
bool TfrmScadenziarioDettaglio::continuousReceipts() const {
    Dataset& options = *form_DB->TableOpzioni;
    return options.isOpen() && !options.isEmpty() &&
           options.field(QStringLiteral("NumeroRicevutaConsecutivoSempre")).toBool();
}

// ---- Openings ----

bool TfrmScadenziarioDettaglio::OpenById(qint64 id, bool showMemberLookup) {
    Dataset& ds = *dataset();
    // The filter is dropped before reopening, so a filter left on the dataset cannot hide the one
    // row the new statement selects.
    ds.setFilter(QString());
    ds.close();
    ds.setSql(DeadlineSql(id));
    ds.open();
    if (ds.isEmpty()) {
        // Another workstation deleted it since the list was read.
        ShowError(QStringLiteral("Attenzione la scadenza non è più presente in archivio !!"));
        return false;
    }
    // The member lookup is visible only for this modal run.
    showMember(showMemberLookup);
    dialogs().showModal(*this);
    showMember(false);
    return true;
}

void TfrmScadenziarioDettaglio::OpenCurrent() {
    // There is no reload here: the window edits whatever row is current, and it does nothing when
    // the dataset is empty.
    if (!hasRow()) return;
    showMember(false);
    dialogs().showModal(*this);
}

void TfrmScadenziarioDettaglio::ShowNewRow(bool showMemberLookup) {
    // The row is flagged as modified before the window opens, so it counts as changed from the
    // start. "Annulla" is visible only during this run.
    modified = true;
    showMember(showMemberLookup);
    showAnnulla(true);
    dialogs().showModal(*this);
    showAnnulla(false);
    showMember(false);
}

bool TfrmScadenziarioDettaglio::ChooseService(Dataset& row) {
    bool chosen = false;
    if (PickServices()) {
        // Only the first row of the chosen services is used.
        const QueryResult service =
            form_DB->Connessione.query(ChosenServicesSql(ServicesSelection));
        // Further chosen services are ignored.
        if (!service.isEmpty()) {
            row.setField(QStringLiteral("Prezziar_ID"), service.value(0, QStringLiteral("Id")));
            row.setField(QStringLiteral("Importo"), service.value(0, QStringLiteral("Prezzo")));
            row.setField(QStringLiteral("Servizio"), service.value(0, QStringLiteral("Descrizione")));
            chosen = true;
        }
    }
    // The service list's filter is set back to non-withdrawn services and the search text is
    // cleared on both paths, whether or not a service was chosen.
    form_DB->Table1->setFilter(QStringLiteral("Annullato = false"));
    ClearServicesSearchText();
    return chosen;
}

namespace {

// The member's only service, when it has exactly one, goes into the new
// row: its key and description, and its price when asked. False when the
// member has none or several.
bool TakeOnlyService(Dataset& ds, qint64 memberId, bool withPrice) {
    Connection& connection = form_DB->Connessione;
    const QueryResult services = connection.query(MemberServiceIdsSql(memberId));
    // With no service or with several, the row is left untouched and false is returned.
    if (services.rows.size() != 1) return false;
    const QVariant service = services.rows.first().value(0);
    // The key is written even when the service row cannot be read. True is still returned then,
    // with no description and no price.
    ds.setField(QStringLiteral("Prezziar_ID"), service);
    const QueryResult row = connection.query(ServiceSql(service.toLongLong()));
    if (!row.isEmpty()) {
        if (withPrice) ds.setField(QStringLiteral("Importo"), row.value(0, QStringLiteral("Prezzo")));
        ds.setField(QStringLiteral("Servizio"), row.value(0, QStringLiteral("Descrizione")));
    }
    return true;
}

}  // namespace

bool TfrmScadenziarioDettaglio::StoreNewRow(Dataset& ds, bool relocate) {
    // The table defaults are written before the write, so they become part of the stored row.
    ApplyTableDefaults(QStringLiteral("Scadenze"), ds, *form_DB->TablePersonalizzazioni);
    DatabaseError error;
    const bool stored = relocate ? SaveAndRelocate(ds, QStringLiteral("Id"), &error)
                                 : PostAndRelocate(ds, QStringLiteral("Id"), &error);
    if (stored) return true;
    // After a failed write, a row still in insert state is cancelled so the dataset does not stay
    // on a half-made row.
    if (ds.state() == Dataset::State::Insert) ds.cancel();
    ShowError(QStringLiteral("Impossibile aggiungere la scadenza: %1").arg(error.userMessage()));
    return false;
}

bool TfrmScadenziarioDettaglio::AddForMember(qint64 memberId) {
    Dataset& ds = *dataset();
    ds.append();
    ds.setField(QStringLiteral("Associato_ID"), memberId);
    // Every new deadline starts unpaid.
    ds.setField(QStringLiteral("Pagato"), false);
    // "Indietro" in the services picker gives the new deadline up.
    if (!TakeOnlyService(ds, memberId, true) && !ChooseService(ds)) {
        ds.cancel();
        return false;
    }
    // On failure StoreNewRow has already cancelled the row and told the user.
    if (!StoreNewRow(ds, true)) return false;
    ShowNewRow(false);
    return true;
}

bool TfrmScadenziarioDettaglio::AddAnnualFeeForMember(qint64 memberId, qint64 bandId) {
    Dataset& ds = *dataset();
    ds.append();
    // Anno is the year of Today(), for example 2024 for any day in 2024.
    ds.setField(QStringLiteral("Anno"), Today().date().year());
    ds.setField(QStringLiteral("Associato_ID"), memberId);
    ds.setField(QStringLiteral("Pagato"), false);
    // The result is ignored: the fee is stored with or without a service. The service price is not
    // taken (withPrice is false) because the band amount below replaces it.
    TakeOnlyService(ds, memberId, false);
    const QueryResult band = form_DB->Connessione.query(BandSql(bandId));
    // When the band is not found, Importo keeps whatever the defaults or the service left in it.
    if (!band.isEmpty()) ds.setField(QStringLiteral("Importo"), band.value(0, QStringLiteral("Importo")));
    if (!StoreNewRow(ds, true)) return false;
    ShowNewRow(false);
    return true;
}

// ---- Saving ----

bool TfrmScadenziarioDettaglio::requiredSatisfied(const QString& controlName) const {
    Dataset& ds = *dataset();
    // Without a row, no required input counts as filled.
    if (!hasRow()) return false;
    // A deadline of a withdrawn service or member keeps its copy and its key,
    // though the lookup lists only current rows: it can still be paid.
    if (controlName == QLatin1String("DBLookupComboBox8"))
        return !ds.field(QStringLiteral("Servizio")).toString().trimmed().isEmpty();
    // A member key of 0 or less, or an empty key, counts as missing.
    if (controlName == QLatin1String("LookClienti")) return ds.field(QStringLiteral("Associato_ID")).toLongLong() > 0;
    // Every other control answers false here.
    return false;
}

bool TfrmScadenziarioDettaglio::flushInputs() {
    // Each edit writes its typed text into the row. The first one that refuses stops the loop, and
    // with it the save.
    for (DBEdit* edit : findChildren<DBEdit*>())
        if (!edit->updateRecord()) return false;
    return true;
}

// Three cases count as missing: empty text, text the field refuses, and a stored value that
// IsPaymentDate rejects.
bool TfrmScadenziarioDettaglio::paymentDateMissing() {
    if (input<DBEdit>(QStringLiteral("DBEdit6"))->text().trimmed().isEmpty()) return true;
    if (!input<DBEdit>(QStringLiteral("DBEdit6"))->updateRecord()) return true;
    return !IsPaymentDate(dataset()->field(QStringLiteral("DataPagamento")));
}

bool TfrmScadenziarioDettaglio::storeDeadline(bool checkReceipt) {
    Dataset& ds = *dataset();
    // With no row there is nothing to write, and that counts as success.
    if (!hasRow()) return true;
    if (!flushInputs()) return false;
    const QVariant payment = ds.field(QStringLiteral("DataPagamento"));
    const bool paid = IsPaymentDate(payment);
    auto put = [&](const QString& column, const QVariant& value) {
        // The dataset enters edit only from browse, so a row still in insert keeps its state.
        if (ds.state() == Dataset::State::Browse) ds.edit();
        ds.setField(column, value);
    };
    // A "zero" date of older data is no payment: it is stored as none.
    if (!paid && !payment.isNull()) put(QStringLiteral("DataPagamento"), QVariant());
    // Pagato follows the payment date. For example, a date of 2023-05-10 with Pagato false sets it
    // to true, and a cleared date with Pagato true sets it to false. A null Pagato is always
    // written.
    if (ds.isNull(QStringLiteral("Pagato")) || ds.field(QStringLiteral("Pagato")).toBool() != paid)
        put(QStringLiteral("Pagato"), paid);

    Connection& connection = form_DB->Connessione;
    // -1 stands for a row that has no key yet.
    const qint64 id = ds.isNull(QStringLiteral("Id")) ? -1 : ds.field(QStringLiteral("Id")).toLongLong();
    // A number of 0 or an empty number skips the receipt check.
    const qint64 number = ds.field(QStringLiteral("Numero")).toLongLong();
    const bool continuous = continuousReceipts();
    bool taken = false;
    bool stored = false;
    try {
        // The check and the write in one transaction: no other workstation
        // can take the number in between. The window base writes the row
        // and tells the user about a failed or conflicting write.
        connection.begin();
        taken = checkReceipt && number > 0 &&
                ReceiptNumberTaken(connection, id, number, paid ? payment : QVariant(), continuous);
        // The row is written only when the number is free. A failed write rolls back the check as
        // well.
        stored = !taken && storeRow();
        if (stored) connection.commit();
        else connection.rollback();
    } catch (const DatabaseError& e) {
        // The rollback runs only while the transaction is still open, since the exception may come
        // after it ended.
        if (connection.inTransaction()) connection.rollback();
        ShowError(QStringLiteral("Impossibile salvare le modifiche: %1").arg(e.userMessage()));
        return false;
    }
    if (taken) {
        // With continuous numbering the number is refused across all deadlines. Otherwise the
        // message names the payment year, for example number 12 paid on 2023-03-01 gives
        // "...ricevuta 12 ... pagata nel 2023".
        ShowError(continuous ? QStringLiteral("Attenzione il numero di ricevuta %1 è già stato usato per un'altra "
                                              "scadenza !!")
                                   .arg(number)
                             : QStringLiteral("Attenzione il numero di ricevuta %1 è già stato usato per un'altra "
                                              "scadenza pagata nel %2 !!")
                                   .arg(number)
                                   .arg(payment.toDateTime().date().year()));
        input(QStringLiteral("DBEdit7"))->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // A failed storeRow has already been reported by the window base.
    if (!stored) return false;
    refreshList();
    return true;
}

void TfrmScadenziarioDettaglio::refreshList() {
    Dataset& list = *form_DB->TableCercaScadenze;
    // This does nothing when the schedule's list is not open or there is no row.
    if (!list.isOpen() || !hasRow()) return;
    const QVariant id = dataset()->field(QStringLiteral("Id"));
    try {
        // The requery picks up the write, and locate puts the list's cursor back on this deadline.
        list.requery();
        list.locate(QStringLiteral("Id"), id);
    } catch (const DatabaseError&) {
        // The list shows what it held; the deadline itself is stored.
    }
}

void TfrmScadenziarioDettaglio::spdSalvaClick() {
    // saveFailed is cleared first and set on either failure. checkRequired runs first, so nothing
    // is written while a required input is empty. modified is cleared only after a successful
    // write.
    saveFailed = false;
    if (!checkRequired() || !storeDeadline()) {
        saveFailed = true;
        return;
    }
    modified = false;
}

// ---- Buttons ----

void TfrmScadenziarioDettaglio::setToday(const QString& column) {
    if (!hasRow()) return;
    Dataset& ds = *dataset();
    // The row enters edit only from browse, so a new row stays in insert.
    if (ds.state() == Dataset::State::Browse) ds.edit();
    ds.setField(column, Today());
    markModified();
}

void TfrmScadenziarioDettaglio::Button1Click() { setToday(QStringLiteral("DataPagamento")); }

void TfrmScadenziarioDettaglio::Button2Click() { setToday(QStringLiteral("DataScadenza")); }

void TfrmScadenziarioDettaglio::Button3Click() {
    if (!hasRow()) return;
    if (paymentDateMissing()) {
        ShowError(QStringLiteral("Attenzione manca la data del pagamento !!"));
        // A missing payment date also flags the save as failed.
        saveFailed = true;
        input(QStringLiteral("DBEdit6"))->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The number the row holds is about to be replaced: it is not checked.
    if (!storeDeadline(false)) return;
    Dataset& ds = *dataset();
    try {
        // The number is assigned in the database for this Id. The requery then brings it into the
        // row and refreshList into the schedule's list.
        AssignReceiptNumber(form_DB->Connessione, ds.field(QStringLiteral("Id")).toLongLong(), continuousReceipts());
        RequeryAndRelocate(ds, QStringLiteral("Id"));
        refreshList();
    } catch (const DatabaseError& e) {
        ShowError(QStringLiteral("Impossibile assegnare il numero di ricevuta: %1").arg(e.message()));
        return;
    }
    markModified();
}

void TfrmScadenziarioDettaglio::SpeedButton2Click() {
    // The checks run in this order: payment date, receipt number, amount. The first missing one
    // gets the focus and stops the print.
    if (paymentDateMissing()) {
        ShowError(QStringLiteral("Attenzione manca la data del pagamento !!"));
        input(QStringLiteral("DBEdit6"))->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (input<DBEdit>(QStringLiteral("DBEdit7"))->text().trimmed().isEmpty()) {
        ShowError(QStringLiteral("Attenzione manca il numero di ricevuta !!"));
        input(QStringLiteral("DBEdit7"))->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (input<DBEdit>(QStringLiteral("DBEdit4"))->text().trimmed().isEmpty()) {
        ShowError(QStringLiteral("Attenzione manca l'importo !!"));
        input(QStringLiteral("DBEdit4"))->setFocus(Qt::OtherFocusReason);
        return;
    }
    // modified is cleared before storing and restored only when the store fails. After a
    // successful store it stays false.
    const bool wasModified = modified;
    modified = false;
    if (!storeDeadline()) {
        modified = wasModified;
        return;
    }
    // The print is requested only once the row is stored.
    RequestPrint(3);
}

void TfrmScadenziarioDettaglio::spdBollettinoClick() {
    if (!hasRow()) return;
    Dataset& ds = *dataset();
    if (ds.state() == Dataset::State::Browse) ds.edit();
    // The "printed" mark is set before storing, so it is written together with the row.
    ds.setField(QStringLiteral("Stampato"), true);
    modified = false;
    if (!storeDeadline()) {
        modified = true;  // the mark "printed" is still to be stored
        return;
    }
    RequestPrint(1);
}

void TfrmScadenziarioDettaglio::DBLookupComboBox8Click() {
    Dataset& services = *form_DB->Table1;
    Dataset& ds = *dataset();
    if (ds.state() == Dataset::State::Browse) ds.edit();
    // Description and key are read from the current row of the service list (Table1).
    ds.setField(QStringLiteral("Servizio"), services.field(QStringLiteral("Descrizione")));
    ds.setField(QStringLiteral("Prezziar_ID"), services.field(QStringLiteral("Id")));
    markModified();
}

void TfrmScadenziarioDettaglio::SpeedButton15Click() {
    if (!hasRow()) return;
    const QString current = dataset()->field(QStringLiteral("File")).toString();
    // The dialog starts in the folder of the file already recorded, or in the default folder when
    // none is recorded. Cancelling returns an empty path and changes nothing.
    const QString chosen = dialogs().openFile(QStringLiteral("Cerca il file del pagamento"), QString(),
                                              current.isEmpty() ? QString() : QFileInfo(current).absolutePath());
    if (chosen.isEmpty()) return;
    Dataset& ds = *dataset();
    if (ds.state() == Dataset::State::Browse) ds.edit();
    ds.setField(QStringLiteral("File"), chosen);
    markModified();
}

void TfrmScadenziarioDettaglio::Button7Click() {
    if (!hasRow()) return;
    const QVariant file = dataset()->field(QStringLiteral("File"));
    // A null path and an empty path are both treated as missing.
    if (file.isNull() || file.toString().isEmpty()) {
        ShowError(QStringLiteral("Attenzione manca il percorso dell'immagine"));
        return;
    }
    const QString path = file.toString();
    // A path that no longer exists gets a message instead of being opened.
    if (QFileInfo::exists(path)) OpenOnDesktop(path);
    else ShowError(QStringLiteral("Il file: ") + path + QStringLiteral(" non esiste più oppure e' stato spostato !!!"));
}

void TfrmScadenziarioDettaglio::SpeedButton16Click() {
    AddService();
    // The requery makes a newly added service appear in the service lookup.
    form_DB->Table1->requery();
}

void TfrmScadenziarioDettaglio::SpeedButton1Click() {
    if (!hasRow()) return;
    const qint64 service = dataset()->field(QStringLiteral("Prezziar_ID")).toLongLong();
    // A key below 1 means no service is chosen, and nothing opens.
    if (service < 1) return;
    // Opening another service than the deadline's would edit the wrong row.
    if (!form_DB->Table1->locate(QStringLiteral("Id"), service)) return;
    ShowServiceRecord(true, false);
}
