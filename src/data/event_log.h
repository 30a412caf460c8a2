#pragma once

#include <QString>

// The technical side of an error the user saw as a short Italian sentence:
// one line appended to quorvix.log in the given folder (beside the archive),
// with the time, the program and the computer. Never throws; a log that
// cannot be written is silently skipped.
void WriteEventLog(const QString& folder, const QString& program, const QString& message, const QString& detail = {});
// The log file of a folder.
QString EventLogPath(const QString& folder);
