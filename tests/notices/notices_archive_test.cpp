// The prepared notices, driven like a user.
#include "controls.h"
#include "form_db.h"
#include "frm_avvisi.h"
#include "frm_griglia_avvisi.h"
#include "scripted_dialogs.h"
#include "test_program.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh TestProgram and a fresh ScriptedDialogs, so rows and scripted answers
// never carry over from one test to the next.
class NoticesArchive : public ::testing::Test {
protected:
    // Writes three notices straight through the connection rather than through the forms. The
    // requery is needed so the notices dataset reads them. The doubled quote in 'Quota
    // d''iscrizione' is SQL escaping, so the stored name is "Quota d'iscrizione".
    void fill() {
        t.connection().execute("insert into Avvisi (Id, Descrizione, Testo) values (1, 'Assemblea', 'Cari soci, assemblea'), "
                               "(2, 'Auguri', 'Buone feste'), (3, 'Quota d''iscrizione', 'Ricordiamo la quota')");
        notices().requery();
    }
    Dataset& notices() { return *t.db().TableAvvisi; }
    // Walks the dataset from first to eof and collects the names that pass the current filter and
    // sort. It leaves the cursor past the last row, so a test that needs a particular row must
    // locate it afterwards.
    QStringList visible() {
        QStringList out;
        for (notices().first(); !notices().eof(); notices().next()) out << notices().field("Descrizione").toString();
        return out;
    }

    TestProgram t;
    ScriptedDialogs dialogs;
};

TEST_F(NoticesArchive, NewNoticeNeedsNameAndTextBeforeItIsKept) {
    OpenWindow(dialogs, *frmGrigliaAvvisi, [&](Form&) {
        dialogs.expectModal("frmAvvisi", [&](Form&) {
            EXPECT_TRUE(frmAvvisi->spdAnnulla->isVisible());
            auto* name = frmAvvisi->input<DBEdit>("DBEdit2");
            auto* text = frmAvvisi->input<DBMemo>("DBMemo1");
            EXPECT_EQ(name->text(), "");
            // Set up before the click because the message appears during it. The same order is
            // used for every expected message below.
            dialogs.expectMessage("Attenzione manca la Descrizione", "Messaggio di Errore");
            frmAvvisi->spdIndietro->click();
            EXPECT_TRUE(frmAvvisi->isVisible());
            // A refused save puts focus on the field that is missing: the name first, then the
            // text once the name is filled.
            EXPECT_EQ(QApplication::focusWidget(), name);
            QTest::keyClicks(name, "Convocazione d'urgenza");
            dialogs.expectMessage("Attenzione manca il testo", "Messaggio di Errore");
            frmAvvisi->spdIndietro->click();
            EXPECT_TRUE(frmAvvisi->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), text);
            QTest::keyClicks(text, "Siete convocati");
            frmAvvisi->spdIndietro->click();
            EXPECT_FALSE(frmAvvisi->isVisible());
        });
        // The scripted handler above runs while this click shows frmAvvisi modally. When the click
        // returns, the window has closed and its cancel button no longer counts as visible.
        frmGrigliaAvvisi->spdInserisci->click();
        EXPECT_FALSE(frmAvvisi->spdAnnulla->isVisible());
        frmGrigliaAvvisi->spdIndietro->click();
    });
    // Reads the table itself, not the dataset, so the row must really have been written with both
    // typed values.
    const QueryResult rows = t.connection().query("select Descrizione, Testo from Avvisi");
    ASSERT_EQ(rows.rows.size(), 1);
    EXPECT_EQ(rows.value(0, "Descrizione").toString(), "Convocazione d'urgenza");
    EXPECT_EQ(rows.value(0, "Testo").toString(), "Siete convocati");
}

TEST_F(NoticesArchive, CancellingANewNoticeLeavesNoRow) {
    OpenWindow(dialogs, *frmGrigliaAvvisi, [&](Form&) {
        dialogs.expectModal("frmAvvisi", [&](Form&) {
            // Answering Yes to the question confirms the cancel, and the count below shows that no
            // row was written.
            dialogs.expectMessage("Sei sicuro di voler annullare l'inserimento ?", "Messaggio di avviso", MsgAnswer::Yes);
            frmAvvisi->spdAnnulla->click();
        });
        frmGrigliaAvvisi->spdInserisci->click();
        frmGrigliaAvvisi->spdIndietro->click();
    });
    EXPECT_EQ(t.scalar("select count(*) from Avvisi").toInt(), 0);
}

TEST_F(NoticesArchive, SearchSortAndDelete) {
    // The table is still empty here, so the delete must raise no dialog, since none is scripted.
    OpenWindow(dialogs, *frmGrigliaAvvisi, [&](Form&) {
        // An empty list deletes nothing and asks nothing.
        frmGrigliaAvvisi->spdElimina->click();
        frmGrigliaAvvisi->spdIndietro->click();
    });
    fill();
    OpenWindow(dialogs, *frmGrigliaAvvisi, [&](Form&) {
        QLineEdit* box = frmGrigliaAvvisi->search("Edit1");
        // The search matches a name prefix without regard to case: "a" keeps Assemblea and Auguri
        // but not "Quota d'iscrizione".
        QTest::keyClicks(box, "a");
        EXPECT_EQ(visible(), QStringList({"Assemblea", "Auguri"}));
        box->setText("quota d'");
        // The typed text becomes a like pattern with * appended and its apostrophe doubled, so the
        // quote stays inside the string literal.
        EXPECT_EQ(notices().filter(), "Descrizione like 'quota d''*'");
        EXPECT_EQ(visible(), QStringList({"Quota d'iscrizione"}));
        // "*" matches every name, so all three rows come back.
        box->setText("*");
        EXPECT_EQ(visible().size(), 3);

        // The text column leaves the order as it is; the name column sorts.
        frmGrigliaAvvisi->DBGrid1TitleClick("Testo");
        EXPECT_EQ(notices().sort(), "");
        // After two clicks on the name column the order is descending: Quota, Auguri, Assemblea.
        frmGrigliaAvvisi->DBGrid1TitleClick("Descrizione");
        frmGrigliaAvvisi->DBGrid1TitleClick("Descrizione");
        EXPECT_EQ(visible(), QStringList({"Quota d'iscrizione", "Auguri", "Assemblea"}));

        // Makes Auguri (Id 2) the current row, so the delete acts on it and not on wherever
        // visible() left the cursor.
        ASSERT_TRUE(notices().locate("Id", 2));
        dialogs.expectMessage("Sei sicuro di voler eliminare il tipo di avviso ?", "Messaggio di avviso", MsgAnswer::Yes);
        frmGrigliaAvvisi->spdElimina->click();
        frmGrigliaAvvisi->spdIndietro->click();
    });
    // Confirming with Yes removed exactly the located row, so the two other rows remain.
    EXPECT_EQ(t.scalar("select count(*) from Avvisi").toInt(), 2);
    EXPECT_EQ(t.scalar("select count(*) from Avvisi where Id = 2").toInt(), 0);
}

}  // namespace
