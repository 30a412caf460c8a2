// The members list on a generated archive of 100,000 members: the dataset
// beside the engine's own scan of the same rows, in the same run.
#include "connection.h"
#include "dataset.h"
#include "generated_archive.h"
#include "jet_sql.h"

#include <benchmark/benchmark.h>
#include <QFile>

namespace {

const QString kMembers = "select  * from Associati Order by NominativoVisualizzato";

const QString& ArchivePath() {
    static const QString path = GeneratedArchive({100000, 0, 0});
    return path;
}

int64_t RawScan(const QString& jetSql) { return RawScan(ArchivePath(), jetSql); }

struct Members {
    Connection connection;
    Dataset dataset{connection, "TableAssociati"};
    Members() {
        connection.open(ArchivePath());
        dataset.setSql(kMembers);
        dataset.open();
    }
};

void BM_Open_RawScan(benchmark::State& state) {
    int64_t rows = 0;
    for (auto _ : state) rows = RawScan(kMembers);
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_Open_RawScan)->Unit(benchmark::kMillisecond);

void BM_Open_Dataset(benchmark::State& state) {
    Connection c;
    c.open(ArchivePath());
    long rss = 0;
    int rows = 0;
    qint64 held = 0;
    for (auto _ : state) {
        Dataset ds(c, "TableAssociati");
        ds.setSql(kMembers);
        const long before = ResidentKb();
        ds.open();
        rss = ResidentKb() - before;
        rows = ds.recordCount();
        held = ds.memoryUsage();
    }
    state.counters["held_MB"] = double(held) / (1024.0 * 1024.0);
    state.counters["rows"] = rows;
    state.counters["resident_MB"] = double(rss) / 1024.0;
}
BENCHMARK(BM_Open_Dataset)->Unit(benchmark::kMillisecond);

void BM_Like_RawScan(benchmark::State& state) {
    int64_t rows = 0;
    for (auto _ : state)
        rows = RawScan("select  * from Associati where NominativoVisualizzato like 'ros%' Order by NominativoVisualizzato");
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_Like_RawScan)->Unit(benchmark::kMillisecond);

// One keystroke in the search box: the filter grows by one letter.
void BM_Like_DatasetKeystroke(benchmark::State& state) {
    static Members m;
    const char* typed[] = {"NominativoVisualizzato like 'r*'", "NominativoVisualizzato like 'ro*'",
                           "NominativoVisualizzato like 'ros*'", "NominativoVisualizzato like 'ross*'"};
    m.dataset.setFilter(typed[0]);  // first search builds the column's folded texts once
    size_t k = 0;
    for (auto _ : state) m.dataset.setFilter(typed[++k % 4]);
    m.dataset.setFilter("NominativoVisualizzato like 'ros*'");
    state.counters["rows"] = m.dataset.recordCount();
    m.dataset.setFilter("");
}
BENCHMARK(BM_Like_DatasetKeystroke)->Unit(benchmark::kMillisecond);

// The first search on a freshly opened list, cache building included.
void BM_Like_DatasetFirstSearch(benchmark::State& state) {
    Connection c;
    c.open(ArchivePath());
    for (auto _ : state) {
        state.PauseTiming();
        Dataset ds(c, "TableAssociati");
        ds.setSql(kMembers);
        ds.open();
        state.ResumeTiming();
        ds.setFilter("NominativoVisualizzato like 'ros*'");
        benchmark::DoNotOptimize(ds.recordCount());
    }
}
BENCHMARK(BM_Like_DatasetFirstSearch)->Unit(benchmark::kMillisecond);

void BM_Sort_RawScan(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(RawScan("select  * from Associati Order by Comune"));
}
BENCHMARK(BM_Sort_RawScan)->Unit(benchmark::kMillisecond);

void BM_Sort_Dataset(benchmark::State& state) {
    static Members m;
    bool desc = false;
    for (auto _ : state) {
        m.dataset.setSort(desc ? "Comune DESC" : "Comune ASC");
        desc = !desc;
    }
    m.dataset.setSort("");
}
BENCHMARK(BM_Sort_Dataset)->Unit(benchmark::kMillisecond);

// A walk over every row by bookmark, as a grid's "select all" hands them to
// a window (e-mail addresses, labels): must stay linear.
void BM_BookmarkWalk(benchmark::State& state) {
    static Members m;
    std::vector<Dataset::Bookmark> marks;
    for (int r = 0; r < m.dataset.recordCount(); ++r) marks.push_back(m.dataset.bookmarkAt(r));
    for (auto _ : state) {
        m.dataset.disableControls();
        for (Dataset::Bookmark b : marks) m.dataset.gotoBookmark(b);
        m.dataset.enableControls();
    }
    state.counters["rows"] = double(marks.size());
}
BENCHMARK(BM_BookmarkWalk)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    ArchivePath();  // generated before any timing
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

namespace {

// Writing one edited member back: edit, change two columns, post (the
// conflict check of the stored values included).
void BM_EditPost(benchmark::State& state) {
    static Members m;
    int i = 0;
    for (auto _ : state) {
        m.dataset.moveTo(i++ % 1000);
        m.dataset.edit();
        m.dataset.setField("Telefono", QString::number(i));
        m.dataset.setField("Note", QStringLiteral("nota %1").arg(i));
        m.dataset.post();
    }
}
BENCHMARK(BM_EditPost)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Translation grows with the length of the statement, not with its square:
// nested top-1 subselects up to the nesting limit, and a flat chain of like
// conditions (each adds tokens on the server).
QString NestedTops(int depth) {
    QString sql = QStringLiteral("select * from Associati where Id in ");
    for (int k = 0; k < depth; ++k) sql += QStringLiteral("(select top 1 Id from Associati where Id in ");
    return sql + QStringLiteral("(1)") + QString(depth, u')');
}

void BM_Translate_NestedTops(benchmark::State& state) {
    const QString sql = NestedTops(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(JetSql::translate(sql, JetSql::Dialect::PostgreSQL));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Translate_NestedTops)->RangeMultiplier(2)->Range(25, 199)->Complexity()->Unit(benchmark::kMicrosecond);

void BM_Translate_ManyLikes(benchmark::State& state) {
    QString sql = QStringLiteral("select * from Servizi where Id = 0");
    for (int k = 0; k < state.range(0); ++k) sql += QStringLiteral(" or Descrizione like 'v%' or Id like '5%'");
    for (auto _ : state) benchmark::DoNotOptimize(JetSql::translate(sql, JetSql::Dialect::PostgreSQL));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Translate_ManyLikes)->RangeMultiplier(4)->Range(16, 4096)->Complexity()->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Nested "&" (a & (b & (c ...))): the server form writes each part once.
void BM_Translate_NestedConcat(benchmark::State& state) {
    QString sql = QStringLiteral("select ");
    for (int k = 0; k < state.range(0); ++k) sql += QStringLiteral("Nome & (");
    sql += QStringLiteral("Cognome") + QString(int(state.range(0)), u')') + QStringLiteral(" from Associati");
    for (auto _ : state) benchmark::DoNotOptimize(JetSql::translate(sql, JetSql::Dialect::PostgreSQL));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Translate_NestedConcat)->RangeMultiplier(2)->Range(8, 128)->Complexity()->Unit(benchmark::kMicrosecond);

}  // namespace
