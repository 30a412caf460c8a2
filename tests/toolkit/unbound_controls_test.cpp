/*
 * Checks the toolkit's standalone controls through their public calls and, where focus or typing
 * matters, through simulated keys and clicks on a shown, active window. Most tests build a control
 * on its own. The speed-button test also opens a dataset over a test archive, so that a button
 * press can post an edit, and then reads the stored value back through the connection.
 * Table-driven cases loop under SCOPED_TRACE so that a failing row names its input.
 */
#include "check_list_box.h"
#include "color_box.h"
#include "control_color.h"
#include "dataset.h"
#include "db_edit.h"
#include "db_lookup_combo_box.h"
#include "mask_edit.h"
#include "speed_button.h"
#include "string_grid.h"
#include "test_archive.h"
#include "toolkit_test_util.h"

#include <QSignalSpy>

namespace {

TEST(MaskEditTest, EmptyPartialAndFullDates) {
    MaskEdit mask;
    // The empty mask is two day slots, two month slots and four year slots, joined by slashes,
    // with spaces in every unfilled slot; textWithoutMask drops both.
    EXPECT_EQ(mask.text(), "  /  /    ");
    EXPECT_EQ(mask.text(), MaskEdit::EmptyText);
    EXPECT_EQ(mask.textWithoutMask(), "");
    EXPECT_TRUE(mask.isEmpty());
    EXPECT_FALSE(mask.date().isValid());

    struct Case {
        QString given;
        const char* text;
        const char* typed;
        QDate date;
    };
    // Each case gives the masked text, the typed digits alone and the expected date; a partial or
    // impossible date yields an invalid QDate, e.g. "3112" fills only day and month, giving
    // "31/12/    ".
    const Case cases[] = {
        {QStringLiteral("3112") + "2025", "31/12/2025", "31122025", QDate(2025, 12, 31)},
        {"3112", "31/12/    ", "3112", QDate()},
        {"01/02/2024", "01/02/2024", "01022024", QDate(2024, 2, 1)},
        {"31022025", "31/02/2025", "31022025", QDate()},  // no such day
        {"", "  /  /    ", "", QDate()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.given.toStdString());
        mask.setText(k.given);
        EXPECT_EQ(mask.text(), k.text);
        EXPECT_EQ(mask.textWithoutMask(), k.typed);
        EXPECT_EQ(mask.date(), k.date);
    }
    // The partly typed text, trimmed, is not a whole date.
    mask.setText("3112");
    // "31/12/    " trimmed is "31/12/", six characters against the ten of a whole date.
    EXPECT_EQ(mask.text().trimmed().size(), 6);

    mask.setDate(QDate(2011, 7, 1));
    EXPECT_EQ(mask.text(), "01/07/2011");
    mask.setDate(QDate());
    EXPECT_TRUE(mask.isEmpty());
}

TEST(MaskEditTest, TypingFillsAnEmptyMaskFromItsStart) {
    QWidget window;
    auto* mask = new MaskEdit(&window);
    // Key clicks only reach the mask once the window is shown and active and the mask holds focus.
    ShowActive(window);
    mask->setFocus();
    QTest::keyClicks(mask, "07032025");
    EXPECT_EQ(mask->text(), "07/03/2025");
    EXPECT_EQ(mask->date(), QDate(2025, 3, 7));
    mask->clear();
    QTest::keyClicks(mask, "1");
    // After clear, the first digit lands in the first slot and the remaining slots stay blank.
    EXPECT_EQ(mask->text(), "1 /  /    ");
}

TEST(ColorBoxTest, ColourNumbersKeepBlueHighAndRedLow) {
    struct Case {
        int bgr;
        QColor color;
    };
    // Blue sits in the high byte and red in the low byte, e.g. 0x00123456 gives red 0x56, green
    // 0x34, blue 0x12; each case is checked in both directions.
    const Case cases[] = {
        {0x00FFFF00, QColor(0, 255, 255)},  // aqua
        {0x000000FF, QColor(255, 0, 0)},
        {0x00FF0000, QColor(0, 0, 255)},
        {0x00FFFFFF, QColor(255, 255, 255)},
        {0x00123456, QColor(0x56, 0x34, 0x12)},
        {0, QColor(0, 0, 0)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.bgr);
        EXPECT_EQ(ColorFromBgr(k.bgr), k.color);
        EXPECT_EQ(BgrFromColor(k.color), k.bgr);
    }
}

TEST(ColorBoxTest, OffersTheStandardColoursAndKeepsAnyOther) {
    ColorBox box;
    EXPECT_EQ(box.count(), 16);
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(box.selected(), 0x000000);

    // A colour already among the sixteen is selected without adding an item; 0xFFFFFF is the last,
    // index 15.
    box.setSelected(0xFFFF00);
    EXPECT_EQ(box.selectedColor(), QColor(0, 255, 255));
    EXPECT_EQ(box.count(), 16);
    box.setSelected(0xFFFFFF);
    EXPECT_EQ(box.currentIndex(), 15);

    box.setSelected(0x123456);  // e.g. a member's colour chosen elsewhere
    // A colour outside the standard list is appended as a seventeenth item so it can still be
    // shown and read back.
    EXPECT_EQ(box.count(), 17);
    EXPECT_EQ(box.selected(), 0x123456);

    box.setColorNames({"Nero", "Marrone"});
    EXPECT_EQ(box.itemText(1), "Marrone");

    QSignalSpy chosen(&box, &ColorBox::colorChosen);
    box.setCurrentIndex(0);
    // Down from index 0 moves to index 1, whose value is 0x000080, and colorChosen is emitted
    // once.
    QTest::keyClick(&box, Qt::Key_Down);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 0x000080);
}

TEST(SpeedButtonTest, PressingItLeavesTheFocusAndTheTypedTextInTheEdit) {
    TestArchive archive;
    archive.connection().execute("insert into Reparti (Id, Descrizione) values (1, 'Cassa')");
    Dataset ds(archive.connection(), "TableReparti");
    ds.setSql("select * from Reparti");
    ds.open();

    QWidget window;
    auto* edit = new DBEdit(&window);
    edit->bind(&ds, "Descrizione");
    auto* save = new SpeedButton("Salva", "Sava le modifiche effettuate", &window);
    save->move(0, 40);
    EXPECT_EQ(save->hint(), "Sava le modifiche effettuate");
    // The click posts the dataset, so the typed text reaches the archive only if the edit has
    // handed it to the dataset by then.
    QObject::connect(save, &QToolButton::clicked, [&] { ds.post(); });
    ShowActive(window);
    edit->setFocus();
    Retype(edit, "Banco");

    QTest::mouseClick(save, Qt::LeftButton);
    // The button must not take the focus from the edit; Browse state and the stored row confirm
    // the post happened.
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(ds.state(), Dataset::State::Browse);
    EXPECT_EQ(Stored(archive.connection(), "select Descrizione from Reparti").toString(), "Banco");
}

TEST(ControlColorTest, ColoursAreReadBack) {
    DBEdit edit;
    DBLookupComboBox lookup;
    const QColor aqua = ColorFromBgr(0x00FFFF00);
    for (QWidget* control : {static_cast<QWidget*>(&edit), static_cast<QWidget*>(&lookup)}) {
        SetControlColor(control, aqua);
        EXPECT_EQ(ControlColor(control), QColor(0, 255, 255));
        SetControlColor(control, Qt::white);
        EXPECT_EQ(ControlColor(control), QColor(Qt::white));
    }
}

TEST(CheckListBoxTest, ItemsCarryTheirTicks) {
    CheckListBox list;
    // addItem returns the new item's index, and an item added without a tick argument starts
    // unticked.
    EXPECT_EQ(list.addItem("Rossi", true), 0);
    EXPECT_EQ(list.addItem("Bianchi"), 1);
    list.addItem("Verdi", false);
    EXPECT_TRUE(list.isChecked(0));
    EXPECT_FALSE(list.isChecked(1));
    QSignalSpy changes(&list, &CheckListBox::checkChanged);
    list.setChecked(1, true);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.at(0).at(0).toInt(), 1);
    EXPECT_EQ(list.checkedIndexes(), QList<int>({0, 1}));
    list.setAllChecked(false);
    EXPECT_TRUE(list.checkedIndexes().isEmpty());
    // An index past the end reads as unticked.
    EXPECT_FALSE(list.isChecked(7));
    EXPECT_EQ(list.itemText(2), "Verdi");
}

TEST(StringGridTest, HeaderRowStaysApartFromTheDataRows) {
    StringGrid grid;
    grid.setHeaders({"Data Scadenza", "Servizio", "id_scad"});
    EXPECT_EQ(grid.columnCount(), 3);
    EXPECT_EQ(grid.rowCount(), 0);
    // Rows are counted apart from the header row, and cells not given start empty.
    EXPECT_EQ(grid.addRow({"01/02/2025", "Quota"}), 0);
    grid.setCell(0, 2, "12");
    EXPECT_EQ(grid.addRow(), 1);
    EXPECT_EQ(grid.cell(0, 1), "Quota");
    EXPECT_EQ(grid.cell(0, 2), "12");
    EXPECT_EQ(grid.cell(1, 0), "");
    EXPECT_EQ(grid.headers(), QStringList({"Data Scadenza", "Servizio", "id_scad"}));
    // Clearing rows keeps the headers and the column count.
    grid.clearRows();
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(grid.columnCount(), 3);
}

}  // namespace
