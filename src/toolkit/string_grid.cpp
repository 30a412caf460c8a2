/*
 * Read-only table with single-row selection whose cells are plain items made on demand: setCell
 * grows the row count to reach the row it writes, addRow appends a row and fills one cell per
 * column, and cell gives an empty string where no item exists.
 */
#include "string_grid.h"

#include <QHeaderView>

StringGrid::StringGrid(QWidget* parent) : QTableWidget(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is fixed at one text line plus 6 pixels; the hidden vertical header still sets the
    // row heights.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
}

void StringGrid::setHeaders(const QStringList& titles) {
    setColumnCount(int(titles.size()));
    setHorizontalHeaderLabels(titles);
}

QStringList StringGrid::headers() const {
    QStringList out;
    for (int c = 0; c < columnCount(); ++c) {
        const QTableWidgetItem* item = horizontalHeaderItem(c);
        out << (item ? item->text() : QString());
    }
    return out;
}

void StringGrid::clearRows() { setRowCount(0); }

int StringGrid::addRow(const QStringList& cells) {
    const int row = rowCount();
    setRowCount(row + 1);
    // Texts past the column count are dropped: with three headers, addRow({a, b, c, d}) fills
    // three cells and ignores d.
    for (int c = 0; c < cells.size() && c < columnCount(); ++c) setCell(row, c, cells[c]);
    return row;
}

QString StringGrid::cell(int row, int column) const {
    const QTableWidgetItem* it = item(row, column);
    return it ? it->text() : QString();
}

void StringGrid::setCell(int row, int column, const QString& text) {
    if (row < 0 || column < 0 || column >= columnCount()) return;
    if (row >= rowCount()) setRowCount(row + 1);
    if (QTableWidgetItem* it = item(row, column)) it->setText(text);
    else setItem(row, column, new QTableWidgetItem(text));
}
