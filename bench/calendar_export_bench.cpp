// The calendar export of 50,000 listed entries out of a generated archive of
// 200,000: reading the listed rows and writing the file, apart and together.
#include "connection.h"
#include "dataset.h"
#include "generated_archive.h"
#include "icalendar_export.h"

#include <benchmark/benchmark.h>
#include <QDir>
#include <QFileInfo>

namespace {

const QString& ArchivePath() {
    static const QString path = GeneratedArchive({1000, 0, 200000});
    return path;
}

// 50,000 rows listed by a grid-like dataset.
struct Listed {
    Connection connection;
    Dataset dataset{connection, "TableCalendario"};
    Listed() {
        connection.open(ArchivePath());
        dataset.setSql("select top 50000 * from Calendario order by Data desc, Personale");
        dataset.open();
    }
};

Listed& Rows() {
    static Listed listed;
    return listed;
}

const QString kTarget = QDir::temp().filePath("quorvix-bench-agenda.ics");

ICalendarOptions Rome() {
    ICalendarOptions o;
    o.zone = QTimeZone("Europe/Rome");
    return o;
}

void BM_Export_ReadListedRows(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ListedCalendarEvents(Rows().dataset));
    state.counters["rows"] = Rows().dataset.recordCount();
}
BENCHMARK(BM_Export_ReadListedRows)->Unit(benchmark::kMillisecond);

void BM_Export_WriteFile(benchmark::State& state) {
    const std::vector<CalendarEvent> events = ListedCalendarEvents(Rows().dataset);
    for (auto _ : state) WriteICalendarFile(kTarget, events, nullptr, nullptr, Rome());
    state.counters["events"] = double(events.size());
    state.counters["file_MB"] = double(QFileInfo(kTarget).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_Export_WriteFile)->Unit(benchmark::kMillisecond);

// What "Esporta Calendario" does once the file name is chosen.
void BM_Export_Whole(benchmark::State& state) {
    for (auto _ : state) WriteICalendarFile(kTarget, ListedCalendarEvents(Rows().dataset), nullptr, nullptr, Rome());
    state.counters["events"] = Rows().dataset.recordCount();
}
BENCHMARK(BM_Export_Whole)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    Rows();  // archive generated and rows read before any timing
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QFile::remove(kTarget);
    return 0;
}
