/*
 * Checks RequestPrint, which writes one TempStampa row per computer describing a report kind and
 * then starts the Stampa runner from the event loop. The row holds the layouts, the query, the
 * filter, header and setup flags, and a parameter. Tests write to a real archive through
 * TestProgram and run each stored query against it. SharedQueryText and ReportParameter are
 * globals that kind 16 reads, so the fixture clears them around each test so no value carries into
 * another. A runner that cannot start and an insert the database rejects are both expected as
 * scripted messages.
 */
#include "database_error.h"
#include "form_db.h"
#include "log.h"
#include "calendar_statements.h"
#include "deadline_statements.h"
#include "labels.h"
#include "member_statements.h"
#include "notice_statements.h"
#include "payments.h"
#include "print_requests.h"
#include "print_statements.h"
#include "staff_statements.h"
#include "scripted_dialogs.h"
#include "test_program.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The request rows the runner reads, written on a real archive.
class PrintRequests : public ::testing::Test {
protected:
    // Cleared on both sides so a test starts from empty globals and leaves none behind.
    void SetUp() override {
        SharedQueryText.clear();
        ReportParameter.clear();
    }
    void TearDown() override {
        SharedQueryText.clear();
        ReportParameter.clear();
    }
    // This computer's only request row.
    QueryResult request() {
        // Expects exactly one row for PC1 but still returns whatever was found, so callers check
        // the size before indexing.
        QueryResult r = t.connection().query("select * from TempStampa where NomeComputer = 'PC1'");
        EXPECT_EQ(r.rows.size(), 1);
        return r;
    }
    void setOption(const QString& assignment) {
        // Updates every option row, then requeries TableOpzioni so the next request reads the new
        // values.
        t.connection().execute("update opzioni set " + assignment);
        t.db().TableOpzioni->requery();
    }

    TestProgram t;
    ScriptedDialogs dialogs;
};

TEST_F(PrintRequests, EveryKindWritesItsLayoutsQueryAndFlags) {
    t.connection().execute("insert into Associati (Id, NominativoDocumenti) values (7, 'Rossi Anna')");
    t.connection().execute("insert into Scadenze (Id, Associato_ID, DataScadenza) values (9, 7, '2025-01-10 00:00:00')");
    t.connection().execute("insert into Personale (Id, Personale) values (4, 'Bianchi Luca')");
    // Requeried so the datasets see the rows inserted directly. The locate calls make member 7 and
    // staff 4 current; kinds 4 and 8 append those ids.
    for (Dataset* d : {t.db().TableScadenze, t.db().TableAssociati, t.db().TablePersonale}) d->requery();
    ASSERT_TRUE(t.db().TableAssociati->locate("Id", 7));
    ASSERT_TRUE(t.db().TablePersonale->locate("Id", 4));
    // Kind 16 stores SharedQueryText as its query, and it is the only kind expected to store
    // ReportParameter.
    SharedQueryText = PaymentsChartSql(QDate(2024, 3, 1), QDate(2024, 3, 31));
    ReportParameter = "Dalla Data :01/03/2024  Fino alla Data : 31/03/2024";

    // Each kind hands the runner its table's own statement (print_statements.h),
    // with the record id or this computer appended where the kind needs one.
    struct Case {
        int kind;
        const char* report;
        const char* landscape;
        bool filter;
        bool header;
        QString query;
    } cases[] = {
        {1, "Bollettino.rpt", "Bollettino.rpt", false, true, DeadlineSlipReport() + "9"},
        {2, "Servizi.rpt", "ServiziLan.rpt", true, true, ServicesReport()},
        {3, "Ricevuta.rpt", "RicevutaLan.rpt", false, true, ReceiptReport() + "9"},
        {4, "PrivacyAssociati.rpt", "PrivacyAssociatiLan.rpt", false, true, MemberPrivacyReport() + "7"},
        {5, "Calendario.rpt", "CalendarioLan.rpt", true, true, CalendarReport()},
        {6, "ElencoServiziAssociati.rpt", "ElencoServiziAssociatiLan.rpt", true, true, MemberServicesReport()},
        {7, "SituazioneAssociati.rpt", "SituazioneAssociatiLan.rpt", true, true, MemberPaymentsReport()},
        {8, "PrivacyPersonale.rpt", "PrivacyPersonaleLan.rpt", false, true, StaffPrivacyReport() + "4"},
        {9, "EtichetteAzienda.rpt", "EtichetteAzienda.rpt", false, false, CompanyLabelsReport()},
        {10, "EtichetteAssociati.rpt", "EtichetteAssociati.rpt", true, false, MemberLabelsReport()},
        {11, "Etichette.rpt", "Etichette.rpt", false, false, LabelsReport() + "PC1'"},
        {12, "Personale.rpt", "PersonaleLan.rpt", true, true, StaffListReport()},
        {13, "Associati.rpt", "AssociatiLan.rpt", true, true, MembersListReport()},
        {14, "Pagamenti.rpt", "PagamentiLan.rpt", true, true, PaymentsReport()},
        {15, "Scadenziario.rpt", "ScadenziarioLan.rpt", true, true, OpenDeadlinesReport()},
        {16, "GraficoScadenziario.rpt", "GraficoScadenziarioLan.rpt", false, true, SharedQueryText},
        {17, "Avvisi.rpt", "AvvisiLan.rpt", false, true, NoticesReport("PC1")},
        {18, "ElencoFascicoli.rpt", "ElencoFascicoliLan.rpt", true, true, MembersListReport()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(RequestPrint(c.kind));
        EXPECT_EQ(ReportKind, c.kind);
        const QueryResult r = request();
        // request() has already recorded the failure; skipping avoids reading a missing row.
        if (r.rows.size() != 1) continue;
        EXPECT_EQ(r.value(0, "NomeProgramma").toString(), "Quorvix");
        EXPECT_EQ(r.value(0, "NomeComputer").toString(), "PC1");
        EXPECT_EQ(r.value(0, "NomeReport").toString(), t.folder() + "/" + c.report);
        EXPECT_EQ(r.value(0, "NomeReportLandscape").toString(), t.folder() + "/" + c.landscape);
        EXPECT_EQ(r.value(0, "Filtro").toBool(), c.filter);
        EXPECT_EQ(r.value(0, "PresenzaTestata").toBool(), c.header);
        // With default options Setup is false.
        EXPECT_FALSE(r.value(0, "Setup").toBool());  // a new archive uses the default printer
        EXPECT_EQ(r.value(0, "Parametro"), c.kind == 16 ? QVariant(ReportParameter) : QVariant());
        const QString query = r.value(0, "Query").toString();
        EXPECT_TRUE(query.startsWith("SELECT ")) << query.toStdString();
        EXPECT_EQ(query, c.query);
        // The runner runs it: it must hold on a real archive.
        EXPECT_NO_THROW(t.connection().query(query)) << query.toStdString();
    }
    // The paid rule is the one of payments.h.
    EXPECT_TRUE(PaymentsReport().contains(" and " + PaidCondition("Scadenze.DataPagamento") + " ORDER BY"));
    EXPECT_TRUE(OpenDeadlinesReport().contains(" and " + UnpaidCondition("Scadenze.DataPagamento") + " ORDER BY"));
    // One start per kind, 18 in all, each with the Stampa program and no arguments.
    EXPECT_EQ(t.system().waitForStarted(18).size(), 18);
    for (const FakeSystem::StartedProgram& p : t.system().started()) {
        EXPECT_EQ(p.path, t.folder() + "/Stampa");
        EXPECT_TRUE(p.args.isEmpty());
    }
}

TEST_F(PrintRequests, EachRequestReplacesOnlyThisComputersRow) {
    // PC2's row must survive, and PC1's old row must be replaced rather than joined by a second
    // one.
    t.connection().execute("insert into TempStampa (NomeComputer, NomeReport) values ('PC2', 'altro.rpt'), ('PC1', 'vecchio.rpt')");
    // A runner that cannot start is reported, once per request.
    t.system().setStartResult(false);
    // Two failure messages are scripted because RequestPrint still returns true: the start happens
    // later, outside the call.
    for (int i = 0; i < 2; ++i)
        dialogs.expectMessage("Impossibile avviare la stampa: il programma " + t.folder() +
                                  "/Stampa manca o non si può eseguire.",
                              "Messaggio di errore");
    EXPECT_TRUE(RequestPrint(2));
    EXPECT_TRUE(RequestPrint(12));
    // The runner starts from the event loop: the window is not held up meanwhile.
    EXPECT_TRUE(t.system().started().isEmpty());
    const QueryResult r = request();
    ASSERT_EQ(r.rows.size(), 1);
    // The later request, kind 12, wins, so the row names Personale.rpt.
    EXPECT_EQ(r.value(0, "NomeReport").toString(), t.folder() + "/Personale.rpt");
    EXPECT_EQ(t.scalar("select NomeReport from TempStampa where NomeComputer = 'PC2'").toString(), "altro.rpt");
    EXPECT_EQ(t.system().waitForStarted(2).size(), 2);
    // One more pass of the event loop before checking that both scripted messages were consumed.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.pending(), 0);
}

TEST_F(PrintRequests, OptionsChooseThePrinterQuestionAndTheSmallLabels) {
    struct Case {
        bool defaultPrinter;
        bool smallLabels;
        bool setup;
        const char* labels;
    } cases[] = {
        {true, true, false, "EtichettePiccole.rpt"},
        {false, false, true, "Etichette.rpt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.labels);
        setOption(QString("StampanteDefault = %1, EtichettePiccole = %2").arg(int(c.defaultPrinter)).arg(int(c.smallLabels)));
        ASSERT_TRUE(RequestPrint(11));
        const QueryResult r = request();
        ASSERT_EQ(r.rows.size(), 1);
        EXPECT_EQ(r.value(0, "Setup").toBool(), c.setup);
        EXPECT_EQ(r.value(0, "NomeReport").toString(), t.folder() + "/" + c.labels);
        EXPECT_EQ(r.value(0, "NomeReportLandscape").toString(), t.folder() + "/" + c.labels);
    }
}

// Kind 0 has no table entry, yet a row is still written and the runner started. The report and
// query are left null, the landscape layout is empty and the header flag is set.
TEST_F(PrintRequests, AKindOutsideTheTableStillStartsTheRunner) {
    setOption("StampanteDefault = 1");
    ASSERT_TRUE(RequestPrint(0));
    const QueryResult r = request();
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.value(0, "NomeProgramma").toString(), "Quorvix");
    EXPECT_EQ(r.value(0, "NomeReportLandscape").toString(), "");
    EXPECT_TRUE(r.value(0, "NomeReport").isNull());
    EXPECT_TRUE(r.value(0, "Query").isNull());
    EXPECT_TRUE(r.value(0, "PresenzaTestata").toBool());
    EXPECT_FALSE(r.value(0, "Setup").toBool());
    EXPECT_EQ(t.system().waitForStarted(1).size(), 1);
}

TEST_F(PrintRequests, ADatabaseErrorIsShownAndTheRunnerNotStarted) {
    // The trigger aborts every insert into TempStampa with its own message.
    t.connection().execute("CREATE TRIGGER rifiuta BEFORE INSERT ON TempStampa BEGIN SELECT RAISE(ABORT, 'scrittura "
                           "rifiutata'); END");
    ReportKind = 2;
    QString shown;
    try {
        // Called directly with ReportKind 2 to show that the write raises DatabaseError.
        // RequestPrint then catches it, shows userMessage with an empty caption and returns false.
        Button2Click();
        ADD_FAILURE() << "the request was written";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.message(), "scrittura rifiutata");
        shown = e.userMessage();
    }
    // The user reads an Italian sentence, never the statement; the log keeps it.
    EXPECT_FALSE(shown.contains("INSERT", Qt::CaseInsensitive));
    dialogs.expectMessage(shown, "");
    EXPECT_FALSE(RequestPrint(2));
    QFile log(Log::filePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(logged.contains("scrittura rifiutata"));
    EXPECT_TRUE(logged.contains("TempStampa"));
    // After the failed insert the dataset is left in Browse state and the runner is not started.
    EXPECT_EQ(t.db().TableTempStampa->state(), Dataset::State::Browse);
    EXPECT_TRUE(t.system().waitForStarted(1).isEmpty());
}

}  // namespace
