/*
 * Drives TfrmTrovaCap::CercaCap the way a member record calls it, and checks what the user sees
 * and what is stored. SetUp seeds municipalities, streets and member 1, then binds a lookup combo
 * to the member's Comune_id. setMunicipality writes a key and requeries so the combo shows its
 * text, and search() passes that key, the lookup and a counting callback to CercaCap. When a
 * window is expected, its script is queued in ScriptedDialogs before search(), because CercaCap
 * runs the window modally inside the call.
 */
#include "controls.h"
#include "form_db.h"
#include "frm_trova_cap.h"
#include "scripted_dialogs.h"
#include "test_program.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The postal-code lookup as the member record runs it: a member row, the
// record's municipality lookup, and the street window.
class PostalCodes : public ::testing::Test {
protected:
    // Order matters here: the rows go in before the requeries, and the requeries run before
    // locate, so the lookup list and member 1 can be found.
    void SetUp() override {
        Connection& c = t.connection();
        // A municipality with an apostrophe and two streets of its own;
        // L'Aquila (one postal code) has its one street row in the reference
        // data; a municipality added by hand has none.
        c.execute("insert into Comuni (ID, Comune, Cap, Provincia) values (990001, 'Sant''Elpidio di Prova', '63899', 'FM'), "
                  "(990002, 'Borgo Nuovo', '12345', 'TO')");
        c.execute("insert into Indirizzi (Comune_ID, Frazione, Indirizzo, NumeroCivico, Cap) values "
                  "(990001, 'Marina', 'Via del Mare', '1-99', '63821'), "
                  "(990001, 'Centro', 'Via dell''Orto', '', '63811')");
        c.execute("insert into Associati (Id, Nominativo, NominativoVisualizzato, Comune, Cap, Annullato) "
                  "values (1, 'Rossi Mario', 'Rossi Mario', null, '00100', 0)");
        // Table8 is the lookup's list source, so it must be requeried to hold the two
        // municipalities added above.
        t.db().Table8->requery();
        t.db().TableAssociati->requery();
        // Member 1 starts with a null municipality and Cap '00100', which every test compares
        // against later.
        ASSERT_TRUE(member().locate("Id", 1));
        // The record widget is the combo's Qt parent, so the combo is destroyed with the fixture.
        lookup = new DBLookupComboBox(&record);
        lookup->bind(&member(), "Comune_id");
        lookup->setListSource(t.db().Table8, "Id", "ComuneProvincia");
        record.show();
        // The window is made active so that the focus checks, such as lookup->hasFocus(), can
        // pass.
        QApplication::setActiveWindow(&record);
    }
    Dataset& member() { return *t.db().TableAssociati; }
    Dataset& streets() { return *t.db().TableIndirizzi; }
    // The member's municipality by key, as its record's lookup stores it.
    void setMunicipality(qint64 id, const QString& shown) {
        // Only the key is written, as the record's lookup would store it; the requery makes the
        // bound combo show the municipality's text, which the assertion then checks.
        t.connection().execute("update Associati set Comune_id = ? where Id = 1", {id});
        member().requery();
        ASSERT_EQ(lookup->text(), shown);
    }
    bool search() {
        // The key read from Comune_id is 0 when the field is null. Each call of the callback adds
        // one to marked.
        return TfrmTrovaCap::CercaCap(member(), "Cap", member().field("Comune_id").toLongLong(), lookup,
                                      [this] { ++marked; });
    }
    QStringList rows(const char* field) {
        QStringList out;
        // Walks the whole street dataset, which leaves its cursor at eof.
        for (streets().first(); !streets().eof(); streets().next()) out << streets().field(field).toString();
        return out;
    }
    // A double click on the grid row showing the text in the column.
    void doubleClickRow(int row) {
        DBGrid* grid = frmTrovaCap->DBGrid1;
        // Clicks the centre of the row's first cell, in viewport coordinates.
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Reads the database and not the dataset, so it sees only values that were posted.
    QString storedCap() { return t.scalar("select Cap from Associati where Id = 1").toString(); }

    TestProgram t;
    ScriptedDialogs dialogs;
    QWidget record;
    DBLookupComboBox* lookup = nullptr;
    int marked = 0;
};

// Municipality is null: the warning is shown, focus goes to the lookup, the callback is never run,
// and the row stays in Browse with its old Cap.
TEST_F(PostalCodes, WithoutAMunicipalityTheUserIsToldAndSentToTheLookup) {
    EXPECT_EQ(lookup->text(), "");
    dialogs.expectMessage("Prima devi selezionare la Città !", "Messaggio di avviso");
    EXPECT_FALSE(search());
    EXPECT_TRUE(lookup->hasFocus());
    EXPECT_EQ(marked, 0);
    EXPECT_EQ(member().state(), Dataset::State::Browse);
    EXPECT_EQ(member().field("Cap").toString(), "00100");
}

TEST_F(PostalCodes, OneStreetRowFillsThePostalCodeWithoutAWindow) {
    setMunicipality(66049, "L'Aquila (AQ)");
    EXPECT_TRUE(search());  // an unexpected window would fail the test
    EXPECT_EQ(marked, 1);
    // CercaCap leaves the member in Edit with the Cap filled in; the value is stored only by the
    // post below.
    EXPECT_EQ(member().state(), Dataset::State::Edit);
    EXPECT_EQ(member().field("Cap").toString(), "67100");
    member().post();
    EXPECT_EQ(storedCap(), "67100");
}

TEST_F(PostalCodes, SeveralStreetsOpenTheWindowAndADoubleClickTakesTheRow) {
    setMunicipality(990001, "Sant'Elpidio di Prova (FM)");
    // What a previous search left behind is cleared.
    frmTrovaCap->search("Edit1")->setText("Zz");
    dialogs.expectModal("frmTrovaCap", [&](Form&) {
        EXPECT_FALSE(frmTrovaCap->closeBox());
        EXPECT_FALSE(frmTrovaCap->spdAvanti->isVisible());
        EXPECT_TRUE(frmTrovaCap->spdIndietro->isVisible());
        EXPECT_EQ(frmTrovaCap->search("Edit1")->text(), "");
        EXPECT_EQ(streets().filter(), "");
        EXPECT_EQ(rows("Frazione"), QStringList({"Centro", "Marina"}));
        EXPECT_EQ(rows("NumeroCivico"), QStringList({"", "1-99"}));

        // The street boxes, an apostrophe included; "*" adds no term.
        QTest::keyClicks(frmTrovaCap->search("Edit2"), "via dell'");
        // Typed text becomes a like term with "*" appended and its apostrophe doubled, 'via
        // dell''*'.
        EXPECT_EQ(streets().filter(), "Indirizzo like 'via dell''*'");
        EXPECT_EQ(rows("Cap"), QStringList({"63811"}));
        frmTrovaCap->search("Edit1")->setText("*");
        EXPECT_EQ(streets().filter(), "Indirizzo like 'via dell''*'");
        frmTrovaCap->search("Edit1")->setText("mar");
        frmTrovaCap->search("Edit2")->setText("");
        // An empty Edit2 adds no term, so only the Frazione term is left.
        EXPECT_EQ(streets().filter(), "Frazione like 'mar*'");
        frmTrovaCap->search("Edit1")->setText("");
        // With both boxes empty the filter is gone and both streets of 990001 are listed again.
        EXPECT_EQ(streets().recordCount(), 2);

        // Row 1 is Marina, as the unfiltered order above showed, so its Cap 63821 is taken.
        doubleClickRow(1);
        EXPECT_FALSE(frmTrovaCap->isVisible());
        EXPECT_FALSE(frmTrovaCap->cancelled);
    });
    EXPECT_TRUE(search());
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(member().field("Cap").toString(), "63821");
    member().post();
    EXPECT_EQ(storedCap(), "63821");
}

TEST_F(PostalCodes, IndietroLeavesThePostalCodeAsItWas) {
    setMunicipality(58091, "Roma (RM)");
    // The count comes from the reference data, so the test does not depend on how many streets
    // Rome has.
    const int romeStreets =
        t.scalar("select count(*) from Indirizzi inner join Comuni on Indirizzi.Comune_ID = Comuni.ID "
                 "where Comuni.ID = 58091").toInt();
    ASSERT_GT(romeStreets, 10);
    dialogs.expectModal("frmTrovaCap", [&](Form&) {
        EXPECT_EQ(streets().recordCount(), romeStreets);
        // The cursor is moved off the first row to show that Indietro does not take the current
        // row.
        streets().moveTo(3);
        frmTrovaCap->spdIndietro->click();
        EXPECT_FALSE(frmTrovaCap->isVisible());
        EXPECT_TRUE(frmTrovaCap->cancelled);
    });
    EXPECT_FALSE(search());
    EXPECT_EQ(marked, 0);
    EXPECT_EQ(member().state(), Dataset::State::Browse);
    EXPECT_EQ(storedCap(), "00100");
}

TEST_F(PostalCodes, WithoutStreetsTheWindowIsEmptyAndADoubleClickChoosesNothing) {
    setMunicipality(990002, "Borgo Nuovo (TO)");
    dialogs.expectModal("frmTrovaCap", [&](Form&) {
        EXPECT_TRUE(streets().isEmpty());
        // A double click on an empty grid leaves the window open and chooses nothing.
        QTest::mouseDClick(frmTrovaCap->DBGrid1->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_TRUE(frmTrovaCap->isVisible());
        frmTrovaCap->spdIndietro->click();
    });
    EXPECT_FALSE(search());
    EXPECT_EQ(member().field("Cap").toString(), "00100");
}

// Calliano (AT) and Calliano (TN) each have one postal code: the search
// goes by the municipality's key, so neither sees the other's streets.
TEST_F(PostalCodes, NamesakeMunicipalitiesKeepTheirOwnPostalCodes) {
    // Both namesakes have exactly one street row, so each search fills the Cap directly.
    const struct {
        qint64 id;
        const char* shown;
        const char* cap;
    } cases[] = {{5014, "Calliano (AT)", "14031"}, {22035, "Calliano (TN)", "38060"}};
    for (const auto& c : cases) {
        setMunicipality(c.id, c.shown);
        EXPECT_TRUE(search()) << c.shown;  // an unexpected window would fail the test
        EXPECT_EQ(member().field("Cap").toString(), c.cap) << c.shown;
        // Cancel drops the filled Cap, so the next case starts from the stored row in Browse.
        member().cancel();
    }

    // Several streets of a namesake: the window lists only its own.
    t.connection().execute("insert into Indirizzi (Comune_ID, Frazione, Indirizzo, NumeroCivico, Cap) values "
                           "(22035, 'Alto', 'Via Alta', '', '38061')");
    setMunicipality(22035, "Calliano (TN)");
    dialogs.expectModal("frmTrovaCap", [&](Form&) {
        EXPECT_EQ(rows("Cap"), QStringList({"38060", "38061"}));
        EXPECT_EQ(rows("Comune_ID"), QStringList({"22035", "22035"}));
        frmTrovaCap->spdIndietro->click();
    });
    EXPECT_FALSE(search());
}

// Checks the window's grid columns, layout name, popup menu and caption without opening it.
TEST_F(PostalCodes, StreetWindowColumnsAndLayout) {
    QStringList shown;
    for (const GridColumn& c : frmTrovaCap->DBGrid1->columns()) shown << c.field + "=" + c.title;
    EXPECT_EQ(shown, QStringList({"Frazione=Frazione", "Indirizzo=Indirizzo", "NumeroCivico=Civico", "Cap=Cap"}));
    EXPECT_EQ(frmTrovaCap->layoutName(), "frmTrovaCap");
    QStringList menu;
    for (QAction* a : frmTrovaCap->DBGrid1->popupMenu()->actions()) menu << a->text();
    EXPECT_EQ(menu, QStringList({"Salva Griglia", "Elimina colonna", "Reset Colonne"}));
    EXPECT_EQ(frmTrovaCap->caption(), "Trova Cap");
}

}  // namespace
