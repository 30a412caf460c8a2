// The members window on a generated archive of 100,000 members with
// 500,000 deadlines and 200,000 calendar entries: opening the list, one
// keystroke of "cerca", a title-click sort, and the detail lists of one
// member, beside a raw SQLite scan of the list's statement.
#include "form1.h"
#include "form_db.h"
#include "frm_griglia_associati.h"
#include "generated_archive.h"
#include "program.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace {

const char* const kMembersSql = "select  * from Associati Order by NominativoVisualizzato";

struct Running {
    QTemporaryDir dir;
    std::unique_ptr<Program> program;
    Running() {
        const QString path = GeneratedArchive({100000, 500000, 200000});
        program = std::make_unique<Program>(dir.path());
        form_DB->FormCreate("PC1", dir.filePath("Quorvix"));
        form_DB->Connessione.open(path);
        Form1->cmdConnessioneClick();
        form_DB->cmdFiltriClick();
    }
};

Running& Shared() {
    static Running running;
    return running;
}

void BM_RawSqliteScanOfTheMembersStatement(benchmark::State& state) {
    const QString path = GeneratedArchive({100000, 500000, 200000});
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

void BM_MembersListOpen(benchmark::State& state) {
    Shared();
    Dataset& members = *form_DB->TableAssociati;
    for (auto _ : state) {
        members.close();
        members.setSql(kMembersSql);
        members.open();
        frmGrigliaAssociati->BitBtn3Click();
        benchmark::DoNotOptimize(members.recordCount());
    }
}
BENCHMARK(BM_MembersListOpen)->Unit(benchmark::kMillisecond);

void BM_MembersSearchKeystroke(benchmark::State& state) {
    Shared();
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

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
