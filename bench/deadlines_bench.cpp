// The deadline schedule on a generated archive of 100,000 members and
// 500,000 deadlines: opening "Scadenze Associati" beside the engine's own
// scan of the same statement, a date-range filter on the open list, and the
// next receipt number.
#include "connection.h"
#include "dataset.h"
#include "frm_scadenziario.h"
#include "generated_archive.h"
#include "payments.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

const QString& ArchivePath() {
    static const QString path = GeneratedArchive({100000, 500000, 0});
    return path;
}

QString OpenDeadlines() { return TfrmScadenziario::ListSql(TfrmScadenziario::Mode::Deadlines); }

void BM_Deadlines_Open_RawScan(benchmark::State& state) {
    int64_t rows = 0;
    for (auto _ : state) rows = RawScan(ArchivePath(), OpenDeadlines());
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_Deadlines_Open_RawScan)->Unit(benchmark::kMillisecond);

void BM_Deadlines_Open_Dataset(benchmark::State& state) {
    Connection c;
    c.open(ArchivePath());
    int rows = 0;
    for (auto _ : state) {
        Dataset list(c, "TableCercaScadenze");
        list.setSql(OpenDeadlines());
        list.open();
        rows = list.recordCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_Deadlines_Open_Dataset)->Unit(benchmark::kMillisecond);

// "cerca" with both dates, alternating two ranges so that each run filters anew.
void BM_Deadlines_DateRangeFilter(benchmark::State& state) {
    Connection c;
    c.open(ArchivePath());
    Dataset list(c, "TableCercaScadenze");
    list.setSql(OpenDeadlines());
    list.open();
    const QString ranges[] = {"DataScadenza >= #01/01/2024# and DataScadenza <= #31/12/2024#",
                              "DataScadenza >= #01/03/2023# and DataScadenza <= #30/06/2025#"};
    int n = 0, rows = 0;
    for (auto _ : state) {
        list.setFilter(ranges[n++ % 2]);
        rows = list.recordCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_Deadlines_DateRangeFilter)->Unit(benchmark::kMillisecond);

// "Trova ultimo n°": computed and stored in one write transaction, on a copy
// of the archive so that the shared generated file stays as it was built.
void NextReceiptNumber(benchmark::State& state, bool continuous) {
    const QString copy = QDir::temp().filePath("quorvix-bench-receipts.db");
    QFile::remove(copy);
    QFile::copy(ArchivePath(), copy);
    Connection c;
    c.open(copy);
    const QueryResult paid = c.query("select top 1 Id from Scadenze where DataPagamento >= #1/1/2024# and "
                                     "DataPagamento < #1/1/2025# order by Id");
    const qint64 id = paid.rows.first().value(0).toLongLong();
    qint64 number = 0;
    for (auto _ : state) number = AssignReceiptNumber(c, id, continuous);
    state.counters["number"] = double(number);
    c.close();
    QFile::remove(copy);
}
void BM_Deadlines_NextReceiptNumber_PerYear(benchmark::State& state) { NextReceiptNumber(state, false); }
void BM_Deadlines_NextReceiptNumber_Continuous(benchmark::State& state) { NextReceiptNumber(state, true); }
BENCHMARK(BM_Deadlines_NextReceiptNumber_PerYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Deadlines_NextReceiptNumber_Continuous)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
