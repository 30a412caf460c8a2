/*
 * Tests the label workflow. It checks LabelQuantity's parsing, then drives the forms that build
 * this computer's label list in TempoEtichette, check quantities, and request printouts. A print
 * expands each entry into one TempoEtichetteStatiche row per label and writes a TempStampa
 * request. The fixture seeds three services that are not cancelled, and the tests act as computer
 * PC1. pick drives the services list as a picker. Started print programs are read back from
 * t.system().
 */
#include "controls.h"
#include "services_list.h"
#include "service_record.h"
#include "form_db.h"
#include "frm_filtro_articoli.h"
#include "frm_modifica_etichette.h"
#include "frm_stampa_etichette.h"
#include "labels.h"
#include "program.h"
#include "scripted_dialogs.h"
#include "test_program.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Only ASCII digits with optional surrounding spaces count, from 0 to 1000, with leading zeros
// allowed. A null or empty value means 0. Signs, fractions with either separator, words, trailing
// letters, overflowing numbers and other digit scripts give no quantity.
TEST(LabelQuantity, WholeNumbersUpToTheMaximumAndNothingElse) {
    struct Case {
        QVariant value;
        std::optional<int> quantity;
    } cases[] = {
        {QVariant(), 0},          {"", 0},         {"0", 0},       {"3", 3},         {" 7 ", 7},
        {"1000", 1000},           {"0012", 12},    {"1001", {}},   {"-1", {}},       {"2.5", {}},
        {"2,5", {}},              {"tre", {}},     {"3x", {}},     {"99999999999", {}}, {"٣", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(LabelQuantity(c.value), c.quantity);
    }
}

// The label list of this computer, its entry window and the three printouts.
class Labels : public ::testing::Test {
protected:
    // The requery is needed so the services dataset, which the picker shows, reads the inserted
    // rows.
    void SetUp() override {
        t.connection().execute(
            "insert into prezziar (Id, Codice, Descrizione, Prezzo, categoria, Annullato) values "
            "(3, 'A1', 'Visita medica', 50, 'Medicina', 0), (5, 'B2', 'Visita domiciliare', 80.5, 'Medicina', 0), "
            "(8, 'C3', 'Consulenza fiscale', 120, 'Fisco', 0)");
        t.db().Table1->requery();
    }
    Dataset& list() { return *t.db().TableTempEtichette; }
    // Chooses services in the services list acting as the picker.
    void pick(std::initializer_list<int> ids) {
        // The handler runs during the insert click below. It selects the grid row of each id and
        // then confirms the choice with spdAvanti.
        dialogs.expectModal("Form2", [&, ids](Form&) {
            Dataset& services = *t.db().Table1;
            for (int id : ids) {
                ASSERT_TRUE(services.locate("Id", id));
                // The grid row is found from the bookmark of the row that locate just made
                // current.
                Form2->DBGrid1->setRowSelected(services.rowOfBookmark(services.bookmark()), true);
            }
            Form2->spdAvanti->click();
        });
        frmFiltroArticoli->spdInserisci->click();
    }
    // Inserts an entry straight into the table with bound parameters and a fixed price of 10. The
    // quantity goes into Um as text, so invalid values can be stored too.
    void addEntry(const QString& computer, int service, const QString& description, const QString& quantity) {
        t.connection().execute("insert into TempoEtichette (NomeComputer, Prezziar_ID, Descrizione, Prezzo, Um) "
                               "values (?, ?, ?, 10, ?)",
                               {computer, service, description, quantity});
    }
    int count(const QString& sql) { return t.scalar(sql).toInt(); }
    // The layout file named by this computer's request.
    QString requestedReport() {
        // Only the file name is compared, whatever folder the stored path names.
        return QFileInfo(t.scalar("select NomeReport from TempStampa where NomeComputer = 'PC1'").toString()).fileName();
    }

    TestProgram t;
    ScriptedDialogs dialogs;
};

TEST_F(Labels, ChosenServicesJoinTheListOnceEachWithOneLabel) {
    OpenWindow(dialogs, *frmFiltroArticoli, [&](Form&) {
        pick({5, 3});
        // Each new entry copies the service's code and price and starts with the quantity "1".
        EXPECT_EQ(list().recordCount(), 2);
        ASSERT_TRUE(list().locate("Prezziar_ID", 5));
        EXPECT_EQ(list().field("Codice").toString(), "B2");
        EXPECT_EQ(list().field("Prezzo").toDouble(), 80.5);
        EXPECT_EQ(list().field("Um").toString(), "1");
        // Changes service 5's quantity, so the second pick can show that an entry already listed
        // keeps its row and quantity.
        list().edit();
        list().setField("Um", "4");
        list().post();

        // Again with one already listed: its row and quantity stay.
        pick({5, 8});
        // Only service 8 is new, giving three rows. The services list hides cancelled services
        // through its filter.
        EXPECT_EQ(list().recordCount(), 3);
        EXPECT_EQ(t.db().Table1->filter(), "Annullato = false");
        frmFiltroArticoli->spdIndietro->click();
    });
    EXPECT_EQ(count("select count(*) from TempoEtichette where NomeComputer = 'PC1' and Prezziar_ID = 5"), 1);
    EXPECT_EQ(t.scalar("select Um from TempoEtichette where Prezziar_ID = 5").toString(), "4");
    // The list shows this computer's rows by description.
    QStringList shown;
    // The rows come back sorted by description, not in the order they were picked.
    for (list().first(); !list().eof(); list().next()) shown << list().field("Descrizione").toString();
    EXPECT_EQ(shown, QStringList({"Consulenza fiscale", "Visita domiciliare", "Visita medica"}));
}

TEST_F(Labels, QuantityMustBeAWholeNumberUpToTheMaximum) {
    addEntry("PC1", 3, "Visita medica", "1");
    list().requery();
    OpenWindow(dialogs, *frmFiltroArticoli, [&](Form&) {
        dialogs.expectModal("frmModificaEtichette", [&](Form&) {
            auto* quantity = frmModificaEtichette->input<DBEdit>("DBEdit2");
            // Each value is typed after selecting and deleting the old text, so it replaces the
            // field's content.
            auto retype = [&](const char* text) {
                quantity->setFocus();
                quantity->selectAll();
                QTest::keyClick(quantity, Qt::Key_Delete);
                QTest::keyClicks(quantity, text);
            };
            // Each bad value raises the error and keeps the window open with the text still in
            // place.
            for (const char* bad : {"5000", "-2", "tre", "1,5"}) {
                SCOPED_TRACE(bad);
                retype(bad);
                dialogs.expectMessage(InvalidQuantityMessage(), "Messaggio di Errore");
                frmModificaEtichette->spdIndietro->click();
                EXPECT_TRUE(frmModificaEtichette->isVisible());
                EXPECT_EQ(quantity->text(), bad);  // kept to be corrected
            }
            // An empty field gives its own missing-quantity message instead of the invalid-number
            // one.
            retype("");
            dialogs.expectMessage("Attenzione manca la Quantità di Etichette", "Messaggio di Errore");
            frmModificaEtichette->spdIndietro->click();
            EXPECT_TRUE(frmModificaEtichette->isVisible());
            // A leading space is accepted, as LabelQuantity trims it, and the value is stored as
            // "3".
            retype(" 3");
            frmModificaEtichette->spdIndietro->click();
            EXPECT_FALSE(frmModificaEtichette->isVisible());
        });
        frmFiltroArticoli->spdAvanti->click();
        frmFiltroArticoli->spdIndietro->click();
    });
    EXPECT_EQ(t.scalar("select Um from TempoEtichette").toString(), "3");
    EXPECT_EQ(InvalidQuantityMessage(), "Attenzione la Quantità di Etichette deve essere un numero intero da 0 a 1000");
}

TEST_F(Labels, EachComputerPrintsItsOwnEntriesOneRowPerLabel) {
    // PC1 asks for three labels of service 3 and none of service 5. PC2 has its own entry.
    addEntry("PC1", 3, "Visita medica", "3");
    addEntry("PC1", 5, "Visita domiciliare", "0");
    addEntry("PC2", 8, "Consulenza fiscale", "2");
    // PC2's expanded labels, printing at the same time.
    t.connection().execute("insert into TempoEtichetteStatiche (NomeComputer, Prezziar_ID, Descrizione) values "
                           "('PC2', 8, 'Consulenza fiscale'), ('PC2', 8, 'Consulenza fiscale')");
    // An earlier print of this computer is replaced.
    t.connection().execute("insert into TempoEtichetteStatiche (NomeComputer, Prezziar_ID) values ('PC1', 5)");
    list().requery();
    OpenWindow(dialogs, *frmFiltroArticoli, [&](Form&) {
        EXPECT_EQ(list().recordCount(), 2);
        frmFiltroArticoli->bitStampaNormali->click();
        frmFiltroArticoli->spdIndietro->click();
    });
    // Quantity 3 gives three rows and quantity 0 gives none. PC1's earlier row is gone, while
    // PC2's two rows are untouched.
    EXPECT_EQ(count("select count(*) from TempoEtichetteStatiche where NomeComputer = 'PC1'"), 3);
    EXPECT_EQ(count("select count(*) from TempoEtichetteStatiche where NomeComputer = 'PC1' and Prezziar_ID = 3 "
                    "and Descrizione = 'Visita medica' and Prezzo = 10"),
              3);
    EXPECT_EQ(count("select count(*) from TempoEtichetteStatiche where NomeComputer = 'PC2'"), 2);
    EXPECT_EQ(requestedReport(), "Etichette.rpt");
    // The report's own query reads this computer's rows only.
    const QString query = t.scalar("select Query from TempStampa where NomeComputer = 'PC1'").toString();
    EXPECT_EQ(t.connection().query(query).rows.size(), 3);
    // The print program in the program's folder was started exactly once.
    ASSERT_EQ(t.system().waitForStarted(1).size(), 1);
    EXPECT_EQ(t.system().started()[0].path, t.folder() + "/Stampa");
}

TEST_F(Labels, AnInvalidStoredQuantityOrAnEmptyListPrintsNothing) {
    OpenWindow(dialogs, *frmFiltroArticoli, [&](Form&) {
        // With nothing listed, printing does nothing and shows no message.
        frmFiltroArticoli->bitStampaNormali->click();  // empty list
        addEntry("PC1", 3, "Visita medica", "2");
        // 2000000 is over the maximum. The message names the service, and the whole print is
        // refused, including the valid entry.
        addEntry("PC1", 5, "Visita domiciliare", "2000000");
        list().requery();
        dialogs.expectMessage(InvalidQuantityMessage() + " (servizio \"Visita domiciliare\")", "Messaggio di Errore");
        frmFiltroArticoli->bitStampaNormali->click();
        frmFiltroArticoli->spdIndietro->click();
    });
    EXPECT_EQ(count("select count(*) from TempoEtichetteStatiche"), 0);
    EXPECT_EQ(count("select count(*) from TempStampa"), 0);
    // Gives a start queued on the event loop the chance to happen, so the empty list below is
    // meaningful.
    QTest::qWait(300);  // a runner would start from the event loop
    EXPECT_TRUE(t.system().started().isEmpty());
}

TEST_F(Labels, FilterEliminaAndAzzeraTouchOnlyWhatTheListShows) {
    addEntry("PC1", 3, "Visita medica", "1");
    addEntry("PC1", 5, "Visita domiciliare", "1");
    addEntry("PC1", 8, "Consulenza fiscale", "1");
    addEntry("PC2", 3, "Visita medica", "1");
    list().requery();
    OpenWindow(dialogs, *frmFiltroArticoli, [&](Form&) {
        // The description filter is a prefix pattern with the apostrophe doubled, as in the
        // notices search.
        QTest::keyClicks(frmFiltroArticoli->search("txtDesc"), "visita d'");
        EXPECT_EQ(list().filter(), "Descrizione like 'visita d''*'");
        frmFiltroArticoli->search("txtDesc")->clear();
        QTest::keyClicks(frmFiltroArticoli->search("txtDesc"), "visita");
        // "visita" matches PC1's two Visita entries. PC2's entry is not in this list.
        EXPECT_EQ(list().recordCount(), 2);
        // Elimina removes the current entry, and Azzera removes every entry the filter shows, so
        // clearing the search leaves only Consulenza fiscale.
        frmFiltroArticoli->spdElimina->click();  // no question
        EXPECT_EQ(list().recordCount(), 1);
        frmFiltroArticoli->spdAzzera->click();
        EXPECT_TRUE(list().isEmpty());
        frmFiltroArticoli->search("txtDesc")->clear();
        EXPECT_EQ(list().recordCount(), 1);
        frmFiltroArticoli->spdIndietro->click();
    });
    EXPECT_EQ(t.scalar("select Descrizione from TempoEtichette where NomeComputer = 'PC1'").toString(),
              "Consulenza fiscale");
    // PC2's entry survives both deletions.
    EXPECT_EQ(count("select count(*) from TempoEtichette where NomeComputer = 'PC2'"), 1);
}

TEST_F(Labels, CompanyAndMemberLabelsAreRequestedAtOnce) {
    struct Case {
        // A pointer to member, so one loop can click each window's button in turn.
        SpeedButton* TfrmStampaEtichette::*button;
        const char* report;
    } cases[] = {{&TfrmStampaEtichette::SpeedButton9, "EtichetteAzienda.rpt"},
                 {&TfrmStampaEtichette::SpeedButton6, "EtichetteAssociati.rpt"}};
    OpenWindow(dialogs, *frmStampaEtichette, [&](Form&) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.report);
            (frmStampaEtichette->*c.button)->click();
            // Each click writes a request naming its own layout, and the request that follows
            // replaces the one before.
            EXPECT_EQ(requestedReport(), c.report);
        }
        // SpeedButton4 opens the label list modally, and the handler just closes it.
        dialogs.expectModal("frmFiltroArticoli", [&](Form&) { frmFiltroArticoli->spdIndietro->click(); });
        frmStampaEtichette->SpeedButton4->click();
        frmStampaEtichette->spdIndietro->click();
    });
    // Both printouts started a program, but neither expands entries into per-label rows.
    EXPECT_EQ(t.system().waitForStarted(2).size(), 2);
    EXPECT_EQ(count("select count(*) from TempoEtichetteStatiche"), 0);
}

TEST_F(Labels, TheServiceOfAnEntryOpensInTheServiceRecord) {
    addEntry("PC1", 8, "Consulenza fiscale", "1");
    list().requery();
    OpenWindow(dialogs, *frmFiltroArticoli, [&](Form&) {
        dialogs.expectModal("Form3", [&](Form&) {
            // The services dataset is positioned on the entry's service, Id 8, when the service
            // record opens.
            EXPECT_EQ(t.db().Table1->field("Id").toInt(), 8);
            Form3->spdIndietro->click();
        });
        frmFiltroArticoli->SpeedButton5->click();
        frmFiltroArticoli->spdIndietro->click();
    });
}

}  // namespace
