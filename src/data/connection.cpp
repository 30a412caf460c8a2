#include "connection.h"

#include "database_error.h"
#include "jet_sql.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace {

QString Utf8(const unsigned char* text, int bytes) {
    return QString::fromUtf8(reinterpret_cast<const char*>(text), bytes);
}

QString ArgText(sqlite3_value* v) {
    return Utf8(sqlite3_value_text(v), sqlite3_value_bytes(v));
}

void ResultText(sqlite3_context* ctx, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
}

// Year(), Month(), ... of a stored date text.
template <int Part>
void DatePartFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QDateTime dt = ParseCanonicalDate(ArgText(argv[0]));
    if (!dt.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    int value = 0;
    switch (Part) {
    case 0: value = dt.date().year(); break;
    case 1: value = dt.date().month(); break;
    case 2: value = dt.date().day(); break;
    case 3: value = dt.time().hour(); break;
    case 4: value = dt.time().minute(); break;
    case 5: value = dt.time().second(); break;
    }
    sqlite3_result_int(ctx, value);
}

void NowFunction(sqlite3_context* ctx, int, sqlite3_value**) { ResultText(ctx, CanonicalDateText(Now())); }
void DateFunction(sqlite3_context* ctx, int, sqlite3_value**) { ResultText(ctx, CanonicalDateText(Today())); }

void UCaseFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    ResultText(ctx, ArgText(argv[0]).toUpper());
}
void LCaseFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    ResultText(ctx, ArgText(argv[0]).toLower());
}
void LenFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, ArgText(argv[0]).size());
}
void NzFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL) return sqlite3_result_value(ctx, argv[0]);
    if (argc > 1) return sqlite3_result_value(ctx, argv[1]);
    sqlite3_result_int(ctx, 0);
}

// Jet's "&": Null counts as empty text; only Nulls alone give Null.
void ConcatFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    QByteArray out;
    bool any = false;
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) continue;
        any = true;
        out.append(reinterpret_cast<const char*>(sqlite3_value_text(argv[i])), sqlite3_value_bytes(argv[i]));
    }
    if (!any) return sqlite3_result_null(ctx);
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

void LikeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // like(pattern, text[, escape])
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    QChar escape;
    if (argc == 3) {
        const QString e = ArgText(argv[2]);
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e[0];
    }
    // Letter case is ignored beyond ASCII, accented letters included.
    const QString pattern = FoldCase(ArgText(argv[0]));
    const QString text = FoldCase(ArgText(argv[1]));
    sqlite3_result_int(ctx, LikeMatch(text, pattern, u"%", u'_', escape) ? 1 : 0);
}

}  // namespace

// ---------------------------------------------------------------- Statement

Statement::Statement(Connection& connection, const QString& jetSql) : connection_(connection), jetSql_(jetSql) {
    if (!connection.isOpen()) throw DatabaseError(QStringLiteral("Il database non è aperto"), jetSql);
    const QString native = JetSql::translate(jetSql);
    const QByteArray utf8 = native.toUtf8();
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(connection.handle(), utf8.constData(), utf8.size(), &stmt_, &tail);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(connection.handle()));
        const int code = sqlite3_extended_errcode(connection.handle());
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw DatabaseError::fromEngine(code ? code : rc, message, jetSql);
    }
    if (!stmt_) throw DatabaseError(QStringLiteral("Istruzione SQL vuota"), jetSql);
    // Only one statement per text: anything after it would be silently ignored.
    for (const char* c = tail; c && *c; ++c) {
        if (*c == ';' || *c == ' ' || *c == '\t' || *c == '\r' || *c == '\n') continue;
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        throw DatabaseError(QStringLiteral("Il testo contiene più di un'istruzione SQL"), jetSql);
    }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

void Statement::bind(int index, const QVariant& value) {
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(stmt_, index);
    } else {
        switch (value.metaType().id()) {
        case QMetaType::Bool: rc = sqlite3_bind_int(stmt_, index, value.toBool() ? 1 : 0); break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::Short: rc = sqlite3_bind_int64(stmt_, index, value.toLongLong()); break;
        case QMetaType::Double:
        case QMetaType::Float: rc = sqlite3_bind_double(stmt_, index, value.toDouble()); break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob(stmt_, index, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDateTime:
        case QMetaType::QDate: {
            // A bare date would bind as "YYYY-MM-DD", which sorts before the
            // same day's "#m/d/yyyy#" literal: store midnight in full.
            const QDateTime dt =
                value.metaType().id() == QMetaType::QDate ? NaiveDateTime(value.toDate()) : value.toDateTime();
            const QByteArray utf8 = CanonicalDateText(dt).toUtf8();
            rc = sqlite3_bind_text(stmt_, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray utf8 = value.toString().toUtf8();
            rc = sqlite3_bind_text(stmt_, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK) connection_.fail(jetSql_);
}

void Statement::bindAll(const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i) bind(i + 1, values[i]);
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    const QString message = QString::fromUtf8(sqlite3_errmsg(connection_.handle()));
    sqlite3_reset(stmt_);
    throw DatabaseError::fromEngine(rc, message, jetSql_);
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

ColumnInfo Statement::columnInfo(int index) const {
    ColumnInfo info;
    auto text = [](const char* s) { return s ? QString::fromUtf8(s) : QString(); };
    info.name = text(sqlite3_column_name(stmt_, index));
    info.table = text(sqlite3_column_table_name(stmt_, index));
    info.column = text(sqlite3_column_origin_name(stmt_, index));
    info.declaredType = text(sqlite3_column_decltype(stmt_, index));
    info.type = FieldTypeFromDeclared(info.declaredType);
    return info;
}

bool Statement::isNull(int index) const { return sqlite3_column_type(stmt_, index) == SQLITE_NULL; }

QVariant Statement::value(int index, FieldType type) const {
    const int storage = sqlite3_column_type(stmt_, index);
    if (storage == SQLITE_NULL) return type == FieldType::Boolean ? QVariant(false) : QVariant();
    switch (type) {
    case FieldType::Boolean: return sqlite3_column_int64(stmt_, index) != 0;
    case FieldType::Integer:
        if (storage == SQLITE_INTEGER) return qlonglong(sqlite3_column_int64(stmt_, index));
        break;
    case FieldType::Float:
    case FieldType::Currency:
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) return sqlite3_column_double(stmt_, index);
        break;
    case FieldType::DateTime:
        if (storage == SQLITE_TEXT) {
            const QString text = Utf8(sqlite3_column_text(stmt_, index), sqlite3_column_bytes(stmt_, index));
            const QDateTime dt = ParseCanonicalDate(text);
            if (dt.isValid()) return dt;
            return text;  // not a date we know: shown as it is stored
        }
        break;
    case FieldType::Text:
        return Utf8(sqlite3_column_text(stmt_, index), sqlite3_column_bytes(stmt_, index));
    default: break;
    }
    switch (storage) {
    case SQLITE_INTEGER: return qlonglong(sqlite3_column_int64(stmt_, index));
    case SQLITE_FLOAT: return sqlite3_column_double(stmt_, index);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, index)), sqlite3_column_bytes(stmt_, index));
    default: return Utf8(sqlite3_column_text(stmt_, index), sqlite3_column_bytes(stmt_, index));
    }
}

// -------------------------------------------------------------- QueryResult

int QueryResult::columnIndex(const QString& name) const {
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

void Connection::open(const QString& path, OpenMode mode) {
    close();
    if (mode == OpenMode::Existing && !QFileInfo(path).isFile())
        throw DatabaseError(QStringLiteral("Il file del database non esiste: %1").arg(path));
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX;
    if (mode == OpenMode::CreateIfMissing) flags |= SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close(db);
        throw DatabaseError(QStringLiteral("Impossibile aprire il database %1: %2").arg(path, message));
    }
    db_ = db;
    path_ = path;
    // Other workstations may hold the file for a moment.
    sqlite3_busy_timeout(db_, 10000);
    sqlite3_extended_result_codes(db_, 1);
    registerFunctions();
    // A file that is not a database is refused here, not at the first query.
    char* error = nullptr;
    if (sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : "errore sconosciuto");
        sqlite3_free(error);
        close();
        throw DatabaseError(QStringLiteral("Impossibile aprire il database %1: %2").arg(path, message));
    }
}

void Connection::close() {
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    primaryKeys_.clear();
}

void Connection::registerFunctions() {
    struct Fn {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
        bool deterministic;
    };
    const Fn functions[] = {
        {"Year", 1, DatePartFunction<0>, true},   {"Month", 1, DatePartFunction<1>, true},
        {"Day", 1, DatePartFunction<2>, true},    {"Hour", 1, DatePartFunction<3>, true},
        {"Minute", 1, DatePartFunction<4>, true}, {"Second", 1, DatePartFunction<5>, true},
        {"Now", 0, NowFunction, false},           {"Date", 0, DateFunction, false},
        {"UCase", 1, UCaseFunction, true},        {"LCase", 1, LCaseFunction, true},
        {"Len", 1, LenFunction, true},            {"Nz", 1, NzFunction, true},
        {"Nz", 2, NzFunction, true},              {"like", 2, LikeFunction, true},
        {"like", 3, LikeFunction, true},         {"JetConcat", -1, ConcatFunction, true},
    };
    for (const Fn& f : functions) {
        const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        if (sqlite3_create_function_v2(db_, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail(QString::fromUtf8(f.name));
    }
}

void Connection::fail(const QString& statement) const {
    if (!db_) throw DatabaseError(QStringLiteral("Il database non è aperto"), statement);
    throw DatabaseError::fromEngine(sqlite3_extended_errcode(db_), QString::fromUtf8(sqlite3_errmsg(db_)), statement);
}

int Connection::execute(const QString& jetSql, const QVariantList& params) {
    Statement st(*this, jetSql);
    st.bindAll(params);
    while (st.step()) {
    }
    return sqlite3_changes(db_);
}

QueryResult Connection::query(const QString& jetSql, const QVariantList& params) {
    Statement st(*this, jetSql);
    st.bindAll(params);
    QueryResult result;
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

void Connection::executeNativeScript(const QString& sql) {
    if (!db_) throw DatabaseError(QStringLiteral("Il database non è aperto"));
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : "errore sconosciuto");
        sqlite3_free(error);
        throw DatabaseError::fromEngine(sqlite3_extended_errcode(db_) ? sqlite3_extended_errcode(db_) : rc, message);
    }
}

void Connection::setBusyTimeout(int milliseconds) {
    if (db_) sqlite3_busy_timeout(db_, milliseconds);
}

qint64 Connection::lastInsertId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

void Connection::begin() { executeNativeScript(QStringLiteral("BEGIN IMMEDIATE")); }
void Connection::commit() { executeNativeScript(QStringLiteral("COMMIT")); }
void Connection::rollback() {
    if (inTransaction()) executeNativeScript(QStringLiteral("ROLLBACK"));
}
bool Connection::inTransaction() const { return db_ && !sqlite3_get_autocommit(db_); }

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
    const QString key = table.toLower();
    auto it = primaryKeys_.constFind(key);
    if (it != primaryKeys_.constEnd()) return *it;
    QString pk;
    Statement st(*this, QStringLiteral("SELECT name, pk FROM pragma_table_info(?)"));
    st.bind(1, table);
    int pkCount = 0;
    while (st.step()) {
        if (st.value(1, FieldType::Integer).toInt() > 0) {
            pk = st.value(0, FieldType::Text).toString();
            ++pkCount;
        }
    }
    if (pkCount != 1) pk.clear();  // composite keys are not written through datasets
    primaryKeys_.insert(key, pk);
    return pk;
}

QStringList Connection::tableNames() {
    QStringList names;
    Statement st(*this, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite|_%' ESCAPE '|' ORDER BY name"));
    while (st.step()) names << st.value(0, FieldType::Text).toString();
    return names;
}

QStringList Connection::columnNames(const QString& table) {
    QStringList names;
    Statement st(*this, QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    st.bind(1, table);
    while (st.step()) names << st.value(0, FieldType::Text).toString();
    return names;
}
