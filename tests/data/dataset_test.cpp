/*
 * Tests Dataset, a cursor over the rows of a query on a Connection. The tests cover moving the
 * cursor, sorting, filtering, locate and bookmarks, editing through edit, setField and then post
 * or cancel, appending, deleting, requerying and the signals the dataset emits. Writes go back to
 * the base table through the same connection, so each result is checked with a direct query. A
 * Dataset is opened after setSql, and setField needs a prior edit or append. Column walks a
 * dataset from its first row and leaves it at eof.
 */
#include "database_error.h"
#include "dataset.h"
#include "test_archive.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class DatasetTest : public ::testing::Test {
protected:
    // The five rows cover the sort cases: two 'alfa' rows with different Ids to test stability,
    // mixed case, the accented 'Èco', a null Numero, and Numero kept as text.
    void SetUp() override {
        c().execute("insert into Reparti (Id, Descrizione, Numero) values (1, 'Bravo', '2'), (2, 'alfa', '1'), "
                    "(3, 'Èco', '3'), (4, 'Charlie', null), (5, 'alfa', '0')");
        ds = std::make_unique<Dataset>(c(), "TableReparti");
        ds->setSql("select * from Reparti order by Id");
        ds->open();
    }
    Connection& c() { return archive.connection(); }

    // The archive is declared before the dataset, so the dataset is destroyed first while its
    // connection still exists.
    TestArchive archive;
    std::unique_ptr<Dataset> ds;
};

TEST_F(DatasetTest, CursorWalksLikeAClientCursor) {
    EXPECT_EQ(ds->recordCount(), 5);
    EXPECT_TRUE(ds->bof());
    EXPECT_FALSE(ds->eof());
    EXPECT_EQ(Column(*ds, "Id"), QStringList({"1", "2", "3", "4", "5"}));
    // Reaching eof does not leave the row: the cursor stays on Id 5.
    EXPECT_TRUE(ds->eof());
    EXPECT_EQ(ds->field("Id").toInt(), 5);  // stays on the last row
    QStringList back;
    // prior past the first row sets bof and ends the loop. "id" finds "Id", so field names do not
    // depend on case.
    for (ds->last(); !ds->bof(); ds->prior()) back << ds->field("id").toString();
    EXPECT_EQ(back, QStringList({"5", "4", "3", "2", "1"}));

    Dataset empty(c(), "empty");
    empty.setSql("select * from Reparti where Id < 0");
    empty.open();
    EXPECT_TRUE(empty.isEmpty());
    // An empty result is eof and bof at once, has recNo -1 and reads every field as null. edit and
    // deleteRow throw because there is no row to act on.
    EXPECT_TRUE(empty.eof() && empty.bof());
    EXPECT_EQ(empty.recNo(), -1);
    EXPECT_TRUE(empty.isNull("Descrizione"));
    EXPECT_THROW(empty.edit(), DatabaseError);
    EXPECT_THROW(empty.deleteRow(), DatabaseError);
    EXPECT_THROW(ds->field("Nessuno"), DatabaseError);
}

TEST_F(DatasetTest, SortIsStableAndKeepsTheCursorOnItsRow) {
    ds->locate("Id", 4);
    ds->setSort("Descrizione ASC");
    // Case and accents do not split the order; equal names keep query order.
    EXPECT_EQ(ds->field("Id").toInt(), 4);
    // Case and accents are folded, so the order is alfa(2), alfa(5) in query order, then Bravo(1),
    // Charlie(4), and Èco(3) sorted as an E.
    EXPECT_EQ(Column(*ds, "Id"), QStringList({"2", "5", "1", "4", "3"}));
    ds->setSort("Descrizione DESC, Numero ASC");
    // Descending names give Èco, Charlie, Bravo. The two alfas are then ordered by Numero: Id 5
    // ('0') before Id 2 ('1').
    EXPECT_EQ(Column(*ds, "Id"), QStringList({"3", "4", "1", "5", "2"}));
    ds->setSort("Numero");  // empty values first
    EXPECT_EQ(Column(*ds, "Id"), QStringList({"4", "5", "2", "1", "3"}));
    EXPECT_THROW(ds->setSort("Nessuno ASC"), DatabaseError);
    EXPECT_THROW(ds->setSort("Numero SIDEWAYS"), DatabaseError);
    // A rejected sort throws and leaves the previous sort in force.
    EXPECT_EQ(ds->sort(), "Numero");
    ds->setSort("");
    EXPECT_EQ(Column(*ds, "Id"), QStringList({"1", "2", "3", "4", "5"}));
}

TEST_F(DatasetTest, BookmarksAndLocate) {
    // The match ignores case, so "ALFA" lands on the first 'alfa' in query order, which is Id 2.
    ASSERT_TRUE(ds->locate("Descrizione", "ALFA"));
    EXPECT_EQ(ds->field("Id").toInt(), 2);
    const Dataset::Bookmark mark = ds->bookmark();
    ASSERT_TRUE(ds->locate("Id", "4"));  // text for a number column
    EXPECT_EQ(ds->field("Descrizione").toString(), "Charlie");
    // A failed locate returns false and leaves the cursor where it was.
    EXPECT_FALSE(ds->locate("Id", 99));
    EXPECT_EQ(ds->field("Id").toInt(), 4);
    ds->gotoBookmark(mark);
    EXPECT_EQ(ds->field("Id").toInt(), 2);
    ds->setFilter("Id <> 2");
    // Filtering out the bookmarked row makes the bookmark invalid, and going to it throws.
    EXPECT_FALSE(ds->bookmarkValid(mark));
    EXPECT_THROW(ds->gotoBookmark(mark), DatabaseError);
}

TEST_F(DatasetTest, EditPostWritesOnlyTheChangedColumns) {
    ds->locate("Id", 1);
    ds->edit();
    ds->setField("Descrizione", "Bravissimo");
    EXPECT_EQ(ds->field("Descrizione").toString(), "Bravissimo");
    // Another workstation changes a column we did not touch meanwhile.
    c().execute("update Reparti set Numero = '9' where Id = 1");
    // post writes only Descrizione, so the Numero of 9 written meanwhile by the other statement
    // survives.
    ds->post();
    const QueryResult r = c().query("select Descrizione, Numero from Reparti where Id = 1");
    EXPECT_EQ(r.value(0, "Descrizione").toString(), "Bravissimo");
    EXPECT_EQ(r.value(0, "Numero").toString(), "9");

    ds->edit();
    ds->setField("Descrizione", "Perso");
    ds->cancel();
    EXPECT_EQ(ds->field("Descrizione").toString(), "Bravissimo");
    // After cancel the dataset is back in browse state, where setField is refused.
    EXPECT_THROW(ds->setField("Descrizione", "x"), DatabaseError);  // not in edit state

    // Moving the cursor posts a pending edit.
    ds->edit();
    ds->setField("Numero", "7");
    ds->next();
    EXPECT_EQ(c().query("select Numero from Reparti where Id = 1").value(0, "Numero").toString(), "7");
}

TEST_F(DatasetTest, AppendReadsBackKeyAndDefaults) {
    Dataset banks(c(), "Table5");
    banks.setSql("select * from Bank Where annullato = false order by Banca");
    banks.open();
    banks.append();
    EXPECT_EQ(banks.state(), Dataset::State::Insert);
    banks.setField("Banca", "Banca Uno");
    // The amount is given as text in Italian form: dot thousands and comma decimals. It reads as
    // 1234.567, as the check below confirms.
    banks.setField("SaldoInizioAnno", "1.234,567");
    banks.post();
    EXPECT_EQ(banks.state(), Dataset::State::Browse);
    // post reads back the row the database created: its generated Id and the default Annullato.
    // The row still passes the query's annullato = false condition, so the count is 1.
    EXPECT_GT(banks.field("Id").toInt(), 0);
    EXPECT_EQ(banks.field("Annullato").toBool(), false);  // the column default came back
    EXPECT_EQ(banks.recordCount(), 1);
    const QueryResult r = c().query("select * from Bank");
    EXPECT_EQ(r.value(0, "Id"), banks.field("Id"));
    EXPECT_DOUBLE_EQ(r.value(0, "SaldoInizioAnno").toDouble(), 1234.567);

    banks.append();
    // Cancelling an append adds no row.
    banks.cancel();
    EXPECT_EQ(banks.recordCount(), 1);
    // Counter keys are never reused after a delete.
    const int first = banks.field("Id").toInt();
    banks.deleteRow();
    banks.append();
    banks.post();
    EXPECT_GT(banks.field("Id").toInt(), first);
}

TEST_F(DatasetTest, DeleteRemovesTheRowAndKeepsThePosition) {
    ds->locate("Id", 2);
    ds->deleteRow();
    // Deleting a row moves the cursor to the next one. Deleting the last row (5) moves it back to
    // 4, leaving 3 rows of the 5.
    EXPECT_EQ(ds->field("Id").toInt(), 3);
    EXPECT_EQ(c().query("select count(*) as n from Reparti where Id = 2").value(0, "n").toInt(), 0);
    ds->last();
    ds->deleteRow();
    EXPECT_EQ(ds->field("Id").toInt(), 4);
    EXPECT_EQ(ds->recordCount(), 3);
}

TEST_F(DatasetTest, WritesBackToTheBaseTableOfAJoin) {
    c().execute("insert into prezziar (Id, Descrizione, Prezzo) values (10, 'Visita', 40), (11, 'Esame', 15)");
    c().execute("insert into Associati (Id, Nominativo) values (7, 'Rossi')");
    c().execute("insert into AssociatiServizi (Associato_ID, Prezziar_ID, Note) values (7, 10, 'prima')");
    Dataset services(c(), "TableAssociatiServizi");
    services.setSql("SELECT prezziar.Descrizione, prezziar.Prezzo, AssociatiServizi.* FROM AssociatiServizi INNER JOIN "
                    "prezziar ON AssociatiServizi.Prezziar_ID = prezziar.Id where AssociatiServizi.Associato_ID = 7");
    services.open();
    // The key comes from AssociatiServizi.*, because prezziar.Id is not selected; that makes
    // AssociatiServizi the table written to.
    EXPECT_EQ(services.keyField(), "Id");
    services.edit();
    services.setField("Note", "cambiata");
    services.post();
    services.append();
    services.setField("Associato_ID", 7);
    services.setField("Prezziar_ID", 11);
    services.post();
    const int newId = services.field("Id").toInt();
    EXPECT_GT(newId, 0);
    const QueryResult r = c().query("select * from AssociatiServizi order by Id");
    ASSERT_EQ(r.rows.size(), 2);
    EXPECT_EQ(r.value(0, "Note").toString(), "cambiata");
    EXPECT_EQ(r.value(1, "Id").toInt(), newId);
    EXPECT_EQ(r.value(1, "Prezziar_ID").toInt(), 11);
    services.requery();
    EXPECT_EQ(services.field("Id").toInt(), newId);
    // requery refreshes the joined prezziar columns for the appended row.
    EXPECT_EQ(services.field("Descrizione").toString(), "Esame");
    // prezziar's key is not selected: its columns cannot be written from here.
    services.edit();
    services.setField("Descrizione", "Rinominato");
    // The prezziar row cannot be identified, so post throws. The value typed in stays pending
    // until cancel.
    EXPECT_THROW(services.post(), DatabaseError);
    services.cancel();
    EXPECT_EQ(c().query("select Descrizione from prezziar where Id = 11").value(0, "Descrizione").toString(), "Esame");
    // Deleting removes the member service, not the service.
    services.deleteRow();
    EXPECT_EQ(c().query("select count(*) as n from prezziar").value(0, "n").toInt(), 2);
    EXPECT_EQ(c().query("select count(*) as n from AssociatiServizi").value(0, "n").toInt(), 1);
}

TEST_F(DatasetTest, ATableReadTwiceWritesToTheRightAliasOrNowhere) {
    c().execute("insert into PrezziarCategorie (Id, Descrizione, parent_id) values (1, 'Visite', null), (2, 'Esami', 1)");
    struct Case {
        const char* sql;
        const char* field;    // edited on the row of category 2
        const char* written;  // the row that must change ("" when refused)
    } cases[] = {
        // The parent's name is read through the second alias: it belongs to row 1.
        {"select a.*, b.Descrizione as Padre from PrezziarCategorie a left join PrezziarCategorie b on a.parent_id = b.Id "
         "where a.Id = 2", "Padre", ""},
        {"select a.Id, a.Descrizione, b.Id as PadreId, b.Descrizione as Padre from PrezziarCategorie as a inner join "
         "PrezziarCategorie as b on a.parent_id = b.Id", "Padre", "1"},
        {"select a.Id, a.Descrizione, b.Id as PadreId, b.Descrizione as Padre from PrezziarCategorie as a inner join "
         "PrezziarCategorie as b on a.parent_id = b.Id", "Descrizione", "2"},
        {"select b.Descrizione as Padre, a.* from (PrezziarCategorie a inner join PrezziarCategorie b on (a.parent_id = b.Id))",
         "Descrizione", "2"},
        {"select * from PrezziarCategorie a, PrezziarCategorie b where a.parent_id = b.Id", "Descrizione", "2"},
        // Which alias a column in parentheses comes through cannot be told: refused.
        {"select (b.Descrizione) as Padre, a.Id, b.Id as PadreId from PrezziarCategorie a, PrezziarCategorie b "
         "where a.parent_id = b.Id", "Padre", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sql);
        // Both names are reset before each case, so each case starts from 'Visite' for row 1 and
        // 'Esami' for row 2.
        c().execute("update PrezziarCategorie set Descrizione = case Id when 1 then 'Visite' else 'Esami' end");
        Dataset d(c(), "cat");
        d.setSql(k.sql);
        d.open();
        // Every query yields only category 2, because only that row has a parent.
        ASSERT_EQ(d.recordCount(), 1);
        d.edit();
        bool refused = false;
        try {
            d.setField(k.field, "Nuovo");
            d.post();
        } catch (const DatabaseError&) {
            refused = true;
            d.cancel();
        }
        // Each case either writes or is refused. Case 1 is refused because b's key is not
        // selected. Case 2 writes row 1 through PadreId. In case 5, the unqualified Descrizione
        // resolves to alias a, which is row 2.
        EXPECT_EQ(refused, QString(k.written).isEmpty());
        const QueryResult r = c().query("select Id, Descrizione from PrezziarCategorie order by Id");
        EXPECT_EQ(r.value(0, "Descrizione").toString(), QString(k.written) == "1" ? "Nuovo" : "Visite");
        // Only the row named in the case may change; the other keeps its reset name.
        EXPECT_EQ(r.value(1, "Descrizione").toString(), QString(k.written) == "2" ? "Nuovo" : "Esami");
    }
}

TEST_F(DatasetTest, ExpressionColumnsAreReadOnlyAndTyped) {
    Dataset max(c(), "q");
    max.setSql("SELECT max(Numero) as Num, count(*) as n FROM Reparti");
    max.open();
    EXPECT_EQ(max.field("n").toInt(), 5);
    // The count column is typed Integer. edit is allowed, but setting a computed column throws.
    EXPECT_EQ(max.fieldType("n"), FieldType::Integer);
    max.edit();
    EXPECT_THROW(max.setField("n", 1), DatabaseError);
}

TEST_F(DatasetTest, RequeryKeepsFilterSortAndRow) {
    ds->setFilter("Descrizione like 'a*' or Id = 4");
    ds->setSort("Numero DESC");
    ds->locate("Id", 2);
    c().execute("insert into Reparti (Id, Descrizione, Numero) values (6, 'alfetta', '5')");
    ds->requery();
    EXPECT_EQ(ds->field("Id").toInt(), 2);
    // The filter keeps alfa(2), alfa(5), the new alfetta(6) and Id 4. Numero DESC orders '5', '1',
    // '0', and the null of Id 4 comes last. The cursor stays on Id 2.
    EXPECT_EQ(Column(*ds, "Id"), QStringList({"6", "2", "5", "4"}));
    // The row it stood on went away: the same position is kept.
    ds->locate("Id", 5);
    c().execute("delete * from Reparti where Id = 5");
    ds->requery();
    // Id 5 stood third; with it gone, the third position now holds Id 4.
    EXPECT_EQ(ds->field("Id").toInt(), 4);
}

TEST_F(DatasetTest, ValuesAreConvertedToTheColumnTypes) {
    // The SQL literal is month/day with dots in the time, while text() shows day/month with
    // colons.
    c().execute("insert into Scadenze (Id, Importo, DataScadenza, Pagato) values (1, 5, #3/31/2024 2.30.00#, 0)");
    Dataset d(c(), "s");
    d.setSql("select * from Scadenze");
    d.open();
    // A wall-clock time inside a daylight-saving gap is kept as it is.
    EXPECT_EQ(d.field("DataScadenza").toDateTime().time(), QTime(2, 30));
    EXPECT_EQ(d.text("DataScadenza"), "31/03/2024 02:30:00");
    d.edit();
    d.setField("Importo", "12,50");
    d.setField("DataPagamento", "05/03/2024");
    d.setField("Pagato", true);
    // Surrounding spaces are trimmed before conversion. Text that is not a number, and a date that
    // does not exist, both throw.
    d.setField("Numero", "  42 ");
    EXPECT_THROW(d.setField("Numero", "quarantadue"), DatabaseError);
    EXPECT_THROW(d.setField("DataPagamento", "31/02/2024"), DatabaseError);
    d.setField("Note", "");
    d.post();
    const QueryResult r = c().query("select * from Scadenze");
    EXPECT_DOUBLE_EQ(r.value(0, "Importo").toDouble(), 12.5);
    EXPECT_EQ(CanonicalDateText(r.value(0, "DataPagamento").toDateTime()), "2024-03-05 00:00:00");
    EXPECT_EQ(r.value(0, "Pagato").toBool(), true);
    EXPECT_EQ(r.value(0, "Numero").toInt(), 42);
    // text shows the amount with two decimals and a comma, even though 12.5 is stored.
    EXPECT_EQ(d.text("Importo"), "12,50");
    // Stored as text exactly in the canonical form.
    EXPECT_EQ(c().query("select DataPagamento || '' as v from Scadenze").rows[0][0].toString(),
              "2024-03-05 00:00:00");
}

TEST_F(DatasetTest, ARowDeletedElsewhereIsNotSilentlyLost) {
    ds->locate("Id", 3);
    ds->edit();
    ds->setField("Descrizione", "Eco nuovo");
    c().execute("delete * from Reparti where Id = 3");
    // The row deleted elsewhere makes post throw instead of writing nothing, and the dataset stays
    // in edit state.
    EXPECT_THROW(ds->post(), DatabaseError);
    EXPECT_EQ(ds->state(), Dataset::State::Edit);  // the typed value is still there to retry or cancel
}

TEST_F(DatasetTest, NotificationsFollowTheCursorAndCanBeSuspended) {
    QSignalSpy rows(ds.get(), &Dataset::rowChanged);
    QSignalSpy data(ds.get(), &Dataset::dataChanged);
    QSignalSpy resets(ds.get(), &Dataset::contentReset);
    QSignalSpy states(ds.get(), &Dataset::stateChanged);
    ds->next();
    EXPECT_EQ(rows.count(), 1);
    ds->edit();
    ds->setField("Numero", "5");
    EXPECT_EQ(data.count(), 1);
    ds->post();
    // edit and post each emit one stateChanged.
    EXPECT_EQ(states.count(), 2);
    ds->setFilter("Id > 1");
    EXPECT_EQ(resets.count(), 1);
    ds->disableControls();
    ds->first();
    ds->next();
    ds->setSort("Descrizione");
    // While controls are disabled, moves and the new sort emit no reset. enableControls then emits
    // exactly one.
    EXPECT_EQ(resets.count(), 1);
    ds->enableControls();
    EXPECT_EQ(resets.count(), 2);
}

}  // namespace
