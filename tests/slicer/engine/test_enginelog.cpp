// The slicing engine's log: at the default level a slicing job writes nothing; enabled, the gate's lines carry
// the category "zv.slicer.engine".
#include "enginetest.h"
#include "slicer/engine/LayerOutput.h"
#include "slicer/engine/Slice.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"
#include "tests/logcapture.h"

#include <gtest/gtest.h>

namespace {

class EngineLog : public ::testing::Test
{
protected:
    SavedSlicerHooks savedHooks;
    void SetUp() override
    {
        preset.width = 200;
        preset.depth = 200;
        scene.objects.append(sceneObject(&cube, 1));
        defaultSlicerHooks() = SlicerHooks();
        // Each layer's output is one line: the job runs its gate and team without the engine's bodies.
        defaultSlicerHooks().output = [](Slicer& s, int layer) {
            s.LB(layer)->gcode = "G1 Z" + QByteArray::number(layer) + "\r\n";
            s.LB(layer)->gcodeReady.store(true, std::memory_order_release);
        };
    }
    // Slices the 10 mm cube; the logging rules, if any, are set before.
    void sliceCube()
    {
        GCodeChunks chunks;
        EXPECT_TRUE(slice(nullptr, &chunks, scene, params, preset, {}, AccelSettings()));
    }

    Faces cube = boxMesh({-5, 0, -5}, {5, 10, 5});
    SliceScene scene;
    SlicerParams params;
    PrinterPreset preset;
};

TEST_F(EngineLog, DefaultLevelStaysQuiet)
{
    LogCapture log;
    sliceCube();
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
}

TEST_F(EngineLog, DebugLinesCarryTheEnginesCategory)
{
    LogCapture log;
    QLoggingCategory::setFilterRules("zv.slicer.*.debug=true");
    sliceCube();
    const QStringList lines = log.lines();
    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith("zv.slicer.engine debug: SLICING STARTED ON THREAD ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("zv.slicer.engine debug: SLICING FINISHED ON THREAD ")) << lines[1].toStdString();
}

} // namespace
