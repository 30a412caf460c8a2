/*
 * Builds the start-up reminder window with two grids. One lists deadlines due up to today, the
 * other lists calendar notices due up to today, each read by its own statement from the shared
 * connection. Fill rebuilds both grids on every call, and FillAndShow shows the window only when
 * either grid has a row. A double click on a row opens its deadline or its calendar entry by the
 * id kept in a hidden column. Both lists are then refilled, so a row that is no longer due goes
 * away.
 */
#include "frm_promemoria_scadenze.h"

#include "controls.h"
#include "dialogs.h"
#include "form_db.h"
#include "calendar_handoffs.h"
#include "frm_scadenziario_dettaglio.h"
#include "helpers.h"
#include "calendar_statements.h"
#include "deadline_statements.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QVBoxLayout>

namespace {

// Null or unreadable values give empty text. The time of day is dropped, so only dd/MM/yyyy is
// shown.
QString DateText(const QVariant& value) {
    const QDateTime when = value.toDateTime();
    return value.isNull() || !when.isValid() ? QString() : when.date().toString(QStringLiteral("dd/MM/yyyy"));
}

// A null, zero or negative id gives empty text, which the double-click handlers take as a row with
// nothing to open.
QString IdText(const QVariant& value) { return value.toLongLong() > 0 ? QString::number(value.toLongLong()) : QString(); }

// The amount always shows two decimals in Italian form: 1234.5 becomes "1.234,50". A null amount
// is left blank.
QString AmountText(const QVariant& value) {
    return value.isNull() ? QString() : QLocale(QLocale::Italian, QLocale::Italy).toString(value.toDouble(), 'f', 2);
}

}  // namespace

TfrmPromemoriaScadenze::TfrmPromemoriaScadenze(QWidget* parent)
    : Form(WindowFacts(QStringLiteral("TfrmPromemoriaScadenze")), parent) {
    setWindowState(Qt::WindowMaximized);
    auto* outer = new QVBoxLayout(this);
    auto* toolbar = new QHBoxLayout;
    spdHelp = NamedSpeedButton(this, "spdHelp", QStringLiteral("Aiuto"));
    spdIndietro = NamedSpeedButton(this, "spdIndietro", QStringLiteral("Indietro"), QStringLiteral("Torna Indietro"));
    toolbar->addWidget(spdHelp);
    toolbar->addWidget(spdIndietro);
    toolbar->addStretch();
    outer->addLayout(toolbar);

    // Each grid sits in its own group box with stretch factor 1, so the two lists share the height
    // equally. The id column is hidden.
    auto grid = [&](StringGrid*& g, const char* name, const char* caption, const QStringList& headers, int idColumn) {
        auto* box = new QGroupBox(QString::fromUtf8(caption), this);
        auto* layout = new QVBoxLayout(box);
        g = new StringGrid(this);
        g->setObjectName(QString::fromUtf8(name));
        g->setHeaders(headers);
        g->setColumnHidden(idColumn, true);
        layout->addWidget(g);
        outer->addWidget(box, 1);
    };
    grid(StringGrid1, "StringGrid1", "Scadenze passate",
         {"Data Scadenza", "Servizio", "Associato", "Importo", "Mod.Pagamento", "Note", "id_scad", "Tipo"}, ColId);
    grid(StringGrid2, "StringGrid2", "Avvisi Calendario", {"Data", "Tipologia", "Associato", "Personale", "Note", "Id"},
         ColNoticeId);
    // A width of 0 leaves the column at its default; it is used only for the hidden id columns.
    for (auto [g, widths] : {std::pair{StringGrid1, QList<int>{100, 260, 260, 90, 140, 260, 0, 120}},
                             std::pair{StringGrid2, QList<int>{100, 180, 260, 180, 320, 0}}})
        for (int c = 0; c < widths.size(); ++c)
            if (widths[c] > 0) g->setColumnWidth(c, widths[c]);

    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { StringGrid1DblClick(row); });
    connect(StringGrid2, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { StringGrid2DblClick(row); });
    OnClick(spdHelp, this, [this] { requestHelp(); });
    OnClick(spdIndietro, this, [this] { close(); });
}

bool TfrmPromemoriaScadenze::Fill() {
    Connection& connection = form_DB->Connessione;
    // "Due by today" is before tomorrow: a date stored with a time of day
    // (a reminder at 9:00 today) is due too.
    const QDate tomorrow = Today().date().addDays(1);

    const QueryResult deadlines = connection.query(DueDeadlinesSql(tomorrow));
    StringGrid1->clearRows();
    for (int r = 0; r < deadlines.rows.size(); ++r) {
        auto value = [&](const char* column) { return deadlines.value(r, QString::fromLatin1(column)); };
        // The list is sized to the column count, so any cell not set below stays an empty string.
        QStringList cells(DeadlineColumns);
        cells[ColDue] = DateText(value("DataScadenza"));
        cells[ColService] = value("Servizio").toString();
        cells[ColMember] = value("Nominativo").toString();
        cells[ColAmount] = AmountText(value("Importo"));
        cells[ColPayment] = value("ModoPagamento").toString();
        cells[ColNote] = value("Note").toString();
        cells[ColId] = IdText(value("IdeScadenza"));
        cells[ColType] = value("Tipo").toString();
        StringGrid1->addRow(cells);
    }

    const QueryResult notices = connection.query(DueCalendarNoticesSql(tomorrow));
    StringGrid2->clearRows();
    for (int r = 0; r < notices.rows.size(); ++r) {
        auto value = [&](const char* column) { return notices.value(r, QString::fromLatin1(column)); };
        QStringList cells(NoticeColumns);
        cells[ColDate] = DateText(value("Data"));
        cells[ColKind] = value("TipologiaCalendario").toString();
        cells[ColNoticeMember] = value("Associato").toString();
        cells[ColStaff] = value("Personale").toString();
        cells[ColNoticeNote] = value("Note").toString();
        cells[ColNoticeId] = IdText(value("Id"));
        StringGrid2->addRow(cells);
    }
    // The result tells FillAndShow whether there is anything to show.
    return !deadlines.isEmpty() || !notices.isEmpty();
}

void TfrmPromemoriaScadenze::FillAndShow() {
    // With nothing due, the window is not shown at all.
    if (!Fill()) return;
    // The active window is raised first, so the modal reminder appears above the main window.
    if (QWidget* main = QApplication::activeWindow()) main->raise();
    dialogs().showModal(*this);
}

void TfrmPromemoriaScadenze::StringGrid1DblClick(int row) {
    if (row < 0 || row >= StringGrid1->rowCount()) return;
    const QString id = StringGrid1->cell(row, ColId);
    if (id.isEmpty()) return;
    // When the detail window reports false, the lists are left as they are.
    if (!frmScadenziarioDettaglio->OpenById(id.toLongLong(), false)) return;
    // A deadline paid meanwhile leaves the list.
    Fill();
}

void TfrmPromemoriaScadenze::StringGrid2DblClick(int row) {
    if (row < 0 || row >= StringGrid2->rowCount()) return;
    const QString id = StringGrid2->cell(row, ColNoticeId);
    if (id.isEmpty()) return;
    Dataset& calendar = *form_DB->TableCalendario;
    // The entry is found by moving the shared calendar dataset to its Id. If the dataset is closed
    // or the id is not found, nothing opens.
    if (!calendar.isOpen() || !calendar.locate(QStringLiteral("Id"), id.toLongLong())) return;
    ShowCalendarEntry(false);
    // The list is refilled after the entry is closed, so a notice changed meanwhile leaves or
    // updates the list.
    Fill();
}
