#include "archive.h"

#include "database_error.h"
#include "log.h"

namespace {

const QString kVersionTable = QStringLiteral("VersioneArchivio");

bool HasTable(Connection& connection, const QString& table) {
    return connection.tableNames().contains(table, Qt::CaseInsensitive);
}

// Archives made before versions were recorded have the whole schema of
// version 1 but no version table.
void RecordVersions(Connection& connection) {
    if (!HasTable(connection, kVersionTable))
        connection.execute(QStringLiteral("CREATE TABLE VersioneArchivio (Versione LONG)"));
}

void WriteVersion(Connection& connection, int version) {
    connection.execute(QStringLiteral("DELETE FROM VersioneArchivio"));
    connection.execute(QStringLiteral("INSERT INTO VersioneArchivio (Versione) VALUES (?)"), {version});
}

int LastVersion(const QList<Archive::UpgradeStep>& steps) { return steps.isEmpty() ? 0 : steps.last().version; }

void RefuseNewer(Connection& connection, int found, int known) {
    if (found <= known) return;
    throw DatabaseError(QStringLiteral("L'archivio %1 è di una versione più recente del programma (versione %2, il programma "
                                       "conosce fino alla %3): aggiornare il programma prima di usarlo.")
                            .arg(connection.path())
                            .arg(found)
                            .arg(known));
}

}  // namespace

namespace Archive {

const QList<UpgradeStep>& upgradeSteps() {
    // Append new steps at the end with the next number; never change one
    // that has shipped, as archives of that version already hold its effect.
    static const QList<UpgradeStep> steps = {
        {1, RecordVersions},
    };
    return steps;
}

int currentSchemaVersion() { return LastVersion(upgradeSteps()); }

int schemaVersion(Connection& connection) {
    if (!HasTable(connection, kVersionTable)) return 0;
    const QueryResult r = connection.query(QStringLiteral("SELECT MAX(Versione) AS Versione FROM VersioneArchivio"));
    return r.isEmpty() ? 0 : r.value(0, QStringLiteral("Versione")).toInt();
}

void upgrade(Connection& connection, const QList<UpgradeStep>& steps) {
    const int known = LastVersion(steps);
    int found = schemaVersion(connection);
    RefuseNewer(connection, found, known);
    if (found == known) return;
    connection.transaction([&] {
        // Another workstation may be upgrading the same archive: the write
        // lock (file) or the advisory lock (server) makes one of them wait,
        // and the version is read again once it holds it.
        if (connection.isServer())
            connection.executeNativeScript(QStringLiteral("SELECT pg_advisory_xact_lock(7734301)"));
        found = schemaVersion(connection);
        RefuseNewer(connection, found, known);
        for (const UpgradeStep& step : steps) {
            if (step.version <= found) continue;
            step.apply(connection);
            WriteVersion(connection, step.version);
        }
    });
    if (found < known)
        Log::write(QStringLiteral("Archivio %1 aggiornato dalla versione %2 alla %3").arg(connection.path()).arg(found).arg(known));
}

void open(Connection& connection, const QString& path) {
    connection.open(path);
    try {
        upgrade(connection);
    } catch (...) {
        connection.close();
        throw;
    }
}

}  // namespace Archive
