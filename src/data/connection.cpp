/*
 * Puts a file engine or a server engine behind one Connection that takes Jet SQL, steps prepared
 * statements and turns cells into QVariants typed by each column's FieldType. open() picks the
 * engine from the location text, and every other call reaches it through engine(), which throws
 * while none is open. A Statement needs an open connection. execute() and query() each build one,
 * bind the list in order and step it to its end. Primary keys are cached by lowercased table name
 * until close() or the next open().
 */
#include "connection.h"

#include "database_error.h"
#include "engine.h"
#include "jet_sql.h"

// Only the scheme prefix is tested, in any letter case; the rest of the address is left to the
// server engine.
bool IsServerAddress(const QString& location) {
    return location.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           location.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

// ---------------------------------------------------------------- Statement

Statement::Statement(Connection& connection, const QString& jetSql) : jetSql_(jetSql) {
    // Checked here so that the error carries the Jet SQL text; engine() would throw the same
    // message without it.
    if (!connection.isOpen()) throw DatabaseError(QStringLiteral("Il database non è aperto"), jetSql);
    impl_ = connection.engine().prepare(jetSql);
}

Statement::~Statement() = default;

void Statement::bind(int index, const QVariant& value) { impl_->bind(index, value); }

void Statement::bindAll(const QVariantList& values) {
    // List item i binds to placeholder i + 1, so the list order must follow the order of the ?
    // marks in the text.
    for (int i = 0; i < values.size(); ++i) bind(i + 1, values[i]);
}

bool Statement::step() { return impl_->step(); }
void Statement::reset() { impl_->reset(); }
int Statement::columnCount() const { return impl_->columnCount(); }
ColumnInfo Statement::columnInfo(int index) const { return impl_->columnInfo(index); }
bool Statement::isNull(int index) const { return impl_->storage(index) == CellStorage::Null; }
CellStorage Statement::storage(int index) const { return impl_->storage(index); }
qint64 Statement::integer(int index) const { return impl_->integer(index); }
double Statement::real(int index) const { return impl_->real(index); }
QByteArrayView Statement::bytes(int index) const { return impl_->bytes(index); }
int Statement::changes() const { return impl_->changes(); }

// The field type decides first; a cell whose storage does not suit that type (text in an Integer
// column, say) falls through to the plain conversion by storage kind at the end.
QVariant Statement::value(int index, FieldType type) const {
    const CellStorage storage = impl_->storage(index);
    // A yes/no field without a value reads as false rather than as an empty value.
    if (storage == CellStorage::Null) return type == FieldType::Boolean ? QVariant(false) : QVariant();
    auto text = [&] { return QString::fromUtf8(impl_->bytes(index)); };
    switch (type) {
    case FieldType::Boolean:
        // Any nonzero number is true, read through real(): an integer -1 and a real 0.5 both give
        // true.
        if (storage == CellStorage::Integer || storage == CellStorage::Real) return impl_->real(index) != 0;
        break;
    case FieldType::Integer:
        // Only integer storage. A real in an Integer column falls through and comes back as a
        // double.
        if (storage == CellStorage::Integer) return qlonglong(impl_->integer(index));
        break;
    case FieldType::Float:
    case FieldType::Currency:
        if (storage == CellStorage::Integer || storage == CellStorage::Real) return impl_->real(index);
        break;
    case FieldType::DateTime:
        if (storage == CellStorage::Text) {
            const QString t = text();
            const QDateTime dt = ParseCanonicalDate(t);
            if (dt.isValid()) return dt;
            return t;  // not a date we know: shown as it is stored
        }
        break;
    case FieldType::Text:
        // Numbers stored in a Text column come back as their text form; only blobs fall through to
        // bytes.
        if (storage != CellStorage::Blob) return text();
        break;
    default: break;
    }
    switch (storage) {
    case CellStorage::Integer: return qlonglong(impl_->integer(index));
    case CellStorage::Real: return impl_->real(index);
    case CellStorage::Blob: return impl_->bytes(index).toByteArray();
    default: return text();
    }
}

// -------------------------------------------------------------- QueryResult

int QueryResult::columnIndex(const QString& name) const {
    // Case-insensitive linear scan; when a result repeats a name, the first column wins.
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant QueryResult::value(int row, const QString& column) const {
    const int c = columnIndex(column);
    if (c < 0) throw DatabaseError(QStringLiteral("Campo '%1' non trovato").arg(column));
    return rows.at(row).at(c);
}

// --------------------------------------------------------------- Connection

Connection::Connection() = default;

Connection::~Connection() { close(); }

void Connection::open(const QString& location, OpenMode mode) {
    // Releasing the old engine also empties the key cache. If opening throws, the connection stays
    // closed and path_ still names the previous location.
    close();
    engine_ = IsServerAddress(location) ? OpenServerEngine(location, password_) : OpenFileEngine(location, mode);
    path_ = location;
}

void Connection::close() {
    engine_.reset();
    primaryKeys_.clear();
}

// Decided by the engine's dialect, not by the address text; a closed connection is never a server.
bool Connection::isServer() const { return engine_ && engine_->dialect() == JetSql::Dialect::PostgreSQL; }

JetSql::Dialect Connection::dialect() const { return engine_ ? engine_->dialect() : JetSql::Dialect::SQLite; }

Engine& Connection::engine() const {
    if (!engine_) throw DatabaseError(QStringLiteral("Il database non è aperto"));
    return *engine_;
}

// Stepping to the end lets a statement that returns rows still run fully before changes() is read.
int Connection::execute(const QString& jetSql, const QVariantList& params) {
    Statement st(*this, jetSql);
    st.bindAll(params);
    while (st.step()) {
    }
    return st.changes();
}

QueryResult Connection::query(const QString& jetSql, const QVariantList& params) {
    Statement st(*this, jetSql);
    st.bindAll(params);
    QueryResult result;
    // Column info is taken before the first step, and every cell of a column is converted with
    // that column's type.
    const int n = st.columnCount();
    for (int i = 0; i < n; ++i) result.columns << st.columnInfo(i);
    while (st.step()) {
        QVariantList row;
        row.reserve(n);
        for (int i = 0; i < n; ++i) row << st.value(i, result.columns[i].type);
        result.rows << row;
    }
    return result;
}

void Connection::executeNativeScript(const QString& sql) { engine().executeNativeScript(sql); }

void Connection::setBusyTimeout(int milliseconds) {
    // With no engine open the value is dropped; it is not kept for a later open().
    if (engine_) engine_->setBusyTimeout(milliseconds);
}

qint64 Connection::lastInsertId() const { return engine_ ? engine_->lastInsertId() : 0; }

Connection::InsertedRow Connection::insert(const QString& jetSql, const QVariantList& params, const QString& keyColumn) {
    return engine().insert(*this, jetSql, params, keyColumn);
}

void Connection::begin() { engine().begin(); }
void Connection::beginSnapshot() { engine().beginSnapshot(); }
void Connection::commit() { engine().commit(); }
// Unlike begin() and commit(), a rollback without an open engine does nothing instead of throwing.
void Connection::rollback() {
    if (engine_) engine_->rollback();
}
bool Connection::inTransaction() const { return engine_ && engine_->inTransaction(); }

// The work's own exception always propagates: a second failure during the rollback is swallowed so
// it cannot replace it. begin() runs unconditionally, so a caller that may already be inside a
// transaction checks inTransaction() first, as Dataset::writeUpdate does.
void Connection::transaction(const std::function<void()>& work) {
    begin();
    try {
        work();
        commit();
    } catch (...) {
        try {
            rollback();
        } catch (...) {
        }
        throw;
    }
}

QString Connection::primaryKey(const QString& table) {
    // Lowercased so that "Tab" and "TAB" share one entry; an empty key is cached too, so a table
    // without a key is asked only once.
    const QString key = table.toLower();
    auto it = primaryKeys_.constFind(key);
    if (it != primaryKeys_.constEnd()) return *it;
    const QString pk = engine().primaryKey(table);
    primaryKeys_.insert(key, pk);
    return pk;
}

QStringList Connection::tableNames() { return engine().tableNames(); }
QStringList Connection::columnNames(const QString& table) { return engine().columnNames(table); }
qint64 Connection::counter(const QString& table) { return engine().counter(table); }
void Connection::setCounter(const QString& table, qint64 value) { engine().setCounter(table, value); }
QStringList Connection::integrityProblems() { return engine().integrityProblems(); }
