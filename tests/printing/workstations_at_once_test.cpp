// Two workstations working at the same moment on one archive, a file or a
// server: receipt numbers and print requests never get mixed up.
#include "dataset.h"
#include "helpers.h"
#include "payments.h"
#include "pg_test_server.h"
#include "report.h"
#include "test_archive.h"

#include <QSet>
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace {

// Parameterised fixture: with false the workstations share the fixture's archive file, with true
// they share a newly created server database.
class AtOnce : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // On the server branch `database` receives the new database's name and TearDown drops it
        // afterwards. On the file branch `database` stays empty, so TearDown drops nothing, and
        // the fixture's own connection is closed before the workstations open theirs.
        if (GetParam()) {
            location = TestArchive::newServerArchive(database);
        } else {
            location = archive.path();
            archive.connection().close();
        }
    }
    void TearDown() override {
        if (!database.isEmpty()) PgTestServer::instance().dropDatabase(database);
    }
    // Runs work(connection, n) on two workstations at once.
    void twoWorkstations(const std::function<void(Connection&, int)>& work) {
        // Each thread opens its own Connection on `location`, so the two workstations share only
        // the archive itself.
        auto run = [&](int n) {
            Connection c;
            c.open(location);
            work(c, n);
        };
        // Both threads are started before either is joined, so the work for 0 and 1 overlaps.
        std::thread a(run, 0), b(run, 1);
        a.join();
        b.join();
    }

    TestArchive archive;
    QString location, database;
};

TEST_P(AtOnce, ReceiptNumbersAskedTogetherAreAllDifferent) {
    constexpr int kEach = 15;
    {
        Connection c;
        c.open(location);
        // Seeds 2*kEach paid instalments with Ids 1 to 30, all in one transaction, before either
        // workstation starts.
        c.transaction([&] {
            for (int i = 1; i <= 2 * kEach; ++i)
                c.execute("insert into Scadenze (Id, Importo, DataPagamento, Pagato) values (?, 10, #3/1/2024#, true)", {i});
        });
    }
    std::atomic<int> failures{0};
    QSet<qint64> numbers[2];
    twoWorkstations([&](Connection& c, int n) {
        // Row Id is 1 + n*kEach + i: workstation 0 numbers Ids 1 to 15 and workstation 1 numbers
        // Ids 16 to 30, so they never ask for the same row.
        for (int i = 0; i < kEach; ++i) {
            try {
                // A DatabaseError is counted rather than escaping the thread, so the expectations
                // below report it.
                numbers[n].insert(AssignReceiptNumber(c, 1 + n * kEach + i, false));
            } catch (const DatabaseError&) {
                ++failures;
            }
        }
    });
    EXPECT_EQ(failures.load(), 0);
    // Thirty numbers with no duplicate between the workstations, and the highest stored Numero
    // must then be exactly 30.
    EXPECT_EQ(numbers[0].size() + numbers[1].size(), 2 * kEach);
    EXPECT_FALSE(numbers[0].intersects(numbers[1]));
    Connection c;
    c.open(location);
    EXPECT_EQ(c.query("select max(Numero) as m from Scadenze").value(0, "m").toInt(), 2 * kEach);
}

TEST_P(AtOnce, EachWorkstationPrintsItsOwnRequest) {
    constexpr int kEach = 10;
    std::atomic<int> wrong{0};
    twoWorkstations([&](Connection& c, int n) {
        // Each workstation writes under its own name, PC1 or PC2, and its dataset is filtered to
        // that name.
        const QString me = QStringLiteral("PC%1").arg(n + 1);
        Dataset request(c, QStringLiteral("TableTempStampa"));
        request.setSql(QStringLiteral("select * from TempStampa where NomeComputer ='") + QuoteSql(me) + u'\'');
        request.open();
        for (int i = 0; i < kEach; ++i) {
            request.append();
            request.setField(QStringLiteral("NomeComputer"), me);
            request.setField(QStringLiteral("NomeReport"), QStringLiteral("%1-%2").arg(me).arg(i));
            request.post();
            // Right after each post, the request read back for this name must be the one just
            // written, not the other workstation's.
            const std::optional<PrintRequest> read = ReadPrintRequest(c, me);
            if (!read || read->report != QStringLiteral("%1-%2").arg(me).arg(i)) ++wrong;
        }
    });
    EXPECT_EQ(wrong.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, AtOnce, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Server" : "File"; });

}  // namespace
