#pragma once

#include "values.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QString>
#include <QVector>
#include <functional>
#include <utility>

#include "dataset.h"

// One column of a grid: the field it shows, its title (the field's name when
// empty), its width in pixels, its background colour (none when invalid)
// and whether long texts are cut to their first MemoLength characters.
struct GridColumn {
    GridColumn(QString field = {}, QString title = {}, int width = 64, QColor color = {}, bool memo = false)
        : field(std::move(field)), title(std::move(title)), width(width), color(color), memo(memo) {}

    QString field;
    QString title;
    int width;
    QColor color;
    bool memo;

    bool operator==(const GridColumn&) const = default;
};

// Read-only table over a dataset's visible rows (plus the row being inserted
// while the dataset is in insert state). Values are read from the dataset when
// a cell is drawn, so a change of filter or sort costs one reset and no work
// per row.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int MemoLength = 400;

    explicit DatasetModel(QObject* parent = nullptr);

    void setDataset(Dataset* dataset);
    Dataset* dataset() const { return dataset_; }

    void setColumns(const QVector<GridColumn>& columns);
    const QVector<GridColumn>& columns() const { return columns_; }

    // Background of whole rows (row in view order); an invalid colour leaves
    // the column's colour or the default.
    void setRowColors(std::function<QColor(int row)> background);

    // The dataset row of the cursor as a model row: the row being inserted in
    // insert state, -1 when there is none.
    int cursorRow() const;

    // The display text of a cell, as drawn.
    QString cellText(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void reset();
    void resolveFields();
    void currentRowEdited();

    QPointer<Dataset> dataset_;
    QVector<GridColumn> columns_;
    QVector<int> fieldColumns_;  // dataset column of each grid column, -1 when absent
    QVector<FieldType> fieldTypes_;
    std::function<QColor(int)> rowColors_;
    int rows_ = 0;
};
