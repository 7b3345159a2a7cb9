// What the preview view's frames cost the GUI thread, on the suite's software renderer (Mesa's llvmpipe under
// Xvfb): the expert dialog answers while the preview of an edited setting is sliced, shown and animated; the view
// draws without samples on a software renderer and lowers them, then pauses its animations, when a frame runs
// over its budget.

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

#include <gtest/gtest.h>

namespace {

TEST(PreviewCost, TheDialogAnswersWhileThePreviewOfAnEditedCountAnimates)
{
    SlicerPresetsManager::instance().selectPreset(SlicerPresetsManager::defaultPresetName());
    FrmSlicer dlg;
    FrmSlicer::instance = &dlg;
    previewSlicer.currentProfile = [&dlg] { return dlg.getParams(); };
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    auto* pane = dlg.findChild<ZVPreviewManager*>();
    ZVPreviewGLWidget* view = pane->glView;
    ASSERT_NE(view, nullptr);
    auto* loops = dlg.findChild<QSpinBox*>("seVShellCnt");
    ASSERT_NE(loops, nullptr);
    ASSERT_EQ(loops->value(), 2);

    // The user clicks into Loop Count: its shipped recipe slices the test object and shows it.
    QTest::mouseClick(loops, Qt::LeftButton);
    ASSERT_EQ(pane->focusedFieldKey, "VShellCnt");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return previewSlicer.state.load() == ZVPreviewSlicer::Idle
                && !view->gCodeDrawer()->document().chunks.empty();
        },
        60000));
    // Its first frame builds the view's shaders on the software renderer, once (about half a second).
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->gCodeDrawer()->primitives > 0; }, 10000));

    // 2 -> 1: the preview is sliced again, shown, blinks and animates.
    GuiStallMeter probe;
    probe.start();
    int frames = 0;
    QObject::connect(view, &QOpenGLWidget::frameSwapped, view, [&frames] { ++frames; });
    QTest::keyClick(loops, Qt::Key_Down);
    ASSERT_EQ(loops->value(), 1);
    QTest::qWait(10000);
    probe.stop();
    const qint64 stall = probe.longestStallMs();
    saveScreen(dlg.grab().toImage(), "dialog");
    saveScreen(view->grabFramebuffer(), "view");
    EXPECT_LT(stall, 500) << "the GUI thread was held " << stall << " ms, ending " << probe.longestStallEndMs()
                          << " ms after the edit";
    EXPECT_GT(frames, 0) << "the new preview was drawn";
    EXPECT_EQ(previewSlicer.state.load(), ZVPreviewSlicer::Idle) << "the edited setting's preview was sliced";
    EXPECT_FALSE(view->gCodeDrawer()->document().chunks.empty());

    FrmSlicer::instance = nullptr;
    previewSlicer.currentProfile = nullptr;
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

} // namespace
