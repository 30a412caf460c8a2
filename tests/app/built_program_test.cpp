#include "archive.h"
#include "connection.h"
#include "database_error.h"
#include "scripted_dialogs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// The program as built, beside the test programs' folder.
QString BuiltProgram() { return QStringLiteral(QUORVIX_EXE); }

// True once the archive is complete and the start-up has reached it
// (every running computer owns one TempAvvisi row).
bool ArchiveReady(const QString& path) {
    if (!QFileInfo::exists(path)) return false;
    try {
        Connection connection;
        connection.open(path);
        if (!Archive::check(connection).isEmpty()) return false;
        return connection.query("select count(*) from TempAvvisi").rows.value(0).value(0).toInt() == 1;
    } catch (const DatabaseError&) {
        return false;  // still being written
    }
}

bool CopyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files))
        if (!QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name))) return false;
    return true;
}

// Starts a program as a user with a home of its own and no other copy
// running, and waits until its start-up has made its archive in dataFolder.
// The start-up goes on only when nothing waits for an answer on the way:
// a message at start (a missing manual, say) would keep the archive unready.
void StartAndReachTheEndOfStartup(const QString& program, const QString& home, const QString& dataFolder) {
    ASSERT_TRUE(QDir(home).mkpath("run"));
    QFile::setPermissions(home + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_RUNTIME_DIR", home + "/run");
    environment.insert("HOME", home);
    environment.remove("XDG_DATA_HOME");
    environment.remove("XDG_CONFIG_HOME");
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(home);
    process.start(program, {});
    ASSERT_TRUE(process.waitForStarted(10000)) << process.errorString().toStdString();

    const QString archive = dataFolder + "/archivio.db";
    const QString pathFile = dataFolder + "/percorso.txt";
    QDeadlineTimer deadline(90000);
    bool ready = false;
    while (!deadline.hasExpired() && process.state() == QProcess::Running) {
        if (QFileInfo::exists(pathFile) && ArchiveReady(archive)) {
            ready = true;
            break;
        }
        QThread::msleep(200);
    }
    EXPECT_TRUE(ready) << process.readAllStandardError().toStdString();

    QFile written(pathFile);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()), archive + "\n");

    process.terminate();
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    // The window's place is kept for the next start.
    EXPECT_TRUE(QFile(home + "/.config/Quorvix/Quorvix.conf").exists());
}

TEST(BuiltProgram, FirstStartMakesItsArchiveAndEndsOnATerminationRequest) {
    EnsureTestApplication();
    const QString built = BuiltProgram();
    ASSERT_TRUE(QFileInfo(built).isExecutable()) << "build the Quorvix program first: " << built.toStdString();

    // A fresh program folder: a copy of the program and its manual.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString program = folder.filePath("Quorvix");
    ASSERT_TRUE(QFile::copy(built, program));
    ASSERT_TRUE(CopyFolder(QStringLiteral(QUORVIX_MANUAL_DIR), folder.filePath("manuale")));
    QTemporaryDir home;
    StartAndReachTheEndOfStartup(program, home.path(), folder.path());
}

TEST(InstalledProgram, FindsItsFilesUnderThePrefixAndKeepsTheUsersInTheUsersFolder) {
    EnsureTestApplication();
    QTemporaryDir prefix;
    QProcess install;
    install.start(QStringLiteral(CMAKE_COMMAND_PATH),
                  {"--install", QStringLiteral(QUORVIX_BUILD_DIR), "--prefix", prefix.path()});
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();

    QStringList installed;
    for (QDirIterator it(prefix.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        installed << QDir(prefix.path()).relativeFilePath(it.next());
    for (const char* expected :
         {"bin/Quorvix", "bin/Stampa", "share/quorvix/manuale/index.html", "share/quorvix/manuale/primi-passi.html",
          "share/quorvix/manuale/manuale.css", "share/quorvix/layouts/Ricevuta.rpt", "share/applications/quorvix.desktop",
          "share/icons/hicolor/256x256/apps/quorvix.png", "share/man/man1/Quorvix.1.gz", "share/man/man1/Stampa.1.gz",
          "share/man/man1/quorvix-db.1.gz", "share/doc/quorvix/copyright"})
        EXPECT_TRUE(installed.contains(expected)) << expected << " not in " << installed.join(" ").toStdString();
    // Nothing but the programs in bin.
    const QStringList programs{"Quorvix", "Stampa", "quorvix-db"};
    EXPECT_EQ(QDir(prefix.filePath("bin")).entryList(QDir::Files, QDir::Name), programs);

    QFile desktop(prefix.filePath("share/applications/quorvix.desktop"));
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    const QString entry = QString::fromUtf8(desktop.readAll());
    for (const char* line : {"[Desktop Entry]", "Type=Application", "Exec=Quorvix", "Icon=quorvix", "Name=Quorvix"})
        EXPECT_TRUE(entry.contains(line)) << line;

    // The installed program starts with no message waiting (it finds its
    // manual) and keeps percorso.txt and the archive in the user's folder.
    QTemporaryDir home;
    StartAndReachTheEndOfStartup(prefix.filePath("bin/Quorvix"), home.path(), home.path() + "/.local/share/Quorvix");
    EXPECT_EQ(QDir(prefix.filePath("bin")).entryList(QDir::Files, QDir::Name), programs);
}

}  // namespace
