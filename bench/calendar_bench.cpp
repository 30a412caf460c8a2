// The calendar list on an archive of 200,000 entries, every one of them
// current (the worst case for the list): opening it beside the engine's own
// scan of the same statement, and one day picked on the month calendar.
#include "connection.h"
#include "controls.h"
#include "main_window.h"
#include "form_db.h"
#include "frm_griglia_calendario.h"
#include "generated_archive.h"
#include "program.h"
#include "window_benchmarks.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QString kCurrent = "SELECT * from Calendario where Storico=false order by Data desc,Personale";

struct Bench {
    QTemporaryDir dir;
    QString archive;
    std::unique_ptr<Program> program;
    Bench() {
        archive = dir.filePath("archivio.db");
        QFile::copy(GeneratedArchive({100000, 0, 200000}), archive);
        QFile::setPermissions(archive, QFile::ReadOwner | QFile::WriteOwner);
        {
            Connection c;
            c.open(archive);
            c.execute("UPDATE Calendario SET Storico = false");
        }
        program = std::make_unique<Program>(dir.path());
        form_DB->FormCreate("PC1", dir.filePath("Quorvix"));
        form_DB->Connessione.open(archive);
        Form1->cmdConnessioneClick();
        form_DB->cmdFiltriClick();
    }
};

Bench& Shared() {
    static Bench bench;
    return bench;
}

void BM_CalendarOpen_RawScan(benchmark::State& state) {
    const QString archive = Shared().archive;
    int64_t rows = 0;
    for (auto _ : state) rows = RawScan(archive, kCurrent);
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_CalendarOpen_RawScan)->Unit(benchmark::kMillisecond);

// The statement run and fetched, the list reset and shown.
void BM_CalendarOpen_Grid(benchmark::State& state) {
    Shared();
    Dataset& calendar = *form_DB->TableCalendario;
    for (auto _ : state) {
        calendar.close();
        calendar.open();
        frmGrigliaCalendario->BitBtn3Click();
        frmGrigliaCalendario->show();
        QApplication::processEvents();
        frmGrigliaCalendario->hide();
    }
    state.counters["rows"] = double(calendar.recordCount());
}
BENCHMARK(BM_CalendarOpen_Grid)->Unit(benchmark::kMillisecond);

// One click on a day of the month calendar, on the whole list.
void BM_CalendarDayFilter(benchmark::State& state) {
    Shared();
    Dataset& calendar = *form_DB->TableCalendario;
    frmGrigliaCalendario->BitBtn3Click();
    int rows = 0;
    for (auto _ : state) {
        frmGrigliaCalendario->MonthCalendar1->setDate(QDate(2023, 5, 17));
        frmGrigliaCalendario->MonthCalendar1Click();
        rows = calendar.recordCount();
        state.PauseTiming();
        frmGrigliaCalendario->BitBtn3Click();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_CalendarDayFilter)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv, {}, [] { Shared().program.reset(); }); }
