#pragma once

#include "connection.h"

#include <QString>
#include <QStringList>

// A new archive: the schema, the rows every archive needs and the
// reference tables (municipalities, provinces, regions, nations, months),
// all embedded in the program.
namespace Archive {

// Creates the file; refuses (DatabaseError) when it already exists. A
// failure leaves no half-made file behind.
void create(const QString& path);
// Fills an empty open database.
void populate(Connection& connection);
// Integrity problems and missing tables or columns; empty when sound.
QStringList check(Connection& connection);
// A consistent copy of an archive that may be in use, written to dest.
void backup(Connection& connection, const QString& destination);

QString schemaSql();
QString seedSql();
// Loads one reference CSV (header row = column names) into a table.
int loadCsv(Connection& connection, const QString& table, const QByteArray& csv);

}  // namespace Archive
