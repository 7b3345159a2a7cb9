// The main 3D view's widget and paint loop in a real window under Xvfb, on desktop GL and on the "Legacy"
// path (an OpenGL ES context, an off-screen image per frame): frame steps, edit-mode history, screen-slide
// images, the depth under the pointer and captured frames.

#include "viewertest.h"

namespace {

struct StepCase
{
    const char* label;
    float frame; // seconds the frame took
    float step; // the animation step
};

const StepCase kStepCases[] = {
    // a stalled frame of 5 s still steps by 0.2 s
    {"stalled frame", 5, 0.2f},
    // the first paint after construction steps by at least 0.001 s
    {"instant frame", 0, 0.001f},
    // an ordinary frame steps by its own time
    {"ordinary frame", 0.05f, 0.05f},
    // a broken clock reading counts as the shortest step
    {"not a number", std::nanf(""), 0.001f},
};

class FrameStep : public ::testing::TestWithParam<StepCase>
{
};

TEST_P(FrameStep, IsClamped) { EXPECT_FLOAT_EQ(frameAnimationStep(GetParam().frame), GetParam().step); }

INSTANTIATE_CASES(FrameStep, kStepCases);

struct SlideCostCase
{
    const char* label;
    float cost[3]; // seconds of each screen's last frame, 0 for none
    int from, to;
    bool slides;
};

const SlideCostCase kSlideCostCases[] = {
    {"cheap screens", {0.02f, 0.03f, 0.01f}, 0, 2, true},
    {"at the limit", {0.1f, 0.1f, 0.1f}, 0, 2, true},
    {"nothing drawn yet", {0, 0, 0}, 2, 0, true},
    // a large mesh on a software renderer: every way to or from the objects changes at once
    {"slow objects to gcode", {0.2f, 0, 0.01f}, 0, 2, false},
    {"gcode back over slow objects", {0.2f, 0, 0.01f}, 2, 0, false},
    // the supports screen passed over was never drawn: it costs what the objects screen did
    {"gcode back over undrawn supports", {0.2f, 0, 0.01f}, 2, 1, false},
    // a slow screen outside the way does not matter
    {"slow gcode left out", {0.02f, 0.02f, 3.0f}, 0, 1, true},
    {"slow gcode on the way", {0.02f, 0.02f, 3.0f}, 1, 2, false},
};

class SlideCost : public ::testing::TestWithParam<SlideCostCase>
{
};

TEST_P(SlideCost, SlidesOnlyOverScreensWithinTheFrameBudget)
{
    const SlideCostCase& c = GetParam();
    EXPECT_EQ(slideAffordable(c.cost, c.from, c.to), c.slides);
}

INSTANTIATE_CASES(SlideCost, kSlideCostCases);

using View = ViewTest;

TEST_P(View, DepthUnderThePointerAndAPaintedStep)
{
    w->addBox(V3f(60, 60, 60), V3f(0, 0, 0));
    w->move(QPoint(2, 2)); // sky
    w->paint();
    EXPECT_EQ(v().mouseDepth, 1.0f);
    EXPECT_GE(v().lastAnimationStep, 0.001f);
    EXPECT_LE(v().lastAnimationStep, 0.2f);
    w->move(centre()); // the box
    w->paint();
    const QImage image = w->frame();
    saveScreen(image);
    EXPECT_LT(v().mouseDepth, 0.999f);
    EXPECT_GT(v().mouseDepth, 0.0f);
    EXPECT_GT(brightness(image.pixel(centre())), 400); // the lit box
}

TEST_P(View, CapturedFrameHasNoOverlay)
{
    v().showFPS = true;
    w->paint();
    w->paint(); // the statistics line of the first frame
    ASSERT_FALSE(v().statusText.isEmpty());
    v().captureFrame = true;
    const QImage shown = w->frame();
    EXPECT_FALSE(v().captureFrame);
    const QImage captured = v().capturedFrame.convertToFormat(QImage::Format_RGB32);
    saveScreen(shown, "shown");
    saveScreen(captured, "captured");
    ASSERT_EQ(captured.size(), shown.size());
    // The statistics line sits at the top left of the shown frame only.
    int differing = 0;
    for (int y = 4; y < 16; ++y)
        for (int x = 4; x < 60; ++x)
            differing += std::abs(brightness(shown.pixel(x, y)) - brightness(captured.pixel(x, y))) > 60;
    EXPECT_GT(differing, 20);
}

TEST_P(View, BackgroundToggleRestoresTheModeButNotTheStatistics)
{
    v().showFPS = true;
    v().noBackGroundToggle();
    EXPECT_EQ(v().backgroundMode, 2);
    EXPECT_FALSE(v().showFPS);
    v().noBackGroundToggle();
    EXPECT_EQ(v().backgroundMode, 0);
    EXPECT_FALSE(v().showFPS);
}

INSTANTIATE_FOR_BOTH_PATHS(View);

struct ModeCase
{
    const char* label;
    EditMode from, to;
    EditMode lastNonGCode, lastObjEdit;
    EditMode afterSwitchBack; // switchToModelFromGCode
};

const ModeCase kModeCases[] = {
    // the G-code view keeps both histories; switching back returns to Rotate
    {"rotate to gcode", emRotate, emGCode, emRotate, emRotate, emRotate},
    // the support editor is a non-G-code mode but no object mode
    {"rotate to supports", emRotate, emSupport, emSupport, emRotate, emSupport},
    // an object mode sets both
    {"rotate to drop", emRotate, emDrop, emDrop, emDrop, emDrop},
};

using EditModes = ViewDesktopCaseTest<ModeCase>;

TEST_P(EditModes, History)
{
    const ModeCase& c = param();
    v().setEditMode(c.from);
    v().setEditMode(c.to);
    EXPECT_EQ(v().prevEditMode, c.from);
    EXPECT_EQ(v().lastNonGCodeMode, c.lastNonGCode);
    EXPECT_EQ(v().lastObjEditMode, c.lastObjEdit);
    EXPECT_EQ(v().drawMode(), c.to == emGCode ? 2 : c.to == emSupport ? 1 : 0);
    v().switchToModelFromGCode();
    EXPECT_EQ(v().editMode, c.afterSwitchBack);
    EXPECT_EQ(w->modeChanges, c.to == emGCode ? 1 : 0);
}

INSTANTIATE_CASES(EditModes, kModeCases);

TEST(ScreenModes, EachScreenHasItsMode)
{
    EXPECT_EQ(toEditMode(0), emSelect);
    EXPECT_EQ(toEditMode(1), emSupport);
    EXPECT_EQ(toEditMode(2), emGCode);
    EXPECT_EQ(toEditMode(7), emGCode);
}

struct SlideCase
{
    const char* label;
    int from, to;
    bool rendered[3]; // slide image of each screen
};

const SlideCase kSlideCases[] = {
    // every screen passed over except the destination
    {"objects to gcode", 0, 2, {true, true, false}},
    // one step back: only the screen left
    {"gcode to supports", 2, 1, {false, false, true}},
    // a slide to the same screen renders nothing
    {"stay", 1, 1, {false, false, false}},
};

using Slides = ViewCaseTest<SlideCase>;

TEST_P(Slides, PreRenderTheScreensPassedOver)
{
    const SlideCase& c = param();
    w->addBox(V3f(40, 40, 40), V3f(0, 0, 0));
    screenId = c.to;
    screenId_animated = float(c.from);
    v().slideFromScreen = c.from;
    v().slideImagesWanted = true;
    v().setEditMode(toEditMode(c.to));
    const QImage shown = w->frame();
    saveScreen(shown, "shown");
    EXPECT_FALSE(v().slideImagesWanted);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(!v().slideImages[k].isNull(), c.rendered[k]) << "screen " << k;
        if (!v().slideImages[k].isNull()) {
            saveScreen(v().slideImages[k], "screen" + std::to_string(k));
            EXPECT_EQ(v().slideImages[k].size(), w->size());
        }
    }
    // Rendering a screen image leaves the view on its own mode and screen.
    EXPECT_EQ(v().editMode, toEditMode(c.to));
    EXPECT_EQ(screenId, c.to);
}

INSTANTIATE_CASES_FOR_BOTH_PATHS(Slides, SlideCase, kSlideCases);

// Pixels of a and b (same size) whose grey levels differ by more than 24.
int differingPixels(const QImage& a, const QImage& b)
{
    const QImage p = a.convertToFormat(QImage::Format_RGB32);
    const QImage q = b.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            n += std::abs(qGray(p.pixel(x, y)) - qGray(q.pixel(x, y))) > 24;
    return n;
}

// On desktop GL the widget keeps the last frame: a slide takes the screen it leaves from there, as the user
// saw it last (here with the Move gizmo of the selection), so the slide's first frame shows that picture.
class SlideStart : public ViewTest
{
protected:
    // A selected box in Move mode, painted at rest on the objects screen; the frame shown.
    QImage restingMoveFrame()
    {
        w->addBox(V3f(40, 40, 40), V3f(0, 0, 0), true);
        v().setEditMode(emMove);
        w->paint();
        return w->frame();
    }
    void slideToSupports()
    {
        screenId = 1;
        screenId_animated = 0;
        v().slideFromScreen = 0;
        v().slideImagesWanted = true;
        v().setEditMode(emSupport);
    }
};

TEST_P(SlideStart, TheScreenLeftGoesOutAsLastShown)
{
    const QImage rest = restingMoveFrame();
    slideToSupports();
    const QImage first = w->frame();
    saveScreen(rest, "rest");
    saveScreen(first, "first");
    EXPECT_EQ(v().slideImages[0].size(), rest.size());
    EXPECT_EQ(differingPixels(first, rest), 0);
}

TEST_P(SlideStart, AfterAResizeTheScreenLeftIsDrawnAtTheNewSize)
{
    restingMoveFrame();
    const QSize size(200, 150);
    w->resize(size);
    v().paintBox->resize(size);
    slideToSupports();
    const QImage first = w->frame();
    saveScreen(first, "resized");
    EXPECT_EQ(v().slideImages[0].size(), size);
    // The bed and the box, not an empty or stale picture: the middle is lit.
    EXPECT_GT(brightness(first.pixel(size.width() / 2, size.height() / 2)), 200);
}

INSTANTIATE_TEST_SUITE_P(Desktop, SlideStart, ::testing::Values(ViewPath::Desktop),
    [](const ::testing::TestParamInfo<ViewPath>& i) { return kindName(i.param); });

} // namespace
