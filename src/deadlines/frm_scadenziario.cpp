/*
 * Lists deadlines from TableCercaScadenze and paints overdue unpaid rows red. Open sets the
 * statement for either unpaid or paid deadlines, clears every filter and shows the window modally.
 * The due-date range boxes and the text boxes build one filter joined with "and", applied by
 * "cerca" and removed by "reset". New deadlines are added through TableScadenze, a service is
 * chosen for each, and once stored the row is reopened by its Id in the detail window.
 */
#include "frm_scadenziario.h"

#include "controls.h"
#include "conventions.h"
#include "dialogs.h"
#include "form_db.h"
#include "frm_scadenziario_dettaglio.h"
#include "helpers.h"
#include "deadline_statements.h"
#include "payments.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>

TfrmScadenziario::TfrmScadenziario(QWidget* parent)
    : ListWindow(QStringLiteral("TfrmScadenziario"), form_DB->TableCercaScadenze, parent) {
    setWindowState(Qt::WindowMaximized);
    setColumns({{"DataScadenza", 125, "DataScadenza"},
                {"DataPagamento", 130, "DataPagamento"},
                {"Numero", 70, "Numero"},
                {"Servizio", 260, "Servizio"},
                {"Importo", 90, "Importo"},
                {"NominativoVisualizzato", 260, "Associato / Assistito"},
                {"ModalitaPagamento", 140, "Mod.Pagamento"},
                {"Dettagli", 200, "Dettagli"}});
    QFont bold = DBGrid1->horizontalHeader()->font();
    bold.setBold(true);
    DBGrid1->horizontalHeader()->setFont(bold);
    DBGrid1->setToolTip(QStringLiteral("Le righe rosse sono le operazioni già scadute!!!"));
    // If either date column is missing from the dataset, every row stays white.
    DBGrid1->setRowColors([this](int row) {
        Dataset& list = *dataset();
        const int due = list.fieldIndex(QStringLiteral("DataScadenza"));
        const int paid = list.fieldIndex(QStringLiteral("DataPagamento"));
        if (due < 0 || paid < 0) return QColor(Qt::white);
        return IsOverdue(list.valueAt(row, due), list.valueAt(row, paid)) ? QColor(Qt::red) : QColor(Qt::white);
    });

    // In each date box, Enter runs the search. Escape empties that box and moves the focus to the
    // "Mod. Pagamento" box. Any other key keeps the usual navigation.
    auto mask = [this](MaskEdit*& m, const char* name, const char* label) {
        m = new MaskEdit(this);
        m->setObjectName(QString::fromUtf8(name));
        addSearchControl(QString::fromUtf8(label), m);
        InputBehaviour::Options keys;
        keys.navigate = true;
        keys.onKey = [this, m](int key) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                BitBtn2Click();
                return true;
            }
            if (key == Qt::Key_Escape) {
                m->clear();
                search(QStringLiteral("Edit1"))->setFocus(Qt::OtherFocusReason);
                return true;
            }
            return false;
        };
        InputBehaviour::install(m, keys);
    };
    mask(maskDaScadenza, "maskDaScadenza", "Dalla Scadenza");
    mask(maskAScadenza, "maskAScadenza", "alla Scadenza");
    // No "Iban" box: no IBAN belongs to a deadline or to its member (the
    // archive links no bank to a member), so there is nothing to select on.
    addSearchBoxes(QStringLiteral("Filtri"),
                   {{"Edit1", "Mod. Pagamento", "ModalitaPagamento"},
                    {"txtAssociato", "Associato", "NominativoVisualizzato"},
                    {"Edit2", "Dettagli", "Dettagli"}},
                   false);
    BitBtn2 = addSearchButton("BitBtn2", QStringLiteral("cerca"), [this] { BitBtn2Click(); });
    BitBtn3 = addSearchButton("BitBtn3", QStringLiteral("reset"), [this] { BitBtn3Click(); });
    searchPanelButtons()->addStretch();

    setGridLayout(QStringLiteral("frmScadenziario_Griglia"), {"Salva Griglia", "Elimina Colonna", "Reset Griglia"});
    setDeleteQuestion(QStringLiteral("Sei sicuro di voler eliminare il Record?"));
}

// A paid deadline is never overdue, and an unpaid one with no readable due date always is.
// Otherwise only the date part is compared: an unpaid deadline due yesterday is red, one due today
// is not.
bool TfrmScadenziario::IsOverdue(const QVariant& dueDate, const QVariant& paymentDate) {
    if (IsPaymentDate(paymentDate)) return false;
    if (dueDate.isNull() || !dueDate.toDateTime().isValid()) return true;
    return dueDate.toDateTime().date() < Today().date();
}

// Mode::Deadlines selects the unpaid rows; any other mode selects the paid ones.
QString TfrmScadenziario::ListSql(Mode mode) {
    const QString column = QStringLiteral("Scadenze.DataPagamento");
    return DeadlineListSql(QStringLiteral("where ") +
                           (mode == Mode::Deadlines ? UnpaidCondition(column) : PaidCondition(column)));
}

void TfrmScadenziario::Open(Mode mode) {
    Dataset& list = *dataset();
    // The statement is replaced only while the dataset is closed, and the filters are cleared
    // before the window shows.
    list.close();
    list.setSql(ListSql(mode));
    list.open();
    BitBtn3Click();
    dialogs().showModal(*this);
    // The filter is cleared after the modal window closes, so this shared dataset keeps no search
    // from it.
    list.setFilter(QString());
}

// Returns false, with the filter left unset, when a complete date in a range box does not exist.
// Otherwise each condition is appended, joined with "and".
bool TfrmScadenziario::BuildFilter(QString* filter) {
    QString text;
    auto append = [&](const QString& condition) {
        if (!text.isEmpty()) text += QStringLiteral(" and ");
        text += condition;
    };
    for (auto [box, op] : {std::pair{maskDaScadenza, ">= "}, std::pair{maskAScadenza, "<= "}}) {
        const QString typed = box->text().trimmed();
        if (typed.size() != 10) continue;  // empty or typed in part: no condition
        // A date that does not exist gets a message, never an engine error
        // or a silently empty list.
        if (!box->date().isValid()) {
            dialogs().message(QStringLiteral("Attenzione la data ") + typed + QStringLiteral(" non è valida!"),
                              QStringLiteral("Messaggio di errore"), MsgButtons::Ok, MsgIcon::Error);
            box->setFocus(Qt::OtherFocusReason);
            return false;
        }
        // The typed text goes between "#" as a date literal, giving for example "DataScadenza >=
        // #...#".
        append(QStringLiteral("DataScadenza ") + QString::fromLatin1(op) + u'#' + typed + u'#');
    }
    const QString boxes =
        searchClause({QStringLiteral("txtAssociato"), QStringLiteral("Edit1"), QStringLiteral("Edit2")});
    if (!boxes.isEmpty()) append(boxes);
    *filter = text;
    return true;
}

// When a date is invalid, the filter already in place stays unchanged.
void TfrmScadenziario::BitBtn2Click() {
    QString filter;
    if (!BuildFilter(&filter)) return;
    dataset()->setFilter(filter);
}

void TfrmScadenziario::BitBtn3Click() {
    dataset()->setFilter(QString());
    maskAScadenza->clear();
    maskDaScadenza->clear();
    clearSearchBoxes();
}

// The new deadline starts unpaid and due today, on an unfiltered TableScadenze.
void TfrmScadenziario::spdInserisciClick() {
    Dataset& row = *form_DB->TableScadenze;
    row.setFilter(QString());
    row.append();
    row.setField(QStringLiteral("Pagato"), false);
    row.setField(QStringLiteral("DataScadenza"), Today());
    // "Indietro" in the services picker gives the new deadline up.
    if (!TfrmScadenziarioDettaglio::ChooseService(row)) {
        row.cancel();
        return;
    }
    // If storing fails, the method returns with no reopening or detail window.
    if (!TfrmScadenziarioDettaglio::StoreNewRow(row, false)) return;
    // The row just stored, by the key the engine gave back: another
    // workstation may have added a row meanwhile.
    const qint64 id = row.field(QStringLiteral("Id")).toLongLong();
    // The dataset is reopened on that single row, so the detail window shows exactly the stored
    // deadline.
    row.close();
    row.setSql(DeadlineSql(id));
    row.open();
    frmScadenziarioDettaglio->ShowNewRow(true);
}

void TfrmScadenziario::spdAvantiClick() {
    Dataset& list = *dataset();
    if (!list.isOpen() || list.isEmpty()) return;
    // The list is requeried only when OpenById returns false.
    if (!frmScadenziarioDettaglio->OpenById(list.field(QStringLiteral("ID")).toLongLong(), true)) list.requery();
}

void TfrmScadenziario::spdEliminaClick() {
    Dataset& list = *dataset();
    if (!list.isOpen() || list.isEmpty()) return;
    if (dialogs().message(QStringLiteral("Sei sicuro di voler eliminare il Record?"), QStringLiteral("Messaggio di avviso"),
                          MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes)
        return;
    // The row is deleted by its Id through the connection, then the list is requeried so it
    // disappears.
    ExecuteSql(form_DB->Connessione, DeleteDeadlineSql(list.field(QStringLiteral("Id")).toLongLong()));
    list.requery();
}
