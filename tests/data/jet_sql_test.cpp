/*
 * Tests for JetSql, which rewrites Jet-syntax statements for the SQLite engine, or for a server
 * with Dialect::PostgreSQL, and splits scripts into statements. Some cases compare the rewritten
 * text with an exact expected string. Others run statements through a TestArchive connection,
 * which accepts Jet syntax, and check the rows or counts that come back. Refused statements must
 * throw DatabaseError.
 */
#include "database_error.h"
#include "jet_sql.h"
#include "test_archive.h"

#include <gtest/gtest.h>

namespace {

// One case: the Jet input and the exact text expected for the default engine.
struct TranslateCase {
    const char* jet;
    const char* native;
};

class JetTranslate : public ::testing::TestWithParam<TranslateCase> {};

// An UPDATE with INNER JOINs becomes UPDATE target SET ... FROM the joined tables WHERE the ON
// conditions. Each condition is put in brackets and joined with AND to any WHERE already present,
// and the SET targets lose their table prefix.
TEST_P(JetTranslate, RewritesToTheEngineDialect) {
    // Without a dialect argument, translate targets the default engine, which uses LIMIT and
    // last_insert_rowid().
    EXPECT_EQ(JetSql::translate(QString::fromUtf8(GetParam().jet)).toStdString(), GetParam().native);
}

// TOP n moves to a LIMIT at the end of its own select, inside a subquery too. delete * and Table.*
// lose the star. #m/d/yyyy# dates, with dot or colon times and AM/PM, become quoted ISO text. true
// and false become 1 and 0 unless they follow a dot. Double-quoted text gets single quotes. Chains
// of & become one JetConcat call, applied after +. Nothing inside a quoted literal is touched.
INSTANTIATE_TEST_SUITE_P(
    Cases, JetTranslate,
    ::testing::Values(
        TranslateCase{"select top 1 * from Scadenze order by DataScadenza,Numero",
                      "select * from Scadenze order by DataScadenza,Numero LIMIT 1"},
        TranslateCase{"SELECT TOP 5 distinct a FROM t;", "SELECT distinct a FROM t LIMIT 5;"},
        TranslateCase{"select distinct top 2 a from t", "select distinct a from t LIMIT 2"},
        TranslateCase{"select * from (select top 1 Id from t order by Id desc) x",
                      "select * from (select Id from t order by Id desc LIMIT 1) x"},
        TranslateCase{"delete * from TempStampa where NomeComputer ='PC1'", "delete from TempStampa where NomeComputer ='PC1'"},
        TranslateCase{"DELETE TempStampa.* FROM TempStampa", "DELETE FROM TempStampa"},
        TranslateCase{"select * from t where d < #01/01/2025#", "select * from t where d < '2025-01-01 00:00:00'"},
        TranslateCase{"select * from t where d <= #3/15/2025 23.59.59#", "select * from t where d <= '2025-03-15 23:59:59'"},
        TranslateCase{"select * from t where d >= #12/31/2024 8:05:00 PM#", "select * from t where d >= '2024-12-31 20:05:00'"},
        TranslateCase{"UPDATE Scadenze SET Pagato = true where Pagato = false",
                      "UPDATE Scadenze SET Pagato = 1 where Pagato = 0"},
        TranslateCase{"select t.true from t", "select t.true from t"},
        TranslateCase{"SELECT @@IDENTITY as ID;", "SELECT last_insert_rowid() as ID;"},
        TranslateCase{"select 'it''s; #1/1/2000# true' from t", "select 'it''s; #1/1/2000# true' from t"},
        TranslateCase{"select \"Rossi\" & Nome from t", "select JetConcat('Rossi', Nome) from t"},
        TranslateCase{"select Cognome & ' ' & Nome as N, x from t where a & b = c & d",
                      "select JetConcat(Cognome, ' ', Nome) as N, x from t where JetConcat(a, b) = JetConcat(c, d)"},
        TranslateCase{"select top 1 a + 1 & (b & c) from t", "select JetConcat(a + 1, (JetConcat(b, c))) from t LIMIT 1"},
        TranslateCase{"UPDATE Associati INNER JOIN AssociatiCategoria ON Associati.Categoria_ID = AssociatiCategoria.ID "
                      "SET Associati.ColoreCategoria = [AssociatiCategoria].[ColoreCategoria]",
                      "UPDATE [Associati] SET ColoreCategoria = [AssociatiCategoria].[ColoreCategoria] FROM "
                      "[AssociatiCategoria] WHERE (Associati.Categoria_ID = AssociatiCategoria.ID)"},
        TranslateCase{"UPDATE Calendario INNER JOIN Personale ON calendario.Personale_Id = Personale.Id SET "
                      "calendario.Personale = [Personale].[Personale] where Personale.Id=7",
                      "UPDATE [Calendario] SET Personale = [Personale].[Personale] FROM [Personale] WHERE "
                      "(calendario.Personale_Id = Personale.Id) AND (Personale.Id=7)"},
        TranslateCase{"UPDATE (A INNER JOIN B ON A.b = B.Id) INNER JOIN C ON (B.c = C.Id) SET [A].[x] = C.y, A.z = 1",
                      "UPDATE [A] SET [x] = C.y, z = 1 FROM [B], [C] WHERE (A.b = B.Id) AND ((B.c = C.Id))"}));

// Each statement has one defect: an open literal, an impossible date, a date with no closing #,
// TOP PERCENT, TOP without a count, a LEFT JOIN in an update, a SET on a joined table, or an open
// bracket.
TEST(JetTranslateErrors, UnreadableStatementsNameThemselves) {
    const char* bad[] = {
        "select * from t where a = 'open",
        "select * from t where d = #13/45/2024#",
        "select * from t where d = #1/1/2024",
        "select top 10 percent * from t",
        "select top from t",
        "UPDATE A LEFT JOIN B ON A.b = B.Id SET A.x = B.y",
        "UPDATE A INNER JOIN B ON A.b = B.Id SET B.x = 1",
        "select [a from t",
    };
    for (const char* sql : bad) {
        try {
            JetSql::translate(QString::fromUtf8(sql));
            ADD_FAILURE() << "accepted: " << sql;
        } catch (const DatabaseError& e) {
            // The error carries the statement exactly as it was given.
            EXPECT_EQ(e.statement().toStdString(), sql);
        }
    }
}

// The server rewrite adds tokens (ESCAPE, casts, NULLS FIRST) while it walks
// the statement; every token must come out once, rewritten, in its place.
// Many like conditions make the token list grow past its room several times.
TEST(JetTranslateServer, AddedTokensLeaveTheOthersIntact) {
    // The server form lowercases names and turns like into a citext ilike with an empty ESCAPE,
    // while literals keep their text.
    QString jet = QStringLiteral("select * from Servizi where Descrizione = 'visita' or Id like '5*' or Prezzo like '1234,50*'");
    QString server = QStringLiteral("select * from servizi where descrizione = 'visita' or CAST(id AS citext) ilike '5*' "
                                    "ESCAPE '' or CAST(prezzo AS citext) ilike '1234,50*' ESCAPE ''");
    EXPECT_EQ(JetSql::translate(jet, JetSql::Dialect::PostgreSQL), server);
    for (int k = 0; k < 40; ++k) {
        // Each round adds a bracketed name, which becomes double-quoted lower case, and a ?
        // placeholder, which becomes $1, $2 and so on in order. It also adds Ucase, which becomes
        // upper, and Nz, which becomes coalesce with 0.
        jet += QStringLiteral(" or [S].[Note] not like ? or Ucase(Nome) Like 'A%%' or Nz(x) = 1");
        server += QStringLiteral(" or CAST(\"s\".\"note\" AS citext) not ilike $%1 ESCAPE '' or CAST(upper(nome) AS citext) "
                                 "ilike 'A%%' ESCAPE '' or coalesce(x, 0) = 1").arg(k + 1);
    }
    jet += QStringLiteral(" order by Descrizione, Id desc");
    // Ascending keys get NULLS FIRST and descending ones get NULLS LAST.
    server += QStringLiteral(" order by descrizione nulls first, id desc nulls last");
    EXPECT_EQ(JetSql::translate(jet, JetSql::Dialect::PostgreSQL).toStdString(), server.toStdString());
}

// Nested "&" write each part once on the server: the text grows with the
// nesting, not twice per level (60 levels were 2^60 parts).
TEST(JetTranslateServer, NestedConcatenationStaysLinear) {
    QString jet = QStringLiteral("select ");
    for (int k = 0; k < 60; ++k) jet += QStringLiteral("Nome & (");
    jet += QStringLiteral("Cognome") + QString(60, u')') + QStringLiteral(" from Associati");
    // Sixty nested parts must stay under 60*250 = 15000 characters.
    EXPECT_LT(JetSql::translate(jet, JetSql::Dialect::PostgreSQL).size(), 60 * 250);
}

// Hostile depth is refused before any rewrite recurses on it; a depth the
// program could write still translates, with every LIMIT in its place.
TEST(JetTranslateErrors, DeepNestingIsRefused) {
    // Ten thousand parentheses and 8000 nested TOP subqueries are both refused on each dialect.
    const QString parens = QString(10000, u'(') + QStringLiteral("1") + QString(10000, u')');
    QString tops = QStringLiteral("select * from t where Id in ");
    for (int k = 0; k < 8000; ++k) tops += QStringLiteral("(select top 1 Id from t where Id in ");
    tops += QStringLiteral("(1)") + QString(8000, u')');
    for (const QString& deep : {QStringLiteral("select ") + parens, tops}) {
        for (auto dialect : {JetSql::Dialect::SQLite, JetSql::Dialect::PostgreSQL}) {
            try {
                JetSql::translate(deep, dialect);
                ADD_FAILURE() << "accepted " << deep.left(40).toStdString();
            } catch (const DatabaseError& e) {
                // The refusal is recognised by its message text.
                EXPECT_TRUE(e.message().contains(QStringLiteral("troppo annidata"))) << e.message().toStdString();
            }
        }
    }
    // 150 nested levels are accepted, and each LIMIT 2 must close its own subquery just before its
    // parenthesis.
    QString jet = QStringLiteral("select * from t where Id in "), native = jet;
    for (int k = 0; k < 150; ++k) {
        jet += QStringLiteral("(select top 2 Id from t where Id in ");
        native += QStringLiteral("(select Id from t where Id in ");
    }
    jet += QStringLiteral("(1)");
    native += QStringLiteral("(1)");
    // The comma operator appends, per level, one parenthesis to jet and one LIMIT with its
    // parenthesis to native.
    for (int k = 0; k < 150; ++k) jet += u')', native += QStringLiteral(" LIMIT 2)");
    EXPECT_EQ(JetSql::translate(jet).toStdString(), native.toStdString());
}

TEST(JetSplit, CutsOnSemicolonsOutsideLiterals) {
    // The semicolon inside 'a;b' belongs to the literal, and the one after the comment marker
    // belongs to the comment.
    const QStringList parts = JetSql::splitStatements(
        "insert into Reparti (Descrizione) values ('a;b');\nupdate Reparti set Numero = '1'\n;  ;\n-- fine; davvero\n");
    ASSERT_EQ(parts.size(), 2);  // blank and comment-only pieces are no statements
    EXPECT_EQ(parts[0], "insert into Reparti (Descrizione) values ('a;b')");
    EXPECT_EQ(parts[1], "update Reparti set Numero = '1'");
    // A script of only whitespace yields no statements.
    EXPECT_TRUE(JetSql::splitStatements("  \n ").isEmpty());
}

// The translated forms must select and change the same rows as Jet would.
TEST(JetExecution, DialectFeaturesSelectTheRightRows) {
    TestArchive archive;
    Connection& c = archive.connection();
    // Dates are month/day/year, so #2/1/2024 10.30.00# is 1 February, which later gives Month 2.
    c.execute("insert into Scadenze (Numero, DataScadenza, DataPagamento, Pagato, Importo) values "
              "(1, #1/10/2024#, #2/1/2024 10.30.00#, false, 10), (2, #12/31/2024 23.59.59#, null, true, 20), "
              "(3, #1/1/2025#, null, false, 30.125)");
    // Each update touches one row. The first sets row 1, unpaid with a payment date; the second
    // clears row 2, paid without one. Only Numero 1 ends up paid.
    EXPECT_EQ(c.execute("UPDATE Scadenze SET Pagato = true where Pagato = false and DataPagamento Is Not Null"), 1);
    EXPECT_EQ(c.execute("UPDATE Scadenze SET Pagato = false where Pagato = true and DataPagamento Is Null"), 1);
    EXPECT_EQ(c.query("select Numero from Scadenze where Pagato = true").value(0, "Numero").toInt(), 1);
    // Rows 1 and 2 fall on or before the last second of 2024, and Year() agrees with the date
    // comparison.
    EXPECT_EQ(c.query("select count(*) as n from Scadenze where DataScadenza <= #12/31/2024 23.59.59#").value(0, "n").toInt(), 2);
    EXPECT_EQ(c.query("select count(*) as n from Scadenze where Year(DataScadenza) = 2024").value(0, "n").toInt(), 2);
    EXPECT_EQ(c.query("select Month(DataPagamento) as m, Day(DataPagamento) as d from Scadenze where Numero = 1").value(0, "m").toInt(), 2);
    // Sorting by latest due date first puts row 3, 1 January 2025, on top, and the limit keeps
    // only that row.
    const QueryResult top = c.query("select top 1 * from Scadenze order by DataScadenza desc, Numero");
    ASSERT_EQ(top.rows.size(), 1);
    EXPECT_EQ(top.value(0, "numero").toInt(), 3);  // any letter case finds the column
    // The value 30.125 keeps its third decimal.
    EXPECT_DOUBLE_EQ(top.value(0, "Importo").toDouble(), 30.125);
    EXPECT_EQ(c.execute("delete * from Scadenze where Numero = 3"), 1);
    // With row 3 gone, the highest Numero is 2.
    EXPECT_EQ(c.query("SELECT max(Numero) as Num FROM Scadenze where id<> 0").value(0, "Num").toInt(), 2);
}

TEST(JetExecution, ConcatenationTakesNullAsEmptyTextAndBindsLooserThanPlus) {
    TestArchive archive;
    Connection& c = archive.connection();
    // Row 1 has no first name, row 2 has no names at all, and row 3 has both.
    c.execute("insert into Associati (Id, Cognome, Nome) values (1, 'Rossi', null), (2, null, null), (3, 'Verdi', 'Anna')");
    const QueryResult r = c.query("select Id, Cognome & ' ' & Nome as N, Cognome & Nome as Solo, 1 + 2 & 3 as P "
                                  "from Associati order by Id");
    EXPECT_EQ(r.value(0, "N").toString(), "Rossi ");  // a company without a first name keeps its name
    EXPECT_EQ(r.value(1, "N").toString(), " ");
    EXPECT_TRUE(r.value(1, "Solo").isNull());  // Null only when every part is Null
    EXPECT_EQ(r.value(2, "N").toString(), "Verdi Anna");
    // + binds tighter than &, so 1 + 2 & 3 joins 3 to 3 and gives "33".
    EXPECT_EQ(r.value(0, "P").toString(), "33");
    // Nested, with a parameter and a number among the parts.
    const QueryResult nested = c.query("select Id, Cognome & (? & (Nome & (Id + 1))) as N, Nome & (Nome & Nome) as Nulla "
                                       "from Associati where Cognome & Nome like 'verdi%' or Id = 2 order by Id",
                                       {QStringLiteral("-")});
    ASSERT_EQ(nested.rows.size(), 2);
    // Row 2 has no names, so null & ("-" & (null & 3)) gives "-3". Its Nulla column, built only
    // from null parts, stays null.
    EXPECT_EQ(nested.value(0, "N").toString(), "-3");
    EXPECT_TRUE(nested.value(0, "Nulla").isNull());
    // Row 3 is chosen because Cognome & Nome, VerdiAnna, matches 'verdi%' without regard to case.
    // Its N column gives "Verdi-Anna4".
    EXPECT_EQ(nested.value(1, "N").toString(), "Verdi-Anna4");
    // In a condition and in an update.
    EXPECT_EQ(c.execute("update Associati set NominativoVisualizzato = Cognome & ' ' & Nome where Id = 1"), 1);
    EXPECT_EQ(c.query("select count(*) as n from Associati where NominativoVisualizzato = 'Rossi' & ' ' & Nome")
                  .value(0, "n").toInt(), 1);
}

// "like" on a number compares its text, on either engine.
TEST(JetExecution, LikeOnNumbersComparesTheirText) {
    TestArchive archive;
    Connection& c = archive.connection();
    c.execute("insert into Reparti (Id, Descrizione) values (5, 'a'), (51, 'b'), (15, 'c'), (7, 'd')");
    // Ids 5 and 51 start with 5; 15 and 7 do not.
    EXPECT_EQ(c.query("select count(*) as n from Reparti where Id like '5%'").value(0, "n").toInt(), 2);
    // Below 10, only 7 has no 5 in its text.
    EXPECT_EQ(c.query("select count(*) as n from Reparti where Reparti.Id not like '%5%' and Id < 10").value(0, "n").toInt(), 1);
    // Id 51 plus 1 gives the text 52, and 'C' matches 'c' without regard to case, so one row
    // matches each condition.
    EXPECT_EQ(c.query("select count(*) as n from Reparti where (Id + 1) like '52' or Descrizione like 'C'").value(0, "n").toInt(), 2);
}

TEST(JetExecution, LikeIgnoresCaseOfAccentedLetters) {
    TestArchive archive;
    Connection& c = archive.connection();
    c.execute("insert into Reparti (Descrizione) values ('ÈSTATE'), ('estate'), ('Città'), ('Citta')");
    // Case folding covers accented letters, but accents still count, so 'èst%' matches ÈSTATE and
    // not estate.
    EXPECT_EQ(c.query("select count(*) as n from Reparti where Descrizione like 'èst%'").value(0, "n").toInt(), 1);
    EXPECT_EQ(c.query("select count(*) as n from Reparti where Descrizione like 'CITTÀ'").value(0, "n").toInt(), 1);
    // The _ stands for exactly one character, so 'cit_a' matches Citta. Città ends in à, not a.
    EXPECT_EQ(c.query("select count(*) as n from Reparti where Descrizione like 'cit_a'").value(0, "n").toInt(), 1);
    // Plain = also ignores case, so it matches estate but not ÈSTATE.
    EXPECT_EQ(c.query("select count(*) as n from Reparti where descrizione = 'ESTATE'").value(0, "n").toInt(), 1);
}

TEST(JetExecution, UpdateJoinRefreshesTheCopies) {
    TestArchive archive;
    Connection& c = archive.connection();
    c.execute("insert into AssociatiCategoria (ID, Descrizione, ColoreCategoria) values (1, 'A', 255), (2, 'B', 65280)");
    c.execute("insert into Associati (Nominativo, Categoria_ID, ColoreCategoria) values ('x', 1, 0), ('y', 2, 0), ('z', 9, 7)");
    // Only rows x and y have a matching category row, so two rows change.
    EXPECT_EQ(c.execute("UPDATE Associati INNER JOIN AssociatiCategoria ON Associati.Categoria_ID = AssociatiCategoria.ID "
                        "SET Associati.ColoreCategoria = [AssociatiCategoria].[ColoreCategoria]"),
              2);
    const QueryResult r = c.query("select Nominativo, ColoreCategoria from Associati order by Nominativo");
    EXPECT_EQ(r.value(0, "ColoreCategoria").toInt(), 255);
    EXPECT_EQ(r.value(1, "ColoreCategoria").toInt(), 65280);
    EXPECT_EQ(r.value(2, "ColoreCategoria").toInt(), 7);  // no category row: untouched
}

TEST(JetExecution, OnlyOneStatementPerText) {
    TestArchive archive;
    // A text with two statements is refused as a whole, and Comuni keeps its rows.
    EXPECT_THROW(archive.connection().execute("delete * from Reparti; delete * from Comuni"), DatabaseError);
    EXPECT_GT(archive.connection().query("select count(*) as n from Comuni").value(0, "n").toInt(), 7000);
}

}  // namespace

namespace {

// Update scripts may define tables in Jet terms; the columns must come out
// with the archive's own types, so that counters count and texts compare
// without regard to case.
TEST(JetDefinitions, TablesAndColumnsGetTheArchivesTypes) {
    // TEXT loses its length and gets a case-insensitive collation. BIT becomes a non-null BOOLEAN
    // with default 0, LONG becomes INTEGER, LONGBINARY becomes BLOB and DOUBLE becomes REAL.
    // CURRENCY and DATETIME pass through unchanged.
    EXPECT_EQ(JetSql::translate("CREATE TABLE Note (Id COUNTER PRIMARY KEY, Testo TEXT(50) NOT NULL, Fatto BIT, "
                                "Importo CURRENCY, Quando DATETIME, Pezzi LONG, Foto LONGBINARY, Peso DOUBLE)")
                  .toStdString(),
              "CREATE TABLE Note (Id INTEGER PRIMARY KEY AUTOINCREMENT, Testo TEXT COLLATE NOCASE NOT NULL, Fatto BOOLEAN "
              "NOT NULL DEFAULT 0, Importo CURRENCY, Quando DATETIME, Pezzi INTEGER, Foto BLOB, Peso REAL)");
    EXPECT_EQ(JetSql::translate("ALTER TABLE Associati ADD COLUMN Soprannome TEXT(30)").toStdString(),
              "ALTER TABLE Associati ADD COLUMN Soprannome TEXT COLLATE NOCASE");
    // YESNO maps like BIT, and DEFAULT True becomes DEFAULT 1 in place of 0.
    EXPECT_EQ(JetSql::translate("alter table Bank add Chiusa YESNO DEFAULT True").toStdString(),
              "alter table Bank add Chiusa BOOLEAN NOT NULL DEFAULT 1");

    TestArchive archive;
    Connection& c = archive.connection();
    // The same kinds of definition also run against the engine, here with a named constraint on
    // the counter.
    c.execute("CREATE TABLE Note (ID COUNTER CONSTRAINT pk PRIMARY KEY, Testo TEXT(50), Fatto YESNO)");
    c.execute("ALTER TABLE Note ADD COLUMN Quando DATETIME");
    c.execute("insert into Note (Testo) values ('Prima'), ('seconda')");
    // 'PRIMA' finds 'Prima' through the NOCASE collation given to TEXT.
    const QueryResult r = c.query("select * from Note where Testo = 'PRIMA'");
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_EQ(r.value(0, "ID").toInt(), 1);
    EXPECT_EQ(r.value(0, "Fatto").metaType().id(), QMetaType::Bool);
    // Column 3 is Quando, added by the ALTER, and it reads back as a date-time.
    EXPECT_EQ(r.columns[3].type, FieldType::DateTime);
    // Removing ID 2, the highest, and inserting again gives 3, so the freed number is skipped.
    c.execute("delete * from Note where ID = 2");
    c.execute("insert into Note (Testo) values ('terza')");
    EXPECT_EQ(c.query("select max(ID) as m from Note").value(0, "m").toInt(), 3);  // never reused
}

}  // namespace
