/*
 * Exercises the deadline detail window against a small seeded archive: the order of the save
 * checks, how the payment date sets Pagato, receipt numbering per payment year or continuous,
 * refusal of a repeated receipt number, receipt and bollettino printing, service and member
 * lookups, linked files, and the openings used by the member record. open() queues the modal
 * expectation and then calls OpenById, so each test's handler runs while the window is up. Values
 * are read back with stored(), straight from Scadenze, bypassing the window's dataset. The
 * concurrency test adds connections of its own on other threads and checks that
 * AssignReceiptNumber hands out each number once.
 */
#include "controls.h"
#include "services_list.h"
#include "form_db.h"
#include "frm_scadenziario_dettaglio.h"
#include "payments.h"
#include "scripted_dialogs.h"
#include "test_program.h"

#include <QApplication>
#include <QFile>
#include <QSet>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <thread>

namespace {

// The deadline record on a small archive: two members (the first with one
// service, the second with a contribution band), two services.
class DeadlineRecord : public ::testing::Test {
protected:
    // Member 2 gets band 3 (amount 120) for the annual fee, and only member 1 has a linked service
    // (11). Members 1 and 2 both exist so the lookups have names to choose.
    void SetUp() override {
        Connection& c = t.connection();
        c.execute("insert into FasceEconomiche (Id, Descrizione, Importo) values (3, 'Ordinaria', 120)");
        c.execute("insert into Associati (Id, NominativoVisualizzato, FasciaEconomica_id) values "
                  "(1, 'Bianchi Luca', NULL), (2, 'Rossi Mario', 3)");
        c.execute("insert into prezziar (Id, Descrizione, Prezzo, Annullato) values "
                  "(11, 'Quota annuale', 50, 0), (12, 'Consulenza', 80, 0)");
        c.execute("insert into AssociatiServizi (Associato_ID, Prezziar_ID) values (1, 11)");
        // The services and members datasets are requeried so the window's lookups see the rows
        // inserted with raw SQL.
        for (Dataset* d : {t.db().Table1, t.db().TableAssociati}) d->requery();
    }
    TfrmScadenziarioDettaglio& w() { return *frmScadenziarioDettaglio; }
    Dataset& row() { return *t.db().TableScadenze; }
    DBEdit* edit(const char* name) { return w().input<DBEdit>(name); }
    // Shows the stored deadline as the schedule's "Avanti" does.
    void open(qint64 id, std::function<void()> handler, bool member = true) {
        dialogs.expectModal("frmScadenziarioDettaglio", [handler](Form&) { handler(); });
        ASSERT_TRUE(w().OpenById(id, member));
    }
    // Selecting all first means the typed text replaces the content. Delete on the selection is
    // how an empty text clears the box.
    void type(const char* input, const QString& text) {
        DBEdit* e = edit(input);
        e->setFocus();
        e->selectAll();
        if (text.isEmpty()) QTest::keyClick(e, Qt::Key_Delete);
        else QTest::keyClicks(e, text);
    }
    // The column name and id are spliced into the SQL text; the callers pass only fixed column
    // names and integer ids.
    QVariant stored(const QString& column, qint64 id) {
        return t.scalar(QStringLiteral("select %1 from Scadenze where Id = %2").arg(column).arg(id));
    }
    // The options table is requeried after the update so the window reads the new numbering mode.
    void setContinuous(bool on) {
        t.connection().execute(QStringLiteral("update opzioni set NumeroRicevutaConsecutivoSempre = %1").arg(int(on)));
        t.db().TableOpzioni->requery();
    }
    // Receipts 1 to 7 paid in 2024, and unnumbered payments of 2024 (20) and 2025 (21).
    void paidReceipts() {
        for (int n = 1; n <= 7; ++n)
            t.connection().execute(QString("insert into Scadenze (Id, Numero, Servizio, Importo, Associato_ID, DataScadenza, "
                                           "DataPagamento, Pagato) values (%1, %1, 'Quota annuale', 50, 1, "
                                           "'2024-01-10 00:00:00', '2024-0%2-15 00:00:00', 1)")
                                       .arg(n)
                                       .arg(n));
        t.connection().execute("insert into Scadenze (Id, Servizio, Importo, Associato_ID, DataScadenza, DataPagamento, "
                               "Pagato) values (20, 'Consulenza', 80, 2, '2024-11-01 00:00:00', '2024-11-02 00:00:00', 1), "
                               "(21, 'Consulenza', 80, 2, '2025-01-05 00:00:00', '2025-01-05 00:00:00', 1)");
    }
    // Button3 fills DBEdit7 with the next number and marks the record modified, so Indietro saves
    // it. The stored Numero must then equal what the box showed.
    qint64 askNumber(qint64 id) {
        qint64 number = 0;
        open(id, [&] {
            w().Button3->click();
            number = edit("DBEdit7")->text().toLongLong();
            EXPECT_TRUE(w().modified);
            w().spdIndietro->click();
        });
        EXPECT_EQ(stored("Numero", id).toLongLong(), number);
        return number;
    }

    TestProgram t;
    ScriptedDialogs dialogs;
};

TEST_F(DeadlineRecord, SaveChecksRunInOrderWithTheirMessages) {
    // A row holding only its Id, so each save check fails in turn.
    t.connection().execute("insert into Scadenze (Id) values (1)");
    open(1, [&] {
        // Changing the note marks the record modified; without a change, Indietro does not try to
        // save at all, as a later test shows.
        type("DBEdit5", "nota");
        ASSERT_TRUE(w().modified);
        struct Step {
            const char* message;
            const char* focus;
            std::function<void()> fix;
        } steps[] = {
            {"Attenzione manca la data della scadenza !!", "DBEdit2", [&] { type("DBEdit2", "01/02/2025"); }},
            {"Attenzione manca la descrizione dell'operazione !!", "DBLookupComboBox8",
             [&] { ChooseInLookup(w().input<DBLookupComboBox>("DBLookupComboBox8"), "Consulenza"); }},
            {"Attenzione manca l'Associato !!", "LookClienti",
             [&] { ChooseInLookup(w().input<DBLookupComboBox>("LookClienti"), "Rossi Mario"); }},
            {"Attenzione manca l'importo !!", "DBEdit4", [&] { type("DBEdit4", "75,5"); }},
        };
        for (const Step& s : steps) {
            dialogs.expectMessage(s.message, "Messaggio di errore");
            w().spdIndietro->click();
            EXPECT_TRUE(w().isVisible()) << s.message;
            EXPECT_TRUE(w().saveFailed);
            // After each refusal, focus must land on the field that the message names.
            EXPECT_EQ(QApplication::focusWidget(), w().input(s.focus)) << s.message;
            s.fix();
        }
        w().spdIndietro->click();
        EXPECT_FALSE(w().isVisible());
    });
    EXPECT_EQ(stored("Servizio", 1).toString(), "Consulenza");
    // Choosing "Consulenza" in the lookup also sets the service link to its id, 12.
    EXPECT_EQ(stored("Prezziar_ID", 1).toInt(), 12);
    EXPECT_EQ(stored("Associato_ID", 1).toInt(), 2);
    // The amount is typed with a decimal comma, so "75,5" is stored as 75.5.
    EXPECT_EQ(stored("Importo", 1).toDouble(), 75.5);
    // No payment date was given, so the save leaves Pagato at 0.
    EXPECT_EQ(stored("Pagato", 1).toInt(), 0);
    EXPECT_FALSE(w().modified);
}

// Pagato is recomputed from the payment date on every save, whatever it held before. The third
// case proves this: a stored date with Pagato 0 becomes 1 after only the note is edited.
TEST_F(DeadlineRecord, PaymentDateDecidesPaid) {
    struct Case {
        const char* before;  // stored payment date
        int pagatoBefore;
        const char* typed;   // "" clears the box
        const char* after;   // stored payment date, "" for Null
        int pagato;
    } cases[] = {
        {nullptr, 0, "15/03/2025", "2025-03-15 00:00:00", 1},
        {"2025-03-15 00:00:00", 1, "", "", 0},
        {"2025-03-15 00:00:00", 0, nullptr, "2025-03-15 00:00:00", 1},  // only the note changes
        // A "zero" date of older data is no payment, and is not kept.
        {"1899-12-30 00:00:00", 1, nullptr, "", 0},
    };
    // Each case gets a fresh id, from 101 to 104, so the cases never share a row.
    int id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        ++id;
        t.connection().execute("insert into Scadenze (Id, Servizio, Importo, Associato_ID, DataScadenza, DataPagamento, "
                               "Pagato) values (?, 'Consulenza', 80, 2, '2025-03-01 00:00:00', ?, ?)",
                               {id, c.before ? QVariant(QString(c.before)) : QVariant(), c.pagatoBefore});
        open(id, [&] {
            if (c.typed) type("DBEdit6", c.typed);
            type("DBEdit5", "pagamento");
            w().spdIndietro->click();
            EXPECT_FALSE(w().isVisible());
        });
        const QVariant date = stored("DataPagamento", id);
        // A NULL date is turned into an empty string so it can be compared with the "" of the case
        // table.
        EXPECT_EQ(date.isNull() ? QString() : date.toDateTime().toString("yyyy-MM-dd hh:mm:ss"), c.after);
        EXPECT_EQ(stored("Pagato", id).toInt(), c.pagato);
    }
}

// Without continuous numbering, the next number is the highest other number of the same payment
// year plus one. Row 21 (2025) has no numbered neighbour and gets 1. Row 20 (2024) gets 7 + 1 = 8.
// Row 30 is alone in 2023, so its own 9 is ignored and it gets 1.
TEST_F(DeadlineRecord, ReceiptNumbersRunPerPaymentYearUnlessContinuous) {
    paidReceipts();
    // The only numbered deadline of its year gets 1, whatever it holds.
    t.connection().execute("insert into Scadenze (Id, Numero, Servizio, Importo, Associato_ID, DataScadenza, DataPagamento, "
                           "Pagato) values (30, 9, 'Consulenza', 80, 2, '2023-05-01 00:00:00', '2023-05-02 00:00:00', 1)");
    setContinuous(false);
    EXPECT_EQ(askNumber(21), 1);
    EXPECT_EQ(askNumber(20), 8);
    EXPECT_EQ(askNumber(30), 1);
    EXPECT_EQ(askNumber(20), 8);  // its own number is never counted

    // With continuous numbering, the highest other number in any year counts. Row 21 sees row 20's
    // 8 and gets 9; row 30 then sees row 21's 9 and gets 10.
    setContinuous(true);
    EXPECT_EQ(askNumber(21), 9);  // beyond 8 of 2024 (and its own 1)
    EXPECT_EQ(askNumber(30), 10);
}

// A NULL date and the 1899-12-30 zero date are both treated as missing, so no number is assigned
// and Numero stays NULL.
TEST_F(DeadlineRecord, NextNumberNeedsAPaymentDate) {
    t.connection().execute("insert into Scadenze (Id, Servizio, Importo, Associato_ID, DataScadenza, DataPagamento) values "
                           "(1, 'Consulenza', 80, 2, '2025-03-01 00:00:00', NULL), "
                           "(2, 'Consulenza', 80, 2, '2025-03-01 00:00:00', '1899-12-30 00:00:00')");
    for (int id : {1, 2}) {
        open(id, [&] {
            dialogs.expectMessage("Attenzione manca la data del pagamento !!", "Messaggio di errore");
            w().Button3->click();
            EXPECT_TRUE(w().saveFailed);
            EXPECT_EQ(QApplication::focusWidget(), w().input("DBEdit6"));
            // "Indietro" stays without effect until something changes.
            w().spdIndietro->click();
            EXPECT_TRUE(w().isVisible());
            type("DBEdit5", "x");
            w().spdIndietro->click();
            EXPECT_FALSE(w().isVisible());
        });
        EXPECT_TRUE(stored("Numero", id).isNull());
    }
}

// The check searches within the payment year unless numbering is continuous. Moving row 20's
// payment to 2025 makes 3 free again, because receipt 3 was paid in 2024.
TEST_F(DeadlineRecord, ASaveThatWouldRepeatAReceiptNumberIsRefused) {
    paidReceipts();
    setContinuous(false);
    open(20, [&] {
        type("DBEdit7", "3");
        dialogs.expectMessage("Attenzione il numero di ricevuta 3 è già stato usato per un'altra scadenza pagata nel 2024 !!",
                              "Messaggio di errore");
        w().spdIndietro->click();
        EXPECT_TRUE(w().isVisible());
        EXPECT_EQ(QApplication::focusWidget(), w().input("DBEdit7"));
        EXPECT_EQ(edit("DBEdit7")->text(), "3");  // what was typed stays
        // The same number in another payment year is another receipt.
        type("DBEdit6", "02/01/2025");
        w().spdIndietro->click();
        EXPECT_FALSE(w().isVisible());
    });
    EXPECT_EQ(stored("Numero", 20).toInt(), 3);

    setContinuous(true);
    open(21, [&] {
        // In continuous mode, row 20's 3, now stored, blocks 3 in any year, and the message drops
        // the year.
        type("DBEdit7", "3");
        dialogs.expectMessage("Attenzione il numero di ricevuta 3 è già stato usato per un'altra scadenza !!",
                              "Messaggio di errore");
        w().spdIndietro->click();
        EXPECT_TRUE(w().isVisible());
        type("DBEdit7", "50");
        w().spdIndietro->click();
        EXPECT_FALSE(w().isVisible());
    });
    EXPECT_EQ(stored("Numero", 21).toInt(), 50);
}

// Another workstation assigns row 22 while the window is open on row 20, and gets 7 + 1 = 8. The
// window's Button3 then shows 9, so the next number is read from the archive at click time rather
// than when the window opened.
TEST_F(DeadlineRecord, TwoWorkstationsNeverGetTheSameReceiptNumber) {
    paidReceipts();
    setContinuous(false);
    // Workstation B asks while this one has the window open on another 2024 payment.
    t.connection().execute("insert into Scadenze (Id, Servizio, Importo, DataPagamento, Pagato) values "
                           "(22, 'Consulenza', 80, '2024-12-01 00:00:00', 1)");
    open(20, [&] {
        Connection other;
        other.open(t.archivePath());
        EXPECT_EQ(AssignReceiptNumber(other, 22, false), 8);
        w().Button3->click();
        EXPECT_EQ(edit("DBEdit7")->text(), "9");
        w().spdIndietro->click();
    });

    // Many requests at once from two connections: every number once.
    t.connection().execute("delete from Scadenze");
    // The 80 paid rows of 2025 are inserted in one transaction, so the two workers only ever see
    // the full set.
    t.connection().transaction([&] {
        for (int id = 1; id <= 80; ++id)
            t.connection().execute("insert into Scadenze (Id, DataPagamento, Pagato) values (?, '2025-02-01 00:00:00', 1)",
                                   {id});
    });
    // Each thread appends only to its own list, so the two lists need no locking between them.
    QList<qint64> numbers[2];
    auto work = [&](int which) {
        Connection c;
        c.open(t.archivePath());
        // Worker 0 takes the odd ids and worker 1 the even ones, each on its own connection.
        // Getting 80 distinct numbers with a maximum of 80 means 1 to 80 were handed out with no
        // repeat and no gap.
        for (int id = 1 + which; id <= 80; id += 2) numbers[which] << AssignReceiptNumber(c, id, false);
    };
    std::thread a(work, 0), b(work, 1);
    a.join();
    b.join();
    QSet<qint64> all;
    for (const auto& list : numbers)
        for (qint64 n : list) all.insert(n);
    EXPECT_EQ(all.size(), 80);
    EXPECT_EQ(t.scalar("select count(distinct Numero) from Scadenze").toInt(), 80);
    EXPECT_EQ(t.scalar("select max(Numero) from Scadenze").toInt(), 80);
}

// Before printing a receipt, the checks run in order: payment date, receipt number, then amount.
// Unlike the save checks they leave saveFailed false, and no request is written until all three
// are filled.
TEST_F(DeadlineRecord, ReceiptAndPaymentFormAreStoredAndRequested) {
    t.connection().execute("insert into Scadenze (Id, Servizio, Associato_ID, DataScadenza) values "
                           "(5, 'Consulenza', 2, '2025-03-01 00:00:00')");
    auto request = [&] { return t.connection().query("select * from TempStampa where NomeComputer = 'PC1'"); };
    open(5, [&] {
        struct Missing {
            const char* message;
            const char* focus;
            const char* fill;
        } missing[] = {
            {"Attenzione manca la data del pagamento !!", "DBEdit6", "10/03/2025"},
            {"Attenzione manca il numero di ricevuta !!", "DBEdit7", "4"},
            {"Attenzione manca l'importo !!", "DBEdit4", "80"},
        };
        for (const Missing& m : missing) {
            dialogs.expectMessage(m.message, "Messaggio di errore");
            w().SpeedButton2->click();
            EXPECT_FALSE(w().saveFailed);
            EXPECT_EQ(QApplication::focusWidget(), w().input(m.focus));
            type(m.focus, m.fill);
        }
        EXPECT_TRUE(request().isEmpty());
        // Printing the receipt also saves the record: modified clears, Pagato becomes 1 and the
        // typed number 4 is stored.
        w().SpeedButton2->click();
        EXPECT_FALSE(w().modified);
        QueryResult r = request();
        ASSERT_EQ(r.rows.size(), 1);
        EXPECT_TRUE(r.value(0, "NomeReport").toString().endsWith("/Ricevuta.rpt"));
        EXPECT_TRUE(r.value(0, "Query").toString().endsWith("where Scadenze.Id = 5"));
        EXPECT_EQ(stored("Pagato", 5).toInt(), 1);
        EXPECT_EQ(stored("Numero", 5).toInt(), 4);

        w().spdBollettino->click();
        r = request();
        ASSERT_EQ(r.rows.size(), 1);
        EXPECT_TRUE(r.value(0, "NomeReport").toString().endsWith("/Bollettino.rpt"));
        EXPECT_TRUE(r.value(0, "Query").toString().endsWith("where Scadenze.Id = 5"));
        // The bollettino print sets Stampato, and the bound checkbox shows it without a reload.
        EXPECT_EQ(stored("Stampato", 5).toInt(), 1);
        EXPECT_TRUE(w().input<DBCheckBox>("DBCheckBox1")->isChecked());
        w().spdIndietro->click();  // nothing changed since: no save needed
        EXPECT_FALSE(w().isVisible());
    });
    EXPECT_EQ(t.system().waitForStarted(2).size(), 2);
}

TEST_F(DeadlineRecord, ServiceChoiceKeepsTheAmountAndFilesAreLinked) {
    t.connection().execute("insert into Scadenze (Id, Servizio, Prezziar_ID, Importo, Associato_ID, DataScadenza, File) "
                           "values (5, 'Quota annuale', 11, 65, 2, '2025-03-01 00:00:00', '/non/esiste/ricevuta.pdf')");
    const QString file = t.folder() + "/bonifico.pdf";
    // Opening the file for writing creates it empty, so the later existence check passes.
    QFile(file).open(QIODevice::WriteOnly);
    open(5, [&] {
        dialogs.expectMessage("Il file: /non/esiste/ricevuta.pdf non esiste più oppure e' stato spostato !!!",
                              "Messaggio di errore");
        // The stored path does not exist, so Button7 reports it instead of opening it.
        w().Button7->click();

        ChooseInLookup(w().input<DBLookupComboBox>("DBLookupComboBox8"), "Consulenza");
        EXPECT_TRUE(w().modified);
        dialogs.expectOpenFile(file);
        // SpeedButton15 takes the path from the scripted file dialog; Button7 then opens that file
        // through the test system.
        w().SpeedButton15->click();
        w().Button7->click();
        EXPECT_EQ(t.system().opened(), QStringList({file}));
        // Backspace empties the member: the save asks for it.
        w().input("LookClienti")->setFocus();
        QTest::keyClick(w().input("LookClienti"), Qt::Key_Backspace);
        dialogs.expectMessage("Attenzione manca l'Associato !!", "Messaggio di errore");
        w().spdIndietro->click();
        ChooseInLookup(w().input<DBLookupComboBox>("LookClienti"), "Bianchi Luca");
        w().spdIndietro->click();
        EXPECT_FALSE(w().isVisible());
    });
    EXPECT_EQ(stored("Servizio", 5).toString(), "Consulenza");
    EXPECT_EQ(stored("Prezziar_ID", 5).toInt(), 12);
    // Changing the service keeps the stored amount of 65 rather than the new service's price of
    // 80, while the service name and link do follow the choice.
    EXPECT_EQ(stored("Importo", 5).toDouble(), 65.0);
    EXPECT_EQ(stored("File", 5).toString(), file);
    EXPECT_EQ(stored("Associato_ID", 5).toInt(), 1);
}

// Service 12 is withdrawn and member 2 is cancelled and filtered out of the members dataset, yet
// the deadline that uses both can still be paid and saved.
TEST_F(DeadlineRecord, WithdrawnServiceOrMemberStillLetsTheDeadlineBePaid) {
    t.connection().execute("update prezziar set Annullato = 1 where Id = 12");
    t.connection().execute("update Associati set Annullato = 1 where Id = 2");
    t.db().Table1->requery();
    t.db().TableAssociati->setFilter("Annullato = 0");
    t.connection().execute("insert into Scadenze (Id, Servizio, Prezziar_ID, Importo, Associato_ID, DataScadenza) values "
                           "(5, 'Consulenza', 12, 80, 2, '2025-03-01 00:00:00')");
    open(5, [&] {
        // The withdrawn service is not in the lookup, so the box shows empty text even though the
        // row still holds Prezziar_ID 12.
        EXPECT_EQ(w().input<DBLookupComboBox>("DBLookupComboBox8")->text(), "");
        w().Button1->click();
        w().spdIndietro->click();
        EXPECT_FALSE(w().isVisible());
    });
    t.db().TableAssociati->setFilter("");
    EXPECT_EQ(stored("Pagato", 5).toInt(), 1);
    EXPECT_EQ(stored("DataPagamento", 5).toDateTime().date(), QDate::currentDate());
}

// The member record's three calls.
TEST_F(DeadlineRecord, MemberRecordOpenings) {
    // The deadlines dataset is reopened on member 1's rows only, the way the member record uses
    // it.
    Dataset& member = row();
    member.close();
    member.setSql("select * from Scadenze where Associato_ID = 1 order by DataScadenza");
    member.open();

    // "Aggiungi": the member's only service; saved without a member check.
    dialogs.expectModal("frmScadenziarioDettaglio", [&](Form&) {
        EXPECT_TRUE(w().spdAnnulla->isVisible());
        EXPECT_FALSE(w().input("LookClienti")->isVisible());
        // A new row is already modified with the member's only service and its price, so Indietro
        // tries a save straight away and only the due date is asked for.
        EXPECT_TRUE(w().modified);
        EXPECT_EQ(row().field("Servizio").toString(), "Quota annuale");
        EXPECT_EQ(row().field("Importo").toDouble(), 50.0);
        EXPECT_EQ(row().field("Associato_ID").toInt(), 1);
        dialogs.expectMessage("Attenzione manca la data della scadenza !!", "Messaggio di errore");
        w().spdIndietro->click();
        type("DBEdit2", "31/01/2026");
        w().spdIndietro->click();
        EXPECT_FALSE(w().isVisible());
    });
    ASSERT_TRUE(w().AddForMember(1));
    EXPECT_EQ(member.recordCount(), 1);
    EXPECT_EQ(member.field("DataScadenza").toDateTime().date(), QDate(2026, 1, 31));

    // "Modifica" on the current row: no extras.
    dialogs.expectModal("frmScadenziarioDettaglio", [&](Form&) {
        EXPECT_FALSE(w().spdAnnulla->isVisible());
        EXPECT_FALSE(w().input("LookClienti")->isVisible());
        EXPECT_EQ(row().field("Servizio").toString(), "Quota annuale");
        w().spdIndietro->click();
    });
    w().OpenCurrent();

    // A member without services chooses in the services picker; "Indietro"
    // there gives the deadline up.
    member.close();
    member.setSql("select * from Scadenze where Associato_ID = 2 order by DataScadenza");
    member.open();
    // Member 2 has no linked service, so the services picker opens first. Leaving it with Indietro
    // makes AddForMember return false with no row inserted and the dataset back in Browse.
    dialogs.expectModal("Form2", [](Form&) { Form2->spdIndietro->click(); });
    EXPECT_FALSE(w().AddForMember(2));
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_EQ(member.state(), Dataset::State::Browse);
    EXPECT_EQ(t.scalar("select count(*) from Scadenze where Associato_ID = 2").toInt(), 0);
    dialogs.expectModal("Form2", [&](Form&) {
        // Making service 12 current in the picker is what Avanti carries into the new deadline,
        // together with its price of 80.
        ASSERT_TRUE(t.db().Table1->locate("Id", 12));
        Form2->spdAvanti->click();
    });
    dialogs.expectModal("frmScadenziarioDettaglio", [&](Form&) {
        EXPECT_EQ(row().field("Servizio").toString(), "Consulenza");
        EXPECT_EQ(row().field("Importo").toDouble(), 80.0);
        dialogs.expectMessage("Sei sicuro di voler annullare l'inserimento ?", "Messaggio di avviso", MsgAnswer::Yes);
        w().spdAnnulla->click();
    });
    // AddForMember returns true once the detail window has opened, even though Annulla with a Yes
    // answer then discards the row.
    ASSERT_TRUE(w().AddForMember(2));
    EXPECT_EQ(t.scalar("select count(*) from Scadenze where Associato_ID = 2").toInt(), 0);

    // "Aggiungi quota annuale": this year, the band's amount.
    dialogs.expectModal("frmScadenziarioDettaglio", [&](Form&) {
        EXPECT_EQ(row().field("Anno").toInt(), QDate::currentDate().year());
        EXPECT_EQ(row().field("Importo").toDouble(), 120.0);
        EXPECT_TRUE(row().isNull("Servizio"));
        EXPECT_TRUE(row().isNull("DataScadenza"));
        dialogs.expectMessage("Sei sicuro di voler annullare l'inserimento ?", "Messaggio di avviso", MsgAnswer::Yes);
        w().spdAnnulla->click();
    });
    // The annual fee takes the current year and band 3's amount of 120, and leaves the service and
    // due date empty. After the cancel, the only deadline left is the one saved for member 1.
    ASSERT_TRUE(w().AddAnnualFeeForMember(2, 3));
    EXPECT_EQ(t.scalar("select count(*) from Scadenze").toInt(), 1);
}

}  // namespace
