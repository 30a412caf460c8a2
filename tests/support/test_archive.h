#pragma once

#include "connection.h"
#include "dataset.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

// A fresh archive (schema, seed rows and reference data) in its own
// temporary folder, opened on a connection. The archive is built once per
// test program and copied for each use, so it costs one file copy.
// With QUORVIX_TEST_ENGINE=server the archive is a database of the test
// server instead, copied from a template database; path() is its address.
class TestArchive {
public:
    TestArchive();
    ~TestArchive();

    const QString& folder() const { return folderPath_; }
    const QString& path() const { return path_; }  // the file, or the server address
    static bool onServer();
    Connection& connection() { return connection_; }

    // Copies the template archive to a file of the caller's choice.
    static void copyTemplateTo(const QString& path);

private:
    QTemporaryDir dir_;
    QString folderPath_;
    QString path_;
    QString database_;  // on the server
    Connection connection_;
};

// One field of every visible row of a dataset, in order, as text.
QStringList Column(Dataset& dataset, const QString& field);
