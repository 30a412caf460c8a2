/*
 * Drives the services list Form2 in its two roles, as a picker and as an archive, together with
 * the service record Form3 that the list opens, through clicks and keys. Pick() and
 * OpenAsArchive() block in a modal window, so pick() and archive() queue the handler in
 * ScriptedDialogs first; record windows and messages are queued the same way before the click that
 * opens them. Results are read from shared globals such as ServicesSelection, ServicesPicked,
 * ServicesArchiveMode, ShowCancelledServices and ServicesFilterText, and from the database. The
 * fixture seeds four services: id 9 is withdrawn and has no category or department, and code A'1
 * holds an apostrophe.
 */
#include "controls.h"
#include "services_list.h"
#include "service_record.h"
#include "form_db.h"
#include "frm_categorie_prezziar.h"
#include "frm_categorie_prezziar_dett.h"
#include "frm_reparti.h"
#include "frm_reparti_dett.h"
#include "scripted_dialogs.h"
#include "test_program.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The services list in both roles and the service record, driven like a user.
class Services : public ::testing::Test {
protected:
    void SetUp() override {
        auto& c = t.connection();
        c.execute("insert into PrezziarCategorie (Id, Descrizione) values (1, 'Medicina'), (2, 'Fisco')");
        c.execute("insert into Reparti (Id, Descrizione, Numero) values (1, 'Ambulatorio', '1'), (2, 'Segreteria', '2')");
        c.execute("insert into prezziar (Id, Codice, Descrizione, Prezzo, categoria_id, categoria, Reparto, Reparto_id, "
                  "Note, Annullato) values "
                  "(3, 'A''1', 'Visita medica', 50, 1, 'Medicina', 'Ambulatorio', 1, 'prima visita', 0), "
                  "(5, 'B2', 'Visita domiciliare', 80, 1, 'Medicina', 'Ambulatorio', 1, null, 0), "
                  "(8, 'C3', 'Consulenza fiscale', 120.5, 2, 'Fisco', 'Segreteria', 2, null, 0), "
                  "(9, 'D4', 'Vecchio servizio', 10, null, null, null, null, null, 1)");
        // The three datasets are requeried so the list and the lookups see the rows just inserted.
        for (Dataset* d : {t.db().Table1, t.db().TableCategoriePrezziar, t.db().TableReparti}) d->requery();
    }

    Dataset& services() { return *t.db().Table1; }
    // Collects the descriptions of the rows currently shown; this moves the services cursor to
    // eof.
    QStringList visible() {
        QStringList out;
        for (services().first(); !services().eof(); services().next()) out << services().field("Descrizione").toString();
        return out;
    }
    // Clicks the grid row of a service, with Ctrl to add it to the selection.
    void clickService(int id, Qt::KeyboardModifiers modifiers = {}) {
        DBGrid* grid = Form2->DBGrid1;
        // Uses the record position whose Id matches as the grid row; row stays -1 if the service
        // is filtered out.
        int row = -1;
        for (int r = 0; r < services().recordCount(); ++r)
            if (services().valueAt(r, services().fieldIndex("Id")).toInt() == id) row = r;
        // A service that is not among the shown rows fails the test here, before any click.
        ASSERT_GE(row, 0) << id;
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, cell.center());
    }
    // Looks an action up by object name; the result is null if no action has that name.
    QAction* menuAction(const QString& name) { return Form2->DBGrid1->popupMenu()->findChild<QAction*>(name); }
    // Runs the picker with the handler driving the list; returns what Pick returned.
    bool pick(std::function<void()> handler) {
        // The handler is queued by value before Pick(), which returns only after the modal list
        // closes.
        dialogs.expectModal("Form2", [handler](Form&) { handler(); });
        return Form2->Pick();
    }
    void archive(std::function<void()> handler) {
        dialogs.expectModal("Form2", [handler](Form&) { handler(); });
        Form2->OpenAsArchive();
    }

    TestProgram t;
    ScriptedDialogs dialogs;
};

// Each case gives the click order and the exact clause expected: the ids appear in the order they
// were selected, joined by " or id =".
TEST_F(Services, PickerHandsBackTheChosenRowsInSelectionOrder) {
    struct Case {
        std::vector<int> clicked;  // the first a plain click, the others with Ctrl
        const char* selection;
    } cases[] = {
        {{3, 8}, "where id = 3 or id =8"},
        {{8, 3}, "where id = 8 or id =3"},
        {{5}, "where id = 5"},
    };
    for (const Case& c : cases) {
        const bool picked = pick([&] {
            // In the picker role, insert, delete and copy are disabled.
            EXPECT_FALSE(Form2->spdInserisci->isEnabled());
            EXPECT_FALSE(Form2->spdElimina->isEnabled());
            EXPECT_FALSE(Form2->spdCopia->isEnabled());
            for (size_t i = 0; i < c.clicked.size(); ++i)
                clickService(c.clicked[i], i == 0 ? Qt::NoModifier : Qt::ControlModifier);
            Form2->spdAvanti->click();
            EXPECT_FALSE(Form2->isVisible());
        });
        EXPECT_TRUE(picked);
        EXPECT_EQ(ServicesSelection, c.selection);
        EXPECT_EQ(ServicesBaseFilter, "");
        // The callers' own query over the clause.
        EXPECT_EQ(t.connection().query("SELECT * FROM prezziar " + ServicesSelection).rows.size(), qsizetype(c.clicked.size()));
    }

    // Without a selected row the current row is the choice, never an earlier clause.
    EXPECT_TRUE(pick([&] {
        services().locate("Id", 8);
        Form2->DBGrid1->clearSelection();
        Form2->DBGrid1DblClick();
    }));
    EXPECT_EQ(ServicesSelection, "where id = 8");

    // "Indietro" confirms nothing.
    EXPECT_FALSE(pick([&] {
        clickService(3);
        Form2->spdIndietro->click();
    }));
    // Indietro leaves ServicesPicked false, and pick() returned false.
    EXPECT_FALSE(ServicesPicked);
}

TEST_F(Services, PickerSearchRunsOnCercaAndEnterAndHidesWithdrawnServices) {
    pick([&] {
        // The picker starts filtered on "annullato = false", which hides service 9, so three rows
        // are shown.
        EXPECT_EQ(services().filter(), "annullato = false");
        EXPECT_EQ(services().recordCount(), 3);
        QTest::keyClicks(Form2->search("Edit2"), "vis");
        EXPECT_EQ(services().recordCount(), 3);  // nothing happens before "cerca"
        QLineEdit* code = Form2->search("Edit1");
        QTest::keyClicks(code, "A'1");
        code->setFocus();
        QTest::keyClick(code, Qt::Key_Return);
        // The terms are joined by "and" in box order, Descrizione then Codice, between two copies
        // of the base term; each search text gets "*" and has its apostrophe doubled.
        const QString expected = "annullato = false and Descrizione like 'vis*' and Codice like 'A''1*' and annullato = false";
        EXPECT_EQ(services().filter(), expected);
        EXPECT_EQ(ServicesFilterText, expected);
        EXPECT_EQ(visible(), QStringList({"Visita medica"}));
        // Enter in the code box ran the search and did not move focus on.
        EXPECT_TRUE(code->hasFocus());  // Enter searched instead of moving on

        // "*" adds no term; the category box searches the copied description.
        code->setText("*");
        Form2->search("Edit2")->clear();
        QTest::keyClicks(Form2->search("Edit10"), "fis");
        Form2->BitBtn2->click();
        // Edit10 searches the service's categoria column, the description copied from the
        // category, and not the category key.
        EXPECT_EQ(services().filter(), "annullato = false and categoria like 'fis*' and annullato = false");
        EXPECT_EQ(visible(), QStringList({"Consulenza fiscale"}));

        // BitBtn3 empties every search box and puts the filter back to the base term.
        Form2->BitBtn3->click();
        for (const char* box : {"Edit2", "Edit1", "Edit6", "Edit10"}) EXPECT_EQ(Form2->search(box)->text(), "") << box;
        EXPECT_EQ(services().filter(), "annullato = false");
        Form2->spdIndietro->click();
    });
}

TEST_F(Services, ArchiveShowsEveryServiceAndRestoresTheFilterAfter) {
    // Text left in Edit6 before opening shows that the archive clears the boxes each time it
    // opens.
    Form2->search("Edit6")->setText("old text");  // each opening starts from empty boxes
    archive([&] {
        EXPECT_TRUE(ServicesArchiveMode);
        EXPECT_TRUE(ShowCancelledServices);
        EXPECT_TRUE(Form2->spdInserisci->isEnabled());
        EXPECT_TRUE(Form2->spdCopia->isEnabled());
        EXPECT_EQ(Form2->search("Edit6")->text(), "");
        // The archive applies no withdrawn filter, so all four services show, id 9 included.
        EXPECT_EQ(services().recordCount(), 4);
        QTest::keyClicks(Form2->search("Edit2"), "*");
        Form2->BitBtn2->click();
        // In the archive "*" adds no term, and with no base term the filter stays empty.
        EXPECT_EQ(services().filter(), "");
        EXPECT_EQ(services().recordCount(), 4);
        QTest::keyClicks(Form2->search("Edit6"), "prima");
        Form2->BitBtn2->click();
        EXPECT_EQ(services().filter(), "Note like 'prima*'");

        // Title clicks: ascending, then descending.
        Form2->BitBtn3->click();
        QHeaderView* header = Form2->DBGrid1->horizontalHeader();
        // A point 5 pixels inside the left edge of column 2's header section, the price column.
        const int price = header->sectionPosition(2) + 5;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(price, 5));
        EXPECT_EQ(services().sort(), "Prezzo ASC");
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(price, 5));
        // The second click on the same title reverses the order, so the 120.5 service comes first.
        EXPECT_EQ(services().sort(), "Prezzo DESC");
        EXPECT_EQ(visible().first(), "Consulenza fiscale");
        Form2->spdIndietro->click();
    });
    // Closing the archive clears both flags, turns insert off again and restores the filter
    // "Annullato = 0".
    EXPECT_FALSE(ServicesArchiveMode);
    EXPECT_FALSE(ShowCancelledServices);
    EXPECT_FALSE(Form2->spdInserisci->isEnabled());
    EXPECT_EQ(services().filter(), "Annullato = 0");
    EXPECT_EQ(services().recordCount(), 3);
}

TEST_F(Services, AddAsksForPriceThenDescriptionAndAppliesTheDefaults) {
    // A Personalizzazioni row gives prezziar.Note a default of "da verificare" for new rows.
    t.connection().execute("insert into Personalizzazioni (NomeTabella, NomeCampo, Tipo, Valore) values "
                           "('prezziar', 'Note', 't', 'da verificare')");
    t.db().TablePersonalizzazioni->requery();
    qint64 newId = 0;
    archive([&] {
        QTest::keyClicks(Form2->search("Edit2"), "zzz");
        Form2->BitBtn2->click();
        // Queued before the insert click below; the record opens on the new row, on page 0.
        dialogs.expectModal("Form3", [&](Form&) {
            EXPECT_TRUE(Form3->spdAnnulla->isVisible());
            EXPECT_EQ(Form3->currentPage(), 0);
            newId = services().field("Id").toLongLong();
            EXPECT_EQ(services().field("DataInserimento").toDate(), QDate::currentDate());
            EXPECT_EQ(services().field("Note").toString(), "da verificare");
            EXPECT_FALSE(Form3->input<DBCheckBox>("DBCheckBox1")->isChecked());

            // Both missing: only the price is reported.
            dialogs.expectMessage("Attenzione manca il Prezzo", "Messaggio di errore");
            Form3->spdIndietro->click();
            EXPECT_TRUE(Form3->isVisible());
            EXPECT_TRUE(Form3->ServiceSaveFailed);
            auto* price = Form3->input<DBEdit>("DBEdit3");
            EXPECT_EQ(QApplication::focusWidget(), price);
            QTest::keyClicks(price, "12.5");
            // After the text "12.5" is typed, the box shows "12.5".
            EXPECT_EQ(price->text(), "12.5");  // a lone "." is read as the decimal comma

            dialogs.expectMessage("Attenzione manca la Descrizione", "Messaggio di errore");
            Form3->spdIndietro->click();
            EXPECT_TRUE(Form3->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), Form3->input("DBEdit2"));
            QTest::keyClicks(Form3->input("DBEdit2"), "Ecografia");
            // With both fields set, the third Indietro saves and closes the record.
            Form3->spdIndietro->click();
            EXPECT_FALSE(Form3->isVisible());
        });
        Form2->spdInserisci->click();
        // Adding cleared the search that had emptied the list, so the new row can show.
        EXPECT_EQ(Form2->search("Edit2")->text(), "");  // "Aggiungi" ran "reset"
        EXPECT_FALSE(Form3->spdAnnulla->isVisible());
        EXPECT_EQ(services().field("Descrizione").toString(), "Ecografia");
        Form2->spdIndietro->click();
    });
    // The new id is above 9, the highest seeded id.
    ASSERT_GT(newId, 9);
    // Leaving the archive after the insert sets ServicesSelection to the new service.
    EXPECT_EQ(ServicesSelection, "where id = " + QString::number(newId));
    const QueryResult row = t.connection().query("select * from prezziar where Id = " + QString::number(newId));
    ASSERT_EQ(row.rows.size(), 1);
    EXPECT_EQ(row.value(0, "Descrizione").toString(), "Ecografia");
    EXPECT_DOUBLE_EQ(row.value(0, "Prezzo").toDouble(), 12.5);
    EXPECT_EQ(row.value(0, "Note").toString(), "da verificare");
    EXPECT_EQ(row.value(0, "Annullato").toInt(), 0);
}

// AddService opens the record without the list; answering No keeps it open, and Yes closes it
// without saving, so the count stays at four.
TEST_F(Services, DirectAddWithoutTheListCanBeCancelled) {
    dialogs.expectModal("Form3", [&](Form&) {
        EXPECT_TRUE(Form3->spdAnnulla->isVisible());
        dialogs.expectMessage("Sei sicuro di voler annullare l'inserimento ?", "Messaggio di avviso", MsgAnswer::No);
        Form3->spdAnnulla->click();
        EXPECT_TRUE(Form3->isVisible());
        dialogs.expectMessage("Sei sicuro di voler annullare l'inserimento ?", "Messaggio di avviso", MsgAnswer::Yes);
        Form3->spdAnnulla->click();
        EXPECT_FALSE(Form3->isVisible());
    });
    Form2->AddService();
    EXPECT_FALSE(ServicesArchiveMode);
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_EQ(t.scalar("select count(*) from prezziar").toInt(), 4);
}

// The suffix "(COPIA)", seven characters, is appended directly: 245 + 7 = 252. A 246-character
// description is copied unchanged.
TEST_F(Services, CopyAppendsCopiaOnlyBelow246Characters) {
    struct Case {
        int length;
        int copiedLength;
    } cases[] = {{245, 252}, {246, 246}};
    for (const Case& c : cases) {
        const QString description(c.length, u'x');
        // The description is built only from 'x' characters, so it can be placed straight into the
        // SQL.
        t.connection().execute("update prezziar set Descrizione = '" + description + "' where Id = 8");
        services().requery();
        archive([&] {
            ASSERT_TRUE(services().locate("Id", 8));
            dialogs.expectModal("Form3", [&](Form&) {
                EXPECT_FALSE(Form3->spdAnnulla->isVisible());
                EXPECT_FALSE(Form3->ServiceRecordModified);
                // The record is opened on the new copy and not on service 8, and it starts
                // unmodified.
                EXPECT_GT(services().field("Id").toInt(), 9);  // on the copy
                Form3->spdIndietro->click();
            });
            Form2->spdCopia->click();
            Form2->spdIndietro->click();
        });
        // The copy is the row with the highest Id.
        const QueryResult copy = t.connection().query("select * from prezziar where Id = (select max(Id) from prezziar)");
        ASSERT_EQ(copy.rows.size(), 1);
        const QString copied = copy.value(0, "Descrizione").toString();
        EXPECT_EQ(copied.size(), c.copiedLength) << c.length;
        EXPECT_TRUE(copied.startsWith(description));
        EXPECT_EQ(copied.endsWith("(COPIA)"), c.length == 245);
        // The copy keeps code, price, category, department and both keys, and takes today's date
        // as its insertion date.
        EXPECT_EQ(copy.value(0, "Codice").toString(), "C3");
        EXPECT_DOUBLE_EQ(copy.value(0, "Prezzo").toDouble(), 120.5);
        EXPECT_EQ(copy.value(0, "categoria").toString(), "Fisco");
        EXPECT_EQ(copy.value(0, "categoria_id").toInt(), 2);
        EXPECT_EQ(copy.value(0, "Reparto").toString(), "Segreteria");
        EXPECT_EQ(copy.value(0, "Reparto_id").toInt(), 2);
        EXPECT_EQ(copy.value(0, "DataInserimento").toDate(), QDate::currentDate());
    }
    // Four seeded rows plus one copy per case makes six.
    EXPECT_EQ(t.scalar("select count(*) from prezziar").toInt(), 6);
}

TEST_F(Services, DeleteCountAndSelectAllWorkOnTheRowsShown) {
    archive([&] {
        // An empty list: no question, no record window, no count.
        QTest::keyClicks(Form2->search("Edit2"), "zzz");
        Form2->BitBtn2->click();
        ASSERT_TRUE(services().isEmpty());
        Form2->spdElimina->click();
        Form2->spdAvanti->click();
        Form2->spdCopia->click();
        menuAction("Contarecords1")->trigger();

        Form2->BitBtn3->click();
        // After reset the count message reports all four rows of the archive.
        dialogs.expectMessage("4", "Numero dei records");
        menuAction("Contarecords1")->trigger();

        // Only the current row goes, whatever else is selected.
        clickService(5);
        clickService(3, Qt::ControlModifier);
        dialogs.expectMessage("Sei sicuro di voler eliminare l'articolo", "Messaggio di avviso", MsgAnswer::No);
        Form2->spdElimina->click();
        EXPECT_EQ(services().recordCount(), 4);
        dialogs.expectMessage("Sei sicuro di voler eliminare l'articolo", "Messaggio di avviso", MsgAnswer::Yes);
        Form2->spdElimina->click();
        EXPECT_EQ(services().recordCount(), 3);

        // Starts from the last row to show that Seleziona Tutti moves back to row 0 and selects
        // all three rows.
        services().last();
        menuAction("SelezionaTutti1")->trigger();
        EXPECT_EQ(services().recNo(), 0);
        EXPECT_EQ(Form2->DBGrid1->selectedCount(), 3);
        Form2->spdIndietro->click();
    });
    // Only service 3 is gone, leaving three rows.
    EXPECT_EQ(t.scalar("select count(*) from prezziar where Id = 3").toInt(), 0);
    EXPECT_EQ(t.scalar("select count(*) from prezziar").toInt(), 3);
}

TEST_F(Services, LayoutMenuCarriesTheListCommandsAndSavesUnderForm2Griglia) {
    QStringList names;
    for (QAction* a : Form2->DBGrid1->popupMenu()->actions()) names << a->objectName() + "=" + a->text();
    EXPECT_EQ(names, QStringList({"SelezionaTutti1=Seleziona Tutti", "SalvaGriglia1=Salva Griglia",
                                  "eliminacolonna1=Elimina colonna", "ResetColonne1=Reset Griglia",
                                  "Contarecords1=Conta records"}));
    // Dropping column 3 before saving leaves the three stored names, which are saved for computer
    // PC1 under Form2_Griglia.
    Form2->DBGrid1->setSelectedColumn(3);
    menuAction("eliminacolonna1")->trigger();
    menuAction("SalvaGriglia1")->trigger();
    EXPECT_EQ(t.scalar("select CampiUtente from Griglie where NomeComputer = 'PC1' and NomeGriglia = 'Form2_Griglia'")
                  .toString(),
              "Codice|Descrizione|Prezzo|");
    menuAction("ResetColonne1")->trigger();
    // Reset brings back all four columns.
    EXPECT_EQ(Form2->DBGrid1->columnCount(), 4);
}

// The service record: lookups with their copies, the check box, the small buttons.
TEST_F(Services, LookupsKeepTheirCopiedColumnsInStep) {
    archive([&] {
        services().locate("Id", 5);
        dialogs.expectModal("Form3", [&](Form&) {
            EXPECT_FALSE(Form3->ServiceRecordModified);
            auto* category = Form3->input<DBLookupComboBox>("DBLookupComboBox10");
            auto* department = Form3->input<DBLookupComboBox>("DBLookupComboBox5");
            EXPECT_EQ(category->text(), "Medicina");
            category->setFocus();
            // Typing "Fis" picks Fisco, which sets categoria_id 2 and categoria "Fisco" and marks
            // the record modified.
            QTest::keyClicks(category, "Fis");
            EXPECT_TRUE(Form3->ServiceRecordModified);
            EXPECT_EQ(services().field("categoria_id").toInt(), 2);
            EXPECT_EQ(services().field("categoria").toString(), "Fisco");
            department->setFocus();
            QTest::keyClicks(department, "Seg");
            EXPECT_EQ(services().field("Reparto").toString(), "Segreteria");
            EXPECT_EQ(services().field("Reparto_id").toInt(), 2);
            Form3->spdIndietro->click();
            EXPECT_FALSE(Form3->isVisible());
        });
        // Avanti opens the record on the current row, here service 5.
        Form2->spdAvanti->click();

        services().locate("Id", 3);
        dialogs.expectModal("Form3", [&](Form&) {
            auto* category = Form3->input<DBLookupComboBox>("DBLookupComboBox10");
            auto* department = Form3->input<DBLookupComboBox>("DBLookupComboBox5");
            category->setFocus();
            // Delete clears the category lookup and Backspace clears the department; the checks
            // below show both keys and both copies end up null.
            QTest::keyClick(category, Qt::Key_Delete);
            EXPECT_TRUE(Form3->ServiceRecordModified);
            EXPECT_EQ(category->text(), "");
            department->setFocus();
            QTest::keyClick(department, Qt::Key_Backspace);
            Form3->spdIndietro->click();
        });
        // A double click opens the record in the same way as Avanti.
        Form2->DBGrid1DblClick();
        Form2->spdIndietro->click();
    });
    const QueryResult rows = t.connection().query(
        "select categoria, categoria_id, Reparto, Reparto_id from prezziar where Id in (3, 5) order by Id");
    ASSERT_EQ(rows.rows.size(), 2);
    // Row 0 is service 3, the one whose lookups were cleared.
    for (const char* column : {"categoria", "categoria_id", "Reparto", "Reparto_id"})
        EXPECT_TRUE(rows.value(0, column).isNull()) << column;
    EXPECT_EQ(rows.value(1, "categoria").toString(), "Fisco");
    EXPECT_EQ(rows.value(1, "categoria_id").toInt(), 2);
    EXPECT_EQ(rows.value(1, "Reparto").toString(), "Segreteria");
    EXPECT_EQ(rows.value(1, "Reparto_id").toInt(), 2);
}

// The check box is left out of tab focus; clicking it marks the record modified and saves
// Annullato = 1.
TEST_F(Services, TogglingOnlyAnnullatoIsSaved) {
    archive([&] {
        services().locate("Id", 8);
        dialogs.expectModal("Form3", [&](Form&) {
            auto* box = Form3->input<DBCheckBox>("DBCheckBox1");
            EXPECT_EQ(box->focusPolicy() & Qt::TabFocus, 0);
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
            EXPECT_TRUE(box->isChecked());
            EXPECT_TRUE(Form3->ServiceRecordModified);
            Form3->spdIndietro->click();
        });
        Form2->spdAvanti->click();
        Form2->spdIndietro->click();
    });
    EXPECT_EQ(t.scalar("select Annullato from prezziar where Id = 8").toInt(), 1);
}

TEST_F(Services, SmallButtonsOpenTheServicesCategoryAndAddDepartments) {
    // The category was renamed after the service took its copy: the key still finds it.
    t.connection().execute("update PrezziarCategorie set Descrizione = 'Medicina generale' where Id = 1");
    t.db().TableCategoriePrezziar->requery();
    archive([&] {
        services().locate("Id", 3);
        dialogs.expectModal("Form3", [&](Form&) {
            dialogs.expectModal("frmCategoriePrezziarDett", [&](Form&) {
                // The category window is opened on the service's category_id 1, and in edit mode
                // Annulla is hidden.
                EXPECT_EQ(t.db().TableCategoriePrezziar->field("Id").toInt(), 1);
                EXPECT_FALSE(frmCategoriePrezziarDett->spdAnnulla->isVisible());
                frmCategoriePrezziarDett->spdIndietro->click();
            });
            Form3->SpeedButton13->click();

            dialogs.expectModal("frmRepartiDett", [&](Form&) {
                // The department button opens a new department in insert mode, where Annulla is
                // visible.
                EXPECT_TRUE(frmRepartiDett->spdAnnulla->isVisible());
                QTest::keyClicks(frmRepartiDett->input("DBEdit2"), "Laboratorio");
                frmRepartiDett->spdIndietro->click();
            });
            Form3->SpeedButton3->click();
            EXPECT_TRUE(t.db().TableReparti->locate("Descrizione", "Laboratorio"));
            // The new department is added but not given to the service, so the lookup still shows
            // Ambulatorio.
            EXPECT_EQ(Form3->input<DBLookupComboBox>("DBLookupComboBox5")->text(), "Ambulatorio");  // not assigned
            Form3->spdIndietro->click();
        });
        Form2->spdAvanti->click();

        // A service without a department opens none.
        services().locate("Id", 9);
        dialogs.expectModal("Form3", [&](Form&) {
            Form3->SpeedButton4->click();
            Form3->SpeedButton13->click();
            Form3->spdIndietro->click();
        });
        Form2->spdAvanti->click();
        Form2->spdIndietro->click();
    });
    // The department added from the record is stored with Numero "1".
    EXPECT_EQ(t.scalar("select Numero from Reparti where Descrizione = 'Laboratorio'").toString(), "1");
    EXPECT_EQ(t.scalar("select Reparto from prezziar where Id = 3").toString(), "Ambulatorio");
}

}  // namespace
