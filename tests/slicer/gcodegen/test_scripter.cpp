/*
 * Runs small layer scripts through a Scripter and checks the lines they queue and the errors they
 * leave. A script is set first and then evaluated for a layer index and height, after which
 * pendingLines holds that run's output. Errors behave differently: they pile up across runs until
 * clearErrors is called, so the tests count them on one object or take a fresh one.
 */
#include "slicer/gcodegen/Scripter.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Runs one evaluation of the script and returns the pending lines joined by "|".
QByteArray runOnce(Scripter& s, const char* script, int layer = 0, float z = 0.3f)
{
    s.setProgram(script);
    s.evalLayerScript(layer, z);
    return s.pendingLines.join('|');
}

} // namespace

TEST(Scripter, EndlessLoopIsStoppedByTheTimeLimit)
{
    Scripter s;
    s.setTimeLimit(200);
    runOnce(s, "addLine('a'); while (true) {}");
    ASSERT_EQ(s.errors().size(), 1);
    EXPECT_TRUE(s.errors()[0].contains("time limit")) << s.errors()[0].toStdString();
    // What the script queued before it was stopped is kept.
    EXPECT_EQ(s.pendingLines.join('|'), "a");
    // The engine is usable again afterwards.
    EXPECT_EQ(runOnce(s, "pause()"), "G197 ;pause Orvex");
    EXPECT_EQ(s.errors().size(), 1);
}

TEST(Scripter, FunctionsAndGlobals)
{
    // The fan's percentage is scaled to 0..255 and rounded, so 50 gives 127.5 and then 128,
    // whereas the bed temperature 60.7 is cut to 60. The height prints with a long tail because
    // the float 0.3 is widened to a double.
    struct Case
    {
        const char* script;
        const char* lines;
    } cases[] = {
        {"setFan(50)", "M106 S128 ;set fan speed"},
        {"setFan(100); setFan(0)", "M106 S255 ;set fan speed|M106 S0 ;set fan speed"},
        {"pause()", "G197 ;pause Orvex"},
        {"setBedTemp(60.7); setHeadTemp(215)", "M140 S60 ;set bed temp, noWait|M104 S215 ;set head temp, noWait"},
        {"addLine()", "undefined"},
        {"addLine('z=' + z + ' idx=' + layerIdx + ' cnt=' + layerCnt + ' raft=' + raftLayerCnt + '/' + raftHeight)",
            "z=0.30000001192092896 idx=0 cnt=7 raft=0/0"},
        {"addFooter('end')", ""},
        {"if (zPassed(0.2)) addLine('a'); if (zPassed(0.4)) addLine('b')", "a"},
    };
    for (const Case& c : cases) {
        Scripter s;
        s.layerCnt = 7;
        EXPECT_EQ(runOnce(s, c.script), QByteArray(c.lines)) << c.script;
        EXPECT_TRUE(s.errors().isEmpty()) << c.script << s.errors().join(";").toStdString();
    }
    // Footer lines go to a list of their own, which the table above can't show: there the same
    // script just yields no pending lines.
    Scripter s;
    runOnce(s, "addFooter('end')");
    EXPECT_EQ(s.footerLines.join('|'), "end");
}

TEST(Scripter, ZPassedSeesTheLastTwoHeights)
{
    // One object serves all three runs because the previous height is remembered between them: 0.4
    // is passed on going from 0.3 to 0.5.
    Scripter s;
    const char* script = "if (zPassed(0.2)) addLine('a'); if (zPassed(0.4)) addLine('b')";
    EXPECT_EQ(runOnce(s, script, 0, 0.3f), "a");
    EXPECT_EQ(runOnce(s, script, 1, 0.5f), "b");
    EXPECT_EQ(runOnce(s, script, 1, 0.5f), ""); // the same height again passes nothing
}

TEST(Scripter, ErrorsAccumulateForTheJob)
{
    Scripter s;
    // The failing call ends the script, so only the line before it is queued.
    EXPECT_EQ(runOnce(s, "addLine('kept'); setFan(101); addLine('lost')"), "kept");
    ASSERT_EQ(s.errors().size(), 1);
    EXPECT_TRUE(s.errors()[0].startsWith("LayerScript Exception: "));
    EXPECT_TRUE(s.errors()[0].contains("SlicerScript Error: setFan out of range (0..100)"));

    runOnce(s, "setHeadTemp(1000)");
    runOnce(s, "setBedTemp('warm')");
    runOnce(s, "noSuchFunction()");
    runOnce(s, "addLine('fine')");
    ASSERT_EQ(s.errors().size(), 4); // a later good layer clears nothing
    EXPECT_TRUE(s.errors()[1].contains("setHeadTemp out of range (0..400)"));
    EXPECT_TRUE(s.errors()[2].contains("setBedTemp out of range (0..200)"));
    EXPECT_TRUE(s.errors()[3].contains("noSuchFunction"));

    // A syntax error, and a script cut at a zero byte.
    Scripter t;
    runOnce(t, "addLine(");
    EXPECT_EQ(t.errors().size(), 1);
    t.clearErrors();
    EXPECT_EQ(runOnce(t, QByteArray("pause()\0garbage(", 16).constData()), "G197 ;pause Orvex");
    // runOnce takes a plain C string, which already ends at the zero byte. Here setProgram gets
    // all 16 bytes and must stop at the zero itself, or the rest would be a syntax error.
    t.setProgram(QByteArray("pause()\0garbage(", 16));
    t.evalLayerScript(0, 0);
    EXPECT_TRUE(t.errors().isEmpty());
}

TEST(Scripter, CancelStopsWithoutError)
{
    Scripter s;
    bool cancel = false;
    // The flag is captured by reference, so setting it after this call still reaches the test. An
    // empty error list tells a cancelled run from one that hit the time limit.
    s.setCancelTest([&] { return cancel; });
    cancel = true;
    runOnce(s, "for (;;) {}");
    EXPECT_TRUE(s.errors().isEmpty());
}

TEST(Scripter, RunsOnAnotherThreadWithItsTimeLimit)
{
    // Slicing threads are not Qt threads; the engine is made on the GUI thread and used on them.
    Scripter s;
    s.setTimeLimit(100);
    QByteArray lines;
    std::thread worker([&] {
        runOnce(s, "while (true) {}");
        lines = runOnce(s, "setFan(100)");
    });
    // The results are read only after the join, since the worker writes them.
    worker.join();
    EXPECT_EQ(lines, "M106 S255 ;set fan speed");
    ASSERT_EQ(s.errors().size(), 1);
    EXPECT_TRUE(s.errors()[0].contains("time limit"));
}
