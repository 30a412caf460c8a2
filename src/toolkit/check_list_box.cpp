/*
 * A list widget whose items all carry a check box, read and set by row index, with an optional
 * column layout. Every item change is turned into checkChanged with the row and the current tick,
 * whoever made it. setColumns stores the count and switches wrapping. resizeEvent and
 * layoutColumns then keep each grid cell as wide as the viewport divided by the number of columns.
 */
#include "check_list_box.h"

#include <QResizeEvent>

CheckListBox::CheckListBox(QWidget* parent) : QListWidget(parent) {
    // itemChanged also fires for text or flag changes, so checkChanged can repeat a tick that did
    // not change.
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        emit checkChanged(row(item), item->checkState() == Qt::Checked);
    });
}

int CheckListBox::addItem(const QString& text, bool checked) {
    auto* item = new QListWidgetItem(text);
    // No ItemIsEditable, so the text cannot be edited in place; only the tick changes.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    QListWidget::addItem(item);
    // Items are appended at the end, so the new row is count() - 1.
    return count() - 1;
}

QString CheckListBox::itemText(int index) const {
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

bool CheckListBox::isChecked(int index) const {
    const QListWidgetItem* it = item(index);
    return it && it->checkState() == Qt::Checked;
}

void CheckListBox::setChecked(int index, bool checked) {
    // Out-of-range indexes are ignored, as item() returns null for them.
    if (QListWidgetItem* it = item(index)) it->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void CheckListBox::setAllChecked(bool checked) {
    // Goes through setChecked one row at a time, so each item is updated through its own check
    // state.
    for (int i = 0; i < count(); ++i) setChecked(i, checked);
}

QList<int> CheckListBox::checkedIndexes() const {
    QList<int> out;
    for (int i = 0; i < count(); ++i)
        if (isChecked(i)) out << i;
    return out;
}

void CheckListBox::setColumns(int columns) {
    // Zero or negative counts become 1, the plain list.
    columns_ = std::max(1, columns);
    if (columns_ > 1) {
        setFlow(QListView::TopToBottom);
        setWrapping(true);
        setResizeMode(QListView::Adjust);
    } else {
        setFlow(QListView::TopToBottom);
        setWrapping(false);
        // An empty grid size returns items to their natural size after a multi-column layout.
        setGridSize(QSize());
    }
    layoutColumns();
}

void CheckListBox::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    layoutColumns();
}

void CheckListBox::layoutColumns() {
    if (columns_ <= 1) return;
    const int width = std::max(1, viewport()->width() / columns_);
    // e.g. a 300-pixel viewport and 3 columns give cells 100 pixels wide and one text line plus 6
    // pixels tall; wrapping top to bottom then fills each column before the next.
    setGridSize(QSize(width, fontMetrics().height() + 6));
}
