#include "archive_location.h"

#include "connection.h"

#include "helpers.h"
#include "connection.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

QString UserDataFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("Quorvix"));
}

QString ChooseDataFolder(const QString& programFolder, const QString& userFolder) {
    const QString folder = userFolder.isEmpty() ? UserDataFolder() : userFolder;
    // An installed program (its share/quorvix beside bin) keeps each user's
    // files in that user's folder, also when the one running it could write
    // into bin.
    if (QFileInfo(InstalledDataFolder(programFolder)).isDir()) {
        QDir().mkpath(folder);
        return folder;
    }
    // Creating a file is the only reliable test: permissions alone do not
    // tell a read-only mount or a folder that refuses even the superuser.
    QTemporaryFile probe(QDir(programFolder).filePath(QStringLiteral(".quorvix-XXXXXX")));
    if (probe.open()) return programFolder;
    QDir().mkpath(folder);
    return folder;
}

QString InstalledDataFolder(const QString& programFolder) {
    // The relative path from the installed bin folder to share/quorvix,
    // so that a relocated prefix still finds its files.
    return QDir::cleanPath(QDir(programFolder).filePath(QStringLiteral(QUORVIX_BIN_TO_DATA)));
}

QString FindProgramDataFolder(const QString& programFolder, const QString& name) {
    const QString beside = QDir(programFolder).filePath(name);
    if (QFileInfo(beside).isDir()) return beside;
    const QString installed = QDir(InstalledDataFolder(programFolder)).filePath(name);
    if (QFileInfo(installed).isDir()) return installed;
    return beside;
}

QString ArchivePathFile(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QStringLiteral("percorso.txt"));
}

QString DefaultArchivePath(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QStringLiteral("archivio.db"));
}

ArchiveLocation LocateArchive(const QString& dataFolder) {
    ArchiveLocation where;
    where.pathFile = ArchivePathFile(dataFolder);
    QString path;
    if (QFileInfo::exists(where.pathFile)) {
        where.text = ReadTextFile(where.pathFile);
        path = where.text.trimmed().section(u'\n', 0, 0).trimmed();
    }
    if (path.isEmpty()) {
        where.isDefault = true;
        path = DefaultArchivePath(dataFolder);
    }
    where.folder = ArchiveFolder(path, QFileInfo(where.pathFile).absolutePath());
    if (IsServerAddress(path)) {
        where.isServer = true;
        where.path = path;
        return where;
    }
    // A relative path is read from the folder of percorso.txt, not from
    // wherever the program happened to be started.
    if (QFileInfo(path).isRelative()) path = QFileInfo(where.pathFile).absoluteDir().absoluteFilePath(path);
    where.path = path;
    return where;
}

QString ArchiveFolder(const QString& archive, const QString& dataFolder) {
    if (IsServerAddress(archive)) return QFileInfo(dataFolder).absoluteFilePath();
    return QFileInfo(QFileInfo(archive).isRelative() ? QDir(dataFolder).absoluteFilePath(archive) : archive).absolutePath();
}
