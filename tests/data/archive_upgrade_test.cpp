// Archives made by earlier versions of the program open, upgrade and keep
// every row; a newer archive is refused untouched.
#include "archive.h"
#include "database_error.h"
#include "pg_test_server.h"
#include "test_archive.h"
#include "quorvix_db_tool.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace {

// Made by `quorvix-db create` before archives recorded their version, then
// given a few members, deadlines and calendar entries through `quorvix-db sql`.
const QString kBeforeVersions = QStringLiteral(QUORVIX_FIXTURES "/archivio-senza-versione.db");

// QFile::copy carries over the source file's permissions, so the copy is made owner read-write;
// without that the upgrade could not write to it. The test then works only on this private copy
// inside the temporary directory.
QString CopyFixture(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("archivio.db"));
    QFile::copy(kBeforeVersions, path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// Every row of every table, as text, table by table.
QHash<QString, QStringList> Rows(Connection& c, const QStringList& tables) {
    QHash<QString, QStringList> all;
    for (const QString& table : tables) {
        // Keys are lower-cased so that callers can look up "associati" whatever case tableNames
        // returns for the table.
        QStringList& rows = all[table.toLower()];
        const QueryResult r = c.query(QStringLiteral("SELECT * FROM [%1]").arg(table));
        for (const QVariantList& row : r.rows) {
            QStringList cells;
            // Nulls are written as <null> so that they stay distinct from empty text once the
            // cells are joined.
            for (const QVariant& v : row) cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            rows << cells.join(u'|');
        }
        // Rows are sorted so that the comparison after the upgrade does not depend on the order in
        // which the query returns them.
        rows.sort();
    }
    return all;
}

// An unreadable file gives an empty array. Comparing the hash before and after an action shows
// whether any byte of the file was written.
QByteArray FileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

TEST(ArchiveUpgrade, AnArchiveOfBeforeVersionsUpgradesAndKeepsEveryRow) {
    QTemporaryDir dir;
    const QString path = CopyFixture(dir);
    QStringList tables;
    QHash<QString, QStringList> before;
    {
        // A plain Connection::open leaves the file at version 0, so the original rows can be
        // captured. The connection's scope ends before Archive::open upgrades the same file.
        Connection raw;
        raw.open(path);
        ASSERT_EQ(Archive::schemaVersion(raw), 0);
        tables = raw.tableNames();
        before = Rows(raw, tables);
        // These checks make sure the fixture really holds rows, so the later comparison cannot
        // pass on empty tables.
        ASSERT_FALSE(before.value("associati").isEmpty());
        ASSERT_FALSE(before.value("scadenze").isEmpty());
        ASSERT_FALSE(before.value("calendario").isEmpty());
    }
    Connection c;
    Archive::open(c, path);
    EXPECT_EQ(Archive::schemaVersion(c), Archive::currentSchemaVersion());
    EXPECT_TRUE(Archive::check(c).isEmpty()) << Archive::check(c).join("; ").toStdString();
    // Only the tables that existed before the upgrade are compared, so tables the upgrade adds do
    // not count here.
    EXPECT_EQ(Rows(c, tables), before);
    c.close();

    // Opening it again changes nothing more; the tool reports the version.
    const QByteArray upgraded = FileHash(path);
    // The second open must find nothing left to upgrade; any write would change the hash taken
    // after the first close.
    Archive::open(c, path);
    c.close();
    EXPECT_EQ(FileHash(path), upgraded);
    const ToolRun r = Tool({"check", path});
    EXPECT_EQ(r.out, QStringLiteral("versione schema: %1\nok\n").arg(Archive::currentSchemaVersion()));
}

TEST(ArchiveUpgrade, ANewArchiveIsAtTheCurrentVersion) {
    TestArchive archive;
    EXPECT_EQ(Archive::schemaVersion(archive.connection()), Archive::currentSchemaVersion());
    // Keeping the current version at 1 or more keeps it apart from the 0 that an archive made
    // before versions reports.
    EXPECT_GE(Archive::currentSchemaVersion(), 1);
}

TEST(ArchiveUpgrade, ANewerArchiveIsRefusedWithNothingWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath("nuovo.db");
    Archive::create(path);
    {
        Connection c;
        c.open(path);
        // Version 99 stands for an archive written by a later program, which this build must
        // refuse.
        c.execute("UPDATE VersioneArchivio SET Versione = 99");
    }
    const QByteArray before = FileHash(path);
    Connection c;
    try {
        Archive::open(c, path);
        FAIL() << "a newer archive was opened";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.text().contains("versione più recente")) << e.text().toStdString();
    }
    // The refusal must leave the connection closed and the file byte for byte as it was, and the
    // check tool must exit non-zero.
    EXPECT_FALSE(c.isOpen());
    EXPECT_EQ(FileHash(path), before);
    EXPECT_NE(Tool({"check", path}).code, 0);
}

TEST(ArchiveUpgrade, StepsRunInOrderAndAllOrNothing) {
    QTemporaryDir dir;
    const QString path = CopyFixture(dir);
    Connection c;
    c.open(path);
    QStringList ran;
    QList<Archive::UpgradeStep> steps = Archive::upgradeSteps();
    // base is the version of the program's last own step, so the two test steps come right after
    // it.
    const int base = steps.last().version;
    steps.append({base + 1, [&](Connection& on) {
                      ran << "colonna";
                      on.execute("ALTER TABLE Associati ADD COLUMN Prova TEXT");
                  }});
    steps.append({base + 2, [&](Connection& on) {
                      ran << "valore";
                      on.execute("UPDATE Associati SET Prova = 'x'");
                  }});
    QList<Archive::UpgradeStep> failing = steps;
    // The third step fails on a table that does not exist. The checks below show that everything
    // before it is undone: the built-in steps, the added column and even the version table.
    failing.append({base + 3, [](Connection& on) { on.execute("UPDATE TabellaCheNonCe SET a = 1"); }});

    EXPECT_THROW(Archive::upgrade(c, failing), DatabaseError);
    EXPECT_EQ(Archive::schemaVersion(c), 0);
    EXPECT_FALSE(c.columnNames("Associati").contains("Prova", Qt::CaseInsensitive));
    EXPECT_FALSE(c.tableNames().contains("VersioneArchivio", Qt::CaseInsensitive));

    ran.clear();
    Archive::upgrade(c, steps);
    // The steps run in version order; "valore" only works because "colonna" added the column
    // first.
    EXPECT_EQ(ran, (QStringList{"colonna", "valore"}));
    EXPECT_EQ(Archive::schemaVersion(c), base + 2);
    EXPECT_EQ(c.query("SELECT count(*) FROM Associati WHERE Prova = 'x'").rows.at(0).at(0).toInt(),
              c.query("SELECT count(*) FROM Associati").rows.at(0).at(0).toInt());
    // The program's own steps now meet a newer archive.
    EXPECT_THROW(Archive::upgrade(c), DatabaseError);
}

// Each thread opens its own connection and upgrades the same file with one extra step. If both
// applied the step, the second ALTER would fail on a duplicate column and be counted in failures;
// the applied counter must also end at exactly 1.
TEST(ArchiveUpgrade, TwoWorkstationsOpeningAtOnceUpgradeOnce) {
    QTemporaryDir dir;
    const QString path = CopyFixture(dir);
    QList<Archive::UpgradeStep> steps = Archive::upgradeSteps();
    std::atomic<int> applied{0};
    steps.append({steps.last().version + 1, [&](Connection& on) {
                      ++applied;
                      on.execute("ALTER TABLE Associati ADD COLUMN Prova TEXT");
                  }});
    std::atomic<int> failures{0};
    auto workstation = [&] {
        try {
            Connection c;
            c.open(path);
            Archive::upgrade(c, steps);
        } catch (...) {
            ++failures;
        }
    };
    std::thread a(workstation), b(workstation);
    a.join();
    b.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(applied, 1);
    Connection c;
    c.open(path);
    // The version left on the file is the extra step's version, so the upgrade finished once for
    // both workstations.
    EXPECT_EQ(Archive::schemaVersion(c), steps.last().version);
}

TEST(ArchiveUpgrade, AServerArchiveOfBeforeVersionsUpgrades) {
    QTemporaryDir dir;
    const QString path = CopyFixture(dir);
    const QString database = PgTestServer::instance().uniqueDatabaseName(QStringLiteral("vecchio"));
    PgTestServer::instance().createDatabase(database);
    const QString address = PgTestServer::instance().address(database);
    QStringList tables;
    QHash<QString, QStringList> before;
    {
        Connection file;
        file.open(path);
        tables = file.tableNames();
        before = Rows(file, tables);
        // The file's rows are copied into a fresh server database. Dropping the version table then
        // makes it look like a server archive from before versions, which is why version 0 is
        // asserted next.
        Archive::copy(file, address);
        // As an archive put on the server before versions were recorded.
        Connection server;
        server.open(address);
        server.executeNativeScript("DROP TABLE versionearchivio");
        ASSERT_EQ(Archive::schemaVersion(server), 0);
    }
    {
        Connection server;
        Archive::open(server, address);
        EXPECT_EQ(Archive::schemaVersion(server), Archive::currentSchemaVersion());
        EXPECT_TRUE(Archive::check(server).isEmpty()) << Archive::check(server).join("; ").toStdString();
        // The rows read from the file before the copy must all come back from the upgraded server
        // archive.
        EXPECT_EQ(Rows(server, tables), before);
    }
    PgTestServer::instance().dropDatabase(database);
}

}  // namespace
