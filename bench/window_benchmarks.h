#pragma once

#include <QApplication>
#include <benchmark/benchmark.h>

#include <functional>

// The main of a benchmark program that builds windows: an application on the
// offscreen platform (unless another is asked for), `prepare` before any
// timing, the benchmarks the command line selects, then `finish` to end what
// they kept while the application still exists.
inline int RunWindowBenchmarks(int argc, char** argv, const std::function<void()>& prepare = {},
                               const std::function<void()>& finish = {}) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (prepare) prepare();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (finish) finish();
    benchmark::Shutdown();
    return 0;
}
