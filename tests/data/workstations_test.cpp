// Two workstations on one archive: two connections on the same file.
#include "database_error.h"
#include "dataset.h"
#include "helpers.h"
#include "test_archive.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class Workstations : public ::testing::Test {
protected:
    void SetUp() override {
        a().execute("insert into Associati (Id, Nominativo, Telefono, Note, DataNascita, SaldoIniziale, DittaIndividuale) "
                    "values (1, 'Rossi Mario', '011 111', 'prima', #1/2/1960#, 10.5, 0), (2, 'Bianchi Anna', null, null, null, "
                    "null, 0)");
        b_.open(archive.path());
        b_.setBusyTimeout(50);
        a().setBusyTimeout(50);
        for (Dataset* d : {&onA, &onB}) {
            d->setSql("select * from Associati order by Nominativo");
            d->open();
            ASSERT_TRUE(d->locate("Id", 1));
        }
    }
    Connection& a() { return archive.connection(); }
    QVariant stored(const QString& column, int id = 1) {
        return a().query(QStringLiteral("select %1 from Associati where Id = %2").arg(column).arg(id)).rows.at(0).at(0);
    }

    TestArchive archive;
    Connection b_;
    Dataset onA{archive.connection(), "A"};
    Dataset onB{b_, "B"};
};

TEST_F(Workstations, EachWritesOnlyWhatItChanged) {
    onB.edit();
    onB.setField("Telefono", "333 999");
    onB.post();
    onA.edit();
    onA.setField("Note", "scritta da A");
    onA.post();
    EXPECT_EQ(stored("Telefono").toString(), "333 999");
    EXPECT_EQ(stored("Note").toString(), "scritta da A");
}

TEST_F(Workstations, AChangedColumnIsNotOverwritten) {
    // Every kind of column: what A read must still be there for A to write.
    struct Case {
        const char* column;
        QVariant onB;
        QVariant onA;
    } cases[] = {
        {"Telefono", "333 999", "444 000"},
        {"Note", "da B", "da A"},  // Null for row 2: a Null read must still be Null
        {"DataNascita", "03/04/1961", "05/06/1962"},
        {"SaldoIniziale", "11,25", "12"},
        {"DittaIndividuale", true, true},
    };
    for (int id : {1, 2}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.column) + " row " + std::to_string(id));
            ASSERT_TRUE(onA.locate("Id", id));
            ASSERT_TRUE(onB.locate("Id", id));
            onA.edit();
            onA.setField(k.column, k.onA);
            onB.edit();
            onB.setField(k.column, k.onB);
            onB.post();
            const QVariant byB = stored(k.column, id);
            // Also when B wrote what A writes (the yes/no case): A's change
            // was made on a value that is gone, e.g. a counter read as 0.
            try {
                onA.post();
                ADD_FAILURE() << "A overwrote B";
            } catch (const ConflictError& e) {
                EXPECT_EQ(e.kind(), ConflictError::ConflictKind::Changed);
                EXPECT_EQ(onA.state(), Dataset::State::Edit);
            }
            EXPECT_EQ(stored(k.column, id), byB);
            onA.cancel();
            onA.requery();
            onB.requery();
        }
    }
}

TEST_F(Workstations, RefreshKeepsTheOtherChangesAndReportsTheClashes) {
    onA.edit();
    onA.setField("Telefono", "A telefono");
    onA.setField("Note", "A note");
    onB.edit();
    onB.setField("Note", "B note");
    onB.setField("Via", "Via di B");
    onB.post();

    EXPECT_THROW(onA.post(), ConflictError);
    const std::vector<Dataset::FieldConflict> clashes = onA.refreshEditedRow();
    ASSERT_EQ(clashes.size(), 1u);
    EXPECT_EQ(clashes[0].field, "Note");
    EXPECT_EQ(clashes[0].mine.toString(), "A note");
    EXPECT_EQ(clashes[0].theirs.toString(), "B note");
    EXPECT_EQ(onA.state(), Dataset::State::Edit);
    EXPECT_EQ(onA.field("Telefono").toString(), "A telefono");  // re-applied
    EXPECT_EQ(onA.field("Note").toString(), "B note");          // the stored value
    EXPECT_EQ(onA.field("Via").toString(), "Via di B");         // reloaded
    // Saving again now writes over what A has seen.
    onA.post();
    EXPECT_EQ(stored("Telefono").toString(), "A telefono");
    EXPECT_EQ(stored("Note").toString(), "B note");
    EXPECT_EQ(stored("Via").toString(), "Via di B");
}

TEST_F(Workstations, DeletedElsewhereAndLockedElsewhere) {
    onB.deleteRow();
    onA.edit();
    onA.setField("Telefono", "inutile");
    try {
        onA.post();
        ADD_FAILURE() << "no error";
    } catch (const ConflictError& e) {
        EXPECT_EQ(e.kind(), ConflictError::ConflictKind::Deleted);
        EXPECT_TRUE(e.userMessage().contains("eliminato"));
    }
    EXPECT_THROW(onA.refreshEditedRow(), ConflictError);
    onA.cancel();
    onA.requery();

    // B holds the archive: A's save waits, then fails and keeps what was typed.
    ASSERT_TRUE(onA.locate("Id", 2));
    onA.edit();
    onA.setField("Telefono", "in attesa");
    b_.begin();
    b_.execute("update Associati set Via = 'x' where Id = 2");
    DatabaseError error;
    EXPECT_FALSE(PostAndRelocate(onA, "Id", &error));
    EXPECT_EQ(error.category(), DatabaseError::Category::Busy);
    EXPECT_TRUE(error.userMessage().contains("occupato"));
    EXPECT_EQ(onA.field("Telefono").toString(), "in attesa");
    b_.commit();
    EXPECT_TRUE(PostAndRelocate(onA, "Id", &error));
    EXPECT_EQ(stored("Telefono", 2).toString(), "in attesa");
    EXPECT_EQ(stored("Via", 2).toString(), "x");
}

TEST_F(Workstations, ANewRowIsFoundByItsOwnKey) {
    Dataset deadlines(a(), "TableScadenze");
    deadlines.setSql("select top 1 * from Scadenze order by DataScadenza,Numero");
    deadlines.open();
    a().execute("insert into Scadenze (Id, DataScadenza, Numero) values (50, #1/1/2000#, 1)");
    deadlines.append();
    deadlines.setField("DataScadenza", "01/01/2030");
    deadlines.setField("Numero", 7);
    ASSERT_TRUE(SaveAndRelocate(deadlines, "Id"));
    // "top 1" shows the oldest deadline: the new one is shown by reopening on its key.
    EXPECT_EQ(deadlines.field("Numero").toInt(), 7);
    EXPECT_EQ(deadlines.recordCount(), 1);
    EXPECT_EQ(deadlines.field("Id").toLongLong(), a().lastInsertId());

    // A joined statement that cannot show the new row: a failure, not another row.
    Dataset joined(a(), "joined");
    joined.setSql("select top 1 Scadenze.*, Associati.Nominativo from Scadenze left join Associati on "
                  "Scadenze.Associato_ID = Associati.Id order by DataScadenza");
    joined.open();
    joined.append();
    joined.setField("DataScadenza", "01/01/2031");
    DatabaseError error;
    EXPECT_FALSE(SaveAndRelocate(joined, "Id", &error));
    EXPECT_FALSE(error.message().isEmpty());
    EXPECT_EQ(a().query("select count(*) as n from Scadenze where DataScadenza = #1/1/2031#").value(0, "n").toInt(), 1);
}

}  // namespace

namespace {

// Two processes, each 500 times: read a counter, add 1, save, and on a
// conflict read again and retry. A save that succeeded must show in the
// sum: with a lost update the counters would add up to less.
TEST(WorkstationsSoak, TwoProcessesAddingNeverLoseAnUpdate) {
    TestArchive archive;
    archive.connection().execute("insert into Mesi (Id, Numero, Descrizione) values (101, 0, 'uno'), (102, 0, 'due')");
    const int cycles = 500;
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int w = 0; w < 2; ++w) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(QUORVIX_SOAK_WORKER), {archive.path(), QString::number(cycles), "101", "102"});
        ASSERT_TRUE(p->waitForStarted()) << p->errorString().toStdString();
        workers.push_back(std::move(p));
    }
    int saved = 0, refused = 0;
    for (auto& p : workers) {
        ASSERT_TRUE(p->waitForFinished(240000));
        const QString out = QString::fromUtf8(p->readAllStandardOutput());
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        const QStringList words = out.simplified().split(u' ');
        ASSERT_EQ(words.size(), 4) << out.toStdString();
        EXPECT_EQ(words[1].toInt(), cycles);  // every cycle ends in a save, after retries
        saved += words[1].toInt();
        refused += words[3].toInt();
    }
    const QueryResult sum = archive.connection().query("select sum(Numero) as n from Mesi where Id in (101, 102)");
    EXPECT_EQ(sum.value(0, "n").toLongLong(), saved);
    RecordProperty("refused", refused);
}

}  // namespace
