/*
 * Tests DBLookupComboBox, which shows, for a key field of a bound dataset, the text of the list
 * dataset's row that holds that key. The fixture stores two Bank rows, one with a lower-case town
 * and one with none, opens Bank and the Comuni list, and binds a combo to Bank.Comune with Comune
 * as both key and shown field. The cases cover display through filters and requeries, type-ahead
 * that edits the bound row and moves the list before itemChosen, duplicate keys, an empty bound
 * dataset, unbound pickers and alphabetical item order.
 */
#include "dataset.h"
#include "db_lookup_combo_box.h"
#include "test_archive.h"
#include "toolkit_test_util.h"

#include <QKeyEvent>
#include <memory>

namespace {

// Counts the key presses a window would see through its event filter.
class KeyWatcher : public QObject {
public:
    QList<int> keys;

protected:
    // It only watches: returning false lets the combo handle every key, while keys records each
    // KeyPress code.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) keys << static_cast<QKeyEvent*>(event)->key();
        return false;
    }
};

class LookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Row 1's town is stored in lower case to test case-insensitive matching; row 2's is null.
        c().execute("insert into Bank (Id, Banca, Comune) values (1, 'Banca Uno', 'agliè'), (2, 'Banca Due', null)");
        bank = open("TableBanche", "select * from Bank order by Id");
        comuni = open("Table8", "select * from Comuni order by Comune");
        lookup = new DBLookupComboBox(&window);
        lookup->bind(bank.get(), "Comune");
        lookup->setListSource(comuni.get(), "Comune", "Comune");
    }

    // Opens a named dataset over the given SQL and hands ownership to the caller.
    std::unique_ptr<Dataset> open(const QString& name, const QString& sql) {
        auto ds = std::make_unique<Dataset>(c(), name);
        ds->setSql(sql);
        ds->open();
        return ds;
    }
    Connection& c() { return archive.connection(); }

    TestArchive archive;
    std::unique_ptr<Dataset> bank;
    std::unique_ptr<Dataset> comuni;
    // Declared after the datasets, so it is destroyed first and takes its child combos with it
    // before the datasets they are bound to go away.
    QWidget window;
    DBLookupComboBox* lookup = nullptr;
};

TEST_F(LookupTest, ShowsTheListTextOfTheRowHoldingTheKey) {
    EXPECT_EQ(lookup->count(), comuni->recordCount());
    // The list holds every Comuni row, more than 7000 of them.
    EXPECT_GT(lookup->count(), 7000);
    EXPECT_EQ(lookup->text(), "Agliè");  // stored in other case, shown as listed
    bank->next();
    // Bank row 2 has a null town, which matches no list row.
    EXPECT_EQ(lookup->text(), "");
    bank->prior();

    // The items are the list's visible rows: they follow its filter.
    comuni->setFilter("Provincia = 'TO'");
    EXPECT_EQ(lookup->count(), comuni->recordCount());
    EXPECT_EQ(lookup->text(), "Agliè");
    comuni->setFilter("Provincia = 'MI'");
    EXPECT_EQ(lookup->text(), "");
    comuni->setFilter("");
    EXPECT_EQ(lookup->text(), "Agliè");

    // Number keys, and a key set by code that no row has.
    c().execute("insert into PrezziarCategorie (Id, Descrizione) values (1, 'Cancelleria'), (2, 'Ferramenta')");
    c().execute("insert into prezziar (Id, Descrizione, categoria_id) values (1, 'Penna', 2)");
    auto categories = open("PrezziarCategorie", "select * from PrezziarCategorie order by Descrizione");
    auto services = open("Table1", "select * from prezziar");
    DBLookupComboBox category(&window);
    category.bind(services.get(), "categoria_id");
    category.setListSource(categories.get(), "Id", "Descrizione");
    EXPECT_EQ(category.text(), "Ferramenta");
    // A key that no row holds blanks the text but is kept as it was set.
    category.setKeyValue(-1);
    EXPECT_EQ(category.text(), "");
    EXPECT_EQ(category.keyValue(), QVariant(-1));
    // The string 1 matches the integer Id 1.
    category.setKeyValue("1");
    EXPECT_EQ(category.text(), "Cancelleria");
    EXPECT_EQ(services->state(), Dataset::State::Browse);  // showing a key writes nothing
}

TEST_F(LookupTest, TypeAheadChoosesSetsTheKeyMovesTheListThenNotifies) {
    KeyWatcher watcher;
    lookup->installEventFilter(&watcher);
    QStringList seen;
    // At each notification, records the bound dataset's state and key and the list's current row,
    // so the test can check that the key is written and the list moved before itemChosen fires.
    QObject::connect(lookup, &DBLookupComboBox::itemChosen, [&] {
        seen << QStringLiteral("%1|%2|%3")
                    .arg(bank->state() == Dataset::State::Edit ? "edit" : "browse", bank->field("Comune").toString(),
                         comuni->field("Comune").toString());
    });

    QTest::keyClicks(lookup, "Airas");
    EXPECT_EQ(lookup->text(), "Airasca");
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.last(), "edit|Airasca|Airasca");
    for (const QString& s : seen) {
        const QStringList parts = s.split(u'|');
        EXPECT_EQ(parts[0], "edit");
        EXPECT_EQ(parts[1], parts[2]) << "the list must stand on the chosen row";
    }
    // Each of the five typed characters passes the event filter exactly once.
    EXPECT_EQ(watcher.keys.size(), 5);

    bank->post();
    // Posting writes the chosen town to the database.
    EXPECT_EQ(Stored(c(), "select Comune from Bank where Id = 1").toString(), "Airasca");
}

TEST_F(LookupTest, OfRowsSharingAKeyTheChosenOneStays) {
    c().execute("update Bank set Comune = 'Samone' where Id = 1");
    bank->requery();
    EXPECT_EQ(lookup->text(), "Samone");
    // Two adjacent list rows share the name Samone; first is the one shown after the requery.
    const int first = lookup->currentIndex();
    ASSERT_EQ(lookup->itemText(first + 1), "Samone");

    // Down moves to the second Samone row; the list follows it to the TN row, and posting does not
    // snap back to the first match.
    QTest::keyClick(lookup, Qt::Key_Down);
    EXPECT_EQ(lookup->currentIndex(), first + 1);
    EXPECT_EQ(comuni->field("Comune").toString(), "Samone");
    EXPECT_EQ(comuni->field("Provincia").toString(), "TN");
    bank->post();
    EXPECT_EQ(lookup->currentIndex(), first + 1);
}

TEST_F(LookupTest, WithoutARowToChangeNothingIsChosen) {
    int chosen = 0;
    QObject::connect(lookup, &DBLookupComboBox::itemChosen, [&] { ++chosen; });
    // With an empty bound dataset, keys change neither the text, the list position nor the bound
    // state, and nothing is chosen.
    bank->setFilter("Id = 99");
    const int listRow = comuni->recNo();
    QTest::keyClick(lookup, Qt::Key_Down);
    QTest::keyClicks(lookup, "Tor");
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(lookup->text(), "");
    EXPECT_EQ(comuni->recNo(), listRow);
    EXPECT_EQ(bank->state(), Dataset::State::Browse);
}

TEST_F(LookupTest, UnboundLookupKeepsTheChosenKey) {
    // Ids 7 and 3 differ from the items' positions, so getting key 3 shows the key is read from
    // the row.
    c().execute("insert into PrezziarCategorie (Id, Descrizione) values (7, 'Cancelleria'), (3, 'Ferramenta')");
    auto categories = open("PrezziarCategorie", "select * from PrezziarCategorie order by Descrizione");
    DBLookupComboBox picker(&window);
    picker.setListSource(categories.get(), "Id", "Descrizione");
    EXPECT_EQ(picker.text(), "");
    int chosen = 0;
    QObject::connect(&picker, &DBLookupComboBox::itemChosen, [&] { ++chosen; });

    QTest::keyClicks(&picker, "Fer");
    EXPECT_EQ(picker.text(), "Ferramenta");
    EXPECT_EQ(picker.keyValue().toInt(), 3);
    EXPECT_EQ(categories->field("Id").toInt(), 3);
    EXPECT_GE(chosen, 1);

    // Requerying the list keeps the choice on show.
    categories->requery();
    EXPECT_EQ(picker.text(), "Ferramenta");
}

// Every list of choices is alphabetical, case and accents ignored, in
// whatever order its rows were entered or its list window sorts them; a
// choice still lands on its own row of the list.
TEST_F(LookupTest, ItemsAreAlphabeticalWhateverTheListsOrder) {
    c().execute("insert into AssociatiCategoria (ID, Descrizione) values (1, 'zeta'), (2, 'Ètica'), (3, 'Beta'), "
                "(4, 'alfa'), (5, 'Etichetta'), (6, null), (7, 'ALFA')");
    auto categories = open("TableCategorieAssociati", "select * from AssociatiCategoria order by ID desc");
    DBLookupComboBox picker(&window);
    picker.setListSource(categories.get(), "ID", "Descrizione");
    auto items = [&] {
        QStringList out;
        for (int i = 0; i < picker.count(); ++i) out << picker.itemText(i);
        return out;
    };
    // Equal but for case, in the order the texts compare.
    const QStringList alphabetical = {"", "ALFA", "alfa", "Beta", "Ètica", "Etichetta", "zeta"};
    EXPECT_EQ(items(), alphabetical);
    // Neither a descending sort nor the list's ID-descending order changes the items.
    categories->setSort("Descrizione DESC");
    EXPECT_EQ(items(), alphabetical);
    // The filter drops IDs 1 and 2, zeta and Ètica.
    categories->setFilter("ID > 2");
    EXPECT_EQ(items(), QStringList({"", "ALFA", "alfa", "Beta", "Etichetta"}));
    categories->setFilter("");

    // eti lands on Etichetta, key 5, not on Ètica, and the list moves to that row.
    QTest::keyClicks(&picker, "eti");
    EXPECT_EQ(picker.text(), "Etichetta");
    EXPECT_EQ(picker.keyValue().toInt(), 5);
    EXPECT_EQ(categories->field("ID").toInt(), 5);
    picker.setKeyValue(2);
    EXPECT_EQ(picker.text(), "Ètica");

    // A row renamed in the list takes its new place.
    categories->locate("ID", 1);
    categories->edit();
    categories->setField("Descrizione", "Àncora");
    categories->post();
    EXPECT_EQ(items(), QStringList({"", "ALFA", "alfa", "Àncora", "Beta", "Ètica", "Etichetta"}));
    EXPECT_EQ(picker.text(), "Ètica");
}

}  // namespace
