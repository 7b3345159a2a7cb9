/*
 * Checks how a StripeGraph cuts stripes where they cross and hangs their ends on shared joints.
 * The graph tests add stripes, run the steps that cut and attach them, then read back the joints,
 * the references each joint holds and the stripes that remain. Two further tests cover the pseudo
 * angle and the sort that orders references by it. The last two run the same joint lookups with
 * and without the hash index and require identical results, down to the order of joints within a
 * cell.
 */
#include "ArrangementSteps.h"
#include "PolygonTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// Cuts and attaches every stripe present now (crossings found first).
void attachAll(StripeGraph& g, bool crossings = true)
{
    g.buildSubStripes_calcBB();
    if (crossings) {
        // The bounds computed above are the sort key, so that call has to come first. The upper
        // index is inclusive. Crossings are then put in order along each stripe before jgAddStripe
        // cuts there.
        _qsort_bounds_vMin_x(g.stripes, 0, g.stripes.count() - 1);
        g.intersect();
        g.sortIntersections();
    }
    // jgAddStripe appends the pieces it cuts to g.stripes and attaches them itself, so the count
    // is taken before the loop. Reading it anew on each pass would run the pieces through a second
    // time.
    const int n = g.stripes.count();
    for (int i = 0; i < n; ++i)
        g.jgAddStripe(g.stripes[i]);
    g.compactStripeList(false);
}
} // namespace

TEST(PseudoAngle, Directions)
{
    // The result is not the true angle: between the axes it moves by a component of the unit
    // vector. For (1, 1) that gives 1.5708 - 0.7071 = 0.8637, where the true clockwise angle from
    // (0, 1) is 0.7854. Only the order of directions can be relied on.
    const float r = std::sqrt(0.5f);
    struct Case
    {
        V2f d;
        float angle;
    } cases[] = {
        {V2f(0, 1), 0.0f},
        {V2f(1, 1), 1.5707964f - r},
        {V2f(1, 0), 1.5707964f},
        {V2f(0, -1), 3.1415927f},
        {V2f(-1, 0), 4.712389f},
        {V2f(-1, 1), 4.712389f + r},
        {V2f(0, 7), 0.0f}, // unnormalised
        {V2f(-3, 0), 4.712389f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(pseudoAngle(c.d), c.angle, 1e-6f) << c.d.x << "," << c.d.y;
        EXPECT_NEAR(pseudoAngleD(V2d(c.d.x, c.d.y)), double(c.angle), 1e-6) << c.d.x << "," << c.d.y;
    }
    // Strictly growing clockwise, starting just past the diagonal (-1, 1).
    float prev = -1;
    // The values wrap at the diagonal (-1, 1), not at (0, 1). At i = 45 the direction is (0, 1)
    // with a value near 0, so the directions before it must come out between -1 and 0 for the
    // sequence to grow.
    for (int i = 1; i < 360; ++i) {
        const double a = (135.0 - i) * M_PI / 180.0;
        const float p = pseudoAngle(V2f(float(std::cos(a)), float(std::sin(a))));
        EXPECT_GT(p, prev) << i;
        prev = p;
    }
}

TEST(PseudoAngle, ReferencesSortCounterClockwise)
{
    std::vector<JointStripeRef> refs(5);
    const float angles[] = {1.0f, 4.0f, 0.0f, 3.0f, 2.0f};
    for (int i = 0; i < 5; ++i)
        refs[size_t(i)].angle = angles[i];
    // Angles grow clockwise, so counter-clockwise order means descending: 4, 3, 2, 1, 0. Both
    // index bounds are inclusive.
    _qsort_angle(refs.data(), 0, 4);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(refs[size_t(i)].angle, float(4 - i));
    // NaN angles (a zero direction) neither crash nor leave the range.
    std::vector<JointStripeRef> odd(64);
    // Comparisons with NaN are false, which can carry a quicksort scan past its bounds. With 22 of
    // the 64 keys NaN no order is defined, so the call only has to return.
    for (size_t i = 0; i < odd.size(); ++i)
        odd[i].angle = i % 3 == 0 ? NAN : float(i % 7);
    _qsort_angle(odd.data(), 0, int(odd.size()) - 1);
}

TEST(Joints, ClosedStripeHangsOnOneJoint)
{
    StripeGraph g(kBox100);
    Stripe& s = addStripe(g, {V2f(10, 10), V2f(20, 10), V2f(20, 20), V2f(10, 10)});
    attachAll(g);
    ASSERT_EQ(g.jointCount(), 1);
    Joint* j = g.findJoint(V2f(10, 10));
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->w, 0);
    // One reference per stripe end: both ends lie at (10, 10), so the joint holds the same stripe
    // twice, once with each value of rev.
    ASSERT_EQ(j->refs.count(), 2);
    EXPECT_EQ(s.joints[0], j);
    EXPECT_EQ(s.joints[1], j);
    EXPECT_NE(j->refs[0].rev, j->refs[1].rev);
    EXPECT_EQ(j->refs[0].nearJoint(), j);
    EXPECT_EQ(j->refs[0].farJoint(), j);
    // Inner vertices get no joint, only stripe ends do.
    EXPECT_EQ(g.findJoint(V2f(20, 10)), nullptr);
}

TEST(Joints, FigureEightIsCutIntoThreePieces)
{
    StripeGraph g(kBox100);
    addStripe(g, {V2f(40, 40), V2f(60, 60), V2f(60, 40), V2f(40, 60), V2f(40, 40)});
    attachAll(g);
    EXPECT_EQ(usedStripes(g), 3);
    Joint* x = g.findJoint(V2f(50, 50));
    Joint* s = g.findJoint(V2f(40, 40));
    ASSERT_TRUE(x && s);
    // The first and third segments cross at (50, 50), which cuts the path twice there. The joint
    // gets the end of the first piece, both ends of the loop and the start of the last piece, four
    // in all; (40, 40) keeps the outer two ends.
    EXPECT_EQ(x->refs.count(), 4);
    EXPECT_EQ(x->w, 0);
    EXPECT_EQ(s->refs.count(), 2);
    EXPECT_EQ(s->w, 0);
    EXPECT_EQ(g.jointCount(), 2);
    // The middle piece is the loop from the crossing back to it.
    int loops = 0;
    for (const Stripe& t : g.stripes)
        if (!t.points.isEmpty() && t.first == V2f(50, 50) && t.last == V2f(50, 50)) {
            ++loops;
            EXPECT_EQ(t.points, (V2fArray {V2f(50, 50), V2f(60, 60), V2f(60, 40), V2f(50, 50)}));
        }
    EXPECT_EQ(loops, 1);
}

TEST(Joints, CuttingRules)
{
    struct Case
    {
        const char* what;
        // Position and path parameter, whose whole part is the segment index and whose fraction is
        // the way along it. 1.5 is halfway along the segment from (10, 0) to (20, 0), hence (15,
        // 0); 3.0 is the end of this three-segment path.
        std::vector<StripeIntersection> xs;
        std::vector<V2fArray> pieces;
    } cases[] = {
        {"at a vertex", {{V2f(10, 0), 1.0f}}, {{V2f(0, 0), V2f(10, 0)}, {V2f(10, 0), V2f(20, 0), V2f(20, 10)}}},
        {"twice at one place", {{V2f(5, 0), 0.5f}, {V2f(5, 0), 0.5f}},
            {{V2f(0, 0), V2f(5, 0)}, {V2f(5, 0), V2f(10, 0), V2f(20, 0), V2f(20, 10)}}},
        {"at both ends", {{V2f(0, 0), 0.0f}, {V2f(20, 10), 3.0f}}, {{V2f(0, 0), V2f(10, 0), V2f(20, 0), V2f(20, 10)}}},
        {"inside a segment", {{V2f(15, 0), 1.5f}},
            {{V2f(0, 0), V2f(10, 0), V2f(15, 0)}, {V2f(15, 0), V2f(20, 0), V2f(20, 10)}}},
        // A last crossing at the end parameter that is not the end point is pulled inside.
        {"end correction", {{V2f(20, 9), 3.0f}},
            {{V2f(0, 0), V2f(10, 0), V2f(20, 0), V2f(20, 9)}, {V2f(20, 9), V2f(20, 10)}}},
    };
    for (const Case& c : cases) {
        StripeGraph g(kBox100);
        Stripe& s = addStripe(g, {V2f(0, 0), V2f(10, 0), V2f(20, 0), V2f(20, 10)});
        s.originalPolyId = 7;
        // The crossings are set by hand and no sort runs afterwards, so each list above must
        // already be in ascending order of parameter.
        s.intersections.assign(c.xs.begin(), c.xs.end());
        g.jgAddStripe(s);
        std::vector<V2fArray> got;
        for (const Stripe& t : g.stripes)
            if (!t.points.isEmpty()) {
                got.push_back(t.points);
                EXPECT_EQ(t.originalPolyId, 7) << c.what;
                EXPECT_EQ(t.first, t.points.front()) << c.what;
                EXPECT_EQ(t.last, t.points.back()) << c.what;
            }
        // Sorting by start point keeps the check independent of where the pieces land in
        // g.stripes.
        std::sort(got.begin(), got.end(), [](const V2fArray& a, const V2fArray& b) {
            return a.front().x < b.front().x || (a.front().x == b.front().x && a.front().y < b.front().y);
        });
        EXPECT_EQ(got, c.pieces) << c.what;
        // The source stripe is emptied even when nothing is cut off, as in "at both ends": its
        // points move on to a new stripe.
        EXPECT_TRUE(s.points.isEmpty()) << c.what;
    }
}

TEST(Joints, CoincidentSingleSegmentsMerge)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<V2f, V2f>> segs;
        // Number of merged segments running along the surviving stripe and against it.
        int fwd, rev;
    } cases[] = {
        {"opposite", {{V2f(10, 10), V2f(20, 10)}, {V2f(20, 10), V2f(10, 10)}}, 1, 1},
        {"three the same way", {{V2f(10, 10), V2f(20, 10)}, {V2f(10, 10), V2f(20, 10)}, {V2f(10, 10), V2f(20, 10)}}, 3,
            0},
    };
    for (const Case& c : cases) {
        StripeGraph g(kBox100);
        for (const auto& s : c.segs)
            addStripe(g, {s.first, s.second});
        attachAll(g, false);
        g.sortAndSummarizeJointStripes();
        ASSERT_EQ(g.stripes.count(), 1) << c.what;
        EXPECT_EQ(g.stripes[0].fwdCnt, c.fwd) << c.what;
        EXPECT_EQ(g.stripes[0].revCnt, c.rev) << c.what;
        // Merging must drop the surplus references at both ends, not just the stripes.
        for (Joint* j : allJoints(g))
            EXPECT_EQ(j->refs.count(), 1) << c.what;
    }
}

TEST(Joints, SpikesAreRemoved)
{
    StripeGraph g(kBox100);
    Stripe& keep = addStripe(g, {V2f(10, 10), V2f(30, 10), V2f(30, 30), V2f(10, 10)});
    // Runs out to (5, 5) and back over the same line, so it encloses nothing. Being closed, it
    // adds two references to the joint it shares with the triangle.
    addStripe(g, {V2f(10, 10), V2f(5, 5), V2f(10, 10)});
    attachAll(g, false);
    Joint* j = g.findJoint(V2f(10, 10));
    ASSERT_EQ(j->refs.count(), 4);
    EXPECT_TRUE(g.removeJointSpikes());
    EXPECT_EQ(j->refs.count(), 2);
    EXPECT_EQ(g.stripes.count(), 1);
    // The surviving stripe keeps its address, so pointers to it stay valid through the removal.
    EXPECT_EQ(&g.stripes[0], &keep);
    EXPECT_FALSE(g.removeJointSpikes());
}

TEST(Joints, RecalculateWithNeighbours)
{
    StripeGraph g(kBox100);
    Stripe& s = addStripe(g, {V2f(10, 10), V2f(20, 10)});
    attachAll(g, false);
    Joint* j0 = s.joints[0];
    Joint* j1 = s.joints[1];
    // Moving the start end changes the direction stored at the far joint too.
    s.points[0] = s.first = V2f(10, 0);
    // With false only the references at j0 are renewed, so j1 still holds the old (10, 10) - (20,
    // 10) = (-10, 0). With true the far ends follow.
    j0->recalculateAndSortStripeAngles(false);
    EXPECT_EQ(j1->refs[0].dir, V2f(-10, 0));
    j0->recalculateAndSortStripeAngles(true);
    // The joint was made at (10, 10), so this value can only come from the moved stripe end: (20,
    // 10) - (10, 0).
    EXPECT_EQ(j0->refs[0].dir, V2f(10, 10));
    EXPECT_EQ(j1->refs[0].dir, V2f(-10, -10));
    EXPECT_EQ(j1->refs[0].otherJoint(j1), j0);
    EXPECT_EQ(j1->refs[0].otherJoint(nullptr), nullptr);
    g.removeJoint(j0);
    EXPECT_EQ(g.jointCount(), 1);
}

TEST(Joints, PolygonPoints)
{
    Stripe A, B;
    A.points = {V2f(0, 0), V2f(10, 0), V2f(10, 10)};
    B.points = {V2f(0, 0), V2f(0, 10), V2f(10, 10)};
    // B is read backwards, so the outline goes out along A and returns along B. The polygon stores
    // pointers to these references, which must outlive it.
    JointStripeRef ra(&A, false), rb(&B, true);
    StripePoly p;
    p.refs = {&ra, &rb};
    // The point shared by neighbouring stripes, (10, 10), appears once. The first flag repeats the
    // start point at the end; the second reverses the direction but still begins at (0, 0).
    EXPECT_EQ(p.points(false, false), (V2fArray {V2f(0, 0), V2f(10, 0), V2f(10, 10), V2f(0, 10)}));
    EXPECT_EQ(p.points(true, false), (V2fArray {V2f(0, 0), V2f(10, 0), V2f(10, 10), V2f(0, 10), V2f(0, 0)}));
    EXPECT_EQ(p.points(false, true), (V2fArray {V2f(0, 0), V2f(0, 10), V2f(10, 10), V2f(10, 0)}));

    Stripe C;
    C.points = {V2f(0, 0), V2f(5, 0), V2f(5, 5), V2f(0, 0)};
    JointStripeRef rc(&C, false);
    StripePoly q;
    q.refs = {&rc};
    EXPECT_EQ(q.points(false, false), (V2fArray {V2f(0, 0), V2f(5, 0), V2f(5, 5)}));
    EXPECT_EQ(q.points(true, false), C.points);
    // With no references there is no start point to repeat, so closing adds nothing.
    EXPECT_EQ(StripePoly().points(true, false), V2fArray());
}

// Where many outlines cross in a small area, cutting looks joints up in a hash index instead of
// scanning the cell; it must hand out the joint the scan finds (the first at an equal position, -0
// equal to 0, NaN equal to nothing) and append new ones where the scan would.
namespace {
Joint* scanFor(StripeGraph& g, const V2f& p)
{
    // Iterates by reference because the address of the joint inside the cell is returned and
    // compared.
    for (Joint& j : g.jointGrid[size_t(g.sgId(p))])
        if (j.pos == p)
            return &j;
    return nullptr;
}
} // namespace

TEST(Joints, IndexedLookupFindsWhatTheCellScanFinds)
{
    StripeGraph g(kBox100);
    std::vector<V2f> probes;
    // 900 joints over two cells (the index grows past its first size), one at x = 0 and one at NaN.
    for (int i = 0; i < 900; ++i)
        probes.push_back(V2f(float(i % 30) / 20, 1 + float(i / 30) / 20));
    probes.push_back(V2f(NAN, 1));
    for (const V2f& p : probes)
        g.findAddJoint(p);
    const int made = g.jointCount();
    EXPECT_EQ(made, 901);
    probes.push_back(V2f(-0.0f, 1)); // equal to the joint at (0, 1)
    // A shift of 1/64 lies between the 1/20 steps of the first batch, so none of these 700 meets
    // an old joint.
    for (int i = 0; i < 700; ++i) // new ones among the old
        probes.push_back(V2f(float(i % 30) / 20 + 1.0f / 64, 1 + float(i / 30) / 20));
    // Switched on with 901 joints already present, which the index must find as well as those
    // added later.
    g.jointIndexOn();
    int added = 0;
    for (const V2f& p : probes) {
        // The scan has to run before findAddJoint, which would otherwise have added the joint it
        // looks for.
        Joint* expected = scanFor(g, p);
        auto& cell = g.jointGrid[size_t(g.sgId(p))];
        const int before = cell.count();
        Joint* got = g.findAddJoint(p);
        if (expected) {
            EXPECT_EQ(got, expected) << p.x << " " << p.y;
            EXPECT_EQ(cell.count(), before);
        } else {
            ++added;
            ASSERT_EQ(cell.count(), before + 1) << p.x << " " << p.y;
            EXPECT_EQ(got, cell.ptr(before));
            EXPECT_TRUE(got->pos == p || (std::isnan(p.x) && std::isnan(got->pos.x)));
        }
    }
    g.jointIndexOff();
    EXPECT_EQ(added, 701); // the new ones and NaN again
    EXPECT_EQ(g.jointCount(), made + added);
    EXPECT_EQ(g.findAddJoint(V2f(1.0f / 64, 1)), scanFor(g, V2f(1.0f / 64, 1)));
}

TEST(Joints, CrossingsAttachTheSameWithTheIndex)
{
    // 40 squares turned about one centre: 6,240 crossings, hundreds of joints to a cell.
    Seg2fVect segs;
    // Each pair of squares crosses 8 times, and 40 squares form 780 pairs: 780 * 8 = 6,240.
    for (int i = 0; i < 40; ++i) {
        const double a = 0.37 * i, h = 20;
        V2f q[4];
        for (int k = 0; k < 4; ++k) {
            const double x = (k == 0 || k == 3) ? -h : h, y = k < 2 ? h : -h;
            q[k] = V2f(50, 50) + V2f(float(x * std::cos(a) - y * std::sin(a)), float(x * std::sin(a) + y * std::cos(a)));
        }
        for (int k = 0; k < 4; ++k)
            segs.append(Seg2f(q[k], q[(k + 1) % 4]));
    }
    auto build = [&](StripeGraph& g, bool indexed) {
        // Both builds start from the same segments, whatever the call does to its argument.
        Seg2fVect copy = segs;
        g.appendSegsAndHandleJoints(copy, true);
        g.compactStripeList(false);
        g.compactIndividualStripes();
        if (indexed)
            g.jointIndexOn();
        attachAll(g);
        g.jointIndexOff();
    };
    StripeGraph plain(kBox100), indexed(kBox100);
    build(plain, false);
    build(indexed, true);
    ASSERT_EQ(plain.jointCount(), indexed.jointCount());
    EXPECT_GT(plain.jointCount(), 6240);
    for (int c = 0; c < StripeGraph::GridCells; ++c) {
        const auto& a = plain.jointGrid[size_t(c)];
        const auto& b = indexed.jointGrid[size_t(c)];
        // Joints are compared by their place in the cell, so the index must also append in the
        // same order. Stripe pointers differ between the two graphs, hence the comparison by list
        // index below.
        ASSERT_EQ(a.count(), b.count()) << "cell " << c;
        for (int i = 0; i < a.count(); ++i) {
            EXPECT_EQ(a[i].pos, b[i].pos) << "cell " << c;
            ASSERT_EQ(a[i].refs.count(), b[i].refs.count()) << "cell " << c;
            for (int r = 0; r < a[i].refs.count(); ++r)
                EXPECT_EQ(plain.stripes.indexOf(a[i].refs[size_t(r)].stripe),
                    indexed.stripes.indexOf(b[i].refs[size_t(r)].stripe));
        }
    }
}
