// The G-code preview model: loading files and slicer feeds, move records and layers, packing, queries.

#include "common/utils.h"
#include "gcodedrawertest.h"
#include "tests/testutil.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class GCodeDrawerTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;

    QString writeGCode(const QByteArray& text, const QString& name = "print.gcode")
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
};

// ---- Loader ----

TEST_F(GCodeDrawerTest, MissingPathFinishesEmptyAndSilent)
{
    GCodeDrawer d("t");
    d.load(dir.filePath("nothing-here.gcode"), [] {});
    EXPECT_EQ(d.loaderState(), 2);
    EXPECT_EQ(d.layerCount(), 1);
    EXPECT_EQ(d.stateCount(), 0);
    EXPECT_TRUE(d.document().chunks.empty());
    int first = -5, last = -5;
    EXPECT_TRUE(d.layerLineRange(0, first, last));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, -1);
    EXPECT_FALSE(d.layerLineRange(1, first, last));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
    EXPECT_TRUE(d.textAtLine(0, 2, 2).isEmpty());
    EXPECT_FALSE(d.headInfoAtLine(0).valid);
}

TEST_F(GCodeDrawerTest, UnreadablePathIsReportedAfterTheLoaderFinished)
{
    GCodeDrawer d("t");
    const QString folder = dir.filePath("folder.gcode");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(thrownText([&] { d.load(folder, [] {}); }), "Cannot read file \"" + folder + "\"");
    EXPECT_EQ(d.loaderState(), 2);
    EXPECT_EQ(d.layerCount(), 1);
    // Still usable afterwards.
    d.load(writeGCode(squarePrint(2, 1)), [] {});
    EXPECT_EQ(d.layerCount(), 2);
}

TEST_F(GCodeDrawerTest, LoaderStateIsCheckedAndReported)
{
    GCodeDrawer d("t");
    const QString early = "GCV2 loaderState error: current=0 expected=1";
    EXPECT_EQ(thrownText([&] { d.slicerEOF(); }), early);
    EXPECT_EQ(fileRead(appPath() + "Zyvane.err", false), early.toUtf8());
    EXPECT_EQ(thrownText([&] { d.slicerIncomplete(); }), early);

    feedChunks(d, {squarePrint(1, 1)});
    EXPECT_EQ(d.loaderState(), 2);
    EXPECT_EQ(thrownText([&] { d.slicerFinish(); }), "GCV2 loaderState error: current=2 expected=1");
}

// Clearing or restarting from inside the redraw callback would free blocks that other threads pack.
TEST_F(GCodeDrawerTest, ClearOrStartInsideRedrawIsRefused)
{
    const QString path = writeGCode(squarePrint(2, 1));
    GCodeDrawer d("t");
    QString cleared, loaded, started;
    d.slicerStart(AccelSettings(), [&] {
        cleared = thrownText([&] { d.clear(); });
        loaded = thrownText([&] { d.load(path, [] {}); });
        started = thrownText([&] { d.slicerStart(AccelSettings(), [] {}); });
    });
    d.document().append_tsafe(squarePrint(3, 2), 0);
    d.slicerEOF();
    while (d.slicerIncomplete())
        d.slicerWorker();
    d.slicerFinish(); // its redraw runs in state 1
    const QString refused = "GCV2 loaderState error: current=1 expected=2";
    EXPECT_EQ(cleared, refused);
    EXPECT_EQ(loaded, refused);
    EXPECT_EQ(started, refused);
    EXPECT_EQ(d.loaderState(), 2);
    EXPECT_EQ(d.layerCount(), 3);
    d.load(path, [] {});
    EXPECT_EQ(d.layerCount(), 2);
    d.headInfoAtLine(5);
    d.clear();
    d.document().clear(); // as the window empties its preview
    EXPECT_EQ(d.layerCount(), 1);
    GCodeDrawer fresh("fresh");
    EXPECT_EQ(queryAnswers(d), queryAnswers(fresh));
}

// The redraw callback is a failure of the call itself when empty; an exception on any thread of the
// team ends the load and comes out of it.
TEST_F(GCodeDrawerTest, EmptyRedrawFailsOnFinish)
{
    GCodeDrawer d("t");
    d.slicerStart(AccelSettings(), {});
    d.slicerEOF();
    EXPECT_THROW(d.slicerFinish(), std::bad_function_call);
}

// ---- Records and layers ----

struct LayerCase
{
    const char* name;
    QList<QByteArray> chunks;
    QVector<float> heights;
    QVector<int> starts;
};

class Layers : public ::testing::TestWithParam<LayerCase>
{
};

TEST_P(Layers, Detected)
{
    GCodeDrawer d("t");
    feedChunks(d, GetParam().chunks);
    EXPECT_EQ(d.layerHeights(), GetParam().heights);
    EXPECT_EQ(d.layerStarts(), GetParam().starts);
    EXPECT_EQ(d.layerCount(), GetParam().starts.size() + 1);
}

const QByteArray kTwoLayers = "G1 Z0.3 F1000\n" // line 0, record 1
                              "G1 X10 Y0 E1\n" // move 1 prints at 0.3
                              "G1 X10 Y10 E2\n" // move 2 prints at 0.3, ends in record 3
                              "G1 Z0.6\n" // move 3: the Z move belongs to the new layer
                              "G1 X0 Y10 E3\n"
                              "G1 X0 Y0 E4\n";

INSTANTIATE_TEST_SUITE_P(GCodeDrawer, Layers,
    ::testing::Values(
        // layer 0 has no start entry; layer 1 starts at the record after the last move at 0.3
        LayerCase {"FirstHeightNeedsNoStart", {kTwoLayers}, {0.3f, 0.6f}, {3}},
        // the second chunk opens at a new height without a change inside: a layer at its first record (7)
        LayerCase {"ChunkOpeningAtANewHeight",
            {"G1 Z0.3 F1000\nG1 X10 Y0 E1\nG1 X10 Y10 E2\nG1 X0 Y10 E3\nG1 X0 Y0 E4\nG1 X5 Y5 E5\n",
                "G1 Z0.6\nG1 X10 Y0 E6\nG1 X10 Y10 E7\n"},
            {0.3f, 0.6f}, {6}},
        // the second chunk opens at a new height and changes height again inside: both layers (records 7, 10)
        LayerCase {"ChunkOpeningAtANewHeightWithAChangeInside",
            {"G1 Z0.3 F1000\nG1 X10 Y0 E1\nG1 X10 Y10 E2\nG1 X0 Y10 E3\nG1 X0 Y0 E4\nG1 X5 Y5 E5\n",
                "G1 Z0.6\nG1 X10 Y0 E6\nG1 X10 Y10 E7\nG1 Z0.9\nG1 X0 Y10 E8\nG1 X0 Y0 E9\n"},
            {0.3f, 0.6f, 0.9f}, {6, 9}},
        // travel, z-only and in-place moves define no height
        LayerCase {
            "MovesWithoutHeight", {"G1 Z0.3 F1000\nG1 X10 Y10\nG1 Z0.6 E1\nG1 E2\nG1 X10 Y10 E3\nG1 Z0.9\n"}, {}, {}},
        // a chunk of travel between two printing chunks adds no layer
        LayerCase {"TravelChunkBetween", {kTwoLayers, "G0 X50 Y50\nG0 X60 Y50\nG0 X70 Y50\n"}, {0.3f, 0.6f}, {3}}),
    [](const ::testing::TestParamInfo<LayerCase>& i) { return std::string(i.param.name); });

TEST_F(GCodeDrawerTest, LayerQueriesFollowTheLayerLists)
{
    GCodeDrawer d("t");
    feedChunks(d, {kTwoLayers});
    LayerInfo info;
    ASSERT_TRUE(d.layerInfo(1, info));
    EXPECT_EQ(info.firstState, 3);
    EXPECT_EQ(info.lastState, 5);
    EXPECT_EQ(info.firstLine, 3);
    EXPECT_EQ(info.lastLine, 5);
    EXPECT_FLOAT_EQ(info.z, 0.6f);
    EXPECT_FALSE(d.layerInfo(2, info));
    EXPECT_EQ(d.layerAtLine(2), 0);
    EXPECT_EQ(d.layerAtLine(3), 1);
    EXPECT_EQ(d.layerAtLine(-1), -1);
    int first, last;
    ASSERT_TRUE(d.layerLineRange(d.layerCount() - 1, first, last));
    EXPECT_EQ(last, d.lineCount() - 1);
}

// Two tool changes, on lines 10 and 20: two records each, conversions both ways, and the heads park.
TEST_F(GCodeDrawerTest, ToolChangesAddTwoRecordsEach)
{
    QByteArray t;
    for (int i = 0; i < 30; ++i)
        t += i == 10  ? "T1\n"
            : i == 20 ? "T0\n"
                      : "G1 X" + QByteArray::number(i + 1) + " Y5 Z0.2 E" + QByteArray::number(i) + " F1200\n";
    GCodeDrawer d("t");
    d.document().sim.parkingX[0] = -90;
    d.document().sim.parkingX[1] = 90; // the feed start keeps the table
    d.slicerStart(AccelSettings(), [] {});
    d.document().append_tsafe(t, 0);
    d.slicerEOF();
    while (d.slicerIncomplete())
        d.slicerWorker();
    d.slicerFinish();

    EXPECT_EQ(d.lineCount(), 30);
    EXPECT_EQ(d.stateCount(), 34);
    EXPECT_EQ(d.lineToStateIndex(15), 17);
    EXPECT_EQ(d.lineToStateIndex(25), 29);
    EXPECT_EQ(d.lineToStateIndex(5), 5);
    EXPECT_EQ(d.stateToLineIndex(29), 25);
    EXPECT_EQ(d.stateAtLine(10).x, 90); // T1 parks the head at its place
    EXPECT_EQ(d.stateAtLine(10).tool, 1);

    EXPECT_TRUE(d.headInfoAtLine(29).valid);
    EXPECT_EQ(d.currentToolHead(), 0);
    EXPECT_EQ(d.parkingToolHead(), 1);
    // Past the last line, although records go on for four more.
    EXPECT_FALSE(d.headInfoAtLine(30).valid);
    EXPECT_FALSE(d.headInfoAtLine(33).valid);
    EXPECT_FLOAT_EQ(d.timeAtLine(40), d.endTime());
}

TEST_F(GCodeDrawerTest, HeadInfoComparesWithThePreviousLine)
{
    GCodeDrawer d("t");
    feedChunks(d, {kTwoLayers});
    const HeadInfo h0 = d.headInfoAtLine(0);
    ASSERT_TRUE(h0.valid);
    EXPECT_EQ(h0.move[2], 0.0f); // line 0 with itself
    EXPECT_EQ(h0.extrusion, 0.0f);
    const HeadInfo h2 = d.headInfoAtLine(2);
    EXPECT_FLOAT_EQ(h2.position[1], 10);
    EXPECT_FLOAT_EQ(h2.move[1], 10);
    EXPECT_FLOAT_EQ(h2.extrusion, 1);
    EXPECT_FLOAT_EQ(h2.feedRate, 1000);
    // 10 mm at 1000 mm/min from line 1's end to line 2's end.
    EXPECT_NEAR(d.timeAtLine(3) - d.timeAtLine(2), 0.6f, 1e-4f);
    EXPECT_EQ(d.timeAtLine(0), 0.0f);
}

TEST_F(GCodeDrawerTest, AccelerationLengthensTheEndTime)
{
    GCodeDrawer plain("t"), accel("t");
    feedChunks(plain, {squarePrint(3, 5)});
    AccelSettings a;
    a.enabled = true;
    feedChunks(accel, {squarePrint(3, 5)}, a);
    EXPECT_GT(accel.endTime(), plain.endTime());
    EXPECT_EQ(accel.layerHeights(), plain.layerHeights());
    EXPECT_EQ(accel.layerStarts(), plain.layerStarts());
}

// ---- Text ----

// A file's chunk texts lie in memory of the loader's own: they must read as the file's bytes, each
// followed by a zero byte, edit like any text, and stay readable in a chunk copied out of the document
// after the drawer that loaded it is gone.
TEST_F(GCodeDrawerTest, FileTextsAreTheFileBytesAndLiveWithTheirChunks)
{
    const QByteArray text = squarePrint(40, 400); // about 1.5 MB: several chunks
    const QString path = writeGCode(text);
    std::unique_ptr<GCodeChunk> kept;
    {
        GCodeDrawer d("t");
        d.threadCount = 4;
        d.load(path, [] {});
        const auto& chunks = d.document().chunks;
        ASSERT_GT(chunks.size(), 4u);
        QByteArray joined;
        for (const auto& c : chunks) {
            EXPECT_EQ(c->text.constData()[c->text.size()], '\0');
            joined += c->text;
        }
        EXPECT_EQ(joined, text);

        GCodeChunk& second = *chunks[1];
        const QByteArray before = second.text;
        second.text.replace(0, 2, "G0");
        EXPECT_TRUE(second.text.startsWith("G0"));
        EXPECT_EQ(second.text.mid(2), before.mid(2));
        EXPECT_EQ(before, text.mid(int(second.byteOffset), before.size())); // the edit wrote a copy
        kept = std::make_unique<GCodeChunk>(*chunks[3]);
    }
    EXPECT_EQ(kept->text, text.mid(int(kept->byteOffset), kept->text.size()));
}

TEST_F(GCodeDrawerTest, TextAroundALine)
{
    GCodeDrawer d("t");
    feedChunks(d, {"G1 X1\r\nG1 X2\r\nG1 X3\r\nG1 X4\n"});
    EXPECT_EQ(d.textAtLine(0, 2, 2), QByteArray("\r\n\r\nG1 X1\r\nG1 X2\r\nG1 X3"));
    EXPECT_EQ(d.textAtLine(3, 1, 2), QByteArray("G1 X3\r\nG1 X4\r\n\r\n")); // lines past the end are empty
}

struct HighlightCase
{
    const char* name;
    QByteArray in;
    QByteArray out;
};

class Highlight : public ::testing::TestWithParam<HighlightCase>
{
};

TEST_P(Highlight, Coloured)
{
    QByteArray t = GetParam().in;
    applyGCodeSyntaxHighlight(t);
    EXPECT_EQ(t, GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(GCodeDrawer, Highlight,
    ::testing::Values(HighlightCase {"LineComment", "G1 X10 ;move\n", "#@11G1 #@16X10 #@38;move#@4\n"},
        // code 4 right after the closing parenthesis; letters inside the comment stay plain
        HighlightCase {"ParenthesisComment", "G1 (go X) E1\n", "#@11G1 #@38(go X)#@4 #@14E1\n"},
        // lower case letters get the codes too; letters without a colour get none
        HighlightCase {"LowerCase", "m104 s200\n", "#@19m104 s200\n"},
        // 64 bytes, then "..."
        HighlightCase {"LongLineCut", QByteArray(100, '1') + "\n", QByteArray(64, '1') + "...\n"}),
    [](const ::testing::TestParamInfo<HighlightCase>& i) { return std::string(i.param.name); });

TEST_F(GCodeDrawerTest, StatisticsOfAShortPrint)
{
    GCodeDrawer d("t");
    feedChunks(d, {"G1 X100 E1000 F6000\nG0 X0 F6000\n"}); // 1 s printing, 1 s travel, 1 m of filament
    const QString one = d.statistics(true, QString());
    EXPECT_TRUE(one.contains("Length: 1.0 m")) << qPrintable(one);
    EXPECT_TRUE(one.contains("Travel: 50.0%")) << qPrintable(one);
    const QString block = d.statistics(false, "PLA = 20; ; bad; X=y;ABS=30");
    EXPECT_TRUE(block.startsWith("       #@36Statistics#@4       \r\n"));
    EXPECT_TRUE(block.endsWith("\r\n * PLA \t20\r\n * ABS \t30")) << qPrintable(block);
    // Both forms give the finish time on the 12-hour clock with two-digit minutes ("3:07 pm").
    const QRegularExpression clock("Finish:? \t?([1-9]|1[0-2]):[0-5][0-9] [ap]m\r?\n?");
    EXPECT_TRUE(clock.match(one).hasMatch()) << qPrintable(one);
    EXPECT_TRUE(clock.match(block).hasMatch()) << qPrintable(block);
    // In German both read the 24-hour clock ("16:47"), never "4:47 pm".
    const QRegularExpression german("Finish:? \t?([01][0-9]|2[0-3]):[0-5][0-9](  |\r\n)");
    const QString oneDe = d.statistics(true, QString(), "de");
    const QString blockDe = d.statistics(false, QString(), "de");
    EXPECT_TRUE(german.match(oneDe).hasMatch()) << qPrintable(oneDe);
    EXPECT_TRUE(german.match(blockDe).hasMatch()) << qPrintable(blockDe);
}

// A preview that holds no G-code, fresh or emptied, gives its figures without a finish time: the clock's time now
// would read as the end of a print.
TEST_F(GCodeDrawerTest, StatisticsWithoutGCodeHaveNoFinishTime)
{
    GCodeDrawer fresh("fresh");
    GCodeDrawer emptied("emptied");
    feedChunks(emptied, {"G1 X100 E1000 F6000\n"});
    ASSERT_TRUE(emptied.statistics(true, QString()).contains("Finish:"));
    emptied.clear();
    for (GCodeDrawer* d : {&fresh, &emptied}) {
        SCOPED_TRACE(d->name.toStdString());
        const QString one = d->statistics(true, QString());
        const QString block = d->statistics(false, "PLA=20");
        EXPECT_EQ(one.toStdString(), "Time: 0:00:00  Length: 0.0 m  Travel: 0.0%");
        EXPECT_FALSE(block.contains("Finish")) << qPrintable(block);
        EXPECT_TRUE(block.contains("Length \t0.0 m\r\n")) << qPrintable(block);
    }
}

} // namespace
