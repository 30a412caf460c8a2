/*
 * Gives each test a fresh archive copied from a template that is built once per test program. With
 * QUORVIX_TEST_ENGINE=server, a template database is created once on the shared PgTestServer, and
 * each TestArchive is created from it under a unique name. The destructor drops that database.
 * Otherwise the template file is copied into the archive's temporary folder. The connection is
 * opened last, after the archive exists.
 */
#include "test_archive.h"

#include "archive.h"
#include "pg_test_server.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace {

// The function-local statics build the template file on the first call and keep its temporary
// folder alive until the program ends; later calls only return the path.
const QString& TemplatePath() {
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("template.db"));
        Archive::create(p);
        return p;
    }();
    return path;
}

// The server's template database: a new archive made once per test program.
const QString& ServerTemplate() {
    static const QString name = [] {
        PgTestServer& server = PgTestServer::instance();
        const QString db = server.uniqueDatabaseName(QStringLiteral("template"));
        server.createDatabase(db);
        Archive::create(server.address(db));
        return db;
    }();
    return name;
}

}  // namespace

bool TestArchive::onServer() { return qEnvironmentVariable("QUORVIX_TEST_ENGINE") == QLatin1String("server"); }

TestArchive::TestArchive() {
    if (!dir_.isValid()) throw std::runtime_error("cannot create a temporary folder");
    folderPath_ = dir_.path();
    if (onServer()) {
        PgTestServer& server = PgTestServer::instance();
        database_ = server.uniqueDatabaseName(QStringLiteral("archive"));
        // The new database is created from the template database, which ServerTemplate() builds on
        // its first call.
        server.createDatabase(database_, ServerTemplate());
        path_ = server.address(database_);
    } else {
        path_ = dir_.filePath(QStringLiteral("archivio.db"));
        copyTemplateTo(path_);
    }
    connection_.open(path_);
}

TestArchive::~TestArchive() {
    connection_.close();
    if (!database_.isEmpty()) PgTestServer::instance().dropDatabase(database_);
}

void TestArchive::copyTemplateTo(const QString& path) {
    // The old file is removed first because QFile::copy fails when the target exists.
    QFile::remove(path);
    if (!QFile::copy(TemplatePath(), path)) throw std::runtime_error("cannot copy the template archive");
    // The copy gets owner read-write, whatever permissions it carried over from the template.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

QStringList Column(Dataset& dataset, const QString& field) {
    QStringList out;
    // Rewinds with first() before reading, and leaves the cursor at eof afterwards.
    for (dataset.first(); !dataset.eof(); dataset.next()) out << dataset.field(field).toString();
    return out;
}
