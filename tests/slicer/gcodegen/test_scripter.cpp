#include "slicer/gcodegen/Scripter.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(s.pendingLines.join('|'), "a");
    // The engine is usable again afterwards.
    EXPECT_EQ(runOnce(s, "pause()"), "G197 ;pause Orvex");
    EXPECT_EQ(s.errors().size(), 1);
}
