/*
 * Opens archive files through SQLite and serves them behind the Engine and EngineStatement
 * interfaces. OpenFileEngine opens the file, sets the busy timeout and extended error codes,
 * registers scalar functions (Year through Second, Now, Date, UCase, LCase, Len, Nz, like and
 * JetConcat), and checks that the file really is a database before handing back a SqliteEngine
 * that owns the handle. Each query text is translated into the SQLite dialect when a
 * SqliteStatement is prepared; callers bind, step and read cells, then reset to run it again.
 * SQLite failures become DatabaseError values carrying the extended code, SQLite's message and the
 * untranslated text. BackupFileEngine copies a live archive page by page into another file.
 */
#include "engine.h"

#include "database_error.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace {


// The length is passed explicitly because SQLite text values are not guaranteed to stop at the
// first zero byte.
QString Utf8(const unsigned char* text, int bytes) {
    return QString::fromUtf8(reinterpret_cast<const char*>(text), bytes);
}

QString ArgText(sqlite3_value* v) {
    // sqlite3_value_text is called before sqlite3_value_bytes so that the byte count refers to the
    // UTF-8 form just produced.
    return Utf8(sqlite3_value_text(v), sqlite3_value_bytes(v));
}

void ResultText(sqlite3_context* ctx, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is destroyed when this function
    // returns.
    sqlite3_result_text(ctx, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
}

// Year(), Month(), ... of a stored date text.
template <int Part>
void DatePartFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // The Part template argument picks the field, 0 for year through 5 for second. Both a NULL
    // argument and a text that ParseCanonicalDate cannot read give NULL, never an error.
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
    // Returning the void call ends the function after setting NULL, so a NULL argument stays NULL.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    ResultText(ctx, ArgText(argv[0]).toUpper());
}
void LCaseFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    ResultText(ctx, ArgText(argv[0]).toLower());
}
void LenFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    // The count is in QString units (UTF-16), not bytes: Len('è') is 1, although its UTF-8 form is
    // 2 bytes.
    sqlite3_result_int(ctx, ArgText(argv[0]).size());
}
void NzFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // Registered for both one and two arguments. Nz(NULL) gives 0, Nz(NULL, 'x') gives 'x', and a
    // non-NULL first argument is returned unchanged with its own type.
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
        // Numbers are turned into text by sqlite3_value_text before being appended. For example,
        // JetConcat('a', NULL, 3) gives 'a3', while JetConcat(NULL, NULL) gives NULL.
        out.append(reinterpret_cast<const char*>(sqlite3_value_text(argv[i])), sqlite3_value_bytes(argv[i]));
    }
    if (!any) return sqlite3_result_null(ctx);
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

void LikeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // like(pattern, text[, escape])
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    // Without a third argument the escape stays a null QChar, which is what LikeMatch receives in
    // that case.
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
    // Registering a function named like replaces SQLite's own LIKE operator on this connection.
    // That is why the pattern comes first and text second, and why "x LIKE y ESCAPE z" arrives
    // here with three arguments.
    sqlite3_result_int(ctx, LikeMatch(text, pattern, u"%", u'_', escape) ? 1 : 0);
}


[[noreturn]] void Fail(sqlite3* db, const QString& statement) {
    // Both the extended code and the message are read from the connection, so this must run before
    // any other SQLite call can overwrite them.
    throw DatabaseError::fromEngine(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)), statement);
}

class SqliteStatement final : public EngineStatement {
public:
    SqliteStatement(sqlite3* db, const QString& jetSql) : db_(db), jetSql_(jetSql) {
        const QString native = JetSql::translate(jetSql, JetSql::Dialect::SQLite);
        const QByteArray utf8 = native.toUtf8();
        const char* tail = nullptr;
        // tail points into utf8, which stays alive until the end of the constructor, where the
        // check on tail runs.
        const int rc = sqlite3_prepare_v2(db, utf8.constData(), utf8.size(), &stmt_, &tail);
        if (rc != SQLITE_OK) {
            // The message and code are read before sqlite3_finalize, because later calls can
            // change the connection's error state. The code falls back to rc when no extended code
            // is set.
            const QString message = QString::fromUtf8(sqlite3_errmsg(db));
            const int code = sqlite3_extended_errcode(db);
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            throw DatabaseError::fromEngine(code ? code : rc, message, jetSql);
        }
        // A successful prepare with no statement means the text held only whitespace or comments.
        if (!stmt_) throw DatabaseError(QStringLiteral("Istruzione SQL vuota"), jetSql);
        // Only one statement per text: anything after it would be silently ignored.
        for (const char* c = tail; c && *c; ++c) {
            // Only semicolons and whitespace may follow. "SELECT 1; " passes, while "SELECT 1;
            // SELECT 2" and even a trailing comment are rejected.
            if (*c == ';' || *c == ' ' || *c == '\t' || *c == '\r' || *c == '\n') continue;
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            throw DatabaseError(QStringLiteral("Il testo contiene più di un'istruzione SQL"), jetSql);
        }
    }
    ~SqliteStatement() override { sqlite3_finalize(stmt_); }

    // index is 1-based, as in SQLite. Each branch uses SQLITE_TRANSIENT so that SQLite copies
    // buffers that die at the end of their case.
    void bind(int index, const QVariant& value) override {
        int rc = SQLITE_OK;
        // An invalid QVariant and a null one both bind SQL NULL.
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
                // Dates go in as text produced by BindableDateText, so date values must always be
                // bound through this path to compare correctly with stored text.
                const QByteArray utf8 = BindableDateText(value).toUtf8();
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
        if (rc != SQLITE_OK) Fail(db_, jetSql_);
    }

    bool step() override {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) {
            // sqlite3_changes keeps the count from the last INSERT, UPDATE or DELETE on the
            // connection. A read-only statement therefore reports 0 rather than that earlier
            // count.
            changes_ = sqlite3_stmt_readonly(stmt_) ? 0 : sqlite3_changes(db_);
            return false;
        }
        const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
        // The message is read before the reset, and the reset leaves the statement ready to run
        // again after the throw.
        sqlite3_reset(stmt_);
        throw DatabaseError::fromEngine(rc, message, jetSql_);
    }

    void reset() override {
        sqlite3_reset(stmt_);
        // Bindings are cleared too, so a parameter not bound again runs as NULL instead of keeping
        // its old value.
        sqlite3_clear_bindings(stmt_);
    }

    int columnCount() override { return sqlite3_column_count(stmt_); }

    ColumnInfo columnInfo(int index) override {
        ColumnInfo info;
        // For an expression column, SQLite returns null for the table and origin names; these
        // become null QStrings.
        auto text = [](const char* s) { return s ? QString::fromUtf8(s) : QString(); };
        info.name = text(sqlite3_column_name(stmt_, index));
        info.table = text(sqlite3_column_table_name(stmt_, index));
        info.column = text(sqlite3_column_origin_name(stmt_, index));
        info.declaredType = text(sqlite3_column_decltype(stmt_, index));
        info.type = FieldTypeFromDeclared(info.declaredType);
        return info;
    }

    CellStorage storage(int index) const override {
        switch (sqlite3_column_type(stmt_, index)) {
        case SQLITE_INTEGER: return CellStorage::Integer;
        case SQLITE_FLOAT: return CellStorage::Real;
        case SQLITE_TEXT: return CellStorage::Text;
        case SQLITE_BLOB: return CellStorage::Blob;
        default: return CellStorage::Null;
        }
    }
    qint64 integer(int index) const override { return sqlite3_column_int64(stmt_, index); }
    double real(int index) const override { return sqlite3_column_double(stmt_, index); }
    QByteArrayView bytes(int index) const override {
        // The returned view points into SQLite's memory and is valid only until the next step,
        // reset or type conversion on this column. Text is read before its byte count, and a NULL
        // cell yields an empty view.
        if (sqlite3_column_type(stmt_, index) == SQLITE_BLOB) {
            const void* blob = sqlite3_column_blob(stmt_, index);
            return QByteArrayView(static_cast<const char*>(blob), sqlite3_column_bytes(stmt_, index));
        }
        const unsigned char* text = sqlite3_column_text(stmt_, index);
        return QByteArrayView(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt_, index));
    }
    int changes() const override { return changes_; }

private:
    sqlite3* db_;
    QString jetSql_;
    sqlite3_stmt* stmt_ = nullptr;
    int changes_ = 0;
};

class SqliteEngine final : public Engine {
public:
    explicit SqliteEngine(sqlite3* db) : db_(db) {}
    // sqlite3_close_v2 defers the actual close until every statement still open on the handle has
    // been finalized.
    ~SqliteEngine() override { sqlite3_close_v2(db_); }
    sqlite3* db() const { return db_; }

    JetSql::Dialect dialect() const override { return JetSql::Dialect::SQLite; }
    std::unique_ptr<EngineStatement> prepare(const QString& jetSql) override {
        return std::make_unique<SqliteStatement>(db_, jetSql);
    }
    void executeNativeScript(const QString& sql) override {
        char* error = nullptr;
        const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error);
        if (rc != SQLITE_OK) {
            const QString message = QString::fromUtf8(error ? error : "errore sconosciuto");
            sqlite3_free(error);
            throw DatabaseError::fromEngine(sqlite3_extended_errcode(db_) ? sqlite3_extended_errcode(db_) : rc, message);
        }
    }
    qint64 lastInsertId() override { return sqlite3_last_insert_rowid(db_); }
    Connection::InsertedRow insert(Connection& connection, const QString& jetSql, const QVariantList& params,
                                   const QString&) override {
        // The last parameter is not used. The key always comes back under the name rowid, read
        // right after the execute on the same connection.
        connection.execute(jetSql, params);
        return {QStringLiteral("rowid"), qlonglong(sqlite3_last_insert_rowid(db_))};
    }
    void setBusyTimeout(int milliseconds) override { sqlite3_busy_timeout(db_, milliseconds); }
    // One writer at a time across workstations, taken at the start.
    void begin() override { executeNativeScript(QStringLiteral("BEGIN IMMEDIATE")); }
    // The read lock taken at the first read holds until the end.
    void beginSnapshot() override { executeNativeScript(QStringLiteral("BEGIN DEFERRED")); }
    void commit() override { executeNativeScript(QStringLiteral("COMMIT")); }
    void rollback() override {
        // ROLLBACK outside a transaction is an error in SQLite, so it is skipped when autocommit
        // is on.
        if (inTransaction()) executeNativeScript(QStringLiteral("ROLLBACK"));
    }
    bool inTransaction() const override { return !sqlite3_get_autocommit(db_); }

    QString primaryKey(const QString& table) override {
        SqliteStatement st(db_, QStringLiteral("SELECT name, pk FROM pragma_table_info(?)"));
        st.bind(1, table);
        QString pk;
        int pkCount = 0;
        while (st.step()) {
            if (st.integer(1) > 0) {
                pk = QString::fromUtf8(st.bytes(0));
                ++pkCount;
            }
        }
        return pkCount == 1 ? pk : QString();  // composite keys are not written through datasets
    }
    QStringList tableNames() override {
        // The underscore is a wildcard in LIKE, so it is escaped with "|" to exclude only tables
        // whose names start with "sqlite_".
        return column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite|_%' ESCAPE '|' ORDER BY name"), {});
    }
    QStringList columnNames(const QString& table) override {
        return column(QStringLiteral("SELECT name FROM pragma_table_info(?)"), table);
    }
    qint64 counter(const QString& table) override {
        SqliteStatement st(db_, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"));
        st.bind(1, table);
        // A table that never received an AUTOINCREMENT row has no line in sqlite_sequence, so the
        // counter reads 0.
        return st.step() ? st.integer(0) : 0;
    }
    void setCounter(const QString& table, qint64 value) override {
        SqliteStatement update(db_, QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = ?"));
        update.bind(1, value);
        update.bind(2, table);
        update.step();
        // When no line was updated, the table has no sequence entry yet, so one is inserted with
        // the value.
        if (update.changes() > 0) return;
        SqliteStatement insert(db_, QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"));
        insert.bind(1, table);
        insert.bind(2, value);
        insert.step();
    }
    QStringList integrityProblems() override {
        QStringList problems;
        for (const QString& line : column(QStringLiteral("PRAGMA integrity_check"), {}))
            if (line != QLatin1String("ok")) problems << line;
        return problems;
    }

private:
    QStringList column(const QString& sql, const QString& parameter) {
        SqliteStatement st(db_, sql);
        // A null QString, as tableNames passes with {}, means "no parameter"; an empty but
        // non-null string is still bound.
        if (!parameter.isNull()) st.bind(1, parameter);
        QStringList out;
        while (st.step()) out << QString::fromUtf8(st.bytes(0));
        return out;
    }

    sqlite3* db_;
};

void RegisterFunctions(sqlite3* db) {
    struct Fn {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
        bool deterministic;
    };
    // Nz and like appear twice because SQLite registers functions per argument count; -1 accepts
    // any count. Now and Date are not deterministic, so SQLite will not treat their results as
    // constant.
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
        // On failure the function name stands in the error where a statement text would go.
        if (sqlite3_create_function_v2(db, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail(db, QString::fromUtf8(f.name));
    }
}

}  // namespace

std::unique_ptr<Engine> OpenFileEngine(const QString& path, Connection::OpenMode mode) {
    // Without SQLITE_OPEN_CREATE SQLite would refuse a missing file anyway; this check gives a
    // clearer message first.
    if (mode == Connection::OpenMode::Existing && !QFileInfo(path).isFile())
        throw DatabaseError(QStringLiteral("Il file del database non esiste: %1").arg(path));
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX;
    if (mode == Connection::OpenMode::CreateIfMissing) flags |= SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A null handle after a failed open means SQLite could not allocate one. Otherwise the
        // handle must still be closed.
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close(db);
        throw DatabaseError(QStringLiteral("Impossibile aprire il database %1: %2").arg(path, message));
    }
    // The engine takes ownership here, so any throw below closes the handle through its
    // destructor.
    auto engine = std::make_unique<SqliteEngine>(db);
    // Other workstations may hold the file for a moment.
    sqlite3_busy_timeout(db, 10000);
    sqlite3_extended_result_codes(db, 1);
    RegisterFunctions(db);
    // A file that is not a database is refused here, not at the first query.
    char* error = nullptr;
    // Opening is lazy in SQLite. This read forces the file header to be checked.
    if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : "errore sconosciuto");
        sqlite3_free(error);
        throw DatabaseError(QStringLiteral("Impossibile aprire il database %1: %2").arg(path, message));
    }
    return engine;
}

void BackupFileEngine(Engine& engine, const QString& destination) {
    auto* source = dynamic_cast<SqliteEngine*>(&engine);
    // A page copy needs the SQLite handle, so any other engine is refused.
    if (!source) throw DatabaseError(QStringLiteral("La copia pagina per pagina vale solo per un archivio su file"));
    sqlite3* target = nullptr;
    if (sqlite3_open_v2(destination.toUtf8().constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(target));
        sqlite3_close(target);
        throw DatabaseError(QStringLiteral("Impossibile creare la copia %1: %2").arg(destination, message));
    }
    sqlite3_backup* b = sqlite3_backup_init(target, "main", source->db(), "main");
    int rc = SQLITE_OK;
    if (b) {
        // Whole copy in one step: the source is read-locked only meanwhile,
        // so the copy is one consistent state of the archive.
        do {
            // A step of -1 copies all remaining pages at once. On BUSY or LOCKED the loop waits 50
            // ms and tries again; it stops at DONE or any other error.
            rc = sqlite3_backup_step(b, -1);
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(50);
        } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
        sqlite3_backup_finish(b);
    }
    // Read before closing target, since the message belongs to that handle. A null b or an rc
    // other than DONE removes the partial copy.
    const QString message = QString::fromUtf8(sqlite3_errmsg(target));
    sqlite3_close(target);
    if (!b || rc != SQLITE_DONE) {
        QFile::remove(destination);
        throw DatabaseError(QStringLiteral("Copia non riuscita: %1").arg(message));
    }
}
