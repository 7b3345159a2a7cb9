// The bed rule on a round bed and at the printer's height, over printed extents laid out by hand: a part is named
// by how far it reaches beyond the bed's round edge, and no move may rise above the printer.

#include "common/SegType.h"
#include "common/gcodestate.h"
#include "slicer/engine/BedCheck.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"
#include "tests/bedjobs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace {

// A printed square (or the circle inside it, as a ring of short moves) in G-code X and Y around a centre, from
// z0 up to z1.
struct Shape
{
    SegType type;
    float cx, cy, half;
    bool ring = false;
    float z0 = 0.2f, z1 = 2;
};

struct RoundCase
{
    const char* name;
    bool round; // else the square 200 x 200 mm bed with the same origin
    std::vector<Shape> printed;
    float movesTop; // the highest Z any move reaches; 0: the printed top
    QStringList says; // pieces of the verdict, in order; none: it fits
    QStringList never = {};
};

void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.name; }

class RoundAndTall : public ::testing::TestWithParam<RoundCase>
{
};

TEST_P(RoundAndTall, NamesThePartBeyondTheRoundEdgeAndMovesAboveThePrinter)
{
    const RoundCase& c = GetParam();
    PrinterPreset preset = roundPrinter();
    preset.circularPlatform = c.round;
    PrintedExtents e;
    float top = 0;
    for (const Shape& s : c.printed) {
        const int steps = s.ring ? 720 : 4;
        for (int i = 0; i <= steps; ++i) {
            const double a = 2 * M_PI * i / steps + (s.ring ? 0 : M_PI / 4);
            const float r = s.ring ? s.half : s.half * float(M_SQRT2);
            e.add(int(s.type), V3f(s.cx + r * float(std::cos(a)), i % 2 ? s.z1 : s.z0, s.cy + r * float(std::sin(a))));
        }
        top = std::max(top, s.z1);
    }
    GCodeState state;
    state.z = c.movesTop > 0 ? c.movesTop : top;
    e.reachTo(state);
    expectPieces(offTheBedReason(e, preset, SlicerParams()), c.says, c.never);
}

using T = SegType;
const RoundCase kRoundCases[] = {
    // A square block whose corners lie 127.3 mm from the centre: inside the bed's box, outside its circle.
    {"BlockCornersBeyondTheRoundEdge", true, {{T::Perimeter, 0, 0, 90}}, 0,
        {"the models lie off the bed: 27.3 mm beyond its round edge (move them towards the bed's centre"},
        {"left edge", "right edge"}},
    {"SameBlockOnASquareBed", false, {{T::Perimeter, 0, 0, 90}}, 0, {}},
    // Its corners inside (97.6 mm), the skirt's outside (102.2 mm).
    {"SkirtCornersBeyondTheRoundEdge", true, {{T::Perimeter, 0, 0, 69}, {T::Skirt, 0, 0, 72.3f}}, 0,
        {"the skirt lies off the bed: 2.3 mm beyond its round edge (switch the skirt off (SkirtEnable)"},
        {"the models"}},
    // A round skirt as wide as the bed's box is inside up to its radius.
    {"RingSkirtInside", true, {{T::Perimeter, 0, 0, 60}, {T::Skirt, 0, 0, 99.9f, true}}, 0, {}},
    {"RingSkirtBeyond", true, {{T::Perimeter, 0, 0, 60}, {T::Skirt, 0, 0, 101, true}}, 0,
        {"the skirt lies off the bed: 1.0 mm beyond its round edge"}},
    {"PillarBeyond", true, {{T::Perimeter, 0, 0, 50}, {T::Pillar, 85, 85, 5}}, 0,
        {"the prime pillar lies off the bed: 27.3 mm beyond its round edge"}, {"the models"}},
    {"RaftBeyond", true, {{T::Perimeter, 0, 0, 60}, {T::Raft, 0, 0, 72}}, 0,
        {"the raft lies off the bed: 1.9 mm beyond its round edge"}},
    {"SupportsBeyond", true, {{T::Perimeter, 0, 0, 60}, {T::Support, 60, 60, 12}}, 0,
        {"the models lie off the bed: 1.9 mm beyond its round edge"}},
    // Beyond the box as well: named once, by the round edge.
    {"BeyondTheBox", true, {{T::Perimeter, 0, 0, 110}}, 0, {"the models lie off the bed: 55.6 mm beyond its round edge"},
        {"left edge", "; the models"}},
    // Heights on the 200 mm printer: the models' top and the highest move.
    {"LiftAboveThePrinter", true, {{T::Perimeter, 0, 0, 10, false, 0.2f, 200}}, 201,
        {"the top of the models leaves 0 mm above it for the lift at the end: the printer is 200 mm tall (the head "
         "rises to 201.0 mm"}},
    {"LiftJustFits", true, {{T::Perimeter, 0, 0, 10, false, 0.2f, 199}}, 200, {}},
    {"RaftLiftsTheModelsAbove", true,
        {{T::Raft, 0, 0, 15, false, 0.3f, 1.4f}, {T::Perimeter, 0, 0, 10, false, 1.6f, 200.4f}}, 201.4f,
        {"the raft lifts the models 0.4 mm above the printer's height (switch the raft off (RaftEnable)"},
        {"the models lie off the bed", "lift at the end"}},
    {"RaftLeavesNoRoom", true,
        {{T::Raft, 0, 0, 15, false, 0.3f, 1.4f}, {T::Perimeter, 0, 0, 10, false, 1.6f, 199.4f}}, 200.4f,
        {"the top of the models on the raft leaves 0.6 mm above it for the lift at the end: the printer is 200 mm "
         "tall",
            "switch the raft off (RaftEnable)"}},
    // Without a raft, models above the printer are named as before.
    {"ModelsAboveThePrinter", true, {{T::Perimeter, 0, 0, 10, false, 0.2f, 205}}, 206,
        {"the models lie off the bed: 5.0 mm above the printer's height"}, {"lift at the end"}},
};
INSTANTIATE_TEST_SUITE_P(
    Table, RoundAndTall, ::testing::ValuesIn(kRoundCases), [](const auto& info) { return std::string(info.param.name); });

// The outline kept from above against every point: the point farthest from any centre is on it.
TEST(PlanHull, KeepsThePointFarthestFromAnyCentre)
{
    std::mt19937 rng(118);
    std::uniform_real_distribution<float> u(-100, 100);
    for (int round = 0; round < 20; ++round) {
        PlanHull hull;
        std::vector<V2f> all;
        const int n = 1 + round * round * 40;
        for (int i = 0; i < n; ++i) {
            // Clusters, lines and repeats as a tool path has them.
            const V2f p = i % 7 == 0 && !all.empty() ? all.back() : V2f(u(rng), i % 3 ? u(rng) : 5.0f);
            all.push_back(p);
            hull.add(p.x, p.y);
        }
        EXPECT_LE(hull.points().size(), size_t(1100)) << "points " << n; // a hull and the points since it was made
        for (int k = 0; k < 10; ++k) {
            const V2f c(u(rng), u(rng));
            auto far = [&](const std::vector<V2f>& pts) {
                double best = 0;
                for (const V2f& p : pts)
                    best = std::max(best, std::hypot(double(p.x - c.x), double(p.y - c.y)));
                return best;
            };
            EXPECT_NEAR(far(hull.points()), far(all), 1e-4) << "points " << n;
        }
    }
}

// Rings as a tool path lays them: a sphere's layers that grow and then shrink, and a twisted gear's whose tips lie on
// one circle, so that most points fall inside the outline kept so far and many just beside its edges.
TEST(PlanHull, KeepsTheFarthestPointOfRingsThatGrowShrinkAndTurn)
{
    std::mt19937 rng(124);
    std::uniform_real_distribution<float> u(-60, 60);
    const int layers = 120, perRing = 300;
    auto sphere = [&](int layer, int i) {
        const double h = 2.0 * layer / layers - 1, r = 40 * std::sqrt(1 - h * h), a = 2 * M_PI * i / perRing;
        return V2f(float(10 + r * std::cos(a)), float(-5 + r * std::sin(a)));
    };
    auto gear = [&](int layer, int i) {
        const double a = 2 * M_PI * i / perRing + M_PI * layer / layers, r = (i / 5) % 2 ? 35 : 31;
        return V2f(float(r * std::cos(a)), float(r * std::sin(a)));
    };
    for (const auto& ring : {std::function<V2f(int, int)>(sphere), std::function<V2f(int, int)>(gear)}) {
        PlanHull hull;
        std::vector<V2f> all;
        for (int layer = 0; layer <= layers; ++layer)
            for (int i = 0; i <= perRing; ++i) {
                all.push_back(ring(layer, i));
                hull.add(all.back().x, all.back().y);
            }
        for (int k = 0; k < 20; ++k) {
            const V2f c(u(rng), u(rng));
            auto far = [&](const std::vector<V2f>& pts) {
                double best = 0;
                for (const V2f& p : pts)
                    best = std::max(best, std::hypot(double(p.x) - c.x, double(p.y) - c.y));
                return best;
            };
            EXPECT_NEAR(far(hull.points()), far(all), 1e-4);
        }
    }
}

// What the pass gathers for a printer: the outline only for a round bed, the pieces only in Parallel Mode; the
// verdict is the one over everything gathered.
struct GatherCase
{
    const char* name;
    PrinterPreset printer;
    std::vector<Shape> printed;
    bool plan, pieces; // gathered
    QString says; // a piece of the verdict
};

void PrintTo(const GatherCase& c, std::ostream* os) { *os << c.name; }

class Gathering : public ::testing::TestWithParam<GatherCase>
{
};

TEST_P(Gathering, KeepsWhatTheRuleReadsForThePrinterAndGivesTheSameVerdict)
{
    const GatherCase& c = GetParam();
    PrintedExtents forPrinter(c.printer), everything;
    for (const Shape& s : c.printed) {
        GCodeState from, to;
        to.segType = uint8_t(s.type);
        for (int i = 0; i <= 4; ++i) {
            const double a = M_PI / 2 * i + M_PI / 4;
            to.x = s.cx + s.half * float(M_SQRT2 * std::cos(a));
            to.y = s.cy + s.half * float(M_SQRT2 * std::sin(a));
            to.z = s.z0;
            to.e += 1;
            if (i > 0) {
                forPrinter.addMove(from, to);
                everything.addMove(from, to);
            }
            from = to;
        }
    }
    EXPECT_EQ(forPrinter.gathersPlan, c.plan);
    EXPECT_EQ(forPrinter.gathersPieces, c.pieces);
    for (int t = 0; t < PrintedExtents::typeCount; ++t)
        EXPECT_EQ(forPrinter.plan[t].points().empty(), !c.plan || !everything.has[t]) << "type " << t;
    for (int k = 0; k < PrintedExtents::pieceKinds; ++k)
        EXPECT_EQ(forPrinter.pieceCount[k], c.pieces ? everything.pieceCount[k] : 0) << "kind " << k;
    const QString said = offTheBedReason(forPrinter, c.printer, SlicerParams());
    EXPECT_EQ(said, offTheBedReason(everything, c.printer, SlicerParams()));
    EXPECT_TRUE(said.contains(c.says)) << said.toStdString();
}

PrinterPreset squarePrinter()
{
    PrinterPreset p = roundPrinter();
    p.circularPlatform = false;
    return p;
}

// The default printer with a second head in Parallel Mode, at the distance given.
PrinterPreset parallelPrinter(float distance)
{
    PrinterPreset p = defaultPrinterPreset();
    p.dualExtruder = true;
    p.dualMode = PrinterPreset::ParallelMode;
    p.parallelDistance = distance;
    return p;
}

const GatherCase kGatherCases[] = {
    // The block whose corners leave the round bed's circle: a square bed reads its box only.
    {"SquareBedBoxOnly", squarePrinter(), {{T::Perimeter, 90, 0, 15}}, false, false,
        "the models lie off the bed: 5.0 mm beyond its right edge"},
    {"RoundBedOutline", roundPrinter(), {{T::Perimeter, 0, 0, 90}}, true, false,
        "the models lie off the bed: 27.3 mm beyond its round edge"},
    // Two blocks 40 mm apart: the copy 40 mm to the right lands on the second.
    {"ParallelModePieces", parallelPrinter(40), {{T::Perimeter, 30, 100, 10}, {T::Perimeter, 70, 100, 10}}, false, true,
        "the copy 40 mm to the right meets head 1's models"},
};
INSTANTIATE_TEST_SUITE_P(
    Table, Gathering, ::testing::ValuesIn(kGatherCases), [](const auto& info) { return std::string(info.param.name); });

} // namespace
