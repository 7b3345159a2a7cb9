// The heating of whole jobs: the lines that switch heaters on in the start block (and in the layers) and
// off in the end block, for the temperature flags a user may uncheck. A head whose temperature is off is
// never heated by the slicer; every head that printed, and every heater any line of the file set above 0,
// is switched off at the end unless "Leave the heat on" is set.

#include "enginetest.h"
#include "slicer/engine/GCodeFeed.h"
#include "slicer/engine/Slice.h"
#include "slicer/geometry/Workers.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct HeatingCase
{
    const char* name;
    bool twoHeads; // a two-head printer in dual-head mode 0
    bool secondHeadPrints; // with twoHeads: a box on head 1 as well
    std::function<void(SlicerParams&)> change;
    std::vector<std::string> heatLines; // every heater line of the file, in file order
};

// Every line that sets a heater: M104, M109 (heads), M140, M190 (bed).
std::vector<std::string> heaterLines(const QByteArray& gcode)
{
    std::vector<std::string> lines;
    for (const QByteArray& l : gcode.split('\n')) {
        const QByteArray t = l.trimmed();
        if (t.startsWith("M104") || t.startsWith("M109") || t.startsWith("M140") || t.startsWith("M190"))
            lines.push_back(t.toStdString());
    }
    return lines;
}

void PrintTo(const HeatingCase& c, std::ostream* os) { *os << c.name; }

class Heating : public ::testing::TestWithParam<HeatingCase>
{
};

TEST_P(Heating, StartAndEndBlocksHeatAndSwitchOffTheRightHeaters)
{
    const HeatingCase& c = GetParam();
    const Faces box = boxMesh({-3, 0, -3}, {3, 2, 3});
    SliceScene scene;
    scene.objects.append(sceneObject(&box, 1, 0));
    if (c.twoHeads && c.secondHeadPrints) {
        scene.objects.append(sceneObject(&box, 2, 1));
        scene.objects.back().matrix.e[12] = 20;
    }
    PrinterPreset preset;
    preset.width = preset.depth = 200;
    preset.height = 180;
    preset.dualExtruder = c.twoHeads;
    preset.dualMode = 0;
    SlicerParams params;
    c.change(params);

    parallelSetup(2, QThread::NormalPriority);
    GCodeChunks chunks;
    const bool done = slice(nullptr, &chunks, scene, params, preset, {}, AccelSettings());
    parallelSetup(0, QThread::NormalPriority);
    ASSERT_TRUE(done);
    QByteArray gcode;
    for (const auto& chunk : chunks)
        gcode += chunk.second;
    EXPECT_EQ(heaterLines(gcode), c.heatLines);
}

const std::string bedWait = "M190 S60 ;set bed temp (wait)";
const std::string headOff = "M104 S0 ;turn off head heater";
const std::string head1Off = "M104 T0 S0 ;turn off head 1 heater";
const std::string head2Off = "M104 T1 S0 ;turn off head 2 heater";
const std::string bedOff = "M140 S0 ;turn off bed heater";

const HeatingCase kHeatingCases[] = {
    // Every temperature on: heads on early, bed with wait, heads with wait; all off at the end.
    {"OneHeadDefault", false, false, [](SlicerParams&) {},
        {"M104 S215 ;set head temp (no wait)", bedWait, "M109 S215 ;set head temp (wait)", headOff, bedOff}},
    // "Head Temperature" unchecked: the slicer never heats the head, yet the head that printed goes off.
    {"OneHeadTempOff", false, false, [](SlicerParams& p) { p.HeadTempEnabled = false; }, {bedWait, headOff, bedOff}},
    // "Head 2 Temperature" unchecked with both heads printing: head 2 is not heated, both go off.
    {"TwoHeadsHead2Off", true, true, [](SlicerParams& p) { p.Head2TempEnabled = false; },
        {"M104 T0 S215 ;set head temp 1 (no wait)", bedWait, "M109 T0 S215 ;set head temp 1 (wait)", head1Off, head2Off,
            bedOff}},
    // Both heads unchecked, bed on: only the bed is heated.
    {"TwoHeadsBothOffBedOn", true, true, [](SlicerParams& p) { p.HeadTempEnabled = p.Head2TempEnabled = false; },
        {bedWait, head1Off, head2Off, bedOff}},
    // The user heats the head in the start G-code instead: that line stays, the head goes off at the end.
    {"UserStartGCodeHeatsHeadWithTempOff", false, false,
        [](SlicerParams& p) {
            p.HeadTempEnabled = false;
            p.GCodeHeader = "M109 S200 ;own heat-up";
        },
        {"M109 S200 ;own heat-up", bedWait, headOff, bedOff}},
    // The user's start G-code heats head 2, whose temperature is off and which does not print.
    {"UserStartGCodeHeatsIdleHead2", true, false,
        [](SlicerParams& p) {
            p.Head2TempEnabled = false;
            p.GCodeHeader = "M104 T1 S200 ;own heat-up";
        },
        {"M104 T1 S200 ;own heat-up", "M104 T0 S215 ;set head temp 1 (no wait)", bedWait,
            "M109 T0 S215 ;set head temp 1 (wait)", head1Off, head2Off, bedOff}},
    // A layer script heats the head whose temperature is off.
    {"LayerScriptHeatsHeadWithTempOff", false, false,
        [](SlicerParams& p) {
            p.HeadTempEnabled = false;
            p.LayerScript = "if (layerIdx == 2) setHeadTemp(205);";
        },
        {bedWait, "M104 S205 ;set head temp, noWait", headOff, bedOff}},
    // "Leave the heat on": no heater goes off, not even one the user's start G-code heated.
    {"LeaveTheHeatOn", false, false,
        [](SlicerParams& p) {
            p.HeadTempEnabled = false;
            p.LeaveTheHeatOn = true;
            p.GCodeHeader = "M109 S200 ;own heat-up";
        },
        {"M109 S200 ;own heat-up", bedWait}},
};

INSTANTIATE_TEST_SUITE_P(Jobs, Heating, ::testing::ValuesIn(kHeatingCases),
    [](const ::testing::TestParamInfo<HeatingCase>& info) { return std::string(info.param.name); });

} // namespace
