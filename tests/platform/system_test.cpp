/*
 * Tests LinuxSystem's single-instance lock, where its lock file lives, the printer list, the
 * machine name and temporary folder, and the starting and opening of programs, as well as
 * FakeSystem standing in for the current system. To hold a lock from another process, the test
 * binary runs itself again. A static initialiser notices the environment variables, takes the
 * lock, prints "held" or "refused", and waits for its standard input to close. OtherCopy drives
 * that child through QProcess: its constructor starts the child and reads the answer, quit ends it
 * normally, and crash kills it. Each SystemTest has a fresh lock folder and a unique lock name.
 */
#include "fake_system.h"
#include "scripted_dialogs.h"
#include "system.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace {

// The single-instance tests run this very program a second time as "the
// other copy": with these variables set it takes the lock, says whether it
// got it, and holds it until its standard input closes. It does so before
// the tests start, so the child runs no test.
const char* const HolderFolder = "QUORVIX_TEST_LOCK_FOLDER";
// Both variables must be set in the child: HolderFolder as the lock folder and HolderName as the
// name to lock.
const char* const HolderName = "QUORVIX_TEST_LOCK_NAME";

// Runs during this file's static initialisation. In the normal test run the variable is unset, so
// it returns false and changes nothing.
[[maybe_unused]] const bool holderRan = [] {
    if (!qEnvironmentVariableIsSet(HolderFolder))
        return false;
    {
        LinuxSystem system(qEnvironmentVariable(HolderFolder));
        const bool held = system.acquireSingleInstance(qEnvironmentVariable(HolderName));
        std::fputs(held ? "held\n" : "refused\n", stdout);
        // The flush is needed because stdout is a pipe here and would otherwise stay buffered,
        // leaving the parent waiting for the line.
        std::fflush(stdout);
        char buffer[64];
        // read returns 0 at end of input, or a negative value on error, so the loop ends once the
        // parent closes the pipe or goes away.
        while (::read(0, buffer, sizeof buffer) > 0) {
        }
    }
    // Exiting here, before main, means the child never reaches the test runner.
    std::_Exit(0);
}();

class OtherCopy {
public:
    // Passes the parent's environment with the two variables added and starts this same
    // executable. It waits up to 10 s for the start and up to 10 s for a whole line. If no line
    // comes, answer stays empty and the test's comparison fails instead of hanging.
    OtherCopy(const QString& folder, const QString& name)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(HolderFolder), folder);
        environment.insert(QString::fromLatin1(HolderName), name);
        process_.setProcessEnvironment(environment);
        process_.start(QCoreApplication::applicationFilePath(), {});
        process_.waitForStarted(10000);
        QDeadlineTimer deadline(10000);
        while (!process_.canReadLine() && !deadline.hasExpired())
            process_.waitForReadyRead(100);
        answer_ = QString::fromLatin1(process_.readLine()).trimmed();
    }
    // Ending the child in the destructor also covers a test that returns early on a failed ASSERT.
    ~OtherCopy() { quit(); }

    // "held" or "refused".
    const QString& answer() const { return answer_; }
    // Ends normally, releasing what it holds.
    void quit()
    {
        // Nothing to do once the child has ended, whether after crash() or a second quit().
        if (process_.state() == QProcess::NotRunning)
            return;
        // Closing the child's input makes its read return 0, so it leaves its loop and exits
        // normally.
        process_.closeWriteChannel();
        process_.waitForFinished(10000);
    }
    // Ends as a crash does, leaving its lock file behind.
    void crash()
    {
        // On Unix, kill sends SIGKILL, so the child gets no chance to remove its lock file.
        process_.kill();
        process_.waitForFinished(10000);
    }

private:
    QProcess process_;
    QString answer_;
};

class SystemTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureTestApplication(); }

    // A new temporary folder for every test. QTemporaryDir removes it with its contents when the
    // fixture is destroyed.
    QTemporaryDir locks_;
    // A name of its own, so no running program or other test interferes.
    const QString name_ = QStringLiteral("Quorvix-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
};

TEST_F(SystemTest, SecondCopyIsRefusedWhileTheFirstRunsAndAdmittedAfter)
{
    OtherCopy first(locks_.path(), name_);
    ASSERT_EQ(first.answer(), QStringLiteral("held"));

    // While the first copy holds the lock, both a second process and this one are refused.
    OtherCopy second(locks_.path(), name_);
    EXPECT_EQ(second.answer(), QStringLiteral("refused"));
    second.quit();
    {
        LinuxSystem here(locks_.path());
        EXPECT_FALSE(here.acquireSingleInstance(name_));
    }

    // Once the first copy has gone, this process gets the lock and may ask again. A new copy is
    // then refused because `here` still holds it.
    first.quit();
    LinuxSystem here(locks_.path());
    EXPECT_TRUE(here.acquireSingleInstance(name_));
    EXPECT_TRUE(here.acquireSingleInstance(name_)); // asking again keeps it
    OtherCopy third(locks_.path(), name_);
    EXPECT_EQ(third.answer(), QStringLiteral("refused"));
}

TEST_F(SystemTest, LockOfACrashedCopyIsTakenOver)
{
    OtherCopy crashed(locks_.path(), name_);
    ASSERT_EQ(crashed.answer(), QStringLiteral("held"));
    // The crashed copy's file is still there, as the ASSERT confirms, so the acquire below shows
    // that a leftover file alone does not block.
    crashed.crash();
    LinuxSystem here(locks_.path());
    ASSERT_TRUE(QFileInfo::exists(here.lockFilePath(name_)));

    EXPECT_TRUE(here.acquireSingleInstance(name_));
}

TEST_F(SystemTest, ACopyRunningForLongStillHoldsItsLock)
{
    OtherCopy first(locks_.path(), name_);
    ASSERT_EQ(first.answer(), QStringLiteral("held"));
    LinuxSystem here(locks_.path());
    // As if the first copy had been running for a day.
    QFile lock(here.lockFilePath(name_));
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    lock.close();

    EXPECT_FALSE(here.acquireSingleInstance(name_));
}

TEST_F(SystemTest, LockLivesInTheUsersOwnFolder)
{
    // The old value is saved, and wasSet records whether the variable was set at all, so that the
    // end of the test can put it back.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    QTemporaryDir runtime;
    // With a runtime folder set, the path is that folder plus "<name>.lock".
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    EXPECT_EQ(LinuxSystem().lockFilePath(QStringLiteral("Quorvix")), runtime.filePath(QStringLiteral("Quorvix.lock")));
    // Without a runtime folder the shared temporary folder is used, with the
    // user in the name so that users do not lock each other out.
    qunsetenv("XDG_RUNTIME_DIR");
    // For example, with tempPath /tmp and uid 1000, the path is /tmp/Quorvix-1000.lock.
    EXPECT_EQ(LinuxSystem().lockFilePath(QStringLiteral("Quorvix")),
              QDir(QDir::tempPath()).filePath(QStringLiteral("Quorvix-%1.lock").arg(::getuid())));
    // If the variable was not set before, the qunsetenv above already left it unset.
    if (wasSet)
        qputenv("XDG_RUNTIME_DIR", saved);
}

TEST_F(SystemTest, PrintersAlwaysOfferThePdfOutput)
{
    const QStringList printers = LinuxSystem().printers();
    ASSERT_FALSE(printers.isEmpty());
    // The PDF output must be listed exactly once, not merely present.
    EXPECT_EQ(printers.count(PdfPrinterName), 1);
}

TEST_F(SystemTest, ComputerNameAndTempFolderAreThoseOfThisMachine)
{
    LinuxSystem system;
    EXPECT_FALSE(system.computerName().isEmpty());
    const QFileInfo temp(system.tempFolder());
    EXPECT_TRUE(temp.isDir() && temp.isWritable());
}

// Waits for a file that a started program writes.
QString waitForFile(const QString& path)
{
    // Polls every 20 ms for up to 10 s. It returns the text only once it ends with "end\n", and an
    // empty string on timeout.
    QDeadlineTimer deadline(10000);
    QFile file(path);
    while (!deadline.hasExpired()) {
        if (file.open(QIODevice::ReadOnly)) {
            const QString text = QString::fromUtf8(file.readAll());
            file.close();
            if (text.endsWith(QLatin1String("end\n")))
                return text;
        }
        QThread::msleep(20);
    }
    return {};
}

TEST_F(SystemTest, StartedProgramGetsItsArgumentsAndRunsInItsOwnFolder)
{
    QTemporaryDir folder;
    const QString script = folder.filePath(QStringLiteral("Stampa"));
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The script writes out.tmp and then renames it, so out.txt only ever appears complete.
        // pwd shows the working folder, and the brackets show each argument arrived whole, with
        // its space or quote.
        file.write("#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; echo end; } > out.tmp\nmv out.tmp out.txt\n");
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }

    ASSERT_TRUE(LinuxSystem().startProgram(script, {QStringLiteral("uno due"), QStringLiteral("l'altro")}));
    // The folder is compared by its canonical path, so a temporary folder reached through a
    // symbolic link still matches what pwd prints.
    EXPECT_EQ(waitForFile(folder.filePath(QStringLiteral("out.txt"))),
              QFileInfo(folder.path()).canonicalFilePath() + QStringLiteral("\n[uno due]\n[l'altro]\nend\n"));
}

TEST_F(SystemTest, WhatCannotBeStartedOrOpenedIsReportedAsFailure)
{
    QTemporaryDir folder;
    // Written without any execute permission, unlike the script in the previous test.
    const QString notExecutable = folder.filePath(QStringLiteral("Esportazioni"));
    {
        QFile file(notExecutable);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
    }
    const QString missing = folder.filePath(QStringLiteral("manca"));
    LinuxSystem system;

    EXPECT_FALSE(system.startProgram(missing));
    // A file that exists but cannot be executed fails just as a missing one does.
    EXPECT_FALSE(system.startProgram(notExecutable));
    EXPECT_FALSE(system.startProgram(QString()));
    EXPECT_FALSE(system.open(missing));
    EXPECT_FALSE(system.open(QString()));
    // No window manager here to close another program's window.
    EXPECT_FALSE(system.closeWindowByTitle(QStringLiteral("TrasmettiArticoli")));
}

TEST_F(SystemTest, FakeSystemRecordsRequestsAndRestoresThePreviousSystem)
{
    // The current system before any fake, to check that it comes back afterwards.
    System* before = &system();
    {
        // While a FakeSystem exists it is the current system. Destroying it brings back the
        // previous one, so fakes nest like a stack.
        FakeSystem fake;
        EXPECT_EQ(&system(), &fake);
        fake.setPrinters({});
        fake.setSingleInstanceAvailable(false);
        EXPECT_TRUE(system().printers().isEmpty());
        EXPECT_FALSE(system().acquireSingleInstance(QStringLiteral("Quorvix")));
        EXPECT_TRUE(QFileInfo(system().tempFolder()).isDir());

        // The fake records these requests instead of acting on them, and the lists below read them
        // back.
        system().open(QStringLiteral("mailto:info@example.org"));
        system().startProgram(QStringLiteral("/opt/quorvix/Stampa"), {QStringLiteral("a")});
        system().closeWindowByTitle(QStringLiteral("TrasmettiArticoli"));
        {
            FakeSystem inner;
            EXPECT_EQ(&system(), &inner);
        }
        EXPECT_EQ(&system(), &fake);

        EXPECT_EQ(fake.opened(), QStringList{QStringLiteral("mailto:info@example.org")});
        ASSERT_EQ(fake.started().size(), 1);
        EXPECT_EQ(fake.started()[0].args, QStringList{QStringLiteral("a")});
        EXPECT_EQ(fake.closedWindowTitles(), QStringList{QStringLiteral("TrasmettiArticoli")});
    }
    EXPECT_EQ(&system(), before);
    // Outside any fake, the current system is a LinuxSystem.
    EXPECT_NE(dynamic_cast<LinuxSystem*>(before), nullptr);
}

} // namespace
