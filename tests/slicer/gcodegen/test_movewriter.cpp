/*
 * Checks the exact G-code text a MoveWriter produces, down to field order, decimals and line ends,
 * and how script lines are joined. The writer tests take a freshly reset writer from the fixture,
 * drive it through move calls and compare its text. A direct writer's text is read straight after
 * the calls, while a collected one is flushed first. Unchanged feeds are left out, so the expected
 * text depends on the order of calls and on the state earlier ones left behind.
 */
#include "slicer/gcodegen/MoveWriter.h"
#include "slicer/gcodegen/Scripter.h"
#include "slicer/params/SlicerParams.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

struct MoveWriterTest : ::testing::Test
{
    SlicerParams p;
    MoveWriter direct() const
    {
        MoveWriter w(p, 0);
        w.reset();
        return w;
    }
    MoveWriter collected() const
    {
        MoveWriter w(p, 0);
        w.setCollected(true);
        w.reset();
        return w;
    }
};

// Lines without an F add nothing, so the result lists the feeds written, not one per move.
std::vector<int> feedsOf(const QByteArray& text)
{
    std::vector<int> out;
    QRegularExpression re(" F(\\d+)");
    auto it = re.globalMatch(QString::fromLatin1(text));
    while (it.hasNext())
        out.push_back(it.next().captured(1).toInt());
    return out;
}

} // namespace

TEST_F(MoveWriterTest, DirectLines)
{
    MoveWriter w = direct();
    w.moveZ(600, 0.3f);
    // Same height and feed as before, so no line; the next call changes only the height and gets
    // no F.
    w.moveZ(600, 0.3f);
    w.moveZ(600, 0.5f);
    EXPECT_EQ(w.text(), "G0 F600 Z0.300\r\nG0 Z0.500\r\n");

    w = direct();
    w.travelXY(10, 20.5f, 5400);
    w.moveE(3000, -1);
    EXPECT_EQ(w.text(), "G0 X10.000 Y20.500 F5400\r\nG0 F3000 E-1.00000\r\n");

    w = direct();
    w.moveZ(600, 0.2f);
    w.extrudeXYZ(1, 2, 0.2f, 600, 0.5f); // same z: the XY form
    w.extrudeXYZ(3, 4, 0.4f, 600, 1); // other z: Z between Y and E
    w.extrudeXY(5, 6, 2400, 1); // same e: no E; new feed after E's place
    w.extrudeXY(7, 8, 2400, 123.456789f);
    // Rounds to zero at five decimals and must print without a minus sign.
    w.moveE(2400, -0.000004f);
    EXPECT_EQ(w.text(),
        "G0 F600 Z0.200\r\nG1 X1.000 Y2.000 E0.50000\r\nG1 X3.000 Y4.000 Z0.400 E1.00000\r\n"
        "G1 X5.000 Y6.000 F2400\r\nG1 X7.000 Y8.000 E123.45679\r\nG0 E0.00000\r\n");

    w = direct();
    w.travelXYZ(1, 1, 0.3f, 5400);
    w.travelXYNoFeed(2, 2);
    // The feed is still 5400 from the travel, so no F is written; the last argument of 0 leaves
    // out S.
    w.toolChange(1, 50, 60, 0.2f, 5400, 0);
    // The fraction of 3000.7 is cut off, not rounded up.
    w.toolChange(0, 50, 60, 0.2f, 3000.7f, 215);
    w.setSegType(3);
    w.dwell(7);
    w.resetExtruder();
    EXPECT_EQ(w.text(),
        "G0 X1.000 Y1.000 Z0.300 F5400\r\nG0 X2.000 Y2.000\r\nT1 X50.000 Y60.000 Z0.200\r\n"
        "T0 X50.000 Y60.000 Z0.200 F3000 S215.000\r\n;segType:Loop\r\nG4 S7\r\nG92 E0 ;reset extr\r\n");
}

TEST_F(MoveWriterTest, TravelCommandAndFeeds)
{
    p.UseG1ForTravel = true;
    p.VerticalSpeed = 10.01f; // 600.6 rounds to 601
    MoveWriter w = direct();
    EXPECT_EQ(w.verticalFeed(), 601);
    EXPECT_EQ(w.retractFeed(), 3000);
    w.moveZ(w.verticalFeed(), 1);
    EXPECT_EQ(w.text(), "G1 F601 Z1.000\r\n");
}

TEST_F(MoveWriterTest, CollectedEdgeCases)
{
    MoveWriter w = collected();
    w.flush();
    EXPECT_EQ(w.text(), ""); // one recorded state writes nothing

    w = collected();
    w.resetExtruder();
    w.moveZ(600, 0.3f);
    w.moveZ(600, 0.3f); // records nothing
    w.travelXY(1, 2, 5400);
    w.travelXY(1, 2, 3000); // a new feed alone writes no line
    w.moveE(3000, 0.5f); // same position, larger e: an extruder-only line
    w.setSegType(5);
    // Y stays at 2, so the collected line names only X.
    w.extrudeXY(3, 2, 1200, 1);
    w.flush();
    EXPECT_EQ(w.text(),
        "G92 E0 ;reset extr\r\nG0 Z0.300 F600\r\nG0 X1.000 Y2.000 F5400\r\nG0 F3000 E0.50000\r\n"
        ";segType:Infill\r\nG1 X3.000 E1.00000 F1200\r\n");
    // flush() also ends collecting.
    EXPECT_FALSE(w.isCollected());
}

TEST_F(MoveWriterTest, CollectedKeepsOtherLinesInPlace)
{
    MoveWriter w = collected();
    w.resetExtruder();
    w.moveZ(600, 0.3f);
    w.travelXY(0, 0, 5400);
    w.extrudeXY(10, 0, 1200, 1);
    w.toolChange(1, 20, 0, 0.3f, 5400, 0);
    // Puts the extruder back to 0, so the next move to 1 still writes its E although the last E
    // was 1 too. That move needs F1200 again because the tool change set 5400.
    w.resetExtruder();
    w.extrudeXY(30, 0, 1200, 1);
    w.dwell(2);
    w.flush();
    EXPECT_EQ(w.text(),
        "G92 E0 ;reset extr\r\nG0 Z0.300 F600\r\nG0 X0.000 Y0.000 F5400\r\nG1 X10.000 E1.00000 F1200\r\n"
        "T1 X20.000 Y0.000 Z0.300 F5400\r\nG92 E0 ;reset extr\r\nG1 X30.000 E1.00000 F1200\r\nG4 S2\r\n");
}

TEST_F(MoveWriterTest, AccelerationFeedSteps)
{
    p.AccelEnable = true;
    MoveWriter w = collected();
    w.resetExtruder();
    w.moveZ(600, 0.3f);
    w.travelXY(0, 0, 600);
    // Each ramp step adds 960 mm/min: 600, 1560 and so on to 5400, where the next, 6360, is capped
    // at 6000.
    w.extrudeXY(100, 0, 6000, 5);
    w.flush();
    // The Z move's feed, then the ramp; the two states at full speed share one F.
    std::vector<int> expected = {600, 1560, 2520, 3480, 4440, 5400, 6000, 5400, 4440, 3480, 2520, 1560, 600};
    EXPECT_EQ(feedsOf(w.text()), expected) << w.text().constData();
    EXPECT_TRUE(w.text().endsWith("G1 X100.000 E5.00000 F600\r\n"));
}

TEST(ScriptLists, JoinAndNormalise)
{
    Scripter s;
    EXPECT_EQ(joinScriptLines(s), "");
    s.pendingLines = {"a", "b"};
    EXPECT_EQ(joinScriptLines(s), "a\r\nb\r\n");
    s.pendingLines = {"a\rb"};
    EXPECT_EQ(joinScriptLines(s), "a\r\nb\r\n");
    // With a second entry the carriage return inside the first is dropped; in a lone entry, as
    // above, it splits the line.
    s.pendingLines = {"a\rb", "c"};
    EXPECT_EQ(joinScriptLines(s), "ab\r\nc\r\n");
    s.footerLines = {"end"};
    EXPECT_EQ(joinScriptFooter(s), "end\r\n");
}
