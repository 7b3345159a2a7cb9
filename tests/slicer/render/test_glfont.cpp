#include "glharness.h"
#include "overlayhelpers.h"

#include "common/utils.h"
#include "tests/testutil.h"

#include <cmath>

namespace {

// ---- Colour codes ----

struct ColorCase
{
    const char* label;
    const char* text;
    const char* shown; // the text left after decoding
    const char* colors; // one palette digit per shown character, '-' for -1
};

const ColorCase kColorCases[] = {
    // everything after "#@2" + digit keeps the colour
    {"hold", "From #@24here it stays red", "From here it stays red", "7777744444444444444444"},
    // push and pop: only the word between is Green
    {"pushPop", "Except #@32here#@4 where push/pop has been applied", "Except here where push/pop has been applied",
        "7777777222277777777777777777777777777777777"},
    // "#@1" + digit colours the next shown character only
    {"oneChar", "First Char is #@11blue", "First Char is blue", "777777777777771777"},
    {"list", "Color list: #@200:Black #@211:Blue", "Color list: 0:Black 1:Blue", "77777777777700000000111111"},
    // a pop on an empty stack vanishes and changes nothing
    {"popEmpty", "a#@4b", "ab", "77"},
    // an unknown code loses only its "#"
    {"unknownCode", "a#@9b", "a@9b", "7777"},
    {"plainHash", "a#b", "a#b", "777"},
    // a code at the very end shows nothing more
    {"codeAtEnd", "ends#@2", "ends", "7777"},
    // a letter as the digit gives -1 (drawn White)
    {"letterDigit", "a#@2xyz", "ayz", "7--"},
    // CR LF becomes LF; the line feeds keep their entries
    {"lineEnds", "a\r\nb\nc", "a\nb\nc", "77777"},
    {"empty", "", "", ""},
};

class ColorCodes : public ::testing::TestWithParam<ColorCase>
{
};

TEST_P(ColorCodes, DecodedTextAndPaletteIndices)
{
    prepareGlyphsOnly();
    const ColorCase& c = GetParam();
    QString text = QString::fromUtf8(c.text);
    const QVector<int> colors = glst.font.decodeColors(text, 0);
    EXPECT_EQ(text, QString::fromUtf8(c.shown));
    QString got;
    for (int k : colors)
        got += k < 0 ? QChar('-') : QChar('0' + k);
    EXPECT_EQ(got, QString::fromLatin1(c.colors));
}

INSTANTIATE_TEST_SUITE_P(Texts, ColorCodes, ::testing::ValuesIn(kColorCases),
    [](const ::testing::TestParamInfo<ColorCase>& i) { return paramName(i.param.label); });

TEST(ColorCodes, OutOfPaletteIndexIsWhiteAndSwapRBExchangesRedAndBlue)
{
    const GlFont::Rgba white = {1, 1, 1, 0.5f};
    EXPECT_EQ(GlFont::getColorFromPalette(-1, 0.5f), white);
    EXPECT_EQ(GlFont::getColorFromPalette(10, 0.5f), white);
    const GlFont::Rgba red = GlFont::getColorFromPalette(4, 1);
    EXPECT_EQ(red, (GlFont::Rgba {213 / 255.0f, 78 / 255.0f, 83 / 255.0f, 1}));
    glst.swapRB = true;
    const GlFont::Rgba swapped = GlFont::getColorFromPalette(4, 1);
    glst.swapRB = false;
    EXPECT_EQ(swapped, (GlFont::Rgba {83 / 255.0f, 78 / 255.0f, 213 / 255.0f, 1}));
}

TEST(ColorCodes, CrLfAndLfBothEndALine)
{
    prepareGlyphsOnly();
    QString text = "one\r\ntwo\nthree\n";
    glst.font.decodeColors(text, 0);
    EXPECT_EQ(GlFont::splitLines(text), (QStringList {"one", "two", "three", ""}));
    EXPECT_EQ(GlFont::splitLines(""), QStringList {""});
}

// ---- Layout ----

struct LayoutCase
{
    const char* label;
    const char* code;
    char horizontal; // 'L' block starts at x, 'R' ends one pixel left of x, 'C' centred
    char vertical; // 'T' starts at y, 'B' ends one pixel above y, 'C' centred
};

const LayoutCase kLayoutCases[] = {
    {"RC", "RC", 'R', 'C'},
    {"BC", "BC", 'C', 'B'},
    // lower case reads as upper case; a single letter leaves the other direction centred
    {"bc_lower", "bc", 'C', 'B'},
    {"B", "B", 'C', 'B'},
    {"TC", "TC", 'C', 'T'},
    {"CT", "CT", 'C', 'T'},
    {"TL", "TL", 'L', 'T'},
    {"BR", "BR", 'R', 'B'},
    // the third letter is ignored
    {"LTR", "LTR", 'L', 'T'},
    {"empty", "", 'C', 'C'},
};

class TextLayout : public ::testing::TestWithParam<LayoutCase>
{
};

// The background box reaches 4 pixels beyond the block on every side; its quad gives the block.
TEST_P(TextLayout, BlockPlacedByTheAlignmentCode)
{
    prepareGlyphsOnly();
    const LayoutCase& c = GetParam();
    const QString text = "Layout\nWy";
    const int x = 300, y = 200;
    glst.font.draw(x, y, c.code, text, false, true);
    const int w = std::max(textWidth("Layout"), textWidth("Wy"));
    const int h = 2 * QFontMetrics(testFont()).height();
    ASSERT_EQ(glst.font.lineHeight, QFontMetrics(testFont()).height());
    const QuadBox box = quadBox(glst.font.vertexBatch, 0);
    const int left = int(box.left) + 4, right = int(box.right) - 4; // inclusive edges of the block
    const int top = int(box.top) + 4, bottom = int(box.bottom) - 4;
    EXPECT_EQ(right - left + 1, w);
    EXPECT_EQ(bottom - top + 1, h);
    const int expectedLeft = c.horizontal == 'L' ? x : c.horizontal == 'R' ? x - w : x - w / 2;
    const int expectedTop = c.vertical == 'T' ? y : c.vertical == 'B' ? y - h : y - h / 2;
    EXPECT_EQ(left, expectedLeft);
    EXPECT_EQ(top, expectedTop);
    if (c.horizontal == 'R') {
        EXPECT_EQ(right, x - 1);
    }
    if (c.vertical == 'B') {
        EXPECT_EQ(bottom, y - 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, TextLayout, ::testing::ValuesIn(kLayoutCases),
    [](const ::testing::TestParamInfo<LayoutCase>& i) { return paramName(i.param.label); });

// A scaled text: the block, each glyph's ink and the pen's advance all shrink by the scale; the block is placed
// by its scaled size (here its bottom centre).
TEST(TextLayout, ScaledTextShrinksItsBlockGlyphsAndAdvances)
{
    prepareGlyphsOnly();
    GlFont& f = glst.font;
    const float s = 0.75f;
    const int x = 300, y = 200;
    f.draw(x, y, "BC", "Wa\nW", false, true, -1, 1, s);
    const int w = int(std::ceil(float(textWidth("Wa")) * s));
    const int h = int(std::ceil(float(2 * f.lineHeight) * s));
    const QuadBox block = quadBox(f.vertexBatch, 0);
    EXPECT_EQ(int(block.right) - 4 - (int(block.left) + 4) + 1, w);
    EXPECT_EQ(int(block.bottom) - 4 - (int(block.top) + 4) + 1, h);
    EXPECT_EQ(int(block.left) + 4, x - w / 2);
    EXPECT_EQ(int(block.bottom) - 4, y - 1);
    // Quads 1 to 3: "W", "a" on the first line, "W" on the second.
    const GlyphInfo& gw = f.glyphs['W'];
    const GlyphInfo& ga = f.glyphs['a'];
    const QuadBox w1 = quadBox(f.vertexBatch, 1), a = quadBox(f.vertexBatch, 2), w2 = quadBox(f.vertexBatch, 3);
    EXPECT_FLOAT_EQ(w1.right - w1.left, float(gw.bounds.width()) * s);
    EXPECT_FLOAT_EQ(w1.bottom - w1.top, float(gw.bounds.height()) * s);
    EXPECT_FLOAT_EQ(a.left - w1.left, float(gw.advance + ga.bounds.left() - gw.bounds.left()) * s);
    EXPECT_FLOAT_EQ(w2.top - w1.top, float(f.lineHeight) * s);
    EXPECT_FLOAT_EQ(w2.left, w1.left);
}

TEST(TextLayout, EmptyTextWithBackgroundDrawsOnlyTheBox)
{
    prepareGlyphsOnly();
    glst.font.draw(50, 50, "TL", "", false, true);
    ASSERT_EQ(glst.font.vertexBatch.size(), 16);
    const QuadBox box = quadBox(glst.font.vertexBatch, 0);
    EXPECT_EQ(box.right - box.left, 7);
    EXPECT_EQ(box.bottom - box.top, glst.font.lineHeight + 7);
}

TEST(TextLayout, TabRightAlignsTheRestOfTheLineToTheWidth)
{
    prepareGlyphsOnly();
    GlFont& f = glst.font;
    f.draw(10, 50, "LC", "ab\tcd", false, false, 200);
    // The last quad is the "d": its pen started at 210 - advance("d").
    const int quads = f.vertexBatch.size() / 16;
    const QuadBox d = quadBox(f.vertexBatch, quads - 1);
    const GlyphInfo& g = f.glyphs['d'];
    EXPECT_EQ(int(d.left) - g.bounds.left() + g.advance, 210);
}

TEST(TextLayout, CharactersWithoutGlyphUseCodeZero)
{
    prepareGlyphsOnly();
    const GlFont& f = glst.font;
    for (QChar c : {QChar(0x0600), QChar(0x0085), QChar(0x0250), QChar(0x036F)}) {
        EXPECT_EQ(f.glyphs[GlFont::charCode(c)].texX, f.glyphs[0].texX) << c.unicode();
        EXPECT_EQ(f.calcWidth(QString(c)), f.glyphs[0].advance) << c.unicode();
    }
    EXPECT_EQ(f.glyphs[9].advance, f.glyphs[' '].advance); // a TAB measures as a space
}

// ---- Shapes ----

TEST(Shapes, LineOfWidthTwoReachesOneBeyondBothEnds)
{
    prepareGlyphsOnly();
    glst.font.line(GlFont::V2(0, 0), GlFont::V2(10, 0), 2);
    ASSERT_EQ(glst.font.vertexBatch.size(), 16);
    const QuadBox b = quadBox(glst.font.vertexBatch, 0);
    EXPECT_FLOAT_EQ(b.left, -1);
    EXPECT_FLOAT_EQ(b.right, 11);
    EXPECT_FLOAT_EQ(b.top, -1);
    EXPECT_FLOAT_EQ(b.bottom, 1);
    // nothing for no length, no width or no alpha
    glst.font.line(GlFont::V2(3, 3), GlFont::V2(3, 3), 2);
    glst.font.line(GlFont::V2(0, 0), GlFont::V2(1, 0), 0);
    glst.font.line(GlFont::V2(0, 0), GlFont::V2(1, 0), 1, 3, 0);
    EXPECT_EQ(glst.font.vertexBatch.size(), 16);
}

TEST(Shapes, FillRectIsOnePixelNarrowerAndLowerThanFillRectRGB)
{
    prepareGlyphsOnly();
    const QRect r(10, 20, 5, 7);
    glst.font.fillRect(r, 2);
    glst.font.fillRectRGB(r, 0x123456);
    const QuadBox a = quadBox(glst.font.vertexBatch, 0), b = quadBox(glst.font.vertexBatch, 1);
    EXPECT_EQ(b.left, a.left);
    EXPECT_EQ(b.top, a.top);
    EXPECT_EQ(b.right - a.right, 1);
    EXPECT_EQ(b.bottom - a.bottom, 1);
    EXPECT_EQ(b.right - b.left, 5);
    EXPECT_EQ(b.bottom - b.top, 7);
    // fillRectRGB's colour: 0xRRGGBB
    EXPECT_FLOAT_EQ(glst.font.colorBatch[16], 0x12 / 255.0f);
    EXPECT_FLOAT_EQ(glst.font.colorBatch[18], 0x56 / 255.0f);
}

TEST(Shapes, IconSamplesItsCellAndDisabledIsHalfGrey)
{
    prepareGlyphsOnly();
    glst.font.drawIcon(QRect(0, 0, 32, 32), 21, false);
    const QVector<float>& v = glst.font.vertexBatch;
    // bottom-left corner: u of column 5's left, v of row 1's bottom
    EXPECT_FLOAT_EQ(v[2], (64 * 5 + 1) / 512.0f);
    EXPECT_FLOAT_EQ(v[3], (1536 + 64 + 64) / 2048.0f);
    EXPECT_FLOAT_EQ(v[10], (64 * 5 + 64) / 512.0f); // top-right
    EXPECT_FLOAT_EQ(v[11], (1536 + 64 + 1) / 2048.0f);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(glst.font.colorBatch[i], 0.5f);
}

QVector<float> records(std::initializer_list<int> ids)
{
    QVector<float> out;
    for (int id : ids)
        for (int k = 0; k < 4; ++k)
            out.append(float(id * 10 + k));
    return out;
}

struct StripCase
{
    const char* label;
    QVector<float> quads;
    QVector<float> strip;
};

// Records numbered 0..3 for the first quad, 4..7 for the second.
const StripCase kStripCases[] = {
    {"none", {}, {}},
    {"one", records({0, 1, 2, 3}), records({0, 1, 3, 2})},
    {"two", records({0, 1, 2, 3, 4, 5, 6, 7}), records({0, 1, 3, 2, 2, 4, 4, 5, 7, 6})},
    // a rest of fewer than 16 floats is ignored
    {"rest", records({0, 1, 2, 3, 4}), records({0, 1, 3, 2})},
};

class QuadsToStrip : public ::testing::TestWithParam<StripCase>
{
};

TEST_P(QuadsToStrip, DegenerateJoins) { EXPECT_EQ(_shuffleQuads2TriangleStripe(GetParam().quads), GetParam().strip); }

INSTANTIATE_TEST_SUITE_P(Batches, QuadsToStrip, ::testing::ValuesIn(kStripCases),
    [](const ::testing::TestParamInfo<StripCase>& i) { return paramName(i.param.label); });

TEST(Shapes, ScaleClampsToUnitRange)
{
    EXPECT_EQ(_scale({0.5f, 0.9f, -1.0f}, 1.5f), (QVector<float> {0.75f, 1.0f, 0.0f}));
}

// ---- Atlas ----

TEST(Atlas, TexelZeroIsOpaqueWhiteAndIconsLieBelowTheGlyphs)
{
    resetPainter();
    const QImage atlas = glst.font.buildAtlas(testFont(), false);
    EXPECT_EQ(atlas.size(), QSize(512, 2048));
    EXPECT_EQ(atlas.pixel(0, 0), 0xFFFFFFFFu);
    // icon 0 (a disc) is white at its centre, black at its corner
    EXPECT_EQ(atlas.pixel(32, 1536 + 32), 0xFFFFFFFFu);
    EXPECT_EQ(atlas.pixel(1, 1536 + 1), 0xFF000000u);
    atlas.copy(0, 0, 512, 256).save(QString(TEST_SCREENS_DIR) + "/Atlas.glyphs.png");
}

TEST(Atlas, GlyphsOfAHugeFontStayAboveTheIconRows)
{
    resetPainter();
    GlFont& f = glst.font;
    f.buildAtlas(testFont(90), false);
    int bottom = 0;
    for (const GlyphInfo& g : f.glyphs)
        bottom = std::max(bottom, g.texY + g.bounds.height());
    EXPECT_LE(bottom, GlFont::kGlyphRows);
    EXPECT_LT(f.lineHeight, QFontMetrics(testFont(90)).height()); // reduced to fit
    EXPECT_GT(f.glyphs['W'].advance, 0);
}

// ---- Frames on GL ----

class OverlayFrame : public ::testing::TestWithParam<GLKind>
{
protected:
    static constexpr int kSize = 160;
    void SetUp() override
    {
        resetPainter();
        harness = std::make_unique<GLHarness>(GetParam(), kSize);
        ASSERT_TRUE(harness->ok()) << "no " << kindName(GetParam()) << " context";
    }
    void TearDown() override
    {
        harness.reset();
        resetPainter();
    }
    // GL window row of an overlay row (overlay y grows downwards).
    RGBA at(int x, int y) { return harness->pixel(x, kSize - 1 - y); }
    // Overlay pixels inside the rectangle that are not black.
    int lit(const QRect& r)
    {
        const QImage image = harness->image(true);
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += (image.pixel(x, y) & 0xFFFFFF) != 0;
        return n;
    }
    std::unique_ptr<GLHarness> harness;
};

TEST_P(OverlayFrame, MisuseIsReportedAndTheQueueSurvives)
{
    GlFont& f = glst.font;
    EXPECT_EQ(thrownText([&] { f.draw(10, 10, "TL", "x"); }), "GlFont::draw() call beginDraw() first!");
    EXPECT_TRUE(f.vertexBatch.isEmpty());
    EXPECT_EQ(thrownText([&] { f.endDraw(); }), "GlFont::endDraw() not in Draw mode. Nothing to end.");
    f.beginDraw(kSize, kSize);
    f.fillRectRGB(QRect(10, 10, 20, 20), 0x00FF00);
    EXPECT_EQ(thrownText([&] { f.beginDraw(kSize, kSize); }), "GlFont::beginDraw() already in draw mode.");
    EXPECT_EQ(QString::fromUtf8(fileRead(appPath() + "Zyvane.err")), "GlFont::beginDraw() already in draw mode.");
    EXPECT_TRUE(f.drawing);
    f.endDraw();
    EXPECT_FALSE(f.drawing);
    EXPECT_TRUE(f.vertexBatch.isEmpty());
    harness->save();
    EXPECT_TRUE(near(at(20, 20), RGBA {0, 255, 0, 255}, 1)) << at(20, 20);
}

// Text, rectangles, a line and an icon; the same frame on desktop and ES (checked across kinds below).
QImage drawReferenceFrame(GLHarness& h, int size)
{
    GlFont& f = glst.font;
    f.beginDraw(size, size);
    f.fillRectRGB(QRect(4, 4, 30, 12), 0xFF0000);
    f.fillRectRGB_gradient(QRect(40, 4, 30, 12), 0x4080C0);
    f.fillRect(QRect(76, 4, 30, 12), 7);
    f.drawIcon(QRect(110, 0, 48, 48), 0, true);
    f.line(GlFont::V2(4, 30), GlFont::V2(100, 30), 3, 6);
    f.draw(4, 40, "TL", "#@34Red#@4 and white\nsecond\tline", true, true, 140);
    f.drawCaptionBubble(20, 150, "Caption", 10);
    f.endDraw();
    h.save(kindName(h.kind));
    return h.image(true);
}

TEST_P(OverlayFrame, ShapesTextAndIconReadBack)
{
    const QImage image = drawReferenceFrame(*harness, kSize);
    EXPECT_TRUE(near(at(10, 10), RGBA {255, 0, 0, 255}, 1)) << at(10, 10);
    EXPECT_TRUE(near(at(80, 10), RGBA {255, 255, 255, 255}, 1)) << at(80, 10);
    EXPECT_TRUE(near(at(134, 24), RGBA {255, 255, 255, 255}, 1)) << at(134, 24); // the disc's centre
    EXPECT_EQ(at(111, 1).r, 0); // its corner stays clear
    EXPECT_TRUE(near(at(50, 30), RGBA {231, 197, 71, 255}, 1)) << at(50, 30); // Yellow line
    // The first word in Red: some pixel of its box is reddish
    const int h = glst.font.lineHeight;
    bool red = false;
    for (int y = 40; y < 40 + h; ++y)
        for (int x = 4; x < 4 + textWidth("Red"); ++x) {
            const RGBA p = at(x, y);
            red = red || (p.r > 150 && p.g < 100);
        }
    EXPECT_TRUE(red);
    EXPECT_GT(lit(QRect(4, 40 + h, 140, h)), 20); // the second line has ink
    EXPECT_FLOAT_EQ(UI_scale, float(QFontMetrics(testFont()).height()) / 13.0f);
}

TEST(OverlayFrameKinds, DesktopAndESDrawTheSameFrame)
{
    QImage images[2];
    for (GLKind kind : {GLKind::Desktop, GLKind::ES}) {
        resetPainter();
        GLHarness h(kind, 160);
        ASSERT_TRUE(h.ok());
        images[kind == GLKind::ES] = drawReferenceFrame(h, 160);
    }
    resetPainter();
    // The gradient's four corner colours interpolate across the diagonal that each primitive splits on
    // (quads and strips split differently): it is left out.
    const QRect gradient(40, 4, 30, 12);
    int differing = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 160; ++x) {
            if (gradient.contains(x, y))
                continue;
            const QRgb a = images[0].pixel(x, y), b = images[1].pixel(x, y);
            differing += std::abs(qRed(a) - qRed(b)) > 2 || std::abs(qGreen(a) - qGreen(b)) > 2
                || std::abs(qBlue(a) - qBlue(b)) > 2;
        }
    EXPECT_EQ(differing, 0);
}

TEST_P(OverlayFrame, FontChangeRebuildsTheAtlasAndUIScale)
{
    GlFont& f = glst.font;
    f.beginDraw(kSize, kSize);
    f.endDraw();
    const int small = f.lineHeight;
    EXPECT_FLOAT_EQ(UI_scale, small / 13.0f);
    QGuiApplication::setFont(testFont(18));
    f.beginDraw(kSize, kSize); // still the old atlas while the flag is set
    f.endDraw();
    EXPECT_EQ(f.lineHeight, small);
    f.texturePrepared = false;
    f.beginDraw(kSize, kSize);
    f.draw(4, 4, "TL", "Big");
    f.endDraw();
    harness->save();
    EXPECT_EQ(f.lineHeight, QFontMetrics(testFont(18)).height());
    EXPECT_GT(f.lineHeight, small);
    EXPECT_FLOAT_EQ(UI_scale, f.lineHeight / 13.0f);
}

TEST_P(OverlayFrame, BrokenIconSheetIsReportedOnceAndTextStillDraws)
{
    ProgramFolderFile broken("icons.png", QByteArray("this is no image"));
    const QString errFile = appPath() + "Zyvane.err";
    QFile::remove(errFile);
    GlFont& f = glst.font;
    for (int frame = 0; frame < 11; ++frame) {
        harness->clear(0, 0, 0, 0);
        f.beginDraw(kSize, kSize);
        f.draw(4, 4, "TL", "Frame " + QString::number(frame));
        f.drawIcon(QRect(100, 100, 40, 40), 0, true);
        f.endDraw();
        EXPECT_FALSE(f.drawing);
        if (frame == 0) {
            EXPECT_TRUE(fileRead(errFile, false).startsWith("GlFont: unreadable icon sheet"));
            QFile::remove(errFile);
            continue;
        }
        EXPECT_FALSE(QFile::exists(errFile)) << "frame " << frame;
        EXPECT_GT(lit(QRect(4, 4, 80, f.lineHeight)), 10) << "frame " << frame;
        EXPECT_EQ(lit(QRect(100, 100, 40, 40)), 0) << "frame " << frame; // empty icon area
    }
    harness->save();
}

INSTANTIATE_FOR_BOTH_CONTEXTS(OverlayFrame);

} // namespace
