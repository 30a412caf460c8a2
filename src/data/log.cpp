/*
 * Keeps one process-wide log state behind a mutex: the folder, the size limit and how many old
 * files to keep. Each public entry point locks that mutex before it reads or changes the state, so
 * Append and Rotate never run at the same time. write appends to the folder set by setFolder and
 * writeIn to a folder given with each call. Both fall back to the standard error stream when no
 * folder is set or the file cannot be opened.
 */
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
    // These defaults hold until setLimits is called: 1 MiB per file and three old generations.
    qint64 maxBytes = 1024 * 1024;
    int keep = 3;
};

// A function-local static is built on first use, so calls made early in start-up still find it
// ready.
LogState& State() {
    static LogState state;
    return state;
}

const QString kFileName = QStringLiteral("quorvix.log");

// Generation 0 is the live file; with keep = 3 the files are quorvix.log, .1, .2 and .3.
QString PathIn(const QString& folder, int generation) {
    const QString base = QDir(folder).filePath(kFileName);
    return generation == 0 ? base : base + u'.' + QString::number(generation);
}

// quorvix.log -> .1 -> .2 ...; the oldest kept file is dropped.
void Rotate(const QString& folder, int keep) {
    // The oldest file is removed first to free its name, so the renames from the top down never
    // land on an existing file.
    QFile::remove(PathIn(folder, keep));
    for (int g = keep - 1; g >= 0; --g)
        if (QFile::exists(PathIn(folder, g))) QFile::rename(PathIn(folder, g), PathIn(folder, g + 1));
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
    // Values are clamped: a limit of 1 rotates before every append to a non-empty file, and a keep
    // of 0 deletes the file instead of rotating it.
    State().maxBytes = qMax<qint64>(maxBytes, 1);
    State().keep = qMax(keep, 0);
}

namespace {

// Appends one entry; the caller holds the mutex.
void Append(const LogState& s, const QString& folder, const QString& text) {
    QString line = text;
    // Newlines become spaces so that each entry stays on one line.
    line.replace(u'\n', u' ');
    const QByteArray entry =
        (QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + u'\t' + line + u'\n').toUtf8();
    if (folder.isEmpty()) {
        std::fputs(entry.constData(), stderr);
        return;
    }
    QFile file(PathIn(folder, 0));
    // An empty file is never rotated, so an entry larger than maxBytes is still written once into
    // a fresh file.
    if (file.exists() && file.size() > 0 && file.size() + entry.size() > s.maxBytes) {
        if (s.keep > 0) Rotate(folder, s.keep);
        else QFile::remove(file.fileName());
    }
    // A log that cannot be written must never stop the program.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        std::fputs(entry.constData(), stderr);
        return;
    }
    file.write(entry);
}

}  // namespace

void write(const QString& text) {
    LogState& s = State();
    QMutexLocker lock(&s.mutex);
    Append(s, s.folder, text);
}

void writeIn(const QString& folder, const QString& text) {
    LogState& s = State();
    QMutexLocker lock(&s.mutex);
    Append(s, folder, text);
}

void error(const DatabaseError& e, const QString& context) {
    QString text = context.isEmpty() ? QStringLiteral("Quorvix") : context;
    text += u'\t' + e.message();
    // An engine code of 0 is left out of the line.
    if (e.engineCode() != 0) text += QStringLiteral(" (codice %1)").arg(e.engineCode());
    if (!e.statement().isEmpty()) text += u'\t' + e.statement();
    write(text);
}

}  // namespace Log
