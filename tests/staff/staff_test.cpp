/*
 * UI tests for the staff list and the staff record, driven through the program's own forms on a
 * seeded archive. The fixture inserts staff, calendar entries and members through the raw
 * connection, and the calendar entries and members hold copies of staff names. Before each click
 * that opens a modal form or shows a message, ScriptedDialogs is told what to expect, and for
 * messages also which answer to give. The callback for a modal form runs while that form is open
 * and must close it, so the click can return. The tests check how search boxes build the dataset
 * filter, email and vCard actions, whether a rename spreads to its copies, tax-code warnings,
 * inserting, deleting, privacy printing and municipality lookups.
 */
#include "controls.h"
#include "main_window.h"
#include "form_db.h"
#include "frm_calendario.h"
#include "frm_griglia_personale.h"
#include "frm_personale_dettaglio.h"
#include "scripted_dialogs.h"
#include "tax_code.h"
#include "test_archive.h"
#include "test_program.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Caption expected on every error message the forms show in these tests.
const QString kError = QStringLiteral("Messaggio di errore");

// The staff list and record on a small archive whose calendar entries and
// members keep copies of the staff names.
class Staff : public ::testing::Test {
protected:
    void SetUp() override {
        Connection& c = t.connection();
        // Four staff members, of whom Rota Ida (Id 3) is cancelled and has no telephone, and
        // Romano Ugo has an empty email.
        c.execute("insert into Personale (Id, Personale, Cell, Tel, Indirizzo, Email, Annullato) values "
                  "(1, 'Rossi Mario', '3331234', '0612', 'Via Roma', 'mario@example.it', 0), "
                  "(2, 'Romano Ugo', '3479999', '0613', 'Via Po', '', 0), "
                  "(3, 'Rota Ida', '3335555', null, 'Viale Monza', 'ida@example.it', 1), "
                  "(4, 'Bianchi Luca', '3336666', '0614', 'Corso Italia', 'luca@example.it', 0)");
        // Entry 2 holds a stale name for staff member 1, so tests can see whether an update
        // rewrites that copy.
        c.execute("insert into Calendario (Id, Data, Personale_Id, Personale) values "
                  "(1, '2024-03-15 09:00:00', 1, 'Rossi Mario'), (2, '2024-03-16 09:00:00', 1, 'vecchio nome'), "
                  "(3, '2024-03-17 09:00:00', 4, 'Bianchi Luca')");
        c.execute("insert into Associati (Id, Nominativo, NominativoVisualizzato, Personale_id, Personale) values "
                  "(10, 'Verdi Anna', 'Verdi Anna', 1, 'Rossi Mario'), (11, 'Neri Ada', 'Neri Ada', 4, 'Bianchi Luca')");
        // The rows went in through the raw connection, so the program's open datasets are
        // requeried to see them.
        for (Dataset* d : {t.db().TablePersonale, t.db().TableCalendario, t.db().TableAssociati}) d->requery();
    }
    Dataset& staff() { return *t.db().TablePersonale; }
    // The staff list as the main window opens it, cancelled staff included.
    void openGrid(std::function<void()> body) {
        // The callback runs while the grid is modal, and closing the form lets the click below
        // return.
        dialogs.expectModal("frmGrigliaPersonale", [body](Form& w) {
            body();
            w.close();
        });
        Form1->btnPersonale->click();
        // Checked only after the grid has closed, so it describes the filter the staff dataset is
        // left with.
        EXPECT_EQ(staff().filter(), "Annullato = false");
    }
    QLineEdit* box(const char* name) { return frmGrigliaPersonale->search(name); }
    QLineEdit* edit(const char* name) { return frmPersonaleDettaglio->input<QLineEdit>(name); }
    QStringList names() { return Column(staff(), "Personale"); }

    TestProgram t;
    ScriptedDialogs dialogs;
};

TEST_F(Staff, SearchBoxesFilterAsTheUserTypes) {
    openGrid([&] {
        EXPECT_EQ(staff().recordCount(), 4);
        // Typing into Edit2 filters by name prefix. "Ro" keeps the three names starting with it
        // and drops Bianchi Luca.
        QTest::keyClicks(box("Edit2"), "Ro");
        EXPECT_EQ(names(), QStringList({"Romano Ugo", "Rossi Mario", "Rota Ida"}));
        QTest::keyClicks(box("Edit3"), "333");
        // Each box adds a prefix pattern ending in "*", and the terms are joined with "and".
        EXPECT_EQ(staff().filter(), "Personale like 'Ro*' and Cell like '333*'");
        EXPECT_EQ(names(), QStringList({"Rossi Mario", "Rota Ida"}));
        box("Edit2")->clear();
        box("Edit1")->setText("via");
        box("Edit4")->setText("061");
        // Clearing Edit2 removes its term. "via" still matches "Via Roma", so the match ignores
        // case, and only Rossi Mario also has a Tel beginning "061" and a Cell beginning "333".
        EXPECT_EQ(staff().filter(), "Cell like '333*' and Indirizzo like 'via*' and Tel like '061*'");
        EXPECT_EQ(names(), QStringList({"Rossi Mario"}));
        box("Edit3")->setText("*");
        box("Edit1")->setText("l'");
        // A lone "*" in Edit3 removes the Cell term. The quote typed in "l'" is doubled inside the
        // SQL literal.
        EXPECT_EQ(staff().filter(), "Indirizzo like 'l''*' and Tel like '061*'");
    });
}

TEST_F(Staff, EmailNeedsSelectedRowsAndTakesTheListedAddresses) {
    openGrid([&] {
        // With nothing selected, each of the three buttons shows its message and opens nothing.
        // pending() being 0 afterwards confirms that all three queued messages were consumed.
        dialogs.expectMessage("Attenzione devi selezionare i contatti da copiare le email", kError);
        frmGrigliaPersonale->spdEmail->click();
        dialogs.expectMessage("Attenzione devi selezionare i contatti da copiare le email", kError);
        frmGrigliaPersonale->spdCopyEmail->click();
        dialogs.expectMessage("Attenzione devi selezionare i contatti da Esportare", kError);
        frmGrigliaPersonale->btEsportaVCard->click();
        EXPECT_EQ(dialogs.pending(), 0);

        // "Seleziona tutti" marks the rows the filter shows, nothing else.
        box("Edit2")->setText("R");
        QAction* selectAll = frmGrigliaPersonale->findChild<QAction*>("Selezionatutti1");
        ASSERT_NE(selectAll, nullptr);
        EXPECT_EQ(selectAll->text(), "Seleziona tutti");
        selectAll->trigger();
        EXPECT_EQ(frmGrigliaPersonale->DBGrid1->selectedCount(), 3);
        // Rossi and Rota have an address, Romano has none.
        EXPECT_EQ(frmGrigliaPersonale->SelectedEmails(), QStringList({"mario@example.it", "ida@example.it"}));
        // With rows selected, the same two buttons now open their forms instead of warning.
        dialogs.expectModal("frmEmail", [](Form& w) { w.close(); });
        frmGrigliaPersonale->spdEmail->click();
        dialogs.expectModal("frmIndirizziEmail", [](Form& w) { w.close(); });
        frmGrigliaPersonale->spdCopyEmail->click();

        // The selected rows leave as one vCard file, ".vcf" added to the chosen name.
        dialogs.expectSaveFile(t.folder() + "/personale");
        frmGrigliaPersonale->btEsportaVCard->click();
        QFile file(t.folder() + "/personale.vcf");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString cards = QString::fromUtf8(file.readAll());
        // One card for each of the three selected rows.
        EXPECT_EQ(cards.count("BEGIN:VCARD"), 3);
        EXPECT_TRUE(cards.contains("mario@example.it"));
    });
}

TEST_F(Staff, RenameReachesCalendarAndMembersOtherChangesDoNot) {
    openGrid([&] {
        ASSERT_TRUE(staff().locate("Id", 1));
        // Only the telephone: the stale copy in entry 2 stays as it is.
        dialogs.expectModal("frmPersonaleDettaglio", [&](Form& w) {
            // Typing "9" turns the telephone "0612" into "06129".
            edit("DBEdit6")->setFocus();
            QTest::keyClicks(edit("DBEdit6"), "9");
            frmPersonaleDettaglio->spdIndietro->click();
            EXPECT_FALSE(w.isVisible());
        });
        frmGrigliaPersonale->spdAvanti->click();
        EXPECT_EQ(t.scalar("select Tel from Personale where Id = 1").toString(), "06129");
        // Only the telephone changed, so the stale calendar copy is not rewritten.
        EXPECT_EQ(t.scalar("select Personale from Calendario where Id = 2").toString(), "vecchio nome");

        // A right-button press in the name counts as a rename.
        dialogs.expectModal("frmPersonaleDettaglio", [&](Form&) {
            // A right click sets nameChanged without altering the text. Saving then rewrites every
            // copy, the stale entry 2 included, and the flag is cleared once the form has closed.
            QTest::mouseClick(edit("DBEdit1"), Qt::RightButton);
            EXPECT_TRUE(frmPersonaleDettaglio->nameChanged);
            frmPersonaleDettaglio->spdIndietro->click();
        });
        frmGrigliaPersonale->spdAvanti->click();
        EXPECT_FALSE(frmPersonaleDettaglio->nameChanged);
        EXPECT_EQ(t.scalar("select Personale from Calendario where Id = 2").toString(), "Rossi Mario");

        dialogs.expectModal("frmPersonaleDettaglio", [&](Form&) {
            edit("DBEdit1")->setFocus();
            // Selecting all first makes the typed text replace the name instead of extending it.
            edit("DBEdit1")->selectAll();
            QTest::keyClicks(edit("DBEdit1"), "Rossi Marco");
            frmPersonaleDettaglio->spdIndietro->click();
        });
        frmGrigliaPersonale->spdAvanti->click();
    });
    // Calendar entries 1 and 2 both belong to staff member 1, hence 2. Entry 3 and member 11
    // belong to staff member 4 and keep "Bianchi Luca".
    EXPECT_EQ(t.scalar("select count(*) from Calendario where Personale = 'Rossi Marco'").toInt(), 2);
    EXPECT_EQ(t.scalar("select Personale from Calendario where Id = 3").toString(), "Bianchi Luca");
    EXPECT_EQ(t.scalar("select Personale from Associati where Id = 10").toString(), "Rossi Marco");
    EXPECT_EQ(t.scalar("select Personale from Associati where Id = 11").toString(), "Bianchi Luca");
    // The open lists show the new name too.
    ASSERT_TRUE(t.db().TableCalendario->locate("Id", 2));
    EXPECT_EQ(t.db().TableCalendario->field("Personale").toString(), "Rossi Marco");
    ASSERT_TRUE(t.db().TableAssociati->locate("Id", 10));
    EXPECT_EQ(t.db().TableAssociati->field("Personale").toString(), "Rossi Marco");
}

// The staff member's tax code against the birth date and birthplace of
// "Documenti e banca": a warning, kept or corrected.
TEST_F(Staff, LeavingAWrongTaxCodeWarnsAndTheUserMayKeepIt) {
    // Birth date and birthplace are what the tax code is checked against.
    t.connection().execute("update Personale set DataNascita = '1980-01-01 00:00:00', LuogoNascita = 'Roma' where Id = 1");
    staff().requery();
    const QString caption = QStringLiteral("Codice fiscale da controllare");
    openGrid([&] {
        ASSERT_TRUE(staff().locate("Id", 1));
        dialogs.expectModal("frmPersonaleDettaglio", [&](Form&) {
            QLineEdit* code = edit("DBEdit11");
            auto type = [&](const char* text) {
                code->setFocus();
                code->selectAll();
                QTest::keyClicks(code, text);
            };
            // This code fails two checks, the check character and the municipality. Answering No
            // sends the focus back to the code field.
            type("RSSMRA80A01G482Z");
            dialogs.expectMessage(TaxCodeWarning("RSSMRA80A01G482Z",
                                                 {"Il carattere di controllo (l'ultimo) non corrisponde agli altri 15 "
                                                  "caratteri: dovrebbe essere C.",
                                                  "Il codice fiscale non corrisponde al comune di nascita: il suo codice "
                                                  "catastale è H501, nel codice fiscale c'è G482."}),
                                  caption, MsgAnswer::No);
            edit("DBEdit9")->setFocus();
            // Lets the focus change, and the check it triggers, run before the focus is examined.
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), code);  // back to correct it
            // The code matching the birth data gets no message, and none is queued for it.
            type("RSSMRA80A01H501U");
            edit("DBEdit9")->setFocus();  // sound: nothing said
            type("ZCCNCL45");
            // Answering Yes keeps the 8-character code and lets the focus move on, and this is the
            // value saved below.
            dialogs.expectMessage(TaxCodeWarning("ZCCNCL45", {"Il codice fiscale deve avere 16 caratteri: ne ha 8."}),
                                  caption, MsgAnswer::Yes);
            edit("DBEdit9")->setFocus();
            EXPECT_EQ(QApplication::focusWidget(), edit("DBEdit9"));
            frmPersonaleDettaglio->spdIndietro->click();
        });
        frmGrigliaPersonale->spdAvanti->click();
    });
    EXPECT_EQ(t.scalar("select CodFisc from Personale where Id = 1").toString(), "ZCCNCL45");
}

TEST_F(Staff, NewStaffMemberNeedsANameOrIsGivenUp) {
    openGrid([&] {
        // The search text is cleared by the insertion, as checked after the click.
        box("Edit2")->setText("zz");
        dialogs.expectModal("frmPersonaleDettaglio", [&](Form& w) {
            // The give-up button is shown while a new record is being entered.
            EXPECT_TRUE(frmPersonaleDettaglio->spdAnnulla->isVisible());
            // Saving without a name shows the message, keeps the form open and puts the focus on
            // the name.
            dialogs.expectMessage("Attenzione manca la denominazione del personale", kError);
            frmPersonaleDettaglio->spdIndietro->click();
            EXPECT_TRUE(w.isVisible());
            EXPECT_TRUE(edit("DBEdit1")->hasFocus());
            QTest::keyClicks(edit("DBEdit1"), "Gialli Eva");
            frmPersonaleDettaglio->spdIndietro->click();
            EXPECT_FALSE(w.isVisible());
        });
        frmGrigliaPersonale->spdInserisci->click();
        EXPECT_EQ(box("Edit2")->text(), "");
        EXPECT_EQ(staff().field("Personale").toString(), "Gialli Eva");

        dialogs.expectModal("frmPersonaleDettaglio", [&](Form&) {
            // The second insertion is given up with Yes, so only Gialli Eva is added: 4 seeded
            // rows plus 1 gives 5.
            dialogs.expectMessage("Sei sicuro di voler annullare l'inserimento ?", "Messaggio di avviso", MsgAnswer::Yes);
            frmPersonaleDettaglio->spdAnnulla->click();
        });
        frmGrigliaPersonale->spdInserisci->click();
    });
    EXPECT_EQ(t.scalar("select count(*) from Personale").toInt(), 5);
    // The new member is stored as not cancelled.
    EXPECT_EQ(t.scalar("select Annullato from Personale where Personale = 'Gialli Eva'").toInt(), 0);
    EXPECT_FALSE(frmPersonaleDettaglio->spdAnnulla->isVisibleTo(frmPersonaleDettaglio));
}

TEST_F(Staff, DeleteRemovesTheRowAndPrivacyPrintsThisStaffMember) {
    openGrid([&] {
        ASSERT_TRUE(staff().locate("Id", 3));
        // Deleting the cancelled member Id 3 is confirmed with Yes.
        dialogs.expectMessage("Sei sicuro di voler eliminare il personale?", "Messaggio di avviso", MsgAnswer::Yes);
        frmGrigliaPersonale->spdElimina->click();
        ASSERT_TRUE(staff().locate("Id", 4));
        dialogs.expectModal("frmPersonaleDettaglio", [&](Form&) {
            // Backspace in the municipality lookup empties it.
            auto* town = frmPersonaleDettaglio->input<DBLookupComboBox>("DBLookupComboBox1");
            // Choosing the first item sets Comune_Id, so the Backspace below has something to
            // clear.
            ChooseInLookup(town, town->itemText(0));
            EXPECT_FALSE(staff().isNull("Comune_Id"));
            QTest::keyClick(town, Qt::Key_Backspace);
            EXPECT_TRUE(staff().isNull("Comune_Id"));
            // Privacy printing leaves one TempStampa request for PC1. Its report name ends in
            // "/PrivacyPersonale.rpt" and its query ends with the Id 4 of this member.
            frmPersonaleDettaglio->spdPrivacy->click();
            frmPersonaleDettaglio->spdIndietro->click();
        });
        frmGrigliaPersonale->spdAvanti->click();
    });
    EXPECT_EQ(t.scalar("select count(*) from Personale where Id = 3").toInt(), 0);
    EXPECT_TRUE(t.scalar("select Comune_Id from Personale where Id = 4").isNull());
    QueryResult request = t.connection().query("select * from TempStampa where NomeComputer = 'PC1'");
    ASSERT_EQ(request.rows.size(), 1);
    EXPECT_TRUE(request.value(0, "NomeReport").toString().endsWith("/PrivacyPersonale.rpt"));
    EXPECT_TRUE(request.value(0, "Query").toString().endsWith("4")) << request.value(0, "Query").toString().toStdString();
}

TEST_F(Staff, CalendarEntryOpensAndCreatesStaffMembers) {
    // The staff dataset carries the same filter openGrid leaves behind, so cancelled staff are
    // absent from it.
    t.db().TablePersonale->setFilter("Annullato = false");
    ASSERT_TRUE(t.db().TableCalendario->locate("Id", 3));
    dialogs.expectModal("frmCalendario", [&](Form&) {
        dialogs.expectModal("frmPersonaleDettaglio", [&](Form&) {
            // SpeedButton6 opens the record of the entry's staff member, here Id 4 for entry 3.
            EXPECT_EQ(staff().field("Id").toInt(), 4);
            frmPersonaleDettaglio->spdIndietro->click();
        });
        frmCalendario->SpeedButton6->click();
        // A cancelled staff member is not in the lookup list: nothing opens.
        t.db().TableCalendario->edit();
        // With the cancelled member Id 3 set, the click opens nothing, and no modal form is queued
        // for it. cancel() then restores the entry.
        t.db().TableCalendario->setField("Personale_Id", 3);
        frmCalendario->SpeedButton6->click();
        t.db().TableCalendario->cancel();
        // Choosing in the lookup sets Personale_Id and also copies the name into the entry's
        // Personale field.
        ChooseInLookup(frmCalendario->DBLookupComboBox3, "Rossi Mario");
        EXPECT_EQ(t.db().TableCalendario->field("Personale").toString(), "Rossi Mario");
        frmCalendario->spdIndietro->click();
    });
    EXPECT_TRUE(frmCalendario->ShowCurrent());
    EXPECT_EQ(t.scalar("select Personale_Id from Calendario where Id = 3").toInt(), 1);
    EXPECT_EQ(t.scalar("select Personale from Calendario where Id = 3").toString(), "Rossi Mario");
}

// Namesake municipalities are chosen by key and shown with their province.
TEST_F(Staff, MunicipalityLookupTellsNamesakesApart) {
    // Two municipalities share the name. The lookup text carries the province, and choosing the
    // other one stores that one's own key.
    t.connection().execute("update Personale set Comune_Id = 22035 where Id = 2");  // Calliano (TN)
    staff().requery();
    openGrid([&] {
        ASSERT_TRUE(staff().locate("Id", 2));
        dialogs.expectModal("frmPersonaleDettaglio", [&](Form&) {
            auto* town = frmPersonaleDettaglio->input<DBLookupComboBox>("DBLookupComboBox1");
            EXPECT_EQ(town->text(), "Calliano (TN)");
            ChooseInLookup(town, "Calliano (AT)");
            EXPECT_EQ(staff().field("Comune_Id").toInt(), 5014);
            frmPersonaleDettaglio->spdIndietro->click();
        });
        frmGrigliaPersonale->spdAvanti->click();
    });
    EXPECT_EQ(t.scalar("select Comune_Id from Personale where Id = 2").toInt(), 5014);
}

}  // namespace
