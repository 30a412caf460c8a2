/*
 * Lookup combo box whose items come from a list dataset through ListModel, which maps each item to
 * a dataset row in text order and indexes rows by a normalised key text. The DataLink calls load
 * when the bound field must be shown; load and setKeyValue store key_, and showKey selects the row
 * rowToShow picks, using the tie-break columns when several rows share the key. Choosing an item
 * writes the key through the link, moves the list's cursor and emits itemChosen. Signals from the
 * list reset or invalidate the model's caches, lazily for hidden boxes.
 */
#include "db_lookup_combo_box.h"

#include "database_error.h"
#include "dataset.h"

#include <QAbstractListModel>
#include <QHash>
#include <QListView>
#include <QPointer>
#include <QScopeGuard>
#include <QWheelEvent>

#include <vector>

namespace {

// Keys compared the way the program compares values: numbers by value,
// texts without regard to case; a null text means "no key". The first
// character keeps kinds apart.
QString KeyText(FieldType keyType, const QVariant& value) {
    // The normalised text sameKey and the index compare: Integer 5 and Float 5.0 both give "n5",
    // true gives "n1" like 1, and "Rossi" matches "ROSSI" after FoldCase. An invalid or null
    // value, or a number that fails to convert, gives a null string, meaning no key.
    if (!value.isValid() || value.isNull()) return {};
    switch (keyType) {
    case FieldType::Integer:
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Boolean: {
        if (value.metaType().id() == QMetaType::Bool) return QStringLiteral("n%1").arg(int(value.toBool()));
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok) return {};
        // Seventeen significant digits keep distinct doubles apart.
        return u'n' + QString::number(number, 'g', 17);
    }
    case FieldType::DateTime:
        if (value.metaType().id() == QMetaType::QDateTime) return u'd' + CanonicalDateText(value.toDateTime());
        return u'd' + value.toString();
    default:
        return u't' + FoldCase(value.toString());
    }
}

}  // namespace

class DBLookupComboBox::ListModel : public QAbstractListModel {
public:
    explicit ListModel(QObject* parent) : QAbstractListModel(parent) {}

    void setSource(Dataset* list, const QString& keyField, const QString& listField) {
        // Removes every connection from the previous list to this model, including those
        // setListSource made with the model as context.
        if (list_) QObject::disconnect(list_, nullptr, this, nullptr);
        list_ = list;
        keyField_ = keyField;
        listField_ = listField;
        reset();
    }

    Dataset* list() const { return list_; }
    const QString& keyField() const { return keyField_; }
    const QString& listField() const { return listField_; }

    // Reads the column positions, types and row count again and drops the key index and text
    // order, which are rebuilt on next use. A missing field leaves its column at -1, so data and
    // keyAt return null.
    void reset() {
        beginResetModel();
        keyColumn_ = listColumn_ = -1;
        keyType_ = listType_ = FieldType::Unknown;
        rows_ = 0;
        if (list_ && list_->isOpen()) {
            keyColumn_ = list_->fieldIndex(keyField_);
            listColumn_ = list_->fieldIndex(listField_);
            if (keyColumn_ >= 0) keyType_ = list_->fieldInfo(keyColumn_).type;
            if (listColumn_ >= 0) listType_ = list_->fieldInfo(listColumn_).type;
            rows_ = list_->recordCount();
        }
        index_.clear();
        indexed_ = false;
        order_.clear();
        ordered_ = false;
        endResetModel();
    }

    // A row of the list changed its values (edited in place).
    void rowsEdited() {
        // The row count and columns stay; only the caches that depend on values are dropped, and
        // every row is reported changed so the view repaints.
        index_.clear();
        indexed_ = false;
        order_.clear();
        ordered_ = false;
        if (rows_ > 0) emit dataChanged(index(0), index(rows_ - 1));
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!list_ || listColumn_ < 0 || !index.isValid() || index.row() >= rows_) return {};
        if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
        return DisplayText(listType_, list_->valueAt(listRow(index.row()), listColumn_));
    }

    // Every list of choices is in alphabetical order of its shown text
    // (case and accents ignored), whatever order its dataset has: the
    // dataset's row of an item.
    int listRow(int row) const {
        // Computed on first use after a reset or edit, so a list nobody looks at is never sorted.
        if (!ordered_) {
            order_ = list_ && listColumn_ >= 0 ? list_->positionsInTextOrder(listColumn_) : std::vector<int>();
            order_.resize(size_t(rows_));  // only a closed list has no order
            ordered_ = true;
        }
        // Out-of-range items map to -1.
        return row >= 0 && row < rows_ ? order_[size_t(row)] : -1;
    }

    QVariant keyAt(int row) const {
        if (!list_ || keyColumn_ < 0 || row < 0 || row >= rows_) return {};
        return list_->valueAt(listRow(row), keyColumn_);
    }

    bool sameKey(const QVariant& a, const QVariant& b) const {
        const QString ka = KeyText(keyType_, a);
        // Two null keys never match, so a field with no value selects no row.
        return !ka.isNull() && ka == KeyText(keyType_, b);
    }

    int rowOfKey(const QVariant& key) const {
        const QList<int>* rows = rowsOfKey(key);
        // The first row holding the key in text order.
        return rows ? rows->first() : -1;
    }

    // The visible rows holding the key, in list order (null when none).
    const QList<int>* rowsOfKey(const QVariant& key) const {
        const QString wanted = KeyText(keyType_, key);
        if (wanted.isNull() || keyColumn_ < 0) return nullptr;
        // Built once per list content.
        if (!indexed_) {
            index_.reserve(rows_);
            for (int r = 0; r < rows_; ++r) {
                const QString k = KeyText(keyType_, list_->valueAt(listRow(r), keyColumn_));
                // Rows with a null key are left out; rows sharing a key are appended in text
                // order, which rowToShow walks when breaking ties.
                if (!k.isNull()) index_[k].append(r);
            }
            indexed_ = true;
        }
        const auto found = index_.constFind(wanted);
        return found == index_.constEnd() ? nullptr : &found.value();
    }

    // The list's value of a column at a row, null when there is none.
    QVariant valueAt(int row, const QString& column) const {
        if (!list_ || row < 0 || row >= rows_) return {};
        // An unknown column name gives null.
        const int c = list_->fieldIndex(column);
        return c < 0 ? QVariant() : list_->valueAt(listRow(row), c);
    }

private:
    QPointer<Dataset> list_;
    QString keyField_;
    QString listField_;
    int keyColumn_ = -1;
    int listColumn_ = -1;
    FieldType keyType_ = FieldType::Unknown;
    FieldType listType_ = FieldType::Unknown;
    int rows_ = 0;
    mutable QHash<QString, QList<int>> index_;
    mutable bool indexed_ = false;
    mutable std::vector<int> order_;
    mutable bool ordered_ = false;
};

DBLookupComboBox::DBLookupComboBox(QWidget* parent)
    : QComboBox(parent), model_(new ListModel(this)), link_(this, [this] { load(); }) {
    setModel(model_);
    setEditable(false);
    // Sizing to the contents would read every row of the list.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    // All items share one height, so the view does not measure every row of a long list.
    if (auto* list = qobject_cast<QListView*>(view())) list->setUniformItemSizes(true);
    // activated is emitted only for the user's choices, not for setCurrentIndex in showKey, so
    // showing a key never writes the field.
    connect(this, &QComboBox::activated, this, &DBLookupComboBox::choose);
}

DBLookupComboBox::~DBLookupComboBox() = default;

void DBLookupComboBox::bind(Dataset* dataset, const QString& field) { link_.bind(dataset, field); }

void DBLookupComboBox::setListSource(Dataset* list, const QString& keyField, const QString& listField) {
    model_->setSource(list, keyField, listField);
    if (list) {
        // These connections have the model as context, so setSource on another list removes them.
        connect(list, &Dataset::contentReset, model_, [this] {
            model_->reset();
            showKeyWhenSeen();
        });
        connect(list, &Dataset::dataChanged, model_, [this] {
            model_->rowsEdited();
            showKeyWhenSeen();
        });
        connect(list, &QObject::destroyed, model_, [this] {
            // The destroyed list leaves the model empty; showKey runs at once since the box has no
            // rows left.
            model_->setSource(nullptr, {}, {});
            showKey();
        });
    }
    showKey();
}

Dataset* DBLookupComboBox::listDataset() const { return model_->list(); }
const QString& DBLookupComboBox::keyField() const { return model_->keyField(); }
const QString& DBLookupComboBox::listField() const { return model_->listField(); }

void DBLookupComboBox::setKeyValue(const QVariant& key) {
    key_ = key;
    showKey();
}

QString DBLookupComboBox::text() const {
    // A hidden box whose list changed finds its row now, so a read never returns a stale text.
    if (keyStale_) const_cast<DBLookupComboBox*>(this)->showKey();
    return currentIndex() >= 0 ? itemText(currentIndex()) : QString();
}

int DBLookupComboBox::rowOfKey(const QVariant& key) const { return model_->rowOfKey(key); }

void DBLookupComboBox::load() {
    if (!link_.dataset()) return;
    key_ = link_.value();
    showKey();
}

void DBLookupComboBox::setTieBreak(const QString& listColumn, const QString& boundColumn) {
    tieListColumn_ = listColumn;
    tieBoundColumn_ = boundColumn;
    showKey();
}

int DBLookupComboBox::rowToShow() const {
    const int current = currentIndex();
    // The current item counts only if it holds the stored key under the same normalisation as the
    // index.
    const bool currentHasKey = current >= 0 && model_->sameKey(model_->keyAt(current), key_);
    // The row the user just chose stays while its companion columns follow.
    if (currentHasKey && choosing_) return current;
    Dataset* bound = link_.dataset();
    // The tie break applies only when the bound dataset has a current row and the bound column
    // exists; values are compared trimmed and case-folded, e.g. a bound " TO" matches a list value
    // "to".
    if (!tieListColumn_.isEmpty() && bound && bound->isOpen() && !bound->isEmpty() &&
        bound->fieldIndex(tieBoundColumn_) >= 0) {
        const QString wanted = FoldCase(bound->field(tieBoundColumn_).toString().trimmed());
        if (!wanted.isEmpty()) {
            auto matches = [&](int row) {
                return FoldCase(model_->valueAt(row, tieListColumn_).toString().trimmed()) == wanted;
            };
            // An already shown matching row is kept, so showing again does not jump between equal
            // rows.
            if (currentHasKey && matches(current)) return current;
            if (const QList<int>* rows = model_->rowsOfKey(key_))
                for (int row : *rows)
                    if (matches(row)) return row;
        }
    }
    // Otherwise keep the chosen row when several rows share the key.
    return currentHasKey ? current : model_->rowOfKey(key_);
}

void DBLookupComboBox::showKeyWhenSeen() {
    if (isVisible()) showKey();
    else keyStale_ = true;
}

void DBLookupComboBox::showEvent(QShowEvent* event) {
    if (keyStale_) showKey();
    QComboBox::showEvent(event);
}

void DBLookupComboBox::showKey() {
    keyStale_ = false;
    const int row = rowToShow();
    // Setting only on a change avoids redundant change notifications.
    if (row != currentIndex()) setCurrentIndex(row);
}

void DBLookupComboBox::choose(int row) {
    Dataset* list = model_->list();
    if (!list || row < 0 || row >= model_->rowCount()) return;
    // Until the handlers have copied the chosen row's columns, the row stays.
    choosing_ = true;
    // The guard clears choosing_ on every return, exceptions included.
    const auto chosen = qScopeGuard([this] { choosing_ = false; });
    const QVariant key = model_->keyAt(row);
    if (link_.dataset()) {
        // A field that cannot be modified makes the box go back to the stored key instead of
        // writing.
        if (!link_.canModify()) {
            showKey();
            return;
        }
        try {
            link_.setValue(key);
        } catch (const DatabaseError& error) {
            // After a failed write the cursor is not moved and itemChosen is not emitted.
            ReportDataControlError(this, error);
            link_.reload();
            return;
        }
    } else {
        key_ = key;
    }
    try {
        // The item position is mapped to the dataset row, since items are in text order, not in
        // the dataset's order.
        list->moveTo(model_->listRow(row));
    } catch (const DatabaseError& error) {
        ReportDataControlError(this, error);
        return;
    }
    emit itemChosen();
}

void DBLookupComboBox::wheelEvent(QWheelEvent* event) {
    // Scrolling the window over the box must not change the field.
    if (!hasFocus()) {
        // Ignored, the wheel event goes on to the parent, which can scroll.
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}
