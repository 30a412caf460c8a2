#pragma once

#include <QString>

class DatabaseError;

// The technician's log: quorvix.log in the folder of the archive, rotated by
// size (quorvix.log.1 is the newest old file); one line per entry, fields
// separated by tabs. Users see a short Italian
// sentence; the statement and the engine's text are written here. Safe to
// call from any thread.
namespace Log {

// Where the log is kept; set at start-up once the archive is known. Until
// then entries go to the standard error stream.
void setFolder(const QString& folder);
// The current log file, "" while no folder is set.
QString filePath();
// Rotation: a file that would grow beyond maxBytes is renamed and the
// oldest of `keep` old files dropped.
void setLimits(qint64 maxBytes, int keep);

// One entry, with the date and time in front, in the folder set.
void write(const QString& text);
// One entry in the log of another folder (the report runner writes beside
// the archive it was given); rotated and serialized the same way.
void writeIn(const QString& folder, const QString& text);
// A data failure: where it happened, the engine's message and the statement.
void error(const DatabaseError& error, const QString& context = {});

}  // namespace Log
