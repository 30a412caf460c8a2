/*
 * Drives the calendar list window (frmGrigliaCalendario) and the entry window (frmCalendario)
 * through real widget events on a small seeded archive. Each test gets a fresh TestProgram and
 * ScriptedDialogs from the fixture. SetUp writes rows with plain SQL and then requeries the
 * program's shared datasets so the forms see them. Modal windows and message boxes are scripted
 * before the click that opens them, and dialogs.pending() being zero afterwards shows that each
 * scripted one was met. The checks read the filter string built on the calendar dataset, the
 * listed Ids, and the stored rows read back through the connection.
 */
#include "controls.h"
#include "main_window.h"
#include "form_db.h"
#include "frm_calendario.h"
#include "frm_griglia_calendario.h"
#include "scripted_dialogs.h"
#include "test_archive.h"
#include "test_program.h"
#include "values.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Caption expected on each error message box scripted in these tests.
const QString kError = QStringLiteral("Messaggio di errore");

// The calendar list and the entry window on a small archive: two staff
// members, three members (one without Nominativo), two types, and entries
// around the edges of 15 March 2024.
class Calendar : public ::testing::Test {
protected:
    // Rows go straight through the connection, so the datasets the forms use keep their old
    // contents until the requery loop further down.
    void SetUp() override {
        Connection& c = t.connection();
        c.execute("insert into Personale (Id, Personale) values (1, 'Rossi Mario'), (2, 'Bianchi Luca')");
        // Member 12 has a null Nominativo but filled display names; the lookup test picks it to
        // show that a choice holds without Nominativo. Doubled quotes are SQL escapes for one
        // apostrophe.
        c.execute("insert into Associati (Id, Nominativo, NominativoVisualizzato, NominativoDocumenti) values "
                  "(10, 'Verdi Anna', 'Verdi Anna', 'Verdi Anna'), (11, 'D''Angelo Pia', 'D''Angelo Pia', 'D''Angelo Pia'), "
                  "(12, null, 'Senza Nome', 'Senza Nome')");
        c.execute("insert into TipologiaCalendario (Id, Descrizione) values (1, 'Visita'), (2, 'Riunione')");
        // Entries 1 to 4 sit one second or one minute either side of the midnights around 15 March
        // 2024, so the day filter's two bounds are tested at their edges; entry 5, with a null
        // type and note, is the last moment of the year range used later.
        c.execute("insert into Calendario (Id, Data, Personale_Id, Personale, Associato_ID, Associato, "
                  "TipologiaCalendario, Note) values "
                  "(1, '2024-03-14 23:59:59', 1, 'Rossi Mario', 10, 'Verdi Anna', 'Visita', 'prima'), "
                  "(2, '2024-03-15 00:00:00', 2, 'Bianchi Luca', 11, 'D''Angelo Pia', 'Riunione', 'inizio'), "
                  "(3, '2024-03-15 23:59:00', 1, 'Rossi Mario', 11, 'D''Angelo Pia', 'Visita', 'fine giornata'), "
                  "(4, '2024-03-16 00:00:00', 1, 'Rossi Mario', 10, 'Verdi Anna', 'Riunione', 'dopo'), "
                  "(5, '2024-12-31 23:59:30', 2, 'Bianchi Luca', 10, 'Verdi Anna', null, null)");
        // Without this requery the lists and lookups would still show the archive as it was before
        // the inserts.
        for (Dataset* d : {t.db().TablePersonale, t.db().TableAssociati, t.db().TableTipologiaCalendario,
                           t.db().TableCalendario})
            d->requery();
        // An empty filter on the members dataset lets the lookup offer all three members, the one
        // without Nominativo included.
        t.db().TableAssociati->setFilter(QString());
    }
    Dataset& calendar() { return *t.db().TableCalendario; }
    QStringList ids() { return Column(calendar(), "Id"); }
    // BitBtn3Click is the reset that the first test shows clears the filter, the text boxes and
    // the picked day, so each grid opens clean. The body runs while the window is shown, and the
    // window is closed afterwards so that OpenWindow can return.
    void openGrid(std::function<void()> body) {
        frmGrigliaCalendario->BitBtn3Click();
        OpenWindow(dialogs, *frmGrigliaCalendario, [body](Form& w) {
            body();
            w.close();
        });
    }
    // setDate alone does not emit clicked, and the day filter follows the click, so the signal is
    // emitted by hand as a user click would.
    void pickDay(const QDate& day) {
        frmGrigliaCalendario->MonthCalendar1->setDate(day);
        emit frmGrigliaCalendario->MonthCalendar1->clicked(day);
    }
    QLineEdit* box(const char* name) { return frmGrigliaCalendario->search(name); }
    QWidget* entryInput(const char* name) { return frmCalendario->input(name); }
    // selectAll makes the typed text replace the old contents. For an empty text, keyClicks would
    // type nothing and leave the old value, so one Backspace on the selection clears it instead.
    void typeInto(const char* name, const QString& text) {
        auto* edit = qobject_cast<QLineEdit*>(entryInput(name));
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty()) QTest::keyClick(edit, Qt::Key_Backspace);
        else QTest::keyClicks(edit, text);
    }

    TestProgram t;
    ScriptedDialogs dialogs;
};

// The masks are given a wide range first to show that a picked day wins over them.
TEST_F(Calendar, PickedDayFiltersThatWholeDayAndOverridesTheDateRange) {
    openGrid([&] {
        frmGrigliaCalendario->maskDaData->setText("01012020");
        frmGrigliaCalendario->maskAData->setText("31122030");
        pickDay(QDate(2024, 3, 15));
        EXPECT_TRUE(frmGrigliaCalendario->dayPicked());
        // Picking 15/03/2024 gives ">= 15/03 and < 16/03": entry 1 at 23:59:59 on the 14th and
        // entry 4 at midnight of the 16th fall outside, leaving 3 and 2, listed newest first.
        EXPECT_EQ(calendar().filter(), "Data >= #15/03/2024# and Data <#16/03/2024#");
        EXPECT_EQ(ids(), QStringList({"3", "2"}));

        // Text boxes come first; "*" adds nothing, apostrophes are doubled.
        box("Edit1")->setText("*");
        // Both remaining entries have D'Angelo Pia as member, so the extra like clause keeps the
        // same two Ids.
        box("Edit2")->setText("d'ang");
        QTest::keyClick(box("Edit2"), Qt::Key_Return);
        EXPECT_EQ(calendar().filter(), "Associato like 'd''ang*' and Data >= #15/03/2024# and Data <#16/03/2024#");
        EXPECT_EQ(ids(), QStringList({"3", "2"}));

        // After "reset" the masks count again, the last day as a whole.
        frmGrigliaCalendario->BitBtn3->click();
        EXPECT_FALSE(frmGrigliaCalendario->dayPicked());
        EXPECT_EQ(calendar().filter(), "");
        EXPECT_EQ(box("Edit2")->text(), "");
        // Reset also moves the calendar control back to today.
        EXPECT_EQ(frmGrigliaCalendario->MonthCalendar1->date(), QDate::currentDate());
        frmGrigliaCalendario->maskDaData->setText("15032024");
        frmGrigliaCalendario->maskAData->setText("31122024");
        QTest::keyClick(frmGrigliaCalendario->maskAData, Qt::Key_Return);
        // The upper bound is inclusive up to 23.59.59 of the last day, so entry 5 at 23:59:30 is
        // listed; the lower bound ">= 15/03" drops entry 1 from the 14th.
        EXPECT_EQ(calendar().filter(), "Data >= #15/03/2024# and Data <= #31/12/2024 23.59.59#");
        EXPECT_EQ(ids(), QStringList({"5", "4", "3", "2"}));

        // A mask holding half a date is passed over.
        frmGrigliaCalendario->maskDaData->setText("1503");
        // BitBtn2 applies the masks just as Enter does.
        frmGrigliaCalendario->BitBtn2->click();
        // With the lower mask only half filled, just the upper clause is built and all five rows
        // pass.
        EXPECT_EQ(calendar().filter(), "Data <= #31/12/2024 23.59.59#");
        EXPECT_EQ(ids().size(), 5);
    });
}

TEST_F(Calendar, FilterKeysAndImpossibleDates) {
    openGrid([&] {
        box("Edit1")->setText("ros");
        box("Edit3")->setText("vis");
        box("Edit5")->setText("fine");
        // Typing alone does not filter; Enter does.
        EXPECT_EQ(calendar().filter(), "");
        // Key_Enter (the keypad key) applies the filter like Return. Clauses are joined with "and"
        // in box order Edit1, Edit3, Edit5; only entry 3 has a staff name, type and note starting
        // with those prefixes.
        QTest::keyClick(box("Edit5"), Qt::Key_Enter);
        EXPECT_EQ(calendar().filter(), "Personale like 'ros*' and TipologiaCalendario like 'vis*' and Note like 'fine*'");
        EXPECT_EQ(ids(), QStringList({"3"}));

        // Esc empties the mask and goes back to the first box.
        MaskEdit* to = frmGrigliaCalendario->maskAData;
        to->setFocus();
        to->setText("31022024");
        // 31 February is not a date: Enter shows this message and the previous filter is kept as
        // it was.
        dialogs.expectMessage("Attenzione la data non è valida", kError);
        QTest::keyClick(to, Qt::Key_Return);
        EXPECT_EQ(dialogs.pending(), 0);
        EXPECT_EQ(calendar().filter(), "Personale like 'ros*' and TipologiaCalendario like 'vis*' and Note like 'fine*'");
        QTest::keyClick(to, Qt::Key_Escape);
        EXPECT_TRUE(to->isEmpty());
        EXPECT_TRUE(box("Edit1")->hasFocus());
    });
}

TEST_F(Calendar, NewEntryBelongsToTheHistoryOnlyInHistoryMode) {
    // Current list: the entry is made on the picked day, at midnight.
    openGrid([&] {
        pickDay(QDate(2024, 5, 20));
        // The handler runs while the entry window is modal; spdIndietro saves and closes it, as
        // the row found below shows.
        dialogs.expectModal("frmCalendario", [&](Form&) {
            // Opened from the grid, the window shows the member lookup and the cancel button.
            EXPECT_TRUE(frmCalendario->DBLookupComboBox1->isVisible());
            EXPECT_TRUE(frmCalendario->spdAnnulla->isVisible());
            ChooseInLookup(frmCalendario->DBLookupComboBox1, "Verdi Anna");
            ChooseInLookup(frmCalendario->DBLookupComboBox3, "Bianchi Luca");
            frmCalendario->spdIndietro->click();
        });
        frmGrigliaCalendario->spdInserisci->click();
        // After the insert the list has no filter, though a day had been picked before it.
        EXPECT_EQ(calendar().filter(), "");
    });
    // Ids above 5 can only be rows made by this test.
    QueryResult row = t.connection().query("select * from Calendario where Id > 5");
    ASSERT_EQ(row.rows.size(), 1);
    // The new entry takes the picked day at midnight.
    EXPECT_EQ(CanonicalDateText(row.value(0, "Data").toDateTime()), "2024-05-20 00:00:00");
    EXPECT_EQ(row.value(0, "Storico").toInt(), 0);
    EXPECT_EQ(row.value(0, "Conclusa").toInt(), 0);
    EXPECT_EQ(row.value(0, "Associato").toString(), "Verdi Anna");
    EXPECT_EQ(row.value(0, "Personale").toString(), "Bianchi Luca");
    // Personale_Id comes from the staff member chosen in the lookup, here 2.
    EXPECT_EQ(row.value(0, "Personale_Id").toInt(), 2);
    // isVisibleTo tells whether the lookup would show if the form did, so false means it was
    // hidden inside the form, not just with it.
    EXPECT_FALSE(frmCalendario->DBLookupComboBox1->isVisibleTo(frmCalendario));

    // History list, opened by the main window over a range.
    Form1->maskDa->setText("01012024");
    Form1->maskA->setText("31122024");
    // Scripted before the click that opens the grid, since the grid runs modally from inside that
    // click.
    dialogs.expectModal("frmGrigliaCalendario", [&](Form& w) {
        EXPECT_TRUE(HistoryMode);
        // A range given by the main window does not count as a picked day.
        EXPECT_FALSE(frmGrigliaCalendario->dayPicked());
        dialogs.expectModal("frmCalendario", [&](Form&) {
            ChooseInLookup(frmCalendario->DBLookupComboBox1, "Verdi Anna");
            frmCalendario->spdIndietro->click();
        });
        frmGrigliaCalendario->spdInserisci->click();
        w.close();
    });
    Form1->btnStoricoCalendario->click();
    EXPECT_EQ(dialogs.pending(), 0);
    // Only the entry made in history mode is stored with Storico 1; the one from the first part
    // stays 0.
    EXPECT_EQ(t.scalar("select count(*) from Calendario where Storico = 1").toInt(), 1);
    // HistoryMode is set only while the history list is open.
    EXPECT_FALSE(HistoryMode);
}

TEST_F(Calendar, SaveChecksAndTheReminderDateOrder) {
    // The entry window edits the dataset's current row, so locating Id 3 makes ShowFromGrid open
    // entry 3.
    ASSERT_TRUE(calendar().locate("Id", 3));  // 15/03/2024 23.59.00
    struct Case {
        const char* date;
        const char* reminder;
        const char* message;  // nullptr: saved and closed
    } cases[] = {
        {"", "", "Attenzione manca la Data"},
        {"15/03/2024 23.59", "16/03/2024", "Attenzione la Data di avviso è minore della data dell'impegno"},
        {"15/03/2024 23.59", "15/03/2024 23.59.01", "Attenzione la Data di avviso è minore della data dell'impegno"},
        {"15/03/2024 23.59", "15/03/2024 23.59", nullptr},
        {"15/03/2024 23.59", "", nullptr},
        {"15/03/2024 23.59", "10/03/2024", nullptr},
    };
    // A reminder later than the entry's date is refused: 16/03/2024 and 23.59.01 are both after
    // 15/03/2024 23.59, while the same minute, an empty reminder or 10/03/2024 are saved. A
    // missing date is refused on its own.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.date) + " / " + c.reminder);
        // The handler is registered before ShowFromGrid opens the window for this case.
        dialogs.expectModal("frmCalendario", [&](Form& w) {
            typeInto("DBEdit1", c.date);
            typeInto("DBEdit2", c.reminder);
            if (c.message) dialogs.expectMessage(c.message, kError);
            frmCalendario->spdIndietro->click();
            // The window stays open only when a message was expected.
            EXPECT_EQ(w.isVisible(), c.message != nullptr);
            if (!c.message) return;
            EXPECT_TRUE(frmCalendario->saveFailed);
            // Focus goes to the field at fault: the date when it is missing, otherwise the
            // reminder.
            EXPECT_TRUE(entryInput(QString(c.date).isEmpty() ? "DBEdit1" : "DBEdit2")->hasFocus());
            // A refused order keeps the row stored and the window changed.
            if (QString(c.date).size()) {
                EXPECT_TRUE(frmCalendario->modified);
                // Both sides go through CanonicalDateText, so a reminder typed without time, such
                // as 16/03/2024, compares equal to the stored midnight.
                EXPECT_EQ(CanonicalDateText(t.scalar("select DataAvviso from Calendario where Id = 3").toDateTime()),
                          CanonicalDateText(ParseItalianDate(QString(c.reminder))));
            }
            // A valid pair is put back so this case can close the window and the next case starts
            // from the same date.
            typeInto("DBEdit1", "15/03/2024 23.59");
            typeInto("DBEdit2", "");
            frmCalendario->spdIndietro->click();
            EXPECT_FALSE(w.isVisible());
        });
        frmCalendario->ShowFromGrid(false);
        EXPECT_EQ(dialogs.pending(), 0);
    }
    // After all six cases, entry 3 still has its original date and time.
    EXPECT_EQ(CanonicalDateText(t.scalar("select Data from Calendario where Id = 3").toDateTime()), "2024-03-15 23:59:00");
}

TEST_F(Calendar, MemberLookupRulesPerOpeningMode) {
    ASSERT_TRUE(calendar().locate("Id", 4));
    dialogs.expectModal("frmCalendario", [&](Form& w) {
        // A person has no company name (Nominativo): the choice still holds.
        ChooseInLookup(frmCalendario->DBLookupComboBox1, "Senza Nome");
        // Choosing by the display name writes both the Id 12 and that name into the row while it
        // is still being edited.
        EXPECT_EQ(calendar().field("Associato_ID").toInt(), 12);
        EXPECT_EQ(calendar().field("Associato").toString(), "Senza Nome");
        EXPECT_EQ(frmCalendario->DBLookupComboBox1->text(), "Senza Nome");
        // Backspace empties the member: then the save asks for one.
        frmCalendario->DBLookupComboBox1->setFocus();
        QTest::keyClick(frmCalendario->DBLookupComboBox1, Qt::Key_Backspace);
        // Both member fields are nulled, not just the shown text.
        EXPECT_TRUE(calendar().isNull("Associato_ID"));
        EXPECT_TRUE(calendar().isNull("Associato"));
        dialogs.expectMessage("Attenzione manca l'Associato !!", kError);
        frmCalendario->spdIndietro->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(frmCalendario->DBLookupComboBox1->hasFocus());
        ChooseInLookup(frmCalendario->DBLookupComboBox1, "D'Angelo Pia");
        // Backspace in the type lookup leaves the entry without a type.
        frmCalendario->DBLookupComboBox4->setFocus();
        // Clearing the type lookup this way makes the saved row keep a null type, checked after
        // the window closes.
        QTest::keyClick(frmCalendario->DBLookupComboBox4, Qt::Key_Delete);
        frmCalendario->spdIndietro->click();
        EXPECT_FALSE(w.isVisible());
    });
    frmCalendario->ShowFromGrid(false);
    QueryResult row = t.connection().query("select * from Calendario where Id = 4");
    EXPECT_EQ(row.value(0, "Associato_ID").toInt(), 11);
    EXPECT_EQ(row.value(0, "Associato").toString(), "D'Angelo Pia");
    EXPECT_TRUE(row.value(0, "TipologiaCalendario").isNull());

    // From the reminders the member lookup is hidden and not required.
    ASSERT_TRUE(calendar().locate("Id", 4));
    // The member is blanked directly so that the later save shows whether this opening asks for
    // one.
    calendar().edit();
    calendar().setField("Associato_ID", QVariant());
    calendar().post();
    dialogs.expectModal("frmCalendario", [&](Form& w) {
        // In this opening the member lookup, its Label7 and the cancel button are all hidden.
        EXPECT_FALSE(frmCalendario->DBLookupComboBox1->isVisible());
        EXPECT_FALSE(frmCalendario->Label7->isVisible());
        EXPECT_FALSE(frmCalendario->spdAnnulla->isVisible());
        typeInto("DBEdit3", "spostato");
        frmCalendario->spdIndietro->click();
        EXPECT_FALSE(w.isVisible());
    });
    // The note typed into DBEdit3 is saved through this opening even with no member set.
    EXPECT_TRUE(frmCalendario->ShowCurrent());
    EXPECT_EQ(t.scalar("select Note from Calendario where Id = 4").toString(), "spostato");
}

TEST_F(Calendar, NewEntryForAMemberTakesItsStaffMemberAndCanBeGivenUp) {
    const int before = t.scalar("select count(*) from Calendario").toInt();
    dialogs.expectModal("frmCalendario", [&](Form& w) {
        EXPECT_TRUE(frmCalendario->spdAnnulla->isVisible());
        EXPECT_FALSE(frmCalendario->DBLookupComboBox1->isVisible());
        // The staff Id 2 passed to NewForMember fills Personale with that staff member's name.
        EXPECT_EQ(calendar().field("Personale").toString(), "Bianchi Luca");
        // Answering Yes gives up the insert: the row count is unchanged and the dataset is back in
        // Browse.
        dialogs.expectMessage("Sei sicuro di voler annullare l'inserimento ?", "Messaggio di avviso", MsgAnswer::Yes);
        frmCalendario->spdAnnulla->click();
        EXPECT_FALSE(w.isVisible());
    });
    frmCalendario->NewForMember(10, "Verdi Anna", 2);
    EXPECT_EQ(t.scalar("select count(*) from Calendario").toInt(), before);
    EXPECT_EQ(calendar().state(), Dataset::State::Browse);

    dialogs.expectModal("frmCalendario", [&](Form&) { frmCalendario->spdIndietro->click(); });
    // A staff Id of 0 leaves Personale null in the saved row.
    frmCalendario->NewForMember(11, "D'Angelo Pia", 0);
    QueryResult row = t.connection().query("select * from Calendario where Associato_ID = 11 and Id > 5");
    ASSERT_EQ(row.rows.size(), 1);
    EXPECT_EQ(row.value(0, "Associato").toString(), "D'Angelo Pia");
    EXPECT_TRUE(row.value(0, "Personale").isNull());
    EXPECT_EQ(row.value(0, "Storico").toInt(), 0);
}

TEST_F(Calendar, DeleteAsksAndExportOffersTheProposedName) {
    openGrid([&] {
        ASSERT_TRUE(calendar().locate("Id", 3));
        // No keeps the entry and Yes deletes it; the scripted answers are met in order by the two
        // clicks.
        dialogs.expectMessage("Sei sicuro di voler eliminare la data del Calendario ??", "Messaggio di avviso",
                              MsgAnswer::No);
        frmGrigliaCalendario->spdElimina->click();
        dialogs.expectMessage("Sei sicuro di voler eliminare la data del Calendario ??", "Messaggio di avviso",
                              MsgAnswer::Yes);
        frmGrigliaCalendario->spdElimina->click();
        EXPECT_EQ(ids(), QStringList({"5", "4", "2", "1"}));

        // Cancelling the save dialog writes nothing.
        dialogs.expectSaveFile("");
        frmGrigliaCalendario->SpeedButton4->click();
        ASSERT_EQ(dialogs.choosers().size(), 1);
        EXPECT_EQ(dialogs.choosers()[0].filter, "Files Ical|*.ics");
        EXPECT_EQ(dialogs.choosers()[0].defaultName, "Calendario.ics");

        // The file holds exactly the rows listed, one event each, under the ".ics" name.
        dialogs.expectSaveFile(t.folder() + "/agenda");
        frmGrigliaCalendario->SpeedButton4->click();
        QFile file(t.folder() + "/agenda.ics");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // One VEVENT for each listed row, each carrying a UID that ends in its row Id.
        EXPECT_EQ(text.count("BEGIN:VEVENT"), ids().size());
        for (const QString& id : ids()) EXPECT_TRUE(text.contains("UID:quorvix-calendario-" + id + "\r\n")) << id.toStdString();
        EXPECT_FALSE(text.contains("UID:quorvix-calendario-3\r\n"));
    });
    // The delete reached the database, not just the list.
    EXPECT_EQ(t.scalar("select count(*) from Calendario where Id = 3").toInt(), 0);
}

}  // namespace
