/*
 * Serves a dataset's rows to Qt views as a read-only table whose columns come from the GridColumn
 * list. setDataset and the dataset's contentReset and destroyed signals all lead to reset, which
 * recounts the rows and, through resolveFields, maps each grid column to a dataset column and
 * field type; setColumns redoes the same mapping inside its own reset. Cell texts are read from
 * the dataset when asked for, through cellText, and an edit on the dataset repaints only the
 * cursor's row.
 */
#include "dataset_model.h"

#include "dataset.h"

DatasetModel::DatasetModel(QObject* parent) : QAbstractTableModel(parent) {}

void DatasetModel::setDataset(Dataset* dataset) {
    // Drops every connection from the previous dataset to this model, so its signals no longer
    // reset or repaint the table once it is replaced.
    if (dataset_) disconnect(dataset_, nullptr, this, nullptr);
    dataset_ = dataset;
    if (dataset_) {
        connect(dataset_, &Dataset::contentReset, this, &DatasetModel::reset);
        connect(dataset_, &Dataset::dataChanged, this, &DatasetModel::currentRowEdited);
        // Destruction resets too, so views drop the rows of a dataset that is going away.
        connect(dataset_, &QObject::destroyed, this, &DatasetModel::reset);
    }
    // Runs also for a null dataset, which leaves zero rows and every column unmapped.
    reset();
}

void DatasetModel::setColumns(const QVector<GridColumn>& columns) {
    beginResetModel();
    columns_ = columns;
    resolveFields();
    endResetModel();
}

void DatasetModel::setRowColors(std::function<QColor(int)> background) {
    rowColors_ = std::move(background);
    // Colours change no counts, so one dataChanged over the whole table is enough; with no rows or
    // no columns there is no valid range to emit.
    if (rows_ > 0 && !columns_.isEmpty()) emit dataChanged(index(0, 0), index(rows_ - 1, int(columns_.size()) - 1));
}

void DatasetModel::reset() {
    beginResetModel();
    rows_ = 0;
    // In insert state the new row follows the records: 10 records while inserting give 11 rows,
    // and cursorRow returns 10.
    if (dataset_ && dataset_->isOpen())
        rows_ = dataset_->recordCount() + (dataset_->state() == Dataset::State::Insert ? 1 : 0);
    // Field indexes belong to the dataset, which may now be another one or closed.
    resolveFields();
    endResetModel();
}

void DatasetModel::resolveFields() {
    fieldColumns_.clear();
    fieldTypes_.clear();
    const bool open = dataset_ && dataset_->isOpen();
    for (const GridColumn& column : columns_) {
        // A closed dataset, or a field fieldIndex does not find, leaves -1, and cellText then
        // shows that column empty.
        const int c = open ? dataset_->fieldIndex(column.field) : -1;
        fieldColumns_ << c;
        fieldTypes_ << (c >= 0 ? dataset_->fieldInfo(c).type : FieldType::Unknown);
    }
}

void DatasetModel::currentRowEdited() {
    const int row = cursorRow();
    // Nothing is emitted while the cursor lies outside the counted rows.
    if (row < 0 || row >= rows_ || columns_.isEmpty()) return;
    emit dataChanged(index(row, 0), index(row, int(columns_.size()) - 1));
}

int DatasetModel::cursorRow() const {
    if (!dataset_ || !dataset_->isOpen()) return -1;
    if (dataset_->state() == Dataset::State::Insert) return dataset_->recordCount();
    return dataset_->recNo();
}

QString DatasetModel::cellText(int row, int column) const {
    if (!dataset_ || row < 0 || row >= rows_ || column < 0 || column >= columns_.size()) return {};
    const int c = fieldColumns_[column];
    if (c < 0) return {};
    const QVariant value = dataset_->valueAt(row, c);
    const FieldType type = fieldTypes_[column];
    // Yes/no fields show a check mark when true and nothing when false.
    if (type == FieldType::Boolean) return value.toBool() ? QStringLiteral("\u2713") : QString();
    QString text = DisplayText(type, value);
    // Memo columns are cut: a 1000-character text shows its first 400.
    if (columns_[column].memo && text.size() > MemoLength) text.truncate(MemoLength);
    return text;
}

int DatasetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int DatasetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int row = index.row(), column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return cellText(row, column);
    case Qt::TextAlignmentRole: {
        const FieldType type = column < fieldTypes_.size() ? fieldTypes_[column] : FieldType::Unknown;
        if (type == FieldType::Integer || type == FieldType::Float || type == FieldType::Currency)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (type == FieldType::Boolean) return int(Qt::AlignCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole: {
        // A row colour wins; an invalid one from the callback falls back to the column's colour,
        // then to none.
        if (rowColors_ && row < rows_) {
            const QColor color = rowColors_(row);
            if (color.isValid()) return color;
        }
        if (column < columns_.size() && columns_[column].color.isValid()) return columns_[column].color;
        return {};
    }
    default:
        return {};
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size()) return {};
    if (role == Qt::DisplayRole) {
        const GridColumn& column = columns_[section];
        return column.title.isEmpty() ? column.field : column.title;
    }
    return {};
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
