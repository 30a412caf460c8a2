/*
 * Tests the archive layer and the command-line tool run through Tool(). The archive part covers a
 * new database file with its schema and reference data, the schema check that lists missing tables
 * and columns, backups, opening errors and transactions that roll back. The tool part checks exit
 * codes, the tab-separated output of sql, and the one-line error messages on stderr.
 */
#include "archive.h"
#include "database_error.h"
#include "test_archive.h"
#include "quorvix_db_tool.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Reads the first column of the first row, as returned by a count(*) query.
int Count(Connection& c, const QString& sql) { return c.query(sql).rows.at(0).at(0).toInt(); }

TEST(Archive, NewArchiveHoldsSchemaSeedAndReferenceData) {
    TestArchive archive;
    Connection& c = archive.connection();
    // An empty problem list means the schema has every expected table and column.
    EXPECT_TRUE(Archive::check(c).isEmpty());
    EXPECT_GT(Count(c, "select count(*) from Comuni"), 7800);
    EXPECT_EQ(Count(c, "select count(*) from regioni"), 20);
    EXPECT_EQ(Count(c, "select count(*) from Province"), 107);
    EXPECT_EQ(Count(c, "select count(*) from Mesi"), 12);
    EXPECT_EQ(Count(c, "select count(*) from ditta"), 1);
    EXPECT_EQ(Count(c, "select count(*) from opzioni"), 1);
    EXPECT_EQ(c.query("select DENOMINAZ from Nazioni where IDNazione = 380").value(0, "DENOMINAZ").toString(), "Italia");
    const QueryResult aquila = c.query("select * from Comuni where Comune = 'L''Aquila'");
    ASSERT_EQ(aquila.rows.size(), 1);
    EXPECT_EQ(aquila.value(0, "CODICE_F").toString(), "A345");
    EXPECT_EQ(aquila.value(0, "Capoluogo").toBool(), true);
    EXPECT_EQ(aquila.value(0, "Provincia").toString(), "AQ");
    // Cities with several postal codes offer one street row per code.
    EXPECT_GT(Count(c, "SELECT count(*) FROM Indirizzi INNER JOIN Comuni ON Indirizzi.Comune_ID = Comuni.ID where "
                       "Comuni.Comune = 'Roma'"),
              10);
    // A single-code municipality has its one row, so the search fills it at once.
    EXPECT_EQ(Count(c, "SELECT count(*) FROM Indirizzi INNER JOIN Comuni ON Indirizzi.Comune_ID = Comuni.ID where "
                       "Comuni.Comune = 'Agliè'"),
              1);
}

TEST(Archive, CreateRefusesToOverwriteAndCheckFindsGaps) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.db");
    Archive::create(path);
    const qint64 size = QFileInfo(path).size();
    // A second create on an existing path throws, and the file's size is unchanged.
    EXPECT_THROW(Archive::create(path), DatabaseError);
    EXPECT_EQ(QFileInfo(path).size(), size);

    Connection c;
    c.open(path);
    // One column and one whole table are dropped so that check must report each gap with its own
    // message.
    c.executeNativeScript("ALTER TABLE Scadenze DROP COLUMN Stampato; DROP TABLE Mesi;");
    const QStringList problems = Archive::check(c);
    EXPECT_TRUE(problems.contains("Colonna mancante: Scadenze.Stampato")) << problems.join("; ").toStdString();
    EXPECT_TRUE(problems.contains("Tabella mancante: Mesi")) << problems.join("; ").toStdString();
}

TEST(Archive, BackupIsACompleteCopy) {
    TestArchive archive;
    archive.connection().execute("insert into Reparti (Descrizione) values ('copiato')");
    const QString dest = archive.folder() + "/copia.db";
    Archive::backup(archive.connection(), dest);
    Connection copy;
    copy.open(dest);
    EXPECT_EQ(Count(copy, "select count(*) from Reparti where Descrizione = 'copiato'"), 1);
    EXPECT_TRUE(Archive::check(copy).isEmpty());
    // A backup onto an existing file is refused.
    EXPECT_THROW(Archive::backup(archive.connection(), dest), DatabaseError);
}

TEST(Connection, OpenReportsMissingAndForeignFiles) {
    QTemporaryDir dir;
    Connection c;
    EXPECT_THROW(c.open(dir.filePath("manca.db")), DatabaseError);
    EXPECT_FALSE(QFile::exists(dir.filePath("manca.db")));  // never created in its place
    QFile junk(dir.filePath("junk.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // 4096 bytes that are not a database file, so opening must fail rather than accept it.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_THROW(c.open(junk.fileName()), DatabaseError);
    EXPECT_FALSE(c.isOpen());
}

TEST(Connection, TransactionAppliesAllOrNothing) {
    TestArchive archive;
    Connection& c = archive.connection();
    // The second statement fails, the first insert is rolled back, and the error leaves
    // transaction() as a DatabaseError.
    EXPECT_THROW(c.transaction([&] {
        c.execute("insert into Reparti (Descrizione) values ('uno')");
        c.execute("insert into Tabella_che_non_esiste values (1)");
    }),
                 DatabaseError);
    EXPECT_EQ(Count(c, "select count(*) from Reparti"), 0);
    EXPECT_FALSE(c.inTransaction());
}

TEST(QuorvixDb, CreateSqlCheckBackup) {
    QTemporaryDir dir;
    const QString db = dir.filePath("archivio.db");
    EXPECT_EQ(Tool({"create", db}).code, 0);
    // A second create on the same path must fail.
    EXPECT_NE(Tool({"create", db}).code, 0);

    // Dates are written as #month/day/year#, so #3/5/2024# is 5 March. Each change prints its row
    // count; the select prints a header, NULL for nulls, 0 for false and a tab inside a text as
    // \t; the update marks both unpaid rows.
    ToolRun r = Tool({"sql", db,
                  "insert into Scadenze (Numero, DataScadenza, Importo, Note) values (1, #3/5/2024#, 12.5, 'a\tb')",
                  "insert into Scadenze (Numero, DataScadenza, Importo) values (2, #12/31/2024 23.59.59#, 1000)",
                  "select Numero, DataScadenza, Importo, DataPagamento, Pagato, Note from Scadenze order by Numero",
                  "UPDATE Scadenze SET Pagato = true where Pagato = false and DataPagamento Is Null"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.toStdString(),
              "rows: 1\nrows: 1\n"
              "Numero\tDataScadenza\tImporto\tDataPagamento\tPagato\tNote\n"
              "1\t2024-03-05 00:00:00\t12.5\tNULL\t0\ta\\tb\n"
              "2\t2024-12-31 23:59:59\t1000\tNULL\t0\tNULL\n"
              "rows: 2\n");

    EXPECT_EQ(Tool({"check", db}).out, "versione schema: 1\nok\n");
    EXPECT_EQ(Tool({"backup", db, dir.filePath("copia.db")}).code, 0);
    EXPECT_EQ(Tool({"check", dir.filePath("copia.db")}).code, 0);
}

TEST(QuorvixDb, BadInputGivesOneLineAndNonZeroExit) {
    QTemporaryDir dir;
    const QString db = dir.filePath("archivio.db");
    ASSERT_EQ(Tool({"create", db}).code, 0);
    // Each bad run must fail with exactly one stderr line starting with the tool's prefix.
    const QStringList cases[] = {
        {"sql", dir.filePath("manca.db"), "select 1"},
        {"sql", db, "selec * from Comuni"},
        {"sql", db, "select * from t where a = 'aperta"},
        {"sql", db, "insert into Reparti (Descrizione) values ('a')", "insert into Nessuna values (1)"},
        {"check", dir.filePath("manca.db")},
        {"backup", db, db},
        {"boh", db},
        {"sql"},
    };
    for (const QStringList& args : cases) {
        const ToolRun r = Tool(args);
        EXPECT_NE(r.code, 0) << args.join(' ').toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.startsWith("quorvix-db: ")) << r.err.toStdString();
    }
    // An Italian sentence, the engine's words and the statement after it.
    const ToolRun syntax = Tool({"sql", db, "selec * from Comuni where Comune = '" + QString(200, 'x') + "'"});
    EXPECT_TRUE(syntax.err.startsWith("quorvix-db: L'archivio ha segnalato un errore (")) << syntax.err.toStdString();
    EXPECT_TRUE(syntax.err.contains("syntax error")) << syntax.err.toStdString();
    EXPECT_TRUE(syntax.err.contains("Istruzione: selec * from Comuni")) << syntax.err.toStdString();
    // The 200-character statement is shortened, so the whole message stays under 250 characters.
    EXPECT_LT(syntax.err.size(), 250) << syntax.err.toStdString();
    EXPECT_TRUE(Tool({"sql", db, "select * from t where a = 'aperta"}).err.startsWith("quorvix-db: Stringa non terminata"));
    // The first statement of the failed run had applied; the failing one changed nothing.
    EXPECT_EQ(Tool({"sql", db, "select count(*) as n from Reparti"}).out, "n\n1\n");
    EXPECT_FALSE(QFile::exists(dir.filePath("manca.db")));
}

}  // namespace
