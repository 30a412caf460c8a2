/*
 * Drives the banks grid window frmGrigliaBanche and its record dialog AnaBanca the way a user
 * would, over a TestProgram archive seeded for each test. Each test opens the grid through
 * OpenWindow, whose handler runs while the window is up. A dialog opened by a button is handled by
 * a script queued with expectModal before the click, and message boxes are answered by
 * expectMessage, queued before the action that raises them. Results are checked on the banks
 * dataset and then read straight from the database with stored, so only what was really saved
 * counts.
 */
#include "ana_banca.h"
#include "controls.h"
#include "form_db.h"
#include "frm_griglia_banche.h"
#include "scripted_dialogs.h"
#include "test_program.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The banks list and record, driven like a user.
class Banks : public ::testing::Test {
protected:
    // Row 3 is cancelled (Annullato 1), and the doubled quote in row 2 is the SQL escape for its
    // apostrophe. The municipality added here has no postal code, for the test that keeps a typed
    // one.
    void SetUp() override {
        Connection& c = t.connection();
        c.execute("insert into Bank (Id, Banca, Comune, Cap, Provincia, Iban, Annullato) values "
                  "(1, 'Banca Alfa', 'Roma', '00100', 'RM', 'IT60X0542811101000000123456', 0), "
                  "(2, 'Banca dell''Adriatico', 'Pesaro', '61121', 'PU', 'IT02L1234512345123456789012', 0), "
                  "(3, 'Banca Chiusa', 'Roma', '00100', 'RM', 'IT11A0000000000000000000000', 1)");
        // A municipality without a postal code.
        c.execute("insert into Comuni (ID, Comune, Cap, Provincia) values (990002, 'Borgo Senza Cap', null, 'XX')");
        // The program's datasets were loaded before these inserts, so both are requeried to see
        // the new rows.
        t.db().Table5->requery();
        t.db().Table8->requery();
    }
    Dataset& banks() { return *t.db().Table5; }
    // Walks the banks dataset from first to end of file and leaves the cursor past the last row,
    // so tests locate a row again before relying on the current record.
    QStringList names() {
        QStringList out;
        for (banks().first(); !banks().eof(); banks().next()) out << banks().field("Banca").toString();
        return out;
    }
    void open(Form& window, std::function<void(Form&)> handler) { OpenWindow(dialogs, window, std::move(handler)); }
    static void choose(DBLookupComboBox* lookup, const QString& text) { ChooseInLookup(lookup, text); }
    // Reads the column through the connection, bypassing every dataset, so it shows only what was
    // actually posted.
    QVariant stored(const QString& column, int id) {
        return t.scalar(QStringLiteral("select %1 from Bank where Id = %2").arg(column).arg(id));
    }

    TestProgram t;
    ScriptedDialogs dialogs;
};

// The cancelled bank never reaches the list. The grid shows three columns under its own
// saved-layout name, and its popup menu offers the three layout actions.
TEST_F(Banks, CancelledBanksAreNotListedAndSearchBoxesFilter) {
    EXPECT_EQ(names(), QStringList({"Banca Alfa", "Banca dell'Adriatico"}));
    QStringList shown;
    for (const GridColumn& c : frmGrigliaBanche->DBGrid1->columns()) shown << c.field;
    EXPECT_EQ(shown, QStringList({"Banca", "Comune", "Iban"}));
    EXPECT_EQ(frmGrigliaBanche->layoutName(), "frmGrigliaBanche_Griglia");
    QStringList menu;
    for (QAction* a : frmGrigliaBanche->DBGrid1->popupMenu()->actions()) menu << a->text();
    EXPECT_EQ(menu, QStringList({"Salva Griglia", "Elimina Colonna", "Reset Griglia"}));

    open(*frmGrigliaBanche, [&](Form&) {
        // Each keystroke rebuilds the filter: the text is kept as typed, the apostrophe is doubled
        // and a trailing * makes it a prefix match.
        QTest::keyClicks(frmGrigliaBanche->search("Edit1"), "banca dell'");
        EXPECT_EQ(banks().filter(), "Banca like 'banca dell''*'");
        EXPECT_EQ(names(), QStringList({"Banca dell'Adriatico"}));
        // A lone "*" adds no condition. The IBAN box (Edit2) and the municipality box (Edit3) each
        // add one, joined with and.
        frmGrigliaBanche->search("Edit1")->setText("*");
        frmGrigliaBanche->search("Edit3")->setText("Ro");
        frmGrigliaBanche->search("Edit2")->setText("IT60");
        EXPECT_EQ(banks().filter(), "Iban like 'IT60*' and Comune like 'Ro*'");
        EXPECT_EQ(names(), QStringList({"Banca Alfa"}));
        frmGrigliaBanche->search("Edit2")->setText("IT11");
        EXPECT_TRUE(banks().isEmpty());  // the cancelled bank stays out of reach
        frmGrigliaBanche->clearSearchBoxes();
        banks().setFilter("");

        // "Ricarica" brings in what changed in the database, municipalities too.
        t.connection().execute("update Bank set Annullato = 1 where Id = 1");
        t.connection().execute("insert into Comuni (ID, Comune, Cap, Provincia) values (990003, 'Borgo Ultimo', '99999', 'XX')");
        // Ricarica must requery both the banks and the municipality datasets. Bank 1, now
        // cancelled, drops out of the list, and the newly inserted municipality can be found.
        frmGrigliaBanche->spdAggiorna->click();
        EXPECT_EQ(names(), QStringList({"Banca dell'Adriatico"}));
        EXPECT_TRUE(t.db().Table8->locate("Comune", "Borgo Ultimo"));

        // Queued before the click that raises the question. Answering Yes deletes the current
        // bank, the only one left in the list.
        dialogs.expectMessage("Sei sicuro di voler eliminare la Banca?", "Messaggio di avviso", MsgAnswer::Yes);
        frmGrigliaBanche->spdElimina->click();
        EXPECT_TRUE(banks().isEmpty());
        frmGrigliaBanche->spdElimina->click();  // nothing left: no question
        frmGrigliaBanche->spdIndietro->click();
    });
    // The deletion removes the row from the table. Of the three seeded rows, the cancelled rows 1
    // and 3 remain.
    EXPECT_EQ(t.scalar("select count(*) from Bank").toInt(), 2);
}

TEST_F(Banks, NewBankTakesDefaultsIsNotCancelledAndStoresTheIbanWithoutBlanks) {
    // Personalizzazioni gives defaults per table and field. The default of 1 for Annullato must
    // not turn a new bank into a cancelled one.
    t.connection().execute("insert into Personalizzazioni (NomeTabella, NomeCampo, Tipo, Valore) values "
                           "('Bank', 'Beneficiario', 't', 'Associazione Prova'), ('Bank', 'Annullato', 'n', '1')");
    t.db().TablePersonalizzazioni->requery();
    open(*frmGrigliaBanche, [&](Form&) {
        frmGrigliaBanche->search("Edit1")->setText("Alfa");
        frmGrigliaBanche->search("Edit3")->setText("Roma");
        // This script runs when spdInserisci opens AnaBanca on a new row. The record counts as
        // modified from the start because the defaults were written into it.
        dialogs.expectModal("AnaBanca", [&](Form&) {
            EXPECT_TRUE(AnaBanca->spdAnnulla->isVisible());
            EXPECT_TRUE(AnaBanca->modified);
            EXPECT_EQ(AnaBanca->input<DBEdit>("DBEdit2")->text(), "Associazione Prova");

            // Leaving without a name shows this error, keeps the dialog open and puts the focus on
            // the name field.
            dialogs.expectMessage("Attenzione manca la denominazione della Banca", "Messaggio di errore");
            AnaBanca->spdIndietro->click();
            EXPECT_TRUE(AnaBanca->isVisible());
            auto* name = AnaBanca->input<DBEdit>("DBEdit1");
            EXPECT_EQ(QApplication::focusWidget(), name);
            QTest::keyClicks(name, "Banca Nuova");

            auto* iban = AnaBanca->input<DBEdit>("DBEdit14");
            iban->setFocus();
            // Blanks are dropped both as they are typed and from pasted text, where the tab is
            // removed too.
            QTest::keyClicks(iban, "IT60 X054 2811");
            EXPECT_EQ(iban->text(), "IT60X0542811");
            iban->insert(" 1010 0000\t0123 456");  // pasted
            EXPECT_EQ(iban->text(), "IT60X0542811101000000123456");
            AnaBanca->spdIndietro->click();
            EXPECT_FALSE(AnaBanca->isVisible());
        });
        frmGrigliaBanche->spdInserisci->click();
        // After an insert, the search boxes and the filter are cleared, so the new bank, which
        // matches neither "Alfa" nor "Roma", is listed and current.
        EXPECT_EQ(frmGrigliaBanche->search("Edit1")->text(), "");
        EXPECT_EQ(frmGrigliaBanche->search("Edit3")->text(), "");
        EXPECT_EQ(banks().filter(), "");
        EXPECT_EQ(banks().field("Banca").toString(), "Banca Nuova");
        frmGrigliaBanche->spdIndietro->click();
    });
    const int id = t.scalar("select Id from Bank where Banca = 'Banca Nuova'").toInt();
    EXPECT_EQ(stored("Iban", id).toString(), "IT60X0542811101000000123456");
    EXPECT_EQ(stored("Beneficiario", id).toString(), "Associazione Prova");
    // 0, although the customised default says 1.
    EXPECT_EQ(stored("Annullato", id).toInt(), 0);
}

TEST_F(Banks, BlanksNeverReachTheIban) {
    // An IBAN stored with blanks by an older version or by hand.
    t.connection().execute("update Bank set Iban = 'IT02 L123 4512 3451 2345 6789 012' where Id = 2");
    banks().requery();
    open(*frmGrigliaBanche, [&](Form&) {
        ASSERT_TRUE(banks().locate("Id", 2));
        dialogs.expectModal("AnaBanca", [&](Form&) {
            // Annulla is shown only for a new bank, not for an existing one.
            EXPECT_FALSE(AnaBanca->spdAnnulla->isVisible());
            auto* iban = AnaBanca->input<DBEdit>("DBEdit14");
            iban->setFocus();
            QTest::keyClick(iban, Qt::Key_Space);
            EXPECT_FALSE(AnaBanca->modified);  // a discarded blank changes nothing
            // Return moves the focus on to the next field.
            QTest::keyClick(iban, Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), AnaBanca->input("DBEdit2"));

            auto* phone = AnaBanca->input<DBEdit>("DBEdit9");
            QTest::keyClicks(phone, "0721 1234");
            EXPECT_TRUE(AnaBanca->modified);
            AnaBanca->spdIndietro->click();
            EXPECT_FALSE(AnaBanca->isVisible());
        });
        // spdAvanti opens AnaBanca on the current bank, which runs the script queued above.
        frmGrigliaBanche->spdAvanti->click();
        frmGrigliaBanche->spdIndietro->click();
    });
    // The saved row holds the IBAN without blanks, although only the phone was typed.
    EXPECT_EQ(stored("Iban", 2).toString(), "IT02L1234512345123456789012");
    EXPECT_EQ(stored("Telefono", 2).toString(), "0721 1234");
}

// Choosing a municipality copies its postal code and province into the record. One without a
// postal code keeps the code already typed. Clearing the choice clears all three, and they are
// stored as Null.
TEST_F(Banks, MunicipalityFillsPostalCodeAndProvinceAndKeysClearThem) {
    open(*frmGrigliaBanche, [&](Form&) {
        ASSERT_TRUE(banks().locate("Id", 1));
        dialogs.expectModal("AnaBanca", [&](Form&) {
            auto* town = AnaBanca->input<DBLookupComboBox>("DBLookupComboBox1");
            auto* cap = AnaBanca->input<DBEdit>("DBEdit7");
            auto* province = AnaBanca->input<DBEdit>("DBEdit8");
            // A municipality is shown as its name followed by its province in brackets.
            EXPECT_EQ(town->text(), "Roma (RM)");

            choose(town, "Airasca (TO)");
            EXPECT_TRUE(AnaBanca->modified);
            EXPECT_EQ(cap->text(), "10060");
            EXPECT_EQ(province->text(), "TO");

            // A postal code typed by hand stays when the municipality has none.
            cap->clear();
            QTest::keyClicks(cap, "12345");
            choose(town, "Borgo Senza Cap (XX)");
            EXPECT_EQ(cap->text(), "12345");
            EXPECT_EQ(province->text(), "XX");
            EXPECT_EQ(banks().field("Comune").toString(), "Borgo Senza Cap");
            AnaBanca->spdIndietro->click();
            EXPECT_FALSE(AnaBanca->isVisible());
        });
        frmGrigliaBanche->spdAvanti->click();
        EXPECT_EQ(stored("Comune", 1).toString(), "Borgo Senza Cap");
        EXPECT_EQ(stored("Cap", 1).toString(), "12345");
        EXPECT_EQ(stored("Provincia", 1).toString(), "XX");

        dialogs.expectModal("AnaBanca", [&](Form&) {
            auto* town = AnaBanca->input<DBLookupComboBox>("DBLookupComboBox1");
            town->setFocus();
            // A single Backspace empties the lookup, and with it the postal code and the province.
            QTest::keyClick(town, Qt::Key_Backspace);
            EXPECT_TRUE(AnaBanca->modified);
            EXPECT_EQ(town->text(), "");
            EXPECT_EQ(AnaBanca->input<DBEdit>("DBEdit7")->text(), "");
            EXPECT_EQ(AnaBanca->input<DBEdit>("DBEdit8")->text(), "");
            AnaBanca->spdIndietro->click();
        });
        frmGrigliaBanche->spdAvanti->click();
        frmGrigliaBanche->spdIndietro->click();
    });
    EXPECT_TRUE(stored("Comune", 1).isNull());
    EXPECT_TRUE(stored("Cap", 1).isNull());
    EXPECT_TRUE(stored("Provincia", 1).isNull());
}

// The apostrophe in the chosen name must survive display, choice and save.
TEST_F(Banks, MunicipalityChoiceIsStored) {
    open(*frmGrigliaBanche, [&](Form&) {
        ASSERT_TRUE(banks().locate("Id", 2));
        dialogs.expectModal("AnaBanca", [&](Form&) {
            choose(AnaBanca->input<DBLookupComboBox>("DBLookupComboBox1"), "L'Aquila (AQ)");
            AnaBanca->spdIndietro->click();
        });
        frmGrigliaBanche->spdAvanti->click();
        frmGrigliaBanche->spdIndietro->click();
    });
    EXPECT_EQ(stored("Comune", 2).toString(), "L'Aquila");
    EXPECT_EQ(stored("Cap", 2).toString(), "67100");
    EXPECT_EQ(stored("Provincia", 2).toString(), "AQ");
}

// A value that fails conversion aborts the save with the conversion message. The dialog stays
// open, every field keeps its text and the dataset stays in Edit.
TEST_F(Banks, AFailedSaveKeepsEverythingTyped) {
    open(*frmGrigliaBanche, [&](Form&) {
        ASSERT_TRUE(banks().locate("Id", 1));
        dialogs.expectModal("AnaBanca", [&](Form&) {
            auto* name = AnaBanca->input<DBEdit>("DBEdit1");
            auto* phone = AnaBanca->input<DBEdit>("DBEdit9");
            auto* balance = AnaBanca->input<DBEdit>("DBEdit28");
            name->setFocus();
            name->selectAll();
            QTest::keyClicks(name, "Banca Rinominata");
            phone->setFocus();
            QTest::keyClicks(phone, "06 5555");
            balance->setFocus();
            QTest::keyClicks(balance, "abc");
            dialogs.expectMessage("Impossibile salvare le modifiche: Il valore 'abc' non è un numero valido per il campo "
                                  "SaldoInizioAnno",
                                  "Messaggio di errore");
            AnaBanca->spdIndietro->click();
            // Still open, showing exactly what was typed, the row still being edited.
            EXPECT_TRUE(AnaBanca->isVisible());
            EXPECT_EQ(name->text(), "Banca Rinominata");
            EXPECT_EQ(phone->text(), "06 5555");
            EXPECT_EQ(balance->text(), "abc");
            EXPECT_EQ(banks().state(), Dataset::State::Edit);
            EXPECT_EQ(banks().field("Banca").toString(), "Banca Rinominata");

            // Mended, the same "Indietro" stores all of it.
            balance->selectAll();
            // Read as Italian input, "1234,5" is 1234.5, so the same Indietro now saves every
            // field.
            QTest::keyClicks(balance, "1234,5");
            AnaBanca->spdIndietro->click();
            EXPECT_FALSE(AnaBanca->isVisible());
        });
        frmGrigliaBanche->spdAvanti->click();
        frmGrigliaBanche->spdIndietro->click();
    });
    EXPECT_EQ(stored("Banca", 1).toString(), "Banca Rinominata");
    EXPECT_EQ(stored("Telefono", 1).toString(), "06 5555");
    EXPECT_DOUBLE_EQ(stored("SaldoInizioAnno", 1).toDouble(), 1234.5);
}

TEST_F(Banks, AnotherWorkstationsChangesSurviveAndClashesAreShown) {
    // A second connection on the same file plays the other workstation.
    Connection other;
    other.open(t.connection().path());
    open(*frmGrigliaBanche, [&](Form&) {
        ASSERT_TRUE(banks().locate("Id", 1));
        dialogs.expectModal("AnaBanca", [&](Form&) {
            auto* phone = AnaBanca->input<DBEdit>("DBEdit9");
            auto* fax = AnaBanca->input<DBEdit>("DBEdit10");
            phone->setFocus();
            QTest::keyClicks(phone, "06 1111");
            fax->setFocus();
            QTest::keyClicks(fax, "06 2222");
            // Meanwhile the other workstation stores a new phone and an e-mail.
            other.execute("update Bank set Telefono = '02 9999', Email = 'b@banca.it' where Id = 1");
            // Only Telefono was changed on both sides, so only it is listed, with what was typed
            // here. The row is reloaded, the fax typed here is re-applied, and the other side's
            // phone and e-mail are shown.
            dialogs.expectMessage("Un'altra postazione ha modificato questo record mentre lo stavi modificando: il record "
                                  "è stato ricaricato e le tue modifiche agli altri campi sono state mantenute.\n"
                                  "Questi campi sono stati cambiati anche dall'altra postazione; avevi scritto:\n"
                                  "Telefono: 06 1111\nControlla i dati e salva di nuovo.",
                                  "Messaggio di avviso");
            AnaBanca->spdIndietro->click();
            EXPECT_TRUE(AnaBanca->isVisible());
            EXPECT_EQ(phone->text(), "02 9999");
            EXPECT_EQ(fax->text(), "06 2222");
            EXPECT_EQ(AnaBanca->input<DBEdit>("DBEdit11")->text(), "b@banca.it");
            // The second Indietro saves over the reloaded row, whose values the user has now seen.
            AnaBanca->spdIndietro->click();
            EXPECT_FALSE(AnaBanca->isVisible());
        });
        frmGrigliaBanche->spdAvanti->click();

        // Deleted by the other workstation: told so, and the window can be left.
        ASSERT_TRUE(banks().locate("Id", 2));
        dialogs.expectModal("AnaBanca", [&](Form&) {
            auto* phone = AnaBanca->input<DBEdit>("DBEdit9");
            phone->setFocus();
            QTest::keyClicks(phone, "perso");
            // Deleted while being edited: the save fails with an error message and Indietro still
            // closes the dialog. Only Banca Alfa stays listed, because bank 3 is cancelled.
            other.execute("delete from Bank where Id = 2");
            dialogs.expectMessage("Un'altra postazione ha eliminato questo record: le modifiche non sono state salvate.",
                                  "Messaggio di errore");
            AnaBanca->spdIndietro->click();
            EXPECT_FALSE(AnaBanca->isVisible());
        });
        frmGrigliaBanche->spdAvanti->click();
        EXPECT_EQ(names(), QStringList({"Banca Alfa"}));
        frmGrigliaBanche->spdIndietro->click();
    });
    EXPECT_EQ(stored("Telefono", 1).toString(), "02 9999");
    EXPECT_EQ(stored("Fax", 1).toString(), "06 2222");
    EXPECT_EQ(stored("Email", 1).toString(), "b@banca.it");
}

// A bank keeps its municipality by name: the province it also keeps tells
// Castro (BG) from Castro (LE), in what is shown and in what is chosen.
TEST_F(Banks, NamesakeMunicipalitiesAreShownAndChosenWithTheirProvince) {
    // Two banks in municipalities that share a name, told apart by province and postal code.
    t.connection().execute("update Bank set Comune = 'Castro', Provincia = 'LE', Cap = '73030' where Id = 1");
    t.connection().execute("update Bank set Comune = 'Castro', Provincia = 'BG', Cap = '24063' where Id = 2");
    banks().requery();
    auto town = [] { return AnaBanca->input<DBLookupComboBox>("DBLookupComboBox1"); };
    open(*frmGrigliaBanche, [&](Form&) {
        ASSERT_TRUE(banks().locate("Id", 1));
        dialogs.expectModal("AnaBanca", [&](Form&) {
            EXPECT_EQ(town()->text(), "Castro (LE)");
            // Both namesakes are offered, each with its province.
            EXPECT_GE(town()->findText("Castro (BG)"), 0);
            // Choosing the other namesake copies that one's province and postal code.
            choose(town(), "Castro (BG)");
            EXPECT_EQ(town()->text(), "Castro (BG)");
            EXPECT_EQ(AnaBanca->input<DBEdit>("DBEdit8")->text(), "BG");
            EXPECT_EQ(AnaBanca->input<DBEdit>("DBEdit7")->text(), "24063");
            AnaBanca->spdIndietro->click();
        });
        frmGrigliaBanche->spdAvanti->click();

        // The next bank shown in the same window keeps its own namesake.
        ASSERT_TRUE(banks().locate("Id", 2));
        // Changed behind the dataset's back. The dialog still shows BG, taken from the dataset
        // row, until the requery below brings in LE.
        t.connection().execute("update Bank set Provincia = 'LE' where Id = 2");
        dialogs.expectModal("AnaBanca", [&](Form&) {
            EXPECT_EQ(town()->text(), "Castro (BG)");
            AnaBanca->spdIndietro->click();
        });
        frmGrigliaBanche->spdAvanti->click();
        banks().requery();
        ASSERT_TRUE(banks().locate("Id", 2));
        dialogs.expectModal("AnaBanca", [&](Form&) {
            EXPECT_EQ(town()->text(), "Castro (LE)");
            AnaBanca->spdIndietro->click();
        });
        frmGrigliaBanche->spdAvanti->click();
        frmGrigliaBanche->spdIndietro->click();
    });
    // Bank 1 was saved with the namesake chosen in the dialog, together with its province and
    // postal code.
    EXPECT_EQ(stored("Comune", 1).toString(), "Castro");
    EXPECT_EQ(stored("Provincia", 1).toString(), "BG");
    EXPECT_EQ(stored("Cap", 1).toString(), "24063");
}

}  // namespace
