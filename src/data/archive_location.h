#pragma once

#include <QString>

// Where the program and the report runner find the archive. Both must agree,
// so this is the one place that knows the rule.

// The per-user data folder, ~/.local/share/Quorvix.
QString UserDataFolder();
// The program folder when a file can be created in it and it is not an
// installed one (with share/quorvix under its prefix), otherwise the per-user
// folder (userFolder, default UserDataFolder()), created if missing.
QString ChooseDataFolder(const QString& programFolder, const QString& userFolder = {});

// The read-only files an installed program keeps under the prefix's
// share/quorvix (the manual, the layouts): the program folder first (a build
// tree or a copy that travels with its files), then the installed folder.
// Each returns the first existing candidate folder for `name`, or the one
// beside the program when none exists.
QString FindProgramDataFolder(const QString& programFolder, const QString& name);
// The installed share/quorvix folder that belongs to a program folder.
QString InstalledDataFolder(const QString& programFolder);

// percorso.txt and the default archive of a data folder.
QString ArchivePathFile(const QString& dataFolder);
QString DefaultArchivePath(const QString& dataFolder);

struct ArchiveLocation {
    QString pathFile;  // percorso.txt
    QString text;      // what percorso.txt holds; null when it does not exist
    QString path;      // the archive: an absolute file path, or a server address as written
    QString folder;    // where its companion files go (log, update script)
    bool isDefault = false;  // percorso.txt names none: the folder's archivio.db
    bool isServer = false;   // path is a server address
};

// Reads percorso.txt of the data folder: its first line names the archive,
// a relative path counting from the folder of percorso.txt, or a server
// address. Touches nothing.
ArchiveLocation LocateArchive(const QString& dataFolder);

// The folder of an archive's companion files (the log, the update script,
// attached files): beside a file archive; the data folder for a server,
// which has no folder of its own on this computer.
QString ArchiveFolder(const QString& archive, const QString& dataFolder);
