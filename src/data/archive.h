#pragma once

#include "connection.h"

#include <QString>
#include <QStringList>
#include <functional>

// A new archive: the schema, the rows every archive needs and the
// reference tables (municipalities, provinces, regions, nations, months),
// all embedded in the program.
namespace Archive {

// Creates the file, or fills an empty server database (postgresql://...);
// refuses (DatabaseError) when it already exists or holds tables. A failure
// leaves no half-made archive behind.
void create(const QString& path);
// Fills an empty open database.
void populate(Connection& connection);
// Integrity problems and missing tables or columns; empty when sound.
QStringList check(Connection& connection);
// A consistent copy of an archive that may be in use, written to dest (a
// new file; a server archive is saved as a file archive).
void backup(Connection& connection, const QString& destination);

// Copies a whole archive, keys and counters kept, to a destination of either
// engine: a new file, or an empty server database. One transaction on the
// destination: a failed copy leaves it empty (a new file is removed).
using CopyProgress = std::function<void(const QString& table, qint64 rows)>;
void copy(Connection& source, const QString& destination, const CopyProgress& progress = {});

// The schema version this program reads and writes. Every archive records
// its own (table VersioneArchivio); one made before versions were recorded
// counts as version 0.
int currentSchemaVersion();
int schemaVersion(Connection& connection);
// One numbered step from the version before it to `version`.
struct UpgradeStep {
    int version;
    std::function<void(Connection&)> apply;
};
// The program's own steps, in order.
const QList<UpgradeStep>& upgradeSteps();
// Brings an older archive to the last step's version, every step in one
// transaction; a newer archive is refused (DatabaseError) with nothing written.
void upgrade(Connection& connection, const QList<UpgradeStep>& steps = upgradeSteps());
// Opens an existing archive and upgrades it before anything else reads it.
void open(Connection& connection, const QString& path);

QString schemaSql();
QString seedSql();
// Loads one reference CSV (header row = column names) into a table.
int loadCsv(Connection& connection, const QString& table, const QByteArray& csv);

}  // namespace Archive
