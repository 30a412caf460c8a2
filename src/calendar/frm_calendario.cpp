/*
 * Edits one calendar appointment, the current or freshly appended row of form_DB->TableCalendario,
 * in a modal record window. It is opened in three ways: ShowFromGrid from the calendar list,
 * NewForMember from a member record, and ShowCurrent. The member lookup is unbound and visible
 * only during ShowFromGrid. Its choice reaches the row through DBLookupComboBox1Click, and
 * showMember keeps the box in step with the row's Associato_ID. Saving checks the required inputs,
 * then the member when its box shows, stores the row, and only then checks that the reminder does
 * not fall after the appointment. The speed buttons beside the lookups add or open types, staff
 * and members after locating the row's key in their tables.
 */
#include "frm_calendario.h"
#include "form.h"

#include "controls.h"
#include "conventions.h"
#include "dialogs.h"
#include "form_db.h"
#include "frm_griglia_tipologie_calendario.h"
#include "frm_tipologia_calendario.h"
#include "helpers.h"
#include "openers.h"
#include "staff_handoffs.h"
#include "values.h"
#include "staff_statements.h"

#include <QFormLayout>
#include <QLabel>

namespace {

const QString kError = QStringLiteral("Messaggio di errore");

// Null keys read as 0, so the callers' "> 0" and "< 1" tests treat a missing reference as none.
qint64 KeyOf(const QVariant& value) { return value.isNull() ? 0 : value.toLongLong(); }

}  // namespace

TfrmCalendario::TfrmCalendario(QWidget* parent)
    : RecordWindow(QStringLiteral("TfrmCalendario"), form_DB->TableCalendario, parent) {
    setSaveCaption(QStringLiteral("salva"));
    setMinimumWidth(520);
    addInputs({
        {.control = "DBEdit1", .label = "Data", .column = "Data", .required = "Attenzione manca la Data"},
        {.control = "DBLookupComboBox4", .label = "Tipologia", .column = "TipologiaCalendario", .kind = InputKind::Lookup,
         .list = form_DB->TableTipologiaCalendario, .keyField = "Descrizione", .listField = "Descrizione"},
        {.control = "DBLookupComboBox3", .label = "Personale", .column = "Personale_Id", .kind = InputKind::Lookup,
         .list = form_DB->TablePersonale, .keyField = "Id", .listField = "Personale",
         .clearFields = {QStringLiteral("Personale_Id"), QStringLiteral("Personale")}},
    });
    DBLookupComboBox4 = input<DBLookupComboBox>(QStringLiteral("DBLookupComboBox4"));
    DBLookupComboBox3 = input<DBLookupComboBox>(QStringLiteral("DBLookupComboBox3"));

    // The member box is not bound: a choice reaches the row only through
    // DBLookupComboBox1Click, which may refuse it.
    DBLookupComboBox1 = new DBLookupComboBox(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setListSource(form_DB->TableAssociati, QStringLiteral("Id"), QStringLiteral("NominativoVisualizzato"));
    addControl(DBLookupComboBox1, QStringLiteral("Associato"));
    // The record's form panes are not the control's parent layout.
    Label7 = labelOf(DBLookupComboBox1);
    Label7->setObjectName(QStringLiteral("Label7"));
    InputBehaviour::Options clearKeys;
    clearKeys.paintFocus = false;
    clearKeys.navigate = false;
    // Backspace and Delete empty both member columns of the row. They are reported as handled even
    // when the list is empty, so they never reach the box.
    clearKeys.onKey = [this](int key) {
        if (key != Qt::Key_Backspace && key != Qt::Key_Delete) return false;
        Dataset& calendar = *dataset();
        if (calendar.isOpen() && !calendar.isEmpty()) {
            calendar.edit();
            calendar.setField(QStringLiteral("Associato_ID"), QVariant());
            calendar.setField(QStringLiteral("Associato"), QVariant());
            markModified();
        }
        return true;
    };
    InputBehaviour::install(DBLookupComboBox1, clearKeys);
    // Each dataset signal that can move or change the current row re-reads Associato_ID into the
    // box; a closed or empty dataset clears it.
    auto showMember = [this] {
        const Dataset& calendar = *dataset();
        DBLookupComboBox1->setKeyValue(calendar.isOpen() && !calendar.isEmpty()
                                           ? calendar.field(QStringLiteral("Associato_ID"))
                                           : QVariant());
    };
    connect(dataset(), &Dataset::rowChanged, this, showMember);
    connect(dataset(), &Dataset::dataChanged, this, showMember);
    connect(dataset(), &Dataset::contentReset, this, showMember);
    connect(dataset(), &Dataset::stateChanged, this, showMember);

    addInputs({
        {.control = "DBEdit3", .label = "Note", .column = "Note"},
        {.control = "DBEdit2", .label = "Data avviso", .column = "DataAvviso"},
        {.control = "DBCheckBox1", .label = "Conclusa", .column = "Conclusa", .kind = InputKind::Check},
    });

    SpeedButton7 = NamedSpeedButton(this, "SpeedButton7", QStringLiteral("+"), QStringLiteral("Nuova tipologia"));
    SpeedButton8 = NamedSpeedButton(this, "SpeedButton8", QStringLiteral("..."), QStringLiteral("Apri la tipologia"));
    SpeedButton5 = NamedSpeedButton(this, "SpeedButton5", QStringLiteral("+"), QStringLiteral("Nuovo personale"));
    SpeedButton6 = NamedSpeedButton(this, "SpeedButton6", QStringLiteral("..."), QStringLiteral("Apri il personale"));
    SpeedButton9 = NamedSpeedButton(this, "SpeedButton9", QStringLiteral("+"), QStringLiteral("Nuovo associato"));
    SpeedButton3 = NamedSpeedButton(this, "SpeedButton3", QStringLiteral("..."), QStringLiteral("Apri l'associato"));
    addBeside(QStringLiteral("DBLookupComboBox4"), {SpeedButton7, SpeedButton8});
    addBeside(QStringLiteral("DBLookupComboBox3"), {SpeedButton5, SpeedButton6});
    addBeside(QStringLiteral("DBLookupComboBox1"), {SpeedButton9, SpeedButton3});

    connect(DBLookupComboBox1, &DBLookupComboBox::itemChosen, this, [this] { DBLookupComboBox1Click(); });
    connect(DBLookupComboBox3, &DBLookupComboBox::itemChosen, this, [this] { DBLookupComboBox3Click(); });
    OnClick(SpeedButton3, this, [this] { SpeedButton3Click(); });
    OnClick(SpeedButton5, this, [this] { SpeedButton5Click(); });
    OnClick(SpeedButton6, this, [this] { SpeedButton6Click(); });
    OnClick(SpeedButton7, this, [this] { SpeedButton7Click(); });
    OnClick(SpeedButton8, this, [this] { SpeedButton8Click(); });
    OnClick(SpeedButton9, this, [this] { SpeedButton9Click(); });
    // The member row starts hidden; ShowFromGrid shows it only for its own modal showing.
    setMemberVisible(false);
}

void TfrmCalendario::setMemberVisible(bool visible) {
    for (QWidget* w : std::initializer_list<QWidget*>{DBLookupComboBox1, Label7, SpeedButton3, SpeedButton9})
        w->setVisible(visible);
}

// isHidden rather than isVisible, so the answer does not depend on whether the window itself is on
// screen.
bool TfrmCalendario::memberVisible() const { return !DBLookupComboBox1->isHidden(); }

void TfrmCalendario::FormShow() {
    RecordWindow::FormShow();
    input(QStringLiteral("DBEdit1"))->setFocus();
}

void TfrmCalendario::showModal() { dialogs().showModal(*this); }

void TfrmCalendario::ShowFromGrid(bool newRow) {
    // A new row counts as changed from the start; an existing row keeps whatever flag it has.
    if (newRow) modified = true;
    setMemberVisible(true);
    // A new row is not stored until it is saved, so it can be given up.
    showAnnulla(newRow);
    showModal();
    showAnnulla(false);
    setMemberVisible(false);
}

void TfrmCalendario::NewForMember(qint64 memberId, const QVariant& nominativo, const QVariant& staffId) {
    Dataset& calendar = *dataset();
    // The dataset filter is dropped before appending, so the new row is added to the unfiltered
    // calendar.
    calendar.setFilter(QString());
    calendar.append();
    calendar.setField(QStringLiteral("Data"), Now());
    calendar.setField(QStringLiteral("Storico"), false);
    calendar.setField(QStringLiteral("Conclusa"), false);
    calendar.setField(QStringLiteral("Associato"), nominativo);
    calendar.setField(QStringLiteral("Associato_ID"), memberId);
    calendar.setField(QStringLiteral("Personale_Id"), staffId);
    // The staff name is fetched only for a positive key. When the query returns no row, Personale
    // stays unset while Personale_Id is still written.
    if (KeyOf(staffId) > 0) {
        const QueryResult staff = form_DB->Connessione.query(StaffMemberSql(KeyOf(staffId)));
        if (!staff.rows.empty()) calendar.setField(QStringLiteral("Personale"), staff.value(0, QStringLiteral("Personale")));
    }
    ApplyTableDefaults(QStringLiteral("Calendario"), calendar, *form_DB->TablePersonalizzazioni);
    modified = true;
    showAnnulla(true);
    showModal();
    showAnnulla(false);
}

bool TfrmCalendario::ShowCurrent() {
    if (dataset()->isEmpty()) return false;
    setMemberVisible(false);
    showModal();
    return true;
}

bool TfrmCalendario::ReminderOrderValid(const QVariant& date, const QVariant& reminder) {
    // If either date is missing the check passes. Otherwise both are compared as date-times, so a
    // reminder earlier on the appointment's day passes and one a minute after the appointment
    // fails.
    if (reminder.isNull() || date.isNull()) return true;
    return reminder.toDateTime() <= date.toDateTime();
}

void TfrmCalendario::spdSalvaClick() {
    // saveFailed is reset on entry and set on each refusing return, so it describes only this
    // attempt.
    saveFailed = false;
    if (!checkRequired()) {
        saveFailed = true;
        return;
    }
    // Entries made from the member record or opened from the reminders
    // need no member: the box is hidden there.
    if (memberVisible() && DBLookupComboBox1->text().isEmpty()) {
        dialogs().message(QStringLiteral("Attenzione manca l'Associato !!"), kError, MsgButtons::Ok, MsgIcon::Error);
        saveFailed = true;
        DBLookupComboBox1->setFocus();
        return;
    }
    if (!storeRow()) {
        saveFailed = true;
        return;
    }
    const Dataset& calendar = *dataset();
    // The row stays stored; the window stays open until the dates agree.
    if (!ReminderOrderValid(calendar.field(QStringLiteral("Data")), calendar.field(QStringLiteral("DataAvviso")))) {
        dialogs().message(QStringLiteral("Attenzione la Data di avviso è minore della data dell'impegno"), kError,
                          MsgButtons::Ok, MsgIcon::Error);
        saveFailed = true;
        input(QStringLiteral("DBEdit2"))->setFocus();
        return;
    }
    modified = false;
}

void TfrmCalendario::spdAnnullaClick() {
    Dataset& calendar = *dataset();
    // An existing row follows the base window's cancel; only a row still in Insert state gets the
    // confirmation below.
    if (calendar.state() != Dataset::State::Insert) {
        RecordWindow::spdAnnullaClick();
        return;
    }
    if (dialogs().message(QStringLiteral("Sei sicuro di voler annullare l'inserimento ?"),
                          QStringLiteral("Messaggio di avviso"), MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
        return;
    // The new row was never stored: giving it up is enough.
    modified = false;
    saveFailed = false;
    // cancel drops the appended row, and close() then runs with nothing marked as changed.
    calendar.cancel();
    close();
}

void TfrmCalendario::DBLookupComboBox1Click() {
    // TableAssociati is the box's list source, so its current row is the member just chosen.
    Dataset& members = *form_DB->TableAssociati;
    Dataset& calendar = *dataset();
    // A person has no company name ("Nominativo"): the key tells a member.
    if (members.isEmpty() || members.field(QStringLiteral("Id")).toLongLong() <= 0) {
        // Nothing changes: the box shows the entry's member again.
        DBLookupComboBox1->setKeyValue(calendar.field(QStringLiteral("Associato_ID")));
        return;
    }
    // Associato takes the member's NominativoDocumenti, not the NominativoVisualizzato the box
    // lists.
    calendar.edit();
    calendar.setField(QStringLiteral("Associato"), members.field(QStringLiteral("NominativoDocumenti")));
    calendar.setField(QStringLiteral("Associato_ID"), members.field(QStringLiteral("Id")));
    markModified();
}

void TfrmCalendario::DBLookupComboBox3Click() {
    Dataset& staff = *form_DB->TablePersonale;
    // With no staff row, nothing is written.
    if (staff.isEmpty()) return;
    Dataset& calendar = *dataset();
    calendar.edit();
    calendar.setField(QStringLiteral("Personale"), staff.field(QStringLiteral("Personale")));
    calendar.setField(QStringLiteral("Personale_Id"), staff.field(QStringLiteral("Id")));
    markModified();
}

void TfrmCalendario::SpeedButton5Click() { AddStaffMember(); }

void TfrmCalendario::SpeedButton6Click() {
    const qint64 id = KeyOf(dataset()->field(QStringLiteral("Personale_Id")));
    // A staff member not in the list (e.g. cancelled) is not opened on another row.
    if (id < 1 || !form_DB->TablePersonale->locate(QStringLiteral("Id"), id)) return;
    ShowStaffRecord();
}

void TfrmCalendario::SpeedButton7Click() { frmGrigliaTipologieCalendario->spdInserisciClick(); }

void TfrmCalendario::SpeedButton8Click() {
    const QString type = dataset()->field(QStringLiteral("TipologiaCalendario")).toString();
    // An empty type, or one not found in TableTipologiaCalendario, opens nothing; otherwise the
    // type window shows the located row.
    if (type.isEmpty() || !form_DB->TableTipologiaCalendario->locate(QStringLiteral("Descrizione"), type)) return;
    dialogs().showModal(*frmTipologiaCalendario);
}

void TfrmCalendario::SpeedButton9Click() { Open(openers().addMember); }

void TfrmCalendario::SpeedButton3Click() {
    const qint64 id = KeyOf(dataset()->field(QStringLiteral("Associato_ID")));
    // Locating the member first makes the member window open on this entry's member; a missing or
    // unknown key opens nothing.
    if (id < 1 || !form_DB->TableAssociati->locate(QStringLiteral("Id"), id)) return;
    Open(openers().showMember);
}
