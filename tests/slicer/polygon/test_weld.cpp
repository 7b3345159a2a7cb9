#include "PolygonTestUtil.h"
#include "tests/testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {
void attach(StripeGraph& g)
{
    const int n = g.stripes.count();
    for (int i = 0; i < n; ++i)
        g.jgAddStripe(g.stripes[i]);
}
} // namespace

TEST(Welding, ShortStripeCollapsesOnlyBelowTheDistance)
{
    struct Case
    {
        const char* what;
        V2f b; // the short stripe runs from (10, 10) to b
        bool collapses;
    } cases[] = {
        {"just below", V2f(std::nextafter(11.0f, 0.0f), 10), true},
        {"equal", V2f(11, 10), false},
        {"diagonal L1 just below", V2f(10.25f, std::nextafter(10.75f, 0.0f)), true},
        {"diagonal L1 equal", V2f(10.5f, 10.5f), false},
    };
    for (const Case& c : cases) {
        StripeGraph g(kBox100);
        const V2f a(10, 10);
        addStripe(g, {V2f(0, 0), a});
        Stripe& s = addStripe(g, {a, c.b});
        addStripe(g, {c.b, V2f(10, 40)});
        attach(g);
        g.weldJoints(1.0f, false);
        EXPECT_EQ(usedStripes(g), c.collapses ? 2 : 3) << c.what;
        EXPECT_EQ(g.jointCount(), c.collapses ? 3 : 4) << c.what;
        if (!c.collapses) {
            EXPECT_EQ(s.points.count(), 2) << c.what;
        }
    }
}

TEST(Welding, TieKeepsTheStartJoint)
{
    StripeGraph g(kBox100);
    const V2f a(10, 10), b(10.5f, 10);
    Stripe& t1 = addStripe(g, {V2f(0, 0), a});
    Stripe& s = addStripe(g, {a, b});
    Stripe& t2 = addStripe(g, {b, V2f(30, 30), V2f(40, 10)});
    attach(g);
    Joint* ja = s.joints[0];
    g.weldStripe(&s);
    EXPECT_TRUE(s.points.isEmpty());
    EXPECT_EQ(s.joints[0], nullptr);
    EXPECT_EQ(g.findJoint(b), nullptr);
    EXPECT_EQ(g.findJoint(a), ja);
    EXPECT_EQ(t2.first, a);
    EXPECT_EQ(t2.points[0], a);
    EXPECT_EQ(t2.joints[0], ja);
    EXPECT_EQ(t1.joints[1], ja);
    ASSERT_EQ(ja->refs.count(), 2);
    for (const JointStripeRef& r : ja->refs)
        EXPECT_NE(r.stripe, &s);

    // The joint with more references survives, even at the stripe's end.
    StripeGraph h(kBox100);
    Stripe& u = addStripe(h, {a, b});
    addStripe(h, {b, V2f(30, 30), V2f(40, 10)});
    addStripe(h, {V2f(40, 40), V2f(50, 40), b});
    attach(h);
    h.weldStripe(&u);
    EXPECT_EQ(h.findJoint(a), nullptr);
    ASSERT_NE(h.findJoint(b), nullptr);
    EXPECT_EQ(h.findJoint(b)->refs.count(), 2);
}

TEST(Welding, JointsInOneCellAndAcrossCells)
{
    struct Case
    {
        const char* what;
        V2f p, q; // start points of two stripes, p attached first
        V2f survivor;
        bool samePoly; // welding restricted to equal origins
        bool differentOrigin; // the two stripes come from different polygons
    } cases[] = {
        {"one cell: the later one survives", V2f(10, 10), V2f(10.5f, 10), V2f(10.5f, 10), false, false},
        {"neighbouring cells: the lower cell survives", V2f(11.2f, 10), V2f(10.9f, 10), V2f(10.9f, 10), false, false},
        {"different origins kept apart", V2f(10, 10), V2f(10.5f, 10), V2f(), true, true},
        {"different origins, flag off", V2f(10, 10), V2f(10.5f, 10), V2f(10.5f, 10), false, true},
        {"same origin with the flag", V2f(11.2f, 10), V2f(10.9f, 10), V2f(10.9f, 10), true, false},
    };
    for (const Case& c : cases) {
        StripeGraph g(kBox100);
        Stripe& s1 = addStripe(g, {c.p, V2f(50, 60), V2f(60, 80)});
        Stripe& s2 = addStripe(g, {c.q, V2f(70, 30), V2f(90, 20)});
        if (c.differentOrigin)
            s2.originalPolyId = 5;
        attach(g);
        const bool split = g.sgId(c.p) != g.sgId(c.q);
        EXPECT_EQ(split, c.what[0] == 'n' || c.p.x == 11.2f) << c.what;
        g.weldJoints(1.0f, c.samePoly);
        if (c.samePoly && c.differentOrigin) {
            EXPECT_EQ(g.jointCount(), 4) << c.what;
            EXPECT_EQ(s1.first, c.p) << c.what;
            continue;
        }
        EXPECT_EQ(g.jointCount(), 3) << c.what;
        EXPECT_EQ(s1.first, c.survivor) << c.what;
        EXPECT_EQ(s2.first, c.survivor) << c.what;
        EXPECT_EQ(s1.joints[0], s2.joints[0]) << c.what;
        EXPECT_EQ(s1.joints[0]->refs.count(), 2) << c.what;
        EXPECT_EQ(s1.points[0], c.survivor) << c.what;
    }
}

TEST(Welding, ShortStripesCollapseBeforeJointsAndRegardlessOfOrigin)
{
    StripeGraph g(kBox100);
    const V2f a(10, 10), b(10.25f, 10);
    addStripe(g, {V2f(0, 0), V2f(5, 0), a});
    Stripe& s = addStripe(g, {a, b});
    s.originalPolyId = 9;
    addStripe(g, {b, V2f(30, 30), V2f(40, 10)});
    attach(g);
    g.weldJoints(1.0f, true);
    EXPECT_LT(g.stripes.indexOf(&s), 0); // collapsed and compacted away
    EXPECT_EQ(usedStripes(g), 2);
    EXPECT_EQ(g.jointCount(), 3);
}

// The cross-cell pass, written as the plain scan over every later cell: welding must give the same
// graph however it finds the pairs.
namespace {
void referenceCrossCellPass(StripeGraph& g, float dist, bool samePoly)
{
    bool any = false;
    for (int c = 0; c < StripeGraph::GridCells; ++c)
        for (Joint& J : g.jointGrid[size_t(c)])
            for (int e = c + 1; e < StripeGraph::GridCells; ++e)
                for (Joint& K : g.jointGrid[size_t(e)])
                    if (dist > std::fabs(J.pos.x - K.pos.x) + std::fabs(J.pos.y - K.pos.y)
                        && (!samePoly || J.samePolyId(K))) {
                        g.weldJoints(J, K, false);
                        any = true;
                    }
    if (any)
        for (auto& cell : g.jointGrid)
            for (int i = cell.count() - 1; i >= 0; --i)
                if (cell[i].refs.isEmpty())
                    cell.removeAt(i);
}

// A three-point stripe (never collapsed as a short one) from each pair of points, of three origins
// in turn, attached.
void addPairStripes(StripeGraph& g, const std::vector<V2f>& pts)
{
    for (size_t i = 0; i + 1 < pts.size(); i += 2) {
        Stripe& s = addStripe(g, {pts[i], (pts[i] + pts[i + 1]) * 0.5f + V2f(0.01f, 0.02f), pts[i + 1]});
        s.originalPolyId = int(i % 3);
    }
    attach(g);
}

struct Snapshot
{
    std::vector<std::vector<V2f>> stripes;
    std::vector<std::pair<V2f, int>> joints;
    bool operator==(const Snapshot& o) const { return stripes == o.stripes && joints == o.joints; }
};

Snapshot snapshot(StripeGraph& g)
{
    Snapshot s;
    for (const Stripe& t : g.stripes)
        s.stripes.emplace_back(t.points.begin(), t.points.end());
    for (Joint* j : allJoints(g))
        s.joints.emplace_back(j->pos, j->refs.count());
    return s;
}
} // namespace

TEST(Welding, CrossCellPassMatchesTheFullScan)
{
    int merges = 0;
    for (int seed = 0; seed < 40; ++seed) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> u(0, 100);
        const float dist = seed % 2 ? 3.0f : 0.9f; // wider and narrower than a cell
        const bool samePoly = seed % 4 >= 2;
        // One joint per cell at most, so that nothing but the cross-cell pass merges anything.
        std::vector<V2f> pts;
        std::vector<char> usedCell(4096, 0);
        StripeGraph probe(kBox100);
        while (pts.size() < 300) {
            const V2f p(std::round(u(rng) * 8) / 8, std::round(u(rng) * 8) / 8);
            const int c = probe.sgId(p);
            if (!usedCell[size_t(c)]) {
                usedCell[size_t(c)] = 1;
                pts.push_back(p);
            }
        }
        StripeGraph fast(kBox100), slow(kBox100);
        addPairStripes(fast, pts);
        addPairStripes(slow, pts);
        // Phases 1 and 2 have nothing to do on this input (checked through the full weld below).
        fast.weldJoints(dist, samePoly);
        referenceCrossCellPass(slow, dist, samePoly);
        EXPECT_TRUE(snapshot(fast) == snapshot(slow)) << "seed " << seed;
        merges += 300 - fast.jointCount();
    }
    EXPECT_GT(merges, 100);
}

TEST(Welding, BandVariantMergesAcrossCellBorders)
{
    // Neighbouring cells split at x = 10.9..11.2; a joint in the middle of a cell is in no band.
    StripeGraph g(kBox100);
    Stripe& s1 = addStripe(g, {V2f(11.2f, 10), V2f(50, 60), V2f(60, 80)});
    Stripe& s2 = addStripe(g, {V2f(10.9f, 10), V2f(70, 30), V2f(90, 20)});
    Stripe& s3 = addStripe(g, {V2f(30.5f, 30.5f), V2f(70, 60), V2f(90, 60)});
    attach(g);
    g.weldJointsSimple(0.5f, false);
    EXPECT_EQ(s1.first, s2.first);
    EXPECT_EQ(s1.joints[0], s2.joints[0]);
    EXPECT_EQ(s3.first, V2f(30.5f, 30.5f));
    EXPECT_EQ(g.jointCount(), 5);
}

TEST(Welding, RepairJointsCutsTerminalEnds)
{
    StripeGraph g(kBox100);
    addStripe(g, {V2f(10, 10), V2f(20, 10), V2f(20, 20)});
    addStripe(g, {V2f(20, 20), V2f(10, 20), V2f(10, 10)});
    addStripe(g, {V2f(50, 50), V2f(60, 50)}); // dangling both ways
    attach(g);
    g.repairJoints();
    EXPECT_EQ(usedStripes(g), 2);
    for (Joint* j : allJoints(g))
        EXPECT_EQ(j->w % 2, 0);

    StripeGraph h(kBox100);
    addStripe(h, {V2f(10, 10), V2f(20, 10)});
    attach(h);
    h.findJoint(V2f(10, 10))->w = 3;
    EXPECT_EQ(thrownText([&] { h.repairJoints(); }), "StripeGraph::repairJoints(): Fatal error");
}

// Joints crowded into a few cells, as where many outlines cross in a small area: the in-cell and the
// cross-cell passes look partners up in x-sorted cells there, and must weld exactly the pairs, in
// exactly the order, of the plain scans.
namespace {
void referenceInCellPass(StripeGraph& g, float dist, bool samePoly)
{
    auto qualifies = [&](const Joint& a, const Joint& b) {
        return dist > std::fabs(a.pos.x - b.pos.x) + std::fabs(a.pos.y - b.pos.y) && (!samePoly || a.samePolyId(b));
    };
    for (auto& cell : g.jointGrid)
        for (bool merged = true; merged;) {
            merged = false;
            for (int a = cell.count() - 1; a >= 1 && !merged; --a)
                for (int b = a - 1; b >= 0; --b)
                    if (qualifies(cell[a], cell[b])) {
                        g.weldJoints(cell[a], cell[b], true);
                        merged = true;
                        break;
                    }
        }
}
} // namespace

TEST(Welding, CrowdedCellsWeldAsThePlainScans)
{
    int merges = 0;
    for (int seed = 0; seed < 24; ++seed) {
        std::mt19937 rng(seed);
        // 600 joints in a 2 x 2 patch of cells (cells are 100/64 wide), on a fine lattice so that pairs
        // within the distance are common; a few sit at the same point as another.
        std::uniform_int_distribution<int> u(0, 96);
        const float dist = seed % 3 == 0 ? 0.3f : 0.05f;
        const bool samePoly = seed % 2 == 1;
        std::vector<V2f> pts;
        while (pts.size() < 600) {
            const V2f p(40 + float(u(rng)) / 64, 40 + float(u(rng)) / 64);
            pts.push_back(p);
        }
        StripeGraph fast(kBox100), slow(kBox100);
        addPairStripes(fast, pts);
        addPairStripes(slow, pts);
        int crowded = 0;
        for (const auto& cell : fast.jointGrid)
            crowded = std::max(crowded, cell.count());
        ASSERT_GE(crowded, 64) << "seed " << seed;
        const int before = fast.jointCount();
        fast.weldJoints(dist, samePoly);
        referenceInCellPass(slow, dist, samePoly);
        referenceCrossCellPass(slow, dist, samePoly);
        EXPECT_TRUE(snapshot(fast) == snapshot(slow)) << "seed " << seed;
        merges += before - fast.jointCount();
    }
    EXPECT_GT(merges, 1000);
}
