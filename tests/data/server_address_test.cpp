#include "archive_location.h"
#include "connection.h"
#include "helpers.h"
#include "server_address.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(ServerAddressText, ReadsWhatTheClientLibraryReads) {
    struct Case {
        const char* text;
        std::optional<ServerAddress> expected;
    } cases[] = {
        {"postgresql://segreteria@db.ufficio.it:5433/archivio", ServerAddress{"db.ufficio.it", 5433, "archivio", "segreteria"}},
        {"  postgres://mario@10.0.0.5/soci\n", ServerAddress{"10.0.0.5", 5432, "soci", "mario"}},
        {"PostgreSQL://mario@server:5432/soci", ServerAddress{"server", 5432, "soci", "mario"}},
        {"postgresql://server/soci", ServerAddress{"server", 5432, "soci", ""}},
        {"postgresql://m%40rio%3Aa@[::1]:6000/sede%202", ServerAddress{"::1", 6000, "sede 2", "m@rio:a"}},
        {"postgresql://Server.Ufficio/Soci", ServerAddress{"Server.Ufficio", 5432, "Soci", ""}},
        // Never a password in the address, and nothing the window could not keep.
        {"postgresql://mario:segreto@server/soci", std::nullopt},
        {"postgresql://mario@server/soci?sslmode=require", std::nullopt},
        {"postgresql://mario@server/", std::nullopt},
        {"postgresql://mario@server", std::nullopt},
        {"postgresql://mario@:5432/soci", std::nullopt},
        {"postgresql://mario@server:0/soci", std::nullopt},
        {"postgresql://mario@server:65536/soci", std::nullopt},
        {"postgresql://mario@server:+5/soci", std::nullopt},
        {"postgresql://mario@server:porta/soci", std::nullopt},
        {"postgresql://mario@[::1/soci", std::nullopt},
        {"mysql://mario@server/soci", std::nullopt},
        {"/srv/condivisa/archivio.db", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ServerAddress::parse(c.text), c.expected);
    }
}

TEST(ServerAddressText, WritesAnAddressThatReadsBackTheSame) {
    const ServerAddress addresses[] = {
        {"db.ufficio.it", 5432, "archivio", "segreteria"},
        {"::1", 6000, "sede 2/bis", "m@rio:a"},
        {"server con spazio", 5433, "àccenti?#", "utente%"},
    };
    for (const ServerAddress& a : addresses) {
        const QString text = a.toText();
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(text.startsWith("postgresql://"));
        EXPECT_TRUE(IsServerAddress(text));
        EXPECT_EQ(ServerAddress::parse(text), a);
    }
    EXPECT_EQ((ServerAddress{"db.ufficio.it", 5432, "archivio", "segreteria"}).toText(),
              "postgresql://segreteria@db.ufficio.it:5432/archivio");
    EXPECT_EQ((ServerAddress{"::1", 6000, "sede 2", "m@rio"}).toText(), "postgresql://m%40rio@[::1]:6000/sede%202");
}

TEST(ServerAddressText, AnythingWithTheSchemeIsAServerNeverAFile) {
    for (const char* text : {"postgresql://mario@server/soci", "POSTGRES://x", "postgresql://mario:segreto@server/soci"})
        EXPECT_TRUE(IsServerAddress(text)) << text;
    for (const char* text : {"archivio.db", "/srv/postgresql/archivio.db", "postgresql:/x", "", "file://x"})
        EXPECT_FALSE(IsServerAddress(text)) << text;
}

TEST(ArchiveLocationOfServer, TheAddressIsKeptAndCompanionFilesGoToTheDataFolder) {
    QTemporaryDir data;
    const QString address = "postgresql://segreteria@db.ufficio.it:5432/archivio";
    ASSERT_TRUE(WriteTextFile(data.path() + "/percorso.txt", address + "\r\n"));
    const ArchiveLocation server = LocateArchive(data.path());
    EXPECT_TRUE(server.isServer);
    EXPECT_FALSE(server.isDefault);
    EXPECT_EQ(server.path, address);
    EXPECT_EQ(server.folder, data.path());

    // A relative file path still counts from the folder of percorso.txt.
    ASSERT_TRUE(WriteTextFile(data.path() + "/percorso.txt", "condivisa/archivio.db\n"));
    const ArchiveLocation file = LocateArchive(data.path());
    EXPECT_FALSE(file.isServer);
    EXPECT_EQ(file.path, data.path() + "/condivisa/archivio.db");
    EXPECT_EQ(file.folder, data.path() + "/condivisa");
    EXPECT_EQ(ArchiveFolder("/srv/ufficio/archivio.db", data.path()), "/srv/ufficio");
    EXPECT_EQ(ArchiveFolder(address, data.path()), data.path());
}

// A password file in a temporary home, through $PGPASSFILE or ~/.pgpass.
class PasswordFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        oldHome_ = qgetenv("HOME");
        oldPassFile_ = qgetenv("PGPASSFILE");
        hadPassFile_ = qEnvironmentVariableIsSet("PGPASSFILE");
        qputenv("HOME", home_.path().toUtf8());
        path_ = home_.path() + "/conf/pgpass";
        qputenv("PGPASSFILE", path_.toUtf8());
    }
    void TearDown() override {
        qputenv("HOME", oldHome_);
        if (hadPassFile_) qputenv("PGPASSFILE", oldPassFile_);
        else qunsetenv("PGPASSFILE");
    }
    QByteArray content() const {
        QFile f(path_);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void write(const QByteArray& bytes, QFile::Permissions permissions) {
        QDir().mkpath(QFileInfo(path_).absolutePath());
        QFile f(path_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        ASSERT_TRUE(f.setPermissions(permissions));
    }
    QFile::Permissions permissions() const { return QFileInfo(path_).permissions(); }

    QTemporaryDir home_;
    QString path_;
    QByteArray oldHome_, oldPassFile_;
    bool hadPassFile_ = false;
    const QFile::Permissions ownerOnly_ = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
};

TEST_F(PasswordFile, IsCreatedForTheOwnerOnlyWithFieldsEscaped) {
    EXPECT_EQ(PasswordFilePath(), path_);
    StoreServerPassword({"db.ufficio.it", 5432, "archivio", "segreteria"}, "pa:ss\\wo rd");
    EXPECT_EQ(content(), "db.ufficio.it:5432:archivio:segreteria:pa\\:ss\\\\wo rd\n");
    EXPECT_EQ(permissions(), ownerOnly_);

    StoreServerPassword({"::1", 6000, "sede:2", "m\\rio"}, "x");
    EXPECT_EQ(content(), "db.ufficio.it:5432:archivio:segreteria:pa\\:ss\\\\wo rd\n"
                         "\\:\\:1:6000:sede\\:2:m\\\\rio:x\n");

    // Without $PGPASSFILE the library reads ~/.pgpass.
    qunsetenv("PGPASSFILE");
    EXPECT_EQ(PasswordFilePath(), home_.path() + "/.pgpass");
    StoreServerPassword({"server", 5432, "soci", "mario"}, "segreto");
    EXPECT_EQ(ReadTextFile(home_.path() + "/.pgpass"), "server:5432:soci:mario:segreto\n");
    EXPECT_EQ(QFileInfo(home_.path() + "/.pgpass").permissions(), ownerOnly_);
}

TEST_F(PasswordFile, ReplacesItsOwnLineAndKeepsEveryOtherByteForByte) {
    const QByteArray before = "# server dell'ufficio\r\n"
                              "altro:5432:soci:mario:vecchia\\:uno\r\n"
                              "server:5432:soci:mario:vecchia\n"
                              "\n"
                              "server:5433:soci:mario:porta diversa\n"
                              "server:5432:soci:luigi:ultima senza a capo";
    write(before, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    StoreServerPassword({"server", 5432, "soci", "mario"}, "nuova");
    EXPECT_EQ(content(), QByteArray(before).replace("server:5432:soci:mario:vecchia\n", "server:5432:soci:mario:nuova\n"));
    // A file others can read is ignored by the library: it is made the owner's alone.
    EXPECT_EQ(permissions(), ownerOnly_);

    // A new server goes at the end, after a last line without its line break.
    StoreServerPassword({"nuovo", 5432, "soci", "mario"}, "n");
    EXPECT_TRUE(content().endsWith("ultima senza a capo\nnuovo:5432:soci:mario:n\n")) << content().toStdString();
}

TEST_F(PasswordFile, GoesBeforeAWildcardLineThatWouldOtherwiseWin) {
    const QByteArray before = "altro:*:*:*:a\n"
                              "*:*:soci:mario:jolly\n"
                              "server:5432:soci:mario:vecchia\n";
    write(before, QFile::ReadOwner | QFile::WriteOwner);
    StoreServerPassword({"server", 5432, "soci", "mario"}, "nuova");
    EXPECT_EQ(content(), "altro:*:*:*:a\n"
                         "server:5432:soci:mario:nuova\n"
                         "*:*:soci:mario:jolly\n");
}

TEST_F(PasswordFile, AFileThatCannotBeWrittenIsReported) {
    // Its folder would have to be where a file is: not even the superuser writes there.
    ASSERT_TRUE(WriteTextFile(home_.path() + "/file", "x"));
    qputenv("PGPASSFILE", (home_.path() + "/file/pgpass").toUtf8());
    try {
        StoreServerPassword({"server", 5432, "soci", "mario"}, "nuova");
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.message(), "Impossibile scrivere il file delle password " + home_.path() + "/file/pgpass.");
    }
}

}  // namespace
