#pragma once
// The main window as the window benchmarks run it: in a throw-away home, without the start-up steps and
// without its tick (the benchmarks drive what they measure themselves).

#include "bench/guibench.h"
#include "slicer/app/FrmMain.h"

#include <QApplication>
#include <QTimer>

#include <functional>
#include <memory>

// Opens the window into `window`, lets prepare adjust it, runs the benchmarks and closes it again.
inline int runWindowBenchmarks(
    int& argc, char** argv, std::unique_ptr<FrmMain>& window, const std::function<void(FrmMain&)>& prepare = {})
{
    GuiBenchEnvironment environment("xcb");
    QApplication app(argc, argv);
    startupNeeded = false;
    window = std::make_unique<FrmMain>();
    window->tickTimer->stop();
    if (prepare)
        prepare(*window);
    runGuiBenchmarks(argc, argv);
    window.reset();
    return 0;
}
