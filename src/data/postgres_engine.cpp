// The server archive: PostgreSQL through libpq. Statements arrive in Jet SQL
// and are translated to the server's dialect; results come back as text and
// are read like the file engine's cells.

#include "archive.h"
#include "database_error.h"
#include "engine.h"
#include "log.h"

#include <QHash>
#include <QLocale>
#include <QUrl>
#include <cstdlib>
#include <libpq-fe.h>

namespace {

// These are PostgreSQL's built-in type OIDs as PQftype reports them; execute maps them to cell
// storage kinds, and any other type is read as text.
constexpr Oid kBoolOid = 16, kByteaOid = 17, kInt8Oid = 20, kInt2Oid = 21, kInt4Oid = 23, kOidOid = 26,
              kFloat4Oid = 700, kFloat8Oid = 701, kNumericOid = 1700;

// The archive's names as its schema spells them; the server keeps them in lower case.
const QHash<QString, QString>& SchemaSpellings() {
    // Built once from the archive's schema script on first use and shared by every session in the
    // process.
    static const QHash<QString, QString> spellings = JetSql::nameSpellings(Archive::schemaSql());
    return spellings;
}

// Turns a lower-case name from the server back into the program's spelling. The statement's own
// spelling wins, then the schema's, and a name found in neither map is returned as given.
QString Spelt(const QString& lower, const QHash<QString, QString>* statement = nullptr) {
    if (statement) {
        auto it = statement->constFind(lower);
        if (it != statement->constEnd()) return *it;
    }
    auto it = SchemaSpellings().constFind(lower);
    return it != SchemaSpellings().constEnd() ? *it : lower;
}

// The declared type the rest of the program reads, as the file schema writes it.
QString DeclaredType(const QString& serverType) {
    if (serverType == QLatin1String("yesno") || serverType == QLatin1String("bool")) return QStringLiteral("BOOLEAN");
    if (serverType == QLatin1String("citext") || serverType == QLatin1String("text") || serverType == QLatin1String("varchar") ||
        serverType == QLatin1String("bpchar"))
        return QStringLiteral("TEXT");
    if (serverType.startsWith(QLatin1String("timestamp")) || serverType == QLatin1String("date")) return QStringLiteral("DATETIME");
    if (serverType == QLatin1String("numeric")) return QStringLiteral("CURRENCY");
    if (serverType.startsWith(QLatin1String("int"))) return QStringLiteral("INTEGER");
    if (serverType.startsWith(QLatin1String("float"))) return QStringLiteral("REAL");
    if (serverType == QLatin1String("bytea")) return QStringLiteral("BLOB");
    return {};
}

// The server's SQLSTATE in the terms the user messages are written for.
DatabaseError ServerError(const PGresult* result, PGconn* conn, const QString& statement) {
    // A null result gives no SQLSTATE, and the message is then taken from the connection; an empty
    // result message also falls back to the connection's.
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QString sqlstate = QString::fromLatin1(state ? state : "");
    QString message = QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(conn)).trimmed();
    if (message.isEmpty()) message = QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    return DatabaseError::fromServer(sqlstate, message, statement);
}

// Owns one PGresult and clears it in its destructor. It is move-only so that a result has one
// owner; move assignment swaps, so the old result is cleared when the moved-from object dies.
struct PgResult {
    PGresult* r = nullptr;
    PgResult() = default;
    explicit PgResult(PGresult* result) : r(result) {}
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;
    PgResult(PgResult&& o) noexcept : r(o.r) { o.r = nullptr; }
    PgResult& operator=(PgResult&& o) noexcept {
        std::swap(r, o.r);
        return *this;
    }
    ~PgResult() { PQclear(r); }
};

struct ColumnOrigin {
    QString name;  // lower case, as the server has it
    QString type;  // the server's type name (a domain by its own name)
};
// One table or view of the current schema as read from the catalog, with its columns keyed by
// attnum, which is the number PQftablecol returns.
struct TableShape {
    QString name;
    QHash<int, ColumnOrigin> columns;  // by column number
};

// One server session, shared by the engine and its statements so that a
// statement outliving the connection never touches a closed one.
struct Session {
    PGconn* conn = nullptr;
    // tables is filled only by readTables; preparedCount numbers this connection's prepared
    // statements so that their names never repeat.
    QHash<Oid, TableShape> tables;
    bool tablesRead = false;
    int preparedCount = 0;
    ~Session() { PQfinish(conn); }

    // Runs a whole text with PQexec and throws on any status other than command-done or
    // rows-returned. When jetText is given, the error names it instead of the translated text.
    PgResult run(const QString& sql, const QString& jetText = {}) {
        PgResult res(PQexec(conn, sql.toUtf8().constData()));
        const ExecStatusType status = PQresultStatus(res.r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw ServerError(res.r, conn, jetText.isEmpty() ? sql : jetText);
        return res;
    }

    // Reads every live column of every table, partitioned table and view in the current schema in
    // one query; each row adds one column, so a five-column table is met five times. Dropped
    // columns and system columns (attnum 0 or less) are excluded so the numbers match PQftablecol.
    void readTables() {
        tables.clear();
        PgResult res = run(QStringLiteral(
            "SELECT c.oid, c.relname, a.attnum, a.attname, t.typname FROM pg_class c "
            "JOIN pg_namespace n ON n.oid = c.relnamespace "
            "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
            "JOIN pg_type t ON t.oid = a.atttypid "
            "WHERE c.relkind IN ('r', 'p', 'v') AND n.nspname = current_schema()"));
        for (int i = 0; i < PQntuples(res.r); ++i) {
            // The catalog's oid arrives as text, because results come back in text format.
            const Oid oid = Oid(std::strtoul(PQgetvalue(res.r, i, 0), nullptr, 10));
            TableShape& shape = tables[oid];
            shape.name = QString::fromUtf8(PQgetvalue(res.r, i, 1));
            shape.columns.insert(std::atoi(PQgetvalue(res.r, i, 2)),
                                 {QString::fromUtf8(PQgetvalue(res.r, i, 3)), QString::fromUtf8(PQgetvalue(res.r, i, 4))});
        }
        tablesRead = true;
    }

    // Reads the catalog on first use, and once more when an oid is unknown; an oid still absent
    // gives null. The pointer stays valid only until the next readTables.
    const TableShape* table(Oid oid) {
        if (!tablesRead) readTables();
        auto it = tables.constFind(oid);
        if (it == tables.constEnd()) {
            readTables();  // made after the connection was opened
            it = tables.constFind(oid);
        }
        return it == tables.constEnd() ? nullptr : &*it;
    }
};

class PgStatement final : public EngineStatement {
public:
    PgStatement(std::shared_ptr<Session> session, const QString& jetSql)
        : session_(std::move(session)), jetSql_(jetSql) {
        // Translated once, at construction. Every parameter starts in text format with type 0,
        // which leaves the server to infer its type.
        native_ = JetSql::translate(jetSql, JetSql::Dialect::PostgreSQL).toUtf8();
        const int count = JetSql::parameterCount(jetSql);
        values_.resize(count);
        types_.assign(count, 0);
        formats_.assign(count, 0);
        // A text holding more than one statement is refused before it can run.
        if (JetSql::splitStatements(jetSql).size() > 1)
            throw DatabaseError(QStringLiteral("Il testo contiene più di un'istruzione SQL"), jetSql);
    }
    ~PgStatement() override {
        // A statement prepared on the server releases its name there; the shared session keeps the
        // connection open so this call always has one.
        if (!prepared_.isEmpty()) PQclear(PQexec(session_->conn, ("DEALLOCATE " + prepared_).constData()));
    }

    void bind(int index, const QVariant& value) override {
        // Indices are 1-based as in the Jet text, so index 1 fills slot 0.
        if (index < 1 || index > int(values_.size()))
            throw DatabaseError(QStringLiteral("Parametro %1 fuori intervallo").arg(index), jetSql_);
        const size_t i = size_t(index - 1);
        // Each bind resets the format to text; only a byte array switches it to binary.
        formats_[i] = 0;
        // An empty slot becomes a null pointer at execute, which libpq sends as SQL NULL.
        if (!value.isValid() || value.isNull()) {
            values_[i].reset();
            return;
        }
        switch (value.metaType().id()) {
        // Booleans are sent as "1" and "0", which the server accepts as boolean text.
        case QMetaType::Bool: values_[i] = QByteArray(value.toBool() ? "1" : "0"); break;
        case QMetaType::Double:
        // The shortest text that reads back as the same double: 0.1 stays
        // "0.1", so it still equals the 0.1000 a currency column holds.
        case QMetaType::Float: values_[i] = QByteArray::number(value.toDouble(), 'g', QLocale::FloatingPointShortest); break;
        // Raw bytes go in binary format with the bytea type, so they need no escaping.
        case QMetaType::QByteArray:
            values_[i] = value.toByteArray();
            formats_[i] = 1;
            types_[i] = kByteaOid;
            break;
        case QMetaType::QDateTime:
        case QMetaType::QDate: values_[i] = BindableDateText(value).toUtf8(); break;
        default: values_[i] = value.toString().toUtf8(); break;
        }
    }

    // Runs the statement on the first call and afterwards walks the buffered rows. With rows_ = 2
    // the calls return true, true, false, and row_ is left at rows_ after the end.
    bool step() override {
        if (!executed_) execute();
        if (row_ + 1 < rows_) {
            ++row_;
            return true;
        }
        row_ = rows_;
        return false;
    }

    // Drops the result and every bound value so that the next step runs again. The prepared name
    // and the run count survive, so the second run goes through a prepared statement.
    void reset() override {
        executed_ = false;
        result_ = PgResult();
        row_ = -1;
        rows_ = 0;
        for (auto& v : values_) v.reset();
    }

    // Runs the statement first if needed, because PQnfields needs a result.
    int columnCount() override {
        if (!executed_) execute();
        return PQnfields(result_.r);
    }

    // The result name is respelt from the statement, then the schema. Only a column that comes
    // straight from a table gets its table, column and declared type from the catalog; a computed
    // column keeps an empty declared type.
    ColumnInfo columnInfo(int index) override {
        if (!executed_) execute();
        // The statement's spellings are computed on first use and then kept.
        if (!spellings_) spellings_ = JetSql::nameSpellings(jetSql_);
        ColumnInfo info;
        info.name = Spelt(QString::fromUtf8(PQfname(result_.r, index)), &*spellings_);
        const Oid table = PQftable(result_.r, index);
        if (table != InvalidOid) {
            if (const TableShape* shape = session_->table(table)) {
                auto column = shape->columns.constFind(PQftablecol(result_.r, index));
                if (column != shape->columns.constEnd()) {
                    info.table = Spelt(shape->name);
                    info.column = Spelt(column->name);
                    info.declaredType = DeclaredType(column->type);
                }
            }
        }
        info.type = FieldTypeFromDeclared(info.declaredType);
        return info;
    }

    CellStorage storage(int index) const override {
        // Null is checked cell by cell; otherwise the kind is the column's own, fixed from its
        // server type at execute.
        if (PQgetisnull(result_.r, row_, index)) return CellStorage::Null;
        return kinds_[size_t(index)];
    }
    qint64 integer(int index) const override {
        const char* v = PQgetvalue(result_.r, row_, index);
        // Boolean cells arrive in text format as "t" or "f" and read as 1 and 0; any other text is
        // parsed as a decimal number.
        if (v[0] == 't') return 1;
        if (v[0] == 'f') return 0;
        return std::strtoll(v, nullptr, 10);
    }
    double real(int index) const override {
        const char* v = PQgetvalue(result_.r, row_, index);
        if (v[0] == 't') return 1;
        if (v[0] == 'f') return 0;
        return std::strtod(v, nullptr);
    }
    QByteArrayView bytes(int index) const override {
        const char* v = PQgetvalue(result_.r, row_, index);
        // Cells that are not bytea are viewed in place and stay valid while the result lives.
        // bytea text is unescaped into blob_, which the next call overwrites, so that view must be
        // used first.
        if (kinds_[size_t(index)] != CellStorage::Blob) return QByteArrayView(v, PQgetlength(result_.r, row_, index));
        size_t length = 0;
        unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &length);
        blob_ = QByteArray(reinterpret_cast<const char*>(raw), qsizetype(length));
        PQfreemem(raw);
        return blob_;
    }
    int changes() const override { return changes_; }

private:
    void execute() {
        // libpq takes parallel arrays in which a null pointer marks a null parameter; lengths
        // matter only for binary parameters.
        std::vector<const char*> values(values_.size());
        std::vector<int> lengths(values_.size());
        for (size_t i = 0; i < values_.size(); ++i) {
            values[i] = values_[i] ? values_[i]->constData() : nullptr;
            lengths[i] = values_[i] ? int(values_[i]->size()) : 0;
        }
        const int n = int(values_.size());
        PGconn* conn = session_->conn;
        // Run again and again (a row at a time): parsed and planned once.
        if (runs_ == 1 && prepared_.isEmpty()) {
            // Named from the session counter, so the statements of one connection get distinct
            // names such as "q1" and "q2". The name is kept only after preparing succeeds.
            const QByteArray name = "q" + QByteArray::number(++session_->preparedCount);
            PgResult prep(PQprepare(conn, name.constData(), native_.constData(), n, types_.data()));
            if (PQresultStatus(prep.r) != PGRES_COMMAND_OK) throw ServerError(prep.r, conn, jetSql_);
            prepared_ = name;
        }
        // Until a statement is prepared, the text runs unnamed with the same arrays. The final 0
        // asks for results in text format, which every reader above relies on.
        result_ = PgResult(prepared_.isEmpty()
                               ? PQexecParams(conn, native_.constData(), n, types_.data(), values.data(), lengths.data(),
                                              formats_.data(), 0)
                               : PQexecPrepared(conn, prepared_.constData(), n, values.data(), lengths.data(), formats_.data(), 0));
        // Counted even when the run fails, so a failed first run still leads to preparing on the
        // next one.
        ++runs_;
        const ExecStatusType status = PQresultStatus(result_.r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            // The error is built before the failed result is released, because its message is read
            // from that result.
            const DatabaseError error = ServerError(result_.r, conn, jetSql_);
            result_ = PgResult();
            throw error;
        }
        executed_ = true;
        row_ = -1;
        rows_ = PQntuples(result_.r);
        // PQcmdTuples gives the affected row count as text. A statement that returns rows,
        // including one with RETURNING, reports 0 changes.
        changes_ = status == PGRES_COMMAND_OK ? std::atoi(PQcmdTuples(result_.r)) : 0;
        const int columns = PQnfields(result_.r);
        kinds_.resize(size_t(columns));
        // Booleans and oids read as integers and numeric as real, so a currency value goes through
        // strtod.
        for (int i = 0; i < columns; ++i) {
            switch (PQftype(result_.r, i)) {
            case kBoolOid:
            case kInt2Oid:
            case kInt4Oid:
            case kInt8Oid:
            case kOidOid: kinds_[size_t(i)] = CellStorage::Integer; break;
            case kFloat4Oid:
            case kFloat8Oid:
            case kNumericOid: kinds_[size_t(i)] = CellStorage::Real; break;
            case kByteaOid: kinds_[size_t(i)] = CellStorage::Blob; break;
            default: kinds_[size_t(i)] = CellStorage::Text; break;
            }
        }
    }

    std::shared_ptr<Session> session_;
    QString jetSql_;
    QByteArray native_;
    std::vector<std::optional<QByteArray>> values_;
    std::vector<Oid> types_;
    std::vector<int> formats_;
    QByteArray prepared_;
    int runs_ = 0;
    bool executed_ = false;
    PgResult result_;
    int row_ = -1;
    int rows_ = 0;
    int changes_ = 0;
    std::vector<CellStorage> kinds_;
    std::optional<QHash<QString, QString>> spellings_;
    mutable QByteArray blob_;
};

class PgEngine final : public Engine {
public:
    // Shares its session with every statement it prepares.
    explicit PgEngine(std::shared_ptr<Session> session) : session_(std::move(session)) {}

    JetSql::Dialect dialect() const override { return JetSql::Dialect::PostgreSQL; }
    std::unique_ptr<EngineStatement> prepare(const QString& jetSql) override {
        return std::make_unique<PgStatement>(session_, jetSql);
    }
    void executeNativeScript(const QString& sql) override { session_->run(sql); }

    // Returns 0 when lastval() fails, as it does before any sequence value in this session.
    qint64 lastInsertId() override {
        // lastval() fails before the session's first key; inside a
        // transaction that failure must not spoil the transaction.
        const bool inside = inTransaction();
        if (inside) session_->run(QStringLiteral("SAVEPOINT quorvix_identity"));
        // Run directly rather than through run(), so a failure gives 0 instead of throwing.
        PgResult res(PQexec(session_->conn, "SELECT lastval()"));
        const bool ok = PQresultStatus(res.r) == PGRES_TUPLES_OK;
        const qint64 id = ok ? std::strtoll(PQgetvalue(res.r, 0, 0), nullptr, 10) : 0;
        if (inside) session_->run(ok ? QStringLiteral("RELEASE SAVEPOINT quorvix_identity")
                                     : QStringLiteral("ROLLBACK TO SAVEPOINT quorvix_identity"));
        return id;
    }

    // Without a key column the insert only runs. With one, RETURNING [key] is appended in Jet
    // brackets for the translator, and the first returned cell is the new key, or null when no row
    // comes back.
    Connection::InsertedRow insert(Connection& connection, const QString& jetSql, const QVariantList& params,
                                   const QString& keyColumn) override {
        if (keyColumn.isEmpty()) {
            connection.execute(jetSql, params);
            return {};
        }
        const QueryResult r = connection.query(jetSql + QStringLiteral(" RETURNING [") + keyColumn + u']', params);
        return {keyColumn, r.rows.isEmpty() ? QVariant() : r.rows.first().value(0)};
    }

    void setBusyTimeout(int milliseconds) override {
        // lock_timeout bounds the wait for locks; negative values become 0, which the server reads
        // as no limit.
        session_->run(QStringLiteral("SET lock_timeout = %1").arg(qMax(0, milliseconds)));
    }

    // One writer transaction at a time on the archive, as with the file
    // engine: a number computed and stored in a transaction (a receipt's)
    // cannot be computed by two workstations at once.
    void begin() override {
        session_->run(QStringLiteral("BEGIN"));
        try {
            // The advisory lock belongs to the transaction and is released by its commit or
            // rollback. If waiting for it fails, the transaction just begun is rolled back without
            // throwing again, and the first error is passed on.
            session_->run(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kWriterLock));
        } catch (...) {
            PQclear(PQexec(session_->conn, "ROLLBACK"));
            throw;
        }
    }
    // A read-only snapshot: every query in it sees the data as of its first query. It takes no
    // writer lock, so readers do not wait for the writer.
    void beginSnapshot() override { session_->run(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")); }
    void commit() override { session_->run(QStringLiteral("COMMIT")); }
    void rollback() override {
        // Rolls back only inside a transaction, so a rollback with none open does nothing.
        if (inTransaction()) session_->run(QStringLiteral("ROLLBACK"));
    }
    // Any status other than idle counts, including a failed transaction that is waiting for its
    // rollback.
    bool inTransaction() const override { return PQtransactionStatus(session_->conn) != PQTRANS_IDLE; }

    // Gives a name only when the primary key has exactly one column; a composite key or no key
    // gives an empty string. to_regclass gives null for an unknown table, so no rows come back.
    QString primaryKey(const QString& table) override {
        const QStringList keys = names(QStringLiteral(
            "SELECT a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = ANY(i.indkey) "
            "WHERE i.indisprimary AND i.indrelid = to_regclass(%1)").arg(Literal(Quoted(table))));
        return keys.size() == 1 ? keys.first() : QString();
    }
    QStringList tableNames() override {
        // Lists only the base tables of the current schema, sorted, in the archive's spelling.
        return names(QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = current_schema() ORDER BY tablename"));
    }
    QStringList columnNames(const QString& table) override {
        return names(QStringLiteral("SELECT attname FROM pg_attribute WHERE attrelid = to_regclass(%1) AND attnum > 0 "
                                    "AND NOT attisdropped ORDER BY attnum").arg(Literal(Quoted(table))));
    }

    // Gives the last number the table's key sequence handed out. It is 0 when the table has no
    // serial key or when is_called is false, which means the sequence has not yet handed out its
    // first value.
    qint64 counter(const QString& table) override {
        const QString sequence = sequenceOf(table);
        if (sequence.isEmpty()) return 0;
        PgResult res = session_->run(QStringLiteral("SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM %1").arg(sequence));
        return std::strtoll(PQgetvalue(res.r, 0, 0), nullptr, 10);
    }
    // A value of 0 or less becomes setval(seq, 1, false), so the next key is 1; a value of 7
    // becomes setval(seq, 7, true), so the next key is 8.
    void setCounter(const QString& table, qint64 value) override {
        const QString sequence = sequenceOf(table);
        // A table without a serial key is left alone.
        if (sequence.isEmpty()) return;
        // A sequence starts at 1: "nothing given out yet" is 1, not yet called.
        session_->run(QStringLiteral("SELECT setval(%1, %2, %3)")
                          .arg(Literal(sequence))
                          .arg(qMax<qint64>(value, 1))
                          .arg(value > 0 ? QStringLiteral("true") : QStringLiteral("false")));
    }

    QStringList integrityProblems() override {
        // A counter behind the keys already stored would give out a key twice.
        QStringList problems;
        for (const QString& table : tableNames()) {
            const QString key = primaryKey(table);
            if (key.isEmpty() || sequenceOf(table).isEmpty()) continue;
            // Names are quoted in lower case, as the server stores them; an empty table counts as
            // a highest key of 0.
            PgResult res = session_->run(QStringLiteral("SELECT coalesce(max(%1), 0) FROM %2").arg(Quoted(key), Quoted(table)));
            const qint64 highest = std::strtoll(PQgetvalue(res.r, 0, 0), nullptr, 10);
            const qint64 given = counter(table);
            // A counter equal to the highest key passes, because the next key is one more than it.
            if (given < highest)
                problems << QStringLiteral("il contatore di %1 (%2) è indietro rispetto alla chiave più alta (%3)")
                                .arg(table).arg(given).arg(highest);
        }
        return problems;
    }

private:
    // A fixed key for pg_advisory_xact_lock; every workstation must use the same value for the
    // lock to keep writers apart.
    static constexpr qint64 kWriterLock = 0x51756f7276;  // the archive's one writer lock

    // Lower-cases the name and doubles any embedded double quotes, giving a quoted identifier that
    // matches the server's lower-case names.
    static QString Quoted(const QString& name) {
        QString n = name.toLower();
        n.replace(u'"', QLatin1String("\"\""));
        return u'"' + n + u'"';
    }
    // Makes a SQL string literal by doubling single quotes; table and sequence names reach
    // text-taking catalog functions this way.
    static QString Literal(const QString& text) {
        QString t = text;
        t.replace(u'\'', QLatin1String("''"));
        return u'\'' + t + u'\'';
    }
    // Runs the query and respells the first column of each row.
    QStringList names(const QString& sql) {
        PgResult res = session_->run(sql);
        QStringList out;
        for (int i = 0; i < PQntuples(res.r); ++i) out << Spelt(QString::fromUtf8(PQgetvalue(res.r, i, 0)));
        return out;
    }
    // Finds the sequence behind the table's single-column key through pg_get_serial_sequence. A
    // null answer, as for a key with no sequence, gives an empty string.
    QString sequenceOf(const QString& table) {
        const QString key = primaryKey(table);
        if (key.isEmpty()) return {};
        PgResult res = session_->run(
            QStringLiteral("SELECT pg_get_serial_sequence(%1, %2)").arg(Literal(Quoted(table)), Literal(key.toLower())));
        return PQgetisnull(res.r, 0, 0) ? QString() : QString::fromUtf8(PQgetvalue(res.r, 0, 0));
    }

    std::shared_ptr<Session> session_;
};

}  // namespace

// Opens one session to the database named by address. The password is left out when it is empty,
// and connect_timeout gives up after 10 seconds. On failure the engine's text goes to the log and
// the user gets one of three Italian messages, chosen from libpq's password state and the text of
// the error.
std::unique_ptr<Engine> OpenServerEngine(const QString& address, const QString& password) {
    const QByteArray dbname = address.toUtf8();
    const QByteArray secret = password.toUtf8();
    // Dates in the archive's own text form; a lock held by another
    // workstation is waited for, then reported, as with the file engine.
    const char* keys[] = {"dbname", "password", "connect_timeout", "application_name", "client_encoding", "options", nullptr};
    const char* values[] = {dbname.constData(), password.isEmpty() ? nullptr : secret.constData(), "10", "Quorvix", "UTF8",
                            "-c DateStyle=ISO,YMD -c lock_timeout=10000 -c TimeZone=UTC", nullptr};
    auto session = std::make_shared<Session>();
    // The final 1 lets dbname be expanded, so address may also be a full connection string or URI.
    session->conn = PQconnectdbParams(keys, values, 1);
    if (!session->conn || PQstatus(session->conn) != CONNECTION_OK) {
        const QString detail = session->conn ? QString::fromUtf8(PQerrorMessage(session->conn)).trimmed() : QString();
        Log::error(QStringLiteral("Collegamento a %1 non riuscito: %2").arg(address, detail));
        // This is checked before the "does not exist" test below, because a missing role's message
        // also contains those words.
        const bool refused = session->conn && (PQconnectionNeedsPassword(session->conn) ||
                                               detail.contains(QLatin1String("password authentication failed")) ||
                                               detail.contains(QLatin1String("no password supplied")) ||
                                               (detail.contains(QLatin1String("role \"")) && detail.contains(QLatin1String("does not exist"))));
        if (refused)
            throw DatabaseError(QStringLiteral("Il server dell'archivio %1 non ha accettato l'utente o la password.").arg(address));
        if (detail.contains(QLatin1String("does not exist")))
            throw DatabaseError(QStringLiteral("Sul server non esiste l'archivio %1.").arg(address));
        throw DatabaseError(QStringLiteral("Impossibile collegarsi al server dell'archivio %1: il server non risponde.").arg(address));
    }
    const char* encoding = PQparameterStatus(session->conn, "client_encoding");
    // Cells and names are read with fromUtf8, so any other client encoding is refused.
    if (!encoding || QByteArray(encoding) != "UTF8")
        throw DatabaseError(QStringLiteral("Il collegamento al server %1 non usa la codifica UTF-8.").arg(address));
    return std::make_unique<PgEngine>(std::move(session));
}
