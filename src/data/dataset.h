#pragma once

#include "connection.h"
#include "filter.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A query with a client-side cursor: every row of the result is fetched at
// open; filter and sort are applied here, without running the statement
// again; edits are written back to the base table of the edited columns.
class Dataset : public QObject {
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Edit, Insert };
    // Identifies a row for as long as the dataset stays open (not across requery).
    using Bookmark = int;

    explicit Dataset(Connection& connection, const QString& name = {}, QObject* parent = nullptr);
    ~Dataset() override;

    const QString& name() const { return name_; }
    Connection& connection() const { return connection_; }

    // Changing the statement closes an open dataset.
    void setSql(const QString& sql);
    const QString& sql() const { return sql_; }
    void open();
    void close();
    bool isOpen() const { return state_ != State::Inactive; }
    // Runs the statement again, keeping filter and sort, and returns to the
    // same row (by key) when it is still there.
    void requery();

    // An unparsable filter raises DatabaseError and leaves the previous one.
    void setFilter(const QString& text);
    const QString& filter() const { return filterText_; }
    // Stable sort; the cursor stays on its row.
    void setSort(const QString& text);
    const QString& sort() const { return sortText_; }

    // Cursor over the visible (filtered, sorted) rows.
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    int recordCount() const { return int(view_.size()); }
    bool isEmpty() const { return view_.empty(); }
    // Position among the visible rows, from 0; -1 when there is none.
    int recNo() const { return view_.empty() ? -1 : pos_; }
    void moveTo(int position);
    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark bookmark) const;
    void gotoBookmark(Bookmark bookmark);
    // Moves to the first visible row whose field equals the value (text
    // compared without regard to case); false (cursor unchanged) when none.
    bool locate(const QString& field, const QVariant& value);

    // Columns.
    int fieldCount() const { return int(columns_.size()); }
    const ColumnInfo& fieldInfo(int index) const { return columns_.at(index); }
    int fieldIndex(const QString& name) const;  // -1 when absent
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    FieldType fieldType(const QString& name) const;

    // Values of the current row (the edit buffer while editing).
    QVariant field(const QString& name) const;
    QVariant value(int column) const;
    bool isNull(const QString& name) const;
    QString text(const QString& name) const;  // Italian display text
    void setField(const QString& name, const QVariant& value);

    // Values of any visible row, for grids. Row recordCount() is the row being
    // inserted, while in insert state.
    QVariant valueAt(int row, int column) const;
    Bookmark bookmarkAt(int row) const;
    // The visible rows' positions in the order a list of choices shows them:
    // by the column's text with case and accents ignored (SortKey), empty
    // values first, ties in visible order. Independent of setSort.
    std::vector<int> positionsInTextOrder(int column);
    int rowOfBookmark(Bookmark bookmark) const;  // -1 when not visible

    State state() const { return state_; }
    void edit();
    void append();
    // Writes the edit buffer: an update writes only the changed columns and
    // only while each of them still holds what was read (ConflictError
    // otherwise). On any failure the row stays in edit with its values.
    void post();

    // A column both this workstation and another one changed since the row was read.
    struct FieldConflict {
        QString field;
        QVariant mine;    // what was typed here (not kept in the buffer)
        QVariant theirs;  // what the other workstation stored (now in the buffer)
    };
    // After a ConflictError of kind Changed: reads the edited row again and
    // keeps this workstation's changes to the columns nobody else changed;
    // the columns changed on both sides take the stored value and are
    // returned. Stays in edit. Throws ConflictError (Deleted) when the row
    // is gone.
    std::vector<FieldConflict> refreshEditedRow();
    void cancel();
    void deleteRow();

    // Bytes held for the rows (cells, texts and the visible-row lists).
    qint64 memoryUsage() const;

    // The key column of the table rows are written to ("" when none).
    QString keyField() const;

    // Bound controls that hold typed text not yet written to their field
    // register here; post() asks them to write it first (a control may throw
    // DatabaseError for text that is not a valid value).
    void addEditor(QObject* editor, std::function<void()> flush);
    void removeEditor(QObject* editor);
    void updateRecord();

    // While disabled, no notification is sent; enabling sends one reset.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return disabled_ > 0; }

signals:
    void rowChanged();      // the cursor is on another row
    void dataChanged();     // values of the current row changed
    void stateChanged();    // browse / edit / insert / inactive
    void contentReset();    // the set or order of visible rows changed

private:
    struct Cell;
    struct Table;
    class Evaluator;

    int requireField(const QString& name) const;
    int storageRows() const;
    QVariant cellValue(int storageRow, int column) const;
    Cell makeCell(int column, const QVariant& value);
    const QString& folded(int storageRow, int column);
    void invalidateCaches(int storageRow);
    void rebuildSorted();
    void rebuildView();
    void indexView();
    void placeCursor(int position);
    void checkBrowseMode();
    void setState(State state);
    void notifyReset();
    void notifyRow();
    void notifyData();
    void fetch();
    // Per result column: the alias its table is read through when the
    // statement reads that table more than once, "" otherwise, and nothing
    // when that cannot be told (the column is then not written).
    std::vector<std::optional<QString>> columnAliases(const std::vector<ColumnInfo>& columns);
    int tableOf(int column) const;
    int primaryTable() const;
    void writeInsert();
    bool writeUpdate();  // false when nothing had changed
    // Reads the row's columns of every keyed table again; false when one is gone.
    bool rereadRow(int storageRow);
    QString unchangedCondition(int column, QVariantList& params) const;
    QString sameCondition(int column, const QVariant& value, QVariantList& params) const;

    Connection& connection_;
    QString name_;
    QString sql_;
    QString filterText_;
    std::unique_ptr<FilterNode> filter_;
    QString sortText_;
    std::vector<SortColumn> sortKeys_;

    std::vector<ColumnInfo> columns_;
    std::vector<Table> tables_;
    std::vector<int> columnTable_;  // index into tables_, -1 for expressions
    std::vector<Cell> cells_;       // row-major
    std::vector<char> deleted_;
    std::vector<char> arena_;       // UTF-8 text and blob bytes of the cells
    std::vector<int> sorted_;       // live storage rows in sort order
    std::vector<int> view_;         // visible storage rows in sort order
    std::vector<int> viewRowOf_;    // storage row -> its position in view_, -1 when hidden
    std::vector<std::vector<QString>> foldCache_;

    int pos_ = 0;
    bool eof_ = true;
    bool bof_ = true;
    State state_ = State::Inactive;
    QVariantList buffer_;
    QVariantList original_;
    int disabled_ = 0;
    std::vector<std::pair<QObject*, std::function<void()>>> editors_;
};
