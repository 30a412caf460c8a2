#pragma once

#include "fake_system.h"
#include "program.h"
#include "startup.h"

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class Connection;
class DBLookupComboBox;
class Form;
class ScriptedDialogs;
class Tform_DB;

// A whole program on a temporary program folder holding a fresh archive:
// every window created, the shared datasets open for computer "PC1" as after
// start-up (without the start-up dialogs), the operating system faked.
class TestProgram {
public:
    explicit TestProgram(const QString& computerName = QStringLiteral("PC1"));
    ~TestProgram();

    const QString& folder() const { return folder_; }
    // The archive file, or the test server's database (QUORVIX_TEST_ENGINE=server).
    QString archivePath() const;
    Program& program() { return *program_; }
    Tform_DB& db();
    Connection& connection();
    FakeSystem& system() { return system_; }

    // The file of the manual's page the help window shows; empty when it is not shown.
    QString helpPageShown() const;

    // Runs a query on the program's own connection and returns the first value.
    QVariant scalar(const QString& jetSql);

private:
    QTemporaryDir dir_;
    QString folder_;
    QString archive_, database_;  // on the server
    FakeSystem system_;
    std::unique_ptr<Program> program_;
};

// A program started the way the real start-up starts it (single instance,
// splash and printer check, every window, this computer's name) on an empty
// temporary program folder that the test may prepare first. The main
// window's first activation, which runs the start-up sequence, is the
// test's to trigger. start() and stop() may follow each other, as for the
// next start of the program on the same folder.
class StartupProgram {
public:
    explicit StartupProgram(const QString& computerName = QStringLiteral("PC1"));
    ~StartupProgram();

    const QString& folder() const { return folder_; }
    // The default archive, beside the program.
    QString archivePath() const;
    FakeSystem& system() { return system_; }

    // Puts a fresh archive (schema, seed rows, reference data) at path.
    static void copyArchive(const QString& path);
    // Puts an (empty) manual beside the program, so the start-up does not
    // report it missing.
    void placeHelpFile();

    Startup::Outcome start();
    // The main window's first activation.
    void activate();
    void stop();
    bool running() const { return startup_ != nullptr; }

    // On a connection of the test's own to an archive (default: the default
    // archive), whether the program runs or not.
    QVariant scalar(const QString& jetSql, const QString& archive = {});
    void execute(const QString& jetSql, const QString& archive = {});

private:
    QTemporaryDir dir_;
    QString folder_;
    FakeSystem system_;
    std::unique_ptr<Startup> startup_;
};

// Shows a window modally through the scripted dialogs; the handler drives it
// like a user and leaves it closed.
void OpenWindow(ScriptedDialogs& dialogs, Form& window, std::function<void(Form&)> handler);
// A choice in a lookup, as a click on the item of its list.
void ChooseInLookup(DBLookupComboBox* lookup, const QString& text);
