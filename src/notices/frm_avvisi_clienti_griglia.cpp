/*
 * Lists the members a query returns as a check list, each entry ticked and carrying its member
 * key, then on print stores the keys of the ticked entries and asks for a print. LoadMembers fills
 * the list and closes the query again, so btnStampaClick works from the list alone. A right-click
 * menu ticks or unticks every entry at once, and the step bar's back button simply closes the
 * form.
 */
#include "frm_avvisi_clienti_griglia.h"
#include "form.h"

#include "controls.h"
#include "database_error.h"
#include "form_db.h"
#include "member_selection.h"
#include "notice_failure.h"
#include "print_requests.h"
#include "window_table.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

// The member query belongs to the form and uses the shared connection; every LoadMembers reuses it
// with new SQL.
TfrmAvvisiClienti_Griglia::TfrmAvvisiClienti_Griglia(QWidget* parent)
    : Form(WindowFacts(QStringLiteral("TfrmAvvisiClienti_Griglia")), parent),
      members_(std::make_unique<Dataset>(form_DB->Connessione, QStringLiteral("QueryAssociati"))) {
    setCloseBox(false);
    setWindowState(Qt::WindowMaximized);
    auto* outer = new QVBoxLayout(this);
    btnStampa = new QPushButton(QStringLiteral("Stampa"), this);
    btnStampa->setObjectName(QStringLiteral("btnStampa"));
    outer->addLayout(StepBar(this, spdHelp, spdIndietro, btnStampa));

    CheckListBox1 = new CheckListBox(this);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    CheckListBox1->setColumns(3);
    outer->addWidget(CheckListBox1, 1);

    PopupMenu1 = new QMenu(this);
    Selezionatutti1 = PopupMenu1->addAction(QStringLiteral("Seleziona tutti"));
    Selezionatutti1->setObjectName(QStringLiteral("Selezionatutti1"));
    Nessunaselezione1 = PopupMenu1->addAction(QStringLiteral("Nessuna selezione"));
    Nessunaselezione1->setObjectName(QStringLiteral("Nessunaselezione1"));
    CheckListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(CheckListBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(CheckListBox1->viewport()->mapToGlobal(at)); });
    connect(Selezionatutti1, &QAction::triggered, this, [this] { CheckListBox1->setAllChecked(true); });
    connect(Nessunaselezione1, &QAction::triggered, this, [this] { CheckListBox1->setAllChecked(false); });

    OnClick(spdHelp, this, [this] { requestHelp(); });
    OnClick(spdIndietro, this, [this] { close(); });
    OnClick(btnStampa, this, [this] { btnStampaClick(); });
}

TfrmAvvisiClienti_Griglia::~TfrmAvvisiClienti_Griglia() = default;

void TfrmAvvisiClienti_Griglia::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    CheckListBox1->setFocus(Qt::OtherFocusReason);
    // Only when there are entries and none is current yet does the first become current, so an
    // entry chosen on an earlier showing keeps its place.
    if (CheckListBox1->count() > 0 && CheckListBox1->currentRow() < 0) CheckListBox1->setCurrentRow(0);
}

void TfrmAvvisiClienti_Griglia::LoadMembers(const QString& sql) {
    Dataset& members = *members_;
    // Closing first means that a query left open, for instance by a load that threw between open
    // and close, can still take the new SQL.
    members.close();
    members.setSql(sql);
    // Listed by name, whatever order the engine returns the distinct rows in.
    members.setSort(QStringLiteral("NominativoVisualizzato ASC"));
    CheckListBox1->clear();
    members.open();
    for (members.first(); !members.eof(); members.next()) {
        const QString name = members.field(QStringLiteral("NominativoVisualizzato")).toString();
        // Blank or space-only names are skipped, so list indexes need not match query rows; the
        // key stored on each item links them instead.
        if (name.trimmed().isEmpty()) continue;
        // The key travels with the item instead of inside its text.
        const int index = CheckListBox1->addItem(QStringLiteral("   ") + name, true);
        CheckListBox1->item(index)->setData(Qt::UserRole, members.field(QStringLiteral("Id")));
    }
    members.close();
}

qint64 TfrmAvvisiClienti_Griglia::MemberKey(int index) const {
    const QListWidgetItem* item = CheckListBox1->item(index);
    // An index outside the list yields 0 rather than a key, e.g. MemberKey(-1) or
    // MemberKey(count()).
    return item ? item->data(Qt::UserRole).toLongLong() : 0;
}

void TfrmAvvisiClienti_Griglia::btnStampaClick() {
    QList<qint64> chosen;
    // Keys follow the order of checkedIndexes; with nothing ticked, an empty list is still stored.
    for (const int index : CheckListBox1->checkedIndexes()) chosen << MemberKey(index);
    try {
        // The keys are stored under this computer's name; on a database error the user is told and
        // no print is requested.
        StoreChosenMembers(form_DB->Connessione, ComputerName, chosen);
    } catch (const DatabaseError& e) {
        ReportNoticeFailure(QStringLiteral("Impossibile preparare la stampa degli avvisi."), e.text());
        return;
    }
    Dataset& mine = *form_DB->TableTempAvvisiAssociati;
    // Only a table that is already open is requeried, so it shows the rows just stored; a closed
    // one stays closed.
    if (mine.isOpen()) mine.requery();
    RequestPrint(17);
}
