#pragma once

#include "fake_system.h"
#include "program.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

class Connection;
class Tform_DB;

// A whole program on a temporary program folder holding a fresh archive:
// every window created, the shared datasets open for computer "PC1" as after
// start-up (without the start-up dialogs), the operating system faked.
class TestProgram {
public:
    explicit TestProgram(const QString& computerName = QStringLiteral("PC1"));
    ~TestProgram();

    const QString& folder() const { return folder_; }
    QString archivePath() const;
    Program& program() { return *program_; }
    Tform_DB& db();
    Connection& connection();
    FakeSystem& system() { return system_; }

    // Runs a query on the program's own connection and returns the first value.
    QVariant scalar(const QString& jetSql);

private:
    QTemporaryDir dir_;
    QString folder_;
    FakeSystem system_;
    std::unique_ptr<Program> program_;
};
