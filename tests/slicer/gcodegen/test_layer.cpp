#include "common/gcodesim.h"
#include "common/strnum.h"
#include "slicer/gcodegen/GCodeLayer.h"
#include "slicer/gcodegen/Scripter.h"
#include "slicer/geometry/PolyLines.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"
#include "tests/common/test_gcodeutil.h"
#include "tests/testutil.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

const QByteArray kHyphens = "; ------------------------------------\r\n";

// Island pointers are only compared, never followed: tags stand in for islands.
char islandTags[4];
Island* island(int i) { return reinterpret_cast<Island*>(&islandTags[i]); }

PolyLine path(SegType type, std::initializer_list<V2f> points, int islandIndex = 0, int head = 0)
{
    PolyLine pl;
    pl.segType = type;
    for (const V2f& p : points)
        pl.p.append(p);
    pl.island = island(islandIndex);
    pl.head = head;
    return pl;
}

struct LayerTest : ::testing::Test
{
    SlicerParams p;
    PrinterPreset printer;
    GCodeJob job;
    QVector<float> heights;
    TarnDynamicArray<V2f> headPrep;
    V2f headPos;
    std::vector<WallEnd> wallEnds;
    float zOut = 0;

    LayerTest()
    {
        job.wallEnds = &wallEnds;
        // Path units are printer millimetres: pixel size 1, bed origin at the bed's front left corner.
        printer.width = printer.depth = 200;
        printer.originX = printer.originY = 100;
        printer.widthDirection = printer.depthDirection = 1;
        job.printer = &printer;
        job.pixelSize = 1;
        job.currentHead = 0; // as left by the layers before
        for (int i = 0; i < 100; ++i)
            heights.append(0.2f * (i + 1));
    }

    QByteArray layer(int index, PolyLines lines, Scripter* script = nullptr, int layerCount = 100)
    {
        return layerOf(index, lines, script, layerCount);
    }
    // The same on the caller's polylines, which vase mode changes.
    QByteArray layerOf(int index, PolyLines& lines, Scripter* script = nullptr, int layerCount = 100)
    {
        return makeGCodeLayer(p, index, layerCount, lines, job, 0, -1, 0, p.RaiseFirstObjectLayer, 0, &headPos, script,
            zOut, heights, headPrep, 1, 1);
    }
    QByteArray raftLayer(int raftIndex, int raftCount, float zBase, PolyLines lines, Scripter* script)
    {
        return makeGCodeLayer(p, 0, 100, lines, job, zBase, raftIndex, raftCount, p.RaiseFirstObjectLayer, 0, &headPos,
            script, zOut, heights, headPrep, 1, 30);
    }
    void noMinimumTimes() { p.MinLayerTime = p.MinIslandTime = 0; }
};

QStringList linesOf(const QByteArray& text) { return QString::fromLatin1(text).split("\r\n"); }

} // namespace

TEST_F(LayerTest, OpeningLinesOfLayer3)
{
    noMinimumTimes();
    QByteArray text = layer(3, {});
    EXPECT_EQ(text, kHyphens + "; Layer #3\r\n" + kHyphens + "M106 S255 ;set fan speed\r\nG92 E0 ;reset extr\r\n");
    EXPECT_EQ(headPos, V2f(0, 0)); // no polylines: the head position stays
}

TEST_F(LayerTest, FirstLayerOpensWithUnitsAndLowersFirst)
{
    noMinimumTimes();
    p.DisplayPercentage = true;
    QByteArray text = layer(0, {path(SegType::Perimeter, {{10, 10}, {20, 10}})});
    EXPECT_TRUE(text.startsWith(kHyphens + "; Layer #0\r\n" + kHyphens
        + "M106 S0 ;turn off fan\r\nG21 ; mm\r\nG90 ; abs\r\nG92 E0 ;reset extr\r\nM73 S0\r\nG0 F600 Z0.200\r\n"
          ";segType:Perimeter\r\n"))
        << text.constData();
    EXPECT_EQ(job.currentHead, 0);
    EXPECT_EQ(zOut, 0.2f);
    EXPECT_EQ(headPos, V2f(20, 10));
}

TEST_F(LayerTest, FirstLayerTemperatureOverride)
{
    noMinimumTimes();
    p.FirstLayerTemperature = 1.1f;
    QByteArray text = layer(0, {path(SegType::Perimeter, {{10, 10}, {20, 10}})});
    EXPECT_TRUE(text.contains(kHyphens + "M109 S237 ;set temp override (wait)\r\n"));
    EXPECT_TRUE(text.endsWith("M104 S215 ;set temp back (don't wait)\r\n"));
    EXPECT_FALSE(layer(1, {path(SegType::Perimeter, {{10, 10}, {20, 10}})}).contains("M10"));
}

TEST_F(LayerTest, FarTravelSequence)
{
    noMinimumTimes();
    p.TravelHeight = 0.5f;
    headPos = V2f(10, 10);
    // Two islands: the second perimeter is reached by a far travel.
    QByteArray text = layer(
        1, {path(SegType::Perimeter, {{10, 10}, {40, 10}}, 0), path(SegType::Perimeter, {{40, 60}, {60, 60}}, 1)});
    QStringList l = linesOf(text);
    int i = l.indexOf(QRegularExpression("^G1 X40.000 Y10.000 E.*"));
    ASSERT_GE(i, 0) << text.constData();
    float e = l[i].section(" E", 1).section(' ', 0, 0).toFloat();
    QByteArray eBack, eThere;
    appendFloat5(eBack, e - 1);
    appendFloat5(eThere, e);
    EXPECT_EQ(l[i + 1], "G0 F3000 E" + eBack);
    EXPECT_EQ(l[i + 2], "G0 F600 Z0.900");
    EXPECT_EQ(l[i + 3], "G0 X40.000 Y60.000 F7200");
    EXPECT_EQ(l[i + 4], "G0 F600 Z0.400");
    EXPECT_EQ(l[i + 5], "G0 F3000 E" + eThere);
    EXPECT_TRUE(l[i + 6].startsWith("G1 X60.000 Y60.000 E") && l[i + 6].contains(" F3600")) << l[i + 6].toStdString();
}

TEST_F(LayerTest, NearTravels)
{
    noMinimumTimes();
    headPos = V2f(10, 10);
    QByteArray text
        = layer(1, {path(SegType::Infill, {{10.0005f, 10}, {20, 10}}), path(SegType::Infill, {{20, 11}, {10, 11}})});
    // The first travel is 0.0005 mm long: no travel line, only the lowering; the second is near.
    EXPECT_TRUE(text.contains("G92 E0 ;reset extr\r\n;segType:Infill\r\nG0 F600 Z0.400\r\nG1 X20.000 Y10.000 E"));
    EXPECT_TRUE(text.contains("\r\nG0 X20.000 Y11.000 F7200\r\nG1 X10.000 Y11.000 E")) << text.constData();
}

TEST_F(LayerTest, MinimumLayerTimeSlowsAndWaits)
{
    p.MinLayerTime = 5;
    p.MinIslandTime = 0;
    // 30 mm at 60 mm/s: 0.5 s of extrusion; the factor is max(20/60, 0.15) = 1/3.
    PolyLines lines = {path(SegType::Perimeter, {{50, 50}, {80, 50}})};
    lines[0].speedMult = 1;
    p.PerimeterSpeedMult = 1;
    QByteArray text = layer(1, lines);
    QStringList l = linesOf(text);
    int i = l.indexOf(QRegularExpression("^G1 X80.000 Y50.000 E.*"));
    ASSERT_GE(i, 0) << text.constData();
    EXPECT_TRUE(l[i].endsWith(" F1200")) << l[i].toStdString();
    EXPECT_EQ(l[i + 1], ";min time wait");
    EXPECT_TRUE(l[i + 2].startsWith("G0 F3000 E"));
    EXPECT_EQ(l[i + 3], "G0 F600 Z0.600");
    EXPECT_EQ(l[i + 4], "G4 S2");
    EXPECT_TRUE(l[i + 5].startsWith("G0 F3000 E"));
    EXPECT_EQ(text.count(";min time wait"), 1); // the first pass's text is dropped

    // The last layer is slowed as well, but gets no dwell.
    QByteArray last = layer(99, lines);
    EXPECT_TRUE(last.contains(" F1200\r\n"));
    EXPECT_FALSE(last.contains("G4"));
    // With 2 s of extrusion (120 mm) the slower layer needs no dwell.
    QByteArray longer = layer(1, {path(SegType::Perimeter, {{50, 50}, {170, 50}})});
    EXPECT_FALSE(longer.contains("G4")) << longer.constData();
    EXPECT_TRUE(longer.contains(" F2160\r\n")) << longer.constData(); // 0.6 of 3600
}

// A two-object print merges the layers the two heads' jobs wrote, and their islands are freed by then: an
// island of one head may carry the address an island of the other had. Each is still timed on its own,
// or whether a small island is slowed would hang on where the allocator put things.
TEST_F(LayerTest, IslandsOfTwoHeadsAtOneAddressAreTimedApart)
{
    noMinimumTimes();
    p.MinIslandTime = 5;
    p.PerimeterSpeedMult = 1;
    printer.dualExtruder = true;
    printer.dualMode = 0;
    p.TarnHeadChange = false;
    headPos = V2f(50, 50);
    // Head 1: 370 mm, over 6 s, too long to be slowed; head 0: 30 mm, 0.5 s, slowed to a third.
    PolyLines lines = {path(SegType::Perimeter, {{50, 50}, {80, 50}}, 0, 0),
        path(SegType::Perimeter, {{10, 150}, {190, 150}, {190, 160}, {10, 160}}, 0, 1)};
    const QByteArray text = layer(5, lines);
    const QStringList l = linesOf(text);
    const int small = l.indexOf(QRegularExpression("^G1 X80.000 Y50.000 E.*"));
    const int large = l.indexOf(QRegularExpression("^G1 X190.000 Y150.000 E.*"));
    ASSERT_GE(small, 0) << text.constData();
    ASSERT_GE(large, 0) << text.constData();
    EXPECT_TRUE(l[small].endsWith(" F1200")) << l[small].toStdString();
    EXPECT_TRUE(l[large].endsWith(" F3600")) << l[large].toStdString();
}

TEST_F(LayerTest, HeadChangeOnTwoHeadPrinter)
{
    noMinimumTimes();
    printer.dualExtruder = true;
    printer.dualMode = 0;
    p.HeadStandbyEnabled = true;
    p.TarnHeadChange = false;
    headPos = V2f(10, 10);
    PolyLines lines
        = {path(SegType::Perimeter, {{10, 10}, {20, 10}}, 0, 0), path(SegType::Perimeter, {{20, 30}, {30, 30}}, 1, 1)};
    QByteArray text = layer(5, lines);
    EXPECT_TRUE(text.contains("\r\nM104 S175 T0 ;set standby head temp (don't wait)\r\nM106 S0 T0 ;turn off fan 1\r\n"
                              "T1 ;select head 2\r\nM106 S255 T1 ;set fan 2 speed\r\nG92 E0 ;reset extr\r\n"
                              "G0 X20.000 Y30.000 F7200\r\n"))
        << text.constData();
    EXPECT_EQ(job.currentHead, 1);

    // Full head-change move with a standby temperature on the new head.
    p.HeadStandbyEnabled = false;
    p.Head2StandbyEnabled = true;
    p.TarnHeadChange = true;
    job.currentHead = 0;
    text = layer(5, lines);
    EXPECT_TRUE(text.contains("M106 S0 T0 ;turn off fan 1\r\nT1 X20.000 Y30.000 Z1.200 F7200 S215.000\r\n"
                              "M109 S215 T1 ;set working head temp (wait)\r\n"))
        << text.constData();

    // Modes 2 to 4 write no head changes.
    printer.dualMode = 2;
    EXPECT_FALSE(layer(5, lines).contains("T1"));
}

// The writer's own heating lines (first-layer override, standby and working temperatures) follow each head's
// temperature flag: a head whose temperature is off is never heated.
TEST_F(LayerTest, HeatingLinesOnlyForHeadsWhoseTemperatureIsOn)
{
    noMinimumTimes();
    const PolyLines one = {path(SegType::Perimeter, {{10, 10}, {20, 10}})};
    QByteArray text;
    p.FirstLayerTemperature = 1.1f;
    p.HeadTempEnabled = false;
    text = layer(0, one);
    EXPECT_FALSE(text.contains("M109") || text.contains("M104")) << "first-layer override: " << text.constData();

    printer.dualExtruder = true;
    printer.dualMode = 0;
    const PolyLines both
        = {path(SegType::Perimeter, {{10, 10}, {20, 10}}, 0, 0), path(SegType::Perimeter, {{20, 30}, {30, 30}}, 1, 1)};
    p.HeadStandbyEnabled = p.Head2StandbyEnabled = true;
    job.currentHead = 0;
    text = layer(5, both);
    EXPECT_FALSE(text.contains("T0 ;set standby")) << text.constData();
    EXPECT_TRUE(text.contains("M109 S215 T1 ;set working head temp (wait)\r\n")) << text.constData();
    EXPECT_TRUE(text.contains(" S215.000\r\n")) << "the head change heats head 2";

    p.HeadTempEnabled = true;
    p.Head2TempEnabled = false;
    job.currentHead = 0;
    text = layer(5, both);
    EXPECT_TRUE(text.contains("M104 S175 T0 ;set standby head temp (don't wait)\r\n")) << text.constData();
    EXPECT_FALSE(text.contains("T1 ;set working")) << text.constData();
    EXPECT_TRUE(text.contains("\r\nT1 X20.000 Y30.000 Z1.200 F7200\r\n")) << "head 2 left cold: " << text.constData();

    // First layer on two heads: the override and the set-back only for the head whose temperature is on.
    p.HeadStandbyEnabled = p.Head2StandbyEnabled = false;
    p.TarnHeadChange = false;
    job.currentHead = 0;
    text = layer(0, both);
    EXPECT_FALSE(text.contains("T1 ;set temp override")) << text.constData();
    EXPECT_FALSE(text.contains("set temp back")) << text.constData(); // layer 0 ends on head 2
}

TEST_F(LayerTest, HeadPreparationLines)
{
    noMinimumTimes();
    headPos = V2f(10, 10);
    headPrep.append(V2f(10, 10));
    headPrep.append(V2f(20, 10));
    QByteArray text = layer(1, {path(SegType::Perimeter, {{10, 10}, {20, 10}, {20, 20}})});
    EXPECT_TRUE(text.contains("G92 E0 ;reset extr\r\nM423 E3.000 F200; Start Head Preparation\r\n;segType:Perimeter"))
        << text.constData();
    EXPECT_TRUE(
        QString::fromLatin1(text).contains(QRegularExpression("G1 X20.000 Y10.000 E[0-9.]+ F3600\r\nM423 E3.000")));
    EXPECT_TRUE(headPrep.empty());
}

TEST_F(LayerTest, MicroTravelsAndPasses)
{
    noMinimumTimes();
    headPos = V2f(10, 10);
    PolyLine zig = path(SegType::HShell, {{10, 10}, {20, 10}, {20, 11}, {10, 11}, {10, 12}});
    zig.anyStart = true;
    QStringList l = linesOf(layer(1, {zig}));
    int i = l.indexOf(QRegularExpression("^G1 X20.000 Y10.000 E.*"));
    ASSERT_GE(i, 0);
    EXPECT_EQ(l[i + 1], "G0 X20.000 Y11.000 F7200");
    EXPECT_TRUE(l[i + 2].startsWith("G1 X10.000 Y11.000 E"));
    EXPECT_EQ(l[i + 3], "G0 X10.000 Y12.000 F7200");
}

TEST(DecideFarTravel, Rules)
{
    SlicerParams p;
    PolyLine a = path(SegType::Infill, {{0, 0}, {1, 0}});
    PolyLine shortInfill = path(SegType::Infill, {{0, 0}, {2, 0}});
    PolyLine longInfill = path(SegType::Infill, {{0, 0}, {10, 0}});
    PolyLine other = path(SegType::Infill, {{0, 0}, {1, 0}}, 1);
    EXPECT_TRUE(decideFarTravel(nullptr, &a, nullptr, p, 1));
    EXPECT_FALSE(decideFarTravel(&a, &longInfill, nullptr, p, 1)); // same types: rule 0
    p.FarConditionSameTypes = 1;
    EXPECT_FALSE(decideFarTravel(&a, &shortInfill, nullptr, p, 1));
    EXPECT_TRUE(decideFarTravel(&a, &longInfill, nullptr, p, 1));
    EXPECT_TRUE(decideFarTravel(&a, &other, nullptr, p, 1)); // another island: crossing rule 2
    // The other head's island at the same address, as after a two-object merge: another island too.
    PolyLine otherHead = path(SegType::Infill, {{0, 0}, {1, 0}}, 0, 1);
    EXPECT_TRUE(decideFarTravel(&a, &otherHead, nullptr, p, 1));
    a.crossing = true;
    PolyLine crossing = shortInfill;
    crossing.crossing = true;
    p.FarConditionCrossing = 0;
    EXPECT_FALSE(decideFarTravel(&a, &crossing, nullptr, p, 1));
    // A travel polyline is judged by the polyline after it.
    PolyLine travel = path(SegType::Travel, {{0, 0}, {1, 0}});
    PolyLine perimeter = path(SegType::Perimeter, {{0, 0}, {1, 0}});
    EXPECT_FALSE(decideFarTravel(&a, &travel, &perimeter, p, 1)); // different types, short: rule 1 says no
    EXPECT_TRUE(decideFarTravel(&a, &travel, &perimeter, p, 10));
}

TEST_F(LayerTest, HeadIndexIsChecked)
{
    PolyLine bad = path(SegType::Perimeter, {{0, 0}, {1, 0}}, 0, 10);
    EXPECT_TRUE(thrownText([&] { layer(1, {bad}); }).contains("head index out of range"));
    job.currentHead = -2;
    EXPECT_TRUE(thrownText([&] { layer(1, {}); }).contains("head index out of range"));
}

TEST_F(LayerTest, ScriptLinesInTheLayer)
{
    noMinimumTimes();
    Scripter s;
    s.setProgram("addLine('; idx ' + layerIdx); setFan(50); addFooter('; footer')");
    QByteArray text = layer(5, {path(SegType::Perimeter, {{10, 10}, {20, 10}})}, &s);
    EXPECT_TRUE(text.contains("G92 E0 ;reset extr\r\n; idx 5\r\nM106 S128 ;set fan speed\r\n"));
    EXPECT_TRUE(text.endsWith("; footer\r\n"));

    // Raft layers see layerIdx -3..-1.
    s.setProgram("addLine('; idx ' + layerIdx + ' raft ' + raftLayerCnt)");
    s.raftLayerCnt = 3;
    for (int r = 0; r < 3; ++r) {
        QByteArray raft = raftLayer(r, 3, 0.3f * r, {path(SegType::Raft, {{10, 10}, {20, 10}})}, &s);
        EXPECT_TRUE(raft.contains("; Raft Layer #" + QByteArray::number(r) + "\r\n"));
        EXPECT_TRUE(raft.contains("; idx " + QByteArray::number(r - 3) + " raft 3\r\n")) << raft.constData();
    }
    EXPECT_TRUE(s.errors().isEmpty());
}

TEST_F(LayerTest, SecondPassKeepsPauseAndHeadPreparation)
{
    p.MinLayerTime = 5;
    p.MinIslandTime = 0;
    Scripter s;
    s.setProgram("if (zPassed(0.4)) pause()");
    headPos = V2f(50, 50);
    headPrep.append(V2f(50, 50));
    QByteArray text = layer(1, {path(SegType::Perimeter, {{50, 50}, {80, 50}})}, &s);
    EXPECT_TRUE(text.contains("G4 S2")); // the slow second pass was written
    EXPECT_TRUE(text.contains("G197 ;pause Orvex\r\n")) << text.constData();
    EXPECT_TRUE(text.contains("M423 E3.000"));
}

// The collected form (acceleration, early extrusion) describes the same print as the direct form: the
// simulator finds the same points in the same order, the same filament and the same head changes.
TEST_F(LayerTest, CollectedModeSimulatesLikeDirectMode)
{
    printer.dualExtruder = true;
    printer.dualMode = 0;
    p.MinIslandTime = 0;
    auto job3 = [&](bool accel, bool early, bool tarn) {
        p.AccelEnable = accel;
        p.EarlyExtrusionEnable = early;
        p.TarnHeadChange = tarn;
        job.currentHead = -1;
        headPos = V2f(0, 0);
        QByteArray all;
        for (int li = 0; li < 3; ++li) {
            PolyLines lines = {path(SegType::Perimeter, {{10, 10}, {40, 10}, {40, 40}, {10, 40}, {10, 10}}, 0, 0),
                path(SegType::Infill, {{12, 12}, {38, 38}}, 0, 0),
                path(SegType::Travel, {{38, 38}, {60, 38}, {70, 60}}, 1, 0),
                path(SegType::Support, {{70, 60}, {90, 60}, {90, 70}}, 1, 1),
                path(SegType::Perimeter, {{100, 100}, {130, 100}}, 2, li == 1 ? 0 : 1)};
            all += makeGCodeLayer(
                p, li, 3, lines, job, 0, -1, 0, 0.25f, 0, &headPos, nullptr, zOut, heights, headPrep, 1, 1);
        }
        return all;
    };
    struct Sim
    {
        GCodeSim sim;
        QVector<V3f> points; // distinct positions in order
    };
    auto simulate = [](const QByteArray& text) {
        Sim s;
        GCodeStream stream = simulateText(s.sim, text);
        for (const GCodeState& st : stream) {
            V3f q(st.x, st.y, st.z);
            if (s.points.isEmpty() || !(s.points.last() == q))
                s.points.append(q);
        }
        return s;
    };
    for (bool tarn : {false, true}) {
        const QByteArray plainText = job3(false, false, tarn);
        Sim plain = simulate(plainText);
        ASSERT_TRUE(plain.sim.firstError.isEmpty()) << plain.sim.firstError.toStdString();
        ASSERT_FALSE(plain.sim.toolsUsed.empty());
        ASSERT_GT(plain.sim.totalE, 1);
        ASSERT_GT(plain.points.size(), 20);
        struct Mode
        {
            bool accel, early;
        };
        for (Mode m : {Mode {true, false}, Mode {false, true}, Mode {true, true}}) {
            const QByteArray text = job3(m.accel, m.early, tarn);
            Sim c = simulate(text);
            const std::string what = std::string(m.accel ? "accel " : "") + (m.early ? "early " : "")
                + (tarn ? "tarn" : "plain head change");
            EXPECT_TRUE(c.sim.firstError.isEmpty()) << what;
            EXPECT_NEAR(c.sim.totalE, plain.sim.totalE, 1e-3) << what;
            EXPECT_EQ(c.sim.toolsUsed, plain.sim.toolsUsed) << what;
            EXPECT_EQ(c.sim.state.x, plain.sim.state.x) << what;
            EXPECT_EQ(c.sim.state.y, plain.sim.state.y) << what;
            EXPECT_EQ(c.sim.state.z, plain.sim.state.z) << what;
            EXPECT_EQ(text.count("G92 E0"), plainText.count("G92 E0")) << what;
            // Every point of the direct form is visited, in order (the collected form adds points between).
            int next = 0;
            for (const V3f& q : c.points)
                if (next < plain.points.size() && q == plain.points[next])
                    ++next;
            EXPECT_EQ(next, plain.points.size()) << what;
        }
    }
}

TEST_F(LayerTest, RaftLayersAndTheFirstObjectLayer)
{
    noMinimumTimes();
    p.FirstLayerTemperature = 1.1f;
    p.DisplayPercentage = true;
    p.TravelHeight = 0;
    job.currentHead = 7; // whatever the previous job left: layer index 0 starts without a head
    auto line = [] {
        return PolyLines {path(SegType::Raft, {{10, 10}, {20, 10}}), path(SegType::Raft, {{20, 50}, {30, 50}}, 1)};
    };
    // Raft layer 0: first layer (units, first-layer travel speed, temperature override), lift by 2 mm.
    QByteArray r0 = makeGCodeLayer(p, 0, 100, *std::make_unique<PolyLines>(line()), job, 0, 0, 2, 0.25f, 0, &headPos,
        nullptr, zOut, heights, headPrep, 1, 30);
    EXPECT_TRUE(r0.startsWith(kHyphens + "; Raft Layer #0\r\n" + kHyphens + "M109 S237 ;set temp override (wait)\r\n"
        + "M106 S0 ;turn off fan\r\nG21 ; mm\r\nG90 ; abs\r\nG92 E0 ;reset extr\r\nM73 S0\r\n"))
        << r0.constData();
    EXPECT_EQ(zOut, 0.2f);
    // With TravelHeight 0 only the first far travel of a raft layer lifts (by 2 mm).
    EXPECT_TRUE(r0.contains("G0 F600 Z2.200\r\nG0 X10.000 Y10.000 F5400\r\nG0 F600 Z0.200\r\n")) << r0.constData();
    EXPECT_TRUE(r0.contains("G0 F3000 E-0.66740\r\nG0 X20.000 Y50.000 F5400\r\n")) << r0.constData();
    EXPECT_EQ(r0.count("Z2.200"), 1);
    EXPECT_TRUE(r0.contains(" F1800\r\n")); // raft speed 30 mm/s
    // Raft layer 1: not a first layer.
    QByteArray r1 = makeGCodeLayer(p, 0, 100, *std::make_unique<PolyLines>(line()), job, 0.2f, 1, 2, 0.25f, 0, &headPos,
        nullptr, zOut, heights, headPrep, 1, 30);
    EXPECT_FALSE(r1.contains("G21"));
    EXPECT_FALSE(r1.contains("M109"));
    EXPECT_FALSE(r1.contains("M106"));
    EXPECT_TRUE(r1.contains("M73 S0\r\n"));
    EXPECT_NEAR(zOut, 0.4f, 1e-6);
    // Object layer 0 above the raft: units and first-layer speeds again, no override; z = raft + entry + raise.
    p.ZAdjust = 0.05f;
    QByteArray o0 = layer(0, {path(SegType::Perimeter, {{10, 10}, {20, 10}})});
    QByteArray o0raft = makeGCodeLayer(p, 0, 100,
        *std::make_unique<PolyLines>(PolyLines {path(SegType::Perimeter, {{10, 10}, {20, 10}})}), job, 0.4f, -1, 2,
        0.25f, 0, &headPos, nullptr, zOut, heights, headPrep, 1, 1);
    EXPECT_NEAR(zOut, 0.4f + 0.2f + 0.25f + 0.05f, 1e-6);
    EXPECT_TRUE(o0raft.contains("G21 ; mm\r\nG90 ; abs\r\nG92 E0 ;reset extr\r\nM73 S1\r\n")) << o0raft.constData();
    EXPECT_FALSE(o0raft.contains("M109"));
    EXPECT_TRUE(o0.contains("M109 S237")); // without a raft the override belongs to object layer 0
}

TEST_F(LayerTest, VaseMode)
{
    noMinimumTimes();
    p.VaseMode = p.Spiralize = true;
    p.HShellCntBottom = 3;
    auto lines = [] {
        return PolyLines {path(SegType::Perimeter, {{10, 10}, {30, 10}, {30, 30}, {10, 30}}),
            path(SegType::Travel, {{10, 30}, {50, 50}})};
    };
    // Below the spiral the perimeter is closed by its last point in front.
    PolyLines below = lines();
    layerOf(1, below);
    EXPECT_EQ(below[0].p.count(), 5);
    EXPECT_EQ(below[0].p[0], V2f(10, 30));
    // From layer 3 the path rises by one layer height over its length and travels are dropped.
    headPos = V2f(10, 10);
    PolyLines spiralLines = lines();
    QByteArray text = layerOf(3, spiralLines);
    EXPECT_EQ(spiralLines[0].p.count(), 4);
    EXPECT_TRUE(text.contains("G1 X30.000 Y10.000 Z0.767 E")) << text.constData();
    EXPECT_TRUE(text.contains("G1 X10.000 Y30.000 Z0.900 E")) << text.constData();
    EXPECT_FALSE(text.contains("X50.000"));
    // From layer 4 each perimeter starts where the same wall ended in the layer below.
    PolyLines later = lines();
    layerOf(4, later);
    EXPECT_EQ(later[0].p.count(), 5);
    EXPECT_EQ(later[0].p[0], V2f(10, 30));
}

// A raft holds to the bed: with no bottom layers under a spiral, its layers (index 0 like object layer 0) are still
// written as without spiral, flat, with their travels, on either head.
TEST_F(LayerTest, VaseModeLeavesTheRaftFlat)
{
    noMinimumTimes();
    p.VaseMode = true;
    p.HShellCntBottom = 0;
    printer.dualExtruder = true;
    printer.dualMode = 0;
    auto raft = [&](bool spiral, int raftIndex, int head) {
        p.Spiralize = spiral;
        job.currentHead = 0;
        headPos = V2f(10, 10);
        PolyLines lines {path(SegType::Raft, {{10, 10}, {40, 10}, {40, 40}}, 0, head),
            path(SegType::Travel, {{40, 40}, {60, 40}, {60, 10}}, 0, head),
            path(SegType::Raft, {{60, 10}, {90, 10}, {90, 40}}, 0, head)};
        return makeGCodeLayer(p, 0, 100, lines, job, 0.3f * raftIndex, raftIndex, 3, p.RaiseFirstObjectLayer, 0,
            &headPos, nullptr, zOut, heights, headPrep, 1, 30);
    };
    for (int raftIndex : {0, 2})
        for (int head : {0, 1}) {
            SCOPED_TRACE("raft layer " + std::to_string(raftIndex) + ", head " + std::to_string(head + 1));
            const QByteArray flat = raft(false, raftIndex, head);
            EXPECT_EQ(raft(true, raftIndex, head), flat);
            EXPECT_TRUE(flat.contains("X60.000 Y10.000")) << "the travel's own way: " << flat.constData();
        }
}

// A spiral layer of two islands: each wall starts from where it ended in the layer below, never with a line drawn
// from the other island, and the head travels between them above what it has just laid, never lower than it
// stands (the first wall's seam gap climbs on without plastic).
TEST_F(LayerTest, SpiralWallsOfTwoIslandsJoinOnlyThemselves)
{
    noMinimumTimes();
    p.VaseMode = p.Spiralize = true;
    p.HShellCntBottom = 3;
    p.TravelHeight = 0;
    auto squares = [] {
        PolyLines layer {path(SegType::Perimeter, {{10, 10}, {30, 10}, {30, 30}, {10, 30}, {10, 20}}, 0),
            path(SegType::Travel, {{10, 20}, {110, 10}}, 1),
            path(SegType::Perimeter, {{110, 10}, {130, 10}, {130, 30}, {110, 30}}, 1)};
        layer[0].w = {1, 1, 1, 1, 0};
        return layer;
    };
    for (bool variable : {false, true}) {
        SCOPED_TRACE(variable ? "variable layer height" : "one layer height");
        p.VLHEnabled = variable;
        PolyLines first = squares();
        layerOf(3, first);
        PolyLines lines = squares();
        const QByteArray text = layerOf(4, lines);
        EXPECT_EQ(lines[0].p[0], V2f(10, 20));
        EXPECT_EQ(lines[2].p[0], V2f(110, 30));

        GCodeSim sim;
        const GCodeStream states = simulateText(sim, text);
        ASSERT_TRUE(sim.firstError.isEmpty()) << sim.firstError.toStdString();
        auto islandOf = [](const GCodeState& s) { return s.x < 70 ? 0 : 1; };
        float laidZ = 0, stoodZ = 0; // where the nozzle last laid plastic, and the highest it stood since
        int strokes = 0, across = 0;
        for (int i = 1; i < states.size(); ++i) {
            const GCodeState &a = states[i - 1], &b = states[i];
            if (a.x == b.x && a.y == b.y)
                continue;
            EXPECT_GE(b.e, a.e) << "filament pulled back along a move: " << b.dump().toStdString();
            if (b.e > a.e) {
                ++strokes;
                EXPECT_EQ(islandOf(a), islandOf(b)) << "a line drawn across: " << b.dump().toStdString();
                laidZ = stoodZ = b.z;
            } else {
                EXPECT_GE(b.z, laidZ) << "a travel below what was just laid: " << b.dump().toStdString();
                across += islandOf(a) != islandOf(b);
                if (islandOf(a) != islandOf(b))
                    EXPECT_GE(b.z, stoodZ) << "a lift that lowers the nozzle: " << b.dump().toStdString();
                stoodZ = std::max(stoodZ, b.z);
            }
        }
        EXPECT_EQ(strokes, 8) << text.constData();
        EXPECT_EQ(across, 1) << text.constData();
    }
}

// With variable layer heights a spiral layer climbs by its own thickness from where the layer below ended, and lays
// what it climbs over: from the thickness the layer below climbed to its own.
TEST_F(LayerTest, VaseModeWithVariableHeights)
{
    noMinimumTimes();
    p.VaseMode = p.Spiralize = true;
    p.HShellCntBottom = 3;
    heights = {0.2f, 0.4f, 0.6f, 0.8f, 0.85f, 0.9f, 1.0f};
    auto square = [] { return PolyLines {path(SegType::Perimeter, {{10, 10}, {30, 10}, {30, 30}, {10, 30}})}; };
    auto lastE = [](const QByteArray& text) {
        const int at = text.lastIndexOf(" E");
        return text.mid(at + 2, text.indexOf("\r\n", at) - at - 2).toDouble();
    };
    struct Row
    {
        int layer;
        std::vector<const char*> zs; // the heights its perimeter reaches, in order
    };
    const Row rows[] = {
        {3, {"Z0.767", "Z0.833", "Z0.900"}}, // the first spiral layer: half its 0.2 mm either side of its top
        {4, {"Z0.917", "Z0.933", "Z0.950"}}, // 0.05 mm, from where layer 3 ended
        {5, {"Z0.967", "Z0.983", "Z1.000"}}, {6, {"Z1.033", "Z1.067", "Z1.100"}}, // 0.1 mm
    };
    double e[2] = {};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.layer);
        headPos = V2f(10, 10);
        wallEnds = {{0, headPos}}; // the wall below ended where this one starts
        p.VLHEnabled = true;
        PolyLines lines = square();
        const QByteArray text = layerOf(row.layer, lines);
        int from = 0;
        for (const char* z : row.zs) {
            const int at = text.indexOf(z, from);
            EXPECT_GT(at, from) << z << " in " << text.constData();
            from = std::max(from, at);
        }
        if (row.layer == 4) {
            e[0] = lastE(text);
            p.VLHEnabled = false;
            headPos = V2f(10, 10);
            wallEnds = {{0, headPos}};
            PolyLines uniform = square();
            e[1] = lastE(layerOf(row.layer, uniform));
        }
    }
    // Layer 4 lays 0.2 mm growing to 0.05 mm over the way, 0.125 mm on average, where its own 0.05 mm laid less.
    EXPECT_NEAR(e[0] / e[1], 0.125 / 0.05, 0.01);
}
