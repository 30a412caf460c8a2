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

QString schemaSql();
QString seedSql();
// Loads one reference CSV (header row = column names) into a table.
int loadCsv(Connection& connection, const QString& table, const QByteArray& csv);

}  // namespace Archive
