// Models that the command-line slicer arranges side by side print apart: on the first layer each model is an island
// of its own, its lines far from every other model's (the arrangement's 5 mm between boxes, less the rounding of the
// paths), so that no two models fuse.

#include "driver.h"
#include "meshes.h"
#include "modelmoves.h"
#include "slicer/geometry/SegGeom.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

struct Footprint
{
    float width, depth; // mm along the bed's X and Y
};

struct ArrangedPlate
{
    const char* name;
    std::vector<Footprint> models; // 1 mm high boxes: the arrangement sees only their footprints
};

void PrintTo(const ArrangedPlate& p, std::ostream* os) { *os << p.name; }

// How far apart two moves run in the bed plane.
float apartInPlane(const ModelMove& s, const ModelMove& t)
{
    return segmentSegmentDistance(V3f(float(s.x0), float(s.y0), 0), V3f(float(s.x), float(s.y), 0),
        V3f(float(t.x0), float(t.y0), 0), V3f(float(t.x), float(t.y), 0));
}

class ArrangedPlates : public ::testing::TestWithParam<ArrangedPlate>
{
};

TEST_P(ArrangedPlates, EveryModelIsAnIslandOfItsOwnOnTheFirstLayer)
{
    const ArrangedPlate& plate = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath("out.gcode");
    QStringList args {"-q", "-j", "2", "-o", out};
    for (size_t i = 0; i < plate.models.size(); ++i) {
        const Footprint& f = plate.models[i];
        const QString path = dir.filePath(QString("m%1.stl").arg(i));
        writeFile(path, boxZUp(-f.width / 2, -f.depth / 2, 0, f.width / 2, f.depth / 2, 1).stl());
        args << path;
    }
    const DriverRun run = runDriver(args);
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();

    std::vector<ModelMove> lines = modelMoves(readFile(out));
    lines.erase(
        std::remove_if(lines.begin(), lines.end(), [](const ModelMove& m) { return m.layer != 0; }), lines.end());
    ASSERT_FALSE(lines.empty());
    // Lines nearer than 4.5 mm belong to one island: the walls and fill of one model lie far closer than that.
    constexpr float apart = 4.5f;
    std::vector<size_t> island(lines.size());
    std::iota(island.begin(), island.end(), 0);
    auto root = [&](size_t i) {
        while (island[i] != i)
            i = island[i] = island[island[i]];
        return i;
    };
    for (size_t i = 0; i < lines.size(); ++i)
        for (size_t j = i + 1; j < lines.size(); ++j)
            if (apartInPlane(lines[i], lines[j]) < apart)
                island[root(i)] = root(j);
    size_t islands = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        islands += root(i) == i;
    EXPECT_EQ(islands, plate.models.size()) << "the lines of two models stand less than 4.5 mm apart";
}

const ArrangedPlate arrangedPlates[] = {
    // The flat box was put 0.1 mm beside the 25 mm box.
    {"BoxCubeAndFlatBox", {{25, 25}, {15.2f, 15.2f}, {26, 26}}},
};
INSTANTIATE_TEST_SUITE_P(Plates, ArrangedPlates, ::testing::ValuesIn(arrangedPlates),
    [](const ::testing::TestParamInfo<ArrangedPlate>& i) { return std::string(i.param.name); });

} // namespace
