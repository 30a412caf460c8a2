/*
 * Shows a dataset in a QTableView through a DatasetModel it owns, and keeps the view's current
 * cell tied to the dataset cursor: rowChanged calls followCursor to move the current index, and a
 * move by the user reaches Dataset::moveTo from currentChanged. The following_ flag keeps a
 * cursor-driven move from moving the dataset again. Qt's selection is off; the grid keeps its own
 * multi-row selection as dataset bookmarks, selected_ for lookup and order_ for selection order,
 * and GridDelegate paints marked rows. Column order and widths live in the horizontal header,
 * which columns reads back in display order.
 */
#include "db_grid.h"

#include "data_link.h"
#include "database_error.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QStyle>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace {

QColor Blend(const QColor& a, const QColor& b, double weightOfB) {
    // Per-channel linear mix; the result is opaque. Weight 0.5 of white over black gives grey
    // (0.5, 0.5, 0.5).
    return QColor::fromRgbF(float(a.redF() * (1 - weightOfB) + b.redF() * weightOfB),
                            float(a.greenF() * (1 - weightOfB) + b.greenF() * weightOfB),
                            float(a.blueF() * (1 - weightOfB) + b.blueF() * weightOfB));
}

QColor ReadableOn(const QColor& background) {
    // Backgrounds with lightness under 0.45 get white text, others black.
    return background.lightnessF() < 0.45 ? QColor(Qt::white) : QColor(Qt::black);
}

// Paints row colours on every row, selected rows included; a selected row
// mixes its colour with the highlight so that it stays recognisable.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(DBGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        // Qt's selected look is cleared so that marking comes only from isRowMarked.
        opt.state &= ~QStyle::State_Selected;
        // initStyleOption filled the brush from the model's BackgroundRole, so NoBrush means
        // neither a row nor a column colour applies.
        const bool hasColor = opt.backgroundBrush.style() != Qt::NoBrush;
        if (grid_->isRowMarked(index.row())) {
            const QColor highlight = opt.palette.color(QPalette::Active, QPalette::Highlight);
            if (hasColor) {
                // A red row under a blue highlight becomes half of each, with its text colour
                // chosen by that mix's lightness.
                const QColor mixed = Blend(opt.backgroundBrush.color(), highlight, 0.5);
                opt.backgroundBrush = mixed;
                opt.palette.setColor(QPalette::Text, ReadableOn(mixed));
            } else {
                opt.backgroundBrush = highlight;
                opt.palette.setColor(QPalette::Text, opt.palette.color(QPalette::Active, QPalette::HighlightedText));
            }
        } else if (hasColor) {
            opt.palette.setColor(QPalette::Text, ReadableOn(opt.backgroundBrush.color()));
        }
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    }

private:
    DBGrid* grid_;
};

bool IsNavigationKey(int key) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

}  // namespace

DBGrid::DBGrid(QWidget* parent) : QTableView(parent), model_(new DatasetModel(this)) {
    setModel(model_);
    setItemDelegate(new GridDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid draws its own selection; row behaviour keeps a title click
    // from moving the current cell.
    setSelectionMode(QAbstractItemView::NoSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setWordWrap(false);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView* header = horizontalHeader();
    header->setSectionsMovable(true);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    // The signal carries the clicked column's display position, not its logical index, with its
    // field name.
    connect(header, &QHeaderView::sectionClicked, this, [this](int logical) {
        if (logical < 0 || logical >= model_->columns().size()) return;
        emit titleClicked(horizontalHeader()->visualIndex(logical), model_->columns()[logical].field);
    });
}

void DBGrid::bind(Dataset* dataset) {
    if (Dataset* old = model_->dataset()) disconnect(old, nullptr, this, nullptr);
    // Bookmarks of the old dataset mean nothing in the new one.
    clearSelection();
    model_->setDataset(dataset);
    if (dataset) {
        // The model resets first (it connected first), then the selection goes.
        connect(dataset, &Dataset::contentReset, this, &DBGrid::clearSelection);
        connect(dataset, &Dataset::rowChanged, this, &DBGrid::followCursor);
    }
    followCursor();
}

void DBGrid::setColumns(const QVector<GridColumn>& columns) {
    // Back to the natural order: the new list already is in display order.
    QHeaderView* header = horizontalHeader();
    // Each pass puts logical section position back at that visual place: visual order 2,0,1
    // becomes 0,2,1, then 0,1,2.
    for (int position = 0; position < header->count(); ++position) {
        const int now = header->visualIndex(position);
        if (now != position) header->moveSection(now, position);
    }
    model_->setColumns(columns);
    // A width of zero or below falls back to 64 pixels.
    for (int i = 0; i < columns.size(); ++i) setColumnWidth(i, columns[i].width > 0 ? columns[i].width : 64);
    // Keeps the remembered logical column inside the new count; with no columns it becomes 0.
    currentColumn_ = std::clamp(currentColumn_, 0, std::max(0, int(columns.size()) - 1));
    followCursor();
}

QVector<GridColumn> DBGrid::columns() const {
    QVector<GridColumn> out;
    const QHeaderView* header = horizontalHeader();
    const QVector<GridColumn>& columns = model_->columns();
    for (int position = 0; position < columns.size(); ++position) {
        // Walks display positions, so a moved column comes out where it is shown, with its current
        // header width.
        const int logical = header->logicalIndex(position);
        GridColumn column = columns[logical];
        column.width = header->sectionSize(logical);
        out << column;
    }
    return out;
}

// column is a display position; the rest is re-applied in display order.
void DBGrid::removeColumn(int column) {
    QVector<GridColumn> list = columns();
    if (column < 0 || column >= list.size()) return;
    list.removeAt(column);
    setColumns(list);
}

int DBGrid::logicalColumn(int position) const { return horizontalHeader()->logicalIndex(position); }

int DBGrid::selectedColumn() const {
    if (model_->columnCount() == 0) return -1;
    // currentColumn_ is logical; the result is its display position.
    return horizontalHeader()->visualIndex(std::clamp(currentColumn_, 0, model_->columnCount() - 1));
}

void DBGrid::setSelectedColumn(int column) {
    const int logical = logicalColumn(column);
    if (logical < 0) return;
    currentColumn_ = logical;
    followCursor();
}

void DBGrid::setRowColors(std::function<QColor(int)> background) {
    model_->setRowColors(std::move(background));
    viewport()->update();
}

void DBGrid::setMultiSelect(bool on) {
    multiSelect_ = on;
    viewport()->update();
}

bool DBGrid::isRowSelected(int row) const {
    const Dataset* ds = dataset();
    return ds && !selected_.isEmpty() && selected_.contains(ds->bookmarkAt(row));
}

void DBGrid::setRowSelected(int row, bool selected) {
    const Dataset* ds = dataset();
    if (!ds) return;
    const Dataset::Bookmark mark = ds->bookmarkAt(row);
    // A negative bookmark is never stored.
    if (mark < 0) return;
    // order_ gains a bookmark only when selected_ did not hold it, so it never has duplicates.
    if (selected && !selected_.contains(mark)) {
        selected_.insert(mark);
        order_ << mark;
    } else if (!selected && selected_.remove(mark)) {
        order_.removeOne(mark);
    }
    viewport()->update();
}

void DBGrid::addRange(int from, int to) {
    // Both ends are included either way: from 5 to 2 selects 5, 4, 3 and 2.
    const int step = from <= to ? 1 : -1;
    for (int row = from;; row += step) {
        setRowSelected(row, true);
        if (row == to) break;
    }
}

void DBGrid::selectAll() {
    const Dataset* ds = dataset();
    if (!ds) return;
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    const int rows = ds->recordCount();
    order_.reserve(rows);
    selected_.reserve(rows);
    // Only recordCount rows are marked, so a row under insert is left out.
    for (int row = 0; row < rows; ++row) {
        const Dataset::Bookmark mark = ds->bookmarkAt(row);
        if (!selected_.contains(mark)) {
            selected_.insert(mark);
            order_ << mark;
        }
    }
    setUpdatesEnabled(updates);
    viewport()->update();
}

void DBGrid::clearSelection() {
    order_.clear();
    selected_.clear();
    anchor_ = -1;
    viewport()->update();
}

void DBGrid::setPopupMenu(QMenu* menu) { menu_ = menu; }

bool DBGrid::isRowMarked(int row) const {
    // With multi-select on, or any row selected, only selected rows are marked; otherwise the
    // cursor row alone is.
    if (multiSelect_ || !order_.isEmpty()) return isRowSelected(row);
    return row >= 0 && row == model_->cursorRow();
}

void DBGrid::followCursor() {
    const bool old = following_;
    // Restored rather than cleared, so a nested call leaves an outer one's flag set.
    following_ = true;
    const int row = model_->cursorRow();
    if (row < 0 || row >= model_->rowCount() || model_->columnCount() == 0) {
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    } else {
        const QModelIndex index = model_->index(row, std::clamp(currentColumn_, 0, model_->columnCount() - 1));
        // NoUpdate moves the current index without touching Qt's unused selection.
        if (currentIndex() != index) selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        scrollTo(index);
    }
    following_ = old;
    viewport()->update();
}

void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // Remembered also on cursor-driven moves, so followCursor returns to this column.
    if (current.isValid()) currentColumn_ = current.column();
    viewport()->update();
    Dataset* ds = dataset();
    if (following_ || !current.isValid() || !ds) return;
    const int row = current.row();
    // No move to the cursor's own row or to the row under insert, which lies at recordCount.
    if (row == model_->cursorRow() || row >= ds->recordCount()) return;
    try {
        ds->moveTo(row);
    } catch (const DatabaseError& error) {
        // The row being edited could not be saved: stay on it.
        ReportDataControlError(this, error);
        // Queued so that followCursor puts the current cell back on the cursor row after this
        // change has finished.
        QMetaObject::invokeMethod(this, &DBGrid::followCursor, Qt::QueuedConnection);
    }
}

void DBGrid::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        // The pop-up menu acts on the current row: a right click does not move it.
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    // Taken before the base class moves the cursor, so the check below sees whether the move
    // succeeded.
    const QModelIndex index = indexAt(event->position().toPoint());
    QTableView::mousePressEvent(event);
    if (!multiSelect_ || !index.isValid() || event->button() != Qt::LeftButton) return;
    const int row = index.row();
    if (model_->cursorRow() != row) return;  // the cursor could not move there
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Ctrl toggles the row and makes it the anchor; Shift adds the range from the anchor; a plain
    // click keeps only this row.
    if (modifiers & Qt::ControlModifier) {
        setRowSelected(row, !isRowSelected(row));
        anchor_ = row;
    } else if ((modifiers & Qt::ShiftModifier) && anchor_ >= 0) {
        addRange(anchor_, row);
    } else {
        clearSelection();
        setRowSelected(row, true);
        anchor_ = row;
    }
}

void DBGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) emit doubleClicked();
}

void DBGrid::keyPressEvent(QKeyEvent* event) {
    const int before = model_->cursorRow();
    QTableView::keyPressEvent(event);
    if (!multiSelect_ || !IsNavigationKey(event->key())) return;
    const int after = model_->cursorRow();
    if (after == before) return;
    if (event->modifiers() & Qt::ShiftModifier) {
        // Shift adds every row from the old cursor row to the new one, both included.
        if (before >= 0) addRange(before, after);
        anchor_ = after;
    } else {
        // A plain navigation move drops the selection.
        clearSelection();
    }
}

void DBGrid::contextMenuEvent(QContextMenuEvent* event) {
    if (!menu_) {
        QTableView::contextMenuEvent(event);
        return;
    }
    menu_->popup(event->globalPos());
    event->accept();
}

QSize DBGrid::sizeHint() const {
    QSize size = QTableView::sizeHint();
    const QHeaderView* header = horizontalHeader();
    // Wide enough for every column: the header's length, the frame on both sides, and the vertical
    // scroll bar unless it is turned off.
    int width = 2 * frameWidth() + header->length();
    if (!verticalHeader()->isHidden()) width += verticalHeader()->sizeHint().width();
    if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        width += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    size.setWidth(qMax(size.width(), width));
    return size;
}
