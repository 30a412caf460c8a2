/*
 * Drives the member archive windows on the fixture's database and checks the rows they leave
 * behind: the category list and its detail with a colour box, the economic band list and detail,
 * and the member file detail. Each modal window or message is queued on dialogs before the click
 * that opens it, and the queued handler runs while that window is shown. openList does the same
 * for a list window and runs the test body inside it. Results are read back afterwards with plain
 * SQL through value and count.
 */
#include "frm_associati_dettaglio.h"
#include "frm_categorie_associati.h"
#include "frm_categorie_associati_griglia.h"
#include "frm_fasce_economiche.h"
#include "frm_files_dettaglio.h"
#include "frm_griglia_associati.h"
#include "frm_griglia_fasce_economiche.h"
#include "members_fixture.h"

#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

class MemberArchives : public MembersFixture {
protected:
    // The handler ignores the Form it receives and reaches the windows through the fixture's
    // pointers.
    void openList(ListWindow& list, std::function<void()> handler) {
        OpenWindow(dialogs, list, [handler](Form&) { handler(); });
    }
};

// Typing "sost" narrows the category table to descriptions that start with it. spdAvanti opens the
// single match, and spdIndietro saves its new colour.
TEST_F(MemberArchives, CategoryColourReachesItsMembersAndGoesWithTheCategory) {
    openList(*frmCategorieAssociati_Griglia, [&] {
        Dataset& categories = *t.db().TableCategorieAssociati;
        QTest::keyClicks(frmCategorieAssociati_Griglia->search("Edit1"), "sost");
        EXPECT_EQ(categories.filter(), "Descrizione like 'sost*'");
        ASSERT_EQ(categories.recordCount(), 1);
        dialogs.expectModal("frmCategorieAssociati", [&](Form&) {
            EXPECT_EQ(frmCategorieAssociati->ColorBox1->selected(), 0xFFFFFF);
            EXPECT_FALSE(frmCategorieAssociati->modified);
            frmCategorieAssociati->ColorBox1->setSelected(255);
            emit frmCategorieAssociati->ColorBox1->colorChosen(255);
            frmCategorieAssociati->spdIndietro->click();
        });
        frmCategorieAssociati_Griglia->spdAvanti->click();
        // Saving writes the colour to the category row and also copies it into ColoreCategoria of
        // member 3.
        EXPECT_EQ(value("select ColoreCategoria from AssociatiCategoria where ID = 2").toInt(), 255);
        EXPECT_EQ(value("select ColoreCategoria from Associati where Id = 3").toInt(), 255);
        // The member's own colour still comes first in the list.
        members().requery();
        members().locate("Id", 3);
        // The requery is needed so that the member dataset holds the copied colour before
        // RowColour reads it.
        EXPECT_EQ(TfrmGrigliaAssociati::RowColour(members().field("NumeroColore"), members().field("ColoreCategoria")), 255);

        // The filter is cleared because "sost" hid category 1, which could not be located
        // otherwise.
        categories.setFilter(QString());
        ASSERT_TRUE(categories.locate("ID", 1));
        dialogs.expectMessage("Sei sicuro di voler eliminare la Categoria?", "Messaggio di avviso", MsgAnswer::Yes);
        frmCategorieAssociati_Griglia->spdElimina->click();
        frmCategorieAssociati_Griglia->spdIndietro->click();
    });
    // Deleting category 1 leaves its two members pointing at ID 1 with their category colour
    // emptied, while member 3 keeps the 255 of category 2.
    EXPECT_EQ(count("AssociatiCategoria"), 1);
    EXPECT_EQ(count("Associati", "Categoria_ID = 1"), 2);
    EXPECT_EQ(count("Associati", "Categoria_ID = 1 and ColoreCategoria is null"), 2);
    EXPECT_EQ(value("select ColoreCategoria from Associati where Id = 3").toInt(), 255);
}

// spdIndietro without a description shows an error and keeps the window open. A confirmed Annulla
// drops the new row, so the table stays at two categories.
TEST_F(MemberArchives, NewCategoryAsksForADescriptionAndAnnullaRemovesIt) {
    openList(*frmCategorieAssociati_Griglia, [&] {
        dialogs.expectModal("frmCategorieAssociati", [&](Form&) {
            EXPECT_TRUE(frmCategorieAssociati->spdAnnulla->isVisible());
            EXPECT_EQ(frmCategorieAssociati->ColorBox1->selected(), 0xFFFFFF);
            dialogs.expectMessage("Attenzione manca la Descrizione", "Messaggio di Errore");
            frmCategorieAssociati->spdIndietro->click();
            EXPECT_TRUE(frmCategorieAssociati->isVisible());
            dialogs.expectMessage("Sei sicuro di voler annullare l'inserimento ?", "Messaggio di avviso", MsgAnswer::Yes);
            frmCategorieAssociati->spdAnnulla->click();
            EXPECT_FALSE(frmCategorieAssociati->isVisible());
        });
        frmCategorieAssociati_Griglia->spdInserisci->click();
        EXPECT_FALSE(SkipDeleteConfirmation);
        frmCategorieAssociati_Griglia->spdIndietro->click();
    });
    EXPECT_EQ(count("AssociatiCategoria"), 2);
}

// A new band starts with Importo 0 already in the amount box. Saving needs a description and a
// non-empty amount, but a typed zero is accepted. "Quota piena" is then found and deleted, which
// leaves only "Ridotta".
TEST_F(MemberArchives, BandsStartAtZeroAndRequireBothInputs) {
    openList(*frmGrigliaFasceEconomiche, [&] {
        Dataset& bands = *t.db().TableFasceEconomiche;
        dialogs.expectModal("frmFasceEconomiche", [&](Form&) {
            auto* description = frmFasceEconomiche->input<QLineEdit>("DBEdit2");
            auto* amount = frmFasceEconomiche->input<QLineEdit>("DBEdit1");
            EXPECT_EQ(bands.field("Importo").toDouble(), 0.0);
            EXPECT_FALSE(amount->text().isEmpty());
            dialogs.expectMessage("Attenzione manca la Descrizione", "Messaggio di Errore");
            frmFasceEconomiche->spdIndietro->click();
            QTest::keyClicks(description, "Ridotta");
            amount->setFocus();
            amount->selectAll();
            QTest::keyClick(amount, Qt::Key_Delete);
            dialogs.expectMessage("Attenzione manca l' Importo", "Messaggio di Errore");
            frmFasceEconomiche->spdIndietro->click();
            EXPECT_TRUE(frmFasceEconomiche->isVisible());
            QTest::keyClicks(amount, "0");
            frmFasceEconomiche->spdIndietro->click();
            EXPECT_FALSE(frmFasceEconomiche->isVisible());
        });
        frmGrigliaFasceEconomiche->spdInserisci->click();
        EXPECT_EQ(names(bands, "Descrizione"), QStringList({"Ridotta", "Quota piena"}));
        QTest::keyClicks(frmGrigliaFasceEconomiche->search("Edit1"), "quota");
        EXPECT_EQ(bands.recordCount(), 1);
        dialogs.expectMessage("Sei sicuro di voler eliminare la Fascia economica ?", "Messaggio di avviso",
                              MsgAnswer::Yes);
        frmGrigliaFasceEconomiche->spdElimina->click();
        frmGrigliaFasceEconomiche->spdIndietro->click();
    });
    EXPECT_EQ(value("select Descrizione from FasceEconomiche").toString(), "Ridotta");
    EXPECT_EQ(value("select Importo from FasceEconomiche").toDouble(), 0.0);
}

TEST_F(MemberArchives, FilesRecordTheChosenFileAndOpenIt) {
    QTemporaryDir dir;
    // The QFile closes when the lambda returns, so the bytes are on disk before the form reads the
    // size.
    auto makeFile = [&](const QString& name, int bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(bytes, 'x'));
        return f.fileName();
    };
    // DimensioneKB drops the remainder, so 1023 bytes give 0 and 2048 bytes give 2. The extension
    // is the text after the last dot: "nota" has none and "verbale.2024.pdf" gives "pdf".
    const QString small = makeFile("nota", 1023);
    const QString pdf = makeFile("verbale.2024.pdf", 2048);
    EXPECT_EQ(TfrmFilesDettaglio::StartFolder(),
              t.folder() + "/Files/");

    // Making member 2 current and requerying its details gives the new file row Associato_ID 2.
    ASSERT_TRUE(members().locate("Id", 2));
    frmGrigliaAssociati->RequeryMemberDetails();
    dialogs.expectModal("frmFilesDettaglio", [&](Form&) {
        Dataset& file = *t.db().TableAssociatiFiles;
        EXPECT_TRUE(frmFilesDettaglio->spdAnnulla->isVisible());
        EXPECT_EQ(file.field("Associato_ID").toInt(), 2);
        EXPECT_EQ(file.field("Data").toDate(), QDate::currentDate());
        struct Case {
            QString path, name, extension;
            int kb;
        } cases[] = {{small, "nota", "", 0}, {pdf, "verbale.2024.pdf", "pdf", 2}};
        for (const Case& c : cases) {
            dialogs.expectOpenFile(c.path);
            // Each click opens the scripted chooser, which returns the queued path; the second
            // choice replaces every field that the first one set.
            frmFilesDettaglio->ButtonGetPict->click();
            EXPECT_EQ(file.field("Percorso").toString(), c.path);
            EXPECT_EQ(file.field("NomeFile").toString(), c.name);
            EXPECT_EQ(file.field("Estensione").toString(), c.extension);
            EXPECT_EQ(file.field("DimensioneKB").toInt(), c.kb);
        }
        EXPECT_EQ(dialogs.choosers().last().folder, TfrmFilesDettaglio::StartFolder());
        // Button1 opens the recorded file, which is the PDF because it was chosen last.
        frmFilesDettaglio->Button1->click();
        EXPECT_EQ(t.system().opened(), QStringList({pdf}));

        dialogs.expectMessage("Attenzione manca la descrizione", "Messaggio di errore");
        frmFilesDettaglio->spdIndietro->click();
        QTest::keyClicks(frmFilesDettaglio->input("DBEdit2"), "Verbale");
        frmFilesDettaglio->spdIndietro->click();
        EXPECT_FALSE(frmFilesDettaglio->isVisible());
    });
    frmAssociatiDettaglio->SpeedButton15->click();
    EXPECT_EQ(value("select Descrizione || ' ' || DimensioneKB from AssociatiFiles where Associato_ID = 2").toString(),
              "Verbale 2");

    // A file moved away since: reported with its path.
    QFile::remove(pdf);
    dialogs.expectModal("frmFilesDettaglio", [&](Form&) {
        dialogs.expectMessage("Il file : " + pdf +
                                  "    Risulta non essere più nella posizione salvata oppure è stato eliminato",
                              "Messaggio di avviso");
        frmFilesDettaglio->Button1->click();
        frmFilesDettaglio->spdIndietro->click();
    });
    frmAssociatiDettaglio->SpeedButton16->click();
    dialogs.expectMessage("Sei sicuro di voler eliminare il file ?", "Messaggio di avviso", MsgAnswer::Yes);
    frmAssociatiDettaglio->SpeedButton12->click();
    EXPECT_EQ(count("AssociatiFiles"), 0);
}

}  // namespace
