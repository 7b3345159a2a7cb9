// What the preview view's frames cost the GUI thread, on the suite's software renderer (Mesa's llvmpipe under
// Xvfb): the expert dialog answers while the preview of an edited setting is sliced, shown and animated; the view
// draws without samples on a software renderer and lowers them, then pauses its animations, when a frame runs
// over its budget, and plays them again once its frames are back within it.

#include "expertdialog.h"
#include "glharness.h"
#include "slicer/dialogs/FrmSlicer.h"
#include "slicer/params/SlicerPresets.h"
#include "slicer/previews/PreviewSlicer.h"
#include "slicer/previews/ZVPreviewGLWidget.h"
#include "slicer/previews/ZVPreviewManager.h"
#include "slicer/render/GL.h"
#include "slicer/viewer/GCodeDrawer.h"
#include "tests/guistall.h"
#include "tests/testutil.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The expert dialog, shown and active, with Loop Count (2) clicked into: its shipped recipe has sliced the test
// object and the view has drawn it once (that first frame builds the view's shaders on the software renderer,
// about half a second, once per dialog).
struct LoopCountDialog : ExpertDialog
{
    QSpinBox* loops = nullptr;
    int slicesDone = 0;

    bool sliced() const
    {
        return previewSlicer.state.load() == ZVPreviewSlicer::Idle && !view->gCodeDrawer()->document().chunks.empty();
    }
    void open()
    {
        ASSERT_NO_FATAL_FAILURE(ExpertDialog::open());
        loops = dlg.findChild<QSpinBox*>("seVShellCnt");
        ASSERT_NE(loops, nullptr);
        ASSERT_EQ(loops->value(), 2);
        QObject::connect(
            &previewSlicer, &ZVPreviewSlicer::slicingFinished, view, [this](bool ok) { slicesDone += ok; });

        QTest::mouseClick(loops, Qt::LeftButton);
        ASSERT_EQ(pane->focusedFieldKey, "VShellCnt");
        ASSERT_TRUE(QTest::qWaitFor([this] { return sliced(); }, 60000));
        ASSERT_TRUE(QTest::qWaitFor([this] { return view->gCodeDrawer()->primitives > 0; }, 10000));
    }
    // A key on Loop Count, then the wait until its new preview is sliced and drawn.
    void edit(Qt::Key key, int value)
    {
        const int done = slicesDone;
        QTest::keyClick(loops, key);
        ASSERT_EQ(loops->value(), value);
        ASSERT_TRUE(QTest::qWaitFor([&] { return slicesDone > done && sliced(); }, 60000));
        const int frames = view->framesDrawn;
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->framesDrawn > frames; }, 10000));
    }
};

TEST(PreviewCost, TheDialogAnswersWhileThePreviewOfAnEditedCountAnimates)
{
    LoopCountDialog d;
    ASSERT_NO_FATAL_FAILURE(d.open());
    ZVPreviewGLWidget* view = d.view;

    // 2 -> 1: the preview is sliced again, shown, blinks and animates.
    GuiStallMeter probe;
    probe.start();
    int frames = 0;
    QObject::connect(view, &QOpenGLWidget::frameSwapped, view, [&frames] { ++frames; });
    QTest::keyClick(d.loops, Qt::Key_Down);
    ASSERT_EQ(d.loops->value(), 1);
    QTest::qWait(10000);
    probe.stop();
    const qint64 stall = probe.longestStallMs();
    saveScreen(d.dlg.grab().toImage(), "dialog");
    saveScreen(view->grabFramebuffer(), "view");
    EXPECT_LT(stall, allowedStallMs()) << "the GUI thread was held " << stall << " ms, ending "
                                       << probe.longestStallEndMs() << " ms after the edit";
    EXPECT_GT(frames, 0) << "the new preview was drawn";
    EXPECT_EQ(previewSlicer.state.load(), ZVPreviewSlicer::Idle) << "the edited setting's preview was sliced";
    EXPECT_FALSE(view->gCodeDrawer()->document().chunks.empty());
}

// The frames the view draws over a stretch of time, read back from its framebuffer as each is done (a grab
// would draw one more frame of its own).
struct FrameWatch
{
    ZVPreviewGLWidget* view;
    std::vector<QImage> frames;

    QImage shown() const
    {
        view->makeCurrent();
        QOpenGLFunctions* f = view->context()->functions();
        const qreal ratio = view->devicePixelRatioF();
        QImage image(int(view->width() * ratio), int(view->height() * ratio), QImage::Format_RGBA8888);
        f->glBindFramebuffer(GL_FRAMEBUFFER, view->defaultFramebufferObject());
        f->glReadPixels(0, 0, image.width(), image.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
        view->doneCurrent();
        return image.mirrored();
    }
    // For ms, or until done holds (at most ms).
    void watch(int ms, const std::function<bool()>& done = {})
    {
        frames.clear();
        int seen = view->framesDrawn;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, view, [&] {
            if (view->framesDrawn != seen) {
                seen = view->framesDrawn;
                frames.push_back(shown());
            }
        });
        poll.start(2);
        if (done)
            static_cast<void>(QTest::qWaitFor(done, ms)); // the caller checks what it waited for
        else
            QTest::qWait(ms);
    }
    // Frames whose picture differs from the one before (more than a few pixels by more than a few levels).
    int changes() const
    {
        int n = 0;
        for (size_t i = 1; i < frames.size(); ++i) {
            int differing = 0;
            for (int y = 0; y < frames[i].height(); ++y)
                for (int x = 0; x < frames[i].width(); ++x) {
                    const QRgb a = frames[i].pixel(x, y), b = frames[i - 1].pixel(x, y);
                    differing += std::abs(qRed(a) - qRed(b)) > 8 || std::abs(qGreen(a) - qGreen(b)) > 8
                        || std::abs(qBlue(a) - qBlue(b)) > 8;
                }
            n += differing > 50;
        }
        return n;
    }
    // For watch: holds once the frames so far show n changes (counted again only when a frame came).
    std::function<bool()> changesReach(int n) const
    {
        auto counted = std::make_shared<size_t>(0);
        auto reached = std::make_shared<bool>(false);
        return [this, n, counted, reached] {
            if (frames.size() != *counted) {
                *counted = frames.size();
                *reached = changes() >= n;
            }
            return *reached;
        };
    }
    void save(const std::string& state) const
    {
        if (!frames.empty())
            saveScreen(frames[frames.size() / 2], state);
    }
};

// The budget is set wide (every frame within it) or tight (every frame over it), so that what is checked does
// not hang on the speed of the machine; the view's frames here take 8-220 ms.
constexpr float kWideBudget = 1.0f, kTightBudget = 1e-6f;

TEST(PreviewCost, AnEditedPreviewAnimatesPausesWhileFramesRunOverBudgetAndPlaysAgainAfter)
{
    LoopCountDialog d;
    ASSERT_NO_FATAL_FAILURE(d.open());
    ZVPreviewGLWidget* view = d.view;
    FrameWatch watch {view, {}};

    // Within budget: 2 -> 1, and the new preview blinks in.
    view->frameBudget = kWideBudget;
    const int slices = d.slicesDone;
    const auto blinked = [&] { return d.slicesDone > slices && !d.pane->blinkTimer.isActive(); };
    QTest::keyClick(d.loops, Qt::Key_Down);
    ASSERT_EQ(d.loops->value(), 1);
    watch.watch(60000, blinked);
    watch.save("animating");
    ASSERT_TRUE(blinked()) << "the edit's preview was sliced and has blinked";
    EXPECT_GE(watch.frames.size(), 5u) << "frames within budget after the edit";
    EXPECT_GE(watch.changes(), 3) << "the preview animates after the edit";
    EXPECT_FALSE(view->animationsPaused());

    // Over budget: 1 -> 2; the new preview is shown, its blink waits and the view draws only now and then.
    view->frameBudget = kTightBudget;
    ASSERT_NO_FATAL_FAILURE(d.edit(Qt::Key_Up, 2));
    EXPECT_TRUE(view->animationsPaused());
    watch.watch(1500);
    watch.save("paused");
    EXPECT_TRUE(view->animationsPaused());
    EXPECT_EQ(watch.changes(), 0) << "the picture stands while frames run over budget";
    EXPECT_LE(watch.frames.size(), 5u) << "frames over budget are drawn only now and then";
    EXPECT_TRUE(d.pane->blinkTimer.isActive()) << "the blink waits for the frames";
    EXPECT_EQ(view->gCodeDrawer()->fadeToGrey, 0.0f) << "meanwhile the preview shows its own colours";

    // Within budget again: the view tries a frame, finds it within and the blink plays to its end.
    view->frameBudget = kWideBudget;
    watch.watch(5000, [&] { return !d.pane->blinkTimer.isActive(); });
    watch.save("playing_again");
    EXPECT_FALSE(view->animationsPaused());
    EXPECT_GE(watch.changes(), 3) << "the preview animates again once frames are within budget";
    EXPECT_FALSE(d.pane->blinkTimer.isActive()) << "the blink has ended";
}

// The speed visualisation's head runs for as long as it is shown: it holds while frames run over budget and
// runs on once they are back within it.
TEST(PreviewCost, TheSpeedHeadHoldsWhileFramesRunOverBudgetAndRunsOnAfter)
{
    ZVPreviewGLWidget view;
    view.resize(240, 240);
    view.gCodeDrawer(); // the pane makes the model before it shows any recipe
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.startSpeedVisualise(50);
    FrameWatch watch {&view, {}};

    // A loaded machine draws fewer frames a second: the running stretches last until the head has moved
    // five times, and only a view that stands fails them.
    view.frameBudget = kWideBudget;
    watch.watch(30000, watch.changesReach(5));
    watch.save("running");
    EXPECT_GE(watch.changes(), 5) << "the head runs";

    view.frameBudget = kTightBudget;
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.animationsPaused(); }, 5000));
    const float held = view.speedParams.position;
    watch.watch(1500);
    watch.save("held");
    EXPECT_EQ(view.speedParams.position, held) << "the head holds while frames run over budget";
    EXPECT_EQ(watch.changes(), 0);
    EXPECT_LE(watch.frames.size(), 5u) << "frames over budget are drawn only now and then";

    view.frameBudget = kWideBudget;
    watch.watch(30000, watch.changesReach(5));
    watch.save("running_again");
    EXPECT_FALSE(view.animationsPaused());
    EXPECT_NE(view.speedParams.position, held);
    EXPECT_GE(watch.changes(), 5) << "the head runs again once frames are within budget";
}

TEST(PreviewCost, OnASoftwareRendererTheViewDrawsWithoutSamples)
{
    ZVPreviewGLWidget view;
    view.resize(240, 240);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.framesDrawn > 0; }, 10000));
    view.makeCurrent();
    const QByteArray renderer = reinterpret_cast<const char*>(view.context()->functions()->glGetString(GL_RENDERER));
    view.doneCurrent();
    ASSERT_TRUE(isSoftwareRenderer(renderer)) << renderer.constData() << ": the suite's renderer";
    EXPECT_EQ(view.samples(), 0);
    EXPECT_EQ(view.format().samples(), 0) << "the widget's own framebuffer is never multisampled";
    saveScreen(view.grabFramebuffer());
}

struct RendererRow
{
    const char* name;
    const char* renderer; // GL_RENDERER
    bool software;
};

class RendererKinds : public ::testing::TestWithParam<RendererRow>
{
};

TEST_P(RendererKinds, AreToldByTheirNames) { EXPECT_EQ(isSoftwareRenderer(GetParam().renderer), GetParam().software); }

INSTANTIATE_TEST_SUITE_P(Rows, RendererKinds,
    ::testing::Values(RendererRow {"Llvmpipe", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        RendererRow {"Softpipe", "softpipe", true}, RendererRow {"Swrast", "Mesa X11 swrast", true},
        RendererRow {"WindowsSoftware", "GDI Generic", true},
        RendererRow {"Intel", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        RendererRow {"Nvidia", "NVIDIA GeForce RTX 3060/PCIe/SSE2", false}, RendererRow {"Unknown", "", false}),
    [](const auto& info) { return caseName(info.param.name); });

// One frame measured at a cost, with the samples it was drawn with.
struct FrameRow
{
    const char* name;
    int samples;
    float cost; // seconds
    int samplesAfter;
    bool pausedAfter;
};

class FrameBudget : public ::testing::TestWithParam<FrameRow>
{
};

TEST_P(FrameBudget, LowersTheSamplesThenPausesTheAnimations)
{
    const FrameRow& row = GetParam();
    const ZVPreviewGLWidget::FrameStep next = ZVPreviewGLWidget::afterFrame(row.samples, row.cost);
    EXPECT_EQ(next.samples, row.samplesAfter);
    EXPECT_EQ(next.paused, row.pausedAfter);
}

INSTANTIATE_TEST_SUITE_P(Rows, FrameBudget,
    ::testing::Values(
        // within budget: nothing changes, and paused animations play again
        FrameRow {"CheapKeepsSixteen", 16, 0.01f, 16, false}, FrameRow {"CheapWithoutSamplesPlays", 0, 0.01f, 0, false},
        // over budget: a quarter of the samples, then none, then the animations pause
        FrameRow {"SlowSixteenToFour", 16, 0.2f, 4, false}, FrameRow {"SlowFourToNone", 4, 0.2f, 0, false},
        FrameRow {"SlowWithoutSamplesPauses", 0, 0.2f, 0, true}),
    [](const auto& info) { return caseName(info.param.name); });

// The wait before a paused view tries a frame, after a frame over budget.
struct ProbeRow
{
    const char* name;
    float wait; // the wait before; 0: the frame began the pause
    float cost; // of the frame, seconds
    float next;
};

class ProbeWait : public ::testing::TestWithParam<ProbeRow>
{
};

TEST_P(ProbeWait, GrowsWhileFramesStaySlow)
{
    const ProbeRow& row = GetParam();
    EXPECT_FLOAT_EQ(ZVPreviewGLWidget::nextProbeWait(row.wait, row.cost), row.next);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProbeWait,
    ::testing::Values(
        // the pause begins: a frame is tried soon, but no sooner than the slow frame's own cost
        ProbeRow {"FirstAfterASlightlySlowFrame", 0, 0.06f, 0.1f}, ProbeRow {"FirstAfterAnUpload", 0, 0.22f, 0.22f},
        // a tried frame still over budget: twice the wait, up to 2 s
        ProbeRow {"Doubles", 0.2f, 0.06f, 0.4f}, ProbeRow {"HeldAtTwoSeconds", 1.6f, 0.06f, 2.0f},
        ProbeRow {"StaysAtTwoSeconds", 2.0f, 0.13f, 2.0f},
        // frames of half a second: tried in no more than an eighth of the time
        ProbeRow {"VerySlowFramesRarer", 2.0f, 0.5f, 4.0f}, ProbeRow {"VerySlowFramesHeld", 4.0f, 0.5f, 4.0f}),
    [](const auto& info) { return caseName(info.param.name); });

} // namespace
