// Archives on a database server: several workstations at once, moving an
// archive between a file and a server, the administrators' tool on a server.
#include "archive.h"
#include "database_error.h"
#include "dataset.h"
#include "helpers.h"
#include "pg_test_server.h"
#include "test_archive.h"
#include "quorvix_db_tool.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace {

// An empty database of the test server, dropped at the end.
struct EmptyServerDatabase {
    EmptyServerDatabase() : name(PgTestServer::instance().uniqueDatabaseName(QStringLiteral("empty"))) {
        PgTestServer::instance().createDatabase(name);
    }
    ~EmptyServerDatabase() { PgTestServer::instance().dropDatabase(name); }
    QString address() const { return PgTestServer::instance().address(name); }
    QString name;
};

// A fresh archive on the server, whatever engine the other tests run on.
struct ServerArchive {
    // Members initialise in declaration order, so `database` already exists when
    // `newServerArchive` receives it and `address` is set before the body opens `connection` on
    // it.
    ServerArchive() : address(TestArchive::newServerArchive(database)) { connection.open(address); }
    // The connection is closed before the drop because PostgreSQL refuses to drop a database that
    // still has open sessions.
    ~ServerArchive() {
        connection.close();
        PgTestServer::instance().dropDatabase(database);
    }
    QString database;
    QString address;
    Connection connection;
};

// Every row of every table, in key order, as text: two archives hold the
// same data exactly when these are equal.
QStringList Dump(Connection& c) {
    QStringList out;
    QStringList tables = c.tableNames();
    // Sorting the table names case-insensitively makes the dump independent of the order and
    // letter case in which each engine lists its tables.
    tables.sort(Qt::CaseInsensitive);
    for (const QString& table : tables) {
        const QString key = c.primaryKey(table);
        // Tables with a primary key are read in key order, so rows line up one by one between two
        // archives.
        const QueryResult r = c.query(QStringLiteral("select * from [%1]").arg(table) +
                                      (key.isEmpty() ? QString() : QStringLiteral(" order by [%1]").arg(key)));
        QStringList names;
        for (const ColumnInfo& col : r.columns) names << col.name.toLower();
        // Each table's header line carries its lowercased column names and its counter, so a
        // counter that differs shows up even when every row matches.
        out << table.toLower() + u':' + names.join(u',') + QStringLiteral(" counter=") + QString::number(c.counter(table));
        QStringList rows;
        for (const QVariantList& row : r.rows) {
            QStringList cells;
            for (const QVariant& v : row) {
                // Null gets a marker unlike any text, dates get one canonical form, bytes become
                // hex and doubles keep 15 significant digits, so one engine's representation
                // cannot make equal data look different.
                if (v.isNull()) cells << QStringLiteral("<null>");
                else if (v.metaType().id() == QMetaType::QDateTime) cells << CanonicalDateText(v.toDateTime());
                else if (v.metaType().id() == QMetaType::QByteArray) cells << QString::fromLatin1(v.toByteArray().toHex());
                else if (v.metaType().id() == QMetaType::Double) cells << QString::number(v.toDouble(), 'g', 15);
                else cells << v.toString();
            }
            rows << cells.join(u'|');
        }
        // Without a key the row order is not fixed, so the rendered rows are sorted as text; two
        // tables holding the same rows in any order then dump alike.
        if (key.isEmpty()) rows.sort();
        out << rows;
    }
    return out;
}

// "" when equal, else the first line where two dumps part.
std::string Difference(const QStringList& a, const QStringList& b) {
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i))
            return QStringLiteral("line %1:\n  %2\n  %3").arg(i).arg(a.value(i), b.value(i)).toStdString();
    return {};
}

TEST(ServerArchive, WorkstationsAddingAtOnceEachFindTheirOwnRows) {
    ServerArchive archive;
    constexpr int kRows = 40;
    std::atomic<int> failures{0};
    QSet<qlonglong> keys[2];
    // Each thread opens its own `Connection`; `archive.connection` is touched only after both
    // joins.
    auto workstation = [&](int n) {
        Connection c;
        c.open(archive.address);
        Dataset members(c, QStringLiteral("Associati"));
        members.setSql(QStringLiteral("select * from Associati order by Id"));
        members.open();
        for (int i = 0; i < kRows; ++i) {
            const QString name = QStringLiteral("Postazione %1 socio %2").arg(n).arg(i);
            members.append();
            members.setField(QStringLiteral("Nominativo"), name);
            // A failure is a refused save, or relocation landing on a row other than the one just
            // written, for instance the other thread's.
            if (!SaveAndRelocate(members, QStringLiteral("Id")) || members.field(QStringLiteral("Nominativo")).toString() != name) ++failures;
            // Each thread writes only `keys[n]`, so the sets need no lock; only the shared failure
            // count is atomic.
            keys[n].insert(members.field(QStringLiteral("Id")).toLongLong());
        }
    };
    std::thread a(workstation, 0), b(workstation, 1);
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    // 40 distinct keys per thread, none shared, and 80 rows in all means no save overwrote or lost
    // another.
    EXPECT_EQ(keys[0].size(), kRows);
    EXPECT_EQ(keys[1].size(), kRows);
    EXPECT_FALSE(keys[0].intersects(keys[1]));
    EXPECT_EQ(archive.connection.query("select count(*) as n from Associati").value(0, "n").toInt(), 2 * kRows);
}

TEST(ServerArchive, AmountsReadBackAsTheyWereStored) {
    // An amount without an exact binary form must still match what was read
    // when the row is saved: otherwise every save would look like a clash.
    ServerArchive archive;
    // Neither 0.1 nor 1234.5678 has an exact binary form, which is what the saves below must cope
    // with.
    archive.connection.execute("insert into Scadenze (Id, Importo, Note) values (1, 0.1, 'a'), (2, 1234.5678, 'b')");
    Dataset deadlines(archive.connection, QStringLiteral("Scadenze"));
    deadlines.setSql(QStringLiteral("select * from Scadenze order by Id"));
    deadlines.open();
    for (int id : {1, 2}) {
        ASSERT_TRUE(deadlines.locate(QStringLiteral("Id"), id));
        deadlines.edit();
        // The edit changes the amount read back, so `post` must find the stored row by comparing
        // the old value as it was read.
        deadlines.setField(QStringLiteral("Importo"), deadlines.field(QStringLiteral("Importo")).toDouble() + 0.2);
        deadlines.setField(QStringLiteral("Note"), QStringLiteral("modificata"));
        EXPECT_NO_THROW(deadlines.post()) << id;
    }
    const QueryResult r = archive.connection.query("select Importo, Note from Scadenze order by Id");
    // `EXPECT_DOUBLE_EQ` allows a few units in the last place, since 0.1 + 0.2 is not exactly 0.3
    // in binary.
    EXPECT_DOUBLE_EQ(r.value(0, "Importo").toDouble(), 0.3);
    EXPECT_DOUBLE_EQ(r.value(1, "Importo").toDouble(), 1234.7678);
    EXPECT_EQ(r.value(1, "Note").toString(), "modificata");
}

TEST(ServerArchive, TransactionsOfTwoWorkstationsTakeTurns) {
    // A number read and stored in one transaction is never handed out twice:
    // the second workstation waits for the first one's transaction.
    ServerArchive archive;
    // The seed row has a null `Numero`, so the first `max(Numero)` reads as null, `toLongLong`
    // gives 0 and the first number handed out is 1.
    archive.connection.execute("insert into Scadenze (Id, Importo) values (1, 0)");
    constexpr int kTurns = 25;
    std::atomic<int> failures{0};
    QSet<qlonglong> numbers[2];
    auto workstation = [&](int n) {
        Connection c;
        c.open(archive.address);
        for (int i = 0; i < kTurns; ++i) {
            try {
                c.transaction([&] {
                    // The maximum is read and the next number inserted inside one transaction; if
                    // two transactions interleaved, both would read the same maximum and insert
                    // the same number.
                    const qlonglong next = c.query("select max(Numero) as m from Scadenze").value(0, "m").toLongLong() + 1;
                    // `Importo` records which workstation inserted the row.
                    c.execute("insert into Scadenze (Numero, Importo) values (?, ?)", {next, n});
                    numbers[n].insert(next);
                });
            } catch (const DatabaseError&) {
                // A refusal counts as a failure, so the test requires the second transaction to
                // wait rather than give up.
                ++failures;
            }
        }
    };
    std::thread a(workstation, 0), b(workstation, 1);
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_FALSE(numbers[0].intersects(numbers[1]));
    // 50 distinct non-null numbers from 50 inserts means no number appears twice, within a thread
    // or across both.
    EXPECT_EQ(archive.connection.query("select count(distinct Numero) as n from Scadenze where Numero is not null")
                  .value(0, "n").toInt(),
              2 * kTurns);
}

TEST(ServerArchive, ALockHeldElsewhereIsWaitedForThenReported) {
    ServerArchive archive;
    Connection other;
    other.open(archive.address);
    // The other connection's uncommitted insert holds a lock on `Reparti` until its `commit`
    // below.
    other.begin();
    other.execute("insert into Reparti (Descrizione) values ('in corso')");
    // A short busy timeout makes the blocked insert give up quickly instead of stalling the test.
    archive.connection.setBusyTimeout(200);
    try {
        archive.connection.transaction([&] { archive.connection.execute("insert into Reparti (Descrizione) values ('x')"); });
        ADD_FAILURE() << "the second writer did not wait";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.category(), DatabaseError::Category::Busy) << e.text().toStdString();
        EXPECT_TRUE(e.userMessage().startsWith("L'archivio è occupato")) << e.userMessage().toStdString();
    }
    // After the busy error, the failed transaction must not be left open on the connection.
    EXPECT_FALSE(archive.connection.inTransaction());
    other.commit();
    archive.connection.transaction([&] { archive.connection.execute("insert into Reparti (Descrizione) values ('dopo')"); });
    // Two rows remain: the other connection's committed row and "dopo"; the refused "x" left
    // nothing behind.
    EXPECT_EQ(archive.connection.query("select count(*) as n from Reparti").value(0, "n").toInt(), 2);
}

TEST(ServerArchive, ServerRefusalsAreItalianSentences) {
    ServerArchive archive;
    Connection& c = archive.connection;
    // Each statement provokes one kind of server refusal: a duplicate key, text that is no date,
    // and an unknown column.
    const std::pair<const char*, DatabaseError::Category> cases[] = {
        {"insert into Scadenze (Id, Importo) values (1, 1), (1, 2)", DatabaseError::Category::Constraint},
        {"update Associati set DataNascita = 'non una data'", DatabaseError::Category::Conversion},
        {"select Manca from Associati", DatabaseError::Category::Other},
    };
    // One member row gives the date update a row to fail on.
    c.execute("insert into Associati (Nominativo) values ('x')");
    for (const auto& [sql, category] : cases) {
        try {
            c.execute(QString::fromUtf8(sql));
            ADD_FAILURE() << sql;
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.category(), category) << sql << ": " << e.text().toStdString();
            // The user message must not echo the SQL that failed.
            EXPECT_FALSE(e.userMessage().contains(QString::fromUtf8(sql))) << e.userMessage().toStdString();
        }
    }
    // Unreachable server, refused password, missing database: said in Italian, never with the password.
    const int port = PgTestServer::instance().port();
    struct Case {
        QString address;
        bool wrongPassword;
        const char* expected;
    };
    // Port 1 has no server; the second case uses a wrong password on a real database, the third a
    // database that does not exist, and the fourth an unknown user.
    const Case addresses[] = {
        {QStringLiteral("postgresql://quorvix@127.0.0.1:1/x"), true, "non risponde"},
        {QStringLiteral("postgresql://quorvix@127.0.0.1:%1/%2").arg(port).arg(archive.database), true, "non ha accettato"},
        {QStringLiteral("postgresql://quorvix@127.0.0.1:%1/manca_del_tutto").arg(port), false, "non esiste"},
        {QStringLiteral("postgresql://sconosciuto@127.0.0.1:%1/%2").arg(port).arg(archive.database), false, "non ha accettato"},
    };
    for (const auto& [address, wrongPassword, expected] : addresses) {
        Connection probe;
        if (wrongPassword) probe.setPassword(QStringLiteral("sbagliata"));
        try {
            probe.open(address);
            ADD_FAILURE() << address.toStdString();
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.userMessage().contains(QString::fromUtf8(expected))) << e.userMessage().toStdString();
            EXPECT_FALSE(e.userMessage().contains("sbagliata"));
        }
        // A failed `open` must leave the probe closed.
        EXPECT_FALSE(probe.isOpen());
    }
}

TEST(ServerArchive, CopyRoundTripFileServerFileKeepsEveryRowAndCounter) {
    QTemporaryDir dir;
    const QString original = dir.filePath("originale.db");
    Archive::create(original);
    {
        Connection c;
        c.open(original);
        c.execute("insert into Associati (Nominativo, DataNascita, SaldoIniziale, DittaIndividuale, Note) values "
                  "('D''Angelo Nicolò', #5/3/1980#, 1234.5678, true, 'riga 1\nriga 2'), ('Città Ètna', null, null, false, null)");
        c.execute("insert into Scadenze (Numero, DataScadenza, DataPagamento, Importo, Pagato) values "
                  "(7, #1/31/2024 10.30.00#, #2/1/2024#, 0.1, true)");
        c.execute("insert into AssociatiFiles (Associato_ID, NomeFile) values (1, 'foto.png')");
        // The length is given explicitly because the literal contains a NUL byte, which would
        // otherwise end the array early.
        c.execute("update ditta set Logo = ?", {QByteArray("\x89PNG\r\n\x1a\n\0\xff", 10)});
        // Keys given out and then deleted stay given out.
        c.execute("insert into Reparti (Descrizione) values ('a'), ('b'), ('c')");
        // After the deletes only "a" remains, with Id 1, while the counter has already handed out
        // 1 to 3.
        c.execute("delete * from Reparti where Descrizione <> 'a'");
    }
    Connection source;
    source.open(original);
    EmptyServerDatabase server;
    QStringList progress;
    // The callback records each table name as the copy reports it; the count argument is ignored
    // here.
    Archive::copy(source, server.address(), [&](const QString& table, qint64) { progress << table; });
    EXPECT_TRUE(progress.contains("Associati"));
    const QString back = dir.filePath("ritorno.db");
    {
        Connection onServer;
        onServer.open(server.address());
        // `check` returns a list of problems, and an empty list means the archive is consistent.
        EXPECT_TRUE(Archive::check(onServer).isEmpty()) << Archive::check(onServer).join('\n').toStdString();
        EXPECT_EQ(Difference(Dump(onServer), Dump(source)), "");
        // The copy back to a file is made before "d" is inserted, so the returned file must still
        // match the source.
        Archive::copy(onServer, back);
        // The server gives the next key after the deleted ones, as the file would.
        onServer.execute("insert into Reparti (Descrizione) values ('d')");
        // "a", "b" and "c" took Ids 1 to 3, so the next key is 4 even though only Id 1 is left.
        EXPECT_EQ(onServer.query("select Id from Reparti where Descrizione = 'd'").value(0, "Id").toInt(), 4);
    }
    Connection copy;
    copy.open(back);
    EXPECT_EQ(Difference(Dump(copy), Dump(source)), "");
    EXPECT_TRUE(Archive::check(copy).isEmpty());
}

TEST(ServerArchive, ACopyThatFailsLeavesTheDestinationEmpty) {
    QTemporaryDir dir;
    const QString original = dir.filePath("originale.db");
    Archive::create(original);
    Connection source;
    source.open(original);
    source.execute("insert into Associati (Nominativo) values ('prima')");
    // A date no server column can hold, stored by some other tool.
    source.execute("insert into Scadenze (Importo, DataScadenza) values (1, 'trentuno febbraio')");
    EmptyServerDatabase server;
    // The text date cannot go into a server date column, so the copy throws partway through.
    EXPECT_THROW(Archive::copy(source, server.address()), DatabaseError);
    Connection target;
    target.open(server.address());
    // A failed copy must leave no tables on the destination.
    EXPECT_TRUE(target.tableNames().isEmpty());

    // Nothing is copied onto an archive that holds tables, nor over a file.
    source.execute("delete * from Scadenze");
    Archive::copy(source, server.address());
    const int before = target.query("select count(*) as n from Associati").value(0, "n").toInt();
    // This time the destination already holds the archive's tables, so the copy is refused, and
    // the count check below shows nothing was added.
    EXPECT_THROW(Archive::copy(source, server.address()), DatabaseError);
    EXPECT_EQ(target.query("select count(*) as n from Associati").value(0, "n").toInt(), before);
    // The destination file already exists, so the copy is refused.
    EXPECT_THROW(Archive::copy(target, original), DatabaseError);
    // A table the archive does not know stops the copy before a file is made.
    source.execute("create table Estranea (Id COUNTER, Testo TEXT)");
    EXPECT_THROW(Archive::copy(source, dir.filePath("nuovo.db")), DatabaseError);
    EXPECT_FALSE(QFile::exists(dir.filePath("nuovo.db")));
}

TEST(ServerArchive, TheToolCreatesChecksBacksUpAndMovesServerArchives) {
    EmptyServerDatabase first, second;
    // `Tool` runs the administrators' tool with these arguments and returns its exit code and
    // output.
    ToolRun r = Tool({"create", first.address()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_NE(Tool({"create", first.address()}).code, 0);  // not over an archive
    // The two statements run in order: the insert reports its row count, then the select prints a
    // tab-separated header and rows.
    r = Tool({"sql", first.address(), "insert into Reparti (Descrizione) values ('Segreteria')",
              "select Descrizione, count(*) as n from Reparti group by Descrizione"});
    EXPECT_EQ(r.out, "rows: 1\nDescrizione\tn\nSegreteria\t1\n") << r.err.toStdString();
    EXPECT_EQ(Tool({"check", first.address()}).out, "versione schema: 1\nok\n");

    // A server archive is backed up as a file archive, which moves back to a server.
    QTemporaryDir dir;
    const QString file = dir.filePath("copia.db");
    r = Tool({"backup", first.address(), file});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(Tool({"check", file}).out, "versione schema: 1\nok\n");
    r = Tool({"copy", file, second.address()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The reference data written by `create` travels through the backup file to the second server.
    EXPECT_EQ(Tool({"sql", second.address(), "select count(*) as n from Comuni where Comune = 'Agliè'"}).out, "n\n1\n");
    EXPECT_EQ(Tool({"sql", second.address(), "select Descrizione from Reparti"}).out, "Descrizione\nSegreteria\n");
    // The second server now holds tables, so a copy onto it is refused.
    EXPECT_NE(Tool({"copy", file, second.address()}).code, 0);

    // A counter put behind the keys is found.
    Connection c;
    c.open(second.address());
    c.execute("insert into Reparti (Id, Descrizione) values (50, 'x')");
    // The counter is set to 3 while a row already has key 50, so new keys would collide; `check`
    // must fail and name the table.
    c.setCounter("Reparti", 3);
    r = Tool({"check", second.address()});
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(r.out.contains("contatore di Reparti")) << r.out.toStdString();
}

}  // namespace
