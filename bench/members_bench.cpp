// The members window on a generated archive of 100,000 members with
// 500,000 deadlines and 200,000 calendar entries: opening the list, one
// keystroke of "cerca", a title-click sort, and the detail lists of one
// member, beside a raw SQLite scan of the list's statement. With a local
// PostgreSQL server (the tests' own), the same list and keystroke on a server
// archive copied from the generated file, beside a raw libpq scan.
#include "archive.h"
#include "main_window.h"
#include "form_db.h"
#include "frm_griglia_associati.h"
#include "generated_archive.h"
#include "jet_sql.h"
#include "program.h"
#include "window_benchmarks.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

#ifdef QUORVIX_BENCH_SERVER
#include "pg_test_server.h"

#include <libpq-fe.h>
#endif

namespace {

const char* const kMembersSql = "select  * from Associati Order by NominativoVisualizzato";

// One program at a time, on the file archive or on its copy on the server.
struct Running {
    QTemporaryDir dir;
    QString archive;
    std::unique_ptr<Program> program;
    explicit Running(const QString& path) : archive(path) {
        program = std::make_unique<Program>(dir.path());
        form_DB->FormCreate("PC1", dir.filePath("Quorvix"));
        form_DB->Connessione.open(path);
        Form1->cmdConnessioneClick();
        form_DB->cmdFiltriClick();
    }
};

QString FileArchive() { return GeneratedArchive({100000, 500000, 200000}); }

// Ended in main, while the application still exists.
std::unique_ptr<Running> running;

Running& Shared(const QString& archive) {
    if (!running || running->archive != archive) {
        running.reset();
        running = std::make_unique<Running>(archive);
    }
    return *running;
}

Running& Shared() { return Shared(FileArchive()); }

void BM_RawSqliteScanOfTheMembersStatement(benchmark::State& state) {
    const QString path = FileArchive();
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "select * from Associati Order by NominativoVisualizzato", -1, &st, nullptr);
        const int columns = sqlite3_column_count(st);
        qint64 bytes = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < columns; ++c) {
                // Read every value as the dataset does: text as text, numbers as numbers.
                if (sqlite3_column_type(st, c) == SQLITE_TEXT) {
                    benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                    bytes += sqlite3_column_bytes(st, c);
                } else {
                    benchmark::DoNotOptimize(sqlite3_column_int64(st, c));
                }
            }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(bytes);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteScanOfTheMembersStatement)->Unit(benchmark::kMillisecond);

void MembersListOpen(benchmark::State& state) {
    Dataset& members = *form_DB->TableAssociati;
    for (auto _ : state) {
        members.close();
        members.setSql(kMembersSql);
        members.open();
        frmGrigliaAssociati->BitBtn3Click();
        benchmark::DoNotOptimize(members.recordCount());
    }
}
void BM_MembersListOpen(benchmark::State& state) {
    Shared();
    MembersListOpen(state);
}
BENCHMARK(BM_MembersListOpen)->Unit(benchmark::kMillisecond);

void MembersSearchKeystroke(benchmark::State& state) {
    frmGrigliaAssociati->BitBtn3Click();
    QLineEdit* name = frmGrigliaAssociati->search("Edit1");
    const QString texts[] = {"R", "Ro", "Ros"};
    int i = 0;
    for (auto _ : state) {
        name->setText(texts[i++ % 3]);
        frmGrigliaAssociati->FiltraClick();
        benchmark::DoNotOptimize(form_DB->TableAssociati->recordCount());
    }
    frmGrigliaAssociati->BitBtn3Click();
}
void BM_MembersSearchKeystroke(benchmark::State& state) {
    Shared();
    MembersSearchKeystroke(state);
}
BENCHMARK(BM_MembersSearchKeystroke)->Unit(benchmark::kMillisecond);

void BM_MembersTitleSort(benchmark::State& state) {
    Shared();
    for (auto _ : state) frmGrigliaAssociati->DBGrid1TitleClick("Comune");
}
BENCHMARK(BM_MembersTitleSort)->Unit(benchmark::kMillisecond);

void BM_RequeryMemberDetails(benchmark::State& state) {
    Shared();
    Dataset& members = *form_DB->TableAssociati;
    members.setSort(QString());
    members.moveTo(members.recordCount() / 2);
    for (auto _ : state) {
        frmGrigliaAssociati->RequeryMemberDetails();
        benchmark::DoNotOptimize(form_DB->TableScadenze->recordCount());
    }
}
BENCHMARK(BM_RequeryMemberDetails)->Unit(benchmark::kMillisecond);

#ifdef QUORVIX_BENCH_SERVER
// The generated archive copied once onto the local server; the copy itself is
// the first figure (what moving an office of this size costs).
QString ServerArchive(benchmark::State* timing = nullptr) {
    static QString address;
    if (!address.isEmpty()) return address;
    PgTestServer& server = PgTestServer::instance();
    const QString database = server.uniqueDatabaseName(QStringLiteral("bench"));
    server.createDatabase(database);
    Connection source;
    source.open(FileArchive());
    if (timing) timing->ResumeTiming();
    Archive::copy(source, server.address(database));
    if (timing) timing->PauseTiming();
    address = server.address(database);
    return address;
}

void BM_CopyFileToServer(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        ServerArchive(&state);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopyFileToServer)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RawServerScanOfTheMembersStatement(benchmark::State& state) {
    const QString address = ServerArchive();
    pg_conn* conn = PQconnectdb(address.toUtf8().constData());
    const QByteArray sql = JetSql::translate(kMembersSql, JetSql::Dialect::PostgreSQL).toUtf8();
    for (auto _ : state) {
        PGresult* result = PQexec(conn, sql.constData());
        const int rows = PQntuples(result), columns = PQnfields(result);
        qint64 bytes = 0;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                benchmark::DoNotOptimize(PQgetvalue(result, r, c));
                bytes += PQgetlength(result, r, c);
            }
        PQclear(result);
        benchmark::DoNotOptimize(bytes);
    }
    PQfinish(conn);
}
BENCHMARK(BM_RawServerScanOfTheMembersStatement)->Unit(benchmark::kMillisecond);

void BM_MembersListOpenOnServer(benchmark::State& state) {
    Shared(ServerArchive());
    MembersListOpen(state);
}
BENCHMARK(BM_MembersListOpenOnServer)->Unit(benchmark::kMillisecond);

void BM_MembersSearchKeystrokeOnServer(benchmark::State& state) {
    Shared(ServerArchive());
    MembersSearchKeystroke(state);
}
BENCHMARK(BM_MembersSearchKeystrokeOnServer)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv, {}, [] { running.reset(); }); }
