// The preview view as a real window under Xvfb: the placeholder, a sliced sample coloured and highlighted
// by its recipe, the "Legacy" picture, the speed visualisation's head and the main window's project kept
// across a preview. Pixels are read back from the view's framebuffer; each checked state is saved as a PNG.

#include "glharness.h"
#include "slicer/model/Project.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/previews/PreviewSlicer.h"
#include "slicer/previews/ZVPreviewGLWidget.h"
#include "slicer/render/GLState.h"
#include "slicer/viewer/GCodeDrawer.h"
#include "tests/testutil.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// A shown view of the given size, painted at least once.
struct ShownView
{
    ZVPreviewGLWidget view;

    explicit ShownView(int w = 240, int h = 240, const ZVPreviewGLWidget::Shell& shell = {})
    {
        // The shell goes in before show(), because the view stores the main window's project when
        // it is first shown; a view that is never shown stores nothing.
        view.shell = shell;
        view.resize(w, h);
        view.show();
        // EXPECT rather than ASSERT: a fatal assertion returns from the function, which a
        // constructor cannot do. A window that never appears is therefore recorded as a failure
        // and the test runs on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    QImage frame()
    {
        // grabFramebuffer() renders anew, so each call shows the view's present state. The
        // conversion gives 32-bit pixels with an opaque alpha byte whatever format the framebuffer
        // has.
        QImage image = view.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        return image;
    }
};

// Compares channel by channel and ignores alpha; the tolerance is inclusive. With tol 24 an
// expected channel of 128 accepts 104 to 152, and one channel outside its range is enough to
// reject the pixel.
bool near(QRgb a, quint32 argb, int tol)
{
    return std::abs(qRed(a) - int((argb >> 16) & 255)) <= tol && std::abs(qGreen(a) - int((argb >> 8) & 255)) <= tol
        && std::abs(qBlue(a) - int(argb & 255)) <= tol;
}

int countNear(const QImage& image, quint32 argb, int tol)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += near(image.pixel(x, y), argb, tol);
    return n;
}

// Counts the pixels where at least one channel differs by more than 8: 100 against 108 is equal,
// 100 against 109 is not. The loops run over the size of a, so b must be at least as large.
int differingPixels(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += !near(a.pixel(x, y), b.pixel(x, y) & 0xFFFFFF, 8);
    return n;
}

TEST(PreviewView, AnEmptyViewShowsTheLogoPlaceholder)
{
    ShownView shown;
    const QImage logo = shown.frame();
    saveScreen(logo, "logo");
    EXPECT_EQ(shown.view.printerImage, "logo.png") << "no printer picture: the logo";

    ShownView other;
    other.view.printerImage = "mmGrid.png";
    const QImage grid = other.frame();
    saveScreen(grid, "grid");
    // At 240 x 240 pixels the limit is 57600 / 20 = 2880, so a few changed edge pixels do not pass
    // for another picture.
    EXPECT_GT(differingPixels(logo, grid), logo.width() * logo.height() / 20) << "the picture shows";
}

TEST(PreviewView, ASlicedSampleShowsTheHighlightedTypeInFullColourOnly)
{
    ShownView shown;
    GCodeDrawer* drawer = shown.view.gCodeDrawer();
    ZVPreviewSlicer slicer;
    bool done = false;
    // The signal's bool is dropped: done says only that slicing has ended. Whether there is
    // anything to draw is checked by the layer count after the upload.
    QObject::connect(&slicer, &ZVPreviewSlicer::slicingFinished, &shown.view, [&](bool) { done = true; });
    slicer.slice("testobj", *drawer, shown.view.printerPreset);
    // qWaitFor() runs the event loop while it polls, so a finish signal that arrives through the
    // event queue can be delivered. It gives up after 60 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 60000));
    slicer.upload(*drawer);
    ASSERT_GT(drawer->layerCount(), 0);

    // The index is the segment type, the same number that show(5) highlights below.
    const quint32 infill = clSegType[5];
    // Both pictures come from the same recipe, layer and camera and differ only in segTypes, so a
    // difference in colour can only come from the highlighting.
    auto show = [&](int segTypes) {
        Preview p;
        p.objName = "testobj";
        p.gcodeStyle = 1;
        p.segTypes = segTypes;
        p.topLayer = 15; // inside the block, where its infill lies open
        shown.view.setCurrentPreview(p);
        // 200 steps of 0.05 advance the drawer's animation by 10 in all, without waiting in real
        // time, so that the picture is not taken in the middle of a fade.
        for (int i = 0; i < 200; ++i)
            drawer->updateAnimation(0.05f);
        // From straight above, close enough for lines of a few pixels.
        shown.view.camera.lookFrom(V3f(0, 6, 0), V3f(0.01f, 1, 0.02f), 25);
        shown.view.camera.animateNow();
        return shown.frame();
    };
    const QImage highlighted = show(5);
    saveScreen(highlighted, "infill");
    const QImage travels = show(14);
    saveScreen(travels, "travels");
    EXPECT_GT(countNear(highlighted, infill, 24), 50) << "infill in its full colour";
    // Zero here also validates the count above: neither the background nor another type has a
    // colour near that of infill.
    EXPECT_EQ(countNear(travels, infill, 24), 0) << "infill faded";
    // The mask left by the last recipe: type 14 alone is 1 << 14 = 0x4000. After show(5) it would
    // have been 0x4020, as bit 5 joins the travels' bit.
    EXPECT_EQ(glst.saturatedSegTypes, 0x4000);
}

// One recipe number and the mask expected for it. Bit n of the mask stands for segment type n; the
// label becomes the name of the test.
struct MaskCase
{
    const char* label;
    int segTypes;
    int mask;
};

class PreviewMask : public ::testing::TestWithParam<MaskCase>
{
};

TEST_P(PreviewMask, MapsTheRecipesHighlightToSaturatedTypes)
{
    EXPECT_EQ(ZVPreviewGLWidget::toSaturetedSegtypesMask(GetParam().segTypes), GetParam().mask);
}

// The group masks read as bits: 0x400C is types 2, 3 and 14, 0x4600 is 9, 10 and 14, 0x44C0 is 6,
// 7, 10 and 14. Bit 14 is set in every row; for 35 the shift is 35 - 32 = 3, which gives the mask
// of type 3.
INSTANTIATE_TEST_SUITE_P(Rows, PreviewMask,
    ::testing::Values(
        // every type in full colour
        MaskCase {"All", 0, -1},
        // one type: its bit and the travels'
        MaskCase {"Loop", 3, 0x4008},
        // travels only
        MaskCase {"Travel", 14, 0x4000},
        // the separator entry selects no real type
        MaskCase {"Separator", 16, 0x14000},
        // the groups
        MaskCase {"PerimeterAndLoop", 17, 0x400C}, MaskCase {"PerimeterLoopShell", 18, 0x401C},
        MaskCase {"SkirtAndRaft", 19, 0x4600}, MaskCase {"AllSupport", 20, 0x44C0},
        MaskCase {"PerimeterLoopShellInfill", 21, 0x403C}, MaskCase {"RaftAndSupport", 22, 0x4440},
        // numbers beyond the table wrap at 32 bits
        MaskCase {"Wrapped", 35, 0x4008}),
    [](const auto& info) { return caseName(info.param.label); });

// A recipe's dualHead value with the dualExtruder and dualMode that the view's printer must have
// afterwards.
struct DualCase
{
    const char* label;
    int dualHead;
    bool twoHeads;
    int mode;
};

class PreviewDualMode : public ::testing::TestWithParam<DualCase>
{
};

TEST_P(PreviewDualMode, SetsTheViewsPrinter)
{
    ZVPreviewGLWidget view;
    // Mode 1 switches the second head on first, so the rows with one head show that setDualMode()
    // switches it off again and does not just leave a fresh preset as it was.
    view.setDualMode(1); // a previous two-headed recipe
    view.setDualMode(GetParam().dualHead);
    EXPECT_EQ(view.printerPreset.dualExtruder, GetParam().twoHeads);
    EXPECT_EQ(view.printerPreset.dualMode, GetParam().mode);
}

INSTANTIATE_TEST_SUITE_P(Rows, PreviewDualMode,
    ::testing::Values(
        // one head
        DualCase {"None", 0, false, 0},
        // two heads printing their own objects
        DualCase {"TwoHeads", 1, true, 0},
        // two heads, the second for support
        DualCase {"SupportHead", 2, true, 1},
        // any other value: one head, the mode kept as given
        DualCase {"Other", 3, false, 3}),
    [](const auto& info) { return caseName(info.param.label); });

// The view is neither shown nor given a recipe, so these values must be in place once it is
// constructed.
TEST(PreviewView, HasItsOwnPrinterAndHandleSize)
{
    ZVPreviewGLWidget view;
    EXPECT_EQ(view.printerPreset.width, 200);
    EXPECT_EQ(view.printerPreset.originX, 0);
    EXPECT_EQ(view.printerPreset.originY, 200);
    EXPECT_EQ(view.printerPreset.xOfs, 0);
    EXPECT_EQ(view.printerPreset.yOfs, 0);
    EXPECT_NEAR(view.clipPlaneSize(), 230.94, 0.01);
}

TEST(PreviewView, ARecipesSectionPlaneIsUsedAndAnEmptyOneClearsIt)
{
    ZVPreviewGLWidget view;
    Preview p;
    p.gcodeStyle = 2;
    // The section is plain JSON with the numbers as strings: a plane through (10, 0, 0) with its
    // normal along x.
    p.is = R"({"point":["10","0","0"],"normal":["1","0","0"],"side":["0","0","-1"]})";
    view.setCurrentPreview(p);
    EXPECT_TRUE(view.clipPlane.sectionShown);
    EXPECT_FALSE(view.clipPlane.fillPlane);
    // The view and its drawer each hold a clip plane, and a recipe has to reach both; otherwise
    // the handle and the cut would disagree.
    EXPECT_TRUE(view.gCodeDrawer()->clipPlane.sectionShown);
    EXPECT_EQ(view.gCodeDrawer()->coloring, pcToolHead);

    // The same recipe without its section. The plane of the previous recipe must go, so an empty
    // text means no section rather than no change.
    p.is.clear();
    view.setCurrentPreview(p);
    EXPECT_FALSE(view.clipPlane.sectionShown);
    EXPECT_FALSE(view.gCodeDrawer()->clipPlane.sectionShown);
}

TEST(PreviewView, LegacyPaintFitsThePictureIntoAWideView)
{
    ZVPreviewGLWidget view;
    view.resize(300, 100);
    // paintLegacy() paints into the image it is given, so no window is needed. The image has the
    // size of the view, which the expected placement relies on.
    QImage image(300, 100, QImage::Format_RGB32);
    // Red shows up whatever the paint leaves untouched: the margins must come out black, so the
    // background has to be filled as well.
    image.fill(Qt::red);
    view.paintLegacy(image);
    saveScreen(image);
    // logo.png is square: scaled to 100 x 100 and centred at x = 100.
    int lit = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 300; ++x) {
            const QRgb c = image.pixel(x, y);
            if (x < 100 || x >= 200)
                ASSERT_EQ(c & 0xFFFFFF, 0u) << "black beside the picture at " << x << "," << y;
            else
                lit += qGray(c) > 8;
        }
    EXPECT_GT(lit, 100) << "the picture at a quarter opacity";
    // A quarter of full white is 255 / 4, about 64, so 70 leaves a little room for rounding while
    // a picture at a higher opacity would exceed it where it is bright.
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x)
            ASSERT_LE(qGray(image.pixel(x, y)), 70) << "a quarter opacity";
}

TEST(PreviewView, TheSpeedHeadRunsBackAndForthOverTheStroke)
{
    ZVPreviewGLWidget::SpeedVisualizeParams head;
    // The head starts at 0 moving down. One step at speed 50 is 50 * 0.015 = 0.75, which takes it
    // to -0.75, where it turns without being set back to 0.
    head.start(50);
    head.step(0.015f);
    EXPECT_FLOAT_EQ(head.position, -0.75f);
    EXPECT_TRUE(head.forward) << "turned at the lower end";
    // 107 steps up give -0.75 + 107 * 0.75 = 79.5, still inside the stroke. The next would reach
    // 80.25, so the position is held at 80 and the direction turns.
    for (int i = 0; i < 107; ++i)
        head.step(0.015f);
    EXPECT_TRUE(head.forward);
    head.step(0.015f);
    EXPECT_FLOAT_EQ(head.position, 80);
    EXPECT_FALSE(head.forward);
    head.start(20);
    EXPECT_FLOAT_EQ(head.position, 80) << "a running head only changes speed";
    // At the new speed a step is 20 * 0.015 = 0.3, taken downwards: 80 - 0.3 = 79.7.
    head.step(0.015f);
    EXPECT_NEAR(head.position, 79.7f, 1e-4);
    // The stroke of 0 to 80 is centred on the origin for drawing, so 79.7 becomes 39.7.
    EXPECT_EQ(head.headPos().x, head.position - 40);
}

TEST(PreviewView, TheSpeedVisualisationDrawsTheHead)
{
    ShownView shown;
    const QImage placeholder = shown.frame();
    shown.view.startSpeedVisualise(50);
    const QImage head = shown.frame();
    saveScreen(head);
    EXPECT_TRUE(shown.view.speedVisualise);
    EXPECT_GT(differingPixels(placeholder, head), 1000);
    shown.view.stopSpeedVisualise();
    // Stopping ends the drawing but leaves the head active, and start() on an active head changes
    // its speed and keeps its position.
    EXPECT_TRUE(shown.view.speedParams.active) << "the next start continues";
}

TEST(PreviewView, TracksTheMouseAndReportsOnlyMouseEventsOfItsOwn)
{
    ShownView shown;
    int reports = 0;
    QObject::connect(&shown.view, &ZVPreviewGLWidget::onMouseChanged, [&](MouseState&) { ++reports; });
    QTest::mousePress(&shown.view, Qt::LeftButton, Qt::ShiftModifier, QPoint(30, 40));
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(shown.view.ms().current.x, 30);
    EXPECT_EQ(shown.view.ms().current.y, 40);
    EXPECT_EQ(shown.view.ms().current.button, 1);
    QTest::mouseRelease(&shown.view, Qt::LeftButton, Qt::NoModifier, QPoint(30, 40));
    EXPECT_EQ(reports, 2);
    QVector<int> modifiers;
    // Connected after the mouse events, so the list holds only what the key press causes. The
    // tracker's own signal fires while the view's onMouseChanged stays silent.
    QObject::connect(
        &shown.view.ms(), &MouseState::mouseChanged, [&] { modifiers << shown.view.ms().current.modifiers; });
    QTest::keyPress(&shown.view, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(reports, 2) << "keys update the tracker without a report";
    ASSERT_FALSE(modifiers.isEmpty());
    EXPECT_EQ(modifiers.first(), int(Qt::ControlModifier));
}

// An angle is set on a view that already stands at start. One turn is 5760, which is 16 units to
// the degree.
struct AngleCase
{
    const char* label;
    int start, angle, stored;
    bool reported;
};

class PreviewRotation : public ::testing::TestWithParam<AngleCase>
{
};

TEST_P(PreviewRotation, WrapsIntoOneTurnAndReportsChanges)
{
    const AngleCase& c = GetParam();
    ZVPreviewGLWidget view;
    view.xRotation = c.start;
    // -1 cannot be a stored angle, as the results lie in 0 to 5760, so it marks that no signal
    // came.
    int reported = -1;
    QObject::connect(&view, &ZVPreviewGLWidget::xRotationChanged, [&](int a) { reported = a; });
    view.setXRotation(c.angle);
    EXPECT_EQ(view.xRotation, c.stored);
    EXPECT_EQ(reported, c.reported ? c.stored : -1);
}

INSTANTIATE_TEST_SUITE_P(Rows, PreviewRotation,
    ::testing::Values(
        // below 0: one turn added
        AngleCase {"Negative", 0, -16, 5744, true},
        // a full turn stays a full turn
        AngleCase {"FullTurn", 0, 5760, 5760, true},
        // beyond one turn: one turn taken off
        AngleCase {"BeyondATurn", 0, 5776, 16, true},
        // the same angle again changes nothing and says nothing
        AngleCase {"Unchanged", 320, 320, 320, false}),
    [](const auto& info) { return caseName(info.param.label); });

struct MainProject
{
    Project project;
    MainProject() { project.loadFromStr(fileRead(":/res/circle.zvprj"), false); }
    // What a view made by the main window reaches of it.
    ZVPreviewGLWidget::Shell shell()
    {
        ZVPreviewGLWidget::Shell s;
        // The lambda holds a pointer to this object, so a MainProject must outlive the view that
        // uses its shell; the tests declare it first.
        s.mainProject = [this] { return &project; };
        return s;
    }
};

TEST(PreviewView, OnFinishedGivesTheMainWindowItsProjectBack)
{
    MainProject main;
    ShownView shown(240, 240, main.shell());
    ASSERT_FALSE(shown.view.storedProject.isNull());
    // The project now has two objects while the stored copy has one, so the object count tells
    // which of them is in place after onFinished().
    main.project.loadFromStr(fileRead(":/res/bearing_dual.zvprj"), false);
    ASSERT_EQ(main.project.objects.count(), 2);
    // glst is shared by the views, so a highlight left behind by a preview would reach the main
    // window. A mask other than -1 makes the reset visible.
    glst.saturatedSegTypes = 0x4008;
    shown.view.onFinished();
    EXPECT_EQ(main.project.objects.count(), 1);
    EXPECT_EQ(glst.saturatedSegTypes, -1);
    EXPECT_EQ(glst.selectedToolHead, -1);
}

TEST(PreviewView, OnFinishedWithoutGLLeavesTheMainProjectAlone)
{
    MainProject main;
    ZVPreviewGLWidget view; // never shown: nothing was stored
    view.shell = main.shell();
    main.project.loadFromStr(fileRead(":/res/bearing_dual.zvprj"), false);
    EXPECT_NO_THROW(view.onFinished());
    // Two objects remain: with no stored copy there is nothing to put back, and onFinished() must
    // not overwrite the project with an empty one.
    EXPECT_EQ(main.project.objects.count(), 2);
}

} // namespace
