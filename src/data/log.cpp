#include "log.h"

#include "database_error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <cstdio>

namespace {

struct LogState {
    QMutex mutex;
    QString folder;
    qint64 maxBytes = 1024 * 1024;
    int keep = 3;
};

LogState& State() {
    static LogState state;
    return state;
}

const QString kFileName = QStringLiteral("quorvix.log");

QString PathIn(const QString& folder, int generation) {
    const QString base = QDir(folder).filePath(kFileName);
    return generation == 0 ? base : base + u'.' + QString::number(generation);
}

// quorvix.log -> .1 -> .2 ...; the oldest kept file is dropped.
void Rotate(const LogState& s) {
    QFile::remove(PathIn(s.folder, s.keep));
    for (int g = s.keep - 1; g >= 0; --g)
        if (QFile::exists(PathIn(s.folder, g))) QFile::rename(PathIn(s.folder, g), PathIn(s.folder, g + 1));
}

}  // namespace

namespace Log {

void setFolder(const QString& folder) {
    QMutexLocker lock(&State().mutex);
    State().folder = folder;
}

QString filePath() {
    QMutexLocker lock(&State().mutex);
    return State().folder.isEmpty() ? QString() : PathIn(State().folder, 0);
}

void setLimits(qint64 maxBytes, int keep) {
    QMutexLocker lock(&State().mutex);
    State().maxBytes = qMax<qint64>(maxBytes, 1);
    State().keep = qMax(keep, 0);
}

void write(const QString& text) {
    const QByteArray entry =
        (QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")) + u' ' + text + u'\n').toUtf8();
    LogState& s = State();
    QMutexLocker lock(&s.mutex);
    if (s.folder.isEmpty()) {
        std::fputs(entry.constData(), stderr);
        return;
    }
    QFile file(PathIn(s.folder, 0));
    if (file.exists() && file.size() > 0 && file.size() + entry.size() > s.maxBytes) {
        if (s.keep > 0) Rotate(s);
        else QFile::remove(file.fileName());
    }
    // A log that cannot be written must never stop the program.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        std::fputs(entry.constData(), stderr);
        return;
    }
    file.write(entry);
}

void error(const DatabaseError& e, const QString& context) {
    QString text = QStringLiteral("ERRORE");
    if (!context.isEmpty()) text += QStringLiteral(" [") + context + u']';
    text += QStringLiteral(": ") + e.message();
    if (e.engineCode() != 0) text += QStringLiteral(" (codice %1)").arg(e.engineCode());
    if (!e.statement().isEmpty()) text += QStringLiteral("\n    istruzione: ") + e.statement();
    write(text);
}

}  // namespace Log
