/*
 * Drives the service-category and department archive windows the way a user would, each test on a
 * fresh TestProgram, and checks both what the windows show and what reaches the database. Each
 * fixture seeds rows straight through the connection in SetUp, then requeries the dataset so the
 * windows see them. ScriptedDialogs scripts the run: expectModal registers a handler that runs
 * when that window opens modally, expectMessage the awaited text and answer of the next message,
 * and showModal opens the outer list. Handlers end with the back button (spdIndietro), which saves
 * the record or refuses with a message, so the database checks come after showModal returns.
 */
#include "controls.h"
#include "form_db.h"
#include "frm_categorie_prezziar.h"
#include "frm_categorie_prezziar_dett.h"
#include "frm_reparti.h"
#include "frm_reparti_dett.h"
#include "scripted_dialogs.h"
#include "test_program.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Five categories: 2 sits under 1, and two unrelated rows share the name "Doppia", so the tests
// can tell a choice by key from a choice by text.
class Categories : public ::testing::Test {
protected:
    void SetUp() override {
        // Explicit ids let the tests locate and check rows by number; a null parent_id means no
        // higher category.
        t.connection().execute("insert into PrezziarCategorie (Id, Descrizione, parent_id) values "
                               "(1, 'Visite', null), (2, 'Specialistiche', 1), (3, 'Analisi', null), "
                               "(4, 'Doppia', null), (5, 'Doppia', null)");
        // Rows inserted through the connection stay out of the dataset until it is requeried.
        categories().requery();
    }
    Dataset& categories() { return *t.db().TableCategoriePrezziar; }
    // Texts of the higher-category box in order, including its empty first entry for "no higher
    // category".
    QStringList items() {
        QStringList out;
        for (int i = 0; i < dett()->ComboBox1->count(); ++i) out << dett()->ComboBox1->itemText(i);
        return out;
    }
    TfrmCategoriePrezziarDett* dett() { return frmCategoriePrezziarDett; }
    // Opens the list, moves to a category and shows its record with the handler.
    void editCategory(int id, std::function<void()> handler) {
        // The record handler is registered before the forward button (spdAvanti) opens the record
        // of the current row, so the record's modal loop finds it. The back button then closes the
        // list, and showModal at the end returns only after both windows have run.
        dialogs.expectModal("frmCategoriePrezziar", [&](Form&) {
            ASSERT_TRUE(categories().locate("Id", id));
            dialogs.expectModal("frmCategoriePrezziarDett", [&](Form&) { handler(); });
            frmCategoriePrezziar->spdAvanti->click();
            frmCategoriePrezziar->spdIndietro->click();
        });
        dialogs.showModal(*frmCategoriePrezziar);
    }
    // A 20x10 picture in the test folder; the tests check that size to see that it was read.
    // Returns the absolute path that the picture dialog is scripted to return.
    QString writePicture(const QString& name) {
        const QString path = QDir(t.folder()).absoluteFilePath(name);
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }

    TestProgram t;
    ScriptedDialogs dialogs;
};

TEST_F(Categories, HigherCategoryBoxNeverOffersTheCategoryItself) {
    editCategory(2, [&] {
        // Category 2 is left out, both rows named "Doppia" remain, and the texts come sorted after
        // the empty entry.
        EXPECT_EQ(items(), QStringList({"", "Analisi", "Doppia", "Doppia", "Visite"}));
        EXPECT_EQ(dett()->ComboBox1->currentText(), "Visite");
        // Showing the current higher category must not count as an edit.
        EXPECT_FALSE(dett()->modified);
        // Delete goes back to no higher category.
        dett()->ComboBox1->setFocus();
        // The Delete key selects the empty first entry and marks the record modified.
        QTest::keyClick(dett()->ComboBox1, Qt::Key_Delete);
        EXPECT_EQ(dett()->ComboBox1->currentIndex(), 0);
        EXPECT_TRUE(dett()->modified);
        dett()->spdIndietro->click();
        EXPECT_FALSE(dett()->isVisible());
    });
    // The save on the back button wrote a null parent.
    EXPECT_TRUE(t.scalar("select parent_id from PrezziarCategorie where Id = 2").isNull());

    // A namesake elsewhere is offered; choosing it never names the category itself.
    editCategory(4, [&] {
        // Category 4 sees only the other "Doppia". Index 2 of "", Analisi, Doppia, Specialistiche,
        // Visite is that row, id 5, which the check below expects as parent_id.
        EXPECT_EQ(items(), QStringList({"", "Analisi", "Doppia", "Specialistiche", "Visite"}));
        dett()->ComboBox1->setCurrentIndex(2);
        // setCurrentIndex alone does not emit activated (Qt emits it only for a user's choice), so
        // the test emits it to act as the user and mark the record modified.
        emit dett()->ComboBox1->activated(2);
        EXPECT_TRUE(dett()->modified);
        dett()->spdIndietro->click();
    });
    EXPECT_EQ(t.scalar("select parent_id from PrezziarCategorie where Id = 4").toInt(), 5);

    editCategory(3, [&] {
        EXPECT_EQ(dett()->ComboBox1->currentText(), "");
        // findText returns the first match; "Specialistiche" occurs only once, so the parent
        // becomes id 2.
        dett()->ComboBox1->setCurrentIndex(dett()->ComboBox1->findText("Specialistiche"));
        emit dett()->ComboBox1->activated(dett()->ComboBox1->currentIndex());
        dett()->spdIndietro->click();
    });
    EXPECT_EQ(t.scalar("select parent_id from PrezziarCategorie where Id = 3").toInt(), 2);
}

// The higher category is kept by key, and a category never ends up below
// itself: its own sub-categories are not offered, and one that another
// workstation moved below it meanwhile is refused at the save.
TEST_F(Categories, HigherCategoryIsChosenByKeyAndNeverMakesALoop) {
    editCategory(3, [&] {
        // findData looks the row up by its key, 5, the second "Doppia". ASSERT_GT excludes both
        // the empty entry (index 0) and a missed search (-1).
        const int second = dett()->ComboBox1->findData(5);
        ASSERT_GT(second, 0);
        EXPECT_EQ(dett()->ComboBox1->itemText(second), "Doppia");
        dett()->ComboBox1->setCurrentIndex(second);
        emit dett()->ComboBox1->activated(second);
        dett()->spdIndietro->click();
    });
    EXPECT_EQ(t.scalar("select parent_id from PrezziarCategorie where Id = 3").toInt(), 5);
    editCategory(3, [&] {
        // Reopened, the box selects the saved parent by its key, not by its text.
        EXPECT_EQ(dett()->ComboBox1->currentData().toInt(), 5);
        dett()->spdIndietro->click();
    });

    // Visite > Specialistiche: Visite is offered neither itself nor Specialistiche.
    editCategory(1, [&] {
        // Category 1 is offered neither itself nor its sub-category Specialistiche (2).
        EXPECT_EQ(items(), QStringList({"", "Analisi", "Doppia", "Doppia"}));
        const int analisi = dett()->ComboBox1->findText("Analisi");
        dett()->ComboBox1->setCurrentIndex(analisi);
        emit dett()->ComboBox1->activated(analisi);
        // Meanwhile Analisi is put below Specialistiche elsewhere.
        t.connection().execute("update PrezziarCategorie set parent_id = 2 where Id = 3");
        dialogs.expectMessage("Una categoria non può stare sotto sé stessa né sotto una sua sottocategoria: "
                              "scegli un'altra categoria superiore.",
                              "Messaggio di errore");
        dett()->spdIndietro->click();
        // The refused save keeps the record open, sets saveFailed and puts the focus on the box,
        // as the next checks show.
        EXPECT_TRUE(dett()->isVisible());
        EXPECT_TRUE(dett()->saveFailed);
        EXPECT_EQ(QApplication::focusWidget(), dett()->ComboBox1);
        // Back on the empty entry, the save goes through and parent_id stays null.
        dett()->ComboBox1->setCurrentIndex(0);
        dett()->spdIndietro->click();
        EXPECT_FALSE(dett()->isVisible());
    });
    EXPECT_TRUE(t.scalar("select parent_id from PrezziarCategorie where Id = 1").isNull());
}

TEST_F(Categories, AddedCategoryNeedsADescriptionAndKeepsItsChosenPicture) {
    const QString picture = writePicture("logo.png");
    // A PNG under a .JPG name: the content decides how it is read.
    const QString misnamed = writePicture("photo.JPG");
    dialogs.expectModal("frmCategoriePrezziar", [&](Form&) {
        dialogs.expectModal("frmCategoriePrezziarDett", [&](Form&) {
            // A new record shows the cancel button (spdAnnulla) and starts without a picture.
            EXPECT_TRUE(dett()->spdAnnulla->isVisible());
            EXPECT_TRUE(dett()->picture().isNull());
            EXPECT_EQ(items().first(), "");
            // The empty entry plus the five seeded categories.
            EXPECT_EQ(items().size(), 6);  // every other category
            dialogs.expectMessage("Attenzione manca la Descrizione", "Messaggio di Errore");
            dett()->spdIndietro->click();
            EXPECT_TRUE(dett()->isVisible());
            // Without a description the save is refused and the focus goes to the description
            // input.
            EXPECT_EQ(QApplication::focusWidget(), dett()->input("DBEdit2"));

            dialogs.expectPicture(misnamed);
            dett()->Button4->click();
            // The 20x10 size proves that the picture under the .JPG name was read.
            EXPECT_EQ(dett()->picture().size(), QSize(20, 10));
            dialogs.expectPicture(picture);
            dett()->Button4->click();
            // The chosen path is kept in the picture input DBEdit16 and saved to Immagine.
            EXPECT_EQ(dett()->input<DBEdit>("DBEdit16")->text(), picture);
            // The scripted dialog returns an empty path, as when the user cancels.
            dialogs.expectPicture("");  // cancelled: the chosen one stays
            dett()->Button4->click();
            QTest::keyClicks(dett()->input("DBEdit2"), "Terapie");
            dett()->spdIndietro->click();
            EXPECT_FALSE(dett()->isVisible());
        });
        frmCategoriePrezziar->spdInserisci->click();
        frmCategoriePrezziar->spdIndietro->click();
    });
    dialogs.showModal(*frmCategoriePrezziar);
    const QueryResult row = t.connection().query("select * from PrezziarCategorie where Descrizione = 'Terapie'");
    ASSERT_EQ(row.rows.size(), 1);
    // The path of the second picture chosen is saved, unchanged by the cancelled third choice.
    EXPECT_EQ(row.value(0, "Immagine").toString(), picture);
    EXPECT_TRUE(row.value(0, "parent_id").isNull());

    // Shown again with its picture; a click opens the file.
    editCategory(row.value(0, "Id").toInt(), [&] {
        EXPECT_FALSE(dett()->picture().isNull());
        // A click on the picture hands its file to the system, which the test program records in
        // t.system().opened().
        QTest::mouseClick(dett()->Image1, Qt::LeftButton);
        dett()->spdIndietro->click();
    });
    EXPECT_EQ(t.system().opened(), QStringList({picture}));

    // A path typed by hand that does not exist: no picture, no message, nothing opened.
    t.connection().execute("update PrezziarCategorie set Immagine = '/nessuna/cartella/foto.png' where Id = 1");
    categories().requery();
    editCategory(1, [&] {
        EXPECT_TRUE(dett()->picture().isNull());
        QTest::mouseClick(dett()->Image1, Qt::LeftButton);
        dett()->spdIndietro->click();
    });
    // Still the one file from before: the missing path opened nothing.
    EXPECT_EQ(t.system().opened().size(), 1);
}

// Category 1 is unused, so the usual question comes up. After the deletion, its sub-category 2
// still has parent_id 1.
TEST_F(Categories, DeleteAsksAndLeavesSubCategoriesAsTheyWere) {
    dialogs.expectModal("frmCategoriePrezziar", [&](Form&) {
        categories().locate("Id", 1);
        dialogs.expectMessage("Sei sicuro di voler eliminare la Categoria?", "Messaggio di avviso", MsgAnswer::Yes);
        frmCategoriePrezziar->spdElimina->click();
        frmCategoriePrezziar->spdIndietro->click();
    });
    dialogs.showModal(*frmCategoriePrezziar);
    EXPECT_EQ(t.scalar("select count(*) from PrezziarCategorie where Id = 1").toInt(), 0);
    EXPECT_EQ(t.scalar("select parent_id from PrezziarCategorie where Id = 2").toInt(), 1);
}

// One department, number '3', used by one service (a prezziar row) both through the copied text
// Reparto and through the key Reparto_id.
class Departments : public ::testing::Test {
protected:
    void SetUp() override {
        t.connection().execute("insert into Reparti (Id, Descrizione, Numero) values (1, 'Ambulatorio', '3')");
        t.connection().execute("insert into prezziar (Id, Descrizione, Reparto, Reparto_id) values (1, 'Visita', 'Ambulatorio', 1)");
        t.db().TableReparti->requery();
    }
    TestProgram t;
    ScriptedDialogs dialogs;
};

TEST_F(Departments, NewDepartmentStartsWithNumberOneAndNeedsADescription) {
    dialogs.expectModal("frmReparti", [&](Form&) {
        frmReparti->search("Edit1")->setText("Amb");
        dialogs.expectModal("frmRepartiDett", [&](Form&) {
            // The number starts at "1" regardless of the existing department's '3'.
            EXPECT_EQ(frmRepartiDett->input<DBEdit>("DBEdit3")->text(), "1");
            EXPECT_EQ(frmRepartiDett->input<DBEdit>("DBEdit2")->text(), "");
            dialogs.expectMessage("Attenzione manca la Descrizione", "Messaggio di Errore");
            frmRepartiDett->spdIndietro->click();
            EXPECT_TRUE(frmRepartiDett->isVisible());
            QTest::keyClicks(frmRepartiDett->input("DBEdit2"), "Laboratorio");
            frmRepartiDett->spdIndietro->click();
        });
        frmReparti->spdInserisci->click();
        // The insertion cleared the "Amb" search, and after the save the list stands on the new
        // row.
        EXPECT_EQ(t.db().TableReparti->filter(), "");
        EXPECT_EQ(t.db().TableReparti->field("Descrizione").toString(), "Laboratorio");
        frmReparti->spdIndietro->click();
    });
    dialogs.showModal(*frmReparti);
    EXPECT_EQ(t.scalar("select Numero from Reparti where Descrizione = 'Laboratorio'").toString(), "1");
}

// A rename reaches the copied description of every service referring to the
// department by key, also the service being edited in the services record.
TEST_F(Departments, RenameReachesTheServicesThatReferToIt) {
    // Service 2 has stale text but key 1, so the rename must follow the key. Service 3 has the
    // same text, 'Ambulatorio', but key 2, so it must stay as it is.
    t.connection().execute("insert into Reparti (Id, Descrizione, Numero) values (2, 'Segreteria', '1')");
    t.connection().execute("insert into prezziar (Id, Descrizione, Reparto, Reparto_id) values "
                           "(2, 'Certificato', 'vecchio testo', 1), (3, 'Iscrizione', 'Ambulatorio', 2)");
    t.db().TableReparti->requery();
    Dataset& services = *t.db().Table1;
    services.requery();
    ASSERT_TRUE(services.locate("Id", 2));
    // Service 2 is left in edit in the services dataset with an unsaved note, to check that the
    // rename updates the open edit without losing what was typed.
    services.edit();
    services.setField("Note", "in corso");

    dialogs.expectModal("frmReparti", [&](Form&) {
        ASSERT_TRUE(t.db().TableReparti->locate("Id", 1));
        dialogs.expectModal("frmRepartiDett", [&](Form&) {
            auto* name = frmRepartiDett->input<DBEdit>("DBEdit2");
            name->selectAll();
            QTest::keyClicks(name, "Ambulatorio Nord");
            frmRepartiDett->spdIndietro->click();
            EXPECT_FALSE(frmRepartiDett->isVisible());
        });
        // Opens the record of department 1.
        frmReparti->spdAvanti->click();
        frmReparti->spdIndietro->click();
    });
    dialogs.showModal(*frmReparti);
    QueryResult rows = t.connection().query("select Id, Reparto from prezziar order by Id");
    EXPECT_EQ(rows.value(0, "Reparto").toString(), "Ambulatorio Nord");
    EXPECT_EQ(rows.value(1, "Reparto").toString(), "Ambulatorio Nord");
    EXPECT_EQ(rows.value(2, "Reparto").toString(), "Ambulatorio");  // another department's namesake text
    // The service being edited shows the new text and keeps what was typed.
    EXPECT_EQ(services.state(), Dataset::State::Edit);
    EXPECT_EQ(services.field("Reparto").toString(), "Ambulatorio Nord");
    EXPECT_EQ(services.field("Note").toString(), "in corso");
    services.post();
    EXPECT_EQ(t.scalar("select Reparto from prezziar where Id = 2").toString(), "Ambulatorio Nord");
}

// The rename and its copies apply together: when either write is refused,
// neither is kept and the window stays open on the typed name.
TEST_F(Departments, RenameAndCopiesApplyTogetherOrNotAtAll) {
    // The trigger aborts every update on that table, first on the services, then on the
    // departments, so a failure is tried at each of the two writes.
    for (const char* refused : {"prezziar", "Reparti"}) {
        SCOPED_TRACE(refused);
        t.connection().execute(QStringLiteral("create trigger Rifiuta before update on %1 "
                                              "begin select raise(abort, 'bloccato'); end")
                                   .arg(refused));
        dialogs.expectModal("frmReparti", [&](Form&) {
            ASSERT_TRUE(t.db().TableReparti->locate("Id", 1));
            dialogs.expectModal("frmRepartiDett", [&](Form&) {
                auto* name = frmRepartiDett->input<DBEdit>("DBEdit2");
                name->selectAll();
                QTest::keyClicks(name, "Ambulatorio Nord");
                dialogs.expectMessage("Impossibile salvare le modifiche: L'archivio non accetta questi dati (bloccato).", "Messaggio di errore");
                frmRepartiDett->spdIndietro->click();
                EXPECT_TRUE(frmRepartiDett->isVisible());
                EXPECT_TRUE(frmRepartiDett->saveFailed);
                // Left without saving.
                frmRepartiDett->modified = frmRepartiDett->saveFailed = false;
                frmRepartiDett->spdIndietro->click();
            });
            frmReparti->spdAvanti->click();
            // Discards the edit left pending on the departments dataset by the refused save.
            t.db().TableReparti->cancel();
            frmReparti->spdIndietro->click();
        });
        dialogs.showModal(*frmReparti);
        // Dropped on each round so that the next round can create a trigger of the same name.
        t.connection().execute("drop trigger Rifiuta");
        EXPECT_EQ(t.scalar("select Descrizione from Reparti where Id = 1").toString(), "Ambulatorio");
        EXPECT_EQ(t.scalar("select Reparto from prezziar where Id = 1").toString(), "Ambulatorio");
        // The refused save leaves no transaction open on the connection.
        EXPECT_FALSE(t.connection().inTransaction());
    }
}

// Deleting a department in use says how many services use it and, on Yes,
// empties their reference with the deletion; No keeps everything.
TEST_F(Departments, DeletingADepartmentInUseAsksAndEmptiesTheServicesReference) {
    // With this row, two services use department 1, as the question text says.
    t.connection().execute("insert into prezziar (Id, Descrizione, Reparto, Reparto_id) values "
                           "(2, 'Certificato', 'Ambulatorio', 1)");
    const QString question = "Il reparto è usato da 2 servizi: se lo elimini, quei servizi resteranno senza "
                             "reparto. Vuoi eliminarlo?";
    dialogs.expectModal("frmReparti", [&](Form&) {
        dialogs.expectMessage(question, "Messaggio di avviso", MsgAnswer::No);
        frmReparti->spdElimina->click();
        // No keeps the department.
        EXPECT_FALSE(t.db().TableReparti->isEmpty());
        dialogs.expectMessage(question, "Messaggio di avviso", MsgAnswer::Yes);
        frmReparti->spdElimina->click();
        // Yes deletes the department and empties Reparto and Reparto_id of both services, as the
        // final checks show.
        EXPECT_TRUE(t.db().TableReparti->isEmpty());
        // No message is scripted for this click.
        frmReparti->spdElimina->click();  // empty list: no question
        frmReparti->spdIndietro->click();
    });
    dialogs.showModal(*frmReparti);
    EXPECT_EQ(t.scalar("select count(*) from Reparti").toInt(), 0);
    EXPECT_EQ(t.scalar("select count(*) from prezziar where Reparto is not null or Reparto_id is not null").toInt(), 0);
    EXPECT_EQ(t.scalar("select count(*) from prezziar").toInt(), 2);
}

// The same for service categories, with one service; a category nobody uses
// gets the usual question.
TEST_F(Categories, RenameAndDeletionReachTheServicesOfTheCategory) {
    // Service 1 refers to category 1 and service 2 to category 3, so only service 1 should follow
    // the rename and the deletion.
    t.connection().execute("insert into prezziar (Id, Descrizione, categoria, categoria_id) values "
                           "(1, 'Visita', 'Visite', 1), (2, 'Esame', 'Analisi', 3)");
    editCategory(1, [&] {
        auto* name = dett()->input<DBEdit>("DBEdit2");
        name->selectAll();
        QTest::keyClicks(name, "Visite mediche");
        dett()->spdIndietro->click();
        EXPECT_FALSE(dett()->isVisible());
    });
    EXPECT_EQ(t.scalar("select categoria from prezziar where Id = 1").toString(), "Visite mediche");
    EXPECT_EQ(t.scalar("select categoria from prezziar where Id = 2").toString(), "Analisi");

    dialogs.expectModal("frmCategoriePrezziar", [&](Form&) {
        ASSERT_TRUE(categories().locate("Id", 1));
        // Category 1 is used by one service, so the question counts it, in the singular.
        dialogs.expectMessage("La categoria è usata da 1 servizio: se la elimini, quei servizi resteranno senza "
                              "categoria. Vuoi eliminarla?",
                              "Messaggio di avviso", MsgAnswer::Yes);
        frmCategoriePrezziar->spdElimina->click();
        ASSERT_TRUE(categories().locate("Id", 4));
        // Category 4 has no services, so the usual question comes up.
        dialogs.expectMessage("Sei sicuro di voler eliminare la Categoria?", "Messaggio di avviso", MsgAnswer::Yes);
        frmCategoriePrezziar->spdElimina->click();
        frmCategoriePrezziar->spdIndietro->click();
    });
    dialogs.showModal(*frmCategoriePrezziar);
    EXPECT_EQ(t.scalar("select count(*) from PrezziarCategorie where Id in (1, 4)").toInt(), 0);
    EXPECT_TRUE(t.scalar("select categoria from prezziar where Id = 1").isNull());
    EXPECT_TRUE(t.scalar("select categoria_id from prezziar where Id = 1").isNull());
    EXPECT_EQ(t.scalar("select categoria_id from prezziar where Id = 2").toInt(), 3);
}

}  // namespace
