#include "archive_location.h"

#include "helpers.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

QString UserDataFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("Quorvix"));
}

QString ChooseDataFolder(const QString& programFolder, const QString& userFolder) {
    // Creating a file is the only reliable test: permissions alone do not
    // tell a read-only mount or a folder that refuses even the superuser.
    QTemporaryFile probe(QDir(programFolder).filePath(QStringLiteral(".quorvix-XXXXXX")));
    if (probe.open()) return programFolder;
    const QString folder = userFolder.isEmpty() ? UserDataFolder() : userFolder;
    QDir().mkpath(folder);
    return folder;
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
    // A relative path is read from the folder of percorso.txt, not from
    // wherever the program happened to be started.
    if (QFileInfo(path).isRelative()) path = QFileInfo(where.pathFile).absoluteDir().absoluteFilePath(path);
    where.path = path;
    return where;
}
