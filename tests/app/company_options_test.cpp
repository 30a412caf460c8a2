/*
 * Tests of the company window (frmDitta) and the options window (frmOpzioni), each run against a
 * TestProgram with ScriptedDialogs standing in for every message, chooser and modal window. A test
 * seeds the database, calls requery so the window's dataset sees the seeded row, opens the window
 * through OpenWindow with a lambda that types or clicks, and leaves with spdIndietro; the stored
 * columns are then read back with scalar queries. A dialog is queued before the action that raises
 * it, and pending() of zero shows that every queued one was used. The last test restarts the
 * program to see an option take effect at start.
 */
#include "admin_password.h"
#include "controls.h"
#include "main_window.h"
#include "form_db.h"
#include "frm_ditta.h"
#include "frm_opzioni.h"
#include "helpers.h"
#include "image_acquisition.h"
#include "logo_picture.h"
#include "sane_test_config.h"
#include "scripted_dialogs.h"
#include "tax_code.h"
#include "test_program.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class Company : public ::testing::Test {
protected:
    // The column name is pasted into the query text, so it takes only the fixed names the tests
    // pass.
    QVariant stored(const QString& column) { return t.scalar("select " + column + " from ditta"); }

    TestProgram t;
    ScriptedDialogs dialogs;
};

TEST_F(Company, MunicipalityFillsPostalCodeAndProvinceCancellaEmptiesThemAndSaveRetitlesTheMainWindow) {
    // Seeded straight in the database; without the requery below the window would show the row as
    // it was before.
    t.connection().execute("update ditta set RagSoc = 'Vecchio Nome', Via = 'Via Roma', Tel = '0541 1'");
    t.db().Table12->requery();
    OpenWindow(dialogs, *frmDitta, [&](Form&) {
        auto* name = frmDitta->input<DBEdit>("DBEdit1");
        auto* town = frmDitta->input<DBLookupComboBox>("DBLookupComboBox1");
        auto* cap = frmDitta->input<DBEdit>("DBEdit4");
        auto* province = frmDitta->input<DBEdit>("DBEdit5");
        EXPECT_EQ(name->text(), "Vecchio Nome");
        EXPECT_EQ(frmDitta->input<DBEdit>("DBEdit15")->echoMode(), QLineEdit::Password);

        // The list row's text carries the province in parentheses; choosing it fills the postal
        // code and province inputs from that row.
        ChooseInLookup(town, "Airasca (TO)");
        EXPECT_EQ(cap->text(), "10060");
        EXPECT_EQ(province->text(), "TO");
        // bitSalva writes without leaving, so the stored values can be checked while the window is
        // still open.
        frmDitta->bitSalva->click();
        EXPECT_EQ(stored("Comune").toString(), "Airasca");
        EXPECT_EQ(stored("Cap").toString(), "10060");
        EXPECT_EQ(stored("Provincia").toString(), "TO");

        // Button4 empties the municipality together with the two inputs the choice filled.
        frmDitta->Button4->click();
        EXPECT_EQ(town->text(), "");
        EXPECT_EQ(cap->text(), "");
        EXPECT_EQ(province->text(), "");
        name->selectAll();
        QTest::keyClicks(name, "Associazione L'Ulivo");
        frmDitta->bitSalva->click();
        // A save retitles the main window with the program name followed by the new company name.
        EXPECT_EQ(Form1->caption(), "Quorvix - Associazione L'Ulivo");
        frmDitta->spdIndietro->click();
    });
    // The emptied inputs are stored as NULL, while Via and Tel, never touched in the window, keep
    // their seeded values.
    for (const char* column : {"Comune", "Cap", "Provincia"}) EXPECT_TRUE(stored(column).isNull()) << column;
    EXPECT_EQ(stored("RagSoc").toString(), "Associazione L'Ulivo");
    EXPECT_EQ(stored("Via").toString(), "Via Roma");
    EXPECT_EQ(stored("Tel").toString(), "0541 1");
}

TEST_F(Company, LeavingTheVatNumberWarnsOnlyForAnInvalidOneAndKeepsIt) {
    // Each case types a VAT number and says whether leaving the box warns; an empty box is not
    // checked at all.
    struct Case {
        const char* typed;
        bool warned;
    } cases[] = {{"", false}, {"01234567890", true}, {"01234567897", false}, {"1234", true}};
    ASSERT_TRUE(IsValidVatNumber("01234567897"));
    OpenWindow(dialogs, *frmDitta, [&](Form&) {
        auto* vat = frmDitta->input<DBEdit>("DBEdit8");
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            vat->setFocus();
            vat->clear();
            QTest::keyClicks(vat, c.typed);
            // Queued before the Return below, since the check runs when the box is left.
            if (c.warned) dialogs.expectMessage("Attenzione la partita Iva appena inserita non è valida!!!", "");
            QTest::keyClick(vat, Qt::Key_Return);
            // Return moves on to DBEdit9 whether or not a warning was shown, so the warning never
            // holds the focus.
            EXPECT_EQ(QApplication::focusWidget(), frmDitta->input("DBEdit9"));
            EXPECT_EQ(dialogs.pending(), 0);
        }
        frmDitta->spdIndietro->click();  // leaving saves what was typed
        EXPECT_FALSE(frmDitta->isVisible());
    });
    // The last case typed, though warned about, is what gets stored: the warning does not block
    // the save.
    EXPECT_EQ(stored("PIva").toString(), "1234");
}

// The association's tax code: its 11 digits, or a person's 16 characters.
TEST_F(Company, LeavingTheTaxCodeWarnsAboutAWrongOneTheUserMayKeep) {
    OpenWindow(dialogs, *frmDitta, [&](Form&) {
        auto* code = frmDitta->input<DBEdit>("DBEdit10");
        // Replaces the whole text and leaves the box with Return, which is what triggers the
        // check.
        auto type = [&](const char* text) {
            code->setFocus();
            code->selectAll();
            QTest::keyClicks(code, text);
            QTest::keyClick(code, Qt::Key_Return);
        };
        type("01234567897");  // sound: nothing said
        EXPECT_EQ(dialogs.pending(), 0);
        // The warning is answered Yes, which keeps the wrong code; the stored value checked after
        // leaving proves it.
        dialogs.expectMessage(TaxCodeWarning("01234567890", {"Il codice fiscale numerico 01234567890 non è valido: "
                                                             "l'ultima cifra (di controllo) non corrisponde alle altre."}),
                              "Codice fiscale da controllare", MsgAnswer::Yes);
        type("01234567890");
        EXPECT_EQ(dialogs.pending(), 0);
        frmDitta->spdIndietro->click();
    });
    EXPECT_EQ(stored("CodFisc").toString(), "01234567890");
}

class Options : public ::testing::Test {
protected:
    QVariant option(const QString& column) { return t.scalar("select " + column + " from opzioni"); }
    QByteArray logo() { return t.scalar("select Logo from ditta").toByteArray(); }
    // A picture file of the given format, named as given.
    QString picture(const QString& name, const char* format, QSize size = {40, 20}) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = files.filePath(name);
        EXPECT_TRUE(image.save(path, format)) << name.toStdString();
        return path;
    }

    TestProgram t;
    ScriptedDialogs dialogs;
    QTemporaryDir files;
};

TEST_F(Options, ListsAreFilledFromTheMainWindowAndTheSavedChoicesAreStored) {
    // A renamed tab shows that the combo copies the main window's tab texts rather than holding a
    // fixed list.
    Form1->pgcBarra->setTabText(1, "Attività Nuove");
    // SmtpCriptaggioTipo 2 is the older encryption value the window must still read.
    t.connection().execute("update opzioni set TabIniziale = 2, AzioneImportazioneVCard = 1, SmtpCriptaggioTipo = 2");
    t.db().TableOpzioni->requery();
    OpenWindow(dialogs, *frmOpzioni, [&](Form&) {
        QStringList tabs;
        for (int i = 0; i < frmOpzioni->ComboBox1->count(); ++i) tabs << frmOpzioni->ComboBox1->itemText(i);
        QStringList expected;
        for (int i = 0; i < Form1->pgcBarra->count(); ++i) expected << Form1->pgcBarra->tabText(i);
        EXPECT_EQ(tabs, expected);
        EXPECT_EQ(tabs.value(1), "Attività Nuove");
        EXPECT_EQ(frmOpzioni->ComboBox1->currentIndex(), 2);
        EXPECT_EQ(frmOpzioni->cmbAzioneImportazioneVCard->currentText(), "Salta il record");
        // An old variant value reads as STARTTLS.
        EXPECT_TRUE(frmOpzioni->cmbSmtpCriptaggioTipo->currentText().startsWith("STARTTLS"));

        // New choices are stored as the ints checked after the window closes: tab index 1 stays 1,
        // the vCard index 2 stays 2, and the encryption index 1 is stored as kImplicitTls.
        frmOpzioni->ComboBox1->setCurrentIndex(1);
        frmOpzioni->cmbAzioneImportazioneVCard->setCurrentIndex(2);
        frmOpzioni->cmbSmtpCriptaggioTipo->setCurrentIndex(1);
        EXPECT_TRUE(frmOpzioni->cmbSmtpCriptaggioTipo->currentText().startsWith("TLS implicito"));
        frmOpzioni->spdIndietro->click();
        EXPECT_FALSE(frmOpzioni->isVisible());
    });
    EXPECT_EQ(option("TabIniziale").toInt(), 1);
    EXPECT_EQ(option("AzioneImportazioneVCard").toInt(), 2);
    EXPECT_EQ(option("SmtpCriptaggioTipo").toInt(), TfrmOpzioni::kImplicitTls);
}

TEST_F(Options, FolderButtonsChooseAndOpenTheFolderOrSayWhyNot) {
    const QString folder = files.path();
    const QString gone = files.filePath("sparita");
    // Each case pairs a folder box with its choose and open buttons through member pointers, so
    // both folders run through the same steps.
    struct Case {
        const char* input;
        const char* column;
        SpeedButton* TfrmOpzioni::*choose;
        SpeedButton* TfrmOpzioni::*open;
    } cases[] = {
        {"DBEdit1", "CartellaEsportazioneDocumenti", &TfrmOpzioni::SpeedButton20, &TfrmOpzioni::SpeedButton19},
        {"DBEdit3", "CartellaFilesAssociati", &TfrmOpzioni::SpeedButton5, &TfrmOpzioni::SpeedButton2},
    };
    OpenWindow(dialogs, *frmOpzioni, [&](Form&) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.column);
            auto* edit = frmOpzioni->input<DBEdit>(c.input);
            auto type = [&](const QString& text) {
                edit->setFocus();
                edit->selectAll();
                QTest::keyClick(edit, Qt::Key_Delete);
                QTest::keyClicks(edit, text);
            };
            // With the box still empty, opening reports the missing folder instead of opening
            // anything.
            dialogs.expectMessage("Attenzione manca la Cartella di Lavoro", "Messaggio di errore");
            (frmOpzioni->*c.open)->click();

            dialogs.expectFolder(gone);  // a folder that does not exist changes nothing
            (frmOpzioni->*c.choose)->click();
            EXPECT_EQ(edit->text(), "");
            dialogs.expectFolder(folder);
            (frmOpzioni->*c.choose)->click();
            // A chosen folder is stored with a trailing separator, and the chooser started from
            // DatabaseBrowsePath.
            EXPECT_EQ(edit->text(), WithTrailingSeparator(folder));
            EXPECT_EQ(dialogs.choosers().last().folder, DatabaseBrowsePath);
            (frmOpzioni->*c.open)->click();
            // Opening hands the folder to the system's opener, which TestProgram records.
            EXPECT_EQ(t.system().opened().last(), WithTrailingSeparator(folder));

            // A typed folder that no longer exists is reported when opening, then the valid folder
            // is typed back so leaving stores it.
            type(gone);
            dialogs.expectMessage("la Cartella: " + gone + " non esiste più o non è raggiungibile!!!",
                                  "Messaggio di errore");
            (frmOpzioni->*c.open)->click();
            type(WithTrailingSeparator(folder));
        }
        frmOpzioni->spdIndietro->click();
    });
    // Two opens in all, one per case: every refused open never reaches the system.
    EXPECT_EQ(t.system().opened().size(), 2);
    EXPECT_EQ(option("CartellaFilesAssociati").toString(), WithTrailingSeparator(folder));
    EXPECT_EQ(option("CartellaEsportazioneDocumenti").toString(), WithTrailingSeparator(folder));
}

TEST_F(Options, LogoLoadsFromEveryPictureKindAndABrokenFileIsReported) {
    struct Case {
        const char* name;
        const char* format;
    } cases[] = {{"logo.png", "PNG"}, {"logo.jpg", "JPG"}, {"LOGO.JPEG", "JPG"}, {"logo.bmp", "BMP"},
                 // Decoded by what the file holds, not by its name.
                 {"davvero-png.jpg", "PNG"}};
    // The logo is cleared first, so the picture stored after each case can only come from that
    // case's file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.connection().execute("update ditta set Logo = null");
        t.db().Table12->requery();
        const QString path = picture(c.name, c.format, {60, 30});
        OpenWindow(dialogs, *frmOpzioni, [&](Form&) {
            frmOpzioni->showPage(1);
            dialogs.expectPicture(path);
            frmOpzioni->Button6->click();
            // The loaded picture keeps the file's 60 by 30 size, and the stored bytes decode to
            // the same size.
            EXPECT_EQ(frmOpzioni->DBImage1->picture().size(), QSize(60, 30));
            frmOpzioni->spdIndietro->click();
        });
        QImage stored;
        ASSERT_TRUE(stored.loadFromData(logo()));
        EXPECT_EQ(stored.size(), QSize(60, 30));
    }

    // A file named as a PNG whose content cannot be decoded: loading it must report the error and
    // change nothing.
    const QByteArray before = logo();
    QFile broken(files.filePath("rotto.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("\x89PNG\r\n\x1a\n questo non è un logo");
    broken.close();
    OpenWindow(dialogs, *frmOpzioni, [&](Form&) {
        dialogs.expectPicture(broken.fileName());
        dialogs.expectMessage("Immagine non valida", "Messaggio di errore");
        frmOpzioni->Button6->click();
        // An empty path stands for a cancelled chooser; no message is queued because none is
        // expected.
        dialogs.expectPicture("");  // a cancelled choice: nothing at all
        frmOpzioni->Button6->click();
        frmOpzioni->spdIndietro->click();
    });
    EXPECT_EQ(logo(), before);
}

TEST_F(Options, LogoIsSavedAsAPictureFileClearedAndEditedBesideTheProgram) {
    OpenWindow(dialogs, *frmOpzioni, [&](Form&) {
        // Without a logo there is nothing to save or to edit.
        frmOpzioni->Button8->click();
        dialogs.expectMessage("Attenzione manca il Logo da modificare", "Messaggio di errore");
        frmOpzioni->Button1->click();

        dialogs.expectPicture(picture("logo.png", "PNG"));
        frmOpzioni->Button6->click();
        struct Case {
            const char* name;
            const char* format;
        } cases[] = {{"copia.jpg", "jpeg"}, {"copia.png", "png"}, {"copia.bmp", "bmp"}, {"senza-estensione", "jpeg"}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            dialogs.expectSaveFile(files.filePath(c.name));
            frmOpzioni->Button8->click();
            const QString written = files.filePath(c.name) + (QString(c.name).contains('.') ? "" : ".jpg");
            QImageReader reader(written);
            EXPECT_EQ(reader.format(), c.format);
            // Each copy keeps the logo's original 40 by 20 size.
            EXPECT_EQ(reader.size(), QSize(40, 20));
        }

        const QString logoFile = TfrmOpzioni::LogoFilePath();
        // The file the logo is edited in lives in the program's folder, and does not exist before
        // the first edit.
        EXPECT_EQ(QFileInfo(logoFile).absolutePath(), QFileInfo(t.folder()).absoluteFilePath());
        ASSERT_FALSE(QFile::exists(logoFile));
        // The first edit writes the logo there as BMP and opens it.
        frmOpzioni->Button1->click();
        EXPECT_EQ(QImageReader(logoFile).format(), "bmp");
        EXPECT_EQ(t.system().opened(), QStringList{logoFile});
        // An existing file is the user's work: opened as it is.
        const QDateTime written = QFileInfo(logoFile).lastModified();
        // A second edit leaves the existing file's modification time unchanged but opens it again.
        frmOpzioni->Button1->click();
        EXPECT_EQ(QFileInfo(logoFile).lastModified(), written);
        EXPECT_EQ(t.system().opened().size(), 2);

        // Button9 clears the picture; after leaving, the stored Logo is NULL.
        frmOpzioni->Button9->click();
        EXPECT_TRUE(frmOpzioni->DBImage1->picture().isNull());
        frmOpzioni->spdIndietro->click();
    });
    EXPECT_TRUE(t.scalar("select Logo from ditta").isNull());
}

TEST_F(Options, PasswordsAreNeverShownAndTheAdministratorsIsStoredAsAHash) {
    // An old row still holding the password as typed.
    t.connection().execute("update opzioni set PasswordAmministratore = 'Segreto1', SmtpPassword = 'posta!'");
    t.db().TableOpzioni->requery();
    // Empties the password box, types the given text and leaves, so the window saves.
    auto change = [&](const char* typed) {
        OpenWindow(dialogs, *frmOpzioni, [&](Form&) {
            EXPECT_EQ(frmOpzioni->DBEdit2->echoMode(), QLineEdit::Password);
            frmOpzioni->DBEdit2->setFocus();
            frmOpzioni->DBEdit2->selectAll();
            QTest::keyClick(frmOpzioni->DBEdit2, Qt::Key_Delete);
            QTest::keyClicks(frmOpzioni->DBEdit2, typed);
            frmOpzioni->spdIndietro->click();
        });
    };

    OpenWindow(dialogs, *frmOpzioni, [&](Form&) {
        EXPECT_FALSE(frmOpzioni->DBEdit2->text().contains("Segreto1"));
        // The box shows that a password exists without showing the stored value.
        EXPECT_FALSE(frmOpzioni->DBEdit2->text().isEmpty());  // a password is set
        EXPECT_EQ(frmOpzioni->input<DBEdit>("DBEdit27")->echoMode(), QLineEdit::Password);
        // Typing in another input makes the window save on leaving, so the untouched password has
        // to come through a real save unchanged.
        QTest::keyClicks(frmOpzioni->input<DBEdit>("DBEdit24"), "smtp.esempio.it");
        frmOpzioni->spdIndietro->click();
    });
    // Left alone, the password is what it was; the e-mail password stays readable to the sender.
    EXPECT_EQ(option("PasswordAmministratore").toString(), "Segreto1");
    EXPECT_EQ(option("SmtpPassword").toString(), "posta!");
    EXPECT_EQ(option("SmtpHost").toString(), "smtp.esempio.it");

    change("Nuova Parola 2");
    const QString stored = option("PasswordAmministratore").toString();
    // A newly typed password is stored as a hash that matches the typed text with its exact case
    // and no other.
    EXPECT_TRUE(IsPasswordHash(stored)) << stored.toStdString();
    EXPECT_FALSE(stored.contains("Nuova"));
    EXPECT_TRUE(PasswordMatches(stored, "Nuova Parola 2"));
    EXPECT_FALSE(PasswordMatches(stored, "nuova parola 2"));
    OpenWindow(dialogs, *frmOpzioni, [&](Form&) {
        // The box never shows the hash either, and leaving without touching it keeps the hash as
        // it was rather than hashing it again.
        EXPECT_FALSE(frmOpzioni->DBEdit2->text().contains(stored.left(10)));
        frmOpzioni->spdIndietro->click();
    });
    EXPECT_EQ(option("PasswordAmministratore").toString(), stored);

    // Emptying the box removes the password: no question at the next start.
    change("");
    EXPECT_TRUE(option("PasswordAmministratore").toString().isEmpty());
}

TEST_F(Options, AcquisisciPutsTheScannedPictureFittedToTheBoxIntoTheLogo) {
    QTemporaryDir settings;
    // Points native-format user settings at a temporary folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    {
        SCOPED_TRACE("no device: nothing changes, no message");
        SaneTestConfig none("number_of_devices 1\n", "\n");
        OpenWindow(dialogs, *frmOpzioni, [&](Form&) {
            frmOpzioni->showPage(1);
            frmOpzioni->Button7->click();
            EXPECT_TRUE(frmOpzioni->DBImage1->picture().isNull());
            frmOpzioni->spdIndietro->click();
        });
        EXPECT_TRUE(t.scalar("select Logo from ditta").isNull());
    }
    SaneTestConfig one("number_of_devices 1\n");
    QSize box;
    OpenWindow(dialogs, *frmOpzioni, [&](Form&) {
        frmOpzioni->showPage(1);
        // The box size is read while the window is shown, since the scanned picture is fitted to
        // it.
        box = frmOpzioni->DBImage1->contentsRect().size();
        // The acquisition window is expected modally; the script starts the scan and waits up to
        // twenty seconds for the window to close.
        dialogs.expectModal("frmAcquisizione", [](Form& form) {
            auto& w = static_cast<TfrmAcquisizione&>(form);
            QTest::mouseClick(w.btnAcquisisci, Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 20000);
        });
        frmOpzioni->Button7->click();
        frmOpzioni->spdIndietro->click();
    });
    QImage stored;
    ASSERT_TRUE(stored.loadFromData(logo()));
    // The test device's page at 50 dpi, fitted to the box.
    EXPECT_EQ(stored.size(), FitLogoSize(QSize(157, 196), box));
    // Fitting keeps the picture's proportions, so one side equals the box's and the other fits
    // inside it.
    EXPECT_TRUE(stored.width() == box.width() || stored.height() == box.height());
}

TEST(OptionsAtStartup, TheChosenFirstTabOpensAtTheNextStart) {
    // The help file is placed and an archive copied so the start reaches the running state with no
    // message waiting.
    StartupProgram p;
    p.placeHelpFile();
    StartupProgram::copyArchive(p.archivePath());
    ScriptedDialogs dialogs;
    ASSERT_EQ(p.start(), Startup::Outcome::Running);
    p.activate();
    ASSERT_TRUE(Form1->startupDone());
    // Before the option is changed, the main window opens on the first tab.
    EXPECT_EQ(Form1->pgcBarra->currentIndex(), 0);
    dialogs.expectModal("frmOpzioni", [&](Form&) {
        EXPECT_EQ(frmOpzioni->currentPage(), 0);
        frmOpzioni->ComboBox1->setCurrentIndex(1);
        frmOpzioni->spdIndietro->click();
    });
    // The options button shows frmOpzioni modally, where the script picks tab 1 as the first tab
    // and leaves.
    Form1->btnAttivitaOpzioni->click();
    p.stop();

    // A second start reads the saved choice and opens on tab 1.
    ASSERT_EQ(p.start(), Startup::Outcome::Running);
    p.activate();
    ASSERT_TRUE(Form1->startupDone());
    EXPECT_EQ(Form1->pgcBarra->currentIndex(), 1);
}

}  // namespace
