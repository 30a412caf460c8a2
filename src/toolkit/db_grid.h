#pragma once

#include "dataset.h"
#include "dataset_model.h"

#include <QPointer>
#include <QSet>
#include <QTableView>
#include <QVector>
#include <functional>

#include <QMenu>

// Read-only grid over a dataset. The current row follows the dataset's
// cursor, and moving in the grid (click, keys) moves the cursor. Column
// positions in this interface are display positions: after the user drags a
// column elsewhere, columns() lists it where it is shown.
//
// Selection: kept as bookmarks in the order the rows were selected, and
// cleared whenever the dataset's rows are reset (filter, sort, requery,
// enableControls), since bookmarks do not outlive a requery. Code can select
// rows (setRowSelected, selectAll) in any mode; with multi-selection on, the
// user selects too: a click selects only the clicked row, Ctrl+click adds or
// removes a row, Shift+click or Shift+arrows add the rows in between, an
// arrow without Shift clears the selection. Selected rows are drawn
// highlighted; without a selection (and without multi-selection) the
// cursor's row is.
class DBGrid : public QTableView {
    Q_OBJECT

public:
    explicit DBGrid(QWidget* parent = nullptr);

    void bind(Dataset* dataset);
    Dataset* dataset() const { return model_->dataset(); }
    DatasetModel* datasetModel() const { return model_; }

    void setColumns(const QVector<GridColumn>& columns);
    // In display order, with the widths as they are now.
    QVector<GridColumn> columns() const;
    int columnCount() const { return model_->columnCount(); }
    void removeColumn(int column);
    // The display position of the column holding the focus, -1 without columns.
    int selectedColumn() const;
    void setSelectedColumn(int column);

    void setRowColors(std::function<QColor(int row)> background);

    void setMultiSelect(bool on);
    bool multiSelect() const { return multiSelect_; }
    QVector<Dataset::Bookmark> selectedBookmarks() const { return order_; }
    int selectedCount() const { return int(order_.size()); }
    bool isRowSelected(int row) const;
    void setRowSelected(int row, bool selected);
    // Selects every visible row, in order; the cursor stays where it is.
    void selectAll() override;
    // Hides QAbstractItemView::clearSelection: the grid keeps its own selection.
    void clearSelection();

    // Shown on a right click, without moving the cursor.
    void setPopupMenu(QMenu* menu);
    QMenu* popupMenu() const { return menu_; }

    // The row drawn highlighted.
    bool isRowMarked(int row) const;

    // Wide enough for every column at its width, so that a window sized to
    // its contents shows them without sideways scrolling.
    QSize sizeHint() const override;

signals:
    void titleClicked(int column, const QString& field);
    // Hides QAbstractItemView::doubleClicked(QModelIndex) for connections
    // made through DBGrid; emitted for any double click in the cells' area.
    void doubleClicked();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void followCursor();
    void addRange(int from, int to);
    int logicalColumn(int position) const;

    DatasetModel* model_;
    QPointer<QMenu> menu_;
    bool multiSelect_ = false;
    QVector<Dataset::Bookmark> order_;
    QSet<Dataset::Bookmark> selected_;
    int anchor_ = -1;
    int currentColumn_ = 0;  // model column
    bool following_ = false;
};
