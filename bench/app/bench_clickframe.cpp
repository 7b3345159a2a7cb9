// How long a click on an on-screen button takes to show: from the press and release reaching the window (as
// the window system delivers them) to the end of the next frame the view draws, with the 15 ms tick running
// as in the program. Two kinds of click: "Mode: Move" and "Mode: Select" in turn (the mode row and the
// floating panel change, the screen stays), and "Support editor" and "Object editor" in turn (a screen
// slide begins). Two scenes: the welcome project, and one object of a million triangles.
//
// Reported per click: the wall time from the click to the finished frame (manual time), and beside it, all
// from the same run:
//   start_ms   from the click to the start of that frame's paint (the wait for the event loop and ticks)
//   draw_ms    from the start of that frame's paint to its end
//   steady_ms  the same view's repaint at rest, nothing changed, from the start of its paint to its end
//   aim_ms     one tick plus steady_ms: what the click's frame should not exceed
//   peak_MiB   the process's peak resident memory
// Each click is followed, once everything has come to rest, by one steady repaint, so both kinds of state
// the clicks alternate between are measured at rest too.
//
// Under valgrind, ZV_CALLGRIND=click or ZV_CALLGRIND=steady confines callgrind's instrumentation to the
// click's frames or to the steady ones (run with --instr-atstart=no), so their instruction counts compare.

#include "bench/viewer/wavyplate.h"
#include "bench/windowbench.h"
#include "slicer/app/FrmMain.h"
#include "slicer/commands/BtnSys.h"
#include "slicer/viewer/GlViewer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <functional>
#include <memory>
#include <string>

namespace {

std::unique_ptr<FrmMain> window;

double peakMiB()
{
    rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_maxrss) / 1024.0; // kilobytes on Linux
}

Btn* button(FrmMain& w, int screen, const QString& name)
{
    for (BtnGrp* g : w.btnSys.grps)
        for (Btn* b : g->btns)
            if (g->screen == screen && b->name == name)
                return b;
    return nullptr;
}

void welcomeScene(FrmMain& w)
{
    w.fileOps.open(":/res/welcome.zvprj", true);
    w.fileOps.fileName.clear();
}

void millionTriangles(FrmMain& w)
{
    w.project.objects.clear();
    Faces mesh = wavyPlate(500, 1000, 0.2f, 0.1f); // 1 M triangles over 100 x 100 mm
    Obj* o = w.project.addObj(mesh, "plate", false);
    o->matrix = mTranslation(V3f(-50, 0, -50));
    o->animMatrix = o->startMatrix = o->matrix;
}

// When the view's frames start and end, on one clock.
class Frames : public QObject
{
public:
    explicit Frames(QOpenGLWidget* view)
        : view(view)
        , connection(QObject::connect(view, &QOpenGLWidget::frameSwapped, [this] {
            ++count;
            endedNs = clock.nsecsElapsed();
        }))
    {
        clock.start();
        view->installEventFilter(this);
    }
    ~Frames() override
    {
        view->removeEventFilter(this);
        QObject::disconnect(connection);
    }

    struct Frame
    {
        double startMs = 0; // from the moment given to the start of the frame's paint
        double endMs = 0; // from that moment to the finished frame
    };

    qint64 now() const { return clock.nsecsElapsed(); }
    // The first frame that starts after `from` (a now() reading), once finished (at most 20 s).
    Frame waitFrom(qint64 from)
    {
        const int before = count;
        startedNs = -1;
        while (count == before && clock.nsecsElapsed() - from < 20'000'000'000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const qint64 started = startedNs < 0 ? endedNs : startedNs;
        return {double(started - from) * 1e-6, double(endedNs - from) * 1e-6};
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The GL widget draws from its paint event; the first one after the mark is the frame's start.
        if (event->type() == QEvent::Paint && startedNs < 0)
            startedNs = clock.nsecsElapsed();
        return false;
    }

private:
    QOpenGLWidget* view;
    QElapsedTimer clock;
    QMetaObject::Connection connection;
    int count = 0;
    qint64 startedNs = -1;
    qint64 endedNs = 0;
};

// The press and release as the window system hands them to the window, without the extra round of events
// QTest adds after each.
void clickAt(QWindow* window, const QPoint& at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, window->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
        Qt::NoModifier);
    QMouseEvent release(
        QEvent::MouseButtonRelease, at, window->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    for (int i = 3; i > 0; --i) {
        const QPoint p = at + QPoint(12 * i, 0);
        QMouseEvent move(QEvent::MouseMove, p, window->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &move);
    }
    QCoreApplication::sendEvent(window, &press);
    QCoreApplication::sendEvent(window, &release);
}

struct ClickPair
{
    int screens[2]; // where each button is
    const char* names[2]; // clicked in turn
};

const ClickPair kModeButtons {{0, 0}, {"Mode: Move", "Mode: Select"}};
const ClickPair kScreenButtons {{0, 1}, {"Support editor", "Object editor"}};

void clickToNextFrame(benchmark::State& state, const std::function<void(FrmMain&)>& scene, const ClickPair& pair)
{
    FrmMain& w = *window;
    w.setEditMode(emSelect, false);
    scene(w);
    auto* view = qobject_cast<QOpenGLWidget*>(w.viewer->paintBox);
    if (!view) {
        state.SkipWithError("the view has no OpenGL widget");
        return;
    }
    Frames frames(view);
    const QByteArray profiled = qgetenv("ZV_CALLGRIND");
    w.tickTimer->start();
    QTest::qWait(1500); // the scene and the buttons at rest
    const auto settle = [&w] {
        // Slides, panels and fades come to rest.
        for (int i = 0; i < 400 && (w.slideInProgress || i < 20); ++i)
            QTest::qWait(10);
    };
    double startMs = 0, drawMs = 0, steadyMs = 0;
    int turn = 0;
    for (auto _ : state) {
        const int k = turn++ % 2;
        Btn* b = button(w, pair.screens[k], pair.names[k]);
        if (!b) {
            state.SkipWithError("no such button");
            break;
        }
        // The repaint at rest, in the state this click starts from.
        if (profiled == "steady")
            CALLGRIND_START_INSTRUMENTATION;
        qint64 from = frames.now();
        view->update();
        Frames::Frame steady = frames.waitFrom(from);
        if (profiled == "steady")
            CALLGRIND_STOP_INSTRUMENTATION;
        steadyMs += steady.endMs - steady.startMs;
        QTest::qWait(100);

        w.btnSys.width = view->width();
        w.btnSys.height = view->height();
        const QPoint at = view->mapTo(&w, b->rect().center());
        if (profiled == "click")
            CALLGRIND_START_INSTRUMENTATION;
        from = frames.now();
        clickAt(w.windowHandle(), at);
        const Frames::Frame click = frames.waitFrom(from);
        if (profiled == "click")
            CALLGRIND_STOP_INSTRUMENTATION;
        state.SetIterationTime(click.endMs * 1e-3);
        startMs += click.startMs;
        drawMs += click.endMs - click.startMs;
        settle();
    }
    w.tickTimer->stop();
    w.setEditMode(emSelect, false);
    const double n = std::max<double>(1, double(state.iterations()));
    state.counters["start_ms"] = startMs / n;
    state.counters["draw_ms"] = drawMs / n;
    state.counters["steady_ms"] = steadyMs / n;
    state.counters["aim_ms"] = 15 + steadyMs / n;
    state.counters["peak_MiB"] = peakMiB();
}

struct ClickCase
{
    const char* name;
    void (*scene)(FrmMain&);
    const ClickPair* pair;
    int clicks;
};

const ClickCase kCases[] = {
    {"WelcomeMode", welcomeScene, &kModeButtons, 20},
    {"WelcomeSlide", welcomeScene, &kScreenButtons, 20},
    {"MillionTrianglesMode", millionTriangles, &kModeButtons, 10},
    {"MillionTrianglesSlide", millionTriangles, &kScreenButtons, 10},
};

} // namespace

int main(int argc, char** argv)
{
    // Under callgrind one click of each button is enough, and each costs minutes.
    const bool profiled = !qEnvironmentVariableIsEmpty("ZV_CALLGRIND");
    for (const ClickCase& c : kCases)
        benchmark::RegisterBenchmark((std::string("BM_ClickToNextFrame/") + c.name).c_str(),
            [c](benchmark::State& state) { clickToNextFrame(state, c.scene, *c.pair); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(profiled ? 2 : c.clicks);
    return runWindowBenchmarks(argc, argv, window, [](FrmMain& w) {
        w.resize(w.size() + QSize(1000, 700) - w.viewer->paintBox->size());
        if (!QTest::qWaitForWindowExposed(&w))
            qWarning("the window was not shown");
    });
}
