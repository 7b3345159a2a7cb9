// Spiral (vase) prints through the command-line slicer: each layer's wall climbs from where the same head's wall
// ended in the layer below, never through it, by the layer's own thickness, and lays what it climbs over; with
// variable layer height too, on one head and on both heads of Dual Extruder Mode. Each wall joins only itself,
// with several islands, models and the pillar; no move pulls filament back, over a raft too, and no travel runs
// below what was just laid. The raft under a spiral lies flat, as under the same print without spiral.

#include "driver.h"
#include "meshes.h"
#include "modelmoves.h"
#include "slicer/params/SlicerParams.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

// One layer's wall of one head: its perimeter moves.
struct Wall
{
    int start = 0; // micrometres, where its first move starts
    int lowest = 0; // micrometres, the lowest any of its moves reaches
    int top = 0; // micrometres, the highest it reaches
    double length = 0, extruded = 0; // mm, mm of filament
};

struct SpiralJob
{
    const char* name;
    bool variable; // variable layer height on
    bool twoHeads; // Dual Extruder Mode: the sphere on head 1, a block on head 2
    // SHA-1 of the file this print (one wall per head and layer, no raft) has always had: its spiral winds on as it
    // did. Not pinned with variable layer height: its heights' last digits differ from one machine to another.
    QByteArray sameAsBefore = {};
};

TestMesh shifted(TestMesh m, float dx, float dy)
{
    for (auto& t : m.tris)
        for (auto& p : t) {
            p[0] += dx;
            p[1] += dy;
        }
    return m;
}

TestMesh cylinder(float r, float h) { return ringBlock(r, 0, h, 48, true); }

// A cone of radius r and height h standing on z = 0.
TestMesh cone(float r, float h)
{
    const double pi = 3.14159265358979;
    return uvFaces(48, 2, [&](int i, int j) -> TestMesh::P {
        const double a = 2 * pi * i / 48;
        return j == 0 ? TestMesh::P {0, 0, 0}
            : j == 1  ? TestMesh::P {float(r * std::cos(a)), float(r * std::sin(a)), 0}
                      : TestMesh::P {0, 0, h};
    });
}

// Vase mode with spiral as the slicing dialog sets it: one wall, no infill, no top, a seam's gap of two line widths.
SlicerParams vaseProfile()
{
    SlicerParams params;
    params.VaseMode = params.Spiralize = true;
    params.InfillEnabled = false;
    params.HShellCnt = 0;
    params.VShellCnt = 1;
    params.PerimeterGap = 2.0f;
    params.LeadInLen = params.LeadOutLen = 0;
    params.WeightFacingTowardsSource = params.WeightProperCornerAngle = 0;
    params.WeightNearToPreviousPoint = 1;
    params.VLHResolution = 8;
    params.VLHMinLayerHeight = 0.05f;
    return params;
}

// The G-code zvslice writes for the models (files, and the options before them) with the profile, in dir; empty
// after a failure, which the test reports.
QByteArray sliced(const QTemporaryDir& dir, const SlicerParams& params, const QStringList& models)
{
    const QString profile = dir.filePath("p.zvsp"), out = dir.filePath("spiral.gcode");
    writeFile(profile, params.toJsonBytes());
    const DriverRun run = runDriver(QStringList {"-q", "-j", "2", "-p", profile, "-o", out} + models);
    EXPECT_EQ(run.exitCode, 0) << run.err.constData();
    return run.exitCode == 0 ? readFile(out) : QByteArray();
}

// The file's SHA-1, in hex: pins a file that must keep its bytes.
std::string sha1Of(const QByteArray& text)
{
    return QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex().toStdString();
}

// Dual Extruder Mode: the first model file on head 1, the second on head 2.
QStringList dualExtruderMode(const QString& head1, const QString& head2)
{
    return {"--dual-mode", "0", "--head", "0", head1, "--head", "1", head2};
}

void PrintTo(const SpiralJob& j, std::ostream* os) { *os << j.name; }

class SpiralLayers : public ::testing::TestWithParam<SpiralJob>
{
};

TEST_P(SpiralLayers, EachLayerClimbsFromTheWallBelowByItsOwnThickness)
{
    const SpiralJob& job = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SlicerParams params = vaseProfile();
    params.VLHEnabled = job.variable;
    const int layerHeight = int(std::lround(params.LayerHeight * 1000));
    const int firstSpiral = std::max(params.HShellCntBottom, 1);
    const QString sphere = dir.filePath("sphere.stl"), block = dir.filePath("block.stl");
    writeFile(sphere, uvSphere(6, 48, 24).stl());
    writeFile(block, boxZUp(-5, -5, 0, 5, 5, 8).stl());
    const QByteArray text = sliced(dir, params, job.twoHeads ? dualExtruderMode(sphere, block) : QStringList {sphere});
    ASSERT_FALSE(text.isEmpty());
    if (!job.sameAsBefore.isEmpty()) {
        EXPECT_EQ(sha1Of(text), job.sameAsBefore.toStdString());
    }

    std::map<std::pair<int, int>, Wall> walls; // by head and layer
    for (const ModelMove& m : modelMoves(text)) {
        if (m.type != SegType::Perimeter)
            continue;
        auto [it, fresh] = walls.try_emplace({m.head, m.layer});
        Wall& w = it->second;
        if (fresh)
            w.start = w.top = w.lowest = m.z0;
        w.top = std::max(w.top, m.z);
        w.lowest = std::min(w.lowest, m.z);
        w.length += m.length;
        w.extruded += m.extruded;
    }

    for (int head = 0; head < (job.twoHeads ? 2 : 1); ++head) {
        SCOPED_TRACE("head " + std::to_string(head + 1));
        int spiralLayers = 0, thinner = 0;
        std::vector<double> perClimb; // filament per mm over the mean climb of the layer and the one below
        for (const auto& [key, wall] : walls) {
            const auto [h, layer] = key;
            const auto below = walls.find({h, layer - 1});
            if (h != head || layer < firstSpiral || below == walls.end())
                continue;
            SCOPED_TRACE("layer " + std::to_string(layer));
            ++spiralLayers;
            const Wall& under = below->second;
            const int climb = wall.top - wall.start;
            // Where the wall below ended (its top), give or take the file's last digit.
            EXPECT_GE(wall.start, under.top - 1) << "starts inside the wall below";
            EXPECT_GE(wall.lowest, under.top - 1) << "goes into the wall below";
            EXPECT_GT(climb, 0);
            EXPECT_LE(climb, layerHeight + 1);
            thinner += climb < layerHeight - 1;
            if (layer == firstSpiral)
                continue;
            // Its own thickness: the step from the top of the wall below to its own.
            EXPECT_NEAR(climb, wall.top - under.top, 1);
            if (wall.length > 5)
                perClimb.push_back(wall.extruded / wall.length / ((under.top - under.start) + climb));
        }
        ASSERT_GE(spiralLayers, 20);
        if (job.variable) {
            EXPECT_GE(thinner, 10) << "the print has no layers thinner than the profile's: nothing was tried";
        }
        expectNearTheirMedian(perClimb, 0.05, "spiral layer laying what it climbs over:");
    }
}

INSTANTIATE_TEST_SUITE_P(Jobs, SpiralLayers,
    ::testing::Values(
        // Each layer climbed a whole layer height from half of it below its top: into the thinner layers below.
        SpiralJob {"VariableOneHead", true, false}, SpiralJob {"VariableDualExtruderMode", true, true},
        // Without variable layer height each layer starts where the one below ended.
        SpiralJob {"UniformOneHead", false, false, "3d8b046a34a4f583477222217ff8ab90e01b1b59"},
        SpiralJob {"UniformDualExtruderMode", false, true, "f16b98e312c68ee2d0e63f6e919ca7693dd38ef0"}),
    [](const ::testing::TestParamInfo<SpiralJob>& info) { return std::string(info.param.name); });

enum class Models { TwoIslands, TwoModels, Tube, DualExtruderMode };

struct WallJob
{
    const char* name;
    Models models;
    bool variable;
};

void PrintTo(const WallJob& j, std::ostream* os) { *os << j.name; }

// A run of strokes of one wall: a head's own perimeter moves one after another, each from where the last ended.
struct WallRun
{
    int head, layer;
    const ModelMove* first;
    std::vector<const ModelMove*> moves;
    const ModelMove& last() const { return *moves.back(); }
};

std::vector<WallRun> wallRuns(const std::vector<ModelMove>& moves)
{
    std::vector<WallRun> runs;
    const ModelMove* previous = nullptr;
    for (const ModelMove& m : moves) {
        const bool stroke = m.ownPath && m.type == SegType::Perimeter && m.extruded > 0;
        if (stroke) {
            if (!previous || runs.empty() || runs.back().head != m.head || runs.back().layer != m.layer)
                runs.push_back({m.head, m.layer, &m, {}});
            runs.back().moves.push_back(&m);
        }
        previous = stroke ? &m : nullptr;
    }
    return runs;
}

// How far (x, y) lies from the points a run draws to (where its first stroke comes from is not its wall).
double distanceToRun(const WallRun& run, double x, double y)
{
    double best = 1e30;
    for (const ModelMove* m : run.moves)
        best = std::min(best, std::hypot(m->x - x, m->y - y));
    return best;
}

// What any spiral print must keep: no drawing move pulls filament back, and no travel of a spiral layer runs
// below the height at which the nozzle last laid plastic there. (The flat layer below the first spiral layer may
// lie higher only as the raised first layer over a raft, whose raise is the raft's air gap, not plastic.)
void expectNoPullBackNorLowTravel(const std::vector<ModelMove>& moves, int firstSpiral)
{
    int pulledBack = 0, lowTravels = 0;
    std::string first;
    int laid = -1000000;
    for (const ModelMove& m : moves) {
        if (m.extruded < 0) {
            if (pulledBack++ == 0)
                first = "layer " + std::to_string(m.layer) + ", head " + std::to_string(m.head + 1);
        } else if (m.extruded > 0) {
            if (m.layer >= firstSpiral)
                laid = m.z;
        } else if (m.layer >= firstSpiral && std::min(m.z0, m.z) < laid - 1) {
            ++lowTravels;
        }
    }
    EXPECT_EQ(pulledBack, 0) << "drawing moves that pull filament back, the first in " << first;
    EXPECT_EQ(lowTravels, 0) << "travels below the height just laid";
}

class SpiralWalls : public ::testing::TestWithParam<WallJob>
{
};

TEST_P(SpiralWalls, EachWallJoinsOnlyItself)
{
    const WallJob& job = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SlicerParams params = vaseProfile();
    params.VLHEnabled = job.variable;
    const int firstSpiral = std::max(params.HShellCntBottom, 1);
    QStringList args;
    auto model = [&](const char* name, const TestMesh& mesh) {
        const QString path = dir.filePath(name);
        writeFile(path, mesh.stl());
        return path;
    };
    // Models 20 mm apart, small and round: no wall has a stroke near as long as the gaps.
    const TestMesh twoCylinders = [] {
        TestMesh m = shifted(cylinder(5, 8), -15, 0);
        m.add(shifted(cylinder(5, 8), 15, 0));
        return m;
    }();
    switch (job.models) {
    case Models::TwoIslands:
        args << model("two.stl", twoCylinders);
        break;
    case Models::TwoModels:
        args << model("sphere.stl", uvSphere(6, 48, 32)) << model("cone.stl", cone(6, 14));
        break;
    case Models::Tube:
        // One island, the outline's wall and the hole's 3 mm apart.
        args << model("tube.stl", ringBlock(10, 7, 8, 48, true));
        break;
    case Models::DualExtruderMode:
        // Two cylinders on head 1, a third on head 2, each head priming on the pillar.
        args << dualExtruderMode(model("two.stl", twoCylinders), model("third.stl", cylinder(5, 8)));
        break;
    }
    const std::vector<ModelMove> moves = xyMoves(sliced(dir, params, args));
    ASSERT_FALSE(moves.empty());

    int across = 0, notOnOwnWall = 0, intoTheWall = 0, joined = 0;
    for (const ModelMove& m : moves)
        across += m.type == SegType::Perimeter && m.extruded > 0 && m.length > 3;
    const std::vector<WallRun> runs = wallRuns(moves);
    for (const WallRun& run : runs) {
        if (run.layer <= firstSpiral)
            continue;
        // Its own wall below: the one of the same head that passes nearest to where this one runs.
        const WallRun* own = nullptr;
        double nearest = 1e30;
        for (const WallRun& below : runs)
            if (below.head == run.head && below.layer == run.layer - 1) {
                const double d = distanceToRun(below, run.first->x, run.first->y);
                if (d < nearest) {
                    nearest = d;
                    own = &below;
                }
            }
        if (!own)
            continue;
        ++joined;
        SCOPED_TRACE("layer " + std::to_string(run.layer) + " head " + std::to_string(run.head + 1));
        notOnOwnWall += distanceToRun(*own, run.first->x0, run.first->y0) > 1;
        intoTheWall += run.first->z0 < own->last().z - 1;
    }
    EXPECT_EQ(across, 0) << "strokes drawn across from another model, island or the pillar";
    EXPECT_EQ(notOnOwnWall, 0) << "walls that start off their own wall below";
    EXPECT_EQ(intoTheWall, 0) << "walls that start inside their own wall below";
    EXPECT_GE(joined, 60) << "too few spiral walls to tell";
    expectNoPullBackNorLowTravel(moves, firstSpiral);
}

INSTANTIATE_TEST_SUITE_P(Prints, SpiralWalls,
    ::testing::Values(WallJob {"TwoIslands", Models::TwoIslands, false},
        WallJob {"TwoIslandsVariable", Models::TwoIslands, true}, WallJob {"TwoModels", Models::TwoModels, false},
        WallJob {"TwoModelsVariable", Models::TwoModels, true}, WallJob {"HoleAndOutline", Models::Tube, false},
        WallJob {"DualExtruderModePillar", Models::DualExtruderMode, false},
        WallJob {"DualExtruderModePillarVariable", Models::DualExtruderMode, true}),
    [](const ::testing::TestParamInfo<WallJob>& info) { return std::string(info.param.name); });

// The vase profile over a raft printed by raftHead, with or without spiral, without a skirt (which would switch the
// raft off).
SlicerParams overRaft(bool spiral, bool variable, int raftHead, int bottomLayers)
{
    SlicerParams params = vaseProfile();
    params.Spiralize = spiral;
    params.VLHEnabled = variable;
    params.RaftEnable = true;
    params.RaftHead = raftHead;
    params.SkirtEnable = false;
    params.HShellCntBottom = bottomLayers;
    return params;
}

struct RaftJob
{
    const char* name;
    int bottomLayers; // HShellCntBottom: the first spiral layer lies right over the raised layer 0
    bool twoHeads; // Dual Extruder Mode: the cone on head 1, a cylinder on head 2
    int raftHead;
};

void PrintTo(const RaftJob& j, std::ostream* os) { *os << j.name; }

class SpiralOverRaft : public ::testing::TestWithParam<RaftJob>
{
};

// Over a raft the first object layer is raised by the raft's air gap. The first spiral layer above it lays its own
// thickness, as the same layer of the flat print does, and pulls no filament back while it draws.
TEST_P(SpiralOverRaft, FirstSpiralLayerLaysAsTheFlatPrint)
{
    const RaftJob& job = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString cone = dir.filePath("cone.stl"), block = dir.filePath("cylinder.stl");
    writeFile(cone, ::cone(8, 10).stl());
    writeFile(block, cylinder(5, 8).stl());
    const int firstSpiral = std::max(job.bottomLayers, 1);
    // Filament per mm of each head's own walls in the first spiral layer, spiral and flat.
    double perMm[2][2] = {};
    for (bool spiral : {true, false}) {
        const SlicerParams params = overRaft(spiral, true, job.raftHead, job.bottomLayers);
        const std::vector<ModelMove> moves
            = xyMoves(sliced(dir, params, job.twoHeads ? dualExtruderMode(cone, block) : QStringList {cone}));
        ASSERT_FALSE(moves.empty());
        double length[2] = {}, extruded[2] = {};
        for (const ModelMove& m : moves)
            if (m.ownPath && m.type == SegType::Perimeter && m.extruded != 0 && m.layer == firstSpiral) {
                length[m.head] += m.length;
                extruded[m.head] += m.extruded;
            }
        for (int h = 0; h < (job.twoHeads ? 2 : 1); ++h) {
            ASSERT_GT(length[h], 10) << "head " << h + 1 << " draws no wall in layer " << firstSpiral;
            perMm[spiral][h] = extruded[h] / length[h];
        }
        if (spiral)
            expectNoPullBackNorLowTravel(moves, firstSpiral);
    }
    for (int h = 0; h < (job.twoHeads ? 2 : 1); ++h)
        EXPECT_NEAR(perMm[1][h] / perMm[0][h], 1.0, 0.05) << "filament per mm of head " << h + 1 << "'s wall";
}

INSTANTIATE_TEST_SUITE_P(Prints, SpiralOverRaft,
    ::testing::Values(RaftJob {"OneHead", 0, false, 0}, RaftJob {"OneHeadOneBottomLayer", 1, false, 0},
        RaftJob {"DualExtruderModeRaftByHead1", 0, true, 0}, RaftJob {"DualExtruderModeRaftByHead2", 1, true, 1}),
    [](const ::testing::TestParamInfo<RaftJob>& info) { return std::string(info.param.name); });

struct FlatRaftJob
{
    const char* name;
    bool variable; // variable layer height on
    bool twoHeads; // Dual Extruder Mode with the pillar: the model on head 1, a cylinder on head 2
    int raftHead;
    // SHA-1 of the same print without spiral, as it has always been. Not pinned with variable layer height: its
    // heights' last digits differ from one machine to another.
    QByteArray flatAsBefore = {};
};

void PrintTo(const FlatRaftJob& j, std::ostream* os) { *os << j.name; }

// The raft layers of a G-code file: from the first raft layer's header to the first object layer's.
QByteArray raftLayers(const QByteArray& text)
{
    const int from = text.indexOf("; Raft Layer #0\r\n");
    const int to = text.indexOf("; Layer #0\r\n", from);
    return from < 0 || to < 0 ? QByteArray() : text.mid(from, to - from);
}

// How many lines of a differ from b's, line by line: a short measure of how far apart two texts are.
int differingLines(const QByteArray& a, const QByteArray& b)
{
    const QList<QByteArray> la = a.split('\n'), lb = b.split('\n');
    int n = std::abs(la.size() - lb.size());
    for (int i = 0; i < std::min(la.size(), lb.size()); ++i)
        n += la[i] != lb[i];
    return n;
}

class SpiralRaft : public ::testing::TestWithParam<FlatRaftJob>
{
};

// A raft holds to the bed and gives the model a flat floor: in a spiral print with no bottom layers it lies as in
// the same print without spiral, line for line, while the walls above it climb.
TEST_P(SpiralRaft, LiesFlatAsWithoutSpiral)
{
    const FlatRaftJob& job = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString model = dir.filePath("model.stl"), second = dir.filePath("second.stl");
    // A cone tells the variable layer heights something to follow; a cylinder keeps one height.
    writeFile(model, job.variable ? cone(15, 12).stl() : cylinder(10, 6).stl());
    writeFile(second, cylinder(5, 6).stl());
    const QStringList models = job.twoHeads ? dualExtruderMode(model, second) : QStringList {model};
    auto print = [&](bool spiral) { return sliced(dir, overRaft(spiral, job.variable, job.raftHead, 0), models); };
    const QByteArray flat = print(false), spiral = print(true);
    ASSERT_FALSE(flat.isEmpty());
    ASSERT_FALSE(spiral.isEmpty());
    if (!job.flatAsBefore.isEmpty()) {
        EXPECT_EQ(sha1Of(flat), job.flatAsBefore.toStdString());
    }
    const QByteArray raft = raftLayers(spiral), flatRaft = raftLayers(flat);
    ASSERT_GT(flatRaft.count("; Raft Layer #"), 1);
    EXPECT_TRUE(raft == flatRaft) << differingLines(raft, flatRaft)
                                  << " lines of the raft differ from the print without spiral";

    const std::vector<ModelMove> moves = xyMoves(spiral);
    int climbing = 0, flatWalls = 0, spiralWalls = 0;
    std::map<std::pair<int, int>, std::pair<int, int>> walls; // by head and layer: its lowest and highest Z
    for (const ModelMove& m : moves) {
        if (m.type == SegType::Raft && m.extruded > 0)
            climbing += m.z0 != m.z;
        if (m.ownPath && m.type == SegType::Perimeter && m.extruded > 0) {
            auto& [lowest, highest] = walls.try_emplace({m.head, m.layer}, m.z0, m.z0).first->second;
            lowest = std::min({lowest, m.z0, m.z});
            highest = std::max({highest, m.z0, m.z});
        }
    }
    for (const auto& [key, span] : walls)
        if (key.second >= 1) {
            ++spiralWalls;
            flatWalls += span.second == span.first;
        }
    EXPECT_EQ(climbing, 0) << "raft moves that change Z while they draw";
    EXPECT_GE(spiralWalls, 20) << "too few spiral layers to tell";
    EXPECT_EQ(flatWalls, 0) << "spiral walls that do not climb";
    expectNoPullBackNorLowTravel(moves, 1);
}

INSTANTIATE_TEST_SUITE_P(Prints, SpiralRaft,
    ::testing::Values(FlatRaftJob {"OneHead", false, false, 0, "2e986916c030b3f917c19287878c51930b79d17b"},
        FlatRaftJob {"OneHeadVariable", true, false, 0}, FlatRaftJob {"DualExtruderModeRaftByHead1", false, true, 0},
        FlatRaftJob {"DualExtruderModeRaftByHead1Variable", true, true, 0},
        FlatRaftJob {"DualExtruderModeRaftByHead2", false, true, 1, "00e4186e0e63c8ec1c0cc1f610990cfd2850c733"},
        FlatRaftJob {"DualExtruderModeRaftByHead2Variable", true, true, 1}),
    [](const ::testing::TestParamInfo<FlatRaftJob>& info) { return std::string(info.param.name); });

// Variable layer height is on only with a resolution of 2 or more: below, a spiral print is the one without it, but
// for the profile line that names the settings.
TEST(SpiralResolution, VariableLayerHeightOffByItsResolutionKeepsTheBytes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString sphere = dir.filePath("sphere.stl");
    writeFile(sphere, uvSphere(6, 48, 24).stl());
    auto withoutSettings = [&](bool variable, int resolution) {
        SlicerParams params = vaseProfile();
        params.VLHEnabled = variable;
        params.VLHResolution = resolution;
        const QByteArray text = sliced(dir, params, {sphere});
        const int settings = text.indexOf(";Zyvane_Settings=");
        return settings < 0 ? text : text.left(settings);
    };
    const QByteArray without = withoutSettings(false, 8);
    ASSERT_GT(without.size(), 1000);
    for (int resolution : {1, 0, -3}) {
        SCOPED_TRACE("VLHResolution " + std::to_string(resolution));
        EXPECT_TRUE(withoutSettings(true, resolution) == without);
    }
}

} // namespace
