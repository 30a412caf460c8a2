// The whole program object: every window created on a fresh archive, the
// shared datasets opened as at start-up, then everything torn down.
#include "archive.h"
#include "main_window.h"
#include "form_db.h"
#include "program.h"
#include "window_benchmarks.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_ProgramBuildOpenTearDown(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath("archivio.db");
    Archive::create(path);
    for (auto _ : state) {
        Program program(dir.path());
        form_DB->FormCreate("PC1", dir.filePath("Quorvix"));
        form_DB->Connessione.open(path);
        Form1->cmdConnessioneClick();
        form_DB->cmdFiltriClick();
    }
}
BENCHMARK(BM_ProgramBuildOpenTearDown)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv); }
