// One frame of the on-screen buttons over the main window's 49 buttons in 26 groups on three screens:
// the animation step, the overlay drawing (queued and drawn by GL) and a mouse pass, each alone and
// together. The buttons are laid out as the main window's command bars are, with predicates that only
// read plain state, as the real ones do.

#include "slicer/commands/BtnSys.h"
#include "slicer/render/GL.h"
#include "slicer/render/GLState.h"
#include "slicer/render/GlFont.h"
#include "slicer/viewer/MouseState.h"
#include "slicer/viewer/ViewerWindow.h"

#include <QApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Builds a BtnSys from a table of groups and times its update, mouse and draw calls. build() turns
// the table into groups and buttons whose callbacks read and write a plain Window, and Fixture
// holds both with a mouse state and a frame counter. The benchmark functions make a new Fixture on
// each call, so the mouse path starts again from frame 0. main() must set glst.functions and make
// a GL context current before the drawing cases run; without a context these are skipped and the
// others still run.
constexpr int kWidth = 1000, kHeight = 700;

struct BtnRow
{
    const char* label;
    int icon;
    unsigned rgb;
};

struct GrpRow
{
    int screen;
    char edge;
    float offset;
    bool selectable;
    std::vector<BtnRow> btns;
};

const BtnRow kUndo = {"Undo", 0x10, 0xA82020}, kRedo = {"Redo", 0x11, 0xBD9F00};
const BtnRow kCamera = {"Camera", 0x45, 0x303030}, kOptions = {"Options", 0x36, 0xAE843F};
const BtnRow kObjects = {"Objects", 0x26, 0x006FBC};

// Screens 0, 1 and 2 have 9, 5 and 12 groups. The fixture stays on screen 0, whose groups hold 22
// of the 49 buttons.
const std::vector<GrpRow> kGroups = {
    {0, 'L', 0, false,
        {{"New Proj", 0x14, 0x3C5D9F}, {"Open", 0x13, 0x61BB00}, {"Save", 0x12, 0xBC2300}, {"SaveAs", 0x15, 0xBFAE00}}},
    {0, 'T', -5.75f, false, {kUndo, kRedo}},
    {0, 'T', -3.25f, false, {{"Add", 0x05, 0x50A520}, {"Attach", 0x07, 0x50A520}, {"Remove", 0x06, 0x00BD6F}}},
    {0, 'T', 1.75f, true,
        {{"Select", 0x01, 0x0046BA}, {"Move", 0x02, 0x006FBC}, {"Rotate", 0x03, 0x008ABD}, {"Scale", 0x04, 0x008EBD},
            {"Drop", 0x35, 0x0090B0}, {"Bisect", 0x42, 0x0090A0}, {"Split", 0x46, 0x009080}}},
    {0, 'T', 6.25f, true, {{"Autodrop", 0x16, 0x8200BE}}},
    {0, 'R', 0, false, {{"Support", 0x22, 0xA700BF}, {"Slice...", 0x27, 0xBE0093}}},
    {0, 'L', 3, false, {kCamera}},
    {0, 'R', 3, false, {kOptions}},
    {0, 'R', 4, true, {{"Dual Mode", 0x36, 0xA4856F}}},
    {1, 'T', -5, false, {kUndo, kRedo}},
    {1, 'L', 0, false, {kObjects}},
    {1, 'R', 0, false, {{"GCode", 0x23, 0xBE0093}, {"Slice...", 0x27, 0xBE0093}}},
    {1, 'L', 3, false, {kCamera}},
    {1, 'R', 3, false, {kOptions}},
    {2, 'L', 0, false, {{"Support", 0x25, 0xA700BF}, kObjects}},
    {2, 'T', -6, true, {{"Legend", 0x41, 0x8200BE}}},
    {2, 'T', -4.8f, true, {{"GCode", 0x37, 0x8200BE}}},
    {2, 'T', -1.8f, true,
        {{"Type", 0x50, 0x506070}, {"ToolHead", 0x51, 0x506070}, {"Extrusion", 0x52, 0x506070},
            {"Feed rate", 0x53, 0x506070}}},
    {2, 'T', 0.9f, true, {{"Travel", 0x54, 0x506070}}},
    {2, 'T', 2.1f, true, {{"Animate", 0x43, 0x506070}}},
    {2, 'T', 3.3f, true, {{"Quality", 0x44, 0x506070}}},
    {2, 'T', 4.5f, true, {{"Section", 0x42, 0x506070}}},
    {2, 'T', 6, true, {{"Stats", 0x40, 0x8200BE}}},
    {2, 'R', 0, false,
        {{"Slice...", 0x17, 0xBE0093}, {"Clear", 0x32, 0x3C5D9F}, {"Load", 0x31, 0x61BB00}, {"Save", 0x30, 0xBC2300},
            {"Print", 0x33, 0xBFAE00}}},
    {2, 'L', 3, false, {kCamera}},
    {2, 'R', 3, false, {kOptions}},
};

// The main window's state as the predicates read it.
struct Window
{
    int editMode = 1;
    bool flag = true;
    int clicks = 0;
};

// The callbacks capture w by reference, so the Window must outlive their use and stay at its
// address. All groups share one editMode: a value set through one is read by the others.
void build(BtnSys& sys, Window& w)
{
    for (const GrpRow& g : kGroups) {
        auto* grp = new BtnGrp(
            sys, g.screen, g.edge, g.offset, g.selectable, [&w] { return w.editMode; },
            [&w](int v) { w.editMode = v; });
        // The label also serves as the name and fills the hint: "Undo" gives "Undo: what it does.
        // <<Undo>>".
        for (const BtnRow& b : g.btns)
            new Btn(
                *grp, b.label, b.label, b.icon, b.rgb, [&w] { ++w.clicks; }, [&w] { return w.flag; },
                [] { return true; }, QString(b.label) + ": what it does. <<" + b.label + ">>");
        // Set by hand because BM_Draw never calls update(), so no animation step could change it
        // there.
        grp->fade = 1;
    }
    sys.width = kWidth;
    sys.height = kHeight;
}

struct Fixture
{
    Fixture()
    {
        UI_scale = 1;
        // These are globals that outlive a fixture; setting both to the same screen gives each run
        // the same start.
        screenId = 0;
        screenId_animated = 0;
        build(sys, w);
    }
    BtnSys sys;
    Window w;
    MouseState ms;
    int frame = 0;
    // The mouse sweeps along the mode row and back, with a press now and then.
    void mouse()
    {
        // Moves 7 pixels a frame and wraps before 800: frame 71 is at 797, frame 72 at 304.
        const int x = 300 + (frame * 7) % 500;
        // Held for the last 10 of every 40 frames: pressed at frame 30 (x = 510), released at
        // frame 40 (x = 580).
        const bool down = frame % 40 >= 30;
        ms.update(down ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier, x, 30, 0);
        sys.processMouse(ms);
        ++frame;
    }
    void draw()
    {
        glst.font.beginDraw(kWidth, kHeight);
        sys.draw();
        glst.font.endDraw();
        // Waits until GL has finished, so the time includes the rendering and not just the
        // queueing of commands.
        glst.functions->glFinish();
    }
};

// SkipWithError does not leave the benchmark function, so the caller must return on false before
// it draws.
bool haveContext(benchmark::State& state)
{
    if (QOpenGLContext::currentContext())
        return true;
    state.SkipWithError("no GL context (run under an X server)");
    return false;
}

void BM_Update(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state) {
        f.mouse(); // keeps hover and tooltip moving, so the step has work
        // The measured time includes the mouse pass; BM_ProcessMouse gives that part alone.
        benchmark::DoNotOptimize(f.sys.update(0.01f));
    }
}
BENCHMARK(BM_Update);

void BM_ProcessMouse(benchmark::State& state)
{
    Fixture f;
    for (auto _ : state)
        f.mouse();
    // A total over the run, so it grows with the number of iterations.
    state.counters["clicks"] = f.w.clicks;
}
BENCHMARK(BM_ProcessMouse);

void BM_Draw(benchmark::State& state)
{
    if (!haveContext(state))
        return;
    Fixture f;
    f.draw(); // builds the atlas outside the measurement
    for (auto _ : state)
        f.draw();
}
BENCHMARK(BM_Draw);

// Everything the main window and the view do with the buttons in one frame.
void BM_Frame(benchmark::State& state)
{
    if (!haveContext(state))
        return;
    Fixture f;
    f.draw();
    for (auto _ : state) {
        f.mouse();
        f.sys.update(0.01f);
        f.draw();
    }
}
BENCHMARK(BM_Frame);

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QSurfaceFormat format;
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    QOffscreenSurface surface;
    surface.setFormat(format);
    surface.create();
    QOpenGLContext context;
    context.setFormat(format);
    // Declared after the context so that it is destroyed first, and outside the if so that it
    // stays bound while the benchmarks run.
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
    if (context.create() && context.makeCurrent(&surface)) {
        glst.functions = context.functions();
        QOpenGLFramebufferObjectFormat fboFormat;
        fboFormat.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        fbo = std::make_unique<QOpenGLFramebufferObject>(kWidth, kHeight, fboFormat);
        fbo->bind();
        context.functions()->glViewport(0, 0, kWidth, kHeight);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The textures can only be freed while their context is current, so this comes before the
    // locals are destroyed.
    if (QOpenGLContext::currentContext()) {
        glst.deleteTexWithPrefix("");
        glst.reset();
    }
    return 0;
}
