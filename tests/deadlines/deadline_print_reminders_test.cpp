/*
 * Drives the deadline print window, the reminders window and the start-up through their controls,
 * then checks the archive and the print requests they leave behind. A print request is read back
 * from TempStampa for the workstation 'PC1'. Every expected message box or modal window is queued
 * on ScriptedDialogs before the click that raises it, so the handler runs while the window is up.
 * Each fixture builds its own TestProgram. Reminders seeds Scadenze and Calendario relative to
 * today's date, so the split between due and not due holds on any day.
 */
#include "deadline_statements.h"
#include "controls.h"
#include "main_window.h"
#include "form_db.h"
#include "frm_promemoria_scadenze.h"
#include "frm_scadenziario_dettaglio.h"
#include "frm_stampa_scadenziario.h"
#include "print_requests.h"
#include "scripted_dialogs.h"
#include "test_program.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Builds the archive's timestamp text. For example, 1 March 2024 with the default time gives
// "2024-03-01 00:00:00".
QString Day(const QDate& d, const char* time = "00:00:00") { return d.toString("yyyy-MM-dd") + " " + time; }

class DeadlinePrinting : public ::testing::Test {
protected:
    // SharedQueryText and ReportParameter live outside the fixture, so they are emptied after each
    // test to keep one test's print state out of the next.
    void TearDown() override {
        SharedQueryText.clear();
        ReportParameter.clear();
    }
    // Returns the print requests of this workstation; the tests expect either no row or exactly
    // one after a print.
    QueryResult request() { return t.connection().query("select * from TempStampa where NomeComputer = 'PC1'"); }

    TestProgram t;
    ScriptedDialogs dialogs;
};

// Each report button must carry its exact caption, including the trailing space of "Pagamenti ",
// and must request its own report file from the program folder with Filtro set.
TEST_F(DeadlinePrinting, ReportButtonsRequestTheirKind) {
    struct Case {
        QPushButton* button;
        const char* caption;
        const char* report;
    } cases[] = {
        {frmStampaScadenziario->btnStampeScadenziarioAssociati, "Scadenze", "Scadenziario.rpt"},
        {frmStampaScadenziario->btnStampeScadenziarioPagamentiAssociati, "Pagamenti ", "Pagamenti.rpt"},
        {frmStampaScadenziario->btnStampeScadenziarioSituazioneAssociati, "Situazione Associati",
         "SituazioneAssociati.rpt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(c.button->text(), c.caption);
        c.button->click();
        const QueryResult r = request();
        // Because exactly one row is required on every pass, each click must replace the previous
        // request of PC1 rather than add to it.
        ASSERT_EQ(r.rows.size(), 1);
        EXPECT_EQ(r.value(0, "NomeReport").toString(), t.folder() + "/" + c.report);
        EXPECT_TRUE(r.value(0, "Filtro").toBool());
    }
}

// Of the six deadlines, only 1 (1 March) and 2 (31 March at 23:00) may reach the chart. Row 3
// falls in April, row 4 belongs to a cancelled member, row 5 is unpaid and row 6 is in February.
// Row 2 proves the whole last day is included.
TEST_F(DeadlinePrinting, ChartAsksForBothDatesAndSelectsThePeriodsPayments) {
    Connection& c = t.connection();
    c.execute("insert into Associati (Id, NominativoDocumenti, Annullato) values (1, 'Rossi Mario', 0), (2, 'Chiuso', 1)");
    c.execute("insert into Scadenze (Id, Servizio, Importo, Associato_ID, DataPagamento) values "
              "(1, 'Quota', 50, 1, '2024-03-01 00:00:00'), (2, 'Visita', 80, 1, '2024-03-31 23:00:00'), "
              "(3, 'Quota', 50, 1, '2024-04-01 00:00:00'), (4, 'Quota', 50, 2, '2024-03-10 00:00:00'), "
              "(5, 'Quota', 50, 1, NULL), (6, 'Quota', 50, 1, '2024-02-29 00:00:00')");
    TfrmStampaScadenziario& w = *frmStampaScadenziario;
    Form1->btnStampeScadenziario->click();  // shown without waiting for it
    ASSERT_TRUE(w.isVisible());
    // The checks run in order: no start date, then no end date, then an impossible end date. Each
    // one stops the chart with its own warning and writes no request.
    dialogs.expectMessage("Attenzione per poter creare un grafico è necessario inserire la data di inizio!",
                          "Messaggio di avviso!!");
    w.SpeedButton9->click();
    QTest::keyClicks(w.maskDa, "01032024");
    dialogs.expectMessage("Attenzione per poter creare un grafico è necessario inserire la data di fine!",
                          "Messaggio di avviso!!");
    w.SpeedButton9->click();
    // "31022024" is 31 February, which does not exist, so the end-date check rejects it even
    // though the mask accepts the digits.
    QTest::keyClicks(w.maskA, "31022024");
    dialogs.expectMessage("Attenzione la data di fine non è valida!", "Messaggio di avviso!!");
    w.SpeedButton9->click();
    EXPECT_TRUE(request().isEmpty());

    // The invalid text is cleared first, because typing into a filled mask would not replace it.
    w.maskA->clear();
    QTest::keyClicks(w.maskA, "31032024");
    w.SpeedButton9->click();
    const QueryResult r = request();
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.value(0, "NomeReport").toString(), t.folder() + "/GraficoScadenziario.rpt");
    // Parametro is compared byte for byte, including the irregular spacing around the colons.
    EXPECT_EQ(r.value(0, "Parametro").toString(), "Dalla Data :01/03/2024  Fino alla Data : 31/03/2024");
    EXPECT_EQ(r.value(0, "Query").toString(), PaymentsChartSql(QDate(2024, 3, 1), QDate(2024, 3, 31)));
    // Unlike the three report buttons, the chart request has Filtro unset and carries its SQL in
    // Query, built by PaymentsChartSql for the two typed dates.
    EXPECT_FALSE(r.value(0, "Filtro").toBool());
    // The stored query is run against the archive, so the test checks both the SQL text and the
    // rows that text actually selects.
    const QueryResult chart = c.query(r.value(0, "Query").toString());
    QStringList services;
    for (int i = 0; i < chart.rows.size(); ++i) services << chart.value(i, "Servizio").toString();
    EXPECT_EQ(services, QStringList({"Quota", "Visita"}));

    // Esc empties a mask and moves to the other.
    w.maskA->setFocus();
    // Escape on the end mask resets it to MaskEdit::EmptyText and hands focus back to the start
    // mask.
    QTest::keyClick(w.maskA, Qt::Key_Escape);
    EXPECT_EQ(w.maskA->text(), MaskEdit::EmptyText);
    EXPECT_EQ(w.focusWidget(), w.maskDa);
    w.spdIndietro->click();
    EXPECT_FALSE(w.isVisible());
}

// The print queries read a payment the way the schedule does.
TEST_F(DeadlinePrinting, PrintQueriesTreatZeroDatesAsUnpaid) {
    Connection& c = t.connection();
    c.execute("insert into Associati (Id, NominativoDocumenti, Nominativo, Annullato) values "
              "(1, 'Rossi Mario', NULL, 0), (2, 'Azienda Srl', 'Azienda Srl', 0)");
    c.execute("insert into Scadenze (Id, Associato_ID, DataScadenza, DataPagamento) values "
              "(1, 1, '2024-01-10 00:00:00', '1899-12-30 00:00:00'), (2, 1, '2024-01-11 00:00:00', '1900-01-01 00:00:00'), "
              "(3, 2, '2024-01-12 00:00:00', NULL), (4, 2, '2024-01-13 00:00:00', '2024-02-01 00:00:00')");
    // Kinds 15 and 14 split the four rows between them. A 1899-12-30 date counts together with
    // NULL, while 1900-01-01 counts as a real payment.
    auto count = [&](int kind) { return c.query(ReportKindInfoOf(kind)->query).rows.size(); };
    EXPECT_EQ(count(15), 2);  // rows 1 and 3
    EXPECT_EQ(count(14), 2);  // rows 2 and 4
    // The members' report is in order of the names used on documents.
    const QueryResult situation = c.query(ReportKindInfoOf(7)->query);
    // Every deadline gives one row. Member 1 has a NULL Nominativo, yet the last row shows "Rossi
    // Mario" in that column, so the column is taken from the document name.
    ASSERT_EQ(situation.rows.size(), 4);
    EXPECT_EQ(situation.value(0, "Nominativo").toString(), "Azienda Srl");
    EXPECT_EQ(situation.value(3, "Nominativo").toString(), "Rossi Mario");
}

// Seeds four deadlines: due today and unpaid, three days late with a zero payment date, late but
// paid today, and due tomorrow. It also seeds three calendar entries: one open with its notice at
// 9:00 today, one concluded, and one whose notice falls tomorrow.
class Reminders : public ::testing::Test {
protected:
    void SetUp() override {
        const QDate today = QDate::currentDate();
        Connection& c = t.connection();
        c.execute("insert into Associati (Id, Nominativo, NominativoVisualizzato) values (1, NULL, 'Rossi Mario - RSSMRA')");
        c.execute("insert into ModPagamento (Id, Descrizione) values (1, 'Bonifico')");
        c.execute("insert into Scadenze (Id, Servizio, Tipo, DataScadenza, Importo, Note, ModPagamento_Id, Associato_ID, "
                  "DataPagamento) values "
                  "(1, 'Quota', NULL, '" + Day(today) + "', 50, 'oggi', 1, 1, NULL), "
                  "(2, 'Visita', 'A', '" + Day(today.addDays(-3)) + "', 1234.5, NULL, NULL, 1, '1899-12-30 00:00:00'), "
                  "(3, 'Pagata', NULL, '" + Day(today.addDays(-3)) + "', 10, NULL, NULL, 1, '" + Day(today) + "'), "
                  "(4, 'Futura', NULL, '" + Day(today.addDays(1)) + "', 10, NULL, NULL, 1, NULL)");
        c.execute("insert into Calendario (Id, Data, DataAvviso, Conclusa, Storico, Associato, Personale, "
                  "TipologiaCalendario, Note) values "
                  "(1, '" + Day(today.addDays(2), "10:00:00") + "', '" + Day(today, "09:00:00") +
                  "', 0, 0, 'Rossi Mario', 'Bianchi', 'Visita', 'portare documenti'), "
                  "(2, '" + Day(today) + "', '" + Day(today) + "', 1, 0, 'Rossi Mario', NULL, NULL, NULL), "
                  "(3, '" + Day(today.addDays(5)) + "', '" + Day(today.addDays(1)) + "', 0, 0, NULL, NULL, NULL, NULL)");
        // The calendar dataset is requeried so the reminders window reads the rows inserted with
        // raw SQL.
        t.db().TableCalendario->requery();
    }
    StringGrid& deadlines() { return *frmPromemoriaScadenze->StringGrid1; }
    StringGrid& notices() { return *frmPromemoriaScadenze->StringGrid2; }

    TestProgram t;
    ScriptedDialogs dialogs;
};

// Fill returns true when there is something to list. Deadlines come in due-date order, so the late
// one is row 0 and today's is row 1.
TEST_F(Reminders, DueDeadlinesAndNoticesAreListedUnderTheirHeaders) {
    ASSERT_TRUE(frmPromemoriaScadenze->Fill());
    EXPECT_EQ(deadlines().headers(), QStringList({"Data Scadenza", "Servizio", "Associato", "Importo", "Mod.Pagamento",
                                                  "Note", "id_scad", "Tipo"}));
    ASSERT_EQ(deadlines().rowCount(), 2);
    const QString past = QDate::currentDate().addDays(-3).toString("dd/MM/yyyy");
    const QString today = QDate::currentDate().toString("dd/MM/yyyy");
    auto rowOf = [](StringGrid& g, int r) {
        QStringList cells;
        for (int c = 0; c < g.columnCount(); ++c) cells << g.cell(r, c);
        return cells;
    };
    // A zero payment date is unpaid; due today is due; the display name, not
    // the (empty) company name.
    EXPECT_EQ(rowOf(deadlines(), 0),
              QStringList({past, "Visita", "Rossi Mario - RSSMRA", "1.234,50", "", "", "2", "A"}));
    EXPECT_EQ(rowOf(deadlines(), 1),
              QStringList({today, "Quota", "Rossi Mario - RSSMRA", "50,00", "Bonifico", "oggi", "1", ""}));
    // The id column is kept in the grid for the double-click but is hidden from view.
    EXPECT_TRUE(deadlines().isColumnHidden(TfrmPromemoriaScadenze::ColId));

    EXPECT_EQ(notices().headers(), QStringList({"Data", "Tipologia", "Associato", "Personale", "Note", "Id"}));
    ASSERT_EQ(notices().rowCount(), 1);  // reminded at 9:00 today; the done one is not listed
    EXPECT_EQ(rowOf(notices(), 0), QStringList({QDate::currentDate().addDays(2).toString("dd/MM/yyyy"), "Visita",
                                                "Rossi Mario", "Bianchi", "portare documenti", "1"}));
    EXPECT_TRUE(notices().isColumnHidden(TfrmPromemoriaScadenze::ColNoticeId));
}

// The modal expectations are nested because the detail and calendar windows open from inside the
// modal reminders window.
TEST_F(Reminders, DoubleClicksOpenTheDeadlineAndTheCalendarEntry) {
    dialogs.expectModal("frmPromemoriaScadenze", [&](Form& w) {
        // A deadline without a type opens too; once paid it leaves the list.
        dialogs.expectModal("frmScadenziarioDettaglio", [&](Form&) {
            EXPECT_EQ(t.db().TableScadenze->field("Id").toInt(), 1);
            EXPECT_FALSE(frmScadenziarioDettaglio->input("LookClienti")->isVisible());
            frmScadenziarioDettaglio->Button1->click();
            frmScadenziarioDettaglio->spdIndietro->click();
        });
        // Row 1 is deadline Id 1, due today. After Button1 and Indietro in the detail window, the
        // grid is rebuilt with one row fewer, and Pagato of Id 1 is 1 once everything has closed.
        frmPromemoriaScadenze->StringGrid1DblClick(1);
        EXPECT_EQ(deadlines().rowCount(), 1);

        dialogs.expectModal("frmCalendario", [&](Form& entry) {
            EXPECT_EQ(t.db().TableCalendario->field("Id").toInt(), 1);
            entry.close();
        });
        frmPromemoriaScadenze->StringGrid2DblClick(0);
        // Only one frmCalendario window was queued, so a double-click on header row -1 must open
        // nothing.
        frmPromemoriaScadenze->StringGrid2DblClick(-1);  // the header: nothing
        w.close();
    });
    // FillAndShow only shows the window modally when something is due; the empty case is the next
    // test.
    frmPromemoriaScadenze->FillAndShow();
    EXPECT_EQ(t.scalar("select Pagato from Scadenze where Id = 1").toInt(), 1);
}

TEST_F(Reminders, NothingDueShowsNothing) {
    // A real date on every deadline makes all of them paid, and concluding every calendar entry
    // leaves no notice.
    t.connection().execute("update Scadenze set DataPagamento = '2024-01-01 00:00:00'");
    t.connection().execute("update Calendario set Conclusa = 1");
    frmPromemoriaScadenze->FillAndShow();  // no modal window expected
    EXPECT_EQ(deadlines().rowCount(), 0);
    EXPECT_EQ(notices().rowCount(), 0);
}

// The start-up repairs Pagato by the payment rule, then shows the reminders
// when the options ask for them.
TEST(DeadlineStartup, RepairsPaidStateAndShowsReminders) {
    // Runs start-up once with the reminders option on and once with it off. In the second pass no
    // reminders window is queued, so showing one would fail the test.
    for (bool reminders : {true, false}) {
        SCOPED_TRACE(reminders);
        StartupProgram p;
        p.placeHelpFile();
        StartupProgram::copyArchive(p.archivePath());
        p.execute(QString("update opzioni set PromemoriaScadenze = %1").arg(int(reminders)));
        // Pagato is stored in contradiction with the payment date in both rows: the zero date is
        // marked paid, and 1900-01-01 is marked unpaid.
        p.execute("insert into Scadenze (Id, DataScadenza, DataPagamento, Pagato) values "
                  "(1, '2024-01-01 00:00:00', '1899-12-30 00:00:00', 1), (2, '2024-01-01 00:00:00', '1900-01-01 00:00:00', 0)");
        ScriptedDialogs dialogs;
        if (reminders)
            dialogs.expectModal("frmPromemoriaScadenze", [](Form& w) {
                // Only deadline 1 is listed, because start-up has already reset it to unpaid
                // before the reminders are filled.
                EXPECT_EQ(frmPromemoriaScadenze->StringGrid1->rowCount(), 1);
                w.close();
            });
        // start must report Running before activate runs the rest of start-up, including the
        // repair and the reminders.
        ASSERT_EQ(p.start(), Startup::Outcome::Running);
        p.activate();
        ASSERT_TRUE(Form1->startupDone());
        EXPECT_EQ(p.scalar("select Pagato from Scadenze where Id = 1").toInt(), 0);
        EXPECT_EQ(p.scalar("select Pagato from Scadenze where Id = 2").toInt(), 1);
        // The zero date itself is kept: it is old data, not the program's to drop.
        EXPECT_FALSE(p.scalar("select DataPagamento from Scadenze where Id = 1").isNull());
    }
}

}  // namespace
