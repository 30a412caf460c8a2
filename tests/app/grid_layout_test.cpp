/*
 * Checks that each computer's grid layouts are stored in the Griglie table and applied again
 * later. A row holds user and default field, width and caption lists, each entry ending in '|',
 * plus a count of default fields. Tests load a layout before they change and save the grid, and
 * read rows back through StoredRow. A restart is played by rebuilding columns from the design with
 * StoredToGridColumns and loading again. A reset passes true as LoadGridLayout's fourth argument
 * and then saves.
 */
#include "controls.h"
#include "form_db.h"
#include "frm_mod_pagam.h"
#include "grid_layout.h"
#include "scripted_dialogs.h"
#include "test_program.h"
#include "window_table.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

// One Griglie row as its text lists. totale stays -1 when StoredRow finds no single match, so
// tests can assert totale >= 0 to prove the row exists.
struct Row {
    QString campiUtente, widthUtente, captionUtente, campiPredefiniti, widthPredefiniti, captionPredefiniti;
    int totale = -1;
};

// Matches on both computer and layout name. Zero or several matching rows give the default Row,
// not an error.
Row StoredRow(TestProgram& t, const QString& computer, const QString& layout) {
    const QueryResult r = t.connection().query(
        "select * from Griglie where NomeComputer = ? and NomeGriglia = ?", {computer, layout});
    if (r.rows.size() != 1) return {};
    return {r.value(0, "CampiUtente").toString(),      r.value(0, "WidthUtente").toString(),
            r.value(0, "CaptionUtente").toString(),    r.value(0, "CampiPredefiniti").toString(),
            r.value(0, "WidthPredefiniti").toString(), r.value(0, "CaptionPredefiniti").toString(),
            r.value(0, "TotaleCampiPredefiniti").toInt()};
}

// Fires the first action whose objectName matches. A missing command is a non-fatal failure, so
// the expectations that follow still run and report what did not change.
void Trigger(QMenu* menu, const char* objectName) {
    for (QAction* a : menu->actions())
        if (a->objectName() == objectName) return a->trigger();
    ADD_FAILURE() << "no menu command " << objectName;
}

// Two columns make the layout lists tell something: the window's design has
// one, so tests give the grid a second one as a newer program version would.
class GridLayouts : public ::testing::Test {
protected:
    // The frmModPagam window's grid, whose layout the tests store under frmModPagam_Griglia.
    DBGrid& grid() { return *frmModPagam->DBGrid1; }
    // Each entry is field, width and caption. Saved untouched, these give user widths "300|40|"
    // and fields "Descrizione|Id|".
    QVector<StoredColumn> design{{"Descrizione", 300, "Descrizione"}, {"Id", 40, "Codice"}};
    // The tests read rows back for computer PC1, which is where this program's loads and saves
    // land.
    TestProgram t;
};

TEST_F(GridLayouts, FirstStartStoresEveryRegisteredDesign) {
    // A row for another computer, planted before loading, must come through unchanged.
    t.connection().execute("insert into Griglie (NomeComputer, NomeGriglia, CampiUtente, WidthUtente, CaptionUtente, "
                           "TotaleCampiPredefiniti) values ('PC2', 'frmModPagam_Griglia', 'Id|', '10|', 'x|', 1)");
    LoadAllGridLayouts();
    int stored = 0;
    // Each declared layout needs a row whose user lists equal its defaults and whose totale equals
    // the number of '|' marks; for example, "Descrizione|" gives 1.
    for (const DeclaredLayout& d : LayoutLoadOrder()) {
        const QString name = QString::fromUtf8(d.key.name);
        const Row row = StoredRow(t, "PC1", name);
        ASSERT_GE(row.totale, 0) << name.toStdString();
        ++stored;
        EXPECT_EQ(row.campiUtente, row.campiPredefiniti) << name.toStdString();
        EXPECT_EQ(row.widthUtente, row.widthPredefiniti) << name.toStdString();
        EXPECT_EQ(row.captionUtente, row.captionPredefiniti) << name.toStdString();
        EXPECT_EQ(row.totale, row.campiUtente.count('|')) << name.toStdString();
    }
    EXPECT_GE(stored, 1);
    // The window's registered design has a single column, Descrizione, 300 wide.
    EXPECT_EQ(StoredRow(t, "PC1", "frmModPagam_Griglia").campiUtente, "Descrizione|");
    EXPECT_EQ(StoredRow(t, "PC1", "frmModPagam_Griglia").widthUtente, "300|");
    EXPECT_EQ(StoredRow(t, "PC2", "frmModPagam_Griglia").campiUtente, "Id|");  // another computer's row stays
}

TEST_F(GridLayouts, ANarrowedColumnSurvivesARestartAndResetRestoresIt) {
    LoadGridLayout("frmModPagam_Griglia", grid(), design, false, false);
    QVector<GridColumn> columns = grid().columns();
    // Narrowing column 0 from 300 to 120 and saving changes only the user widths: "120|40|"
    // against defaults "300|40|".
    columns[0].width = 120;
    grid().setColumns(columns);
    Trigger(frmModPagam->DBGrid1->popupMenu(), "SalvaGriglia1");
    Row row = StoredRow(t, "PC1", "frmModPagam_Griglia");
    EXPECT_EQ(row.widthUtente, "120|40|");
    EXPECT_EQ(row.widthPredefiniti, "300|40|");

    // Restart: the grid is built from the design and the stored layout applied.
    grid().setColumns(StoredToGridColumns(design, false));
    LoadGridLayout("frmModPagam_Griglia", grid(), design, false, false);
    EXPECT_EQ(grid().columns()[0].width, 120);

    // Reset: the default layout comes back and becomes the user's.
    LoadGridLayout("frmModPagam_Griglia", grid(), design, true, false);
    // The reset changes only the grid; the save is what writes the design back as the user's
    // layout.
    SaveGridLayout("frmModPagam_Griglia", grid(), false);
    EXPECT_EQ(grid().columns()[0].width, 300);
    row = StoredRow(t, "PC1", "frmModPagam_Griglia");
    EXPECT_EQ(row.widthUtente, "300|40|");
    EXPECT_EQ(row.campiUtente, row.campiPredefiniti);
}

TEST_F(GridLayouts, ADeletedColumnIsAppliedAtTheNextLoadAndResetBringsItBack) {
    LoadGridLayout("frmModPagam_Griglia", grid(), design, false, false);
    // Selects Id so EliminaColonna1 removes it. The deletion stays in the grid until SalvaGriglia1
    // stores it.
    grid().setSelectedColumn(1);
    Trigger(frmModPagam->DBGrid1->popupMenu(), "EliminaColonna1");
    EXPECT_EQ(grid().columns().size(), 1);
    EXPECT_EQ(StoredRow(t, "PC1", "frmModPagam_Griglia").campiUtente, "Descrizione|Id|");  // not stored yet
    Trigger(frmModPagam->DBGrid1->popupMenu(), "SalvaGriglia1");
    const Row row = StoredRow(t, "PC1", "frmModPagam_Griglia");
    EXPECT_EQ(row.campiUtente, "Descrizione|");
    EXPECT_EQ(row.captionUtente, "Descrizione|");
    // totale counts the default fields, so it stays 2 after the user list shrinks to one.
    EXPECT_EQ(row.totale, 2);

    grid().setColumns(StoredToGridColumns(design, false));
    LoadGridLayout("frmModPagam_Griglia", grid(), design, false, false);
    // Asserted, so column [0] is never read from an empty grid.
    ASSERT_EQ(grid().columns().size(), 1);
    EXPECT_EQ(grid().columns()[0].field, "Descrizione");

    // Reset on the shortened grid restores the design, not the shortened one.
    LoadGridLayout("frmModPagam_Griglia", grid(), design, true, false);
    SaveGridLayout("frmModPagam_Griglia", grid(), false);
    EXPECT_EQ(grid().columns().size(), 2);
    EXPECT_EQ(StoredRow(t, "PC1", "frmModPagam_Griglia").campiPredefiniti, "Descrizione|Id|");
    EXPECT_EQ(StoredRow(t, "PC1", "frmModPagam_Griglia").campiUtente, "Descrizione|Id|");
}

TEST_F(GridLayouts, ResetFromThePopupMenuShowsTheWindowsDesign) {
    // Loads the registered one-column design, so the saved lists have a single entry, as in "77|".
    LoadAllGridLayouts();
    QVector<GridColumn> columns = grid().columns();
    columns[0].width = 77;
    grid().setColumns(columns);
    Trigger(frmModPagam->DBGrid1->popupMenu(), "SalvaGriglia1");
    EXPECT_EQ(StoredRow(t, "PC1", "frmModPagam_Griglia").widthUtente, "77|");
    // ResetGriglia1 both restores the design in the grid and stores it, with no separate save.
    Trigger(frmModPagam->DBGrid1->popupMenu(), "ResetGriglia1");
    EXPECT_EQ(grid().columns()[0].width, 300);
    EXPECT_EQ(StoredRow(t, "PC1", "frmModPagam_Griglia").widthUtente, "300|");
}

TEST_F(GridLayouts, UnusableLayoutsAreReplacedByTheDesign) {
    // Each case plants a row that cannot be applied: totale 1 against two design columns, a width
    // that is not a number, a field the grid lacks, and empty lists. In every case loading must
    // show both design columns and rewrite the row with the design.
    struct Case {
        const char* what;
        const char* campi;
        const char* width;
        int totale;
    } cases[] = {
        {"design changed since", "Descrizione|", "100|", 1},
        {"width not a number", "Descrizione|Id|", "cento|40|", 2},
        {"field the grid does not know", "Descrizione|Sparito|", "100|40|", 2},
        {"empty user lists", "", "", 2},
    };
    for (const Case& c : cases) {
        // Emptied so each case meets only its own row.
        t.connection().execute("delete * from Griglie");
        t.connection().execute("insert into Griglie (NomeComputer, NomeGriglia, CampiUtente, WidthUtente, CaptionUtente, "
                               "CampiPredefiniti, TotaleCampiPredefiniti) values ('PC1', 'frmModPagam_Griglia', ?, ?, ?, 'x|', ?)",
                               {c.campi, c.width, c.campi, c.totale});
        // Reloads TableGriglie so the row inserted through the connection is seen by the load.
        t.db().TableGriglie->requery();
        LoadGridLayout("frmModPagam_Griglia", grid(), design, false, false);
        EXPECT_EQ(grid().columns().size(), 2) << c.what;
        const Row row = StoredRow(t, "PC1", "frmModPagam_Griglia");
        EXPECT_EQ(row.widthUtente, "300|40|") << c.what;
        EXPECT_EQ(row.campiPredefiniti, "Descrizione|Id|") << c.what;
        EXPECT_EQ(row.totale, 2) << c.what;
    }
}

// With true, StoredToGridColumns colours only Giacenza, as (240, 189, 15). Other columns keep an
// invalid colour, meaning none is set. With false, Giacenza gets no colour either.
TEST_F(GridLayouts, HighlightPaintsGiacenzaOnly) {
    const QVector<GridColumn> columns =
        StoredToGridColumns({{"Descrizione", 10, "D"}, {"Giacenza", 10, "G"}}, true);
    EXPECT_FALSE(columns[0].color.isValid());
    EXPECT_EQ(columns[1].color, QColor(240, 189, 15));
    EXPECT_FALSE(StoredToGridColumns({{"Giacenza", 10, "G"}}, false)[0].color.isValid());
}

// Every layout the window table declares is saved by its window's grid and
// shown again at the next start of the program.
TEST(GridLayoutsAcrossStarts, EveryDeclaredGridKeepsItsSavedLayout) {
    StartupProgram p("PC1");
    p.placeHelpFile();
    ScriptedDialogs dialogs;
    ASSERT_EQ(p.start(), Startup::Outcome::Running);
    p.activate();
    QHash<QString, int> saved;
    for (const DeclaredLayout& d : LayoutLoadOrder()) {
        const QString name = QString::fromUtf8(d.key.name);
        DBGrid* grid = LayoutGrid(name);
        ASSERT_NE(grid, nullptr) << d.key.name;
        QVector<GridColumn> columns = grid->columns();
        ASSERT_FALSE(columns.isEmpty()) << d.key.name;
        // The width depends on loadOrder (loadOrder 3 gives 64), so layouts with different orders
        // get different widths and a layout shown in the wrong grid would not match.
        columns[0].width = 61 + d.key.loadOrder;
        grid->setColumns(columns);
        SaveGridLayout(name, *grid, false);
        saved.insert(name, columns[0].width);
    }
    p.stop();
    // After the restart each grid is looked up again through LayoutGrid rather than kept from the
    // first run.
    ASSERT_EQ(p.start(), Startup::Outcome::Running);
    p.activate();
    for (auto it = saved.cbegin(); it != saved.cend(); ++it) {
        DBGrid* grid = LayoutGrid(it.key());
        ASSERT_NE(grid, nullptr) << it.key().toStdString();
        EXPECT_EQ(grid->columns()[0].width, it.value()) << it.key().toStdString();
    }
    p.stop();
}

}  // namespace
