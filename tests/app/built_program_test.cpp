#include "archive.h"
#include "connection.h"
#include "database_error.h"
#include "scripted_dialogs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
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

TEST(BuiltProgram, FirstStartMakesItsArchiveAndEndsOnATerminationRequest) {
    EnsureTestApplication();
    const QString built = BuiltProgram();
    ASSERT_TRUE(QFileInfo(built).isExecutable()) << "build the Quorvix program first: " << built.toStdString();

    // A fresh program folder: a copy of the program and its help file.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString program = folder.filePath("Quorvix");
    ASSERT_TRUE(QFile::copy(built, program));
    QFile help(folder.filePath("Quorvix.chm"));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();
    // Its own session folders, so that no other running copy refuses it.
    QTemporaryDir session;
    ASSERT_TRUE(QDir(session.path()).mkpath("run"));
    QFile::setPermissions(session.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_RUNTIME_DIR", session.filePath("run"));
    environment.insert("HOME", session.path());
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(session.path());
    process.start(program, {});
    ASSERT_TRUE(process.waitForStarted(10000)) << process.errorString().toStdString();

    const QString archive = folder.filePath("archivio.db");
    const QString pathFile = folder.filePath("percorso.txt");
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
}

}  // namespace
