/*
 * Keeps the whole result of one Jet SQL statement in memory, as packed 8-byte cells plus a shared
 * byte arena, and moves a cursor over it with sorting, filtering, searching, editing and writing
 * back to the base tables. fetch() reads every row and works out which base table and key each
 * column belongs to. rebuildSorted() orders the live storage rows by the sort keys, rebuildView()
 * keeps those the compiled filter accepts, and the cursor pos_ indexes that view. Edits go into
 * buffer_ beside original_ as read; post() writes a guarded UPDATE or an INSERT and then patches
 * the stored cells instead of fetching again.
 */
#include "dataset.h"

#include "database_error.h"
#include "jet_sql.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <optional>

// One stored value in 8 bytes: a 4-bit kind and a 60-bit payload. Texts,
// blobs and the rare numbers that do not fit the payload live in the
// dataset's byte arena; dates are packed as the number yyyymmddhhmmss so
// they compare as integers; amounts with up to four decimals are kept as
// integers of ten-thousandths.
struct Dataset::Cell {
    // What callers see: the two integer encodings both read as Int and the two real ones as Real.
    enum Tag : quint8 { Null, Int, Real, Bool, Text, Date, Blob };

    // The kind sits in the top 4 bits and the payload in the low 60.
    quint64 bits = 0;

    Tag tag() const {
        switch (kind()) {
        case kInt: case kWideInt: return Int;
        case kScaled: case kWideReal: return Real;
        case kBool: return Bool;
        case kText: return Text;
        case kDate: return Date;
        case kBlob: return Blob;
        default: return Null;
        }
    }
    bool boolean() const { return payload() != 0; }
    qint64 packedDate() const { return qint64(payload()); }
    // Text and blob payloads split into an arena offset in the upper 32 bits and a length in the
    // low 28, so one value holds at most 2^28 - 1 bytes.
    quint32 off() const { return quint32(payload() >> 28); }
    quint32 len() const { return quint32(payload() & ((quint64(1) << 28) - 1)); }
    qint64 integer(const std::vector<char>& arena) const {
        // kInt stores v + 2^59, so payloads 0 to 2^60 - 1 cover -2^59 to 2^59 - 1; a wider integer
        // sits as 8 raw bytes in the arena at the payload offset.
        if (kind() == kInt) return qint64(payload()) - kBias;
        qint64 v;
        std::memcpy(&v, arena.data() + payload(), sizeof v);
        return v;
    }
    double real(const std::vector<char>& arena) const {
        switch (kind()) {
        // A payload of kBias + 123450 reads back as 12.345.
        case kScaled: return double(qint64(payload()) - kBias) / 10000.0;
        case kWideReal: {
            double v;
            std::memcpy(&v, arena.data() + payload(), sizeof v);
            return v;
        }
        case kBool: return boolean() ? 1 : 0;
        // Int and WideInt both arrive here.
        default: return double(integer(arena));
        }
    }

    static Cell makeInt(qint64 v, std::vector<char>& arena) {
        if (v >= -kBias && v < kBias) return make(kInt, quint64(v + kBias));
        return make(kWideInt, box(&v, arena));
    }
    static Cell makeReal(double v, std::vector<char>& arena) {
        // Kept as ten-thousandths only when that round trip gives back the very same double:
        // 12.345 scales to 123450 and 123450 / 10000.0 is 12.345 again, while 0.1 + 0.2 scales to
        // 3000, reads back as 0.3, differs and goes to the arena.
        const double scaled = v * 10000.0;
        // The range check keeps llround within qint64 and k + kBias within the 60-bit payload.
        if (scaled > -double(kBias) && scaled < double(kBias)) {
            const qint64 k = std::llround(scaled);
            if (double(k) / 10000.0 == v) return make(kScaled, quint64(k + kBias));
        }
        return make(kWideReal, box(&v, arena));
    }
    static Cell makeBool(bool v) { return make(kBool, v ? 1 : 0); }
    static Cell makeDate(qint64 packed) { return make(kDate, quint64(packed)); }
    static Cell makeBytes(Tag tag, const char* data, qsizetype size, std::vector<char>& arena) {
        // The length must fit 28 bits and the end of the arena 32 bits, or the offset could not be
        // packed; a fetch meeting such a value fails as a whole.
        if (size >= (qsizetype(1) << 28) || arena.size() + size_t(size) > 0xFFFFFFFFu)
            throw DatabaseError(QStringLiteral("Valore troppo grande per essere mostrato"));
        // Offset in bits 28 to 59, length in bits 0 to 27.
        const quint64 at = arena.size();
        arena.insert(arena.end(), data, data + size);
        return make(tag == Blob ? kBlob : kText, (at << 28) | quint64(size));
    }

private:
    enum Kind : quint8 { kNull, kInt, kScaled, kBool, kText, kDate, kBlob, kWideInt, kWideReal };
    static constexpr qint64 kBias = qint64(1) << 59;
    static constexpr quint64 kPayload = (quint64(1) << 60) - 1;

    Kind kind() const { return Kind(bits >> 60); }
    quint64 payload() const { return bits & kPayload; }
    static Cell make(Kind k, quint64 payload) {
        Cell c;
        // The payload is masked so that it can never spill into the kind bits.
        c.bits = (quint64(k) << 60) | (payload & kPayload);
        return c;
    }
    // Appends the 8 raw bytes and returns their offset as the payload; readers copy them back with
    // memcpy, so the arena needs no alignment.
    static quint64 box(const void* v, std::vector<char>& arena) {
        if (arena.size() + 8 > 0xFFFFFFFFu) throw DatabaseError(QStringLiteral("Valore troppo grande per essere mostrato"));
        const quint64 at = arena.size();
        const char* bytes = static_cast<const char*>(v);
        arena.insert(arena.end(), bytes, bytes + 8);
        return at;
    }
};
static_assert(sizeof(quint64) == 8);

// One base table that result columns come from, as used to write rows back.
struct Dataset::Table {
    QString name;
    QString alias;         // "" unless the table is read under several aliases
    QString key;           // key column of the table ("" when none)
    int keyColumn = -1;    // its position in the result, -1 when not selected
    int columnCount = 0;   // result columns that come from this table
};

namespace {

// Accepts "yyyy-mm-dd" alone or followed by a space or "T" and "hh:mm:ss", optionally with a '.'
// at position 19 and then digits; any other text is left to be stored as text.
bool ParsePackedDate(const char* s, int len, qint64& out) {
    auto digits = [&](int at, int count, int& value) {
        value = 0;
        for (int k = 0; k < count; ++k) {
            const char c = s[at + k];
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        return true;
    };
    int y, m, d, h = 0, mi = 0, sec = 0;
    if (len < 10 || s[4] != '-' || s[7] != '-') return false;
    if (!digits(0, 4, y) || !digits(5, 2, m) || !digits(8, 2, d)) return false;
    if (len > 10) {
        if (len < 19 || (s[10] != ' ' && s[10] != 'T') || s[13] != ':' || s[16] != ':') return false;
        if (!digits(11, 2, h) || !digits(14, 2, mi) || !digits(17, 2, sec)) return false;
        // Fractional seconds written by other tools are dropped.
        for (int k = 19; k < len; ++k)
            if (!(s[k] == '.' && k == 19) && (s[k] < '0' || s[k] > '9')) return false;
    }
    // The calendar check turns away a day 31 in a 30-day month, and the hour limits turn away a
    // 24:00 time.
    if (!QDate::isValid(y, m, d) || h > 23 || mi > 59 || sec > 59) return false;
    // Each field takes two decimal digits after the year, so the integer reads as yyyymmddhhmmss
    // and numeric order is time order.
    out = ((((qint64(y) * 100 + m) * 100 + d) * 100 + h) * 100 + mi) * 100 + sec;
    return true;
}

qint64 PackDate(const QDateTime& dt) {
    const QDate d = dt.date();
    const QTime t = dt.time();
    // Milliseconds are dropped, which is what a packed cell can hold.
    return ((((qint64(d.year()) * 100 + d.month()) * 100 + d.day()) * 100 + t.hour()) * 100 + t.minute()) * 100 +
           t.second();
}

// Peels two digits at a time from the right, the reverse of the packing; what is left is the year.
QDateTime UnpackDate(qint64 v) {
    const int sec = int(v % 100);
    v /= 100;
    const int mi = int(v % 100);
    v /= 100;
    const int h = int(v % 100);
    v /= 100;
    const int d = int(v % 100);
    v /= 100;
    const int m = int(v % 100);
    v /= 100;
    return NaiveDateTime(QDate(int(v), m, d), QTime(h, mi, sec));
}

// Null and invalid count as the same; otherwise differing types never match, so qlonglong 1 and
// double 1.0 are different values here.
bool SameValue(const QVariant& a, const QVariant& b) {
    const bool an = !a.isValid() || a.isNull();
    const bool bn = !b.isValid() || b.isNull();
    if (an || bn) return an == bn;
    if (a.metaType() != b.metaType()) return false;
    return a == b;
}

QString Bracket(const QString& name) { return u'[' + name + u']'; }

}  // namespace

// Compiled filter: field names resolved to columns, literals converted once.
class Dataset::Evaluator {
public:
    // Compiled once for each rebuildView; a field missing from the result throws here, before any
    // row is tested.
    Evaluator(Dataset& ds, const FilterNode* root) : ds_(ds) {
        if (root) root_ = compile(*root);
    }

    // No filter accepts every row.
    bool matches(int row) const { return !root_ || eval(*root_, row); }

private:
    // One filter node with its literal prepared in every form a cell of any kind may be compared
    // with.
    struct Node {
        FilterNode::Kind kind;
        std::vector<std::unique_ptr<Node>> children;
        int column = -1;
        FilterNode::Op op = FilterNode::Op::Eq;
        bool negated = false;
        // Compare literals, in every form a cell may need.
        QString text;        // folded
        bool prefixOnly = false;
        QString prefix;      // like 'abc*': the folded literal part
        double number = 0;
        bool numberValid = false;
        qint64 date = 0;
        bool dateValid = false;
        bool boolean = false;
    };

    std::unique_ptr<Node> compile(const FilterNode& f) {
        auto n = std::make_unique<Node>();
        n->kind = f.kind;
        for (const auto& c : f.children) n->children.push_back(compile(*c));
        if (f.kind != FilterNode::Kind::Compare && f.kind != FilterNode::Kind::IsNull) return n;
        // fieldIndex also takes the "Table.Column" form.
        n->column = ds_.fieldIndex(f.field);
        if (n->column < 0)
            throw DatabaseError(QStringLiteral("Filtro non valido: il campo '%1' non esiste in %2").arg(f.field, ds_.name_),
                                ds_.filterText_);
        n->op = f.op;
        n->negated = f.negated;
        if (f.kind == FilterNode::Kind::IsNull) return n;

        // A column's cells can be of different kinds, so a text literal is read as folded text,
        // number, date and yes/no at once; the declared type only decides which failed readings
        // are errors.
        const FieldType type = ds_.columns_[n->column].type;
        switch (f.valueKind) {
        case FilterNode::ValueKind::Text: {
            const QString t = f.value.toString();
            n->text = SearchKey(t);
            const bool ok = ParseItalianNumber(t, n->number);
            n->numberValid = ok;
            const QDateTime dt = ParseItalianDate(t);
            if (dt.isValid()) n->date = PackDate(dt), n->dateValid = true;
            const QString lower = t.trimmed().toLower();
            // Only "true", "1" and "-1", in any case, give a true literal; every other text is
            // false.
            n->boolean = lower == QLatin1String("true") || lower == QLatin1String("-1") || lower == QLatin1String("1");
            // A literal that cannot be read as a number or date is refused for such a column,
            // except with Like, which matches the text form.
            if ((type == FieldType::Integer || type == FieldType::Float || type == FieldType::Currency) &&
                f.op != FilterNode::Op::Like && !ok)
                throw DatabaseError(QStringLiteral("Filtro non valido: '%1' non è un numero per il campo %2").arg(t, f.field),
                                    ds_.filterText_);
            if (type == FieldType::DateTime && f.op != FilterNode::Op::Like && !n->dateValid)
                throw DatabaseError(QStringLiteral("Filtro non valido: '%1' non è una data per il campo %2").arg(t, f.field),
                                    ds_.filterText_);
            break;
        }
        case FilterNode::ValueKind::Number:
            n->number = f.value.toDouble();
            n->numberValid = true;
            n->boolean = n->number != 0;
            // Up to 15 significant digits, so 2.5 gives "2.5", used when the cell is text.
            n->text = QString::number(n->number, 'g', 15);
            break;
        case FilterNode::ValueKind::Date:
            n->date = PackDate(f.value.toDateTime());
            n->dateValid = true;
            // A date literal's text is its display form, so Like and text cells see it as the list
            // shows it.
            n->text = DisplayText(FieldType::DateTime, f.value);
            break;
        case FilterNode::ValueKind::Boolean:
            n->boolean = f.value.toBool();
            n->number = n->boolean ? 1 : 0;
            n->numberValid = true;
            n->text = n->boolean ? QStringLiteral("true") : QStringLiteral("false");
            break;
        }
        // The prefix path is taken only when the first wildcard, * or %, is also the last
        // character: "abc*" tests a prefix "abc", while "a*c*", "*abc" or text without a wildcard
        // go through LikeMatch.
        if (f.op == FilterNode::Op::Like) {
            // Most searches are prefixes: 'abc*'.
            const QString& p = n->text;
            const int wild = int(std::min<qsizetype>(p.indexOf(u'*') < 0 ? p.size() : p.indexOf(u'*'),
                                                     p.indexOf(u'%') < 0 ? p.size() : p.indexOf(u'%')));
            if (wild == p.size() - 1) {
                n->prefixOnly = true;
                n->prefix = p.left(wild);
            }
        }
        return n;
    }

    // Like reaches this only for non-text comparisons, where it means plain equality.
    template <class T>
    static bool ordered(FilterNode::Op op, T a, T b) {
        switch (op) {
        case FilterNode::Op::Eq: return a == b;
        case FilterNode::Op::Ne: return a != b;
        case FilterNode::Op::Lt: return a < b;
        case FilterNode::Op::Gt: return a > b;
        case FilterNode::Op::Le: return a <= b;
        case FilterNode::Op::Ge: return a >= b;
        case FilterNode::Op::Like: return a == b;
        }
        return false;
    }

    bool likeText(const Node& n, const QString& folded) const {
        if (n.prefixOnly) return folded.startsWith(n.prefix);
        return LikeMatch(folded, n.text, u"*%");
    }

    bool eval(const Node& n, int row) const {
        switch (n.kind) {
        case FilterNode::Kind::And:
            for (const auto& c : n.children)
                if (!eval(*c, row)) return false;
            return true;
        case FilterNode::Kind::Or:
            for (const auto& c : n.children)
                if (eval(*c, row)) return true;
            return false;
        case FilterNode::Kind::Not: return !eval(*n.children.front(), row);
        case FilterNode::Kind::IsNull: {
            // Cells are row-major: storage row r, column c sits at r times the column count plus
            // c.
            const bool isNull = ds_.cells_[size_t(row) * ds_.columns_.size() + n.column].tag() == Cell::Null;
            return n.negated ? !isNull : isNull;
        }
        case FilterNode::Kind::Compare: break;
        }
        const Cell& cell = ds_.cells_[size_t(row) * ds_.columns_.size() + n.column];
        switch (cell.tag()) {
        case Cell::Null:
            // A yes/no column without value reads as false.
            if (ds_.columns_[n.column].type == FieldType::Boolean) return ordered(n.op, 0.0, n.number);
            return false;
        case Cell::Text: {
            const QString& folded = ds_.folded(row, n.column);
            if (n.op == FilterNode::Op::Like) return likeText(n, folded);
            // Both sides are folded, and the three-way result is compared with 0 by the operator.
            return ordered(n.op, QStringView(folded).compare(QStringView(n.text)), 0);
        }
        case Cell::Int:
        case Cell::Real: {
            if (n.op == FilterNode::Op::Like) {
                // Numbers are searched by their plain digits ("1234*" finds 12.345,
                // which the list shows with a thousands separator).
                if (cell.tag() == Cell::Int) return likeText(n, QString::number(cell.integer(ds_.arena_)));
                // Real cells use the list's display text with the '.' thousands separators taken
                // out.
                const FieldType type = ds_.columns_[n.column].type == FieldType::Currency ? FieldType::Currency : FieldType::Float;
                return likeText(n, DisplayText(type, cell.real(ds_.arena_)).remove(u'.'));
            }
            const double v = cell.real(ds_.arena_);
            // After Like, a literal that was not a number matches no numeric cell.
            if (!n.numberValid) return false;
            return ordered(n.op, v, n.number);
        }
        case Cell::Bool:
            if (n.op == FilterNode::Op::Like) return false;
            // Compared as 1 or 0 on both sides.
            return ordered(n.op, cell.boolean() ? 1 : 0, n.boolean ? 1 : 0);
        case Cell::Date:
            // Dates are searched by the text the list shows, not by their packed digits.
            if (n.op == FilterNode::Op::Like) return likeText(n, DisplayText(FieldType::DateTime, UnpackDate(cell.packedDate())));
            if (!n.dateValid) return false;
            return ordered(n.op, cell.packedDate(), n.date);
        // Blobs match no comparison.
        case Cell::Blob: return false;
        }
        return false;
    }

    Dataset& ds_;
    std::unique_ptr<Node> root_;
};

// ------------------------------------------------------------------ Dataset

Dataset::Dataset(Connection& connection, const QString& name, QObject* parent)
    : QObject(parent), connection_(connection), name_(name) {
    setObjectName(name);
}

Dataset::~Dataset() = default;

void Dataset::setSql(const QString& sql) {
    // Changing the statement closes an open dataset; the new text is read at the next open().
    if (isOpen()) close();
    sql_ = sql;
}

// Derived from the cell count: with 3 columns and 30 cells there are 10 rows, counting rows marked
// deleted.
int Dataset::storageRows() const { return columns_.empty() ? 0 : int(cells_.size() / columns_.size()); }

// Everything is built in locals and moved in only at the end, so a failure while stepping leaves
// the current contents in place.
void Dataset::fetch() {
    Statement st(connection_, sql_);
    const int n = st.columnCount();

    std::vector<ColumnInfo> columns;
    columns.reserve(n);
    for (int i = 0; i < n; ++i) columns.push_back(st.columnInfo(i));

    std::vector<Cell> cells;
    std::vector<char> arena;
    std::vector<FieldType> types;
    for (const ColumnInfo& c : columns) types.push_back(c.type);
    while (st.step()) {
        for (int i = 0; i < n; ++i) {
            Cell cell;
            switch (st.storage(i)) {
            case CellStorage::Null: break;
            case CellStorage::Integer: {
                const qint64 v = st.integer(i);
                // Integers in a yes/no column become yes/no cells, and in Float or Currency
                // columns reals, so sorting and filtering see one kind per column.
                if (types[i] == FieldType::Boolean) cell = Cell::makeBool(v != 0);
                else if (types[i] == FieldType::Float || types[i] == FieldType::Currency) cell = Cell::makeReal(double(v), arena);
                else cell = Cell::makeInt(v, arena);
                break;
            }
            case CellStorage::Real:
                if (types[i] == FieldType::Boolean) cell = Cell::makeBool(st.real(i) != 0);
                else cell = Cell::makeReal(st.real(i), arena);
                break;
            case CellStorage::Text: {
                const QByteArrayView text = st.bytes(i);
                qint64 packed = 0;
                // Only DateTime columns have their text packed as dates; text that does not parse
                // stays text.
                if (types[i] == FieldType::DateTime && ParsePackedDate(text.data(), int(text.size()), packed)) cell = Cell::makeDate(packed);
                else cell = Cell::makeBytes(Cell::Text, text.data(), int(text.size()), arena);
                break;
            }
            case CellStorage::Blob: {
                const QByteArrayView blob = st.bytes(i);
                cell = Cell::makeBytes(Cell::Blob, blob.data(), int(blob.size()), arena);
                break;
            }
            }
            cells.push_back(cell);
        }
    }
    // Expression columns take the type of their first value.
    const size_t rows = n ? cells.size() / n : 0;
    for (int i = 0; i < n; ++i) {
        if (columns[i].type != FieldType::Unknown) continue;
        for (size_t r = 0; r < rows; ++r) {
            const Cell& c = cells[r * n + i];
            if (c.tag() == Cell::Null) continue;
            columns[i].type = c.tag() == Cell::Int ? FieldType::Integer
                              : c.tag() == Cell::Real ? FieldType::Float
                              : c.tag() == Cell::Blob ? FieldType::Blob
                                                    : FieldType::Text;
            break;
        }
    }

    // Base tables of the columns, with their keys, for writing back. A table
    // read under two aliases is told apart by alias, or left read-only.
    const std::vector<std::optional<QString>> via = columnAliases(columns);
    std::vector<Table> tables;
    std::vector<int> columnTable(n, -1);
    for (int i = 0; i < n; ++i) {
        // Expression columns, and columns of a repeated table that cannot be placed, get no table
        // and stay read-only.
        if (columns[i].table.isEmpty() || !via[i]) continue;
        int t = -1;
        // A table is matched by name and alias together, so the same table under two aliases gets
        // two entries.
        for (size_t k = 0; k < tables.size(); ++k)
            if (tables[k].name.compare(columns[i].table, Qt::CaseInsensitive) == 0 &&
                tables[k].alias.compare(*via[i], Qt::CaseInsensitive) == 0)
                t = int(k);
        if (t < 0) {
            Table table;
            table.name = columns[i].table;
            table.alias = *via[i];
            table.key = connection_.primaryKey(table.name);
            tables.push_back(table);
            t = int(tables.size()) - 1;
        }
        columnTable[i] = t;
        ++tables[t].columnCount;
        // The first result column naming the key becomes the key column; a second copy of it is an
        // ordinary column.
        if (tables[t].keyColumn < 0 && !tables[t].key.isEmpty() &&
            columns[i].column.compare(tables[t].key, Qt::CaseInsensitive) == 0)
            tables[t].keyColumn = i;
    }

    // Growth leaves up to half of each buffer unused: give it back.
    cells.shrink_to_fit();
    arena.shrink_to_fit();
    columns_ = std::move(columns);
    tables_ = std::move(tables);
    columnTable_ = std::move(columnTable);
    cells_ = std::move(cells);
    arena_ = std::move(arena);
    // Fold caches start empty and are filled per column when a filter or search needs one.
    deleted_.assign(rows, 0);
    foldCache_.assign(n, {});
}

// For each result column the alias of its source: an empty string when no table is read twice, the
// alias when the table is read several times and the column can be placed, and no value when it
// cannot.
std::vector<std::optional<QString>> Dataset::columnAliases(const std::vector<ColumnInfo>& columns) {
    const int n = int(columns.size());
    std::vector<std::optional<QString>> via(size_t(n), std::optional<QString>{QString{}});
    // Only a statement reading one table more than once needs telling apart.
    const JetSql::SelectShape shape = JetSql::describeSelect(sql_);
    QStringList repeated;
    for (int a = 0; a < shape.from.size(); ++a)
        for (int b = a + 1; b < shape.from.size(); ++b)
            if (shape.from[a].table.compare(shape.from[b].table, Qt::CaseInsensitive) == 0) repeated << shape.from[a].table;
    if (repeated.isEmpty()) return via;
    auto isRepeated = [&](const QString& table) { return repeated.contains(table, Qt::CaseInsensitive); };
    auto sourceOf = [&](const QString& alias) -> const JetSql::SelectShape::Source* {
        for (const auto& s : shape.from)
            if (s.alias.compare(alias, Qt::CaseInsensitive) == 0) return &s;
        return nullptr;
    };
    // Each select item yields its columns in order: walk them beside the result.
    QStringList aliases;
    bool known = shape.valid;
    for (const auto& item : shape.items) {
        if (!known) break;
        if (item.kind == JetSql::SelectShape::Item::AllColumns) {
            for (const auto& s : shape.from) {
                // A source with no table name cannot be expanded to its columns, so the walk gives
                // up.
                if (s.table.isEmpty()) known = false;
                else
                    for (int k = connection_.columnNames(s.table).size(); k > 0; --k) aliases << s.alias;
            }
        } else if (item.kind == JetSql::SelectShape::Item::AllOfAlias) {
            const auto* s = sourceOf(item.alias);
            if (!s || s->table.isEmpty()) known = false;
            else
                for (int k = connection_.columnNames(s->table).size(); k > 0; --k) aliases << s->alias;
        } else {
            // A plain alias.column item yields its alias; any other item yields an empty alias,
            // which leaves a column of a repeated table unplaced.
            aliases << (item.kind == JetSql::SelectShape::Item::ColumnOfAlias ? item.alias : QString());
        }
    }
    // If the walk does not produce exactly one alias per result column, the pairing cannot be
    // trusted and no column of a repeated table is placed.
    known = known && aliases.size() == n;
    for (int i = 0; i < n; ++i) {
        if (!isRepeated(columns[i].table)) continue;
        const auto* s = known && !aliases[i].isEmpty() ? sourceOf(aliases[i]) : nullptr;
        // No way to tell which row it belongs to: it is not written.
        if (s && s->table.compare(columns[i].table, Qt::CaseInsensitive) == 0) via[i] = s->alias;
        else via[i].reset();
    }
    return via;
}

void Dataset::open() {
    if (isOpen()) return;
    // fetch runs before the state changes, so a failed statement leaves the dataset closed; only
    // sorting and filtering can fail after, hence the return to Inactive.
    fetch();
    state_ = State::Browse;
    try {
        rebuildSorted();
        rebuildView();
    } catch (...) {
        // A filter or sort naming a missing field: the dataset stays closed.
        state_ = State::Inactive;
        throw;
    }
    // The cursor starts on the first row with bof set; on an empty result both bof and eof are
    // set.
    placeCursor(0);
    bof_ = true;
    if (!controlsDisabled()) emit stateChanged();
    notifyReset();
}

void Dataset::close() {
    if (!isOpen()) return;
    state_ = State::Inactive;
    buffer_.clear();
    original_.clear();
    columns_.clear();
    tables_.clear();
    columnTable_.clear();
    cells_.clear();
    // shrink_to_fit gives the buffers' memory back instead of keeping it for the next open.
    cells_.shrink_to_fit();
    arena_.clear();
    arena_.shrink_to_fit();
    deleted_.clear();
    sorted_.clear();
    view_.clear();
    viewRowOf_.clear();
    foldCache_.clear();
    pos_ = 0;
    eof_ = bof_ = true;
    if (!controlsDisabled()) emit stateChanged();
    notifyReset();
}

// Fetches again while keeping the cursor on the same record: it remembers the key of the primary
// table's current row and looks for it in the new view. Failing that it keeps the old position
// clipped to the new size: from position 7 in a 5-row view it lands on 4; in an empty view min
// gives -1 and the max turns it into 0.
void Dataset::requery() {
    if (!isOpen()) {
        open();
        return;
    }
    // A pending edit is posted before anything is read again, so it is neither lost nor
    // overwritten.
    checkBrowseMode();
    const int keyCol = [&] {
        const int t = primaryTable();
        return t >= 0 ? tables_[t].keyColumn : -1;
    }();
    const QVariant key = keyCol >= 0 && !view_.empty() ? value(keyCol) : QVariant();
    const QString keyName = keyCol >= 0 ? columns_[keyCol].name : QString();
    const int oldPos = pos_;
    fetch();
    rebuildSorted();
    rebuildView();
    int target = std::min(oldPos, int(view_.size()) - 1);
    if (!keyName.isEmpty() && key.isValid()) {
        const int c = fieldIndex(keyName);
        if (c >= 0) {
            for (size_t r = 0; r < view_.size(); ++r) {
                // SameValue needs equal types, which holds when the key column is read the same
                // way twice.
                if (SameValue(cellValue(view_[r], c), key)) {
                    target = int(r);
                    break;
                }
            }
        }
    }
    placeCursor(std::max(target, 0));
    notifyReset();
}

void Dataset::setFilter(const QString& text) {
    // Parsed before anything changes, so a syntax error keeps the old filter; on a closed dataset
    // the filter is only stored, and its fields are checked at open().
    std::unique_ptr<FilterNode> parsed = ParseFilter(text);
    if (!isOpen()) {
        filterText_ = text;
        filter_ = std::move(parsed);
        return;
    }
    checkBrowseMode();
    QString oldText = filterText_;
    std::unique_ptr<FilterNode> old = std::move(filter_);
    filterText_ = text;
    filter_ = std::move(parsed);
    try {
        rebuildView();
    } catch (...) {
        // view_ still holds the old rows, because the evaluator throws before the view is
        // replaced.
        filterText_ = oldText;
        filter_ = std::move(old);
        throw;
    }
    placeCursor(0);
    bof_ = true;
    notifyReset();
}

void Dataset::setSort(const QString& text) {
    std::vector<SortColumn> keys = ParseSort(text);
    if (!isOpen()) {
        sortText_ = text;
        sortKeys_ = keys;
        return;
    }
    // Checked before checkBrowseMode, so an invalid sort neither posts a pending edit nor changes
    // anything.
    for (const SortColumn& k : keys)
        if (fieldIndex(k.field) < 0)
            throw DatabaseError(QStringLiteral("Ordinamento non valido: il campo '%1' non esiste in %2").arg(k.field, name_), text);
    checkBrowseMode();
    const Bookmark current = bookmark();
    sortText_ = text;
    sortKeys_ = std::move(keys);
    rebuildSorted();
    rebuildView();
    // The bookmark is a storage row, which sorting leaves unchanged, so the cursor follows the
    // current record to its new position.
    const int row = rowOfBookmark(current);
    placeCursor(row >= 0 ? row : 0);
    notifyReset();
}

// Builds the whole column's search keys on first use and keeps them by storage row, not view row;
// non-text cells keep an empty string.
const QString& Dataset::folded(int storageRow, int column) {
    std::vector<QString>& cache = foldCache_[column];
    if (cache.empty()) {
        const int rows = storageRows();
        cache.resize(rows);
        const size_t n = columns_.size();
        for (int r = 0; r < rows; ++r) {
            const Cell& c = cells_[size_t(r) * n + column];
            if (c.tag() == Cell::Text) cache[r] = SearchKey(QString::fromUtf8(arena_.data() + c.off(), c.len()));
        }
    }
    return cache[storageRow];
}

// Returns view positions, not storage rows, ordered by the column's text: non-text cells first in
// view order, then text by search key with ties broken by the exact text. The sort is stable, and
// a column out of range returns the view order unchanged.
std::vector<int> Dataset::positionsInTextOrder(int column) {
    std::vector<int> order(view_.size());
    std::iota(order.begin(), order.end(), 0);
    if (column < 0 || column >= int(columns_.size())) return order;
    const size_t n = columns_.size();
    auto text = [&](int storageRow) {
        const Cell& c = cells_[size_t(storageRow) * n + column];
        return c.tag() == Cell::Text ? QString::fromUtf8(arena_.data() + c.off(), c.len()) : QString();
    };
    if (!view_.empty()) folded(view_.front(), column);  // fills the column's cache once
    const std::vector<QString>& keys = foldCache_[column];
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int ra = view_[a], rb = view_[b];
        const bool ta = cells_[size_t(ra) * n + column].tag() == Cell::Text;
        const bool tb = cells_[size_t(rb) * n + column].tag() == Cell::Text;
        if (!ta || !tb) return !ta && tb;
        int c = QStringView(keys[ra]).compare(QStringView(keys[rb]));
        if (c == 0) c = text(ra).compare(text(rb));
        return c < 0;
    });
    return order;
}

// Recomputes one storage row in every cache already built, growing a cache when the row has just
// been appended; caches not yet built are left for folded() to fill.
void Dataset::invalidateCaches(int storageRow) {
    const size_t n = columns_.size();
    for (size_t c = 0; c < n; ++c) {
        std::vector<QString>& cache = foldCache_[c];
        if (cache.empty()) continue;
        if (int(cache.size()) <= storageRow) cache.resize(storageRow + 1);
        const Cell& cell = cells_[size_t(storageRow) * n + c];
        cache[storageRow] = cell.tag() == Cell::Text ? SearchKey(QString::fromUtf8(arena_.data() + cell.off(), cell.len())) : QString();
    }
}

void Dataset::rebuildSorted() {
    // Starts from the live rows in storage order, so without sort keys the order is the fetch
    // order followed by appended rows.
    const int rows = storageRows();
    sorted_.clear();
    sorted_.reserve(rows);
    for (int r = 0; r < rows; ++r)
        if (!deleted_[r]) sorted_.push_back(r);
    if (sortKeys_.empty()) return;

    struct Key {
        int column;
        bool descending;
        std::vector<QString> text;  // sort keys of text cells
    };
    std::vector<Key> keys;
    const size_t n = columns_.size();
    for (const SortColumn& s : sortKeys_) {
        const int c = fieldIndex(s.field);
        if (c < 0)
            throw DatabaseError(QStringLiteral("Ordinamento non valido: il campo '%1' non esiste in %2").arg(s.field, name_),
                                sortText_);
        Key k{c, s.descending, {}};
        // Sort keys are computed only for columns holding some text, once per sort instead of at
        // every comparison.
        bool anyText = false;
        for (int r : sorted_) anyText = anyText || cells_[size_t(r) * n + c].tag() == Cell::Text;
        if (anyText) {
            // Indexed by storage row, so the vector spans all rows although only live text cells
            // get a key.
            k.text.resize(rows);
            for (int r : sorted_) {
                const Cell& cell = cells_[size_t(r) * n + c];
                if (cell.tag() == Cell::Text) k.text[r] = SortKey(QString::fromUtf8(arena_.data() + cell.off(), cell.len()));
            }
        }
        keys.push_back(std::move(k));
    }
    auto compareCells = [&](const Key& k, int a, int b) -> int {
        const Cell& x = cells_[size_t(a) * n + k.column];
        const Cell& y = cells_[size_t(b) * n + k.column];
        // Empty values first, as the engine orders them.
        const Cell::Tag xt = x.tag(), yt = y.tag();
        // Null sorts before any value: a Null x against a value y gives 0 - 1 = -1; the descending
        // flip moves nulls last.
        if (xt == Cell::Null || yt == Cell::Null) return (xt != Cell::Null) - (yt != Cell::Null);
        if (xt == Cell::Text && yt == Cell::Text) {
            int c = QStringView(k.text[a]).compare(QStringView(k.text[b]));
            if (c == 0)
                c = QString::fromUtf8(arena_.data() + x.off(), x.len()).compare(QString::fromUtf8(arena_.data() + y.off(), y.len()));
            return c;
        }
        const bool xn = xt == Cell::Int || xt == Cell::Real || xt == Cell::Bool;
        const bool yn = yt == Cell::Int || yt == Cell::Real || yt == Cell::Bool;
        // Two integers are compared as qint64, so values beyond 2^53 that a double would merge
        // stay apart; mixed numbers, yes/no as 0 or 1, compare as doubles.
        if (xt == Cell::Int && yt == Cell::Int) {
            const qint64 u = x.integer(arena_), v = y.integer(arena_);
            return u < v ? -1 : u > v ? 1 : 0;
        }
        if (xn && yn) {
            const double u = x.real(arena_), v = y.real(arena_);
            return u < v ? -1 : u > v ? 1 : 0;
        }
        if (xt == Cell::Date && yt == Cell::Date) return x.packedDate() < y.packedDate() ? -1 : x.packedDate() > y.packedDate() ? 1 : 0;
        // Different kinds fall back on the tag order, so numbers come before text, text before
        // dates and dates before blobs.
        return int(xt) - int(yt);
    };
    std::stable_sort(sorted_.begin(), sorted_.end(), [&](int a, int b) {
        for (const Key& k : keys) {
            const int c = compareCells(k, a, b);
            // Descending flips only unequal results; equal rows keep their earlier order through
            // the stable sort.
            if (c != 0) return k.descending ? c > 0 : c < 0;
        }
        return false;
    });
}

void Dataset::rebuildView() {
    // The evaluator is built first: a filter naming a missing field throws before view_ changes.
    Evaluator evaluator(*this, filter_.get());
    std::vector<int> view;
    view.reserve(sorted_.size());
    for (int r : sorted_)
        if (evaluator.matches(r)) view.push_back(r);
    view_ = std::move(view);
    indexView();
}

void Dataset::indexView() {
    // Maps each storage row to its view position, -1 when filtered out or deleted.
    viewRowOf_.assign(size_t(storageRows()), -1);
    for (size_t r = 0; r < view_.size(); ++r) viewRowOf_[size_t(view_[r])] = int(r);
}

void Dataset::placeCursor(int position) {
    if (view_.empty()) {
        pos_ = 0;
        eof_ = bof_ = true;
        return;
    }
    // Clamped: a position past the end lands on the last row.
    pos_ = std::clamp(position, 0, int(view_.size()) - 1);
    eof_ = bof_ = false;
}

// Every move, requery, filter and sort calls this first, so leaving an edited row saves it, and a
// failed save throws before the cursor moves.
void Dataset::checkBrowseMode() {
    if (state_ == State::Edit || state_ == State::Insert) post();
}

void Dataset::setState(State state) {
    if (state_ == state) return;
    state_ = state;
    if (!controlsDisabled()) emit stateChanged();
}

void Dataset::notifyReset() {
    // Nothing is queued while controls are disabled: enableControls sends a full refresh instead.
    if (controlsDisabled()) return;
    emit contentReset();
    emit rowChanged();
}

void Dataset::notifyRow() {
    if (!controlsDisabled()) emit rowChanged();
}

void Dataset::notifyData() {
    if (!controlsDisabled()) emit dataChanged();
}

void Dataset::first() {
    checkBrowseMode();
    placeCursor(0);
    // Set after placeCursor, which clears it.
    bof_ = true;
    notifyRow();
}

void Dataset::last() {
    checkBrowseMode();
    placeCursor(int(view_.size()) - 1);
    // eof is set on the last row, so a loop that runs while not eof and calls next() stops after
    // it.
    eof_ = true;
    notifyRow();
}

void Dataset::next() {
    checkBrowseMode();
    if (!view_.empty() && pos_ < int(view_.size()) - 1) {
        ++pos_;
        eof_ = bof_ = false;
        notifyRow();
    } else {
        // At the last row eof is set without moving and without a rowChanged signal.
        eof_ = true;
    }
}

void Dataset::prior() {
    checkBrowseMode();
    if (!view_.empty() && pos_ > 0) {
        --pos_;
        eof_ = bof_ = false;
        notifyRow();
    } else {
        bof_ = true;
    }
}

void Dataset::moveTo(int position) {
    checkBrowseMode();
    const int old = pos_;
    placeCursor(position);
    // Only a real move signals; a clamped position equal to the current one stays silent.
    if (old != pos_) notifyRow();
}

Dataset::Bookmark Dataset::bookmark() const {
    // A bookmark is a storage row index, so it survives sorting and filtering; a row being
    // inserted has none yet.
    if (view_.empty() || state_ == State::Insert) return -1;
    return view_[pos_];
}

bool Dataset::bookmarkValid(Bookmark bookmark) const { return rowOfBookmark(bookmark) >= 0; }

int Dataset::rowOfBookmark(Bookmark bookmark) const {
    // A deleted row, or one the filter hides, gives -1.
    if (bookmark < 0 || bookmark >= storageRows() || deleted_[bookmark]) return -1;
    return bookmark < int(viewRowOf_.size()) ? viewRowOf_[size_t(bookmark)] : -1;
}

void Dataset::gotoBookmark(Bookmark bookmark) {
    const int row = rowOfBookmark(bookmark);
    if (row < 0) throw DatabaseError(QStringLiteral("Il segnalibro non è più valido in %1").arg(name_));
    moveTo(row);
}

Dataset::Bookmark Dataset::bookmarkAt(int row) const {
    return row >= 0 && row < int(view_.size()) ? view_[row] : -1;
}

bool Dataset::locate(const QString& fieldName, const QVariant& wanted) {
    const int c = requireField(fieldName);
    checkBrowseMode();
    // The wanted value is converted to the column's type first, so the text "5" finds 5 in an
    // Integer column.
    const QVariant target = ConvertForField(columns_[c].type, wanted, fieldName);
    const bool isText = target.metaType().id() == QMetaType::QString;
    const QString searchTarget = isText ? SearchKey(target.toString()) : QString();
    const QString foldedTarget = isText ? FoldCase(target.toString()) : QString();
    // The scan always starts at the top of the view, not at the cursor; the first match wins.
    for (size_t r = 0; r < view_.size(); ++r) {
        bool match;
        if (isText) {
            // Letter case is ignored, accents are not: "Citta" does not find "Città".
            const Cell& cell = cells_[size_t(view_[r]) * columns_.size() + c];
            // The search key compares first and cheaply; the case-folded exact text then rejects
            // rows that differ only in ways the search key ignores.
            match = cell.tag() == Cell::Text && folded(view_[r], c) == searchTarget &&
                    FoldCase(cellValue(view_[r], c).toString()) == foldedTarget;
        } else {
            const QVariant v = cellValue(view_[r], c);
            // Besides an exact match, numbers match across integer and real: 5 finds 5.0. Text
            // cells are kept out of that numeric test.
            match = SameValue(v, target) ||
                    (v.isValid() && target.isValid() && v.canConvert<double>() && target.canConvert<double>() &&
                     v.metaType().id() != QMetaType::QString && v.toDouble() == target.toDouble());
        }
        if (match) {
            const int old = pos_;
            placeCursor(int(r));
            if (old != pos_) notifyRow();
            return true;
        }
    }
    return false;
}

int Dataset::fieldIndex(const QString& name) const {
    for (size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
    // "Table.Column" names a column by its origin.
    const int dot = name.lastIndexOf(u'.');
    if (dot > 0) {
        const QString table = name.left(dot), column = name.mid(dot + 1);
        for (size_t i = 0; i < columns_.size(); ++i)
            if (columns_[i].table.compare(table, Qt::CaseInsensitive) == 0 &&
                columns_[i].column.compare(column, Qt::CaseInsensitive) == 0)
                return int(i);
    }
    return -1;
}

int Dataset::requireField(const QString& name) const {
    if (!isOpen()) throw DatabaseError(QStringLiteral("Il dataset %1 non è aperto").arg(name_));
    const int c = fieldIndex(name);
    if (c < 0) throw DatabaseError(QStringLiteral("Campo '%1' non trovato in %2").arg(name, name_));
    return c;
}

FieldType Dataset::fieldType(const QString& name) const { return columns_[requireField(name)].type; }

QVariant Dataset::cellValue(int storageRow, int column) const {
    const Cell& c = cells_[size_t(storageRow) * columns_.size() + column];
    switch (c.tag()) {
    // Same rule as the engine's reading: a yes/no column without a value reads as false.
    case Cell::Null: return columns_[column].type == FieldType::Boolean ? QVariant(false) : QVariant();
    case Cell::Int: return qlonglong(c.integer(arena_));
    case Cell::Real: return c.real(arena_);
    case Cell::Bool: return c.boolean();
    case Cell::Text: return QString::fromUtf8(arena_.data() + c.off(), c.len());
    case Cell::Date: return UnpackDate(c.packedDate());
    case Cell::Blob: return QByteArray(arena_.data() + c.off(), c.len());
    }
    return {};
}

// The encoding follows the value's own type, not the column's: a QString in a DateTime column is
// stored as text. Only integers in a yes/no column become yes/no cells. Text, blobs and wide
// numbers are appended to the arena.
Dataset::Cell Dataset::makeCell(int column, const QVariant& v) {
    if (!v.isValid() || v.isNull()) return Cell();
    switch (v.metaType().id()) {
    case QMetaType::Bool: return Cell::makeBool(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        if (columns_[column].type == FieldType::Boolean) return Cell::makeBool(v.toLongLong() != 0);
        return Cell::makeInt(v.toLongLong(), arena_);
    case QMetaType::Double:
    case QMetaType::Float: return Cell::makeReal(v.toDouble(), arena_);
    case QMetaType::QDateTime: return Cell::makeDate(PackDate(v.toDateTime()));
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        return Cell::makeBytes(Cell::Blob, bytes.constData(), bytes.size(), arena_);
    }
    default: {
        const QByteArray bytes = v.toString().toUtf8();
        return Cell::makeBytes(Cell::Text, bytes.constData(), bytes.size(), arena_);
    }
    }
}

QVariant Dataset::value(int column) const {
    if (column < 0 || column >= int(columns_.size())) throw DatabaseError(QStringLiteral("Colonna %1 inesistente in %2").arg(column).arg(name_));
    // During an edit or an insert the buffer is read, so a setField is visible at once.
    if (state_ == State::Edit || state_ == State::Insert) {
        const QVariant& v = buffer_[column];
        if ((!v.isValid() || v.isNull()) && columns_[column].type == FieldType::Boolean) return false;
        return v;
    }
    if (view_.empty()) return columns_[column].type == FieldType::Boolean ? QVariant(false) : QVariant();
    return cellValue(view_[pos_], column);
}

QVariant Dataset::field(const QString& name) const { return value(requireField(name)); }

bool Dataset::isNull(const QString& name) const {
    const int c = requireField(name);
    // Unlike value(), no yes/no mapping happens here: an empty yes/no field is null here while
    // value() gives false.
    if (state_ == State::Edit || state_ == State::Insert) return !buffer_[c].isValid() || buffer_[c].isNull();
    if (view_.empty()) return true;
    return cells_[size_t(view_[pos_]) * columns_.size() + c].tag() == Cell::Null;
}

QString Dataset::text(const QString& name) const {
    const int c = requireField(name);
    return DisplayText(columns_[c].type, value(c));
}

QVariant Dataset::valueAt(int row, int column) const {
    // While inserting, the pending row is drawn after the last row of the view.
    if (state_ == State::Insert && row == int(view_.size())) return buffer_.value(column);
    if (row < 0 || row >= int(view_.size())) return {};
    // The edited row shows the buffer rather than the stored cells.
    if (state_ == State::Edit && row == pos_) return buffer_.value(column);
    return cellValue(view_[row], column);
}

void Dataset::setField(const QString& name, const QVariant& v) {
    const int c = requireField(name);
    if (state_ != State::Edit && state_ != State::Insert)
        throw DatabaseError(QStringLiteral("%1 non è in modifica: impossibile scrivere il campo %2").arg(name_, name));
    // Expression columns and columns of a repeated table that cannot be placed are read-only.
    if (columnTable_[c] < 0)
        throw DatabaseError(QStringLiteral("Il campo %1 di %2 non può essere modificato").arg(name, name_));
    buffer_[c] = ConvertForField(columns_[c].type, v, name);
    notifyData();
}

void Dataset::edit() {
    if (state_ == State::Edit || state_ == State::Insert) return;
    if (!isOpen()) throw DatabaseError(QStringLiteral("Il dataset %1 non è aperto").arg(name_));
    if (view_.empty()) throw DatabaseError(QStringLiteral("Nessun record da modificare in %1").arg(name_));
    buffer_.clear();
    // buffer_ and original_ start equal, so only fields changed afterwards are written.
    for (size_t c = 0; c < columns_.size(); ++c) buffer_ << cellValue(view_[pos_], int(c));
    original_ = buffer_;
    setState(State::Edit);
}

void Dataset::append() {
    if (!isOpen()) throw DatabaseError(QStringLiteral("Il dataset %1 non è aperto").arg(name_));
    checkBrowseMode();
    buffer_.clear();
    // An empty buffer; writeInsert leaves these null fields out of the statement.
    for (size_t c = 0; c < columns_.size(); ++c) buffer_ << QVariant();
    original_ = buffer_;
    setState(State::Insert);
    // A reset, because the pending row adds one row to the view.
    notifyReset();
}

void Dataset::cancel() {
    if (state_ == State::Edit) {
        setState(State::Browse);
        notifyData();
    } else if (state_ == State::Insert) {
        setState(State::Browse);
        notifyReset();
    }
}

int Dataset::tableOf(int column) const { return columnTable_[column]; }

int Dataset::primaryTable() const {
    int best = -1;
    for (size_t t = 0; t < tables_.size(); ++t) {
        if (tables_[t].keyColumn < 0) continue;
        // The keyed table with the most result columns; on a tie the first one found stays.
        if (best < 0 || tables_[t].columnCount > tables_[best].columnCount) best = int(t);
    }
    return best;
}

QString Dataset::keyField() const {
    const int t = primaryTable();
    return t >= 0 ? columns_[tables_[t].keyColumn].name : QString();
}

// Groups changed columns by table and writes one UPDATE per table, keyed and guarded by the values
// as read. Returns false when nothing changed, without touching the archive.
bool Dataset::writeUpdate() {
    std::vector<std::vector<int>> byTable(tables_.size());
    for (size_t c = 0; c < columns_.size(); ++c)
        if (!SameValue(buffer_[c], original_[c]) && columnTable_[c] >= 0) byTable[columnTable_[c]].push_back(int(c));
    auto work = [&] {
        for (size_t t = 0; t < tables_.size(); ++t) {
            if (byTable[t].empty()) continue;
            const Table& table = tables_[t];
            if (table.keyColumn < 0)
                throw DatabaseError(QStringLiteral("Impossibile salvare in %1: la chiave della tabella %2 non è tra i campi")
                                        .arg(name_, table.name));
            // The key comes from original_, so an edited key value still finds the row it was read
            // from.
            const QVariant key = original_[table.keyColumn];
            if (!key.isValid() || key.isNull())
                throw DatabaseError(QStringLiteral("Impossibile salvare in %1: chiave vuota").arg(name_));
            QString sql = QStringLiteral("UPDATE ") + Bracket(table.name) + QStringLiteral(" SET ");
            QVariantList params;
            for (size_t k = 0; k < byTable[t].size(); ++k) {
                const int c = byTable[t][k];
                if (k) sql += QStringLiteral(", ");
                sql += Bracket(columns_[c].column) + QStringLiteral(" = ?");
                params << StorageValue(columns_[c].type, buffer_[c]);
            }
            sql += QStringLiteral(" WHERE ") + Bracket(table.key) + QStringLiteral(" = ?");
            params << key;
            // Only while each written column still holds what was read: a
            // change made meanwhile by another workstation is not overwritten.
            for (const int c : byTable[t]) sql += QStringLiteral(" AND ") + unchangedCondition(c, params);
            // No row changed means the key or a guard did not match; one read by key tells a
            // changed row from a deleted one.
            if (connection_.execute(sql, params) == 0) {
                const bool exists = !connection_
                                         .query(QStringLiteral("SELECT 1 FROM ") + Bracket(table.name) + QStringLiteral(" WHERE ") +
                                                    Bracket(table.key) + QStringLiteral(" = ?"),
                                                {key})
                                         .isEmpty();
                if (exists)
                    throw ConflictError(ConflictError::ConflictKind::Changed,
                                        QStringLiteral("Il record è stato modificato da un'altra postazione"), sql);
                throw ConflictError(ConflictError::ConflictKind::Deleted,
                                    QStringLiteral("Il record non esiste più: è stato eliminato da un'altra postazione"), sql);
            }
        }
    };
    int tablesTouched = 0;
    for (const auto& cols : byTable) tablesTouched += !cols.empty();
    // Several tables are written in one transaction; inside an outer transaction that one decides
    // for all.
    if (tablesTouched > 1 && !connection_.inTransaction()) connection_.transaction(work);
    else work();
    return tablesTouched > 0;
}

QString Dataset::unchangedCondition(int c, QVariantList& params) const {
    // Only what was read. A row that "already holds what is being written"
    // is not the same thing: two workstations adding 1 to the 0 they both
    // read would both succeed and leave 1. A changed column is a conflict
    // whatever its new value; the record window reloads and re-applies.
    return sameCondition(c, original_[c], params);
}

QString Dataset::sameCondition(int c, const QVariant& old, QVariantList& params) const {
    const QString column = Bracket(columns_[c].column);
    // A yes/no value read as false stands for both 0 and Null: parameter 0 with the coalesce
    // matches either.
    if (columns_[c].type == FieldType::Boolean) {
        // A yes/no column read Null showed as false.
        params << qlonglong(old.toBool() ? 1 : 0);
        return QStringLiteral("(coalesce(") + column + QStringLiteral(", 0) <> 0) = ?");
    }
    // A Null read takes no parameter, as IS NULL matches it directly.
    if (!old.isValid() || old.isNull()) return column + QStringLiteral(" IS NULL");
    if (columns_[c].type == FieldType::DateTime && old.metaType().id() != QMetaType::QByteArray) {
        const QDateTime dt = old.metaType().id() == QMetaType::QDateTime ? old.toDateTime() : ParseCanonicalDate(old.toString());
        if (dt.isValid()) {
            // Also dates stored by other tools as "yyyy-mm-dd" or with a "T".
            params << CanonicalDateText(dt);
            // The file engine compares through SQLite's datetime(), which brings other stored date
            // forms to the canonical text; the server compares the column as stored.
            if (connection_.isServer()) return column + QStringLiteral(" IS ?");
            return QStringLiteral("datetime(") + column + QStringLiteral(") IS ?");
        }
    }
    params << old;
    return column + QStringLiteral(" IS ?");
}

// For each keyed table of the row, reads its columns again by key. Returns false as soon as one
// table's row is gone, even if earlier tables were already refreshed; tables without a key or with
// an empty key are skipped.
bool Dataset::rereadRow(int row) {
    const size_t n = columns_.size();
    for (size_t t = 0; t < tables_.size(); ++t) {
        const Table& table = tables_[t];
        if (table.keyColumn < 0) continue;
        const QVariant key = cellValue(row, table.keyColumn);
        if (!key.isValid() || key.isNull()) continue;
        std::vector<int> cols;
        QString list;
        for (size_t c = 0; c < n; ++c) {
            if (columnTable_[c] != int(t)) continue;
            if (!cols.empty()) list += QStringLiteral(", ");
            list += Bracket(columns_[c].column);
            cols.push_back(int(c));
        }
        Statement st(connection_, QStringLiteral("SELECT ") + list + QStringLiteral(" FROM ") + Bracket(table.name) +
                                      QStringLiteral(" WHERE ") + Bracket(table.key) + QStringLiteral(" = ?"));
        st.bind(1, key);
        if (!st.step()) return false;
        // Stored as cells, so that they read back exactly like fetched values.
        for (size_t k = 0; k < cols.size(); ++k)
            cells_[size_t(row) * n + cols[k]] = makeCell(cols[k], st.value(int(k), columns_[cols[k]].type));
    }
    invalidateCaches(row);
    return true;
}

// Merges the stored row into the edit: a field not touched here takes the stored value; a field
// edited here keeps the edit unless the stored value differs from both the read and the edit. Then
// the stored value goes into the buffer and the edit is returned as a conflict. original_ takes
// the stored values, so the next post guards against them.
std::vector<Dataset::FieldConflict> Dataset::refreshEditedRow() {
    if (state_ != State::Edit) throw DatabaseError(QStringLiteral("%1 non è in modifica").arg(name_));
    const int row = view_[pos_];
    if (!rereadRow(row))
        throw ConflictError(ConflictError::ConflictKind::Deleted,
                            QStringLiteral("Il record non esiste più: è stato eliminato da un'altra postazione"));
    std::vector<FieldConflict> conflicts;
    for (size_t c = 0; c < columns_.size(); ++c) {
        // Only columns of keyed tables were read again, so only they are merged.
        if (columnTable_[c] < 0 || tables_[columnTable_[c]].keyColumn < 0) continue;
        const QVariant theirs = cellValue(row, int(c));
        const QVariant& mine = buffer_[c];
        if (SameValue(mine, original_[c])) {
            buffer_[c] = theirs;
        } else if (!SameValue(theirs, original_[c]) && !SameValue(theirs, mine)) {
            conflicts.push_back({columns_[c].name, mine, theirs});
            buffer_[c] = theirs;
        }
        original_[c] = theirs;
    }
    notifyData();
    return conflicts;
}

void Dataset::writeInsert() {
    int target = -1;
    std::vector<int> set;
    for (size_t c = 0; c < columns_.size(); ++c) {
        // Only non-null values of writable columns are sent; the archive fills the rest with its
        // defaults.
        if (!buffer_[c].isValid() || buffer_[c].isNull() || columnTable_[c] < 0) continue;
        if (target >= 0 && columnTable_[c] != target)
            throw DatabaseError(QStringLiteral("Impossibile inserire in %1: i campi appartengono a più tabelle").arg(name_));
        target = columnTable_[c];
        set.push_back(int(c));
    }
    // With nothing typed, an all-default row goes into the primary table.
    if (target < 0) target = primaryTable();
    if (target < 0) throw DatabaseError(QStringLiteral("Impossibile inserire in %1: nessuna tabella aggiornabile").arg(name_));
    const Table& table = tables_[target];
    QString sql = QStringLiteral("INSERT INTO ") + Bracket(table.name);
    QVariantList params;
    if (set.empty()) {
        sql += QStringLiteral(" DEFAULT VALUES");
    } else {
        QString names, marks;
        for (size_t k = 0; k < set.size(); ++k) {
            if (k) names += QStringLiteral(", "), marks += QStringLiteral(", ");
            names += Bracket(columns_[set[k]].column);
            marks += u'?';
            params << StorageValue(columns_[set[k]].type, buffer_[set[k]]);
        }
        sql += QStringLiteral(" (") + names + QStringLiteral(") VALUES (") + marks + u')';
    }
    const Connection::InsertedRow inserted = connection_.insert(sql, params, table.key);
    // When the engine cannot find the new row again, the buffer keeps just what was typed.
    if (inserted.column.isEmpty()) return;
    // Read the stored row back: the new key and the columns' defaults.
    Statement st(connection_, QStringLiteral("SELECT * FROM ") + Bracket(table.name) + QStringLiteral(" WHERE ") +
                                  Bracket(inserted.column) + QStringLiteral(" = ?"));
    st.bind(1, inserted.value);
    if (st.step()) {
        for (int i = 0; i < st.columnCount(); ++i) {
            const QString column = st.columnInfo(i).name;
            // Stored columns are matched by name to the result columns of the same table; those of
            // other tables keep their buffer values.
            for (size_t c = 0; c < columns_.size(); ++c)
                if (columnTable_[c] == target && columns_[c].column.compare(column, Qt::CaseInsensitive) == 0)
                    buffer_[c] = st.value(i, columns_[c].type);
        }
    }
}

void Dataset::addEditor(QObject* editor, std::function<void()> flush) {
    // One flush per editor: adding the same editor again replaces its flush.
    removeEditor(editor);
    editors_.emplace_back(editor, std::move(flush));
}

void Dataset::removeEditor(QObject* editor) {
    editors_.erase(std::remove_if(editors_.begin(), editors_.end(), [&](const auto& e) { return e.first == editor; }),
                   editors_.end());
}

void Dataset::updateRecord() {
    // The editors' flushes copy text still being typed into the buffer before a post.
    if (state_ != State::Edit && state_ != State::Insert) return;
    // A flush may remove editors (a control being destroyed): iterate a copy.
    const auto editors = editors_;
    for (const auto& e : editors) e.second();
}

void Dataset::post() {
    updateRecord();
    if (state_ == State::Edit) {
        // If the write throws (a conflict, say) the state stays Edit and the buffer is kept for a
        // retry or refreshEditedRow.
        const bool wrote = writeUpdate();
        const size_t n = columns_.size();
        const int row = view_[pos_];
        for (size_t c = 0; c < n; ++c)
            if (!SameValue(buffer_[c], original_[c])) cells_[size_t(row) * n + c] = makeCell(int(c), buffer_[c]);
        // What other workstations stored in the other columns is shown too,
        // and is what the next edit of the row starts from.
        if (wrote) {
            try {
                rereadRow(row);
            } catch (const DatabaseError&) {
                // Stored already; the row shows what this workstation wrote.
            }
        }
        invalidateCaches(row);
        setState(State::Browse);
        notifyData();
    } else if (state_ == State::Insert) {
        writeInsert();
        // The new row goes at the end of storage and at the end of the view whatever the sort or
        // filter, until the next rebuild.
        const int row = storageRows();
        for (size_t c = 0; c < columns_.size(); ++c) cells_.push_back(makeCell(int(c), buffer_[c]));
        deleted_.push_back(0);
        invalidateCaches(row);
        sorted_.push_back(row);
        view_.push_back(row);
        // The new storage row equals the old size of viewRowOf_, so the push gives it the right
        // position.
        viewRowOf_.push_back(int(view_.size()) - 1);
        placeCursor(int(view_.size()) - 1);
        setState(State::Browse);
        notifyReset();
    }
}

void Dataset::deleteRow() {
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    // A pending edit is discarded, not posted, before deleting.
    if (state_ == State::Edit) cancel();
    if (!isOpen() || view_.empty()) throw DatabaseError(QStringLiteral("Nessun record da eliminare in %1").arg(name_));
    const int t = primaryTable();
    if (t < 0) throw DatabaseError(QStringLiteral("Impossibile eliminare da %1: nessuna tabella con chiave").arg(name_));
    const Table& table = tables_[t];
    const int row = view_[pos_];
    const QVariant key = cellValue(row, table.keyColumn);
    // Only the primary table's row is deleted, by its key.
    connection_.execute(QStringLiteral("DELETE FROM ") + Bracket(table.name) + QStringLiteral(" WHERE ") + Bracket(table.key) +
                            QStringLiteral(" = ?"),
                        {key});
    // The row stays in storage marked deleted, so other bookmarks, which are storage rows, keep
    // their meaning.
    deleted_[row] = 1;
    sorted_.erase(std::find(sorted_.begin(), sorted_.end(), row));
    view_.erase(view_.begin() + pos_);
    indexView();
    // The cursor keeps its position, which now shows the following row, or is clamped to the new
    // last row.
    placeCursor(pos_);
    notifyReset();
}

// An estimate from capacities: cells, arena, index vectors, deleted flags and fold caches at 2
// bytes per UTF-16 unit.
qint64 Dataset::memoryUsage() const {
    qint64 bytes = qint64(cells_.capacity() * sizeof(Cell)) + qint64(arena_.capacity()) +
                   qint64((sorted_.capacity() + view_.capacity() + viewRowOf_.capacity()) * sizeof(int)) + qint64(deleted_.capacity());
    for (const auto& cache : foldCache_)
        for (const QString& s : cache) bytes += qint64(sizeof(QString)) + s.capacity() * 2;
    return bytes;
}

// Calls nest: signals resume only when every disableControls has been matched.
void Dataset::disableControls() { ++disabled_; }

void Dataset::enableControls() {
    if (disabled_ == 0) return;
    // Signals were dropped while disabled, so the last enable sends a full refresh: state,
    // contents and row.
    if (--disabled_ == 0) {
        emit stateChanged();
        emit contentReset();
        emit rowChanged();
    }
}
