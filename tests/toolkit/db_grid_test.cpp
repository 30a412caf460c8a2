/*
 * Tests DBGrid bound to a Dataset over Reparti. The grid's current row and the dataset cursor
 * follow each other. Multi-selection is kept as bookmarks in the order of the user's choices.
 * Title clicks and columns are reported in display order after the user drags them. Double clicks,
 * the popup menu, Italian cell texts and colours are also covered, along with resets on a dataset
 * of over 100000 rows. The fixture inserts five rows and shows three columns: Descrizione titled
 * "Reparto" at 120, Numero titled "N." at 60 in yellow, and an untitled Id at 40.
 */
#include "dataset.h"
#include "db_grid.h"
#include "test_archive.h"
#include "toolkit_test_util.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <memory>

namespace {

// Styles shade their highlight a little.
bool Near(const QColor& a, const QColor& b) {
    // A tolerance of 8 on each channel absorbs the shading a style adds to painted colours.
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 && std::abs(a.blue() - b.blue()) <= 8;
}

class GridTest : public ::testing::Test {
protected:
    void SetUp() override {
        c().execute("insert into Reparti (Id, Descrizione, Numero) values (1, 'Alfa', '1'), (2, 'Bravo', '2'), "
                    "(3, 'Charlie', null), (4, 'Delta', '4'), (5, 'Eco', '5')");
        ds = std::make_unique<Dataset>(c(), "TableReparti");
        ds->setSql("select * from Reparti order by Id");
        ds->open();
        grid = std::make_unique<DBGrid>();
        grid->bind(ds.get());
        grid->setColumns({{"Descrizione", "Reparto", 120}, {"Numero", "N.", 60, QColor(Qt::yellow)}, {"Id", "", 40}});
        ShowActive(*grid);
    }

    Connection& c() { return archive.connection(); }

    QPoint cellCentre(int row, int column) {
        // The column given is the display position; logicalIndex maps it to the model's column, so
        // clicks land where the user sees the column after a move.
        return grid->visualRect(grid->model()->index(row, grid->horizontalHeader()->logicalIndex(column))).center();
    }
    void clickCell(int row, int column, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, cellCentre(row, column));
    }
    void clickTitle(int column) {
        QHeaderView* header = grid->horizontalHeader();
        const int logical = header->logicalIndex(column);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2,
                                 header->height() / 2));
    }
    // Turns row numbers in the dataset's current order into bookmarks, for comparing selections.
    QVector<Dataset::Bookmark> marks(std::initializer_list<int> rows) {
        QVector<Dataset::Bookmark> out;
        for (int row : rows) out << ds->bookmarkAt(row);
        return out;
    }
    QStringList fields() {
        QStringList out;
        // Fields in the order that columns() reports, which is the display order.
        for (const GridColumn& column : grid->columns()) out << column.field;
        return out;
    }

    TestArchive archive;
    std::unique_ptr<Dataset> ds;
    std::unique_ptr<DBGrid> grid;
};

TEST_F(GridTest, CurrentRowFollowsTheCursorAndMovesIt) {
    EXPECT_EQ(grid->currentIndex().row(), 0);
    ds->moveTo(3);
    EXPECT_EQ(grid->currentIndex().row(), 3);

    clickCell(1, 1);
    EXPECT_EQ(ds->recNo(), 1);
    EXPECT_EQ(grid->selectedColumn(), 1);
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(ds->recNo(), 2);
    clickTitle(0);  // a title click sorts; it does not move the cursor
    EXPECT_EQ(ds->recNo(), 2);

    // The row being inserted is shown, and goes again on cancel.
    ds->append();
    EXPECT_EQ(grid->model()->rowCount(), 6);
    EXPECT_EQ(grid->currentIndex().row(), 5);
    ds->cancel();
    EXPECT_EQ(grid->model()->rowCount(), 5);
    EXPECT_EQ(grid->currentIndex().row(), 2);

    // A new sort keeps the cursor's row current.
    ds->setSort("Descrizione DESC");
    EXPECT_EQ(ds->field("Descrizione").toString(), "Charlie");
    EXPECT_EQ(grid->currentIndex().row(), ds->recNo());
}

TEST_F(GridTest, MultiSelectionKeepsTheOrderOfTheUsersChoices) {
    grid->setMultiSelect(true);
    // A plain click selects row 3. Ctrl adds row 1, Shift adds row 2, and Ctrl on row 3 again
    // removes it while moving the cursor there. Shift+Down then adds 3 and 4 after the earlier
    // choices.
    clickCell(3, 0);
    EXPECT_EQ(grid->selectedBookmarks(), marks({3}));
    clickCell(1, 0, Qt::ControlModifier);
    EXPECT_EQ(grid->selectedBookmarks(), marks({3, 1}));
    clickCell(2, 0, Qt::ShiftModifier);
    EXPECT_EQ(grid->selectedBookmarks(), marks({3, 1, 2}));
    clickCell(3, 0, Qt::ControlModifier);
    EXPECT_EQ(grid->selectedBookmarks(), marks({1, 2}));
    EXPECT_EQ(ds->recNo(), 3);
    QTest::keyClick(grid.get(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(grid->selectedBookmarks(), marks({1, 2, 3, 4}));
    // A key without Shift clears the whole selection.
    QTest::keyClick(grid.get(), Qt::Key_Up);
    EXPECT_TRUE(grid->selectedBookmarks().isEmpty());

    clickCell(4, 0);
    clickCell(0, 0, Qt::ControlModifier);
    EXPECT_EQ(grid->selectedBookmarks(), marks({4, 0}));
    grid->clearSelection();
    EXPECT_EQ(grid->selectedCount(), 0);
}

TEST_F(GridTest, SelectAllTakesTheVisibleRowsInOrderAndAResetClearsIt) {
    // The filter leaves Bravo to Eco as rows 0 to 3.
    ds->setFilter("Id > 1");
    ds->moveTo(2);
    grid->selectAll();  // also without multi-selection, as a list may select only this way
    EXPECT_EQ(grid->selectedBookmarks(), marks({0, 1, 2, 3}));
    EXPECT_EQ(ds->recNo(), 2);
    // selectAll leaves screen updates enabled when it returns.
    EXPECT_TRUE(grid->updatesEnabled());
    clickCell(0, 0);  // without multi-selection a click only moves the cursor
    EXPECT_EQ(grid->selectedCount(), 4);
    EXPECT_EQ(ds->recNo(), 0);

    // Walking the selection keeps it.
    for (Dataset::Bookmark mark : grid->selectedBookmarks()) ds->gotoBookmark(mark);
    EXPECT_EQ(grid->selectedCount(), 4);

    ds->setSort("Descrizione DESC");
    // A new sort empties the selection.
    EXPECT_EQ(grid->selectedCount(), 0);
}

TEST_F(GridTest, TitleClicksAndColumnsUseTheDisplayOrder) {
    QSignalSpy titles(grid.get(), &DBGrid::titleClicked);
    clickTitle(1);
    ASSERT_EQ(titles.size(), 1);
    // The signal carries the display column and the field shown there.
    EXPECT_EQ(titles.at(0).at(0).toInt(), 1);
    EXPECT_EQ(titles.at(0).at(1).toString(), "Numero");

    // After the move the display order is Numero, Id, Descrizione; the width of 150 goes to
    // Numero, now first.
    grid->horizontalHeader()->moveSection(0, 2);  // the user drags "Reparto" to the end
    grid->horizontalHeader()->resizeSection(grid->horizontalHeader()->logicalIndex(0), 150);
    clickTitle(2);
    ASSERT_EQ(titles.size(), 2);
    EXPECT_EQ(titles.at(1).at(0).toInt(), 2);
    EXPECT_EQ(titles.at(1).at(1).toString(), "Descrizione");

    const QVector<GridColumn> shown = grid->columns();
    EXPECT_EQ(fields(), QStringList({"Numero", "Id", "Descrizione"}));
    EXPECT_EQ(shown[0].width, 150);
    EXPECT_EQ(shown[0].title, "N.");
    EXPECT_EQ(shown[0].color, QColor(Qt::yellow));
    EXPECT_EQ(shown[2].width, 120);

    // Display column 1 is now Id; removing it keeps the other columns' widths and titles.
    clickCell(0, 1);
    EXPECT_EQ(grid->selectedColumn(), 1);
    grid->removeColumn(grid->selectedColumn());
    EXPECT_EQ(fields(), QStringList({"Numero", "Descrizione"}));
    EXPECT_EQ(grid->columns()[0].width, 150);
    EXPECT_EQ(grid->columns()[1].width, 120);
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "Reparto");
    grid->removeColumn(5);  // no such column: nothing happens
    EXPECT_EQ(grid->columnCount(), 2);
}

TEST_F(GridTest, DoubleClickAndPopupMenu) {
    QSignalSpy doubleClicks(grid.get(), &DBGrid::doubleClicked);
    // A double click moves the cursor to the clicked row and is signalled once.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cellCentre(2, 0));
    EXPECT_EQ(doubleClicks.size(), 1);
    EXPECT_EQ(ds->recNo(), 2);

    QMenu menu;
    menu.addAction("Salva Griglia");
    grid->setPopupMenu(&menu);
    ds->moveTo(0);
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, cellCentre(3, 0));
    // The right click alone does not open the menu here, so a context-menu event is sent
    // explicitly.
    QContextMenuEvent request(QContextMenuEvent::Mouse, cellCentre(3, 0), grid->viewport()->mapToGlobal(cellCentre(3, 0)));
    QApplication::sendEvent(grid->viewport(), &request);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(ds->recNo(), 0);  // the menu acts on the current row
    menu.hide();
}

TEST_F(GridTest, CellsShowItalianTextsAndRowAndColumnColours) {
    // Row 1's note is 500 characters, bound as a parameter, to be cut in the grid.
    c().execute("insert into prezziar (Id, Descrizione, Prezzo, DataInserimento, Annullato, Note) values "
                "(1, 'Penna', 1234.5, '2025-01-10 00:00:00', 1, ?), (2, 'Matita', 0.8, null, 0, 'breve')",
                {QString(500, u'x')});
    Dataset services(c(), "Table1");
    services.setSql("select * from prezziar order by Id");
    services.open();
    grid->bind(&services);
    const QColor highlight(240, 189, 15);
    // Columns given only a field use the field as their title.
    grid->setColumns({{"Descrizione"}, {"Prezzo", "Prezzo", 80, highlight}, {"DataInserimento"}, {"Annullato"},
                      {"Note", "Note", 200, QColor(), true}, {"Id"}});
    const QAbstractItemModel* model = grid->model();
    auto text = [&](int row, int column) { return model->index(row, column).data().toString(); };
    // The grid shows thousands separators, unlike DBEdit, and a date without its time.
    EXPECT_EQ(text(0, 1), "1.234,50");
    EXPECT_EQ(text(0, 2), "10/01/2025");
    // A true yes/no value shows a check mark; a false one shows nothing.
    EXPECT_EQ(text(0, 3), "\u2713");
    EXPECT_EQ(text(1, 3), "");
    // Long notes are cut to DatasetModel::MemoLength characters.
    EXPECT_EQ(text(0, 4).size(), DatasetModel::MemoLength);
    EXPECT_EQ(text(1, 4), "breve");
    EXPECT_EQ(text(1, 2), "");
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Descrizione");  // no title: the field

    grid->setRowColors([&](int row) {
        // Rows with Annullato set get red; an invalid QColor leaves the row uncoloured.
        return services.valueAt(row, services.fieldIndex("Annullato")).toBool() ? QColor(Qt::red) : QColor();
    });
    auto background = [&](int row, int column) { return model->index(row, column).data(Qt::BackgroundRole).value<QColor>(); };
    EXPECT_EQ(background(0, 0), QColor(Qt::red));
    EXPECT_EQ(background(0, 1), QColor(Qt::red));  // the row's colour wins
    EXPECT_EQ(background(1, 1), highlight);
    EXPECT_FALSE(background(1, 0).isValid());

    // Painted: a selected row keeps a trace of its colour, mixed with the highlight.
    services.moveTo(1);
    grid->setMultiSelect(true);
    grid->setRowSelected(0, true);
    const QImage shot = grid->viewport()->grab().toImage();
    auto pixel = [&](int row, int column) {
        const QRect r = grid->visualRect(model->index(row, column));
        return shot.pixelColor(r.left() + 2, r.bottom() - 2);
    };
    const QColor selectionColour = grid->palette().color(QPalette::Active, QPalette::Highlight);
    const QColor selectedRed = pixel(0, 0);
    // Selected, the red row is painted as neither pure red nor the plain highlight, and clearly
    // redder than the highlight.
    EXPECT_FALSE(Near(selectedRed, Qt::red));
    EXPECT_FALSE(Near(selectedRed, selectionColour));
    EXPECT_GT(selectedRed.red(), selectionColour.red() + 40);
    // The current but unselected row keeps its column colour.
    EXPECT_TRUE(Near(pixel(1, 1), highlight));
    grid->setRowSelected(0, false);
    grid->setRowSelected(1, true);
    const QImage second = grid->viewport()->grab().toImage();
    const QRect plain = grid->visualRect(model->index(1, 0));
    // A selected row with no colour of its own shows the plain selection colour.
    EXPECT_TRUE(Near(second.pixelColor(plain.left() + 2, plain.bottom() - 2), selectionColour));
}

TEST_F(GridTest, LargeDatasetsResetWithoutWorkPerRow) {
    // A recursive query in the engine's native SQL adds 100000 rows in one statement.
    c().executeNativeScript(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
        "INSERT INTO Reparti (Descrizione, Numero) SELECT 'R' || i, i FROM n;");
    ds->requery();
    ASSERT_GT(ds->recordCount(), 100000);
    int colourCalls = 0;
    grid->setRowColors([&](int) {
        ++colourCalls;
        return QColor();
    });
    // Filtering and then clearing the filter resets the grid twice over the whole dataset.
    ds->setFilter("Descrizione like 'R1*'");
    ds->setFilter("");
    grid->viewport()->grab();
    EXPECT_LT(colourCalls, 1000);  // only the rows on screen were looked at

    grid->setMultiSelect(true);
    grid->selectAll();
    // selectAll takes every row, and the last bookmark is the last row's.
    EXPECT_EQ(grid->selectedCount(), ds->recordCount());
    EXPECT_EQ(grid->selectedBookmarks().back(), ds->bookmarkAt(ds->recordCount() - 1));
}

}  // namespace
