/*
 * Exercises the members grid window: the search filter built from its boxes, row colours, opening
 * and adding records through the detail window, deleting a member with its related rows, and the
 * e-mail and vCard commands. Each test opens the grid as a scripted window with open(), and every
 * handler ends by clicking SpeedButton2. Expected message boxes, modal windows and file dialogs
 * are queued on dialogs before the click that raises them.
 */
#include "frm_associati_dettaglio.h"
#include "frm_griglia_associati.h"
#include "members_fixture.h"

#include <QAction>
#include <QFile>
#include <QDate>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace {

class MembersGrid : public MembersFixture {
protected:
    TfrmGrigliaAssociati& grid() { return *frmGrigliaAssociati; }
    // The row is found by scanning the members dataset for the Id; Ids are unique, so at most one
    // row matches.
    void clickRow(int id, Qt::KeyboardModifiers modifiers = {}) {
        DBGrid* g = grid().DBGrid1;
        int row = -1;
        for (int r = 0; r < members().recordCount(); ++r)
            if (members().valueAt(r, members().fieldIndex("Id")).toInt() == id) row = r;
        // A member hidden by the filter stops the helper before any click.
        ASSERT_GE(row, 0) << id;
        // The click lands on the centre of the row's first cell; Ctrl adds the row to the
        // selection.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, modifiers, g->visualRect(g->model()->index(row, 0)).center());
    }
    void open(std::function<void()> handler) {
        OpenWindow(dialogs, grid(), [handler](Form&) { handler(); });
    }
};

TEST_F(MembersGrid, CercaBuildsTheFilterFromTheBoxesInItsOwnOrder) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> typed;
        const char* category;
        const char* filter;
        QStringList shown;
    } cases[] = {
        {{{"Edit1", "d'a"}, {"Edit3", "MI"}}, nullptr,
         "NominativoVisualizzato like 'd''a*' and Provincia like 'MI*'", {"D'Amico Luca"}},
        {{{"Edit5", "forn"}, {"Edit4", "33"}, {"Edit1", "*"}}, nullptr, "Cellulare like '33*' and Note like 'forn*'",
         {"Verdi SRL"}},
        {{{"Edit3", "mi"}, {"Edit7", "Bia"}, {"Edit2", "Mil"}}, nullptr,
         "Comune like 'Mil*' and Personale like 'Bia*' and Provincia like 'mi*'", {"Rossi Mario - RSSMRA80"}},
        {{{"Edit1", "D'"}}, "Soci ordinari", "NominativoVisualizzato like 'D''*' and Categoria_ID = 1", {"D'Angelo Anna"}},
        {{}, "Sostenitori", "Categoria_ID = 2", {"D'Amico Luca"}},
        {{{"Edit2", "*"}}, nullptr, "", {"D'Amico Luca", "D'Angelo Anna", "Rossi Mario - RSSMRA80", "Verdi SRL"}},
    };
    open([&] {
        for (const Case& c : cases) {
            // BitBtn3 resets the boxes before each case, so text from the previous case is not
            // carried over.
            grid().BitBtn3->click();
            for (const auto& [box, text] : c.typed) QTest::keyClicks(grid().search(box), text);
            if (c.category) ChooseInLookup(grid().DBLookupComboBox1, c.category);
            grid().Filtra->click();
            // An apostrophe in a box is doubled in the filter, and each value ends with the "*"
            // wildcard.
            EXPECT_EQ(members().filter(), c.filter);
            EXPECT_EQ(names(members()), c.shown) << c.filter;
        }
        // Enter in a box searches at once; "reset" empties every box and the category.
        grid().BitBtn3->click();
        QLineEdit* town = grid().search("Edit2");
        QTest::keyClicks(town, "Rom");
        town->setFocus();
        // Enter in a box applies the filter without pressing Filtra.
        QTest::keyClick(town, Qt::Key_Return);
        EXPECT_EQ(members().filter(), "Comune like 'Rom*'");
        ChooseInLookup(grid().DBLookupComboBox1, "Soci ordinari");  // a choice searches too
        EXPECT_EQ(members().filter(), "Comune like 'Rom*' and Categoria_ID = 1");
        // The reset also clears the applied filter, not only the boxes.
        grid().BitBtn3->click();
        EXPECT_EQ(members().filter(), "");
        EXPECT_EQ(town->text(), "");
        EXPECT_EQ(grid().DBLookupComboBox1->text(), "");
        grid().SpeedButton2->click();
    });
}

TEST_F(MembersGrid, RowsTakeTheirOwnColourThenTheCategoryColourThenWhite) {
    struct Case {
        QVariant own, category;
        int painted;
    } cases[] = {
        {65280, 255, 65280}, {0xFFFFFF, 255, 255}, {0, 255, 255},         {QVariant(), 255, 255},
        {0xFFFFFF, 0xFFFFFF, 0xFFFFFF}, {QVariant(), QVariant(), 0xFFFFFF}, {-3, 0, 0xFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TfrmGrigliaAssociati::RowColour(c.own, c.category), c.painted) << c.own.toString().toStdString();

    // What the grid paints, selected rows included.
    DatasetModel* model = grid().DBGrid1->datasetModel();
    auto background = [&](const QString& name) {
        for (int r = 0; r < members().recordCount(); ++r)
            if (members().valueAt(r, members().fieldIndex("NominativoVisualizzato")).toString() == name)
                return model->data(model->index(r, 3), Qt::BackgroundRole).value<QColor>();
        return QColor();
    };
    // With every row selected, the paint must still be the row's own colour rather than a
    // selection colour.
    grid().Selezionatutti1Click();
    // Member 1's own colour is white, so its category's 255 is painted, converted with
    // ColorFromBgr.
    EXPECT_EQ(background("Rossi Mario - RSSMRA80"), ColorFromBgr(255));
    EXPECT_EQ(background("D'Angelo Anna"), ColorFromBgr(65280));
    // Member 3's own colour is 0 and its category is 16777215, so the row is white.
    EXPECT_EQ(background("D'Amico Luca"), QColor(Qt::white));
}

TEST_F(MembersGrid, AvantiOpensTheRecordOnTheMembersOwnDetails) {
    Connection& c = t.connection();
    // Rows for several members, so the record must show only member 1's.
    c.execute("insert into AssociatiFiles (Associato_ID, Descrizione, Percorso, Data) values (1, 'a', '/a', '2024-01-01'), "
              "(1, 'b', '/b', '2024-02-01'), (2, 'c', '/c', null)");
    c.execute("insert into AssociatiServizi (Associato_ID, Prezziar_ID) values (1, 5), (1, 3), (3, 8)");
    c.execute("insert into Calendario (Associato_ID, Data) values (1, '2024-05-01 10:00:00'), (2, null)");
    c.execute("insert into Scadenze (Associato_ID, Importo) values (1, 10), (1, 20), (1, 30), (4, 5)");
    open([&] {
        ASSERT_TRUE(members().locate("Id", 1));
        // Page 3 is shown beforehand to prove the record opens on page 0.
        frmAssociatiDettaglio->showPage(3);
        dialogs.expectModal("frmAssociatiDettaglio", [&](Form&) {
            EXPECT_EQ(frmAssociatiDettaglio->currentPage(), 0);
            EXPECT_FALSE(frmAssociatiDettaglio->spdAnnulla->isVisible());
            // Files are listed newest date first: b (February) before a (January).
            EXPECT_EQ(names(*t.db().TableAssociatiFiles, "Descrizione"), QStringList({"b", "a"}));
            EXPECT_EQ(names(*t.db().TableAssociatiServizi, "Descrizione"),
                      QStringList({"Consulenza fiscale", "Visita medica"}));
            EXPECT_EQ(t.db().TableCalendario->recordCount(), 1);
            EXPECT_EQ(t.db().TableScadenze->recordCount(), 3);
            frmAssociatiDettaglio->spdIndietro->click();
        });
        // SpeedButton3 opens the current member's record here.
        grid().SpeedButton3->click();

        // An empty list opens nothing.
        QTest::keyClicks(grid().search("Edit1"), "nessuno");
        grid().Filtra->click();
        // With the filter matching nobody, a double-click must open no window, since none is
        // queued.
        grid().DBGrid1DblClick();
        grid().SpeedButton2->click();
    });
}

TEST_F(MembersGrid, AggiungiStoresANewMemberWithDefaultsAndAnnullaTakesItAway) {
    // A stored default that gives new members the province PU.
    t.connection().execute("insert into Personalizzazioni (NomeTabella, NomeCampo, Tipo, Valore) values "
                           "('Associati', 'Provincia', 't', 'PU')");
    t.db().TablePersonalizzazioni->requery();
    // The box is preset to 255 so the new record is seen resetting it to white.
    frmAssociatiDettaglio->ColorBox1->setSelected(255);
    open([&] {
        QTest::keyClicks(grid().search("Edit1"), "zzz");
        grid().Filtra->click();
        qint64 id = 0;
        dialogs.expectModal("frmAssociatiDettaglio", [&](Form&) {
            id = members().field("Id").toLongLong();
            // The new member is stored on insert, with an Id above the fixture's four.
            EXPECT_GT(id, 4);
            EXPECT_TRUE(frmAssociatiDettaglio->spdAnnulla->isVisible());
            EXPECT_TRUE(frmAssociatiDettaglio->modified);
            EXPECT_EQ(frmAssociatiDettaglio->ColorBox1->selected(), 0xFFFFFF);
            // The concatenation reads colour 16777215, sex F, province PU, privacy 0 and cancelled
            // 0.
            EXPECT_EQ(value(QString("select NumeroColore || Sesso || Provincia || PrivacyFirmata || Annullato from "
                                    "Associati where Id = %1").arg(id)).toString(),
                      "16777215FPU00");
            EXPECT_EQ(value(QString("select DataIscrizione from Associati where Id = %1").arg(id)).toDate(),
                      QDate::currentDate());
            // Rows the member received meanwhile go with it, without a second question.
            t.connection().execute(QString("insert into AssociatiFiles (Associato_ID) values (%1)").arg(id));
            t.connection().execute(QString("insert into Scadenze (Associato_ID) values (%1)").arg(id));
            dialogs.expectMessage("Sei sicuro di voler annullare l'inserimento ?", "Messaggio di avviso", MsgAnswer::Yes);
            frmAssociatiDettaglio->spdAnnulla->click();
            EXPECT_FALSE(frmAssociatiDettaglio->isVisible());
        });
        grid().spdInserisci->click();
        // Adding a member clears the search box that held "zzz".
        EXPECT_EQ(grid().search("Edit1")->text(), "");
        EXPECT_FALSE(frmAssociatiDettaglio->spdAnnulla->isVisible());
        // SkipDeleteConfirmation is reset after the cancel, so later deletions ask again.
        EXPECT_FALSE(SkipDeleteConfirmation);
        EXPECT_EQ(count("Associati", QString("Id = %1").arg(id)), 0);
        EXPECT_EQ(count("AssociatiFiles"), 0);
        EXPECT_EQ(count("Scadenze"), 0);
        // The list shows the four fixture members again.
        EXPECT_EQ(members().recordCount(), 4);
        grid().SpeedButton2->click();
    });
}

TEST_F(MembersGrid, EliminaRemovesTheMembersRowsButKeepsItsCalendar) {
    Connection& c = t.connection();
    for (int member : {1, 2}) {
        c.execute(QString("insert into AssociatiFiles (Associato_ID, Percorso) values (%1, '/tmp/x')").arg(member));
        c.execute(QString("insert into AssociatiServizi (Associato_ID, Prezziar_ID) values (%1, 3)").arg(member));
        c.execute(QString("insert into Scadenze (Associato_ID) values (%1)").arg(member));
        c.execute(QString("insert into Calendario (Associato_ID, Associato) values (%1, 'x')").arg(member));
    }
    // Counts per table in order: member, files, services, deadlines, calendar.
    auto rowsOf = [&](int member) {
        QStringList out;
        for (const char* table : {"Associati where Id", "AssociatiFiles where Associato_ID",
                                  "AssociatiServizi where Associato_ID", "Scadenze where Associato_ID",
                                  "Calendario where Associato_ID"})
            out << value(QString("select count(*) from %1 = %2").arg(table).arg(member)).toString();
        return out.join(' ');
    };
    open([&] {
        ASSERT_TRUE(members().locate("Id", 1));
        // Answering No leaves every row of member 1.
        dialogs.expectMessage("Sei sicuro di voler eliminare l' Associato ?", "Messaggio di avviso", MsgAnswer::No);
        grid().spdElimina->click();
        EXPECT_EQ(rowsOf(1), "1 1 1 1 1");

        dialogs.expectMessage("Sei sicuro di voler eliminare l' Associato ?", "Messaggio di avviso", MsgAnswer::Yes);
        grid().spdElimina->click();
        // All of member 1's rows go except its calendar entry.
        EXPECT_EQ(rowsOf(1), "0 0 0 0 1");
        EXPECT_EQ(rowsOf(2), "1 1 1 1 1");
        // The cursor steps back to the member listed before.
        EXPECT_EQ(members().field("Id").toInt(), 2);

        // A member whose row cannot go keeps all its rows.
        c.execute("create trigger keep_members before delete on Associati begin select raise(abort, 'bloccato'); end");
        dialogs.expectMessage("Sei sicuro di voler eliminare l' Associato ?", "Messaggio di avviso", MsgAnswer::Yes);
        dialogs.expectMessage("Impossibile eliminare l'Associato: l'archivio non è stato modificato.",
                              "Messaggio di errore");
        grid().spdElimina->click();
        // Member 2's related rows also stay, so nothing is removed when the member row cannot be.
        EXPECT_EQ(rowsOf(2), "1 1 1 1 1");
        EXPECT_EQ(members().field("Id").toInt(), 2);
        EXPECT_EQ(members().recordCount(), 3);
        grid().SpeedButton2->click();
    });
}

TEST_F(MembersGrid, EmailCommandsTakeTheSelectedAddressesInSelectionOrder) {
    open([&] {
        // With nothing selected, each of the three commands gives its own message.
        dialogs.expectMessage("Attenzione devi selezionare i Associati per copiare le email", "Messaggio di errore");
        grid().spdEmail->click();
        dialogs.expectMessage("Attenzione devi selezionare i contatti per copiare le email", "Messaggio di errore");
        grid().spdCopyEmail->click();
        dialogs.expectMessage("Attenzione devi selezionare gli Associati da Esportare", "Messaggio di errore");
        grid().btEsportaVCard->click();

        clickRow(4);
        clickRow(2, Qt::ControlModifier);  // no address: left out
        clickRow(1, Qt::ControlModifier);
        // Addresses follow click order, 4 then 1; member 2 has none and is left out.
        EXPECT_EQ(grid().SelectedEmails(), QStringList({"info@verdi.it", "mario@example.it"}));
        dialogs.expectModal("frmEmail", [](Form& f) { f.close(); });
        grid().spdEmail->click();
        dialogs.expectModal("frmIndirizziEmail", [](Form& f) { f.close(); });
        grid().spdCopyEmail->click();

        grid().DBGrid1->popupMenu()->findChild<QAction*>("Selezionatutti1")->trigger();
        EXPECT_EQ(grid().DBGrid1->selectedCount(), 4);

        // The selected members leave as one vCard file and come back without duplicates.
        dialogs.expectSaveFile(t.folder() + "/soci");
        grid().btEsportaVCard->click();
        QFile file(t.folder() + "/soci.vcf");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // One card per selected member.
        EXPECT_EQ(QString::fromUtf8(file.readAll()).count("BEGIN:VCARD"), 4);
        const int before = t.scalar("select count(*) from Associati").toInt();
        // With this import option set, importing the exported file adds no members.
        t.connection().execute("update opzioni set AzioneImportazioneVCard = 1");
        t.db().TableOpzioni->requery();
        dialogs.expectOpenFile(t.folder() + "/soci.vcf");
        grid().btImportaVCard->click();
        EXPECT_EQ(t.scalar("select count(*) from Associati").toInt(), before);
        grid().SpeedButton2->click();
    });
}

}  // namespace
