/*
 * Drives the municipalities list (frmGrigliaComuni) and its record (frmComuniDett) over the
 * reference data of a new archive, more than 7000 rows in the dataset Table8. The list's search
 * boxes each add one filter term to that dataset, header clicks set its sort, and the record edits
 * its current row through lookup boxes for province, region and nation. open wraps OpenWindow to
 * show a window modally with a handler, and choose wraps ChooseInLookup. Tests that type in the
 * search boxes clear them after the list closes.
 */
#include "controls.h"
#include "form_db.h"
#include "frm_comuni_dett.h"
#include "frm_griglia_comuni.h"
#include "scripted_dialogs.h"
#include "test_program.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The municipalities list and record, driven like a user on the reference
// data of a new archive.
class Municipalities : public ::testing::Test {
protected:
    // Province 900 has no region, so choosing it must leave the record's region as it is.
    void SetUp() override {
        // A province without a region, to choose in the record.
        t.connection().execute(
            "insert into Province (CODPROV, PROVINCIA, CAPOLUOGO, Regione_ID) values (900, 'ZZ', 'Zeta Prova', null)");
        t.db().TableProvince->requery();
    }
    // Table8 is the list's dataset; filter, sort and the current row are checked through it.
    Dataset& comuni() { return *t.db().Table8; }
    void open(Form& window, std::function<void(Form&)> handler) { OpenWindow(dialogs, window, std::move(handler)); }
    static void choose(DBLookupComboBox* lookup, const QString& text) { ChooseInLookup(lookup, text); }

    TestProgram t;
    ScriptedDialogs dialogs;
};

TEST_F(Municipalities, ListShowsItsColumnsAndLayoutMenu) {
    const QVector<GridColumn> columns = frmGrigliaComuni->DBGrid1->columns();
    QStringList shown;
    for (const GridColumn& c : columns) shown << c.field + "=" + c.title;
    // Each column as field=title, in grid order; Cap is the third, which the sort test relies on.
    EXPECT_EQ(shown, QStringList({"Comune=Comune", "Provincia=Prov.", "Cap=Cap", "COD_ISTAT=Cod. Istat",
                                  "CODICE_F=Cod. Belfiore", "PrefNaz=Prefisso Tel."}));
    EXPECT_EQ(frmGrigliaComuni->layoutName(), "frmGrigliaComuni_Griglia");
    QStringList menu;
    for (QAction* a : frmGrigliaComuni->DBGrid1->popupMenu()->actions()) menu << a->text();
    EXPECT_EQ(menu, QStringList({"Salva Griglia", "Elimina Colonna", "Reset Griglia"}));
    EXPECT_EQ(frmGrigliaComuni->caption(), "Comuni");
    EXPECT_EQ(frmGrigliaComuni->helpContext(), 1000);
    // The reference data is already loaded in the test archive.
    EXPECT_GT(comuni().recordCount(), 7000);
}

TEST_F(Municipalities, SearchBoxesMakeOneTermEachInTheirOrder) {
    open(*frmGrigliaComuni, [&](Form&) {
        struct Case {
            const char* box;
            const char* text;
            const char* filter;
        } cases[] = {
            {"Edit2", "l'aq", "Comune like 'l''aq*'"},
            {"Edit3", "066049", "COD_ISTAT like '066049*'"},
            {"Edit1", "A345", "CODICE_F like 'A345*'"},
            {"Edit4", "AQ", "Provincia like 'AQ*'"},
            {"Edit5", "0862", "PrefNaz like '0862*'"},
            {"txtCap", "671", "Cap like '671*'"},
        };
        for (const Case& c : cases) {
            QLineEdit* box = frmGrigliaComuni->search(c.box);
            ASSERT_NE(box, nullptr) << c.box;
            QTest::keyClicks(box, c.text);
            EXPECT_EQ(comuni().filter(), c.filter) << c.box;
            // Emptying the box removes its term, so the filter is empty again.
            box->clear();
            EXPECT_EQ(comuni().filter(), "");
        }

        // Terms follow the boxes' order, not the typing order; "*" adds none.
        frmGrigliaComuni->search("txtCap")->setText("67100");
        frmGrigliaComuni->search("Edit4")->setText("*");
        frmGrigliaComuni->search("Edit2")->setText("l'");
        EXPECT_EQ(comuni().filter(), "Comune like 'l''*' and Cap like '67100*'");
        ASSERT_EQ(comuni().recordCount(), 1);
        EXPECT_EQ(comuni().field("Comune").toString(), "L'Aquila");

        frmGrigliaComuni->search("txtCap")->setText("*");
        frmGrigliaComuni->search("Edit2")->setText("*");
        EXPECT_EQ(comuni().filter(), "");
        EXPECT_GT(comuni().recordCount(), 7000);

        // Title clicks sort the municipalities.
        QHeaderView* header = frmGrigliaComuni->DBGrid1->horizontalHeader();
        // Five pixels inside the third title, Cap.
        const QPoint capTitle(header->sectionPosition(2) + 5, 5);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, capTitle);
        // The first click sorts ascending and the second descending.
        EXPECT_EQ(comuni().sort(), "Cap ASC");
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, capTitle);
        EXPECT_EQ(comuni().sort(), "Cap DESC");
        // Resets the sort before the list closes.
        comuni().setSort("");
        frmGrigliaComuni->spdIndietro->click();
    });
    frmGrigliaComuni->clearSearchBoxes();
}

TEST_F(Municipalities, NewMunicipalityStartsWithPlaceholderCapAndNeedsAName) {
    const int before = t.scalar("select count(*) from Comuni").toInt();
    open(*frmGrigliaComuni, [&](Form&) {
        frmGrigliaComuni->search("Edit2")->setText("Roma");
        dialogs.expectModal("frmComuniDett", [&](Form&) {
            // A new record shows cancel and hides save, and counts as modified from the start.
            EXPECT_TRUE(frmComuniDett->spdAnnulla->isVisible());
            EXPECT_FALSE(frmComuniDett->spdSalva->isVisible());
            EXPECT_TRUE(frmComuniDett->modified);
            auto* name = frmComuniDett->input<DBEdit>("DBEdit1");
            EXPECT_EQ(name->text(), "");
            // The Cap of a new municipality starts as "00000" and is saved that way.
            EXPECT_EQ(frmComuniDett->input<DBEdit>("DBEdit2")->text(), "00000");

            dialogs.expectMessage("Attenzione manca la Descrizione del Comune", "Messaggio di errore");
            frmComuniDett->spdIndietro->click();
            EXPECT_TRUE(frmComuniDett->isVisible());
            EXPECT_TRUE(frmComuniDett->saveFailed);
            // The refused save sets saveFailed and puts the focus on the name.
            EXPECT_EQ(QApplication::focusWidget(), name);

            QTest::keyClicks(name, "Borgo Nuovo");
            frmComuniDett->spdIndietro->click();
            EXPECT_FALSE(frmComuniDett->isVisible());
        });
        frmGrigliaComuni->spdInserisci->click();
        EXPECT_FALSE(frmComuniDett->spdAnnulla->isVisible());
        // The insertion cleared the "Roma" search, and the list stands on the new row.
        EXPECT_EQ(comuni().filter(), "");
        EXPECT_EQ(comuni().field("Comune").toString(), "Borgo Nuovo");
        frmGrigliaComuni->spdIndietro->click();
    });
    frmGrigliaComuni->clearSearchBoxes();
    EXPECT_EQ(t.scalar("select count(*) from Comuni").toInt(), before + 1);
    EXPECT_EQ(t.scalar("select Cap from Comuni where Comune = 'Borgo Nuovo'").toString(), "00000");
}

TEST_F(Municipalities, CancelledInsertionAndDeletionRemoveTheRow) {
    const int before = t.scalar("select count(*) from Comuni").toInt();
    open(*frmGrigliaComuni, [&](Form&) {
        dialogs.expectModal("frmComuniDett", [&](Form&) {
            dialogs.expectMessage("Sei sicuro di voler annullare l'inserimento ?", "Messaggio di avviso", MsgAnswer::Yes);
            // Cancelling the insertion, answered Yes, closes the record and removes the new row,
            // so the count is back to before.
            frmComuniDett->spdAnnulla->click();
            EXPECT_FALSE(frmComuniDett->isVisible());
        });
        frmGrigliaComuni->spdInserisci->click();
        EXPECT_EQ(t.scalar("select count(*) from Comuni").toInt(), before);

        ASSERT_TRUE(comuni().locate("Comune", "Airasca"));
        // The name one row before Airasca, read by stepping back and forward again so the current
        // row stays on Airasca.
        const QString previous = [&] {
            comuni().prior();
            const QString name = comuni().field("Comune").toString();
            comuni().next();
            return name;
        }();
        dialogs.expectMessage("Sei sicuro di voler eliminare il Comune ?", "Messaggio di avviso", MsgAnswer::No);
        frmGrigliaComuni->spdElimina->click();
        // No keeps the current row.
        EXPECT_EQ(comuni().field("Comune").toString(), "Airasca");
        dialogs.expectMessage("Sei sicuro di voler eliminare il Comune ?", "Messaggio di avviso", MsgAnswer::Yes);
        frmGrigliaComuni->spdElimina->click();
        // After the deletion the list stands on the row that came before.
        EXPECT_EQ(comuni().field("Comune").toString(), previous);
        frmGrigliaComuni->spdIndietro->click();
    });
    EXPECT_EQ(t.scalar("select count(*) from Comuni where Comune = 'Airasca'").toInt(), 0);
    EXPECT_EQ(t.scalar("select count(*) from Comuni").toInt(), before - 1);
}

TEST_F(Municipalities, ProvinceBringsItsRegionOnlyWhenItHasOneAndKeysClearLookups) {
    open(*frmGrigliaComuni, [&](Form&) {
        ASSERT_TRUE(comuni().locate("Comune", "L'Aquila"));
        dialogs.expectModal("frmComuniDett", [&](Form&) {
            EXPECT_FALSE(frmComuniDett->spdAnnulla->isVisible());
            auto* province = frmComuniDett->input<DBLookupComboBox>("DBLookupComboBox1");
            auto* region = frmComuniDett->input<DBLookupComboBox>("DBLookupComboBox2");
            auto* nation = frmComuniDett->input<DBLookupComboBox>("DBLookupComboBox3");
            // The province is shown by its chief town (CAPOLUOGO).
            EXPECT_EQ(province->text(), "L'Aquila");  // shown by its chief town
            EXPECT_EQ(region->text(), "Abruzzo");
            EXPECT_FALSE(frmComuniDett->modified);

            choose(province, "Torino");
            // Choosing Torino sets the province code TO and copies its region, 1, Piemonte.
            EXPECT_EQ(comuni().field("Provincia").toString(), "TO");
            EXPECT_EQ(comuni().field("Regione_ID").toInt(), 1);
            EXPECT_EQ(region->text(), "Piemonte");
            EXPECT_TRUE(frmComuniDett->modified);

            // A province without a region leaves the region as it is.
            choose(province, "Zeta Prova");
            EXPECT_EQ(comuni().field("Provincia").toString(), "ZZ");
            // Zeta Prova has no region, so Regione_ID keeps 1.
            EXPECT_EQ(comuni().field("Regione_ID").toInt(), 1);

            nation->setFocus();
            // Delete empties the nation lookup, leaving the field null.
            QTest::keyClick(nation, Qt::Key_Delete);
            EXPECT_TRUE(comuni().isNull("Nazione_ID"));
            EXPECT_EQ(nation->text(), "");
            region->setFocus();
            // Backspace does the same for the region, and the province stays.
            QTest::keyClick(region, Qt::Key_Backspace);
            EXPECT_TRUE(comuni().isNull("Regione_ID"));
            EXPECT_EQ(comuni().field("Provincia").toString(), "ZZ");

            auto* chiefTown = frmComuniDett->input<DBCheckBox>("DBCheckBox1");
            EXPECT_TRUE(chiefTown->isChecked());
            // x=8 on the left side, at half height, clicks the box itself.
            QTest::mouseClick(chiefTown, Qt::LeftButton, {}, QPoint(8, chiefTown->height() / 2));
            EXPECT_FALSE(chiefTown->isChecked());
            // The second check box is left out of the Tab order.
            EXPECT_EQ(frmComuniDett->input("DBCheckBox2")->focusPolicy() & Qt::TabFocus, 0);

            frmComuniDett->spdIndietro->click();
            EXPECT_FALSE(frmComuniDett->isVisible());
        });
        // Opens the record of the current row, L'Aquila; its save happens on the record's back
        // button.
        frmGrigliaComuni->spdAvanti->click();
        EXPECT_EQ(comuni().field("Comune").toString(), "L'Aquila");
        frmGrigliaComuni->spdIndietro->click();
    });
    const QueryResult r = t.connection().query(
        "select Provincia, Regione_ID, Nazione_ID, Capoluogo from Comuni where Comune = 'L''Aquila'");
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.rows[0][0].toString(), "ZZ");
    EXPECT_TRUE(r.rows[0][1].isNull());
    EXPECT_TRUE(r.rows[0][2].isNull());
    // Saved: province ZZ, no region or nation, chief-town flag 0.
    EXPECT_EQ(r.rows[0][3].toInt(), 0);
}

// Provinces are offered in alphabetical order of the chief town they show.
TEST_F(Municipalities, ProvincesAreOfferedAlphabetically) {
    // The lookup is read with no window shown.
    ASSERT_TRUE(comuni().locate("Comune", "L'Aquila"));
    auto* province = frmComuniDett->input<DBLookupComboBox>("DBLookupComboBox1");
    QStringList shown;
    for (int i = 0; i < province->count(); ++i) shown << province->itemText(i);
    ASSERT_GT(shown.size(), 100);
    QStringList sorted = shown;
    // Sorted ignoring case, so a list out of order would differ from this copy.
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(shown, sorted);
    EXPECT_EQ(shown.first(), "Agrigento");
}

}  // namespace
