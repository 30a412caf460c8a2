/*
 * Drives the payment-methods list and its record window, the calendar-type list and the bank list
 * the way a user would, with clicks, keystrokes and ScriptedDialogs expectations. The Archives
 * fixture seeds four payment methods and requeries TableModPaga. It gives each test a helper to
 * open a window with a handler and one to read the descriptions the dataset shows. The tests cover
 * filtering by the search box, sorting by title clicks, inserting, cancelling, deleting and
 * editing records, record-window placement, errors that are shown and logged, checks on leaving an
 * input, and keyboard movement between inputs. Several of them then read the archive with t.scalar
 * to confirm what was saved.
 */
#include "control_color.h"
#include "controls.h"
#include "conventions.h"
#include "form_db.h"
#include "log.h"
#include "frm_griglia_tipologie_calendario.h"
#include "frm_mod_pagam.h"
#include "frm_mod_pagam_dett.h"
#include "frm_tipologia_calendario.h"
#include "scripted_dialogs.h"
#include "test_program.h"

#include <QApplication>
#include <QFile>
#include <QScreen>
#include "frm_griglia_banche.h"
#include "ana_banca.h"
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The payment methods and the calendar types, driven like a user.
class Archives : public ::testing::Test {
protected:
    void SetUp() override {
        // The doubled quote is SQL escaping, so one stored description holds an apostrophe; the
        // search test uses it to check quoting inside the filter.
        t.connection().execute("insert into ModPagamento (Id, Descrizione) values (1, 'Bonifico'), (2, 'Bollettino'), "
                               "(3, 'Contanti'), (4, 'Carta d''oro')");
        // The rows were inserted through the connection, so the dataset must be requeried to see
        // them.
        t.db().TableModPaga->requery();
    }
    Dataset& methods() { return *t.db().TableModPaga; }
    QStringList visible(Dataset& ds) {
        QStringList out;
        // The walk runs to eof and leaves the dataset past its last row, so a test must read field
        // values of the current row before calling visible, not after.
        for (ds.first(); !ds.eof(); ds.next()) out << ds.field("Descrizione").toString();
        return out;
    }
    void open(Form& window, std::function<void(Form&)> handler) { OpenWindow(dialogs, window, std::move(handler)); }

    TestProgram t;
    ScriptedDialogs dialogs;
};

TEST_F(Archives, SearchBoxFiltersAsTheUserTypes) {
    open(*frmModPagam, [&](Form&) {
        QLineEdit* box = frmModPagam->search("Edit1");
        box->setFocus();
        // A focused input takes kFocusColor; leaving the window with spdIndietro must turn it back
        // to kBlurColor.
        EXPECT_EQ(ControlColor(box), kFocusColor);
        // The seed holds Bonifico as Id 1 and Bollettino as Id 2, so getting Bollettino first
        // shows that the filtered rows come out in description order, not by key.
        QTest::keyClicks(box, "Bo");
        EXPECT_EQ(visible(methods()), QStringList({"Bollettino", "Bonifico"}));
        QTest::keyClick(box, Qt::Key_N);
        // The typed text becomes a like filter ending in an asterisk. A lone "*" clears the
        // filter. An apostrophe is doubled, so "carta d'" gives 'carta d''*', and that still finds
        // "Carta d'oro" even though the case differs.
        EXPECT_EQ(methods().filter(), "Descrizione like 'Bon*'");
        EXPECT_EQ(visible(methods()), QStringList({"Bonifico"}));
        box->setText("*");
        EXPECT_EQ(methods().filter(), "");
        EXPECT_EQ(methods().recordCount(), 4);
        box->setText("carta d'");
        EXPECT_EQ(methods().filter(), "Descrizione like 'carta d''*'");
        EXPECT_EQ(visible(methods()), QStringList({"Carta d'oro"}));
        box->clear();
        // Clearing the box must remove the filter and bring back all four rows.
        EXPECT_EQ(methods().recordCount(), 4);
        frmModPagam->spdIndietro->click();
        EXPECT_EQ(ControlColor(box), kBlurColor);
    });
}

TEST_F(Archives, TitleClicksCycleAscendingAndDescending) {
    // before is the dataset's current sort, field the clicked column, and after what NextSort must
    // return.
    struct Step {
        const char* before;
        const char* field;
        const char* after;
    } steps[] = {
        {"", "Descrizione", "Descrizione ASC"},
        {"Descrizione ASC", "Descrizione", "Descrizione DESC"},
        {"Descrizione DESC", "Descrizione", "Descrizione ASC"},
        {"Descrizione DESC", "Id", "Id ASC"},
        {"Descrizione ASC", "Id", "Id DESC"},  // the previous column does not matter
    };
    // In every step the direction flips whatever column was sorted before: an ASC sort leads to
    // DESC, and anything else, the empty sort included, leads to ASC, always on the clicked field.
    for (const Step& s : steps) EXPECT_EQ(ListWindow::NextSort(s.before, s.field), s.after) << s.before;

    open(*frmModPagam, [&](Form&) {
        QHeaderView* header = frmModPagam->DBGrid1->horizontalHeader();
        // Clicks 5 pixels inside the first header section, the title of the Descrizione column.
        auto clickTitle = [&] { QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionPosition(0) + 5, 5)); };
        clickTitle();
        EXPECT_EQ(methods().sort(), "Descrizione ASC");
        clickTitle();
        EXPECT_EQ(methods().sort(), "Descrizione DESC");
        // Sorted by description in descending order, Contanti is the first of the four rows.
        EXPECT_EQ(visible(methods()).first(), "Contanti");
        frmModPagam->spdIndietro->click();
    });
}

TEST_F(Archives, AddLeavingWithoutDescriptionStaysThenSaves) {
    open(*frmModPagam, [&](Form&) {
        // A search is typed before inserting so the test can check afterwards that it was cleared.
        frmModPagam->search("Edit1")->setText("Con");
        dialogs.expectModal("frmModPagamDett", [&](Form&) {
            // A new record opens with Annulla shown, Salva hidden and the record already marked
            // modified.
            EXPECT_TRUE(frmModPagamDett->spdAnnulla->isVisible());
            EXPECT_FALSE(frmModPagamDett->spdSalva->isVisible());
            EXPECT_TRUE(frmModPagamDett->modified);
            auto* edit = frmModPagamDett->input<DBEdit>("DBEdit1");
            EXPECT_EQ(edit->text(), "");
            // Leaving with no description must show this error, keep the window open, set
            // saveFailed and return focus and the focus colour to the description input.
            dialogs.expectMessage("Attenzione manca la Descrizione", "Messaggio di Errore");
            frmModPagamDett->spdIndietro->click();
            EXPECT_TRUE(frmModPagamDett->isVisible());
            EXPECT_TRUE(frmModPagamDett->saveFailed);
            EXPECT_EQ(QApplication::focusWidget(), edit);
            EXPECT_EQ(ControlColor(edit), kFocusColor);
            QTest::keyClicks(edit, "Assegno");
            // With a description typed, the second Indietro saves and closes the window.
            frmModPagamDett->spdIndietro->click();
            EXPECT_FALSE(frmModPagamDett->isVisible());
        });
        frmModPagam->spdInserisci->click();
        // Once the record window has closed, its Annulla button must be hidden again, so the state
        // of an insertion does not carry over.
        EXPECT_FALSE(frmModPagamDett->spdAnnulla->isVisible());
        EXPECT_EQ(methods().filter(), "");  // the search was cleared to show the new row
        EXPECT_EQ(frmModPagam->search("Edit1")->text(), "");  // and the box says so
        EXPECT_EQ(methods().field("Descrizione").toString(), "Assegno");
        frmModPagam->spdIndietro->click();
    });
    EXPECT_EQ(t.scalar("select count(*) from ModPagamento where Descrizione = 'Assegno'").toInt(), 1);
    // The four seeded rows plus the one just added.
    EXPECT_EQ(t.scalar("select count(*) from ModPagamento").toInt(), 5);
}

TEST_F(Archives, CancellingAnInsertionRemovesTheRowOnlyOnYes) {
    open(*frmGrigliaTipologieCalendario, [&](Form&) {
        dialogs.expectModal("frmTipologiaCalendario", [&](Form&) {
            // The same question is asked twice. No keeps the record window open. Yes closes it and
            // drops the new row, so neither the table nor the dataset holds a row afterwards.
            dialogs.expectMessage("Sei sicuro di voler annullare l'inserimento ?", "Messaggio di avviso", MsgAnswer::No);
            frmTipologiaCalendario->spdAnnulla->click();
            EXPECT_TRUE(frmTipologiaCalendario->isVisible());
            dialogs.expectMessage("Sei sicuro di voler annullare l'inserimento ?", "Messaggio di avviso", MsgAnswer::Yes);
            frmTipologiaCalendario->spdAnnulla->click();
            EXPECT_FALSE(frmTipologiaCalendario->isVisible());
        });
        frmGrigliaTipologieCalendario->spdInserisci->click();
        frmGrigliaTipologieCalendario->spdIndietro->click();
    });
    EXPECT_EQ(t.scalar("select count(*) from TipologiaCalendario").toInt(), 0);
    EXPECT_TRUE(t.db().TableTipologiaCalendario->isEmpty());
}

TEST_F(Archives, DeleteAsksOnlyWhenThereIsARow) {
    open(*frmGrigliaTipologieCalendario, [&](Form&) {
        frmGrigliaTipologieCalendario->spdElimina->click();  // empty list: no question
        frmGrigliaTipologieCalendario->spdAvanti->click();   // nor a record window
        frmGrigliaTipologieCalendario->spdIndietro->click();
    });
    open(*frmModPagam, [&](Form&) {
        // Id 3 is Contanti, which becomes the current row that spdElimina acts on.
        methods().locate("Id", 3);
        dialogs.expectMessage("Sei sicuro di voler eliminare la modalità di pagamento?", "Messaggio di avviso", MsgAnswer::No);
        frmModPagam->spdElimina->click();
        EXPECT_EQ(methods().recordCount(), 4);
        dialogs.expectMessage("Sei sicuro di voler eliminare la modalità di pagamento?", "Messaggio di avviso", MsgAnswer::Yes);
        frmModPagam->spdElimina->click();
        // In description order the rows run Bollettino, Bonifico, Carta d'oro, Contanti, so
        // deleting Contanti leaves Carta d'oro as the current row.
        EXPECT_EQ(methods().recordCount(), 3);
        EXPECT_EQ(methods().field("Descrizione").toString(), "Carta d'oro");  // the row before it
        frmModPagam->spdIndietro->click();
    });
    EXPECT_EQ(t.scalar("select count(*) from ModPagamento where Id = 3").toInt(), 0);
}

TEST_F(Archives, EditingARecordWithKeysColoursAndSave) {
    open(*frmModPagam, [&](Form&) {
        methods().locate("Descrizione", "Contanti");
        dialogs.expectModal("frmModPagamDett", [&](Form&) {
            EXPECT_FALSE(frmModPagamDett->spdAnnulla->isVisible());
            // An existing record opens with Annulla hidden and not marked modified until something
            // is typed.
            EXPECT_FALSE(frmModPagamDett->modified);
            auto* edit = frmModPagamDett->input<DBEdit>("DBEdit1");
            EXPECT_EQ(edit->text(), "Contanti");
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_End);
            EXPECT_FALSE(frmModPagamDett->modified);  // moving the caret changes nothing
            QTest::keyClicks(edit, " in euro");
            EXPECT_TRUE(frmModPagamDett->modified);
            frmModPagamDett->spdIndietro->click();
            EXPECT_FALSE(frmModPagamDett->isVisible());
            // Saving with Indietro clears the modified mark.
            EXPECT_FALSE(frmModPagamDett->modified);
        });
        // Calling the grid's double-click handler opens the record window on the current row, the
        // same as spdAvanti does at the end of the test.
        frmModPagam->DBGrid1DblClick();
        EXPECT_EQ(methods().field("Descrizione").toString(), "Contanti in euro");
        frmModPagam->spdIndietro->click();
    });
    EXPECT_EQ(t.scalar("select Descrizione from ModPagamento where Id = 3").toString(), "Contanti in euro");

    // A right-button press (the way to paste) marks the record changed too.
    open(*frmModPagam, [&](Form&) {
        dialogs.expectModal("frmModPagamDett", [&](Form&) {
            // A right-button press alone must mark the record modified, with no text changed.
            QTest::mouseClick(frmModPagamDett->input("DBEdit1"), Qt::RightButton);
            EXPECT_TRUE(frmModPagamDett->modified);
            // Escape goes to a context menu if one popped up, so it closes before Indietro;
            // otherwise it goes to the record window.
            QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : frmModPagamDett, Qt::Key_Escape);
            frmModPagamDett->spdIndietro->click();
        });
        frmModPagam->spdAvanti->click();
        frmModPagam->spdIndietro->click();
    });
}

// Every showing of a record window starts on its first input, shows its whole
// title and inputs, and sits centred on the list that opened it, inside the screen.
TEST_F(Archives, ARecordWindowOpensOnItsFirstInputCentredOnItsList) {
    // The available area of the primary screen is the frame every record window must fit inside.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    t.connection().execute("insert into Bank (Banca, Annullato) values ('Banca di prova', false)");
    t.db().Table5->requery();
    open(*frmGrigliaBanche, [&](Form&) {
        // The list is put in normal state at a known small rectangle near the top-left corner, so
        // its centre is known and lies close to the screen edge.
        frmGrigliaBanche->setWindowState(Qt::WindowNoState);
        frmGrigliaBanche->setGeometry(screen.left() + 20, screen.top() + 40, 500, 300);
        frmGrigliaBanche->activateWindow();
        QApplication::setActiveWindow(frmGrigliaBanche);
        // The record window is shown twice; on the second showing the first one has left focus on
        // its last input, so focus on the first input proves it is reset each time.
        for (int showing = 0; showing < 2; ++showing) {
            dialogs.expectModal("AnaBanca", [&](Form& w) {
                auto* record = static_cast<RecordWindow*>(&w);
                EXPECT_EQ(QApplication::focusWidget(), record->inputs().front()) << showing;
                EXPECT_TRUE(screen.contains(w.frameGeometry())) << showing;
                // The width must fit the whole title text in the window's font, and the height
                // must be at least the size hint's height.
                EXPECT_GE(w.width(), w.fontMetrics().horizontalAdvance(w.windowTitle()));
                EXPECT_GE(w.height(), w.sizeHint().height());
                // Centred on the list where the screen allows it, never off the screen.
                const QPoint centre = frmGrigliaBanche->frameGeometry().center();
                // With the list spanning x 20 to 520 from the screen's left edge, its centre is at
                // 270. A window narrower than 540 must then sit with its centre within 2 pixels of
                // that; a wider one only has to stay inside the screen.
                if (w.width() < centre.x() * 2) EXPECT_NEAR(w.frameGeometry().center().x(), centre.x(), 2);
                record->inputs().back()->setFocus();
                record->spdIndietro->click();
            });
            frmGrigliaBanche->spdAvanti->click();
        }
        frmGrigliaBanche->spdIndietro->click();
    });
}

// A command that fails is caught where it runs: the user reads an Italian
// sentence, the technician finds the statement in the log beside the archive.
TEST_F(Archives, AFailingCommandShowsAnItalianMessageAndLogsTheStatement) {
    open(*frmModPagam, [&](Form&) {
        // The table is dropped behind the dataset, so the next refresh of the list is bound to
        // fail.
        t.connection().execute("drop table ModPagamento");
        // The message wraps the driver's own error text in an Italian sentence and has an empty
        // title.
        dialogs.expectMessage("L'archivio ha segnalato un errore (no such table: ModPagamento).", "");
        frmModPagam->spdAggiorna->click();
        // Nothing must be left pending: the failure was reported exactly through the expected
        // message.
        EXPECT_EQ(dialogs.pending(), 0);
        frmModPagam->spdIndietro->click();
    });
    QFile log(Log::filePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log must contain the failed statement; the search ignores case.
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("select * from ModPagamento", Qt::CaseInsensitive));
}

// Leaving a number, date or postal-code input checks what was typed and names
// the input by its label; the Italian way of typing numbers is accepted.
TEST_F(Archives, TypedNumbersAndPostalCodesAreCheckedOnLeavingTheInput) {
    t.connection().execute("insert into Bank (Banca, Annullato) values ('Banca di prova', false)");
    t.db().Table5->requery();
    open(*frmGrigliaBanche, [&](Form&) {
        dialogs.expectModal("AnaBanca", [&](Form&) {
            // DBEdit28 is the starting balance, labelled "Saldo iniziale", and DBEdit7 is the
            // postal code, labelled "Cap".
            auto* saldo = AnaBanca->input<DBEdit>("DBEdit28");
            auto* cap = AnaBanca->input<DBEdit>("DBEdit7");
            struct Case {
                DBEdit* edit;
                const char* typed;
                const char* message;  // empty: accepted
            } cases[] = {
                {saldo, "abc", "Il campo \"Saldo iniziale\" richiede un numero: \"abc\" non è un numero valido."},
                {saldo, "1,234,5", "Il campo \"Saldo iniziale\" richiede un numero: \"1,234,5\" non è un numero valido."},
                {saldo, "1.234,5", ""},
                {cap, "123", "Il campo \"Cap\" richiede un CAP di 5 cifre: \"123\" non è valido."},
                {cap, "00185", ""},
            };
            for (const Case& c : cases) {
                SCOPED_TRACE(c.typed);
                c.edit->setFocus();
                c.edit->clear();
                QTest::keyClicks(c.edit, c.typed);
                // A message is expected only for refused input; it is registered before focus
                // leaves because the check runs when the input loses focus.
                if (*c.message) dialogs.expectMessage(QString::fromUtf8(c.message), "Messaggio di errore");
                AnaBanca->input("DBEdit1")->setFocus();
                // Events are processed so the focus change and the check it starts have run before
                // pending() is read.
                QCoreApplication::processEvents();
                EXPECT_EQ(dialogs.pending(), 0);
                if (*c.message) {
                    // Refused input stays as typed and focus goes back to it; accepted input
                    // simply lets focus move on.
                    EXPECT_EQ(c.edit->text(), c.typed);  // what was typed stays to be corrected
                    EXPECT_EQ(QApplication::focusWidget(), c.edit);
                }
            }
            AnaBanca->spdIndietro->click();
        });
        frmGrigliaBanche->spdAvanti->click();
        frmGrigliaBanche->spdIndietro->click();
    });
    // The accepted values are the last typed in each input, and they are what Indietro saved.
    EXPECT_DOUBLE_EQ(t.scalar("select SaldoInizioAnno from Bank where Banca = 'Banca di prova'").toDouble(), 1234.5);
    EXPECT_EQ(t.scalar("select Cap from Bank where Banca = 'Banca di prova'").toString(), "00185");
}

TEST_F(Archives, EnterAndArrowsMoveBetweenInputs) {
    // A bare widget with three line edits isolates InputBehaviour from any record window.
    QWidget w;
    auto* a = new QLineEdit(&w);
    auto* b = new QLineEdit(&w);
    auto* c = new QLineEdit(&w);
    for (QLineEdit* e : {a, b, c}) InputBehaviour::install(e, {});
    w.show();
    QApplication::setActiveWindow(&w);
    a->setFocus();
    // Return and the Down arrow move focus to the next input and Up to the previous one, and the
    // colours follow the focus.
    QTest::keyClick(a, Qt::Key_Return);
    EXPECT_TRUE(b->hasFocus());
    EXPECT_EQ(ControlColor(a), kBlurColor);
    EXPECT_EQ(ControlColor(b), kFocusColor);
    QTest::keyClick(b, Qt::Key_Down);
    EXPECT_TRUE(c->hasFocus());
    QTest::keyClick(c, Qt::Key_Up);
    EXPECT_TRUE(b->hasFocus());
}

}  // namespace
