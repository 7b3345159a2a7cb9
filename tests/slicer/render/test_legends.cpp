/*
 * Checks the legends for segment types, tool heads and heat palettes, mostly without looking at
 * pixels. A legend call fills the vertex and colour batches of the shared glst.font; these are
 * copied, the batches cleared, and the same picture queued again from plain rectangle and text
 * calls for comparison. The segment and tool colours and the heat palette are globals too, so
 * tests that change or depend on them set them up first. The last suite draws the legends in a
 * real context of each kind and samples one bar.
 */
#include "glharness.h"
#include "overlayhelpers.h"

#include "common/utils.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/render/Legends.h"
#include "tests/testutil.h"

#include <QCoreApplication>
#include <QTranslator>

#include <cmath>

namespace {

// What a legend row queues: its bar, then its label with a shadow.
void expectedRow(int x, int t, int w, int h, quint32 color, int labelX, const QByteArray& code, const QString& label)
{
    // QRect built from two points includes both corners, so the bar is w wide but h - 1 high,
    // which leaves a one-pixel gap. With x 10, t 40, w 70, h 16 it covers 10 to 79 and 40 to 54,
    // and the next row starts at 56. The mask drops the alpha that QImage::pixel() returns.
    glst.font.fillRectRGB(QRect(QPoint(x, t), QPoint(x + w - 1, t + h - 2)), int(color & 0xFFFFFF), 1);
    glst.font.draw(labelX, t + 1, code, label, true, false, -1, 1);
}

// The batch a legend queued against the batch of the expected calls.
void expectSameBatch(const std::function<void()>& legend, const std::function<void()>& expected)
{
    prepareGlyphsOnly();
    legend();
    // Copied before the clearing below, which lets expected() start from empty batches. The
    // comparison is exact and ordered, so expected() must queue its calls in the legend's own
    // order: rows first, then the title.
    const QVector<float> got = glst.font.vertexBatch, gotColors = glst.font.colorBatch;
    glst.font.vertexBatch.clear();
    glst.font.colorBatch.clear();
    expected();
    EXPECT_EQ(got, glst.font.vertexBatch);
    EXPECT_EQ(gotColors, glst.font.colorBatch);
}

TEST(Legends, SegmentTypesFromUnknownDownToTravel)
{
    const char* names[15] = {"Unknown", "Grayed", "Perimeter", "Loop", "HShell", "Infill", "Support", "SoftSupport",
        "SupportTouch", "Skirt", "Raft", "OuterHair", "InnerHair", "Pillar", "Travel"};
    expectSameBatch([] { drawLegendSegType(10, 40, 70, 16); },
        [&] {
            // Row i starts at 40 + 16 * i, so Travel, the last, is at 264. Labels start 2 pixels
            // inside the bar, and the title is centred on it at 10 + 70 / 2 = 45.
            for (int i = 0; i < 15; ++i)
                expectedRow(10, 40 + 16 * i, 70, 16, clSegType[i], 12, "TL", names[i]);
            glst.font.draw(45, 36, "BC", "Legend", true, false, -1, 1);
        });
}

// A translator of one segment type's name, as a catalogue would give it.
class OneNameTranslator : public QTranslator
{
public:
    // A null QString tells Qt that there is no translation here, so other names keep their source
    // text. Wrapping the arguments in QByteArray makes the comparison work for a null
    // disambiguation as well.
    QString translate(const char* context, const char* source, const char* disambiguation, int) const override
    {
        return QByteArray(context) == "QObject" && QByteArray(source) == "SupportTouch"
                && QByteArray(disambiguation) == "segment type"
            ? QString("Касание поддержек снизу")
            : QString();
    }
};

// The bars keep their width where every name fits, and grow to the widest name of the run's language, whose
// label then ends inside its bar.
TEST(Legends, BarsAreAsWideAsTheWidestNameInTheRunsLanguage)
{
    prepareGlyphsOnly();
    const int widestEnglish = glst.font.calcWidth("SupportTouch") + 4;
    // The argument is a minimum: a larger width comes back as it is, while 10 is raised to the
    // widest name plus 4 pixels.
    EXPECT_EQ(segTypeLegendWidth(widestEnglish + 10), widestEnglish + 10);
    EXPECT_EQ(segTypeLegendWidth(10), widestEnglish);

    OneNameTranslator translator;
    QCoreApplication::installTranslator(&translator);
    // Index 8 is SupportTouch. Title and width are both taken while the translator is installed;
    // it is removed before the checks so that later tests see the English names.
    const QString name = segTypeTitle(8);
    const int w = segTypeLegendWidth(70);
    QCoreApplication::removeTranslator(&translator);
    EXPECT_EQ(name, "Касание поддержек снизу");
    EXPECT_EQ(w, glst.font.calcWidth(name) + 4);
    EXPECT_GT(w, 70);
}

TEST(Legends, ToolHeadsT0ToT7)
{
    // Eight different colours, the last being 0x102030 * 8 = 0x810180, so a row drawn with another
    // head's colour fails the comparison.
    for (int i = 0; i < 8; ++i)
        clToolHead[i] = 0x102030u * quint32(i + 1);
    expectSameBatch([] { drawLegendToolHead(10, 40, 40, 16); },
        [] {
            for (int i = 0; i < 8; ++i)
                expectedRow(10, 40 + 16 * i, 40, 16, clToolHead[i], 12, "TL", "T" + QString::number(i));
            glst.font.draw(30, 36, "BC", "Tool Head", true, false, -1, 1);
        });
    std::fill(clToolHead, clToolHead + 8, 0u);
}

TEST(Legends, FeedScaleIsLabelledLogarithmicallyFrom3To150)
{
    QStringList labels;
    // The scale runs from 3.3333 to 150, a factor of 45, in ten equal ratios: label 5 is 3.3333 *
    // sqrt(45) = 22.4, shown as 22.
    for (int i = 0; i < 11; ++i)
        labels << QString::number(std::lround(3.3333333 * std::pow(45.0, i / 10.0)));
    EXPECT_EQ(labels.first(), "3");
    EXPECT_EQ(labels.last(), "150");
    expectSameBatch([] { drawLegendHeatPal(3, 10, 40, 40, 16, 3.3333333f, 150, 11, 0, "FeedRate", "mm/s", true); },
        [&] {
            // The lowest value is at the bottom: i = 0 lands at y 200 and i = 10 at y 40. Value
            // labels are right-aligned 2 pixels inside the bar, at 10 + 40 - 2 = 48.
            for (int i = 0; i < 11; ++i)
                expectedRow(10, 40 + 16 * (10 - i), 40, 16, clFeedRate[i], 48, "TR", labels[i]);
            glst.font.draw(30, 36, "BC", "FeedRate", true, false, -1, 1);
            glst.font.draw(30, 40 + 11 * 16 + 4, "TC", "mm/s", true, false, -1, 1);
        });
}

TEST(Legends, HeatPaletteRowsTakeEvenEntriesAndASingleRowTheFirst)
{
    // A fresh palette makes the legend load the image again instead of using what an earlier test
    // left in the global.
    dl_heatPal = HeatPalette();
    const QImage image(resFileName("heatPalette.png"));
    ASSERT_EQ(image.size(), QSize(64, 9));
    expectSameBatch([] { drawLegendHeatPal(2, 10, 40, 40, 16, 0, 1, 11, 1, "Heat", "", false); },
        [&] {
            for (int i = 0; i < 11; ++i) {
                // The cap keeps the top row inside the 64 columns: 0.999 * 64 gives 63, and
                // clearing the lowest bit makes it 62. Row 3 goes from 19.2 to 19 to 18.
                const int entry = int(std::min(0.999f, i / 10.0f) * 64) & ~1;
                expectedRow(
                    10, 40 + 16 * (10 - i), 40, 16, image.pixel(entry, 2), 48, "TR", QString::number(i / 10.0, 'f', 1));
            }
            glst.font.draw(30, 36, "BC", "Heat", true, false, -1, 1);
            glst.font.draw(30, 40 + 11 * 16 + 4, "TC", "", true, false, -1, 1);
        });
    EXPECT_EQ(dl_heatPal.colors[2][62], image.pixel(62, 2));
    // One row: the minimum in the first colour, no division by zero.
    expectSameBatch([] { drawLegendHeatPal(2, 10, 40, 40, 16, 5, 9, 1, 0, "", "", true); },
        [&] {
            expectedRow(10, 40, 40, 16, image.pixel(0, 2), 48, "TR", "5");
            glst.font.draw(30, 36, "BC", "", true, false, -1, 1);
            glst.font.draw(30, 40 + 16 + 4, "TC", "", true, false, -1, 1);
        });
}

TEST(Legends, IncompatibleHeatPaletteIsReportedOnceAndNotLoadedAgain)
{
    prepareGlyphsOnly();
    dl_heatPal = HeatPalette();
    // The height of 9 matches the real palette image, so the width of 63 instead of 64 is what
    // gets refused.
    ProgramFolderFile file("heatPalette.png", solidImage(Qt::red, 9).scaled(63, 9));
    const QString errFile = appPath() + "Zyvane.err";
    EXPECT_EQ(thrownText([] { drawLegendHeatPal(0, 10, 40, 40, 16, 0, 1, 11, 1, "", "", false); }),
        "HeatPal: incompatible image");
    EXPECT_EQ(QString::fromUtf8(fileRead(errFile)), "HeatPal: incompatible image");
    // Removed so that a second report would have to create the file again, which the check after
    // the next call would notice.
    QFile::remove(errFile);
    EXPECT_EQ(thrownText([] { drawLegendHeatPal(0, 10, 40, 40, 16, 0, 1, 11, 1, "", "", false); }), "<no error>");
    EXPECT_FALSE(QFile::exists(errFile));
    EXPECT_EQ(dl_heatPal.colors[0][0], 0u); // left unfilled
    // The failed load is remembered in the global, so it is replaced to let later tests load the
    // real palette.
    dl_heatPal = HeatPalette();
}

TEST(Legends, RandomColoursAreLight)
{
    rndclseed = 0;
    EXPECT_EQ(rndcl(), 0x404041);
    // The mask tests bit 6 of each channel, so red, green and blue are each at least 64.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(rndcl() & 0x404040, 0x404040);
}

class LegendFrame : public ::testing::TestWithParam<GLKind>
{
protected:
    void SetUp() override
    {
        resetPainter();
        harness = std::make_unique<GLHarness>(GetParam(), 320);
        // A fatal failure in SetUp() skips the test body, but TearDown() still runs.
        ASSERT_TRUE(harness->ok()) << "no " << kindName(GetParam()) << " context";
    }
    void TearDown() override
    {
        harness.reset();
        resetPainter();
    }
    std::unique_ptr<GLHarness> harness;
};

TEST_P(LegendFrame, AllThreeLegendsOnScreen)
{
    dl_heatPal = HeatPalette();
    GlFont& f = glst.font;
    f.beginDraw(320, 320);
    drawLegendSegType(10, 40, 70, 16);
    drawLegendHeatPal(3, 100, 40, 40, 16, 3.3333333f, 150, 11, 0, "FeedRate", "mm/s", true);
    drawLegendHeatPal(0, 180, 40, 40, 16, 0, 1, 11, 2, "Heat", "x", false);
    f.endDraw();
    harness->save("", true);
    // A bar's right end (no label there) in the segment colour of row 2.
    const quint32 c = clSegType[2];
    // Pixel rows count from the bottom, hence 319 minus the legend's y. Row 2 covers y 72 to 86
    // and x 10 to 79, so (78, 85) lies just inside its lower right corner.
    EXPECT_TRUE(near(harness->pixel(78, 319 - (40 + 32 + 13)),
        RGBA {int((c >> 16) & 255), int((c >> 8) & 255), int(c & 255), 255}, 1));
}

INSTANTIATE_FOR_BOTH_CONTEXTS(LegendFrame);

} // namespace
