// The heating of whole jobs: the lines that switch heaters on in the start block (and in the layers) and
// off in the end block, for the temperature flags a user may uncheck. A head whose temperature is off is
// never heated by the slicer; every head that printed, and every heater any line of the file set above 0,
// is switched off at the end unless "Leave the heat on" is set.

#include "bench/engine/meshfaces.h"
#include "bench/engine/scalescenes.h"
#include "enginetest.h"
#include "slicer/engine/GCodeFeed.h"
#include "slicer/engine/Slice.h"
#include "slicer/geometry/Workers.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"

#include <gtest/gtest.h>

#include <QList>
#include <QRectF>

#include <cmath>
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

// The whole G-code of a job sliced on two threads; empty when the job did not finish.
QByteArray jobGCode(SliceScene& scene, const SlicerParams& params, const PrinterPreset& preset)
{
    parallelSetup(2, QThread::NormalPriority);
    GCodeChunks chunks;
    const bool done = slice(nullptr, &chunks, scene, params, preset, {}, AccelSettings());
    parallelSetup(0, QThread::NormalPriority);
    QByteArray gcode;
    if (done)
        for (const auto& chunk : chunks)
            gcode += chunk.second;
    return gcode;
}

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

    const QByteArray gcode = jobGCode(scene, params, preset);
    ASSERT_FALSE(gcode.isEmpty());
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

// Whether a head is hot whenever it draws: the file is played as a printer would take it (the selected
// head, each head's target and the target it was last waited for), and every extruding move is checked
// against the heads that lay plastic with it.
struct DrawTemps
{
    QList<double> firstDraw {0, 0}; // each head's target at its first extruding move; 0: the head never drew
    std::string fault; // the first move of a head below its working temperature or not waited for
    bool allOff = true; // every heater's target is 0 at the end of the file
};

DrawTemps playHeating(const QByteArray& gcode, const SlicerParams& p, int dualMode)
{
    DrawTemps r;
    double target[2] = {0, 0}, waited[2] = {0, 0}, bed = 0, e = 0;
    bool drew[2] = {false, false};
    int tool = 0, lineNo = 0;
    const bool copies = dualMode == 2 || dualMode == 3;
    auto word = [](const QByteArray& cmd, char letter, double* v) {
        for (const QByteArray& w : cmd.split(' '))
            if (w.size() > 1 && w[0] == letter) {
                bool ok = false;
                *v = w.mid(1).toDouble(&ok);
                return ok;
            }
        return false;
    };
    for (const QByteArray& raw : gcode.split('\n')) {
        ++lineNo;
        const QByteArray cmd = raw.left(raw.indexOf(';') < 0 ? raw.size() : raw.indexOf(';')).trimmed();
        double v = 0;
        if (cmd.startsWith('T')) {
            tool = cmd.mid(1, 1).toInt();
            if (word(cmd, 'S', &v) && v > 0)
                target[tool] = v;
        } else if (cmd.startsWith("M104 ") || cmd.startsWith("M109 ")) {
            const int head = word(cmd, 'T', &v) ? int(v) : tool;
            if (word(cmd, 'S', &v)) {
                target[head] = v;
                if (cmd.startsWith("M109"))
                    waited[head] = v;
            }
        } else if (cmd.startsWith("M140 ") || cmd.startsWith("M190 ")) {
            if (word(cmd, 'S', &v))
                bed = v;
        } else if (cmd.startsWith("G92") && word(cmd, 'E', &v)) {
            e = v;
        } else if ((cmd.startsWith("G1 ") || cmd.startsWith("G0 ")) && word(cmd, 'E', &v)) {
            const bool extrudes = v > e + 1e-6;
            e = v;
            if (!extrudes)
                continue;
            for (int h = 0; h < 2; ++h) {
                if (!(h == tool || (copies && tool == 0)))
                    continue;
                if (!drew[h])
                    r.firstDraw[h] = target[h];
                drew[h] = true;
                const bool on = h == 0 ? p.HeadTempEnabled : p.Head2TempEnabled;
                const bool wait = h == 0 ? p.HeadTempWait : p.Head2TempWait;
                const double working = h == 0 ? p.HeadTemp : p.Head2Temp;
                const double first = working * p.FirstLayerTemperature;
                const double low = std::min(working, first) - 0.5;
                const bool atWorking = std::abs(target[h] - working) < 0.01 || std::abs(target[h] - first) < 0.51;
                if (on && r.fault.empty() && (!atWorking || (wait && waited[h] < low)))
                    r.fault = "head " + std::to_string(h + 1) + " draws at " + std::to_string(int(target[h]))
                        + " (waited for " + std::to_string(int(waited[h])) + ") on line " + std::to_string(lineNo);
            }
        }
    }
    r.allOff = target[0] == 0 && target[1] == 0 && bed == 0;
    return r;
}

// Whether the raft reaches under the whole model: every extruding move outside the raft lies within the box of
// the raft's extruding moves (a raft cut from an empty first layer covers no more than the head-change pillar).
bool raftSpansModel(const QByteArray& gcode)
{
    QRectF raft, model;
    double x = 0, y = 0, e = 0;
    bool inRaft = false;
    for (const QByteArray& raw : gcode.split('\n')) {
        if (raw.startsWith(";segType:"))
            inRaft = raw.trimmed() == ";segType:Raft";
        const QByteArray cmd = raw.left(raw.indexOf(';') < 0 ? raw.size() : raw.indexOf(';')).trimmed();
        if (!(cmd.startsWith("G0 ") || cmd.startsWith("G1 ") || cmd.startsWith("G92 ") || cmd.startsWith('T')))
            continue;
        bool extrudes = false;
        for (const QByteArray& w : cmd.split(' ')) {
            const double v = w.mid(1).toDouble();
            if (w.startsWith('X')) {
                x = v;
            } else if (w.startsWith('Y')) {
                y = v;
            } else if (w.startsWith('E')) {
                extrudes = !cmd.startsWith("G92") && v > e + 1e-6;
                e = v;
            }
        }
        if (extrudes)
            (inRaft ? raft : model) |= QRectF(x, y, 1e-3, 1e-3);
    }
    return !raft.isEmpty() && raft.contains(model);
}

enum class Shape {
    Box, // a 6 mm square box, 2 mm high
    Torus, // a torus lying flat: its rounded bottom leaves a thin first layer nothing to draw
    TorusOnHead2, // the torus, printed by head 2
    TorusPair, // a torus on each head
    BarPlate, // a plate on support bars
};

struct HotCase
{
    const char* name;
    int dualMode; // -1: a one-head printer
    Shape shape;
    bool raft; // a raft under the model
    int startupExtrude; // mm
    std::function<void(SlicerParams&)> change;
    QList<double> firstDraw; // each head's target at its first extruding move; 0: the head never draws
};

void PrintTo(const HotCase& c, std::ostream* os) { *os << c.name; }

class HeadsHotWhenTheyDraw : public ::testing::TestWithParam<HotCase>
{
};

TEST_P(HeadsHotWhenTheyDraw, EveryHeadDrawsAtItsWorkingTemperatureAndEndsOff)
{
    const HotCase& c = GetParam();
    SliceScene scene;
    std::unique_ptr<Faces> mesh;
    switch (c.shape) {
    case Shape::Box:
        mesh = std::make_unique<Faces>(boxMesh({-3, 0, -3}, {3, 2, 3}));
        scene.objects.append(sceneObject(mesh.get(), 1));
        break;
    case Shape::Torus:
    case Shape::TorusOnHead2:
    case Shape::TorusPair:
        mesh = modelFaces(torus(6, 1.5f, 24, 16));
        scene.objects.append(sceneObject(mesh.get(), 1, c.shape == Shape::TorusOnHead2 ? 1 : 0));
        if (c.shape == Shape::TorusPair) {
            scene.objects.append(sceneObject(mesh.get(), 2, 1));
            scene.objects.back().matrix.e[12] = 20;
        }
        break;
    case Shape::BarPlate:
        mesh = std::make_unique<Faces>();
        scalescenes::barPlate(scene, *mesh, 2);
        break;
    }
    PrinterPreset preset = scalescenes::tallBed(100);
    preset.dualExtruder = c.dualMode >= 0;
    preset.dualMode = std::max(c.dualMode, 0);
    SlicerParams params;
    params.SkirtEnable = false;
    params.LayerHeight = 0.4f;
    params.FirstLayerHeight = 0.4f;
    params.RaftEnable = c.raft;
    params.StartupExtrude = c.startupExtrude;
    c.change(params);

    const QByteArray gcode = jobGCode(scene, params, preset);
    ASSERT_FALSE(gcode.isEmpty());
    const DrawTemps t = playHeating(gcode, params, c.dualMode);
    EXPECT_EQ(t.firstDraw, c.firstDraw);
    EXPECT_EQ(t.fault, "");
    EXPECT_EQ(t.allOff, !params.LeaveTheHeatOn);
    if (!params.HeadTempWait && !params.Head2TempWait) {
        EXPECT_FALSE(gcode.contains("M109")) << "a head waited for with its wait off";
    }
    // Layer 0 keeps its opening lines, whatever it draws, and a raft is laid.
    EXPECT_TRUE(gcode.contains("G21 ; mm\r\nG90 ; abs\r\n"));
    EXPECT_EQ(gcode.contains(";segType:Raft"), params.RaftEnable);
    if (params.RaftEnable) {
        EXPECT_TRUE(raftSpansModel(gcode)) << "the raft leaves part of the model in the air";
    }
}

// A first layer thinner than the layers above: the torus's rounded bottom gives it nothing.
void thinFirstLayer(SlicerParams& p)
{
    p.LayerHeight = 0.2f;
    p.FirstLayerHeight = 0.1f;
}
void raftOnHead2(SlicerParams& p)
{
    thinFirstLayer(p);
    p.RaftHead = 1;
}
void noChange(SlicerParams&) { }
void standby(SlicerParams& p) { p.HeadStandbyEnabled = p.Head2StandbyEnabled = true; }
// Two working temperatures apart, and a first layer at 90 % of each: 180 and 207.
void firstLayerTemps(SlicerParams& p)
{
    p.HeadTemp = 200;
    p.Head2Temp = 230;
    p.FirstLayerTemperature = 0.9f;
}

const HotCase kHotCases[] = {
    // Support mode, a raft by head 1 under a model by head 2 that needs no support: both heads print.
    {"SupportModeRaft", 1, Shape::Box, true, 0, noChange, {215, 215}},
    // ... with the heads heated first, without early heating, over the user's own lower heating; and with
    // "Leave the heat on".
    {"SupportModeRaftHeadFirstUserHeader", 1, Shape::Box, true, 0,
        [](SlicerParams& p) {
            p.HeatingOrder = 1;
            p.HeatUpSimultaneously = false;
            p.GCodeHeader = "M104 T0 S150\nM104 T1 S150";
        },
        {215, 215}},
    {"SupportModeRaftLeaveTheHeatOn", 1, Shape::Box, true, 0, [](SlicerParams& p) { p.LeaveTheHeatOn = true; },
        {215, 215}},
    // The same with the supports and the raft on head 2 and the model on head 1.
    {"SupportModeRaftOnHead2", 1, Shape::Box, true, 0, [](SlicerParams& p) { p.DualHeadSupportHead = p.RaftHead = 1; },
        {215, 215}},
    // ... as a spiral vase.
    {"SupportModeRaftSpiral", 1, Shape::Box, true, 0,
        [](SlicerParams& p) {
            p.VaseMode = p.Spiralize = true;
            p.HShellCntBottom = 1;
        },
        {215, 215}},
    // ... with variable layer height.
    {"SupportModeRaftVariableLayers", 1, Shape::Box, true, 0, [](SlicerParams& p) { p.VLHEnabled = true; }, {215, 215}},
    // An empty layer 0 in backup mode: head 1 still heated before it draws.
    {"BackupModeEmptyLayer0", 4, Shape::Torus, false, 0, thinFirstLayer, {215, 0}},
    // An empty layer 0 in support mode: the model's head is heated.
    {"SupportModeEmptyLayer0", 1, Shape::Torus, false, 0, thinFirstLayer, {0, 215}},
    // An empty layer 0 under a raft: the raft is laid under the first layer that draws.
    {"OneHeadEmptyLayer0Raft", -1, Shape::Torus, true, 0, thinFirstLayer, {215, 0}},
    // ... in Dual Extruder Mode, where each head's objects are sliced apart and merged: the raft's head is heated
    // and lays it under the first layer that draws, whichever heads print the models.
    {"DualModeEmptyLayer0Raft", 0, Shape::Torus, true, 0, thinFirstLayer, {215, 0}},
    {"DualModeEmptyLayer0RaftOnHead2", 0, Shape::Torus, true, 0, raftOnHead2, {215, 215}},
    {"DualModeEmptyLayer0RaftModelOnHead2", 0, Shape::TorusOnHead2, true, 0, thinFirstLayer, {215, 215}},
    {"DualModeEmptyLayer0RaftAllOnHead2", 0, Shape::TorusOnHead2, true, 0, raftOnHead2, {0, 215}},
    {"DualModeEmptyLayer0RaftBothHeads", 0, Shape::TorusPair, true, 0, thinFirstLayer, {215, 215}},
    {"DualModeEmptyLayer0RaftBothHeadsOnHead2", 0, Shape::TorusPair, true, 0, raftOnHead2, {215, 215}},
    // Standby in parallel, mirror and backup modes: no head change ever raises the heads, so they print hot.
    {"ParallelModeStandby", 2, Shape::Box, false, 0, standby, {215, 215}},
    {"MirrorModeStandby", 3, Shape::Box, false, 0, standby, {215, 215}},
    {"BackupModeStandby", 4, Shape::Box, false, 0, standby, {215, 0}},
    // A one-head profile that kept the standby flag.
    {"OneHeadStandby", -1, Shape::Box, false, 0,
        [](SlicerParams& p) {
            p.HeadStandbyEnabled = true;
            p.HeadStandby = 150;
        },
        {215, 0}},
    // Standby 0 with a long start-up extrusion: the prime is not pushed through a cold nozzle.
    {"ParallelModeStandby0Prime", 2, Shape::Box, false, 100,
        [](SlicerParams& p) {
            standby(p);
            p.HeadStandby = p.Head2Standby = 0;
        },
        {215, 215}},
    // Support mode with standby and a start-up extrusion: the heads are primed hot, then raised as they print.
    {"SupportModeStandbyPrime", 1, Shape::BarPlate, false, 10, standby, {215, 215}},
    // Parallel mode with a start-up extrusion and a first-layer temperature: each head gets its own values.
    {"ParallelModePrimeFirstLayerTemp", 2, Shape::Box, false, 10, firstLayerTemps, {200, 230}},
    {"MirrorModeFirstLayerTemp", 3, Shape::Box, false, 0, firstLayerTemps, {180, 207}},
    // Unchanged: support mode with support bars heats both heads; their wait off is not waited for.
    {"SupportModeBars", 1, Shape::BarPlate, false, 0, noChange, {215, 215}},
    {"SupportModeBarsNoWait", 1, Shape::BarPlate, false, 0,
        [](SlicerParams& p) { p.HeadTempWait = p.Head2TempWait = false; }, {215, 215}},
    // Unchanged: in Dual Extruder Mode the raft's head counts as used.
    {"DualModeRaftOnHead2", 0, Shape::Box, true, 0, [](SlicerParams& p) { p.RaftHead = 1; }, {215, 215}},
    // Unchanged: one head without standby.
    {"OneHeadDefault", -1, Shape::Box, false, 0, noChange, {215, 0}},
};

INSTANTIATE_TEST_SUITE_P(Jobs, HeadsHotWhenTheyDraw, ::testing::ValuesIn(kHotCases),
    [](const ::testing::TestParamInfo<HotCase>& info) { return std::string(info.param.name); });

} // namespace
