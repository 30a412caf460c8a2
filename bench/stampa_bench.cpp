// The report runner on the members list (kind 13): the request read, the
// query run and every page written to a PDF, as "Stampa --pdf" does.
#include "connection.h"
#include "generated_archive.h"
#include "print_requests.h"
#include "runner.h"
#include "window_benchmarks.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString kComputer = QStringLiteral("BENCH-STAMPA");

void BM_Stampa_MembersListToPdf(benchmark::State& state) {
    const QString archive = GeneratedArchive({int(state.range(0)), 0, 0});
    {
        Connection c;
        c.open(archive);
        c.execute("delete from TempStampa where NomeComputer = ?", {kComputer});
        const std::optional<ReportKindInfo> kind = ReportKindInfoOf(13);
        c.execute("insert into TempStampa (NomeComputer, NomeProgramma, NomeReport, NomeReportLandscape, Query, Filtro, "
                  "PresenzaTestata) values (?, 'Quorvix', ?, ?, ?, 1, 1)",
                  {kComputer, kind->report, kind->reportLandscape, kind->query});
    }
    QTemporaryDir folder;
    const QString pdf = folder.filePath("Associati.pdf");
    long grown = -1;
    qint64 bytes = 0;
    for (auto _ : state) {
        const long before = ResidentKb();
        const PreparedReport report(archive, kComputer, folder.path());
        if (!WriteReportPdf(report.content(false), pdf)) state.SkipWithError("PDF not written");
        // Later runs reuse what the allocator kept from the first one.
        if (grown < 0) grown = ResidentKb() - before;
        bytes = QFileInfo(pdf).size();
    }
    state.counters["members"] = double(state.range(0));
    state.counters["pdf_MB"] = double(bytes) / (1024.0 * 1024.0);
    state.counters["resident_growth_MB"] = double(grown) / 1024.0;
}
BENCHMARK(BM_Stampa_MembersListToPdf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    // The archives are built before any timing.
    return RunWindowBenchmarks(argc, argv, [] {
        for (int members : {1000, 10000}) GeneratedArchive({members, 0, 0});
    });
}
