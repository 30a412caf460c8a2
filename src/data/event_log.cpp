#include "event_log.h"

#include "form_db.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

QString EventLogPath(const QString& folder) { return QDir(folder).filePath(QStringLiteral("quorvix.log")); }

void WriteEventLog(const QString& folder, const QString& program, const QString& message, const QString& detail) {
    QFile file(EventLogPath(folder));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return;
    QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + u'\t' + program + u'\t' +
                   ComputerName + u'\t' + message;
    if (!detail.isEmpty()) line += u'\t' + QString(detail).replace(u'\n', u' ');
    file.write((line + u'\n').toUtf8());
}
