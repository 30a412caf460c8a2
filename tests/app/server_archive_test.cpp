/*
 * Tests how the program starts and switches when its archive lives on a PostgreSQL server. An
 * unreachable server or a refused password leaves the main window usable until "Lavora in Rete"
 * supplies a working connection, and a running program can move from its file archive to the
 * server and back. Each test points the connections at its own password file through
 * OwnPasswordFile and shares one server database made by ServerArchive. ScriptedDialogs answers
 * the messages and the "Lavora in Rete" window; each expectation must be registered before the
 * click or activation that raises it.
 */
#include "archive.h"
#include "main_window.h"
#include "form_db.h"
#include "frm_lavora_in_rete.h"
#include "helpers.h"
#include "log.h"
#include "pg_test_server.h"
#include "scripted_dialogs.h"
#include "server_address.h"
#include "test_program.h"
#include "unused_port.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The program's connections read a password file of the test's own, so what
// the window stores or a test spoils never reaches the fixture's.
class OwnPasswordFile {
public:
    // Keeps the previous PGPASSFILE value before pointing the variable at a file inside the
    // temporary folder; the file itself is only written once something is stored.
    OwnPasswordFile() : old_(qgetenv("PGPASSFILE")) { qputenv("PGPASSFILE", path().toUtf8()); }
    // Puts the saved value back, so later tests in the same process read the file they had before.
    ~OwnPasswordFile() { qputenv("PGPASSFILE", old_); }
    QString path() const { return dir_.path() + "/pgpass"; }

private:
    // The folder, and the password file in it, are removed when the object goes.
    QTemporaryDir dir_;
    QByteArray old_;
};

// A new archive on the test server, made once for these tests.
const QString& ServerArchive() {
    // A function-local static: the lambda runs only on the first call, so every test here shares
    // one database created under a unique name and filled by Archive::create.
    static const QString address = [] {
        PgTestServer& server = PgTestServer::instance();
        const QString db = server.uniqueDatabaseName("rete");
        server.createDatabase(db);
        Archive::create(server.address(db));
        return server.address(db);
    }();
    return address;
}

TEST(ServerArchiveAtStartup, ADownOrRefusingServerLeavesTheWindowUsableAndLavoraInReteRecovers) {
    PgTestServer& server = PgTestServer::instance();
    const ServerAddress good = *ServerAddress::parse(ServerArchive());
    // Same host, user and database as the real archive, but on a port nothing listens on, so the
    // connection fails before any password is checked.
    ServerAddress down = good;
    down.port = UnusedPort();
    struct Case {
        const char* what;
        QString address;
        QString stored;  // the password in the password file
        QString message;
    } cases[] = {
        {"down", down.toText(), server.password(),
         "Impossibile collegarsi al server dell'archivio " + down.toText() + ": il server non risponde."},
        {"refused", good.toText(), "sbagliata",
         "Il server dell'archivio " + good.toText() + " non ha accettato l'utente o la password."},
    };
    // Each case gets a fresh password file and program, so what one case stores cannot help the
    // other.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OwnPasswordFile passwords;
        // "refused" stores a wrong password for the right address, so the server is reached and
        // turns the user away; "down" stores the right password and only the port fails.
        StoreServerPassword(*ServerAddress::parse(c.address), c.stored);
        StartupProgram p;
        p.placeHelpFile();
        ASSERT_TRUE(WriteTextFile(p.folder() + "/percorso.txt", c.address + "\n"));
        // An update script waiting in the data folder runs once the server is reached.
        ASSERT_TRUE(WriteTextFile(p.folder() + "/SQLAggio.sql",
                                  "INSERT INTO Reparti (Descrizione) VALUES ('Dallo script " + QString(c.what) + "')"));
        // Made before start() so the message registered next is ready when activation raises it.
        ScriptedDialogs dialogs;
        ASSERT_EQ(p.start(), Startup::Outcome::Running);
        dialogs.expectMessage(c.message, "");
        p.activate();
        // The failed connection halts start-up without ending the program, and the caption falls
        // back to the program's name alone.
        EXPECT_FALSE(Form1->startupDone());
        EXPECT_FALSE(Form1->terminated());
        EXPECT_EQ(Form1->caption(), "Quorvix");
        EXPECT_EQ(Form1->Memo1->toPlainText(), c.address + "\n");
        // Nothing is made in place of the server's archive; the log goes to the data folder.
        EXPECT_FALSE(QFile::exists(p.archivePath()));
        EXPECT_EQ(Log::filePath(), p.folder() + "/quorvix.log");
        EXPECT_TRUE(QFile::exists(p.folder() + "/quorvix.log"));
        // With no archive reached, the browse path is the default archive file in the data folder.
        EXPECT_EQ(DatabaseBrowsePath, p.folder() + "/archivio.db");

        // "Lavora in Rete" shows the address; a wrong password is told and the
        // window keeps what was typed; the right one is stored and the start-up goes on.
        dialogs.expectModal("frmLavoraInRete", [&](Form&) {
            TfrmLavoraInRete& w = *frmLavoraInRete;
            EXPECT_TRUE(w.optServer->isChecked());
            // The window is filled from the path file's address; the port is typed because the
            // "down" address carries the unused one.
            EXPECT_EQ(w.txtServer->text(), "127.0.0.1");
            EXPECT_EQ(w.txtUtente->text(), server.user());
            w.txtPorta->setText(QString::number(server.port()));
            QTest::keyClicks(w.txtPassword, "ancora sbagliata");
            // Registered before the click because the message is raised inside the OK handler.
            dialogs.expectMessage("Impossibile collegarsi al server: Il server dell'archivio " + good.toText() +
                                      " non ha accettato l'utente o la password.",
                                  "");
            w.btnOK->click();
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(w.txtPassword->text(), "ancora sbagliata");
            // A failed try writes nothing: the password stored before the start is still there
            // exactly once.
            EXPECT_EQ(ReadTextFile(passwords.path()).count(c.stored), 1);
            w.txtPassword->setText(server.password());
            w.btnOK->click();
            EXPECT_FALSE(w.isVisible());
        });
        Form1->btnLavoraRete->click();
        ASSERT_TRUE(Form1->startupDone());
        EXPECT_EQ(form_DB->Connessione.path(), good.toText());
        EXPECT_TRUE(form_DB->Connessione.isServer());
        // The path file keeps the address alone; the password goes only to the password file.
        EXPECT_EQ(ReadTextFile(p.folder() + "/percorso.txt"), good.toText() + "\n");
        EXPECT_FALSE(ReadTextFile(p.folder() + "/percorso.txt").contains(server.password()));
        EXPECT_TRUE(ReadTextFile(passwords.path()).contains(":" + server.password() + "\n"));
        // The file must not be readable by group or others, since libpq ignores a password file
        // with such permissions.
        EXPECT_EQ(QFileInfo(passwords.path()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
        // The update script runs on the server archive once it is reached, and is then deleted.
        EXPECT_FALSE(QFile::exists(p.folder() + "/SQLAggio.sql"));
        EXPECT_EQ(p.scalar("select count(*) from Reparti where Descrizione = 'Dallo script " + QString(c.what) + "'",
                           good.toText())
                      .toInt(),
                  1);
        // One TempAvvisi row for this computer shows that the rest of start-up ran on the server.
        EXPECT_EQ(p.scalar("select count(*) from TempAvvisi where NomeComputer = 'PC1'", good.toText()).toInt(), 1);
        p.stop();

        // The next start reaches the server with the stored password alone.
        ScriptedDialogs again;
        // No message is expected this time: the password stored above is enough.
        ASSERT_EQ(p.start(), Startup::Outcome::Running);
        p.activate();
        EXPECT_TRUE(Form1->startupDone());
        EXPECT_EQ(form_DB->Connessione.path(), good.toText());
        p.stop();
    }
}

TEST(ServerArchiveAtStartup, FromAFileToTheServerAndBackWhileRunning) {
    PgTestServer& server = PgTestServer::instance();
    // Taken from the shared database; the first test in the process to call ServerArchive creates
    // it.
    const QString address = ServerArchive();
    OwnPasswordFile passwords;
    TestProgram t;
    ScriptedDialogs dialogs;
    dialogs.expectModal("frmLavoraInRete", [&](Form&) {
        TfrmLavoraInRete& w = *frmLavoraInRete;
        EXPECT_TRUE(w.optFile->isChecked());
        w.optServer->click();
        QTest::keyClicks(w.txtServer, "127.0.0.1");
        w.txtPorta->setText(QString::number(server.port()));
        QTest::keyClicks(w.txtDatabase, ServerAddress::parse(address)->database);
        QTest::keyClicks(w.txtUtente, server.user());
        QTest::keyClicks(w.txtPassword, server.password());
        // A trial stores nothing.
        dialogs.expectMessage("Connessione riuscita.", "");
        // The trial only connects; the message is told and the window stays open.
        w.btnProva->click();
        EXPECT_FALSE(QFile::exists(passwords.path()));
        w.btnOK->click();
    });
    Form1->btnLavoraRete->click();
    EXPECT_EQ(form_DB->Connessione.path(), address);
    EXPECT_TRUE(form_DB->TableAssociati->isOpen());
    // The data folder stays the program's own even when the archive is on the server.
    EXPECT_EQ(DatabaseFolder, t.folder());
    EXPECT_EQ(ReadTextFile(t.folder() + "/percorso.txt"), address + "\n");

    // Back to the file: the server's fields are not needed for it.
    dialogs.expectModal("frmLavoraInRete", [&](Form&) {
        TfrmLavoraInRete& w = *frmLavoraInRete;
        EXPECT_TRUE(w.optServer->isChecked());
        // The window reopens on the server choice, and the password field is empty.
        EXPECT_TRUE(w.txtPassword->text().isEmpty());
        w.optFile->click();
        QTest::keyClicks(w.txtPercorso, t.archivePath());
        // Return in the path field only moves focus to OK; the second Return, on OK, accepts.
        QTest::keyClick(w.txtPercorso, Qt::Key_Return);
        EXPECT_TRUE(w.btnOK->hasFocus());
        QTest::keyClick(w.btnOK, Qt::Key_Return);
        EXPECT_FALSE(w.isVisible());
    });
    Form1->btnLavoraRete->click();
    EXPECT_EQ(form_DB->Connessione.path(), t.archivePath());
    EXPECT_FALSE(form_DB->Connessione.isServer());
    // Going back to a file leaves the data folder where it was.
    EXPECT_EQ(DatabaseFolder, t.folder());
}

}  // namespace
