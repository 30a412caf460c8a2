/*
 * Tests the data-aware controls (DBEdit, DBText, DBMemo, DBCheckBox, DBComboBox, DBImage) bound to
 * a Dataset over the prezziar table. The fixture inserts two rows and opens a dataset ordered by
 * Id, so the row with Id 1 is current. It also makes a window with a spare QLineEdit for the focus
 * to move to. The tests check when typed text reaches the field (post, Enter, leaving, moving the
 * cursor), how Italian numbers and dates are parsed and shown, how invalid values are reported,
 * and when controls ignore the user. stored() reads the table itself, apart from what the dataset
 * holds.
 */
#include "dataset.h"
#include "db_check_box.h"
#include "db_combo_box.h"
#include "db_edit.h"
#include "db_image.h"
#include "test_archive.h"
#include "toolkit_test_util.h"

#include <QBuffer>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <memory>

namespace {

class DataControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Row 1 has every field filled and row 2 has nulls in Reparto and DataInserimento; the
        // dataset is opened afterwards, so it holds both rows.
        c().execute(
            "insert into prezziar (Id, Codice, Descrizione, Prezzo, Reparto, DataInserimento, Note, Annullato) values "
            "(1, 'A1', 'Penna', 1.5, 'Altro', '2025-01-10 00:00:00', null, 0), "
            "(2, 'B2', 'Matita', 0.8, null, null, 'nota', 1)");
        ds = std::make_unique<Dataset>(c(), "Table1");
        ds->setSql("select * from prezziar order by Id");
        ds->open();
        window = std::make_unique<QWidget>();
        other = new QLineEdit(window.get());
    }

    Connection& c() { return archive.connection(); }
    // Reads the committed value straight from the table (row Id 1 by default), to tell what post
    // wrote apart from the dataset's own buffer.
    QVariant stored(const QString& field, int id = 1) {
        return Stored(c(), QStringLiteral("select %1 from prezziar where Id = %2").arg(field).arg(id));
    }
    // The edit is a child of window and is shown; tests that bind another control to the same
    // field delete it first.
    DBEdit* edit(const QString& field) {
        auto* e = new DBEdit(window.get());
        e->bind(ds.get(), field);
        e->show();
        return e;
    }

    TestArchive archive;
    std::unique_ptr<Dataset> ds;
    std::unique_ptr<QWidget> window;
    QLineEdit* other = nullptr;  // somewhere for the focus to go
};

TEST_F(DataControlsTest, TypedTextReachesTheFieldOnPostWithoutLeavingTheEdit) {
    struct Case {
        const char* field;
        const char* typed;
        QVariant stored;  // invalid: null
        const char* shownAfter;
    };
    const Case cases[] = {
        {"Descrizione", "Gomma", "Gomma", "Gomma"},
        {"Descrizione", "", {}, ""},
        {"Prezzo", "12,5", 12.5, "12,50"},
        {"Prezzo", "12.5", 12.5, "12,50"},  // a lone "." is the decimal comma (numeric keypad)
        {"Prezzo", "1.234,5", 1234.5, "1234,50"},  // typed as the list shows it
        {"Prezzo", "1234,5", 1234.5, "1234,50"},  // edited without thousands separators
        {"DataInserimento", "03/02/2025", NaiveDateTime(QDate(2025, 2, 3)), "03/02/2025"},
        {"DataInserimento", "", {}, ""},
    };
    ShowActive(*window);
    // Each case binds a new edit to row 1 and deletes it after the check, so the row carries
    // whatever the previous case posted.
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("%1 <- '%2'").arg(k.field, k.typed).toStdString());
        DBEdit* e = edit(k.field);
        e->setFocus();
        Retype(e, k.typed);
        EXPECT_EQ(ds->state(), Dataset::State::Edit);
        ds->post();
        // Post writes the typed text without taking the focus away from the edit.
        EXPECT_TRUE(e->hasFocus());
        const QVariant value = stored(k.field);
        if (k.stored.isValid()) EXPECT_EQ(value, k.stored) << value.toString().toStdString();
        else EXPECT_TRUE(value.isNull()) << value.toString().toStdString();
        // After post the edit reformats the stored value, for example "12,5" becomes "12,50" and
        // "1.234,5" becomes "1234,50", with no thousands separator.
        EXPECT_EQ(e->text(), k.shownAfter);
        delete e;
    }
}

TEST_F(DataControlsTest, InvalidDateFailsThePostKeepsEditingAndIsReportedOnLeaving) {
    ErrorCatcher errors;
    DBEdit* date = edit("DataInserimento");
    ShowActive(*window);
    date->setFocus();
    Retype(date, "31/02/2025");

    // The impossible date makes post throw DatabaseError, yet the dataset stays in Edit and the
    // typed text stays, so the user can correct it.
    EXPECT_THROW(ds->post(), DatabaseError);
    EXPECT_EQ(ds->state(), Dataset::State::Edit);
    EXPECT_EQ(date->text(), "31/02/2025");

    // Leaving the edit reports the error: one message, naming the control and quoting the typed
    // text.
    other->setFocus();
    ASSERT_EQ(errors.messages.size(), 1);
    EXPECT_EQ(errors.controls.front(), date);
    EXPECT_TRUE(errors.messages.front().contains("31/02/2025")) << errors.messages.front().toStdString();
    EXPECT_EQ(date->text(), "31/02/2025");
    EXPECT_EQ(ds->state(), Dataset::State::Edit);

    date->setFocus();
    Retype(date, "28/02/2025");
    ds->post();
    EXPECT_EQ(stored("DataInserimento"), QVariant(NaiveDateTime(QDate(2025, 2, 28))));
    // The corrected post adds no further message.
    EXPECT_EQ(errors.messages.size(), 1);
}

// What the record windows do: Enter moves the focus on, and the key goes on
// to the control.
class EnterMovesOn : public QObject {
public:
    explicit EnterMovesOn(QWidget* next) : next_(next) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return)
            next_->setFocus(Qt::TabFocusReason);
        // Returning false lets the Return key still reach the edit after the focus has moved.
        return false;
    }

private:
    QWidget* next_;
};

TEST_F(DataControlsTest, EnterMovingTheFocusOnReportsAnInvalidValueOnce) {
    ErrorCatcher errors;
    DBEdit* date = edit("DataInserimento");
    EnterMovesOn filter(other);
    date->installEventFilter(&filter);
    ShowActive(*window);
    date->setFocus();
    Retype(date, "99/99/2025");
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_TRUE(other->hasFocus());
    // Enter and the focus loss it causes would each report the bad date; only one message is
    // expected.
    EXPECT_EQ(errors.messages.size(), 1);

    date->setFocus();
    Retype(date, "01/03/2025");
    QTest::keyClick(date, Qt::Key_Return);
    // A valid date written by Enter reaches the dataset's field even without a post.
    EXPECT_EQ(ds->field("DataInserimento"), QVariant(NaiveDateTime(QDate(2025, 3, 1))));
    EXPECT_EQ(errors.messages.size(), 1);
}

TEST_F(DataControlsTest, EnterAndLeavingWriteTheFieldAndCancelShowsTheRowAgain) {
    DBEdit* name = edit("Descrizione");
    ShowActive(*window);
    name->setFocus();
    Retype(name, "Gomma");
    // Typing alone leaves the field untouched until Enter, leaving the edit, or post.
    EXPECT_EQ(ds->field("Descrizione").toString(), "Penna");  // still only typed
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(ds->field("Descrizione").toString(), "Gomma");

    Retype(name, "Gomma pane");
    other->setFocus();
    EXPECT_EQ(ds->field("Descrizione").toString(), "Gomma pane");
    EXPECT_EQ(ds->state(), Dataset::State::Edit);

    // Cancel puts the row's value back in the edit; the table never saw the typed text.
    ds->cancel();
    EXPECT_EQ(name->text(), "Penna");
    EXPECT_EQ(stored("Descrizione").toString(), "Penna");
}

TEST_F(DataControlsTest, CodeSettingTheSameFieldReplacesTypedTextOtherFieldsKeepIt) {
    DBEdit* code = edit("Codice");
    // Neither shown nor focused here; Retype alone still starts the edit.
    Retype(code, "X9");
    // Setting another field keeps the typed "X9"; setting Codice itself replaces it, so post
    // writes "Z1".
    ds->setField("Descrizione", "Gomma");
    EXPECT_EQ(code->text(), "X9");
    ds->setField("Codice", "Z1");
    EXPECT_EQ(code->text(), "Z1");
    ds->post();
    EXPECT_EQ(stored("Codice").toString(), "Z1");
    EXPECT_EQ(stored("Descrizione").toString(), "Gomma");
}

TEST_F(DataControlsTest, MovingTheCursorPostsTypedTextAndShowsTheNextRow) {
    DBEdit* name = edit("Descrizione");
    auto* price = new DBText(window.get());
    price->bind(ds.get(), "Prezzo");
    // DBText shows numbers with a decimal comma and two decimals.
    EXPECT_EQ(price->text(), "1,50");
    Retype(name, "Gomma");
    // Moving the cursor first posts the pending typed text and then shows row 2 in both controls.
    ds->next();
    EXPECT_EQ(stored("Descrizione").toString(), "Gomma");
    EXPECT_EQ(name->text(), "Matita");
    EXPECT_EQ(price->text(), "0,80");
}

TEST_F(DataControlsTest, WithoutARowToChangeControlsIgnoreTheUser) {
    DBEdit* name = edit("Descrizione");
    auto* box = new DBCheckBox(window.get());
    box->bind(ds.get(), "Annullato");
    // Two ways of having no current row: a filter that matches nothing, and a closed dataset.
    const std::function<void()> situations[] = {
        [&] { ds->setFilter("Id = 99"); },
        [&] { ds->close(); },
    };
    for (const auto& make : situations) {
        make();
        QTest::keyClicks(name, "abc");
        box->click();
        EXPECT_EQ(name->text(), "");
        EXPECT_FALSE(box->isChecked());
        EXPECT_NE(ds->state(), Dataset::State::Edit);
        // Closing, clearing the filter and reopening returns to row 1 before the next situation.
        ds->close();
        ds->setFilter("");
        ds->open();
    }
    // The user's read-only choice holds on a row that could change.
    name->setReadOnly(true);
    QTest::keyClicks(name, "abc");
    EXPECT_EQ(name->text(), "Penna");
    EXPECT_EQ(ds->state(), Dataset::State::Browse);
}

TEST_F(DataControlsTest, EscapeTakesBackTheTypedText) {
    DBEdit* name = edit("Descrizione");
    Retype(name, "Gomma");
    QTest::keyClick(name, Qt::Key_Escape);
    EXPECT_EQ(name->text(), "Penna");
    ds->post();
    EXPECT_EQ(stored("Descrizione").toString(), "Penna");
}

TEST_F(DataControlsTest, DestroyedOrReboundControlsNoLongerWriteOnPost) {
    DBEdit* name = edit("Descrizione");
    Retype(name, "Gomma");
    delete name;
    EXPECT_NO_THROW(ds->post());
    EXPECT_EQ(stored("Descrizione").toString(), "Penna");

    DBEdit* again = edit("Descrizione");
    Retype(again, "Gomma");
    again->bind(ds.get(), "Codice");
    EXPECT_EQ(again->text(), "A1");
    ds->post();
    EXPECT_EQ(stored("Descrizione").toString(), "Penna");
    EXPECT_EQ(stored("Codice").toString(), "A1");
}

TEST_F(DataControlsTest, MemoShowsLinesAndWritesTypedText) {
    // The note is stored with CR LF; the memo shows it with a plain "\n", and a post writes the
    // memo's text back with "\n".
    c().execute("update prezziar set Note = 'riga uno' || char(13) || char(10) || 'riga due' where Id = 1");
    ds->requery();
    auto* memo = new DBMemo(window.get());
    memo->bind(ds.get(), "Note");
    EXPECT_EQ(memo->toPlainText(), "riga uno\nriga due");
    EXPECT_EQ(ds->state(), Dataset::State::Browse);

    // Ctrl+End puts the caret after the last character, so " fine" is appended.
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(memo, " fine");
    EXPECT_EQ(ds->state(), Dataset::State::Edit);
    ds->post();
    EXPECT_EQ(stored("Note").toString(), "riga uno\nriga due fine");

    // An empty memo writes null, not an empty string.
    Retype(memo, "");
    ds->post();
    EXPECT_TRUE(stored("Note").isNull());
}

TEST_F(DataControlsTest, CheckBoxReadsAndWritesYesNoAndTextFieldsAtOnce) {
    struct Case {
        const char* field;
        const char* checkedValue;  // nullptr: the defaults
        const char* uncheckedValue;
        const char* storedBefore;
        bool checkedBefore;
        QVariant storedAfterClick;
    };
    // storedBefore is a SQL literal set before binding. Annullato is a yes/no field, so the
    // strings are ignored there. Codice holding 'true' reads as checked with the defaults, and a
    // click writes "False". With "S"/"N", 's' counts as checked and null as unchecked.
    const Case cases[] = {
        {"Annullato", nullptr, nullptr, "0", false, true},
        {"Annullato", nullptr, nullptr, "1", true, false},
        {"Annullato", "S", "N", "1", true, false},  // strings do not apply to yes/no fields
        {"Codice", nullptr, nullptr, "'true'", true, "False"},
        {"Codice", "S", "N", "'N'", false, "S"},
        {"Codice", "S", "N", "'s'", true, "N"},
        {"Codice", "S", "N", "null", false, "S"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("%1 = %2").arg(k.field, k.storedBefore).toStdString());
        c().execute(QStringLiteral("update prezziar set %1 = %2 where Id = 1").arg(k.field, k.storedBefore));
        ds->requery();
        DBCheckBox box(window.get());
        // The checked and unchecked strings are set before bind, so the first reading already uses
        // them.
        if (k.checkedValue) box.setValueChecked(k.checkedValue);
        if (k.uncheckedValue) box.setValueUnchecked(k.uncheckedValue);
        box.bind(ds.get(), k.field);
        EXPECT_EQ(box.isChecked(), k.checkedBefore);

        box.click();
        EXPECT_EQ(box.isChecked(), !k.checkedBefore);
        // A click writes at once: the dataset is in Edit before any post.
        EXPECT_EQ(ds->state(), Dataset::State::Edit);
        ds->post();
        EXPECT_EQ(stored(k.field), k.storedAfterClick);
    }
}

TEST_F(DataControlsTest, ComboBoxWritesAChosenItemAtOnceAndTypedTextOnPost) {
    auto* combo = new DBComboBox(window.get());
    combo->setItems({"Cassa", "Banco"});
    combo->bind(ds.get(), "Reparto");
    EXPECT_EQ(combo->text(), "Altro");  // a value outside the list is shown as it is

    // Down picks the first item and writes the field at once.
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->text(), "Cassa");
    EXPECT_EQ(ds->field("Reparto").toString(), "Cassa");

    // Typed text, unlike a chosen item, waits for post.
    Retype(combo, "Libreria");
    EXPECT_EQ(ds->field("Reparto").toString(), "Cassa");
    ds->post();
    EXPECT_EQ(stored("Reparto").toString(), "Libreria");

    ds->next();
    // Row 2's Reparto is null, so the combo shows nothing.
    EXPECT_EQ(combo->text(), "");
    ds->prior();
    EXPECT_EQ(combo->text(), "Libreria");

    // As a drop-down list it shows only texts of the list.
    combo->setEditable(false);
    // Not editable, it cannot show "Libreria", which is not in its items.
    EXPECT_EQ(combo->text(), "");
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->text(), "Cassa");
    ds->post();
    EXPECT_EQ(stored("Reparto").toString(), "Cassa");
}

// Encodes an image in the given format, to store pictures in formats that DBImage itself does not
// write.
QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

TEST_F(DataControlsTest, ImageShowsStoredPicturesAndStoresPng) {
    // ditta is expected to hold a seeded row in the fresh archive, with no logo yet.
    Dataset company(c(), "TableDitta");
    company.setSql("select * from ditta");
    company.open();
    ASSERT_FALSE(company.isEmpty());
    const int id = company.field("Id").toInt();
    auto* image = new DBImage(window.get());
    image->bind(&company, "Logo");
    EXPECT_TRUE(image->picture().isNull());

    QImage red(4, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    image->setPicture(red);
    EXPECT_EQ(company.state(), Dataset::State::Edit);
    company.post();
    const QByteArray png = Stored(c(), QStringLiteral("select Logo from ditta where Id = %1").arg(id)).toByteArray();
    // The stored bytes start with the PNG signature, whatever format the picture came from.
    EXPECT_TRUE(png.startsWith("\x89PNG"));
    const QImage back = QImage::fromData(png);
    EXPECT_EQ(back.size(), QSize(4, 2));
    EXPECT_EQ(back.pixelColor(3, 1), QColor(Qt::red));

    // Pictures written by other programs, in other formats, are shown too.
    for (const char* format : {"JPEG", "BMP"}) {
        SCOPED_TRACE(format);
        // The image's pixels are left unset; only its size is checked after decoding.
        c().execute("update ditta set Logo = ? where Id = ?", {Encoded(QImage(6, 3, QImage::Format_RGB32), format), id});
        company.requery();
        EXPECT_EQ(image->picture().size(), QSize(6, 3));
    }

    // Clearing and posting stores null.
    image->clear();
    company.post();
    EXPECT_TRUE(image->picture().isNull());
    EXPECT_TRUE(Stored(c(), QStringLiteral("select Logo from ditta where Id = %1").arg(id)).isNull());

    company.close();
    // With the dataset closed there is no row to write to, so setPicture throws.
    EXPECT_THROW(image->setPicture(red), DatabaseError);
}

}  // namespace
