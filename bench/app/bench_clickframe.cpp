// How long a click on an on-screen button takes to show: from the press and release reaching the window (as
// the window system delivers them) to the end of the next frame the view draws, with the 15 ms tick running
// as in the program. Two kinds of click: "Mode: Move" and "Mode: Select" in turn (the mode row and the
// floating panel change, the screen stays), and "Support editor" and "Object editor" in turn (a screen
// slide begins). Two scenes: the welcome project, and one object of a million triangles.
//
// Reported per click: the wall time (manual time), and beside it frame_ms, the time the same view takes
// for one repaint at rest in the same run (the aim is one tick plus one frame), and the process's peak
// resident memory.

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

// Counts the frames the view has finished and waits for the next one.
class Frames
{
public:
    explicit Frames(QOpenGLWidget* view)
        : connection(QObject::connect(view, &QOpenGLWidget::frameSwapped, [this] { ++count; }))
    {
    }
    ~Frames() { QObject::disconnect(connection); }
    // Seconds from start until a frame after `before` has been finished (at most 20 s).
    double waitPast(int before, const QElapsedTimer& start) const
    {
        while (count == before && start.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return double(start.nsecsElapsed()) * 1e-9;
    }
    int count = 0;

private:
    QMetaObject::Connection connection;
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
    w.tickTimer->start();
    QTest::qWait(1500); // the scene and the buttons at rest
    // One frame's drawing time at rest, for the aim.
    double frameSeconds = 0;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer clock;
        clock.start();
        const int before = frames.count;
        view->update();
        frameSeconds += frames.waitPast(before, clock) / 3;
        QTest::qWait(100);
    }
    int turn = 0;
    for (auto _ : state) {
        const int k = turn++ % 2;
        Btn* b = button(w, pair.screens[k], pair.names[k]);
        if (!b) {
            state.SkipWithError("no such button");
            break;
        }
        w.btnSys.width = view->width();
        w.btnSys.height = view->height();
        const QPoint at = view->mapTo(&w, b->rect().center());
        const int before = frames.count;
        QElapsedTimer clock;
        clock.start();
        clickAt(w.windowHandle(), at);
        state.SetIterationTime(frames.waitPast(before, clock));
        // Slides, panels and fades come to rest before the next click.
        for (int i = 0; i < 400 && (w.slideInProgress || i < 20); ++i)
            QTest::qWait(10);
    }
    w.tickTimer->stop();
    w.setEditMode(emSelect, false);
    state.counters["frame_ms"] = frameSeconds * 1e3;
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
    for (const ClickCase& c : kCases)
        benchmark::RegisterBenchmark((std::string("BM_ClickToNextFrame/") + c.name).c_str(),
            [c](benchmark::State& state) { clickToNextFrame(state, c.scene, *c.pair); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(c.clicks);
    return runWindowBenchmarks(argc, argv, window, [](FrmMain& w) {
        w.resize(w.size() + QSize(1000, 700) - w.viewer->paintBox->size());
        QTest::qWaitForWindowExposed(&w);
    });
}
