/*
 * Tests the "Lavora in Rete" window, opened with the main window's button, which chooses between a
 * database server and an archive file. Each test opens the window through ScriptedDialogs with a
 * handler that drives its controls while it is modal. After the window closes, the test checks
 * percorso.txt in the test program's folder and the open connection. The tests cover how a server
 * address in percorso.txt fills the server fields and moves focus with Enter, what each missing
 * field reports, and that trying another archive leaves the current one in use.
 */
#include "main_window.h"
#include "form_db.h"
#include "frm_lavora_in_rete.h"
#include "helpers.h"
#include "scripted_dialogs.h"
#include "test_program.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The parts of this address are what the first test expects split into the user, server, port and
// database fields; it carries no password, so the password field must start empty.
const QString kAddress = "postgresql://segreteria@server.ufficio:5433/associazione";

// Opens "Lavora in Rete" from the main window; the handler drives it.
void OpenLavoraInRete(ScriptedDialogs& dialogs, std::function<void(TfrmLavoraInRete&)> handler) {
    // The expectation is registered before the click because the modal window runs inside click();
    // the handler reaches the window through the frmLavoraInRete global, not through the Form
    // argument.
    dialogs.expectModal("frmLavoraInRete", [handler](Form&) { handler(*frmLavoraInRete); });
    Form1->btnLavoraRete->click();
}

TEST(LavoraInRete, AServerAddressFillsTheServerChoiceAndEnterWalksToOk) {
    TestProgram t;
    // With a server address in percorso.txt, the window must open on the server choice, with the
    // file input disabled and focus on the server name.
    ASSERT_TRUE(WriteTextFile(t.folder() + "/percorso.txt", kAddress + "\n"));
    ScriptedDialogs dialogs;
    OpenLavoraInRete(dialogs, [](TfrmLavoraInRete& w) {
        EXPECT_EQ(w.caption(), "Lavora in Rete");
        EXPECT_TRUE(w.optServer->isChecked());
        EXPECT_FALSE(w.txtPercorso->isEnabled());
        EXPECT_TRUE(w.txtServer->hasFocus());
        EXPECT_EQ(w.txtServer->text(), "server.ufficio");
        EXPECT_EQ(w.txtPorta->text(), "5433");
        EXPECT_EQ(w.txtDatabase->text(), "associazione");
        EXPECT_EQ(w.txtUtente->text(), "segreteria");
        EXPECT_EQ(w.txtPassword->text(), "");
        EXPECT_EQ(w.txtPassword->echoMode(), QLineEdit::Password);
        // Starting from txtServer, each Return on the focused widget must move focus one step:
        // port, database, user, password and finally the OK button.
        for (QWidget* next : std::initializer_list<QWidget*>{w.txtPorta, w.txtDatabase, w.txtUtente, w.txtPassword, w.btnOK}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
        }
        // Switching to a file moves to its input and leaves the server's disabled.
        w.optFile->click();
        EXPECT_TRUE(w.txtPercorso->hasFocus());
        EXPECT_FALSE(w.txtServer->isEnabled());
        // Escape closes the window without accepting, so the file and the connection checked after
        // the handler must be unchanged.
        QTest::keyClick(w.txtPercorso, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(ReadTextFile(t.folder() + "/percorso.txt"), kAddress + "\n");
    // The connection stays on the test program's own archive, not on the server named in the file.
    EXPECT_EQ(form_DB->Connessione.path(), t.archivePath());
}

TEST(LavoraInRete, WhatIsMissingIsToldAndTheWindowKeepsWhatWasTyped) {
    // Each case leaves exactly one server field wrong; message is the text the window must show
    // and focus is the objectName of the control that must then hold focus.
    struct Case {
        const char* server;
        const char* port;
        const char* database;
        const char* user;
        const char* message;
        const char* focus;
    } cases[] = {
        {"", "5432", "soci", "mario", "Indicare il nome o l'indirizzo del server.", "txtServer"},
        {"server", "", "soci", "mario", "La porta deve essere un numero da 1 a 65535.", "txtPorta"},
        {"server", "0", "soci", "mario", "La porta deve essere un numero da 1 a 65535.", "txtPorta"},
        {"server", "5432", " ", "mario", "Indicare il nome del database.", "txtDatabase"},
        {"server", "5432", "soci", "", "Indicare l'utente del database.", "txtUtente"},
    };
    TestProgram t;
    // Read before the window opens, so the last check proves that neither the refused attempts nor
    // Annulla wrote the file.
    const QString before = ReadTextFile(t.folder() + "/percorso.txt");
    ScriptedDialogs dialogs;
    OpenLavoraInRete(dialogs, [&](TfrmLavoraInRete& w) {
        w.optServer->click();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.message);
            // Every field is cleared and retyped as keystrokes so the window sees user input; the
            // single space in one case checks that a blank database name counts as missing.
            for (auto [input, text] : {std::pair{w.txtServer, c.server}, std::pair{w.txtPorta, c.port},
                                       std::pair{w.txtDatabase, c.database}, std::pair{w.txtUtente, c.user}}) {
                input->clear();
                QTest::keyClicks(input, text);
            }
            QTest::keyClicks(w.txtPassword, "segreto");
            // Prova and OK must refuse in the same way: one message per click, the window still
            // shown, and focus on the faulty field.
            for (QPushButton* button : {w.btnProva, w.btnOK}) {
                dialogs.expectMessage(c.message, "");
                button->click();
                EXPECT_TRUE(w.isVisible());
                EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focus);
            }
            // The password typed before the refusal is kept, then cleared so the next case types
            // it again.
            EXPECT_EQ(w.txtPassword->text(), "segreto");
            w.txtPassword->clear();
        }
        w.optFile->click();
        w.txtPercorso->clear();
        // With the file choice and an empty path, OK must report the missing path and put focus on
        // txtPercorso.
        dialogs.expectMessage("Indicare il percorso dell'archivio.", "");
        w.btnOK->click();
        EXPECT_TRUE(w.txtPercorso->hasFocus());
        w.btnAnnulla->click();
    });
    EXPECT_EQ(ReadTextFile(t.folder() + "/percorso.txt"), before);
    // After Annulla the connection that TestProgram opened must still be open.
    EXPECT_TRUE(form_DB->Connessione.isOpen());
}

TEST(LavoraInRete, ATriedArchiveIsReportedWithoutSwitching) {
    TestProgram t;
    // A copy of the archive in a subfolder gives a second valid archive to try.
    ASSERT_TRUE(QDir().mkpath(t.folder() + "/altro"));
    const QString other = t.folder() + "/altro/archivio.db";
    StartupProgram::copyArchive(other);
    ScriptedDialogs dialogs;
    OpenLavoraInRete(dialogs, [&](TfrmLavoraInRete& w) {
        w.txtPercorso->setText(other);
        dialogs.expectMessage("Connessione riuscita.", "");
        // Prova only tries the path: it reports success, keeps the window open, and after Annulla
        // neither the connection nor DatabasePath has moved to the other archive.
        w.btnProva->click();
        EXPECT_TRUE(w.isVisible());
        w.btnAnnulla->click();
    });
    EXPECT_EQ(form_DB->Connessione.path(), t.archivePath());
    EXPECT_EQ(DatabasePath, t.archivePath());
}

}  // namespace
