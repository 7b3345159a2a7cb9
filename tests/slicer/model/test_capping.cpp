// Advancing-front capping of boundary loops.

#include "tests/testutil.h"
#include "topofixtures.h"

#include "slicer/model/Capping.h"

#include <gtest/gtest.h>

namespace {

// An open, flat fan of triangles around the polygon pts (z = 0), each triangle running
// counter-clockwise seen from +z; its boundary loop is the polygon, and a cap facing -z closes it.
// A hole ring (inner, clockwise) makes a flat annulus-like skirt between two polygons instead.
struct Skirt
{
    TTopology topo;
    std::vector<TEdgeLoop> loops;
};

// A vertical wall standing on each polygon edge (from z = 0 down to z = -1), facing out of the
// polygon: the top edges form a loop that runs the way the walls run it. Capping with +z must fill
// the polygon.
void buildWalls(Skirt& s, const std::vector<V2f>& poly, bool hole)
{
    TTopology::PositionMap map;
    const int n = int(poly.size());
    std::vector<std::pair<V3f, V3f>> tops;
    for (int i = 0; i < n; ++i) {
        V2f a2 = poly[size_t(i)], b2 = poly[size_t((i + 1) % n)];
        if (hole)
            std::swap(a2, b2);
        const V3f a(a2.x, a2.y, 0), b(b2.x, b2.y, 0);
        const V3f al(a.x, a.y, -1), bl(b.x, b.y, -1);
        // wall quad a, b, bl, al seen from outside runs b -> a on top
        ASSERT_TRUE(s.topo.addTriangle(map, b, a, al));
        ASSERT_TRUE(s.topo.addTriangle(map, b, al, bl));
        tops.emplace_back(b, a);
    }
    TEdgeLoop loop;
    // The loop chains head to tail in the walls' direction along the top edges (b -> a).
    for (int k = 0; k < n; ++k) {
        const auto& e = tops[size_t(hole ? k : (n - 1 - k))];
        loop.push_back(s.topo.findEdge(map.at(e.first), map.at(e.second)));
    }
    s.loops.push_back(loop);
}

int capTriangles(Skirt& s, const V3f& normal, CapReport* rep = nullptr)
{
    const size_t before = s.topo.tris.size();
    capLoops(&s.topo, s.loops, AfmConstNormal, normal, rep);
    return int(s.topo.tris.size() - before);
}

bool topEdgesClosed(const Skirt& s)
{
    for (const TEdgeLoop& l : s.loops)
        for (const TEdge* e : l)
            if (!e->T0 || !e->T1)
                return false;
    return true;
}

} // namespace

struct CapCase
{
    const char* name;
    std::vector<V2f> poly;
    int triangles; // expected filling triangles
};

class Capping : public testing::TestWithParam<CapCase>
{
};

TEST_P(Capping, FillsTheLoopCompletely)
{
    const CapCase& c = GetParam();
    Skirt s;
    buildWalls(s, c.poly, false);
    ASSERT_TRUE(loopIsClosed(s.loops[0]));
    CapReport rep;
    EXPECT_EQ(capTriangles(s, V3f(0, 0, 1), &rep), c.triangles);
    EXPECT_EQ(rep.frontsLeft, 0);
    EXPECT_EQ(rep.rejectedTris, 0);
    EXPECT_TRUE(topEdgesClosed(s));
    for (TTri* t : s.topo.tris) {
        if (t->N[0]->pos->z == 0 && t->N[1]->pos->z == 0 && t->N[2]->pos->z == 0) {
            EXPECT_GT(t->unitNormal().z, 0.99f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Loops, Capping,
    testing::Values(
        // closed by one triangle, its front disappears
        CapCase {"Triangle", {{0, 0}, {4, 0}, {0, 3}}, 1},
        // diagonals longer than the sides: ear, then the last three nodes
        CapCase {"ConvexQuad", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 2},
        // the reflex corner waits while the others are clipped
        CapCase {"ReflexCorner", {{0, 0}, {6, 0}, {6, 6}, {3, 2}, {0, 6}}, 3},
        CapCase {"LShape", {{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 6}, {0, 6}}, 4},
        // a long thin comb: connections split the front
        CapCase {"Comb",
            {{0, 0}, {9, 0}, {9, 5}, {7, 5}, {7, 1}, {5, 1}, {5, 5}, {3, 5}, {3, 1}, {1, 1}, {1, 5}, {0, 5}}, 10}),
    [](const testing::TestParamInfo<CapCase>& i) { return std::string(i.param.name); });

TEST(CappingNested, RingMergesFronts)
{
    Skirt s;
    buildWalls(s, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, false);
    buildWalls(s, {{4, 4}, {6, 4}, {6, 6}, {4, 6}}, true);
    CapReport rep;
    const int made = capTriangles(s, V3f(0, 0, 1), &rep);
    EXPECT_EQ(made, 8); // n - 2 + 2 per hole for 8 vertices
    EXPECT_EQ(rep.frontsLeft, 0);
    EXPECT_TRUE(topEdgesClosed(s));
    double area = 0;
    for (TTri* t : s.topo.tris)
        if (t->N[0]->pos->z == 0 && t->N[1]->pos->z == 0 && t->N[2]->pos->z == 0)
            area += 0.5 * double((*t->N[1]->pos - *t->N[0]->pos).cross(*t->N[2]->pos - *t->N[0]->pos).z);
    EXPECT_NEAR(area, 96, 1e-4);
}

TEST(CappingOpen, WrongNormalLeavesTheOpeningAndSaysSo)
{
    Skirt s;
    buildWalls(s, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, false);
    CapReport rep;
    EXPECT_FALSE(capLoops(&s.topo, s.loops, AfmConstNormal, V3f(0, 0, -1), &rep));
    EXPECT_EQ(rep.triangles, 0);
    EXPECT_EQ(rep.frontsLeft, 1);
    EXPECT_EQ(s.topo.tris.size(), 8u);
}

TEST(CappingOpen, OpenLoopIsSkipped)
{
    Skirt s;
    buildWalls(s, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, false);
    s.loops[0].pop_back();
    CapReport rep;
    EXPECT_TRUE(capLoops(&s.topo, s.loops, AfmConstNormal, V3f(0, 0, 1), &rep));
    EXPECT_EQ(rep.skippedLoops, 1);
    EXPECT_EQ(rep.triangles, 0);
}

TEST(CappingOpen, ZeroNormalTakesTheLoopsOwn)
{
    Skirt s;
    buildWalls(s, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, false);
    EXPECT_TRUE(capLoops(&s.topo, s.loops, AfmConstNormal, V3f(), nullptr));
    EXPECT_TRUE(topEdgesClosed(s));
}

TEST(CappingOpen, BadStyleAndMissingNormalThrow)
{
    Skirt s;
    buildWalls(s, {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, false);
    EXPECT_EQ(thrownText([&] { capLoops(&s.topo, s.loops, 7, V3f(0, 0, 1)); }), "not proper AfmStyle");
    // a loop along one straight line has no area and so no normal of its own
    Skirt line;
    buildWalls(line, {{0, 0}, {2, 0}, {4, 0}}, false);
    EXPECT_EQ(thrownText([&] { capLoops(&line.topo, line.loops, AfmConstNormal, V3f()); }),
        "this Afm Normal Style can't be used without proper constant Normal!!!");
}
