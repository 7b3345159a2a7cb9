// Models that the command-line slicer arranges side by side print apart: on the first layer each model is an island
// of its own, its lines far from every other model's (the arrangement's 5 mm between boxes, less the rounding of the
// paths), so that no two models fuse.

#include "driver.h"
#include "meshes.h"
#include "modelmoves.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// The distance between the segments ab and cd in the plane.
double segmentDistance(const ModelMove& s, const ModelMove& t)
{
    auto pointToSegment = [](double px, double py, double ax, double ay, double bx, double by) {
        const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
        const double u = l2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / l2, 0.0, 1.0) : 0.0;
        return std::hypot(ax + u * dx - px, ay + u * dy - py);
    };
    // Segments that cross are 0 apart; between the lines of two islands they never do, so the ends decide.
    return std::min({pointToSegment(s.x0, s.y0, t.x0, t.y0, t.x, t.y), pointToSegment(s.x, s.y, t.x0, t.y0, t.x, t.y),
        pointToSegment(t.x0, t.y0, s.x0, s.y0, s.x, s.y), pointToSegment(t.x, t.y, s.x0, s.y0, s.x, s.y)});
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
    constexpr double apart = 4.5;
    std::vector<size_t> island(lines.size());
    std::iota(island.begin(), island.end(), 0);
    auto root = [&](size_t i) {
        while (island[i] != i)
            i = island[i] = island[island[i]];
        return i;
    };
    for (size_t i = 0; i < lines.size(); ++i)
        for (size_t j = i + 1; j < lines.size(); ++j)
            if (segmentDistance(lines[i], lines[j]) < apart)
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
