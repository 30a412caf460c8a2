/*
 * Creates, checks, backs up and copies the program's archive, either as a file engine or on a
 * server. The schema, the seed statements and the reference CSVs come from embedded resources.
 * Create and copy refuse an existing file or a destination that already has tables, and a file
 * they made is deleted again if they fail. A copy first plans which tables and extra columns to
 * carry. It then reads one snapshot of the source and writes everything inside one transaction on
 * the destination, using multi-row inserts, and keeps each key counter at least as high as the
 * source's.
 */
#include "archive.h"

#include "database_error.h"
#include "engine.h"
#include "jet_sql.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

// Reads a whole embedded resource under :/quorvix/; a missing resource throws a DatabaseError that
// names it.
QByteArray Resource(const QString& name) {
    QFile f(QStringLiteral(":/quorvix/") + name);
    if (!f.open(QIODevice::ReadOnly)) throw DatabaseError(QStringLiteral("Risorsa mancante: %1").arg(name));
    return f.readAll();
}

// RFC 4180 records of a UTF-8 text.
QList<QStringList> ParseCsv(const QByteArray& bytes) {
    const QString text = QString::fromUtf8(bytes);
    QList<QStringList> records;
    QStringList record;
    QString field;
    // A quote opens a quoted field only as the field's first character; anywhere else it is kept
    // as text. Inside quotes, a doubled quote stands for one quote, and commas and line breaks are
    // part of the field. Example: a,"b""c" gives the two fields a and b"c.
    bool quoted = false, fieldStarted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text[i + 1] == u'"') {
                    field.append(u'"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field.append(c);
            }
        } else if (c == u'"' && !fieldStarted) {
            quoted = fieldStarted = true;
        } else if (c == u',') {
            record << field;
            field.clear();
            fieldStarted = false;
        } else if (c == u'\n' || c == u'\r') {
            // CR, LF or CRLF each end one record, so a blank line gives a record with a single
            // empty field.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            record << field;
            records << record;
            record.clear();
            field.clear();
            fieldStarted = false;
        } else {
            field.append(c);
            fieldStarted = true;
        }
    }
    // The last record is kept even without a final line break, unless nothing at all followed the
    // last break.
    if (fieldStarted || !record.isEmpty()) {
        record << field;
        records << record;
    }
    return records;
}

struct Reference {
    const char* table;
    const char* file;
};
// populate fills each of these tables from its CSV, in this order.
const Reference kReferences[] = {
    {"regioni", "reference/regioni.csv"},     {"Province", "reference/province.csv"},
    {"Comuni", "reference/comuni.csv"},       {"Indirizzi", "reference/indirizzi.csv"},
    {"Nazioni", "reference/nazioni.csv"},     {"Mesi", "reference/mesi.csv"},
};

// Any table at all counts as not empty, so create and copy never write into an archive that
// already exists.
void RefuseNonEmpty(Connection& connection) {
    if (!connection.tableNames().isEmpty())
        throw DatabaseError(QStringLiteral("L'archivio di destinazione %1 non è vuoto: non viene sovrascritto").arg(connection.path()));
}

// The Jet type that gives a column of this kind on either engine.
QString JetType(FieldType type) {
    switch (type) {
    case FieldType::Integer: return QStringLiteral("LONG");
    case FieldType::Float: return QStringLiteral("DOUBLE");
    case FieldType::Currency: return QStringLiteral("CURRENCY");
    case FieldType::Boolean: return QStringLiteral("YESNO");
    case FieldType::DateTime: return QStringLiteral("DATETIME");
    case FieldType::Blob: return QStringLiteral("LONGBINARY");
    // Every kind not listed above becomes TEXT.
    default: return QStringLiteral("TEXT");
    }
}

struct TableCopy {
    QString name;
    QList<std::pair<QString, QString>> extraColumns;  // added to the archive after its creation: name, Jet type
};

// What a copy carries: every table of the archive's schema with every column
// of the source, those added later (an update script's) included. A table
// the schema does not know stops the copy before anything is written.
QList<TableCopy> CopyPlan(Connection& source) {
    // The schema is built in a throwaway in-memory archive only to learn its table and column
    // names, which are then compared without letter case.
    Connection expected;
    expected.open(QStringLiteral(":memory:"), Connection::OpenMode::CreateIfMissing);
    expected.executeNativeScript(Archive::schemaSql());
    QHash<QString, QSet<QString>> known;
    for (const QString& table : expected.tableNames()) {
        QSet<QString>& columns = known[table.toLower()];
        for (const QString& c : expected.columnNames(table)) columns.insert(c.toLower());
    }
    QList<TableCopy> plan;
    QStringList unknown;
    for (const QString& table : source.tableNames()) {
        auto it = known.constFind(table.toLower());
        if (it == known.constEnd()) {
            unknown << table;
            continue;
        }
        TableCopy copy{table, {}};
        // Selecting no rows still reports every column of the source with its kind.
        Statement probe(source, QStringLiteral("SELECT * FROM [%1] WHERE 1 = 0").arg(table));
        for (int i = 0; i < probe.columnCount(); ++i) {
            const ColumnInfo info = probe.columnInfo(i);
            if (!it->contains(info.name.toLower())) copy.extraColumns.append({info.name, JetType(info.type)});
        }
        plan << copy;
    }
    // All unknown tables are named in one error, raised before copy opens its transaction.
    if (!unknown.isEmpty())
        throw DatabaseError(QStringLiteral("L'archivio contiene tabelle che la copia non conosce: %1").arg(unknown.join(QStringLiteral(", "))));
    return plan;
}

void CopyRows(Connection& source, Connection& target, const TableCopy& table, const Archive::CopyProgress& progress) {
    Statement read(source, QStringLiteral("SELECT * FROM [%1]").arg(table.name));
    const int n = read.columnCount();
    QVector<FieldType> types;
    QString names, marks;
    for (int i = 0; i < n; ++i) {
        const ColumnInfo info = read.columnInfo(i);
        types << info.type;
        if (i) names += QStringLiteral(", "), marks += QStringLiteral(", ");
        names += u'[' + info.name + u']';
        marks += u'?';
    }
    // Many rows to a statement: a server answers each statement over the
    // network, and both engines take far more than these parameters at once.
    const int batch = std::clamp(30000 / std::max(n, 1), 1, 200);
    auto insertOf = [&](int count) {
        QString values;
        for (int k = 0; k < count; ++k) values += (k ? QStringLiteral(", (") : QStringLiteral("(")) + marks + u')';
        return QStringLiteral("INSERT INTO [%1] (%2) VALUES %3").arg(table.name, names, values);
    };
    // The full-batch statement is prepared once and reused for every batch; the rows left at the
    // end use one shorter statement built for exactly their count.
    Statement write(target, insertOf(batch));
    QVariantList pending;
    pending.reserve(batch * n);
    auto flush = [&](Statement& statement) {
        // Parameters are numbered from 1 and laid out row after row, in column order within each
        // row.
        for (int i = 0; i < pending.size(); ++i) statement.bind(i + 1, pending[i]);
        statement.step();
        statement.reset();
        pending.clear();
    };
    qint64 rows = 0;
    while (read.step()) {
        // A yes/no read as Null stays Null.
        for (int i = 0; i < n; ++i) pending << (read.isNull(i) ? QVariant() : read.value(i, types[i]));
        if (pending.size() == batch * n) flush(write);
        // Progress is reported every 1000 rows and once more with the final count, even when the
        // table is empty.
        if (progress && ++rows % 1000 == 0) progress(table.name, rows);
    }
    if (!pending.isEmpty()) {
        Statement last(target, insertOf(int(pending.size() / n)));
        flush(last);
    }
    if (progress) progress(table.name, rows);
    // The keys given out stay given out: the next new row gets a new key.
    const QString key = target.primaryKey(table.name);
    if (key.isEmpty()) return;
    // An empty table returns no row, which reads as 0.
    const qint64 highest = target.query(QStringLiteral("SELECT max([%1]) AS M FROM [%2]").arg(key, table.name)).rows.value(0).value(0).toLongLong();
    const qint64 counter = std::max(source.counter(table.name), highest);
    // The counter is only ever raised: it becomes the greater of the source's counter and the
    // highest key copied.
    if (counter > target.counter(table.name)) target.setCounter(table.name, counter);
}

}  // namespace

namespace Archive {

QString schemaSql() { return QString::fromUtf8(Resource(QStringLiteral("schema.sql"))); }
QString seedSql() { return QString::fromUtf8(Resource(QStringLiteral("seed.sql"))); }

// Inserts the records of a CSV whose first record names the columns, and returns how many rows
// went in; a text with no records inserts nothing.
int loadCsv(Connection& connection, const QString& table, const QByteArray& csv) {
    const QList<QStringList> records = ParseCsv(csv);
    if (records.isEmpty()) return 0;
    const QStringList header = records.first();
    QString names, marks;
    for (int i = 0; i < header.size(); ++i) {
        if (i) names += QStringLiteral(", "), marks += QStringLiteral(", ");
        names += u'[' + header[i] + u']';
        marks += u'?';
    }
    Statement insert(connection, QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(table, names, marks));
    int count = 0;
    for (int r = 1; r < records.size(); ++r) {
        const QStringList& rec = records[r];
        if (rec.size() == 1 && rec.first().isEmpty()) continue;
        if (rec.size() != header.size())
            throw DatabaseError(QStringLiteral("Riga %1 di %2: %3 campi invece di %4").arg(r + 1).arg(table).arg(rec.size()).arg(header.size()));
        // An empty field is stored as Null, not as empty text.
        for (int i = 0; i < rec.size(); ++i) insert.bind(i + 1, rec[i].isEmpty() ? QVariant() : QVariant(rec[i]));
        insert.step();
        insert.reset();
        ++count;
    }
    return count;
}

void createSchema(Connection& connection) {
    // A server gets the schema script translated by JetSql::serverSchema, while a file engine runs
    // it as written.
    connection.executeNativeScript(connection.isServer() ? JetSql::serverSchema(schemaSql()) : schemaSql());
}

void populate(Connection& connection) {
    // The schema, the seed statements, the reference tables and the version row all run inside one
    // transaction call, in this order.
    connection.transaction([&] {
        createSchema(connection);
        for (const QString& statement : JetSql::splitStatements(seedSql())) connection.execute(statement);
        for (const Reference& ref : kReferences)
            loadCsv(connection, QString::fromLatin1(ref.table), Resource(QString::fromLatin1(ref.file)));
        connection.execute(QStringLiteral("INSERT INTO VersioneArchivio (Versione) VALUES (?)"), {currentSchemaVersion()});
    });
}

void create(const QString& path) {
    // A server archive is only checked to be empty, and nothing is removed there if filling it
    // fails.
    if (IsServerAddress(path)) {
        Connection connection;
        connection.open(path);
        RefuseNonEmpty(connection);
        populate(connection);
        return;
    }
    if (QFileInfo::exists(path)) throw DatabaseError(QStringLiteral("Il file %1 esiste già: non viene sovrascritto").arg(path));
    Connection connection;
    try {
        connection.open(path, Connection::OpenMode::CreateIfMissing);
        populate(connection);
        connection.close();
    } catch (...) {
        // On any failure the new file is closed and deleted before the error is passed on, so no
        // half-filled file is left behind.
        connection.close();
        QFile::remove(path);
        throw;
    }
}

// Lists readable problems: the engine's integrity report, then each table or column of the schema
// that is missing here, matched without letter case. Extra tables or columns are not reported, and
// an empty list means no problem was found.
QStringList check(Connection& connection) {
    QStringList problems;
    for (const QString& line : connection.integrityProblems()) problems << QStringLiteral("Integrità: %1").arg(line);
    // The expected tables and columns, from the embedded schema.
    Connection expected;
    expected.open(QStringLiteral(":memory:"), Connection::OpenMode::CreateIfMissing);
    expected.executeNativeScript(schemaSql());
    QSet<QString> present;
    for (const QString& t : connection.tableNames()) present.insert(t.toLower());
    for (const QString& table : expected.tableNames()) {
        if (!present.contains(table.toLower())) {
            problems << QStringLiteral("Tabella mancante: %1").arg(table);
            continue;
        }
        QSet<QString> columns;
        for (const QString& c : connection.columnNames(table)) columns.insert(c.toLower());
        for (const QString& c : expected.columnNames(table))
            if (!columns.contains(c.toLower())) problems << QStringLiteral("Colonna mancante: %1.%2").arg(table, c);
    }
    return problems;
}

void backup(Connection& connection, const QString& destination) {
    // An existing destination file is never overwritten, whatever kind the source is.
    if (QFileInfo::exists(destination))
        throw DatabaseError(QStringLiteral("Il file %1 esiste già: non viene sovrascritto").arg(destination));
    // A server archive is saved as a file archive, which "create" and
    // "copy" can take back to a server.
    if (connection.isServer()) {
        copy(connection, destination);
        return;
    }
    BackupFileEngine(connection.engine(), destination);
}

void copy(Connection& source, const QString& destination, const CopyProgress& progress) {
    // Only a file destination is checked for existence and deleted on failure; a server
    // destination is only required to be empty.
    const bool toFile = !IsServerAddress(destination);
    if (toFile && QFileInfo::exists(destination))
        throw DatabaseError(QStringLiteral("Il file %1 esiste già: non viene sovrascritto").arg(destination));
    Connection target;
    try {
        target.open(destination, Connection::OpenMode::CreateIfMissing);
        RefuseNonEmpty(target);
        // The plan is made before the snapshot and the transaction, so an unknown table throws
        // before any table is created.
        const QList<TableCopy> tables = CopyPlan(source);
        // One consistent state of the source, and all of it or nothing on the destination.
        source.beginSnapshot();
        try {
            target.transaction([&] {
                createSchema(target);
                for (const TableCopy& table : tables) {
                    // Extra columns are added to each table just before its rows are copied, so
                    // the insert's column list finds them.
                    for (const auto& extra : table.extraColumns)
                        target.execute(QStringLiteral("ALTER TABLE [%1] ADD COLUMN [%2] %3").arg(table.name, extra.first, extra.second));
                    CopyRows(source, target, table, progress);
                }
            });
        } catch (...) {
            // The source is only read here, so rolling back just ends its snapshot; this happens
            // on success and on failure alike.
            source.rollback();
            throw;
        }
        source.rollback();
        target.close();
    } catch (...) {
        target.close();
        if (toFile) QFile::remove(destination);
        throw;
    }
}

}  // namespace Archive
