#include "event_log.h"

#include "form_db.h"
#include "log.h"

#include <QDir>

QString EventLogPath(const QString& folder) { return QDir(folder).filePath(QStringLiteral("quorvix.log")); }

void WriteEventLog(const QString& folder, const QString& program, const QString& message, const QString& detail) {
    QString line = program + u'\t' + ComputerName + u'\t' + message;
    if (!detail.isEmpty()) line += u'\t' + detail;
    // One writer for the log file: the same rotation and locking as the program's own entries.
    Log::writeIn(folder, line);
}
