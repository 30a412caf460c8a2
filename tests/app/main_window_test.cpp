/*
 * Drives the main window through its buttons, keys and date masks, then checks what each action
 * leaves behind: the calendar's SQL and filters, the shared HistoryMode flag and SharedQueryText,
 * which windows were shown modally or left open, and which programs and addresses were handed to
 * t.system(). Each fixture test gets a fresh TestProgram with the window shown and active. Every
 * modal window or message is scripted on ScriptedDialogs before the click that raises it.
 * dialogs.pending() of zero then shows every scripted item was consumed. The closing test builds
 * its own program per pass, because closing the window ends it.
 */
#include "calendar_statements.h"
#include "controls.h"
#include "conventions.h"
#include "main_window.h"
#include "frm_griglia_calendario.h"
#include "form_db.h"
#include "frm_ditta.h"
#include "frm_realizzazione.h"
#include "frm_stampa_scadenziario.h"
#include "print_requests.h"
#include "program.h"
#include "scripted_dialogs.h"
#include "test_program.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Caption the date validation messages are expected under.
const QString kWarning = "Messaggio di avviso!!";

// The main window on screen and active, as the user sees it.
class MainWindow : public ::testing::Test {
protected:
    // The window is shown and made active before every test, because the focus checks and the
    // Ctrl+D shortcut below act on the active window.
    void SetUp() override {
        Form1->show();
        QApplication::setActiveWindow(Form1);
    }
    // Walks the dataset from first() to eof() and collects each Id as text in the dataset's own
    // order, so the result reflects its current SQL, filter and sort. The cursor is left at eof.
    QStringList visibleIds(Dataset& ds) {
        QStringList ids;
        for (ds.first(); !ds.eof(); ds.next()) ids << ds.field("Id").toString();
        return ids;
    }

    // Declared before dialogs, so dialogs is built after the program and destroyed before it.
    TestProgram t;
    ScriptedDialogs dialogs;
};

TEST_F(MainWindow, TabPagesAndTheirCaptions) {
    QStringList captions;
    for (int i = 0; i < Form1->pgcBarra->count(); ++i) captions << Form1->pgcBarra->tabText(i);
    EXPECT_EQ(captions, QStringList({"Archivio  ", "Attività", "Stampe  ", "Storico  ", "Scadenziario  ", "Video"}));
    // The help context number is the prefix of the page that btnHelp shows below.
    EXPECT_EQ(Form1->helpContext(), 100);
    EXPECT_EQ(Form1->Memo1->toolTip(), "Percorso di rete");
    Form1->btnHelp->click();
    EXPECT_EQ(t.helpPageShown(), "100-finestra-principale.html");
}

// Every case is rejected with its own message, for example 01122024 to 15012025 because the years
// differ, and 31022025 because February has no 31st. A rejected click must leave the calendar SQL,
// HistoryMode and SharedQueryText exactly as they were.
TEST_F(MainWindow, HistoryDatesAreCheckedBeforeAnythingChanges) {
    struct Case {
        const char* from;
        const char* to;
        QString message;
    } cases[] = {
        {"", "", "Attenzione E' necessario definire la data di inizio..."},
        {"", "15032025", "Attenzione E' necessario definire la data di inizio..."},
        {"01032025", "", "Attenzione E' necessario definire la data di fine..."},
        {"01122024", "15012025", "Attenzione E' necessario che la data di inizio e la data di fine abbiano lo stesso anno..."},
        {"31022025", "15032025", "Attenzione la data di inizio non è valida..."},
        {"01032025", "15/03/20", "Attenzione la data di fine non è valida..."},
    };
    // Captured once before the loop, so a change made by any case is caught.
    const QString calendarSql = t.db().TableCalendario->sql();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from + std::string(" - ") + c.to);
        Form1->maskDa->setText(c.from);
        Form1->maskA->setText(c.to);
        // Scripted before the click, because the message appears while the click is still being
        // handled.
        dialogs.expectMessage(c.message, kWarning);
        Form1->btnStoricoCalendario->click();
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(t.db().TableCalendario->sql(), calendarSql);
        EXPECT_FALSE(HistoryMode);
        EXPECT_EQ(SharedQueryText, "");
    }
}

TEST_F(MainWindow, HistoryCalendarShowsTheRangeThenPutsTheListBack) {
    // The rows straddle the range 1 to 15 March 2025: Id 1 is one second before it, Id 2 is at its
    // first instant, Id 3 is at its last second, Id 4 is the next day and Id 5 is a year later.
    // Ids 3 and 5 have Storico 0.
    t.connection().execute("insert into Calendario (Id, Data, Storico, Conclusa) values "
                           "(1, '2025-02-28 23:59:59', 1, 1), (2, '2025-03-01 00:00:00', 1, 1), "
                           "(3, '2025-03-15 23:59:59', 0, 0), (4, '2025-03-16 00:00:00', 1, 1), (5, '2026-03-02 09:00:00', 0, 0)");
    Dataset& calendar = *t.db().TableCalendario;
    calendar.requery();
    // A filter set in advance shows that the history window runs with the filter emptied, and that
    // the filter stays empty afterwards.
    calendar.setFilter("Id > 1");
    const QString calendarSql = calendar.sql();

    QTest::keyClicks(Form1->maskDa, "01032025");
    Form1->maskA->setText("15032025");
    dialogs.expectModal("frmGrigliaCalendario", [&](Form& w) {
        EXPECT_TRUE(HistoryMode);
        // The end bound is pushed to 23.59.59, so Id 3 at 23:59:59 falls inside the range while Id
        // 4 at midnight of the 16th falls outside.
        EXPECT_EQ(SharedQueryText, "WHERE Data >= #3/1/2025# AND Data <= #3/15/2025 23.59.59#");
        EXPECT_EQ(calendar.sql(), CalendarSql(SharedQueryText));
        EXPECT_EQ(calendar.filter(), "");
        // History and current entries alike, newest first.
        EXPECT_EQ(visibleIds(calendar), QStringList({"3", "2"}));
        w.close();
    });
    Form1->btnStoricoCalendario->click();
    // After the window closes, history mode is off, the shared text is cleared and the SQL is back
    // to the captured one. The list again shows only the two Storico 0 rows, newest first.
    EXPECT_FALSE(HistoryMode);
    EXPECT_EQ(SharedQueryText, "");
    EXPECT_EQ(calendar.sql(), calendarSql);
    EXPECT_EQ(calendar.filter(), "");
    EXPECT_EQ(visibleIds(calendar), QStringList({"5", "3"}));
}

TEST_F(MainWindow, HistoryDateKeys) {
    MaskEdit* from = Form1->maskDa;
    MaskEdit* to = Form1->maskA;
    // Index 3 is the "Storico" tab from the caption list above.
    Form1->pgcBarra->setCurrentIndex(3);

    // Leaving "Dalla data" proposes 31/12 of its year.
    from->setFocus();
    // Return on a complete start date moves focus to the end mask and fills it with 31/12 of the
    // start's year, 2025 here.
    QTest::keyClicks(from, "10052025");
    QTest::keyClick(from, Qt::Key_Return);
    EXPECT_TRUE(to->hasFocus());
    EXPECT_EQ(to->text(), "31/12/2025");

    // A date already there stays; Up goes back.
    to->setText("30062025");
    QTest::keyClick(to, Qt::Key_Up);
    EXPECT_TRUE(from->hasFocus());
    from->setText("01012024");
    to->setFocus();
    EXPECT_EQ(to->text(), "30/06/2025");

    // Escape empties the date and moves to the other one.
    QTest::keyClick(to, Qt::Key_Escape);
    EXPECT_EQ(to->text(), MaskEdit::EmptyText);
    EXPECT_TRUE(from->hasFocus());
    QTest::keyClick(from, Qt::Key_Escape);
    EXPECT_EQ(from->text(), MaskEdit::EmptyText);
    EXPECT_TRUE(to->hasFocus());

    // An incomplete start date proposes nothing.
    from->setFocus();
    // Only day and month are typed, so no year is available and the end date stays empty.
    QTest::keyClicks(from, "1005");
    to->setFocus();
    EXPECT_EQ(to->text(), MaskEdit::EmptyText);
}

TEST_F(MainWindow, DeadlineListsShowOpenOrPaidDeadlines) {
    // Ids 1 and 3 are unpaid and due 10 and 1 January; Id 2 is paid. The open list is therefore
    // expected as 3 then 1, earliest due first, and the paid list holds only 2.
    t.connection().execute("insert into Scadenze (Id, Numero, DataScadenza, DataPagamento) values "
                           "(1, 1, '2025-01-10 00:00:00', NULL), (2, 2, '2025-01-05 00:00:00', '2025-01-07 00:00:00'), "
                           "(3, 3, '2025-01-01 00:00:00', NULL)");
    struct Case {
        QPushButton* button;
        QStringList ids;
    } cases[] = {
        {Form1->btnScadenziarioScadenzeAssociati, {"3", "1"}},
        {Form1->btnScadenziarioPagamentiAssociati, {"2"}},
    };
    Dataset& list = *t.db().TableCercaScadenze;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button->text().toStdString());
        dialogs.expectModal("frmScadenziario", [&](Form& w) {
            EXPECT_EQ(visibleIds(list), c.ids);
            // A filter set while the window is open shows that the button empties it again after
            // the window closes.
            list.setFilter("Id > 100");
            w.close();
        });
        c.button->click();
        EXPECT_EQ(list.filter(), "");
    }
}

TEST_F(MainWindow, ArchiveButtonsShowTheirWindowBetweenEmptiedFilters) {
    struct Case {
        QPushButton* button;
        const char* window;
        Dataset* dataset;
        bool emptiedBefore;
        // after is the filter expected once the window has closed, while emptiedBefore says
        // whether it is already empty while the window is shown. Comuni is the one case that keeps
        // "Id > 0" during the window.
        QString after;
        QStringList searchBoxes;  // emptied after the window closes
    } cases[] = {
        {Form1->btnCategorieArticoli, "frmCategoriePrezziar", t.db().TableCategoriePrezziar, true, "", {"Edit1"}},
        {Form1->btnReparti, "frmReparti", t.db().TableReparti, true, "", {"Edit1"}},
        {Form1->btnModalitaPagamento, "frmModPagam", t.db().TableModPaga, true, "", {"Edit1"}},
        {Form1->btnServizi, "Form2", t.db().Table1, true, "Annullato = 0", {}},
        {Form1->btnPersonale, "frmGrigliaPersonale", t.db().TablePersonale, true, "Annullato = false", {}},
        {Form1->btnComuni, "frmGrigliaComuni", t.db().Table8, false, "",
         {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "txtCap"}},
        {Form1->btnBanche, "frmGrigliaBanche", t.db().Table5, true, "", {}},
        {Form1->btnArchivioTipologieCalendario, "frmGrigliaTipologieCalendario", t.db().TableTipologiaCalendario, true,
         "", {"Edit1"}},
        {Form1->btnAssociati, "frmGrigliaAssociati", t.db().TableAssociati, true, "Annullato = 0", {}},
        {Form1->BitBtn5, "frmCategorieAssociati_Griglia", t.db().TableCategorieAssociati, true, "", {"Edit1"}},
        {Form1->btnFasceEconomiche, "frmGrigliaFasceEconomiche", t.db().TableFasceEconomiche, true, "", {"Edit1"}},
        {Form1->btnArchivioAvvisi, "frmGrigliaAvvisi", t.db().TableAvvisi, true, "", {"Edit1"}},
        {Form1->btnAttivitaCalendario, "frmGrigliaCalendario", t.db().TableCalendario, true, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        // Set before each click, so both points of emptying can be observed.
        c.dataset->setFilter("Id > 0");
        QList<QLineEdit*> boxes;
        dialogs.expectModal(c.window, [&](Form& w) {
            if (c.emptiedBefore) EXPECT_EQ(c.dataset->filter(), "");
            else EXPECT_EQ(c.dataset->filter(), "Id > 0");
            // Windows not built yet have no search boxes.
            for (const QString& name : c.searchBoxes)
                if (auto* box = w.findChild<QLineEdit*>(name)) {
                    // Each box found gets text here and must be empty again after the window
                    // closes.
                    box->setText("zz");
                    boxes << box;
                }
            w.close();
        });
        c.button->click();
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(c.dataset->filter(), c.after);
        for (QLineEdit* box : boxes) EXPECT_EQ(box->text(), "") << box->objectName().toStdString();
    }
    // The members button also puts back the current calendar.
    EXPECT_EQ(t.db().TableCalendario->sql(), CurrentCalendarSql());
}

TEST_F(MainWindow, ActivityButtons) {
    // These three are modal; each is closed as soon as it appears.
    for (auto [button, window] : {std::pair{Form1->btnAttivitaOpzioni, "frmOpzioni"},
                                  std::pair{Form1->btnAttivitaAvvisiClienti, "frmAvvisiClienti_Campi"},
                                  std::pair{Form1->btnStampeEtichette, "frmStampaEtichette"}}) {
        dialogs.expectModal(window, [](Form& w) { w.close(); });
        button->click();
    }
    // Shown without waiting for them.
    Form1->btnUtilityRealizzazione->click();
    EXPECT_TRUE(frmRealizzazione->isVisible());
    Form1->btnStampeScadenziario->click();
    EXPECT_TRUE(frmStampaScadenziario->isVisible());
    Form1->btnEsportazioni->click();
    // Exactly one start is expected, with the Esportazioni program in the program's folder.
    ASSERT_EQ(t.system().started().size(), 1);
    EXPECT_EQ(t.system().started()[0].path, t.folder() + "/Esportazioni");

    // What cannot be started or opened outside the program is said in Italian.
    t.system().setStartResult(false);
    dialogs.expectMessage("Impossibile avviare le esportazioni: il programma " + t.folder() +
                              "/Esportazioni manca o non si può eseguire.",
                          "Messaggio di errore");
    Form1->btnEsportazioni->click();
    t.system().setOpenResult(false);
    dialogs.expectMessage("Impossibile aprire https://esempio.it/video: sul computer non è impostato un programma per "
                          "aprire questo indirizzo (browser o posta).",
                          "Messaggio di errore");
    // OpenOnDesktop reports the failure both by returning false and by showing the scripted
    // message.
    EXPECT_FALSE(OpenOnDesktop("https://esempio.it/video"));
    EXPECT_EQ(dialogs.pending(), 0);
}

TEST_F(MainWindow, AboutWindowOpensTheMakersAddresses) {
    Form1->btnUtilityRealizzazione->click();
    EXPECT_EQ(frmRealizzazione->lblProgramma->text(), "Programma Quorvix");
    QTest::mouseClick(frmRealizzazione->lblSitoWeb, Qt::LeftButton);
    QTest::mouseClick(frmRealizzazione->lblEmail, Qt::LeftButton);
    // opened() keeps the order of the clicks: the web address first, then the mailto address.
    EXPECT_EQ(t.system().opened(), QStringList({MakerWebAddress, "mailto:" + MakerEmail}));
    frmRealizzazione->spdHelp->click();
    EXPECT_EQ(t.helpPageShown(), "1900-realizzazione.html");
    frmRealizzazione->spdIndietro->click();
    EXPECT_FALSE(frmRealizzazione->isVisible());
}

TEST_F(MainWindow, VideosOpenTheLocalFileElseTheMakersPage) {
    // Only this video file is created, so the first button opens it locally. The other two
    // buttons, whose files this test does not create, open the video page with a Video parameter.
    QFile local(t.folder() + "/Griglie.mp4");
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.close();
    Form1->BitBtn6->click();
    Form1->BitBtn2->click();
    Form1->BitBtn15->click();
    EXPECT_EQ(t.system().opened(),
              QStringList({t.folder() + "/Griglie.mp4", VideoPageAddress + "?Video=/Video/Quorvix_Introduzione.mp4",
                           VideoPageAddress + "?Video=/Video/Quorvix_Attivita_Opzioni.mp4"}));
}

TEST_F(MainWindow, PrintButtonsRequestTheirReports) {
    struct Case {
        QPushButton* button;
        const char* report;
    } cases[] = {
        {Form1->btnStampeArticoli, "Servizi.rpt"},    {Form1->btnStampePersonale, "Personale.rpt"},
        {Form1->btnStampaCalendario, "Calendario.rpt"}, {Form1->btnStampaAssociati, "Associati.rpt"},
        {Form1->BitBtn3, "ElencoServiziAssociati.rpt"}, {Form1->BitBtn4, "ElencoFascicoli.rpt"},
    };
    for (const Case& c : cases) {
        // Every click rewrites this computer's single request row, so after each click the row
        // names that button's report.
        c.button->click();
        EXPECT_EQ(t.scalar("select NomeReport from TempStampa where NomeComputer = 'PC1'").toString(),
                  t.folder() + "/" + c.report);
    }
    // The runner is started asynchronously, so all six starts are waited for at the end.
    EXPECT_EQ(t.system().waitForStarted(6).size(), 6);
}

TEST_F(MainWindow, CtrlDTogglesCaricaDitta) {
    EXPECT_FALSE(Form1->Button2->isVisible());
    EXPECT_EQ(Form1->Button2->text(), "Carica ditta");
    // Ctrl+D shows the hidden button and a second Ctrl+D hides it again.
    QTest::keyClick(Form1, Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(Form1->Button2->isVisible());
    Form1->Button2->click();
    EXPECT_TRUE(frmDitta->isVisible());
    QTest::keyClick(Form1, Qt::Key_D, Qt::ControlModifier);
    EXPECT_FALSE(Form1->Button2->isVisible());
}

// A plain test, because each pass needs its own TestProgram. Both ways of closing must close the
// TrasmettiArticoli window, close the connection and mark the window terminated.
TEST(MainWindowEnd, ClosingTheWindowEndsTheProgramAsEsciDoes) {
    for (bool byTitleBar : {true, false}) {
        SCOPED_TRACE(byTitleBar ? "title bar" : "Esci");
        TestProgram t;
        ScriptedDialogs dialogs;
        Form1->show();
        if (byTitleBar) EXPECT_TRUE(Form1->close());
        else Form1->btnEsci->click();
        EXPECT_EQ(t.system().closedWindowTitles(), QStringList{"TrasmettiArticoli"});
        EXPECT_FALSE(form_DB->Connessione.isOpen());
        EXPECT_TRUE(Form1->terminated());
    }
}

}  // namespace
