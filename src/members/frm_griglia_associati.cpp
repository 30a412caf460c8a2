/*
 * Lists members in a multi-select grid coloured per row, with a search panel that combines text
 * boxes with a category lookup, plus toolbar actions for vCard import and export and for e-mail.
 * Opening or inserting a member first reloads the four detail datasets (files, services, calendar,
 * deadlines) on statements for the current member, then shows the detail window. A delete removes
 * the member and its dependent rows in one transaction and restores the list on failure.
 * SkipDeleteConfirmation, defined here, lets other windows trigger a delete without its question.
 */
#include "frm_griglia_associati.h"
#include "form.h"

#include "controls.h"
#include "conventions.h"
#include "database_error.h"
#include "dialogs.h"
#include "form_db.h"
#include "frm_associati_dettaglio.h"
#include "helpers.h"
#include "member_handoffs.h"
#include "calendar_statements.h"
#include "deadline_statements.h"
#include "member_statements.h"

#include <QAction>
#include <QDate>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

// Read by the delete of both list windows; the category record window sets it around its own
// delete and clears it again.
bool SkipDeleteConfirmation = false;

namespace {

const QString kErrorCaption = QStringLiteral("Messaggio di errore");

}  // namespace

TfrmGrigliaAssociati::TfrmGrigliaAssociati(QWidget* parent)
    : ListWindow(QStringLiteral("TfrmGrigliaAssociati"), form_DB->TableAssociati, parent) {
    setWindowState(Qt::WindowMaximized);
    setCloseBox(false);
    // The base toolbar buttons are also reachable under these names and object names.
    SpeedButton1 = spdHelp;
    SpeedButton2 = spdIndietro;
    SpeedButton3 = spdAvanti;
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));

    // The exchange and e-mail buttons stand before "Indietro".
    auto own = [this](const char* name, const char* caption, const char* hint, std::function<void()> click) {
        // Each added button is placed before spdIndietro in the toolbar layout, so they appear in
        // the order they are created.
        return AddToolbarButton(toolbarLayout(), spdIndietro, this, name, QString::fromUtf8(caption), QString::fromUtf8(hint),
                                std::move(click));
    };
    btImportaVCard = own("btImportaVCard", "Importa Vcard", "Importa in archivio i Dati di una VCard", [this] { btImportaVCardClick(); });
    btEsportaVCard = own("btEsportaVCard", "Esporta Vcard", "Esporta i record selezionati in Vcard", [this] { btEsportaVCardClick(); });
    spdCopyEmail = own("spdCopyEmail", "Copia Email", "", [this] { spdCopyEmailClick(); });
    spdEmail = own("spdEmail", "Invia Email", "", [this] { spdEmailClick(); });

    setColumns({
        {"NominativoVisualizzato", 260, "Associato"},
        {"DataNascita", 90, "DataNascita"},
        {"Personale", 150, "Personale"},
        {"Telefono", 110, "Telefono"},
        {"Cellulare", 110, "Cellulare"},
        {"EMail", 190, "Email"},
        {"Comune", 150, "Comune"},
        {"Provincia", 50, "Prov."},
    });
    // Several rows can be marked, which the e-mail buttons and Selezionatutti1Click rely on.
    DBGrid1->setMultiSelect(true);
    Dataset* members = dataset();
    DBGrid1->setRowColors([members](int row) {
        // Column positions are looked up on each call; if either column is missing, the row is
        // white.
        const int n = members->fieldIndex(QStringLiteral("NumeroColore"));
        const int c = members->fieldIndex(QStringLiteral("ColoreCategoria"));
        if (n < 0 || c < 0) return QColor(Qt::white);
        // The stored colour is a BGR integer, converted for display by ColorFromBgr.
        return ColorFromBgr(RowColour(members->valueAt(row, n), members->valueAt(row, c)));
    });

    // The panel in its order on screen; "cerca" visits the boxes in its own order.
    addSearchBoxes(QStringLiteral("Ricerche Per :"),
                   {{"Edit1", "Nominativo", "NominativoVisualizzato"},
                    {"Edit7", "Personale", "Personale"},
                    {"Edit2", "Città", "Comune"}},
                   false);
    // The category lookup sits between the two groups of text boxes, and choosing an item applies
    // the filter at once.
    DBLookupComboBox1 = new DBLookupComboBox(this);
    DBLookupComboBox1->setObjectName(QStringLiteral("DBLookupComboBox1"));
    DBLookupComboBox1->setListSource(form_DB->TableCategorieAssociati, QStringLiteral("Id"),
                                     QStringLiteral("Descrizione"));
    DBLookupComboBox1->setMinimumWidth(150);
    addSearchControl(QStringLiteral("Categoria"), DBLookupComboBox1);
    InputBehaviour::install(DBLookupComboBox1, {});
    connect(DBLookupComboBox1, &DBLookupComboBox::itemChosen, this, [this] { FiltraClick(); });
    addSearchBoxes(QStringLiteral("Ricerche Per :"),
                   {{"Edit3", "Provincia", "Provincia"},
                    {"Edit4", "Cellulare", "Cellulare"},
                    {"Edit5", " Note", "Note"}},
                   false);
    Filtra = addSearchButton("Filtra", QStringLiteral("cerca"), [this] { FiltraClick(); });
    BitBtn3 = addSearchButton("BitBtn3", QStringLiteral("reset"), [this] { BitBtn3Click(); });
    btnRequery = new QPushButton(QStringLiteral("Requery"), this);
    btnRequery->setObjectName(QStringLiteral("btnRequery"));
    btnRequery->hide();
    searchPanelButtons()->addStretch();
    OnClick(btnRequery, this, [this] { btnRequeryClick(); });

    setGridLayout(QStringLiteral("frmGrigliaAssociati"),
                  {"Seleziona tutti", "Salva la Griglia", "Elimina Colonna", "Reset Griglia"});
    // The action is found by its text, so this label must match the one passed to setGridLayout
    // exactly.
    for (QAction* a : popupMenu()->actions()) {
        if (a->text() != QLatin1String("Seleziona tutti")) continue;
        a->setObjectName(QStringLiteral("Selezionatutti1"));
        connect(a, &QAction::triggered, this, [this] { Selezionatutti1Click(); });
    }
}

RecordWindow* TfrmGrigliaAssociati::recordWindow() const { return frmAssociatiDettaglio; }

int TfrmGrigliaAssociati::RowColour(const QVariant& numeroColore, const QVariant& coloreCategoria) {
    // A colour counts only when it is non-null, at least 1 and not white; the member's own colour
    // wins over the category's. For example, (255, 65280) gives 255, (0xFFFFFF, 65280) gives
    // 65280, and (null, 0) gives white.
    auto set = [](const QVariant& v) { return !v.isNull() && v.toLongLong() >= 1 && v.toLongLong() != 0xFFFFFF; };
    if (set(numeroColore)) return int(numeroColore.toLongLong());
    if (set(coloreCategoria)) return int(coloreCategoria.toLongLong());
    return 0xFFFFFF;
}

void TfrmGrigliaAssociati::FiltraClick() {
    Dataset& members = *dataset();
    // The filter is cleared first, so empty search inputs show every row.
    members.setFilter(QString());
    // The clause visits the boxes in this order, not in their order on screen.
    QString expression = searchClause({"Edit1", "Edit2", "Edit4", "Edit7", "Edit3", "Edit5"});
    // The category joins only when the lookup shows text, and its key is added as a number; for
    // example, a text clause plus category 3 gives "<clause> and Categoria_ID = 3".
    if (!DBLookupComboBox1->text().isEmpty()) {
        if (!expression.isEmpty()) expression += QStringLiteral(" and ");
        expression += QStringLiteral("Categoria_ID = ") + QString::number(DBLookupComboBox1->keyValue().toLongLong());
    }
    if (!expression.isEmpty()) members.setFilter(expression);
}

void TfrmGrigliaAssociati::BitBtn3Click() {
    dataset()->setFilter(QString());
    clearSearchBoxes();
    // Key 0 is set in the lookup along with clearing the boxes and the filter.
    DBLookupComboBox1->setKeyValue(0);
}

void TfrmGrigliaAssociati::RequeryMemberDetails() {
    Dataset& members = *dataset();
    const QString key =
        QString::number(members.isOpen() && !members.isEmpty() ? members.field(QStringLiteral("ID")).toLongLong() : 0);
    const std::pair<Dataset*, QString> details[] = {
        {form_DB->TableAssociatiFiles, MemberFilesSql(key.toLongLong())},
        {form_DB->TableAssociatiServizi, MemberServicesSql(key.toLongLong())},
        {form_DB->TableCalendario, MemberCalendarSql(key.toLongLong())},
        {form_DB->TableScadenze, MemberDeadlinesSql(key.toLongLong())},
    };
    for (const auto& [detail, sql] : details) {
        // Each detail drops any filter, and its statement is replaced while it is closed before it
        // is reopened for this member.
        detail->setFilter(QString());
        detail->close();
        detail->setSql(sql);
        detail->open();
    }
}

void TfrmGrigliaAssociati::spdAvantiClick() {
    if (dataset()->isEmpty()) return;
    // The details must hold this member's rows before the record is shown.
    RequeryMemberDetails();
    frmAssociatiDettaglio->showPage(0);
    showRecord(false);
}

void TfrmGrigliaAssociati::spdInserisciClick() {
    BitBtn3Click();
    Dataset& members = *dataset();
    members.append();
    // The new row starts white, privacy unsigned, female, enrolled today and not cancelled. The
    // table's configured defaults are applied after these, so they can replace any of them.
    members.setField(QStringLiteral("NumeroColore"), 0xFFFFFF);
    members.setField(QStringLiteral("PrivacyFirmata"), false);
    members.setField(QStringLiteral("Sesso"), QStringLiteral("F"));
    members.setField(QStringLiteral("DataIscrizione"), QDate::currentDate());
    members.setField(QStringLiteral("Annullato"), false);
    ApplyTableDefaults(QStringLiteral("Associati"), members, *form_DB->TablePersonalizzazioni);
    // If the new row cannot be stored, nothing is opened.
    if (!storeNewRow()) return;
    // The colour box shows white to match NumeroColore, and the window is marked modified so the
    // new row counts as changed.
    frmAssociatiDettaglio->ColorBox1->setSelected(0xFFFFFF);
    frmAssociatiDettaglio->modified = true;
    RequeryMemberDetails();
    frmAssociatiDettaglio->showPage(0);
    showRecord(true);
    frmAssociatiDettaglio->showPage(0);
}

void TfrmGrigliaAssociati::spdEliminaClick() {
    Dataset& members = *dataset();
    if (members.isEmpty()) return;
    if (!SkipDeleteConfirmation &&
        dialogs().message(QStringLiteral("Sei sicuro di voler eliminare l' Associato ?"),
                          QStringLiteral("Messaggio di avviso"), MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
        return;
    // The details are reloaded for the current member before it is deleted.
    RequeryMemberDetails();
    const QVariant id = members.field(QStringLiteral("ID"));
    const QString key = QString::number(id.toLongLong());
    // The member goes with all its files, services and deadlines, or nothing
    // goes; calendar entries stay as history.
    try {
        form_DB->Connessione.transaction([&] {
            // Each statement from MemberDeletions runs in order inside the transaction before the
            // member row itself is deleted.
            for (const QString& statement : MemberDeletions(id.toLongLong())) ExecuteSql(form_DB->Connessione, statement);
            DeleteAndStepBack(members, QStringLiteral("ID"));
        });
    } catch (const DatabaseError& e) {
        qWarning("Deleting member %s: %s", qPrintable(key), qPrintable(e.text()));
        // On failure the list is reloaded from the database and put back on the same member.
        members.requery();
        members.locate(QStringLiteral("ID"), id);
        dialogs().message(QStringLiteral("Impossibile eliminare l'Associato: l'archivio non è stato modificato."),
                          kErrorCaption, MsgButtons::Ok, MsgIcon::Error);
    }
}

QStringList TfrmGrigliaAssociati::SelectedEmails() {
    Dataset& members = *dataset();
    QStringList addresses;
    // Bookmarks of rows that no longer exist are skipped, as are empty addresses. Visiting the
    // rows moves the current row, which ends on the last selected row still valid.
    for (Dataset::Bookmark mark : DBGrid1->selectedBookmarks()) {
        if (!members.bookmarkValid(mark)) continue;
        members.gotoBookmark(mark);
        const QString address = members.field(QStringLiteral("EMail")).toString();
        if (!address.isEmpty()) addresses << address;
    }
    return addresses;
}

void TfrmGrigliaAssociati::spdEmailClick() {
    // With nothing selected, only the message is shown and no mail is started.
    if (DBGrid1->selectedCount() == 0) {
        dialogs().message(QStringLiteral("Attenzione devi selezionare i Associati per copiare le email"), kErrorCaption,
                          MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    SendEmailTo(SelectedEmails());
}

void TfrmGrigliaAssociati::spdCopyEmailClick() {
    if (DBGrid1->selectedCount() == 0) {
        dialogs().message(QStringLiteral("Attenzione devi selezionare i contatti per copiare le email"), kErrorCaption,
                          MsgButtons::Ok, MsgIcon::Error);
        return;
    }
    QStringList lines;
    // Every address gets ", " appended, the last one too; for example, a@x and b@y give the lines
    // "a@x, " and "b@y, ".
    for (const QString& address : SelectedEmails()) lines << address + QStringLiteral(", ");
    ShowEmailAddresses(lines);
}

// The import works on this window, through the helper that receives it.
void TfrmGrigliaAssociati::btImportaVCardClick() { ImportMembersVCard(*this); }

void TfrmGrigliaAssociati::btEsportaVCardClick() { ExportMembersVCard(*this); }

void TfrmGrigliaAssociati::Selezionatutti1Click() {
    // The grid marks every row at once, without walking the dataset.
    dataset()->first();
    DBGrid1->selectAll();
}
