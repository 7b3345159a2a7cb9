// The key filter sees every event of the application. A flood of mouse moves and paint events, sent
// through the application to a plain widget of the active main window, with the filter installed and,
// for comparison, removed: the difference is the filter's cost per event.

#include "bench/windowbench.h"
#include "slicer/app/FrmMain.h"
#include "slicer/commands/KeyFilter.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<FrmMain> window;
QWidget* target = nullptr; // child of the window

void flood(benchmark::State& state)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QPaintEvent paint(QRect(0, 0, 8, 8));
    for (auto _ : state) {
        QApplication::sendEvent(target, &move);
        QApplication::sendEvent(target, &paint);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}

void BM_EventsWithKeyFilter(benchmark::State& state)
{
    flood(state);
    state.SetLabel("mouse move + paint, filter installed");
}

void BM_EventsWithoutKeyFilter(benchmark::State& state)
{
    qApp->removeEventFilter(window->keyFilter);
    flood(state);
    qApp->installEventFilter(window->keyFilter);
    state.SetLabel("mouse move + paint, filter removed");
}

BENCHMARK(BM_EventsWithKeyFilter)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_EventsWithoutKeyFilter)->Unit(benchmark::kNanosecond);

} // namespace

int main(int argc, char** argv)
{
    return runWindowBenchmarks(argc, argv, window, [](FrmMain& w) {
        QApplication::setActiveWindow(&w);
        target = new QWidget(w.centralWidget());
        target->setMouseTracking(true);
        target->show();
    });
}
