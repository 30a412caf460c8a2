/*
 * Drives the deadline schedule window against a small seeded archive and checks its list contents,
 * filter text, sort order, row colours and its add, open and delete flows. The Schedule fixture
 * seeds members, payment methods, price-list services and seven deadlines, then re-reads the
 * cached tables the forms use. Each test calls open(), which queues a handler for the modal window
 * and then opens it in a mode. The handler runs the checks while the window is shown and then
 * closes it. Any dialog the window raises in turn must be queued with expectModal or expectMessage
 * before the click that raises it.
 */
#include "controls.h"
#include "services_list.h"
#include "form_db.h"
#include "frm_scadenziario.h"
#include "frm_scadenziario_dettaglio.h"
#include "scripted_dialogs.h"
#include "test_program.h"
#include "values.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Gives the midnight timestamp text the Scadenze rows store, e.g. 2025-01-01 becomes "2025-01-01
// 00:00:00"; rows 5 and 6 use it so they fall yesterday and today whatever the run date.
QString Day(const QDate& d) { return d.toString("yyyy-MM-dd") + " 00:00:00"; }

// The deadline schedule on a small archive: two members, two payment
// methods, open and paid deadlines.
class Schedule : public ::testing::Test {
protected:
    // Runs before each test on a fresh TestProgram, so every test starts from these seven
    // deadlines.
    void SetUp() override {
        Connection& c = t.connection();
        // The doubled apostrophe is SQL escaping: the stored name has a single apostrophe, which
        // the lookup text check and the 'd''ang*' filter case rely on.
        c.execute("insert into Associati (Id, NominativoVisualizzato) values (1, 'D''Angelo Anna'), (2, 'Rossi Mario')");
        c.execute("insert into ModPagamento (Id, Descrizione) values (1, 'Bonifico'), (2, 'Contanti')");
        // Service 13 is marked cancelled, so the picker's Annullato filter keeps it out of the
        // choice.
        c.execute("insert into prezziar (Id, Descrizione, Prezzo, Annullato) values "
                  "(11, 'Quota annuale', 50, 0), (12, 'Consulenza', 80, 0), (13, 'Ritirato', 5, 1)");
        const QDate today = QDate::currentDate();
        // Rows 1, 2, 3, 6 and 7 are open, and row 7 has no due date. Row 4 is the only row paid
        // with a real payment date, so Payments mode lists it alone.
        c.execute("insert into Scadenze (Id, Numero, DataScadenza, Servizio, Importo, Associato_ID, ModPagamento_Id, "
                  "Dettagli, DataPagamento, Pagato) values "
                  "(1, NULL, '2024-03-10 00:00:00', 'Quota annuale', 50, 1, 1, 'rata 1', NULL, 0), "
                  "(2, NULL, '2024-12-31 00:00:00', 'Consulenza', 80, 2, 2, 'prima visita', NULL, 0), "
                  "(3, NULL, '2025-01-01 00:00:00', 'Quota annuale', 50, 2, 1, NULL, NULL, 0), "
                  "(4, 7, '2024-02-01 00:00:00', 'Quota annuale', 50, 1, 1, NULL, '2024-02-03 00:00:00', 1), "
                  // A 'zero' payment date of older data: not paid.
                  "(5, NULL, '" + Day(today.addDays(-1)) + "', 'Consulenza', 30, 2, NULL, NULL, '1899-12-30 00:00:00', 1), "
                  "(6, NULL, '" + Day(today) + "', 'Consulenza', 30, 2, NULL, NULL, NULL, 0), "
                  "(7, NULL, NULL, 'Consulenza', 30, 2, NULL, NULL, NULL, 0)");
        // The inserts above go straight to the connection, so the services, members and
        // payment-method datasets are re-read here to hold the new rows.
        for (Dataset* d : {t.db().Table1, t.db().TableAssociati, t.db().TableModPaga}) d->requery();
    }
    // This is the dataset behind the schedule grid, the same object the form uses, so its filter,
    // sort and current record show what the window did.
    Dataset& list() { return *t.db().TableCercaScadenze; }
    QStringList ids() {
        QStringList out;
        // Walking from first() to eof() moves the shared current record. A check on the current
        // row must therefore read it before calling ids().
        for (list().first(); !list().eof(); list().next()) out << list().field("Id").toString();
        return out;
    }
    // The handler is queued before Open because the window is modal. The handler runs while the
    // window is shown, and closing the window ends Open, so checks placed after open() see the
    // state left after closing.
    void open(TfrmScadenziario::Mode mode, std::function<void()> handler) {
        dialogs.expectModal("frmScadenziario", [handler](Form& w) {
            handler();
            w.close();
        });
        frmScadenziario->Open(mode);
    }
    // Finds a filter box by object name; it is null when the window in this mode has no such box,
    // as Edit3 in Deadlines mode.
    QLineEdit* box(const char* name) { return frmScadenziario->search(name); }
    // Reads one column of one deadline straight from the table, bypassing every form dataset.
    QVariant stored(const QString& column, qint64 id) {
        return t.scalar(QStringLiteral("select %1 from Scadenze where Id = %2").arg(column).arg(id));
    }

    TestProgram t;
    ScriptedDialogs dialogs;
};

// Row 5 is listed as open although Pagato is 1, because its payment date is the zero date. Row 7,
// with no due date, sorts ahead of the dated rows.
TEST_F(Schedule, ModesListOpenDeadlinesOrPaymentsByThePaymentDate) {
    open(TfrmScadenziario::Mode::Deadlines, [&] {
        // The zero date counts as unpaid; rows without a due date come first.
        EXPECT_EQ(ids(), QStringList({"7", "1", "2", "3", "5", "6"}));
        QStringList titles;
        for (const GridColumn& c : frmScadenziario->DBGrid1->columns()) titles << c.title;
        EXPECT_EQ(titles, QStringList({"DataScadenza", "DataPagamento", "Numero", "Servizio", "Importo",
                                       "Associato / Assistito", "Mod.Pagamento", "Dettagli"}));
        EXPECT_EQ(frmScadenziario->layoutName(), "frmScadenziario_Griglia");
        EXPECT_EQ(box("Edit3"), nullptr);  // no IBAN to select on
    });
    // Checked after the window has closed: no filter is left on the shared list.
    EXPECT_EQ(list().filter(), "");
    open(TfrmScadenziario::Mode::Payments, [&] { EXPECT_EQ(ids(), QStringList({"4"})); });
}

// Each case resets with BitBtn3, types into the boxes and searches with BitBtn2, then compares the
// filter text and the Ids it keeps. For example, case one keeps only row 1: row 2 is inside the
// 2024 range but is paid in Contanti. A box holding only "*" adds no clause, and neither does a
// date mask filled in part.
TEST_F(Schedule, FilterBoxesBuildTheFilterText) {
    struct Case {
        const char* from;
        const char* to;
        const char* method;
        const char* member;
        const char* details;
        const char* filter;
        QStringList ids;
    } cases[] = {
        {"01012024", "31122024", "Bon", "", "",
         "DataScadenza >= #01/01/2024# and DataScadenza <= #31/12/2024# and ModalitaPagamento like 'Bon*'", {"1"}},
        // An apostrophe is doubled and matches literally; the member comes before the method.
        {"", "", "Bon", "d'ang", "", "NominativoVisualizzato like 'd''ang*' and ModalitaPagamento like 'Bon*'", {"1"}},
        {"", "", "*", "*", "prima", "Dettagli like 'prima*'", {"2"}},
        // A date typed in part adds nothing.
        {"0101", "3112202", "", "", "", "", {"7", "1", "2", "3", "5", "6"}},
        {"01012025", "", "", "", "", "DataScadenza >= #01/01/2025#", {"3", "5", "6"}},
    };
    open(TfrmScadenziario::Mode::Deadlines, [&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.filter);
            // The reset comes first so text typed in one case does not carry into the next.
            frmScadenziario->BitBtn3->click();
            QTest::keyClicks(frmScadenziario->maskDaScadenza, c.from);
            QTest::keyClicks(frmScadenziario->maskAScadenza, c.to);
            QTest::keyClicks(box("Edit1"), c.method);
            QTest::keyClicks(box("txtAssociato"), c.member);
            QTest::keyClicks(box("Edit2"), c.details);
            frmScadenziario->BitBtn2->click();
            EXPECT_EQ(list().filter(), c.filter);
            EXPECT_EQ(ids(), c.ids);
        }
        // Enter in a filter box searches too; "reset" empties every box and the filter.
        frmScadenziario->BitBtn3->click();
        // The box gets focus first so the key presses reach it.
        box("Edit2")->setFocus();
        QTest::keyClicks(box("Edit2"), "rata");
        // Return here starts the same search as BitBtn2. Of all the rows, only row 1 has details
        // starting with "rata".
        QTest::keyClick(box("Edit2"), Qt::Key_Return);
        EXPECT_EQ(ids(), QStringList({"1"}));
        // A date is typed after the search so the reset below has a mask to empty as well as a
        // box.
        QTest::keyClicks(frmScadenziario->maskDaScadenza, "01012024");
        frmScadenziario->BitBtn3->click();
        EXPECT_EQ(list().filter(), "");
        // An empty mask shows MaskEdit::EmptyText, not "".
        EXPECT_EQ(frmScadenziario->maskDaScadenza->text(), MaskEdit::EmptyText);
        EXPECT_EQ(box("Edit2")->text(), "");
    });
}

// A date with an impossible day or month shows an error, keeps the filter from the last good
// search and puts focus back on the mask.
TEST_F(Schedule, ImpossibleDatesAreReportedAndLeaveTheFilterAlone) {
    open(TfrmScadenziario::Mode::Deadlines, [&] {
        // The text is set without key presses and searched once, so the filter that must survive
        // is "ModalitaPagamento like 'Bon*'".
        box("Edit1")->setText("Bon");
        frmScadenziario->BitBtn2->click();
        for (const char* typed : {"31022024", "00132024"}) {
            // The slash goes in at 4 first and then at 2, because inserting at 2 first would shift
            // the later position. For example, 31022024 becomes 3102/2024 and then 31/02/2024, the
            // form the message uses.
            const QString shown = QString(typed).insert(4, '/').insert(2, '/');
            // The mask is cleared so the second date does not add to the first.
            frmScadenziario->maskAScadenza->clear();
            QTest::keyClicks(frmScadenziario->maskAScadenza, typed);
            // The message is queued before the click that raises it.
            dialogs.expectMessage("Attenzione la data " + shown + " non è valida!", "Messaggio di errore");
            frmScadenziario->BitBtn2->click();
            EXPECT_EQ(list().filter(), "ModalitaPagamento like 'Bon*'");
            EXPECT_TRUE(frmScadenziario->maskAScadenza->hasFocus());
        }
        // Esc empties the mask and moves on to the first text box.
        QTest::keyClick(frmScadenziario->maskAScadenza, Qt::Key_Escape);
        EXPECT_EQ(frmScadenziario->maskAScadenza->text(), MaskEdit::EmptyText);
        EXPECT_TRUE(box("Edit1")->hasFocus());
    });
}

// Each title click flips the direction, whichever column is clicked. After three clicks leave
// Importo ascending, a click on Servizio comes out descending.
TEST_F(Schedule, TitleClicksCycleTheSort) {
    open(TfrmScadenziario::Mode::Deadlines, [&] {
        for (const char* expected : {"Importo ASC", "Importo DESC", "Importo ASC"}) {
            frmScadenziario->DBGrid1TitleClick("Importo");
            EXPECT_EQ(list().sort(), expected);
        }
        frmScadenziario->DBGrid1TitleClick("Servizio");
        EXPECT_EQ(list().sort(), "Servizio DESC");
    });
}

// Reads the background of column 0 for each row after moving the dataset to that row, and keys
// each colour by the row's Id.
TEST_F(Schedule, OverdueRowsArePaintedRed) {
    open(TfrmScadenziario::Mode::Deadlines, [&] {
        const DatasetModel* model = frmScadenziario->DBGrid1->datasetModel();
        QMap<QString, QColor> colours;
        for (int row = 0; row < list().recordCount(); ++row) {
            list().moveTo(row);
            colours[list().field("Id").toString()] =
                model->data(model->index(row, 0), Qt::BackgroundRole).value<QColor>();
        }
        // No due date and a past due date are overdue; due today is not; a
        // zero payment date is no payment.
        for (const char* id : {"7", "1", "2", "3", "5"}) EXPECT_EQ(colours[id], QColor(Qt::red)) << id;
        // Row 6 falls due today, and that is not overdue.
        EXPECT_EQ(colours["6"], QColor(Qt::white));
    });
    // In Payments mode the only row, 4, is paid, so it is not painted as overdue.
    open(TfrmScadenziario::Mode::Payments, [&] {
        const DatasetModel* model = frmScadenziario->DBGrid1->datasetModel();
        EXPECT_EQ(model->data(model->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));
    });
}

// The when clause keeps the trigger from firing on its own insert. Each other insert therefore
// adds one 'Altro' row with a higher Id, so the newest row is not the deadline the window stored.
TEST_F(Schedule, AddTakesTheFirstServiceOfTheChoiceAndOpensTheRowItStored) {
    // Another workstation adds a row at the same moment (right after ours).
    t.connection().execute("create trigger altra_postazione after insert on Scadenze when new.Servizio <> 'Altro' "
                           "begin insert into Scadenze (Servizio, Importo) values ('Altro', 1); end");
    open(TfrmScadenziario::Mode::Deadlines, [&] {
        // Handler for the services picker, which opens first when the add button is clicked.
        dialogs.expectModal("Form2", [&](Form&) {
            Dataset& services = *t.db().Table1;
            // While the picker is shown, the services filter reads "annullato = false"; after the
            // add it reads "Annullato = false", as checked below.
            EXPECT_EQ(services.filter(), "annullato = false");
            // Selects 12 and then 11. The new deadline takes service 11, the first row the query
            // over the choice returns, not the first one selected.
            for (int id : {12, 11}) {
                ASSERT_TRUE(services.locate("Id", id));
                Form2->DBGrid1->setRowSelected(services.recNo(), true);
            }
            Form2->spdAvanti->click();
        });
        // The detail window opens on the new row. Its price comes from service 11 and its due date
        // is today, it is already marked modified, and the cancel button is shown.
        dialogs.expectModal("frmScadenziarioDettaglio", [&](Form&) {
            Dataset& row = *t.db().TableScadenze;
            // The first row the query over the choice returns.
            EXPECT_EQ(row.field("Servizio").toString(), "Quota annuale");
            EXPECT_EQ(row.field("Prezziar_ID").toInt(), 11);
            EXPECT_EQ(row.field("Importo").toDouble(), 50.0);
            EXPECT_EQ(row.field("DataScadenza").toDateTime().date(), QDate::currentDate());
            EXPECT_TRUE(frmScadenziarioDettaglio->spdAnnulla->isVisible());
            EXPECT_TRUE(frmScadenziarioDettaglio->input("LookClienti")->isVisible());
            EXPECT_TRUE(frmScadenziarioDettaglio->Label2->isVisible());
            EXPECT_TRUE(frmScadenziarioDettaglio->modified);
            ChooseInLookup(frmScadenziarioDettaglio->input<DBLookupComboBox>("LookClienti"), "Rossi Mario");
            // Indietro closes the detail window, and the row is stored with the chosen member, as
            // the count after the window shows.
            frmScadenziarioDettaglio->spdIndietro->click();
        });
        frmScadenziario->SpeedButton22->click();
        EXPECT_EQ(t.db().Table1->filter(), "Annullato = false");
        // The list follows the stored deadline.
        EXPECT_EQ(list().field("Servizio").toString(), "Quota annuale");
        EXPECT_EQ(list().field("NominativoVisualizzato").toString(), "Rossi Mario");
    });
    // The condition Id > 7 leaves out the seeded rows, and the service filter leaves out the
    // trigger's 'Altro' row, so exactly one stored deadline is counted.
    EXPECT_EQ(t.scalar("select count(*) from Scadenze where Servizio = 'Quota annuale' and Associato_ID = 2 and Importo = 50 "
                       "and Pagato = 0 and Id > 7").toInt(), 1);
    EXPECT_FALSE(frmScadenziarioDettaglio->input("LookClienti")->isVisible());
}

// Leaving the services picker with Indietro abandons the add: no detail window, no stored row, and
// the services filter is put back.
TEST_F(Schedule, IndietroInTheServicesPickerGivesTheNewDeadlineUp) {
    open(TfrmScadenziario::Mode::Deadlines, [&] {
        const QStringList before = ids();
        // No deadline window follows the picker.
        dialogs.expectModal("Form2", [&](Form&) { Form2->spdIndietro->click(); });
        frmScadenziario->SpeedButton22->click();
        // Zero pending dialogs means the queued picker was shown and used, and no other dialog was
        // queued or left.
        EXPECT_EQ(dialogs.pending(), 0);
        // The deadline dataset is back in Browse, so no insert is left half open.
        EXPECT_EQ(t.db().TableScadenze->state(), Dataset::State::Browse);
        EXPECT_EQ(t.db().Table1->filter(), "Annullato = false");
        EXPECT_EQ(ids(), before);
    });
    // Still the seven seeded rows.
    EXPECT_EQ(t.scalar("select count(*) from Scadenze").toInt(), 7);
    EXPECT_FALSE(frmScadenziarioDettaglio->modified);
}

TEST_F(Schedule, AvantiOpensTheListRowAndEliminaDeletesIt) {
    // Payments mode lists only row 4, so a double click opens it. The detail window opens with the
    // cancel button hidden and shows the member by name.
    open(TfrmScadenziario::Mode::Payments, [&] {
        dialogs.expectModal("frmScadenziarioDettaglio", [&](Form&) {
            EXPECT_EQ(t.db().TableScadenze->field("Id").toInt(), 4);
            EXPECT_FALSE(frmScadenziarioDettaglio->spdAnnulla->isVisible());
            EXPECT_TRUE(frmScadenziarioDettaglio->input("LookClienti")->isVisible());
            EXPECT_EQ(frmScadenziarioDettaglio->input<DBLookupComboBox>("LookClienti")->text(), "D'Angelo Anna");
            frmScadenziarioDettaglio->spdIndietro->click();
        });
        frmScadenziario->DBGrid1DblClick();

        // Deleted meanwhile by another workstation: told, and the list re-read.
        t.connection().execute("insert into Scadenze (Id, DataScadenza, DataPagamento) values "
                               "(8, '2025-01-01 00:00:00', '2025-01-02 00:00:00')");
        frmScadenziario->spdAggiorna->click();
        ASSERT_TRUE(list().locate("Id", 8));
        // Deleted behind the window while it is still the current list row.
        t.connection().execute("delete from Scadenze where Id = 8");
        dialogs.expectMessage("Attenzione la scadenza non è più presente in archivio !!", "Messaggio di errore");
        frmScadenziario->spdAvanti->click();
        // After the message the list is re-read, and only row 4 is left.
        EXPECT_EQ(ids(), QStringList({"4"}));

        // Answering No keeps the row.
        dialogs.expectMessage("Sei sicuro di voler eliminare il Record?", "Messaggio di avviso", MsgAnswer::No);
        frmScadenziario->spdElimina->click();
        EXPECT_EQ(ids(), QStringList({"4"}));
        // A paid deadline is deleted like an open one.
        dialogs.expectMessage("Sei sicuro di voler eliminare il Record?", "Messaggio di avviso", MsgAnswer::Yes);
        frmScadenziario->spdElimina->click();
        EXPECT_TRUE(list().isEmpty());
        // With the list empty no message is queued, so these clicks are expected to raise no
        // dialog.
        frmScadenziario->spdElimina->click();  // an empty list asks nothing
        frmScadenziario->spdAvanti->click();
    });
    EXPECT_EQ(t.scalar("select count(*) from Scadenze where Id = 4").toInt(), 0);
}

}  // namespace
