// Two-head prints through the command-line slicer: each head's models keep every layer they have when sliced
// alone, whichever head's models are the taller, in Dual Extruder Mode (two jobs merged) and Support Mode (one job);
// with variable layer height both heads' models lie at the layers of the whole print, each up to its own top.

#include "driver.h"
#include "meshes.h"
#include "modelmoves.h"
#include "slicer/params/SlicerParams.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

// The heights (micrometres) at which a head (-1: any) lays its models' own paths: skirt, raft and pillar left out.
std::set<int> modelHeights(const QByteArray& text, int head)
{
    std::set<int> out;
    for (const ModelMove& m : modelMoves(text))
        if (head < 0 || m.head == head)
            out.insert(m.z);
    return out;
}

struct TwoHeads
{
    const char* name;
    int dualMode;
    float height[2]; // mm, a 20 mm box on each head
};

void PrintTo(const TwoHeads& t, std::ostream* os) { *os << t.name; }

class DualHeadLayers : public ::testing::TestWithParam<TwoHeads>
{
};

TEST_P(DualHeadLayers, EveryHeadPrintsEveryLayerOfItsModels)
{
    const TwoHeads& job = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString mesh[2];
    for (int h = 0; h < 2; ++h) {
        mesh[h] = dir.filePath(QString("h%1.stl").arg(h));
        writeFile(mesh[h], boxZUp(-10, -10, 0, 10, 10, job.height[h]).stl());
    }
    const QString out = dir.filePath("both.gcode");
    const DriverRun run = runDriver({"-q", "-j", "2", "--dual-mode", QString::number(job.dualMode), "--head", "0",
        mesh[0], "--head", "1", mesh[1], "-o", out});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const QByteArray both = readFile(out);
    std::set<int> all;
    for (int h = 0; h < 2; ++h) {
        // The same box sliced on its own, on the one-head printer.
        const QString alone = dir.filePath(QString("alone%1.gcode").arg(h));
        const DriverRun one = runDriver({"-q", "-j", "2", mesh[h], "-o", alone});
        ASSERT_EQ(one.exitCode, 0) << one.err.constData();
        const std::set<int> want = modelHeights(readFile(alone), 0);
        ASSERT_FALSE(want.empty());
        all.insert(want.begin(), want.end());
        // In Support Mode one head prints every model, whichever head it was given to.
        if (job.dualMode == 1)
            continue;
        const std::set<int> got = modelHeights(both, h);
        ASSERT_FALSE(got.empty()) << "head " << h + 1 << " printed nothing";
        EXPECT_EQ(got.size(), want.size()) << "head " << h + 1 << "'s layers";
        EXPECT_EQ(*got.rbegin(), *want.rbegin()) << "head " << h + 1 << "'s top, micrometres";
        EXPECT_EQ(got, want) << "head " << h + 1 << "'s layer heights";
    }
    const std::set<int> got = modelHeights(both, -1);
    EXPECT_EQ(got.size(), all.size()) << "the print's layers";
    EXPECT_EQ(got, all) << "the print's layer heights";
}

INSTANTIATE_TEST_SUITE_P(Jobs, DualHeadLayers,
    ::testing::Values(
        // Two jobs merged: head 2's taller box lost its top layer(s) where the merge stopped at head 1's top.
        TwoHeads {"Mode0HeadTwoTaller", 0, {10, 30}}, TwoHeads {"Mode0HeadTwoTwoLayersTaller", 0, {3, 3.4f}},
        TwoHeads {"Mode0HeadOneTaller", 0, {30, 10}}, TwoHeads {"Mode0SameHeight", 0, {10, 10}},
        // One job over both heads' models.
        TwoHeads {"Mode1HeadTwoTaller", 1, {10, 30}}, TwoHeads {"Mode1HeadOneTaller", 1, {30, 10}}),
    [](const ::testing::TestParamInfo<TwoHeads>& info) { return std::string(info.param.name); });

struct VariableJob
{
    const char* name;
    bool variable; // variable layer height on
    bool torusOnHeadOne; // else the block is head 1's and the torus head 2's
    // SHA-1 of the two-head file as the slicer wrote it before both heads took their layers from the whole print:
    // jobs without variable layer height must stay so.
    QByteArray sameAsBefore = {};
};

void PrintTo(const VariableJob& j, std::ostream* os) { *os << j.name; }

class DualHeadVariableLayers : public ::testing::TestWithParam<VariableJob>
{
};

// A curved model and a block on the two heads. With variable layer height each head's job takes its layers from the
// surfaces of the whole print, so both stacks are the one the merge joins layer by layer: every model is printed at
// heights the whole print sliced as one job has, up to its own top, laying what each layer's thickness asks for.
TEST_P(DualHeadVariableLayers, EveryModelKeepsItsHeightAndItsLayersThickness)
{
    const VariableJob& job = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SlicerParams params;
    params.VLHEnabled = job.variable;
    params.VLHResolution = 8;
    params.VLHMinLayerHeight = 0.05f;
    const int layerHeight = int(std::lround(params.LayerHeight * 1000));
    const QString profile = dir.filePath("p.zvsp");
    writeFile(profile, params.toJsonBytes());
    const QString torusFile = dir.filePath("torus.stl"), blockFile = dir.filePath("block.stl");
    writeFile(torusFile, torus(8, 2.8f, 48, 24).stl());
    writeFile(blockFile, boxZUp(-10, -10, 0, 10, 10, 10).stl());
    const QString model[2] = {job.torusOnHeadOne ? torusFile : blockFile, job.torusOnHeadOne ? blockFile : torusFile};
    auto slice = [&](const QString& name, const QStringList& args) {
        const QString out = dir.filePath(name);
        const DriverRun run = runDriver(QStringList {"-q", "-j", "2", "-p", profile, "-o", out} + args);
        EXPECT_EQ(run.exitCode, 0) << name.toStdString() << ": " << run.err.constData();
        return readFile(out);
    };
    const QByteArray both = slice("both.gcode", {"--dual-mode", "0", "--head", "0", model[0], "--head", "1", model[1]});
    ASSERT_FALSE(both.isEmpty());
    if (!job.sameAsBefore.isEmpty())
        EXPECT_EQ(QCryptographicHash::hash(both, QCryptographicHash::Sha1).toHex().toStdString(),
            job.sameAsBefore.toStdString());
    const std::vector<ModelMove> moves = modelMoves(both);

    // The models' layers go up, whichever head lays them.
    for (size_t i = 1; i < moves.size(); ++i)
        ASSERT_GE(moves[i].z, moves[i - 1].z) << "move " << i << " of the print goes down";

    // The whole print as one job on one head: the heights every layer of the two-head print must have.
    const std::set<int> whole = modelHeights(slice("whole.gcode", {model[0], model[1]}), -1);
    const std::set<int> printed = modelHeights(both, -1); // every height the two-head print lays a model at
    EXPECT_EQ(printed, whole) << "the print's layer heights";

    for (int h = 0; h < 2; ++h) {
        SCOPED_TRACE("head " + std::to_string(h + 1));
        const std::set<int> alone = modelHeights(slice(QString("alone%1.gcode").arg(h), {model[h]}), 0);
        const std::set<int> got = modelHeights(both, h);
        ASSERT_FALSE(got.empty()) << "printed nothing";
        ASSERT_FALSE(alone.empty());
        if (!job.variable) {
            EXPECT_EQ(got, alone) << "layer heights";
            continue;
        }
        // Its top where it lies sliced alone, give or take a layer; no layer thicker than the profile's.
        EXPECT_LE(std::abs(*got.rbegin() - *alone.rbegin()), layerHeight) << "top, micrometres";
        for (auto it = std::next(got.begin()); it != got.end(); ++it)
            EXPECT_LE(*it - *std::prev(it), layerHeight + 1) << "a layer missing below " << *it << " micrometres";
        // Each layer's perimeters lay filament in proportion to the layer's thickness, the step from the print's
        // layer below (the first layer, with its own factor, left out).
        std::vector<double> perThickness;
        for (auto it = std::next(got.begin()); it != got.end(); ++it) {
            double length = 0, extruded = 0;
            for (const ModelMove& m : moves)
                if (m.head == h && m.z == *it && m.type == SegType::Perimeter) {
                    length += m.length;
                    extruded += m.extruded;
                }
            const auto below = std::prev(printed.find(*it));
            if (length > 5)
                perThickness.push_back(extruded / length / (*it - *below));
        }
        expectNearTheirMedian(perThickness, 0.03, "layer of the head's:");
    }
}

INSTANTIATE_TEST_SUITE_P(Jobs, DualHeadVariableLayers,
    ::testing::Values(
        // The block was laid at the torus's heights and came out 6.3 mm tall; swapped, the torus was stretched.
        VariableJob {"VariableTorusOnHeadOne", true, true}, VariableJob {"VariableTorusOnHeadTwo", true, false},
        // Without variable layer height every model keeps its own layers, byte for byte as before.
        VariableJob {"UniformTorusOnHeadOne", false, true, "ec62db3387e0282a83b90e68b16ca989d61b0e43"},
        VariableJob {"UniformTorusOnHeadTwo", false, false, "a43d38ec4b919897961c805ceef21b1216777822"}),
    [](const ::testing::TestParamInfo<VariableJob>& info) { return std::string(info.param.name); });

} // namespace
