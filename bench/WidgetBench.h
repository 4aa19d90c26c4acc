#pragma once

// The main of a bench of widgets: the benchmarks run inside an offscreen application.
#include <QApplication>
#include <benchmark/benchmark.h>

namespace velmora::bench {

inline int runWidgetBenchmarks(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace velmora::bench
