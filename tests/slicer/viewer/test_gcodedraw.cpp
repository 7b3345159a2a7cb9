// Drawing the G-code preview: the palette texts the shader inserts, the colouring animation, and a
// two-layer print drawn on both context kinds and read back.

#include "gcodedrawertest.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/render/GL.h"
#include "slicer/render/ShaderPrecompile.h"
#include "tests/slicer/render/glharness.h"

#include <QTemporaryDir>

#include <algorithm>

namespace {

// ---- Palettes ----

struct PaletteCodeCase
{
    const char* label;
    unsigned colour;
    const char* printed;
};

class PaletteCode : public ::testing::TestWithParam<PaletteCodeCase>
{
};

TEST_P(PaletteCode, PrintsAsTheShaderReadsIt)
{
    const PaletteCodeCase& c = GetParam();
    EXPECT_EQ(QByteArray::number(GCodeDrawer::encodePaletteColor(c.colour), 'f', 7), QByteArray(c.printed));
}

const PaletteCodeCase kPaletteCodes[] = {
    {"white", 0xFFFFFFFF, "1023.9999390"}, // every channel's top 7 (alpha 3) bits set
    {"black", 0xFF000000, "896.0000000"}, // alpha alone: 7 x 128
    {"red", 0xFFFF0000, "1023.0000000"}, // no fraction: green and blue are 0
    {"transparent blue", 0x000000FF, "0.0077515"}, // 127 / 16384: blue alone in the fraction
};

INSTANTIATE_TEST_SUITE_P(Colours, PaletteCode, ::testing::ValuesIn(kPaletteCodes),
    [](const ::testing::TestParamInfo<PaletteCodeCase>& i) { return paramName(i.param.label); });

TEST(GCodePalette, SamplerTestsFifteenBoundsAndEndsUnconditionally)
{
    GCodeDrawer d("palette");
    const QByteArray text = d.makeSamplerPaletteFunction("SegType", clSegType, 16);
    EXPECT_TRUE(text.startsWith("vec4 palette_SegType(float i){\r\n")) << text.toStdString();
    EXPECT_EQ(text.count("if(i<"), 15);
    EXPECT_TRUE(text.contains("if(i<0.5)\r\n  return decodeRGBA7773("));
    EXPECT_TRUE(text.contains("else if(i<14.5)"));
    EXPECT_FALSE(text.contains("if(i<15.5)"));
    const QByteArray last = "else \r\n  return decodeRGBA7773("
        + QByteArray::number(GCodeDrawer::encodePaletteColor(clSegType[15]), 'f', 7) + ");\r\n }\r\n";
    EXPECT_TRUE(text.endsWith(last)) << text.right(120).toStdString();
}

TEST(GCodePalette, InterpolationBlendsNeighboursAndHoldsTheLastColour)
{
    GCodeDrawer d("palette");
    const unsigned colours[3] = {0xFF000000, 0xFFFF0000, 0xFFFFFFFF};
    const QByteArray text = d.makeInterpolationPaletteFunction("FeedRate", colours, 3);
    const QByteArray expected = "vec4 palette_FeedRate(float i){ \r\n"
                                "if (i<1.0)\r\n  return decodeRGBA7773(896.0000000);\r\nelse "
                                "if (i<2.0)\r\n  return mix(decodeRGBA7773(896.0000000),decodeRGBA7773(1023.0000000),"
                                "fract(i));\r\nelse "
                                "if (i<3.0)\r\n  return mix(decodeRGBA7773(1023.0000000),decodeRGBA7773(1023.9999390),"
                                "fract(i));\r\nelse "
                                "\r\n  return decodeRGBA7773(1023.9999390);\r\n}\r\n";
    EXPECT_EQ(text.toStdString(), expected.toStdString());
    const QByteArray all = d.makeGCodePaletteFunctions();
    for (const char* name : {"palette_SegType", "palette_ExtrusionRate", "palette_ToolHead", "palette_FeedRate"})
        EXPECT_EQ(all.count(name), 1) << name;
}

// ---- Animation ----

TEST(GCodeAnimation, ModeChangeBlendsUntilBothWeightsSnap)
{
    GCodeDrawer d("animation");
    while (d.updateAnimation(0.02f)) { }
    ASSERT_EQ(d.colorWeights[pcType - 1], 1.0f);
    d.coloring = pcFeedRate;
    int frames = 0;
    int blended = 0; // frames that showed both modes partly
    while (d.updateAnimation(0.02f)) {
        ++frames;
        ASSERT_LT(frames, 1000);
        const float from = d.colorWeights[pcType - 1], to = d.colorWeights[pcFeedRate - 1];
        blended += from > 0 && from < 1 && to > 0 && to < 1;
    }
    EXPECT_GT(blended, 2);
    EXPECT_EQ(d.colorWeights[pcType - 1], 0.0f);
    EXPECT_EQ(d.colorWeights[pcFeedRate - 1], 1.0f);
    EXPECT_FALSE(d.updateAnimation(0.02f));
}

TEST(GCodeAnimation, ParkingHeadIsTheOtherOne)
{
    GCodeDrawer d("heads");
    feedChunks(d, {squarePrint(2, 2, true)});
    d.headInfoAtLine(0);
    EXPECT_EQ(d.parkingToolHead(), 1 - d.currentToolHead());
}

// ---- Drawing ----

// Two layers seen from the front: layer 0 at height 2 (Loop, red) on X -10..0, layer 1 at height 6
// (Infill, green) on X 0..10, then a travel at height 9.5 across.
QByteArray twoLayerPrint()
{
    return "G21\nG90\nM82\nG92 E0\n"
           ";segType:Loop\nG0 Z2 F600\nG0 X-10 Y0 F6000\n"
           "G1 X-5 Y0 E8 F1200\nG1 X0 Y0 E16\n" // lines 7 and 8
           ";segType:Infill\nG0 Z6 F600\nG0 X0 Y0\n"
           "G1 X5 Y0 E24\nG1 X10 Y0 E32\n" // lines 12 and 13
           "G0 Z9.5\nG0 X-10 Y0\n"; // travel
}

constexpr int kSize = 128;

// Window pixel of a point (G-code x, height): the view spans 24 mm both ways.
int px(float x) { return int((x + 12) / 24 * kSize); }
int py(float h) { return int((h + 7) / 24 * kSize); }

enum class Seen { Nothing, Red, Green, Blue, Grey };

const char* seenName(Seen s)
{
    static const char* const kNames[] = {"nothing", "red", "green", "blue", "grey"};
    return kNames[int(s)];
}

Seen classify(const RGBA& c)
{
    if (c.r + c.g + c.b < 24)
        return Seen::Nothing;
    if (std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 12)
        return Seen::Grey;
    if (c.r > 2 * std::max(c.g, c.b))
        return Seen::Red;
    if (c.g > 2 * std::max(c.r, c.b))
        return Seen::Green;
    if (c.b > 2 * std::max(c.r, c.g))
        return Seen::Blue;
    return Seen::Nothing;
}

// The brightest pixel of a short column around the height.
std::string seenAt(GLHarness& h, float x, float height)
{
    RGBA best;
    for (int y = py(height) - 4; y <= py(height) + 4; ++y) {
        const RGBA c = h.pixel(px(x), y);
        if (c.r + c.g + c.b > best.r + best.g + best.b)
            best = c;
    }
    return seenName(classify(best));
}

// Pure colours for the segment types drawn, restored afterwards.
class ColourTables
{
public:
    ColourTables()
    {
        std::copy(std::begin(clSegType), std::end(clSegType), saved);
        clSegType[3] = 0xFFFF0000;
        clSegType[5] = 0xFF00FF00;
        clSegType[14] = 0xFF0000FF;
    }
    ~ColourTables() { std::copy(std::begin(saved), std::end(saved), clSegType); }

private:
    quint32 saved[16];
};

struct DrawCase
{
    const char* label;
    int firstLayer, lastLayer, firstLine, lastLine;
    bool showTravel;
    bool highQuality;
    bool loading; // drawn before the feed finishes
    const char* layer0; // seen at (-5, 2)
    const char* layer1; // seen at (5, 6)
    const char* travel; // seen at (-5, 9.5)
};

void PrintTo(const DrawCase& c, std::ostream* os) { *os << c.label; }

const DrawCase kDrawCases[] = {
    // each layer in its segment type's colour
    {"both layers", 0, 1, 1, 0, false, false, false, "red", "green", "nothing"},
    // travel only when asked for
    {"travel shown", 0, 1, 1, 0, true, false, false, "red", "green", "blue"},
    // one layer alone
    {"upper layer", 1, 1, 1, 0, false, false, false, "nothing", "green", "nothing"},
    // a last layer beyond the print draws up to its end
    {"beyond the last layer", 0, 50, 1, 0, false, false, false, "red", "green", "nothing"},
    // a line range: the layers below grey, the lines coloured
    {"line range", 0, 1, 12, 13, false, false, false, "grey", "green", "nothing"},
    // while the print still arrives every layer range shows everything
    {"loading", 1, 1, 1, 0, false, false, true, "red", "green", "nothing"},
    // capsules where the context can, ribbons where it cannot (ES, no gpu_shader4)
    {"high quality", 0, 1, 1, 0, false, true, false, "red", "green", "nothing"},
};

class GCodeDraw : public GLCaseTest<DrawCase>
{
protected:
    void SetUp() override
    {
        harness = std::make_unique<GLHarness>(kind(), kSize);
        ASSERT_TRUE(harness->ok());
        preset.width = preset.depth = 200;
        preset.originX = preset.originY = 100;
        preset.widthDirection = preset.depthDirection = 1;
        glst.m = identityM44f();
        // The ribbons turn to the camera: it stands 50 mm in front of the print.
        glst.v = identityM44f();
        glst.v.e[14] = -50;
        glst.p = identityM44f();
        glst.p.ortho(-12, 12, -7, 17, -100, 100);
        glst.lightPos = V3f(0, 50, 100);
    }
    void TearDown() override
    {
        shaderPreprocessorCodes.remove("GCode_palette_functions");
        shaderPreprocessorCodes.remove("texMemSize");
        GLCaseTest<DrawCase>::TearDown();
    }

    ColourTables colours;
    PrinterPreset preset;
};

TEST_P(GCodeDraw, ReadBack)
{
    const DrawCase& c = param();
    GCodeDrawer d("draw");
    d.highQuality = c.highQuality;
    while (d.updateAnimation(1)) { }
    d.slicerStart(AccelSettings(), [] {});
    d.document().append_tsafe(twoLayerPrint(), 0);
    d.slicerEOF();
    while (d.slicerIncomplete())
        d.slicerWorker();
    if (!c.loading)
        d.slicerFinish();
    ASSERT_EQ(d.layerCount(), 2);

    const bool skipped = d.draw(c.firstLayer, c.lastLayer, c.firstLine, c.lastLine, preset, c.showTravel);
    harness->save();
    EXPECT_FALSE(skipped);
    EXPECT_EQ(gl.firstError, 0u);
    EXPECT_GT(d.primitives, 0);
    EXPECT_EQ(seenAt(*harness, -5, 2), c.layer0);
    EXPECT_EQ(seenAt(*harness, 5, 6), c.layer1);
    EXPECT_EQ(seenAt(*harness, -5, 9.5f), c.travel);
    if (c.loading)
        d.slicerFinish();
}

INSTANTIATE_CASES_FOR_BOTH_CONTEXTS(GCodeDraw, DrawCase, kDrawCases);

class GCodeDrawCounts : public GLTest
{
};

// The primitive counter counts moves, and blocks that are not packed yet are reported, not drawn.
TEST_P(GCodeDrawCounts, CountsMovesAndReportsUnpackedBlocks)
{
    GCodeDrawer d("counts");
    PrinterPreset preset;
    preset.widthDirection = preset.depthDirection = 1;
    d.slicerStart(AccelSettings(), [] {});
    d.document().append_tsafe(twoLayerPrint(), 0);
    // worker steps up to the parse of the one chunk; its packing is left for later
    for (int step = 0; step < 10 && d.blockCount() == 0; ++step)
        d.slicerWorker();
    ASSERT_EQ(d.blockCount(), 1);
    ASSERT_EQ(d.packedBlockCount(), 0);
    EXPECT_TRUE(d.draw(0, 1, 1, 0, preset, true));
    EXPECT_EQ(d.primitives, 0);
    d.slicerEOF();
    while (d.slicerIncomplete())
        d.slicerWorker();
    d.slicerFinish();
    EXPECT_FALSE(d.draw(0, 1, 1, 0, preset, true));
    EXPECT_EQ(d.primitives, d.stateCount());
    // lines 12 and 13 alone: two moves, after the grey layer below
    LayerInfo below;
    ASSERT_TRUE(d.layerInfo(0, below));
    EXPECT_FALSE(d.draw(0, 1, 12, 13, preset, true));
    EXPECT_EQ(d.primitives, below.lastState - below.firstState + 1 + 2);
    harness->save();
}

INSTANTIATE_FOR_BOTH_CONTEXTS(GCodeDrawCounts);

// ---- A draw in parts ----

struct PartsCase
{
    const char* label;
    int64_t moveBudget;
    int firstLine, lastLine; // a line range when first <= last
};

void PrintTo(const PartsCase& c, std::ostream* os) { *os << c.label; }

const PartsCase kPartsCases[] = {
    // every part one draw call, across the blocks
    {"one call a part", 1, 1, 0},
    // parts that end inside a block, after its first call
    {"parts inside blocks", 20000, 1, 0},
    // a line range draws the grey layers below, then the lines: the calls of both count on
    {"line range", 10000, 60000, 75000},
};

class GCodeDrawParts : public GLCaseTest<PartsCase>
{
protected:
    void SetUp() override
    {
        GLCaseTest<PartsCase>::SetUp();
        preset.width = preset.depth = 200;
        preset.widthDirection = preset.depthDirection = 1;
    }
    // From above and in front of the print's middle, so that the layers cover one another.
    void lookAtThePrint(GCodeDrawer& d)
    {
        float box[6];
        ASSERT_TRUE(d.bounds(box));
        const V3f middle = preset.getMatrix(0).transformProj(
            V3f((box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2));
        glst.m = identityM44f();
        glst.v = identityM44f();
        glst.v.lookAt(middle + V3f(0, 80, 80), middle, V3f(0, 1, 0));
        glst.p = identityM44f();
        glst.p.ortho(-40, 40, -40, 40, 1, 400);
        glst.lightPos = middle + V3f(0, 200, 100);
    }
    void TearDown() override
    {
        shaderPreprocessorCodes.remove("GCode_palette_functions");
        shaderPreprocessorCodes.remove("texMemSize");
        GLCaseTest<PartsCase>::TearDown();
    }
    PrinterPreset preset;
};

// Parts drawn one after the other into the same image leave the pixels of one whole draw, and draw its moves
// once each; a stand-in draws every nth block, the range's last among them.
TEST_P(GCodeDrawParts, LeaveThePictureOfOneWholeDraw)
{
    const PartsCase& c = param();
    GCodeDrawer d("parts");
    while (d.updateAnimation(1)) { }
    feedChunks(d, layerChunks(5, 4200)); // 21,000 moves a layer: two calls each
    ASSERT_GE(d.blockCount(), 5);
    const int layers = d.layerCount();
    lookAtThePrint(d);

    ASSERT_FALSE(d.draw(0, layers, c.firstLine, c.lastLine, preset, false));
    EXPECT_EQ(d.nextCall, -1);
    const int wholeMoves = d.primitives;
    const QImage whole = harness->image();
    harness->save("whole");
    int covered = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x)
            covered += whole.pixel(x, y) != 0;
    ASSERT_GT(covered, whole.width() * whole.height() / 10) << "the print hardly shows";

    harness->clear(0, 0, 0, 0);
    int parts = 0, moves = 0;
    GCodeDrawer::Part part;
    part.moveBudget = c.moveBudget;
    do {
        d.part = part;
        d.draw(0, layers, c.firstLine, c.lastLine, preset, false);
        moves += d.primitives;
        part.firstCall = d.nextCall;
        ++parts;
    } while (d.nextCall >= 0 && parts < 1000);
    d.part = GCodeDrawer::Part();
    harness->save("parts");
    EXPECT_GT(parts, 2);
    EXPECT_EQ(moves, wholeMoves);
    EXPECT_EQ(d.rangeMoves, wholeMoves);
    EXPECT_TRUE(harness->image() == whole) << parts << " parts";
    EXPECT_EQ(gl.firstError, 0u);

    // The stand-in: every second block of the range, counted back from its last.
    harness->clear(0, 0, 0, 0);
    d.part.stride = 2;
    d.draw(0, layers, 1, 0, preset, false);
    d.part = GCodeDrawer::Part();
    harness->save("stand_in");
    std::vector<int> blockMoves;
    d.forEachBlock([&](const VTSegBlock& b) { blockMoves.push_back(b.moveCount); });
    int expected = 0;
    for (size_t i = 0; i < blockMoves.size(); ++i)
        expected += (blockMoves.size() - 1 - i) % 2 == 0 ? blockMoves[i] : 0;
    EXPECT_EQ(d.primitives, expected);
    EXPECT_LT(d.primitives, d.rangeMoves);
    EXPECT_EQ(d.nextCall, -1);
}

INSTANTIATE_CASES_FOR_BOTH_CONTEXTS(GCodeDrawParts, PartsCase, kPartsCases);

// ---- A print still arriving ----

class GCodeDrawArriving : public GLTest
{
protected:
    void TearDown() override
    {
        shaderPreprocessorCodes.remove("GCode_palette_functions");
        shaderPreprocessorCodes.remove("texMemSize");
        GLTest::TearDown();
    }
};

// A frame of a print still arriving draws its newest blocks within a budget of moves. A software renderer starts
// it low; frames that were cheap only because they had little to draw do not grow it; slow frames shrink it, yet
// the newest block is always drawn; cheap frames that drew their fill grow it again.
TEST_P(GCodeDrawArriving, DrawsTheNewestBlocksWithinABudgetTheFramesEarn)
{
    GCodeDrawer d("arriving");
    PrinterPreset preset;
    preset.width = preset.depth = 200;
    preset.widthDirection = preset.depthDirection = 1;
    d.slicerStart(AccelSettings(), [] {});
    int tag = 0;
    for (const QByteArray& chunk : layerChunks(4, 4200)) // 21,000 moves a layer
        d.document().append_tsafe(chunk, tag++);
    d.slicerEOF();
    while (d.slicerIncomplete())
        d.slicerWorker();
    ASSERT_EQ(d.loaderState(), 1);
    std::vector<int> blockMoves;
    d.forEachBlock([&](const VTSegBlock& b) { blockMoves.push_back(b.moveCount); });
    ASSERT_GE(blockMoves.size(), 4u);
    const int newest = blockMoves.back();
    const int all = int(d.stateCount());
    ASSERT_GT(newest, 20000);
    ASSERT_GT(all, 4 * 20000);
    const auto frame = [&] {
        d.draw(0, d.layerCount(), 1, 0, preset, false);
        return d.primitives;
    };

    // Under 32,768 moves at first on a software renderer: the newest layer alone.
    const int first = currentRendererIsSoftware() ? newest : all;
    EXPECT_EQ(frame(), first);
    for (int i = 0; i < 10; ++i)
        d.arrivingFrameCost(0.001, 100);
    EXPECT_EQ(frame(), first) << "cheap frames that drew little grew the budget";
    for (int i = 0; i < 8; ++i)
        d.arrivingFrameCost(1.0, newest);
    EXPECT_EQ(frame(), newest) << "the newest block must show whatever the budget";
    for (int i = 0; i < 20; ++i)
        d.arrivingFrameCost(0.001, int64_t(1) << 40);
    EXPECT_EQ(frame(), all);
    harness->save();
    EXPECT_EQ(gl.firstError, 0u);
    d.slicerFinish();
}

INSTANTIATE_FOR_BOTH_CONTEXTS(GCodeDrawArriving);

} // namespace
