// The main 3D view's scene and overlay read back from a real window on both paths, and its off-screen
// G-code images: background, dual-head copies, the print head with its caption, a frame without a
// project, the G-code listing, tooltips, the performance table and the word on a print still being drawn.

#include "common/perftable.h"
#include "gcodedrawertest.h"
#include "viewertest.h"

#include <QRegularExpression>

namespace {

bool dark(QRgb c) { return brightness(c) < 30; }

using Scene = ViewTest;

TEST_P(Scene, NoBackgroundClearsToBlackAndKeepsObjectsAndOverlay)
{
    w->addBox(V3f(40, 40, 40), V3f(0, 0, 0));
    v().noBackGroundToggle();
    v().showFPS = true; // the statistics line is an overlay
    w->paint();
    const QImage image = w->frame();
    saveScreen(image);
    EXPECT_EQ(image.pixel(w->width() - 3, w->height() - 3) & 0xFFFFFF, 0u); // no work area
    EXPECT_EQ(image.pixel(3, w->height() - 3) & 0xFFFFFF, 0u); // no ground
    EXPECT_GT(brightness(image.pixel(w->width() / 2, w->height() / 2)), 300); // the box
    int text = 0;
    for (int y = 4; y < 16; ++y)
        for (int x = 4; x < 60; ++x)
            text += !dark(image.pixel(x, y));
    EXPECT_GT(text, 20);
    if (GetParam() == ViewPath::Desktop) {
        auto* box = static_cast<QOpenGLWidget*>(v().paintBox);
        EXPECT_EQ(qAlpha(box->grabFramebuffer().pixel(w->width() - 3, w->height() - 3)), 255);
    }
}

TEST_P(Scene, WithoutProjectNothingIsDrawnButTheGLTextIsBuiltOnce)
{
    v().project = nullptr;
    w->paint();
    w->paint();
    EXPECT_EQ(w->glInformationCalls, 1);
    const QString es = GetParam() == ViewPath::Legacy ? "1" : "0";
    EXPECT_TRUE(w->glInformation.startsWith("GL isES: " + es + "\r\nGL ver: ")) << w->glInformation.toStdString();
    EXPECT_EQ(w->glInformation.count("\r\n"), 4);
    EXPECT_TRUE(v().headInfoText.isEmpty());
}

INSTANTIATE_FOR_BOTH_PATHS(Scene);

struct DualCase
{
    const char* label;
    int mode; // the preset's dual-head mode
    bool mirrored, parallel; // a copy at x = +70 (mirrored) or x = +30 (moved by half the bed)
};

const DualCase kDualCases[] = {
    // dual-extruder mode: no copy
    {"one copy only", PrinterPreset::DualExtruderMode, false, false},
    // mirror mode: a see-through copy mirrored at x = 0
    {"mirror", PrinterPreset::MirrorMode, true, false},
    // parallel mode without a distance: half the 200 wide bed to the right
    {"parallel", PrinterPreset::ParallelMode, false, true},
};

using DualHead = ViewCaseTest<DualCase>;

TEST_P(DualHead, CopiesOfTheObjects)
{
    const DualCase& c = param();
    w->preset.dualExtruder = true;
    w->preset.dualMode = c.mode;
    w->addBox(V3f(20, 30, 20), V3f(-70, 0, 0));
    v().noBackGroundToggle();
    w->paint();
    const QImage image = w->frame();
    saveScreen(image);
    const auto seen = [&](float x) {
        const QPoint p = pixelOf(v().camera, V3f(x, 15, 15), w->width(), w->height());
        return !dark(image.pixel(p)) && !dark(image.pixel(p + QPoint(0, 2)));
    };
    EXPECT_TRUE(seen(-70));
    EXPECT_EQ(seen(70), c.mirrored);
    EXPECT_EQ(seen(30), c.parallel);
}

INSTANTIATE_CASES_FOR_BOTH_PATHS(DualHead, DualCase, kDualCases);

// ---- The G-code view's head and caption ----

QByteArray twoLayers()
{
    return "G21\nG90\nM82\nG92 E0\n"
           ";segType:Loop\nG0 Z2 F600\nG0 X-10 Y0 F6000\n"
           "G1 X-5 Y0 E8 F1200\nG1 X0 Y0 E16\n" // lines 7 and 8, layer 0
           ";segType:Infill\nG0 Z6 F600\nG0 X0 Y0\n"
           "G1 X5 Y0 E24\nG1 X10 Y0 E32\n"; // lines 12 and 13, layer 1
}

struct HeadCase
{
    const char* label;
    bool lineShown; // the line spin box
    bool valid; // the head info at the line
    bool caption;
};

const HeadCase kHeadCases[] = {
    // no line chosen: no head, no caption
    {"no line", false, true, false},
    // a line without head state: nothing either
    {"no head state", true, false, false},
    // a line with its head: head and caption
    {"head at line", true, true, true},
};

using GCodeHead = ViewCaseTest<HeadCase>;

TEST_P(GCodeHead, OnlyWithAChosenLine)
{
    const HeadCase& c = param();
    feedChunks(w->drawer, {twoLayers()});
    w->lineShown = c.lineShown;
    w->line = 8;
    w->head = w->drawer.headInfoAtLine(8);
    w->head.valid = c.valid;
    v().setEditMode(emGCode);
    v().camera.lookFrom(V3f(0, 5, 0), V3f(0, 0.3f, 1), 60);
    v().camera.animateNow();
    w->paint();
    const QImage image = w->frame();
    saveScreen(image);
    EXPECT_EQ(!v().headInfoText.isEmpty(), c.caption);
    if (c.caption) {
        EXPECT_TRUE(v().headOnScreen);
        EXPECT_TRUE(v().headInfoText.startsWith("#@16X0.000 #@16Y0.000\n#@12Z: \t2.000 mm"))
            << v().headInfoText.toStdString();
    }
}

INSTANTIATE_CASES_FOR_BOTH_PATHS(GCodeHead, HeadCase, kHeadCases);

// Walking the lines as a user does with the line spin box: the head and its caption follow.
TEST(GCodeWalk, CaptionFollowsTheLine)
{
    ViewerTestWindow w(ViewPath::Desktop, QSize(480, 360));
    ASSERT_TRUE(w.showAndWait());
    GlViewer& v = *w.viewer;
    feedChunks(w.drawer, {twoLayers()});
    w.lineShown = true;
    w.flags.showGCode = true;
    v.setEditMode(emGCode);
    v.camera.lookFrom(V3f(0, 5, 0), V3f(0, 0.3f, 1), 60);
    v.camera.animateNow();
    int previousX = -1;
    for (const auto& [line, x] :
        {std::pair(7, "-5.000"), std::pair(8, "0.000"), std::pair(12, "5.000"), std::pair(13, "10.000")}) {
        w.line = line;
        w.head = w.drawer.headInfoAtLine(line);
        w.paint();
        saveScreen(w.frame(), "line" + std::to_string(line));
        EXPECT_TRUE(v.headOnScreen);
        EXPECT_TRUE(v.headInfoText.startsWith(QString("#@16X") + x)) << line;
        EXPECT_GT(v.headScreenPos[0], previousX) << line; // X grows to the right
        previousX = v.headScreenPos[0];
    }
}

struct CaptionCase
{
    const char* label;
    float move[3];
    float feed, extrusion;
    const char* text;
};

const CaptionCase kCaptionCases[] = {
    // a retraction in place: position, height and the extrusion alone
    {"retraction", {0, 0, 0}, 1800, -1.5f, "#@16X1.000 #@16Y2.000\n#@12Z: \t0.300 mm\nd#@14E: \t-1.50 mm"},
    // a printing move: length, speed and extrusion per mm
    {"print move", {3, 4, 0}, 1200, 0.5f,
        "#@16X1.000 #@16Y2.000\n#@12Z: \t0.300 mm\n#@36Len#@4: \t5.000 mm\n#@15F: \t20.0 mm/s\n#@14E: \t0.100 mm/mm"},
    // a travel: no extrusion line
    {"travel", {0, 0, 2}, 600, 0,
        "#@16X1.000 #@16Y2.000\n#@12Z: \t0.300 mm\n#@36Len#@4: \t2.000 mm\n#@15F: \t10.0 mm/s"},
};

class HeadCaptionText : public ::testing::TestWithParam<CaptionCase>
{
};

TEST_P(HeadCaptionText, Lines)
{
    const CaptionCase& c = GetParam();
    HeadInfo info;
    info.position[0] = 1;
    info.position[1] = 2;
    info.position[2] = 0.3f;
    std::copy(c.move, c.move + 3, info.move);
    info.feedRate = c.feed;
    info.extrusion = c.extrusion;
    info.valid = true;
    EXPECT_EQ(headCaption(info).toStdString(), c.text);
}

INSTANTIATE_CASES(HeadCaptionText, kCaptionCases);

// ---- Overlay ----

struct ListingCase
{
    const char* label;
    int height, lineHeight, each;
};

const ListingCase kListingCases[] = {
    // (300 - 240) / 15 = 4 lines beside the other overlays, half on each side
    {"300 high", 300, 15, 2},
    // a lower view still shows one line on each side
    {"250 high", 250, 15, 1},
    {"lower than the overlays", 100, 15, 1},
    // a painter without a line height yet divides by 1
    {"no line height", 300, 0, 30},
};

class GCodeListing : public ::testing::TestWithParam<ListingCase>
{
};

TEST_P(GCodeListing, LinesOnEachSide)
{
    const ListingCase& c = GetParam();
    const float saved = UI_scale;
    UI_scale = 1;
    EXPECT_EQ(listingLinesEachSide(c.height, c.lineHeight), c.each);
    UI_scale = saved;
}

INSTANTIATE_CASES(GCodeListing, kListingCases);

struct TooltipCase
{
    const char* label;
    const char* text;
    const char* shown;
};

const TooltipCase kTooltipCases[] = {
    // a key in square brackets in colour 39, the rest back in colour 4
    {"key", "Slice now [Ctrl+S]", "Slice now #@39[Ctrl+S]#@4"},
    // parentheses in colour 36
    {"note", "Move (drag)", "Move #@36(drag)#@4"},
    // 60 characters with spaces at 10, 30 and 50: the break falls at 30 only
    {"wrap", "aaaaaaaaaa aaaaaaaaaaaaaaaaaaa aaaaaaaaaaaaaaaaaaa aaaaaaaaa",
        "aaaaaaaaaa aaaaaaaaaaaaaaaaaaa\naaaaaaaaaaaaaaaaaaa aaaaaaaaa"},
    // a button's tooltip: the first blank at position 25 or later (from 0) breaks the line
    {"buttonTip", "Create a new empty project. (Ctrl+N)", "Create a new empty project.\n#@36(Ctrl+N)#@4"},
    {"blankAt25", "0123456789012345678901234 rest", "0123456789012345678901234\nrest"},
    {"blankAt24", "012345678901234567890123 rest of it", "012345678901234567890123 rest\nof it"},
    // after a break the line feed counts as the first character of the next line
    {"secondLine", "0123456789012345678901234 123456789012345678901234 x y",
        "0123456789012345678901234\n123456789012345678901234\nx y"},
};

class Tooltip : public ::testing::TestWithParam<TooltipCase>
{
};

TEST_P(Tooltip, WrappedAndColoured) { EXPECT_EQ(tooltipOverlayText(GetParam().text).toStdString(), GetParam().shown); }

INSTANTIATE_CASES(Tooltip, kTooltipCases);

struct PerfCase
{
    const char* label;
    int cores; // 0: an empty table
    int gridWidth; // 80 per column: 4 columns for one core, cores + 3 otherwise
    bool allCores; // the "All Cores." title
};

const PerfCase kPerfCases[] = {
    // an empty table draws nothing at all
    {"empty", 0, 0, false},
    // one core: 4 columns and no "All Cores." title
    {"one core", 1, 320, false},
    // two cores: 5 columns and the title
    {"two cores", 2, 400, true},
};

class PerfOverlay : public ::testing::TestWithParam<PerfCase>
{
};

TEST_P(PerfOverlay, Grid)
{
    const PerfCase& c = GetParam();
    ViewerTestWindow w(ViewPath::Desktop, QSize(800, 400));
    ASSERT_TRUE(w.showAndWait());
    GlViewer& v = *w.viewer;
    v.camera.lookFrom(V3f(0, 0, 0), V3f(0, 1, 0.01f), 300); // the bright bed fills the view
    v.camera.animateNow();
    perfTable = PerfTable();
    for (int core = 0; core < c.cores; ++core) {
        perfTable.addData("Slice", core, 10 + core, false);
        perfTable.addData("Fill", core, 5, false);
    }
    perfTable.calcSumRow();
    v.mouse.update(Qt::NoButton, Qt::NoModifier, 2, 2, 0); // pointer outside the grid
    v.showPerfTable = false;
    const QImage plain = w.frame();
    v.showPerfTable = true;
    const QImage table = w.frame();
    v.showPerfTable = false;
    saveScreen(table);
    perfTable = PerfTable();
    // The darkened backdrop spans the grid plus 150 pixels, 5 above the header line.
    const int rows = std::max(1, perfTable.numRows());
    const int x0 = (800 - 170 - c.gridWidth) / 2;
    const int y0 = (400 - 60 - 20 * (c.cores ? 2 : rows)) / 2;
    int darkened = 0, first = -1, last = -1;
    for (int x = 0; x < 800; ++x)
        if (brightness(table.pixel(x, y0 - 15)) + 40 < brightness(plain.pixel(x, y0 - 15))) {
            ++darkened;
            first = first < 0 ? x : first;
            last = x;
        }
    if (c.cores == 0) {
        EXPECT_EQ(darkened, 0);
        EXPECT_EQ(table, plain);
        return;
    }
    EXPECT_NEAR(first, x0 - 20, 1);
    EXPECT_NEAR(last, x0 + c.gridWidth + 128, 1);
    // The title cell over the share block: text only with two or more cores.
    const int cellLeft = x0 + 170 + 80 * c.cores;
    int lit = 0;
    for (int y = y0 - 10; y < y0 + 10; ++y)
        for (int x = cellLeft; x < cellLeft + 176; ++x)
            lit += brightness(table.pixel(x, y)) > 300;
    EXPECT_EQ(lit > 10, c.allCores) << lit;
}

INSTANTIATE_CASES(PerfOverlay, kPerfCases);

// ---- Off-screen G-code images ----

struct OfflineCase
{
    const char* label;
    int topLayer;
    float headY; // headPos (0, 0, headY); 0 draws no head
    bool layer1;
};

const OfflineCase kOfflineCases[] = {
    // only the first layer
    {"top layer 0", 0, 0, false},
    // both layers
    {"top layer 1", 1, 0, true},
    // a head a hair off the origin is drawn
    {"head", 1, 0.001f, true},
};

using OfflineImage = ViewCaseTest<OfflineCase>;

TEST_P(OfflineImage, LayersHeadAndTheViewRestored)
{
    const OfflineCase& c = param();
    w->paint(); // records the main context the renderer shares with
    GCodeDrawer drawer("offline");
    feedChunks(drawer, {twoLayers()});
    ASSERT_EQ(drawer.layerCount(), 2);
    const Camera before = v().camera;
    Camera view;
    view.lookFrom(V3f(0, 4, 0), V3f(0, 0.05f, 1), 40);
    view.animateNow();
    PrinterPreset preset = w->preset;
    preset.height = 120; // another work area for the image only
    const auto render = [&](float headY) {
        return v().offlineRenderGCode(
            drawer, 128, 96, view, IntersectSettings(), c.topLayer, 3, V3f(0, 0, headY), preset);
    };
    const QImage image = render(c.headY).convertToFormat(QImage::Format_RGB32);
    saveScreen(image);
    EXPECT_EQ(v().camera.eye, before.eye);
    EXPECT_EQ(v().camera.eyeAnimated, before.eye);
    EXPECT_EQ(w->overridePreset.width, 0);
    EXPECT_EQ(&printerPresetInForce(*w), &w->preset);
    const auto colourAt = [&](float x, float h) {
        QPoint p = pixelOf(view, V3f(x, h, 0), 128, 96);
        QRgb best = 0;
        for (int dy = -2; dy <= 2; ++dy)
            if (brightness(image.pixel(p.x(), p.y() + dy)) > brightness(best))
                best = image.pixel(p.x(), p.y() + dy);
        return best;
    };
    EXPECT_GT(brightness(colourAt(-5, 2)), 120); // layer 0
    EXPECT_EQ(brightness(colourAt(5, 6)) > 120, c.layer1);
    if (c.headY != 0) {
        const QImage without = render(0).convertToFormat(QImage::Format_RGB32);
        int differing = 0;
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 128; ++x)
                differing += image.pixel(x, y) != without.pixel(x, y);
        EXPECT_GT(differing, 50);
    }
}

INSTANTIATE_CASES_FOR_BOTH_PATHS(OfflineImage, OfflineCase, kOfflineCases);

// ---- A print drawn over several frames ----

struct DrawingCase
{
    const char* label;
    int layers, loops;
    bool severalFrames;
};

void PrintTo(const DrawingCase& c, std::ostream* os) { *os << c.label; }

const DrawingCase kDrawingCases[] = {
    // 16 layers of 21,000 moves: a software renderer takes several frame budgets over them
    {"large print", 16, 4200, true},
    // two layers of 200 moves: drawn in one frame
    {"small print", 2, 40, false},
};

// The kept image of the G-code screen is a desktop view's own: a window of the size of a small view.
class GCodeDrawing : public ::testing::TestWithParam<DrawingCase>
{
protected:
    void SetUp() override
    {
        w = std::make_unique<ViewerTestWindow>(ViewPath::Desktop, QSize(480, 320));
        ASSERT_TRUE(w->showAndWait());
    }
    void TearDown() override { w.reset(); }

    struct Frame
    {
        QImage image;
        QString text; // what the view said of its drawing
    };
    // Frames as the view paints them until one shows the whole picture; that one is last.
    std::vector<Frame> framesUntilWhole()
    {
        std::vector<Frame> frames;
        do
            frames.push_back({w->frame(), w->viewer->drawingText});
        while (!frames.back().text.isEmpty() && frames.size() < 2000);
        return frames;
    }
    // Pixels of the strip across the top middle of the view, where the text stands, that differ between a and b.
    int differingAtTheTop(const QImage& a, const QImage& b) const
    {
        int n = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = a.width() / 2 - 100; x < a.width() / 2 + 100; ++x)
                n += a.pixel(x, y) != b.pixel(x, y);
        return n;
    }

    std::unique_ptr<ViewerTestWindow> w;
};

// While the picture is drawn over several frames after a change of the layer range, the view says so at its top
// with the share of the range already drawn, rising from frame to frame; the frame that finishes the picture shows
// no text and is the frame one whole draw gives. A print drawn in one frame never shows the text.
TEST_P(GCodeDrawing, IsToldOnTheViewUntilThePictureIsWhole)
{
    const DrawingCase& c = GetParam();
    GlViewer& v = *w->viewer;
    while (w->drawer.updateAnimation(1)) { }
    feedChunks(w->drawer, layerChunks(c.layers, c.loops));
    float box[6];
    ASSERT_TRUE(w->drawer.bounds(box));
    const V3f middle = w->preset.getMatrix(0).transformProj(
        V3f((box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2));
    v.setEditMode(emGCode);
    v.camera.lookFrom(middle, V3f(0, 1.2f, 1), 240);
    v.camera.animateNow();
    // The bottom quarter first. Cheap frames grow the moves of a part, so the whole print after it takes several
    // frames even where every frame is cheap.
    w->topLayer = w->drawer.layerCount() / 4;
    const std::vector<Frame> first = framesUntilWhole();
    ASSERT_TRUE(first.back().text.isEmpty());

    // The layer slider moved up to the top.
    w->topLayer = w->drawer.layerCount();
    const std::vector<Frame> frames = framesUntilWhole();
    const Frame& last = frames.back();
    ASSERT_TRUE(last.text.isEmpty()) << frames.size() << " frames";
    const size_t parts = frames.size() - 1;
    if (c.severalFrames) {
        EXPECT_GE(parts, 2u) << "the range was drawn in " << frames.size() << " frames";
        saveScreen(frames.front().image, "first_part");
        saveScreen(frames[parts / 2].image, "middle_part");
    } else {
        EXPECT_EQ(parts, 0u) << frames.front().text.toStdString();
    }
    const QRegularExpression said("^Drawing\\.\\.\\. (\\d+) %$");
    int previous = -1;
    for (size_t i = 0; i < parts; ++i) {
        const QRegularExpressionMatch m = said.match(frames[i].text);
        ASSERT_TRUE(m.hasMatch()) << frames[i].text.toStdString();
        const int percent = m.captured(1).toInt();
        EXPECT_GT(percent, previous) << "frame " << i;
        EXPECT_LT(percent, 100) << "frame " << i;
        previous = percent;
        EXPECT_GT(differingAtTheTop(frames[i].image, last.image), 100) << "no text on frame " << i;
    }

    // The finished picture, without the text, against one whole frame of the same scene.
    saveScreen(last.image, "whole");
    v.keepGCodeScene = false;
    const QImage whole = w->frame();
    v.keepGCodeScene = true;
    ASSERT_EQ(last.image.size(), whole.size());
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x)
            differing += last.image.pixel(x, y) != whole.pixel(x, y);
    EXPECT_EQ(differing, 0) << "pixels that differ from one whole frame";
    EXPECT_EQ(gl.firstError, 0u);
}

INSTANTIATE_CASES(GCodeDrawing, kDrawingCases);

} // namespace
