/*
 * Tests start-up from its first checks to a ready main window: refusals before anything is made,
 * finding the archive or handling a missing or broken one, the update script, per-computer
 * clean-up and state repairs, the administrator password, the data folder and the main window's
 * place. Each case builds a StartupProgram in a fresh folder with a computer name and calls
 * start(), which returns a Startup::Outcome. It then activates Form1, whose activation does the
 * database work. ScriptedDialogs answers message boxes, file choosers and modal windows, and each
 * expectation must be registered before the call that raises it. Results are read back from the
 * path file, the globals start-up sets and the archive through p.scalar.
 */
#include "admin_password.h"
#include "archive.h"
#include "main_window.h"
#include "form_db.h"
#include "frm_lavora_in_rete.h"
#include "frm_pass.h"
#include "frm_promemoria_scadenze.h"
#include "helpers.h"
#include "scripted_dialogs.h"
#include "splash_form.h"
#include "test_program.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Plain files only, without dot entries, so an empty list means start-up wrote nothing into the
// folder.
QStringList FilesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot); }

// The one-line file start-up reads to learn where the archive is.
QString PathFile(const StartupProgram& p) { return p.folder() + "/percorso.txt"; }

TEST(StartupRefusals, EndBeforeAnyWindowOrDatabase) {
    struct Case {
        const char* what;
        bool otherCopyRunning;
        QStringList printers;
        QString text;
        QString caption;
        Startup::Outcome outcome;
    } cases[] = {
        {"second copy", true, {PdfPrinterName}, "Quorvix e' già in esecuzione", "Messaggio di Avviso !",
         Startup::Outcome::AlreadyRunning},
        {"no printer", false, {},
         "Attenzione per poter utilizzare il Software è nessario che ci sia installata almeno una stampante sul computer "
         "corrente!!",
         "Messaggio di avviso!!", Startup::Outcome::NoPrinter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartupProgram p;
        // The first case has a PDF printer, so only the single-instance check can refuse it; the
        // second has the lock free but no printer.
        p.system().setSingleInstanceAvailable(!c.otherCopyRunning);
        p.system().setPrinters(c.printers);
        ScriptedDialogs dialogs;
        dialogs.expectMessage(c.text, c.caption);
        EXPECT_EQ(p.start(), c.outcome);
        // Both cases ask for the single-instance lock exactly once, under the program's name.
        EXPECT_EQ(p.system().singleInstanceNames(), QStringList{"Quorvix"});
        EXPECT_EQ(Form1, nullptr);
        EXPECT_EQ(form_DB, nullptr);
        // A refusal leaves no window, no data module and no file behind.
        EXPECT_EQ(FilesIn(p.folder()), QStringList());
    }
}

TEST(FirstStart, WritesThePathFileAndCreatesTheDefaultArchive) {
    StartupProgram p("PC1");
    ScriptedDialogs dialogs;
    ASSERT_EQ(p.start(), Startup::Outcome::Running);
    // Every window exists before the database is touched.
    EXPECT_NE(frmPromemoriaScadenze, nullptr);
    // Before activation the connection is closed and no file has been written.
    EXPECT_FALSE(form_DB->Connessione.isOpen());
    EXPECT_EQ(FilesIn(p.folder()), QStringList());
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_EQ(ComputerName, "PC1");

    // The first activation comes from the message loop.
    dialogs.expectMessage("File di Help non Trovato\n" + p.folder() + "/manuale/index.html", "");
    QCoreApplication::processEvents();
    ASSERT_TRUE(Form1->startupDone());

    // The path file holds the default path with a trailing newline, while Memo1 shows the path
    // without it.
    EXPECT_EQ(ReadTextFile(PathFile(p)), p.archivePath() + "\n");
    EXPECT_EQ(Form1->Memo1->toPlainText(), p.archivePath());
    EXPECT_EQ(DatabasePath, p.archivePath());
    EXPECT_EQ(form_DB->Connessione.path(), p.archivePath());
    Connection check;
    check.open(p.archivePath());
    // Archive::check lists what the archive lacks; an empty list means the new archive is
    // complete.
    EXPECT_EQ(Archive::check(check), QStringList());
    // The reference data came with it.
    EXPECT_GT(p.scalar("select count(*) from Comuni").toInt(), 1000);
    EXPECT_EQ(p.scalar("select count(*) from TempAvvisi where NomeComputer = 'PC1'").toInt(), 1);
    // No company name yet: the program's name alone.
    EXPECT_EQ(Form1->caption(), "Quorvix");
    EXPECT_EQ(form_DB->Table1->filter(), "Annullato = false");
    EXPECT_TRUE(form_DB->TableAssociati->isOpen());
}

// Seconds after the start only the main window is shown: no window made at
// start-up shows itself later (a progress window does once its minimum
// duration has passed, unless it is made only when its work starts).
TEST(FirstStart, OnlyTheMainWindowIsShownSecondsLater) {
    StartupProgram p;
    p.placeHelpFile();
    ScriptedDialogs dialogs;
    ASSERT_EQ(p.start(), Startup::Outcome::Running);
    QCoreApplication::processEvents();  // the first activation, from the message loop
    ASSERT_TRUE(Form1->startupDone());
    // 5.5 s is longer than QProgressDialog's default minimum duration of 4 s, so a progress window
    // made at start-up would have shown itself by now.
    QTest::qWait(5500);
    QStringList shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) shown << w->objectName();
    EXPECT_EQ(shown.join(", ").toStdString(), "Form1");
    // Any progress window that exists at all counts, visible or not, because it could still show
    // itself later.
    QList<QProgressDialog*> waiting;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* d = qobject_cast<QProgressDialog*>(w)) waiting << d;
    EXPECT_TRUE(waiting.isEmpty()) << waiting.size() << " progress window(s) made before their work";
}

TEST(FirstStart, AnEmptyPathFileIsRewrittenWithTheDefault) {
    // Empty and whitespace-only contents, with LF or CRLF endings, all count as no path and are
    // replaced by the default.
    for (const char* content : {"", "   ", "\n", "  \r\n\r\n"}) {
        SCOPED_TRACE(content);
        StartupProgram p;
        p.placeHelpFile();
        ASSERT_TRUE(WriteTextFile(PathFile(p), content));
        ScriptedDialogs dialogs;
        ASSERT_EQ(p.start(), Startup::Outcome::Running);
        p.activate();
        EXPECT_TRUE(Form1->startupDone());
        EXPECT_EQ(ReadTextFile(PathFile(p)), p.archivePath() + "\n");
        EXPECT_EQ(DatabasePath, p.archivePath());
        EXPECT_TRUE(QFile::exists(p.archivePath()));
    }
}

TEST(DatabaseLocation, AMissingArchiveIsReportedAndAnotherCanBeChosen) {
    StartupProgram p;
    p.placeHelpFile();
    QTemporaryDir share;
    // The "vecchio" subfolder is never created, so the path names an archive that does not exist.
    const QString missing = share.path() + "/vecchio/archivio.db";
    const QString chosen = share.path() + "/archivio.db";
    StartupProgram::copyArchive(chosen);
    // The CRLF ending is dropped when the path is read: the message and the window show the path
    // without it.
    ASSERT_TRUE(WriteTextFile(PathFile(p), missing + "\r\n"));
    {
        ScriptedDialogs dialogs;
        ASSERT_EQ(p.start(), Startup::Outcome::Running);
        dialogs.expectMessage("Il file del database non esiste: " + missing, "");
        p.activate();
        // Start-up halts, and no default archive is made in place of the missing one.
        EXPECT_FALSE(Form1->startupDone());
        EXPECT_FALSE(QFile::exists(missing));
        EXPECT_FALSE(QFile::exists(p.archivePath()));
        EXPECT_EQ(Form1->caption(), "Quorvix");

        // The window stays usable: "Lavora in Rete" points it at another
        // archive, and the start-up goes on with that one.
        dialogs.expectModal("frmLavoraInRete", [&](Form&) {
            EXPECT_TRUE(frmLavoraInRete->optFile->isChecked());
            // The window opens on the file choice, with the missing path in the focused field.
            EXPECT_EQ(frmLavoraInRete->txtPercorso->text(), missing);
            EXPECT_TRUE(frmLavoraInRete->txtPercorso->hasFocus());
            dialogs.expectOpenFile(chosen);
            frmLavoraInRete->btnSfoglia->click();
            EXPECT_EQ(frmLavoraInRete->txtPercorso->text(), chosen);
            frmLavoraInRete->btnOK->click();
        });
        Form1->btnLavoraRete->click();
        ASSERT_EQ(dialogs.choosers().size(), 1);
        EXPECT_EQ(dialogs.choosers()[0].filter, "Database|archivio.db");
        // The chooser opens in the missing path's folder even though that folder does not exist.
        EXPECT_EQ(dialogs.choosers()[0].folder, share.path() + "/vecchio");
        EXPECT_TRUE(Form1->startupDone());
        EXPECT_EQ(form_DB->Connessione.path(), chosen);
        EXPECT_EQ(ReadTextFile(PathFile(p)), chosen + "\n");
        EXPECT_EQ(Form1->Memo1->toPlainText(), chosen);
        EXPECT_EQ(DatabaseBrowsePath, chosen);
        // A TempAvvisi row in the chosen archive shows the rest of start-up ran on it.
        EXPECT_EQ(p.scalar("select count(*) from TempAvvisi where NomeComputer = 'PC1'", chosen).toInt(), 1);
    }
    p.stop();

    // The next start uses the chosen archive.
    ScriptedDialogs dialogs;
    // The second start reads the chosen path from the path file, and the default archive is still
    // never made.
    ASSERT_EQ(p.start(), Startup::Outcome::Running);
    p.activate();
    EXPECT_TRUE(Form1->startupDone());
    EXPECT_EQ(DatabasePath, chosen);
    EXPECT_EQ(form_DB->Connessione.path(), chosen);
    EXPECT_FALSE(QFile::exists(p.archivePath()));
}

TEST(DatabaseLocation, LavoraInReteKeepsTheArchiveWhenTheChoiceCannotBeOpened) {
    StartupProgram p;
    p.placeHelpFile();
    ScriptedDialogs dialogs;
    ASSERT_EQ(p.start(), Startup::Outcome::Running);
    p.activate();
    ASSERT_TRUE(Form1->startupDone());

    QTemporaryDir share;
    const QString broken = share.path() + "/archivio.db";
    // Text that is not an SQLite archive, so opening it fails with SQLite's own message.
    ASSERT_TRUE(WriteTextFile(broken, "questo non è un archivio"));
    // A choice that cannot be opened is told and the window stays open with
    // it; "Annulla", Esc and a cancelled "Sfoglia..." change nothing.
    dialogs.expectModal("frmLavoraInRete", [&](Form&) {
        frmLavoraInRete->txtPercorso->clear();
        QTest::keyClicks(frmLavoraInRete->txtPercorso, broken);
        dialogs.expectMessage(QString("Impossibile aprire il database %1: file is not a database").arg(broken), "");
        frmLavoraInRete->btnOK->click();
        EXPECT_TRUE(frmLavoraInRete->isVisible());
        // A refused choice keeps the window open with what was typed.
        EXPECT_EQ(frmLavoraInRete->txtPercorso->text(), broken);
        // An empty answer is a cancelled chooser; the field keeps its text.
        dialogs.expectOpenFile("");
        frmLavoraInRete->btnSfoglia->click();
        EXPECT_EQ(frmLavoraInRete->txtPercorso->text(), broken);
        frmLavoraInRete->btnAnnulla->click();
    });
    Form1->btnLavoraRete->click();
    dialogs.expectModal("frmLavoraInRete", [&](Form&) {
        // Reopening shows the archive in use, not the refused choice.
        EXPECT_EQ(frmLavoraInRete->txtPercorso->text(), p.archivePath());
        QTest::keyClicks(frmLavoraInRete->txtPercorso, "x");
        // Esc closes the window without applying the extra "x" that was typed.
        QTest::keyClick(frmLavoraInRete->txtPercorso, Qt::Key_Escape);
        EXPECT_FALSE(frmLavoraInRete->isVisible());
    });
    Form1->btnLavoraRete->click();
    // None of the three ways out changed the archive, the path file or DatabasePath.
    EXPECT_EQ(form_DB->Connessione.path(), p.archivePath());
    EXPECT_TRUE(form_DB->Connessione.isOpen());
    EXPECT_EQ(ReadTextFile(PathFile(p)), p.archivePath() + "\n");
    EXPECT_EQ(DatabasePath, p.archivePath());
}

TEST(UpdateScript, RunsEveryStatementOnceAndIsDeleted) {
    // Once with a final ";\n" and once without; the first statement holds a semicolon inside
    // quotes and the statements are split by CRLF, so splitting must respect quotes and both
    // endings.
    for (const char* ending : {";\n", ""}) {
        SCOPED_TRACE(ending);
        StartupProgram p;
        p.placeHelpFile();
        StartupProgram::copyArchive(p.archivePath());
        const QString script = p.folder() + "/SQLAggio.sql";
        ASSERT_TRUE(WriteTextFile(script, QString("INSERT INTO Reparti (Descrizione) VALUES ('Uno; con punto e virgola');\r\n"
                                                  "INSERT INTO Reparti (Descrizione) VALUES ('Due')") +
                                              ending));
        ScriptedDialogs dialogs;
        ASSERT_EQ(p.start(), Startup::Outcome::Running);
        p.activate();
        EXPECT_TRUE(Form1->startupDone());
        // The script is deleted once every statement has run, so the next start does not repeat
        // it.
        EXPECT_FALSE(QFile::exists(script));
        EXPECT_EQ(p.scalar("select count(*) from Reparti where Descrizione = 'Uno; con punto e virgola'").toInt(), 1);
        EXPECT_EQ(p.scalar("select count(*) from Reparti where Descrizione = 'Due'").toInt(), 1);
    }
}

TEST(UpdateScript, AFailingStatementAppliesNothingAndKeepsTheScript) {
    StartupProgram p;
    p.placeHelpFile();
    StartupProgram::copyArchive(p.archivePath());
    const QString script = p.folder() + "/SQLAggio.sql";
    // The second statement names a table that does not exist, so it fails after the first has run.
    const QString text = "INSERT INTO Reparti (Descrizione) VALUES ('Primo');\n"
                         "INSERT INTO Inesistente (Descrizione) VALUES ('Secondo');\n";
    ASSERT_TRUE(WriteTextFile(script, text));
    ScriptedDialogs dialogs;
    ASSERT_EQ(p.start(), Startup::Outcome::Running);
    dialogs.expectMessage(
        "L'archivio ha segnalato un errore (no such table: Inesistente).", "");
    p.activate();
    EXPECT_FALSE(Form1->startupDone());
    // The script stays, unchanged, for the next start.
    EXPECT_EQ(ReadTextFile(script), text);
    // The first statement's row is absent too, so the script's statements are applied together or
    // not at all.
    EXPECT_EQ(p.scalar("select count(*) from Reparti where Descrizione = 'Primo'").toInt(), 0);
    // The rest of the start-up did not run.
    EXPECT_EQ(p.scalar("select count(*) from TempAvvisi").toInt(), 0);
}

TEST(StartupWork, ClearsOnlyThisComputersRowsAndRepairsStoredStates) {
    StartupProgram p("PC2");
    p.placeHelpFile();
    StartupProgram::copyArchive(p.archivePath());
    // Each table gets one row for PC1 and two for PC2, the computer this program runs as.
    const QStringList tables = {"TempoEtichette", "TempAvvisi", "TempAvvisiAssociati", "TempStampa",
                                "TempoEtichetteStatiche"};
    for (const QString& table : tables)
        p.execute("insert into " + table + " (NomeComputer) values ('PC1'), ('PC2'), ('PC2')");

    // The history rules depend on the current year, so the dates are built from it.
    const int year = QDate::currentDate().year();
    // Month and day are padded to two digits (month 1 becomes 01), always at 10:00, as the archive
    // stores them.
    auto day = [](int y, int m, int d) { return QString("%1-%2-%3 10:00:00").arg(y).arg(m, 2, 10, QChar('0')).arg(d, 2, 10, QChar('0')); };
    // Deadlines: Pagato follows the payment date.
    p.execute("insert into Scadenze (Id, DataPagamento, Pagato) values (1, '" + day(year, 1, 5) + "', 0), (2, NULL, 1), "
              "(3, NULL, 0), (4, '" + day(year, 1, 6) + "', 1)");
    // Calendar: concluded entries of past years become history; open entries of this year leave it.
    struct Entry {
        int id;
        QString date;
        bool concluded;
        // The Storico value stored before start-up; expected is the value start-up must leave.
        bool history;
        bool expected;
    } entries[] = {
        {1, day(year - 1, 12, 31), true, false, true},
        {2, day(year, 1, 1).replace("10:00:00", "00:00:00"), false, true, false},
        {3, day(year, 3, 1), true, false, false},   // concluded, but of this year
        {4, day(year - 1, 6, 1), false, true, true},  // open, but of a past year
        {5, day(year - 1, 6, 1), false, false, false},
    };
    // Booleans go in as 0 or 1.
    for (const Entry& e : entries)
        p.execute(QString("insert into Calendario (Id, Data, Conclusa, Storico) values (%1, '%2', %3, %4)")
                      .arg(e.id)
                      .arg(e.date)
                      .arg(int(e.concluded))
                      .arg(int(e.history)));

    ScriptedDialogs dialogs;
    ASSERT_EQ(p.start(), Startup::Outcome::Running);
    p.activate();
    ASSERT_TRUE(Form1->startupDone());

    for (const QString& table : tables) {
        SCOPED_TRACE(table.toStdString());
        // Only PC2's rows are cleared; PC1's single row in every table survives.
        EXPECT_EQ(p.scalar("select count(*) from " + table + " where NomeComputer = 'PC1'").toInt(), 1);
    }
    EXPECT_EQ(p.scalar("select count(*) from TempoEtichette where NomeComputer = 'PC2'").toInt(), 0);
    // The one TempAvvisi row every running computer owns.
    EXPECT_EQ(p.scalar("select count(*) from TempAvvisi where NomeComputer = 'PC2'").toInt(), 1);

    // Ids 1 and 4 have a payment date, so Pagato becomes or stays 1; ids 2 and 3 have none, so id
    // 2's stored 1 is cleared.
    for (int id : {1, 4}) EXPECT_EQ(p.scalar(QString("select Pagato from Scadenze where Id = %1").arg(id)).toInt(), 1) << id;
    for (int id : {2, 3}) EXPECT_EQ(p.scalar(QString("select Pagato from Scadenze where Id = %1").arg(id)).toInt(), 0) << id;
    // Entry 2 sits at midnight on the first day of this year and counts as this year, so its
    // history flag is cleared; entry 5, open and of a past year, stays out of history.
    for (const Entry& e : entries)
        EXPECT_EQ(p.scalar(QString("select Storico from Calendario where Id = %1").arg(e.id)).toBool(), e.expected) << e.id;
}

TEST(StartupWork, AdministratorPasswordIsComparedExactly) {
    const QString hash = HashPassword("Segreto1");
    struct Case {
        const char* typed;
        QString stored;  // an old plain row, or a hash
        bool accepted;
    } cases[] = {{"Segreto1", "Segreto1", true}, {"segreto1", "Segreto1", false}, {"", "Segreto1", false},
                 {"Segreto1", hash, true},       {"segreto1", hash, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        StartupProgram p;
        p.placeHelpFile();
        StartupProgram::copyArchive(p.archivePath());
        p.execute("update opzioni set PasswordAmministratore = '" + c.stored + "'");
        // A TempStampa row for this computer shows whether the per-computer clean-up ran.
        p.execute("insert into TempStampa (NomeComputer) values ('PC1')");
        ScriptedDialogs dialogs;
        ASSERT_EQ(p.start(), Startup::Outcome::Running);
        // An administrator password is set, so activation asks for it before the clean-up.
        dialogs.expectModal("frmPass", [&](Form&) {
            EXPECT_EQ(frmPass->Edit1->echoMode(), QLineEdit::Password);
            EXPECT_TRUE(frmPass->Edit1->hasFocus());
            QTest::keyClicks(frmPass->Edit1, c.typed);
            QTest::keyClick(frmPass->Edit1, Qt::Key_Return);
            EXPECT_FALSE(frmPass->isVisible());
        });
        p.activate();
        EXPECT_EQ(Form1->startupDone(), c.accepted);
        // A refused password ends the program and leaves the connection closed.
        EXPECT_EQ(Form1->terminated(), !c.accepted);
        EXPECT_EQ(form_DB->Connessione.isOpen(), c.accepted);
        // A refused password ends the program before this computer's rows are touched.
        EXPECT_EQ(p.scalar("select count(*) from TempStampa").toInt(), c.accepted ? 0 : 1);
        // The field is emptied whether the entry was accepted or not.
        EXPECT_TRUE(frmPass->Edit1->text().isEmpty());
        // After a right entry the archive holds a hash only; a wrong one changes nothing.
        const QString stored = p.scalar("select PasswordAmministratore from opzioni").toString();
        // An accepted plain row is replaced by a hash that still matches the same password.
        if (c.accepted) EXPECT_TRUE(IsPasswordHash(stored) && PasswordMatches(stored, "Segreto1")) << stored.toStdString();
        else EXPECT_EQ(stored, c.stored);
    }
}

TEST(StartupWork, CompanyInTheTitleAndTheFirstTabFromTheOptions) {
    StartupProgram p;
    p.placeHelpFile();
    StartupProgram::copyArchive(p.archivePath());
    // The doubled quote is SQL's escape, so the caption shows a single apostrophe.
    p.execute("update ditta set RagSoc = 'Associazione L''Ulivo'");
    // TabIniziale is a zero-based tab index: 3 selects the fourth tab.
    p.execute("update opzioni set TabIniziale = 3");
    ScriptedDialogs dialogs;
    ASSERT_EQ(p.start(), Startup::Outcome::Running);
    p.activate();
    ASSERT_TRUE(Form1->startupDone());
    EXPECT_EQ(Form1->caption(), "Quorvix - Associazione L'Ulivo");
    EXPECT_EQ(Form1->pgcBarra->currentIndex(), 3);
    // The tab's text carries two trailing spaces.
    EXPECT_EQ(Form1->pgcBarra->tabText(3), "Storico  ");
}

TEST(DataFolder, AFolderThatCannotBeWrittenGivesWayToTheUsersOwn) {
    QTemporaryDir program;
    QTemporaryDir home;
    const QString own = home.path() + "/.local/share/Quorvix";
    // A writable program folder is kept as the data folder.
    EXPECT_EQ(ChooseDataFolder(program.path(), own), program.path());
    // Not even the superuser creates files in /proc.
    EXPECT_EQ(ChooseDataFolder("/proc", own), own);
    // The user's own folder is created when it is chosen.
    EXPECT_TRUE(QFileInfo(own).isDir());
    EXPECT_TRUE(UserDataFolder().endsWith("/Quorvix"));
}

TEST(DataFolder, PathFileAndDefaultArchiveGoThereWhileProgramFilesStayBeside) {
    QTemporaryDir program;
    QTemporaryDir data;
    FakeSystem system;
    ScriptedDialogs dialogs;
    {
        // Built directly with separate program and data folders instead of through StartupProgram.
        Startup startup(program.path(), data.path());
        ASSERT_EQ(startup.begin(), Startup::Outcome::Running);
        // The help file is looked for beside the program, not in the data folder.
        dialogs.expectMessage("File di Help non Trovato\n" + program.path() + "/manuale/index.html", "");
        Form1->FormActivate();
        EXPECT_TRUE(Form1->startupDone());
        EXPECT_EQ(ReadTextFile(data.path() + "/percorso.txt"), data.path() + "/archivio.db\n");
        EXPECT_TRUE(QFile::exists(data.path() + "/archivio.db"));
        // Nothing is written beside the program.
        EXPECT_EQ(FilesIn(program.path()), QStringList());
        Form1->btnStampeArticoli->click();
        ASSERT_EQ(system.waitForStarted(1).size(), 1);
        // The print program is started from the program folder, not the data folder.
        EXPECT_EQ(system.started()[0].path, program.path() + "/Stampa");
    }
    // The data folder global is cleared once the Startup object goes.
    EXPECT_EQ(DataFolder, "");
}

TEST(MainWindowPlace, TitleNamesTheCompanyAndThePlaceIsKeptPerComputer) {
    auto startOn = [](StartupProgram& p) {
        ASSERT_EQ(p.start(), Startup::Outcome::Running);
        p.activate();
        ASSERT_TRUE(Form1->startupDone());
    };
    // Frame geometry includes the window's decorations, so "inside" means wholly on the available
    // area.
    auto inside = [](const QRect& r) { return Form1->screen()->availableGeometry().contains(r); };
    ScriptedDialogs dialogs;
    StartupProgram p("PC1");
    p.placeHelpFile();
    StartupProgram::copyArchive(p.archivePath());
    p.execute("update ditta set RagSoc = 'Associazione Aurora'");

    // The first start: centred on the screen, and wholly on it.
    startOn(p);
    EXPECT_EQ(Form1->caption(), "Quorvix - Associazione Aurora");
    const QRect available = Form1->screen()->availableGeometry();
    EXPECT_TRUE(inside(Form1->frameGeometry())) << Form1->frameGeometry().width() << "x" << Form1->frameGeometry().height();
    // The frame's centre and the screen's centre may differ by at most 6 pixels, summed over x and
    // y.
    EXPECT_LE((Form1->frameGeometry().center() - available.center()).manhattanLength(), 6);

    // Left elsewhere, it comes back there on this computer only.
    const QSize smallest = Form1->minimumSizeHint();
    // Just above the minimum size hint, so the stored size is not enlarged when it is restored.
    const QRect left(available.left() + 30, available.top() + 20, smallest.width() + 10, smallest.height() + 10);
    Form1->setGeometry(left);
    // Leaving through btnEsciClick stores the place for this computer.
    Form1->btnEsciClick();
    startOn(p);
    EXPECT_EQ(Form1->geometry(), left);
    Form1->btnEsciClick();
    p.stop();
    {
        StartupProgram other("PC2");
        other.placeHelpFile();
        startOn(other);
        // PC2 has no stored place, so it does not get PC1's.
        EXPECT_NE(Form1->geometry(), left);
        EXPECT_TRUE(inside(Form1->frameGeometry()));
        other.stop();
    }

    // A place left on a screen that is no longer there is brought back on this one.
    startOn(p);
    // Far beyond the available area, as if left on a screen that is gone.
    Form1->setGeometry(available.right() + 900, available.bottom() + 700, left.width(), left.height());
    Form1->btnEsciClick();
    startOn(p);
    EXPECT_TRUE(inside(Form1->frameGeometry())) << Form1->geometry().x() << "," << Form1->geometry().y();
    // The window is moved back on the screen, but keeps the size it was left with.
    EXPECT_EQ(Form1->size(), left.size());
}

}  // namespace
