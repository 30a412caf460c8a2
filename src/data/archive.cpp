#include "archive.h"

#include "database_error.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <sqlite3.h>

namespace {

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
const Reference kReferences[] = {
    {"regioni", "reference/regioni.csv"},     {"Province", "reference/province.csv"},
    {"Comuni", "reference/comuni.csv"},       {"Indirizzi", "reference/indirizzi.csv"},
    {"Nazioni", "reference/nazioni.csv"},     {"Mesi", "reference/mesi.csv"},
};

}  // namespace

namespace Archive {

QString schemaSql() { return QString::fromUtf8(Resource(QStringLiteral("schema.sql"))); }
QString seedSql() { return QString::fromUtf8(Resource(QStringLiteral("seed.sql"))); }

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
        for (int i = 0; i < rec.size(); ++i) insert.bind(i + 1, rec[i].isEmpty() ? QVariant() : QVariant(rec[i]));
        insert.step();
        insert.reset();
        ++count;
    }
    return count;
}

void populate(Connection& connection) {
    connection.transaction([&] {
        connection.executeNativeScript(schemaSql());
        connection.executeNativeScript(seedSql());
        for (const Reference& ref : kReferences)
            loadCsv(connection, QString::fromLatin1(ref.table), Resource(QString::fromLatin1(ref.file)));
    });
}

void create(const QString& path) {
    if (QFileInfo::exists(path)) throw DatabaseError(QStringLiteral("Il file %1 esiste già: non viene sovrascritto").arg(path));
    Connection connection;
    try {
        connection.open(path, Connection::OpenMode::CreateIfMissing);
        populate(connection);
        connection.close();
    } catch (...) {
        connection.close();
        QFile::remove(path);
        throw;
    }
}

QStringList check(Connection& connection) {
    QStringList problems;
    const QueryResult integrity = connection.query(QStringLiteral("PRAGMA integrity_check"));
    for (const QVariantList& row : integrity.rows) {
        const QString line = row.value(0).toString();
        if (line != QLatin1String("ok")) problems << QStringLiteral("Integrità: %1").arg(line);
    }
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
    if (QFileInfo::exists(destination))
        throw DatabaseError(QStringLiteral("Il file %1 esiste già: non viene sovrascritto").arg(destination));
    sqlite3* target = nullptr;
    if (sqlite3_open_v2(destination.toUtf8().constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(target));
        sqlite3_close(target);
        throw DatabaseError(QStringLiteral("Impossibile creare %1: %2").arg(destination, message));
    }
    sqlite3_backup* b = sqlite3_backup_init(target, "main", connection.handle(), "main");
    int rc = SQLITE_OK;
    if (b) {
        // Whole copy in one step: the source is read-locked only meanwhile,
        // so the copy is one consistent state of the archive.
        do {
            rc = sqlite3_backup_step(b, -1);
            if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(50);
        } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
        sqlite3_backup_finish(b);
    }
    const QString message = QString::fromUtf8(sqlite3_errmsg(target));
    sqlite3_close(target);
    if (!b || rc != SQLITE_DONE) {
        QFile::remove(destination);
        throw DatabaseError(QStringLiteral("Copia non riuscita: %1").arg(message));
    }
}

}  // namespace Archive
