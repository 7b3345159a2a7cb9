// Random contours with self-crossings, overlaps, repeated points, open ends, points outside the box
// and huge coordinates: the arrangement must never crash, hang or read outside its records. The
// error road (a thrown QString) is an acceptable outcome; anything else is not.

#include "ArrangementSteps.h"
#include "PolygonTestUtil.h"

#include <gtest/gtest.h>

#include <random>

namespace {
// Lattice draws both coordinates from the eleven multiples of 10 in 0..100, so shared corners and
// collinear, overlapping edges come up often. ZeroBox shrinks only the box, to the point (5, 5);
// its points still spread over 0..100.
enum class Mode { Free, Lattice, Outside, Huge, Flat, ZeroBox };

struct Input
{
    TarnAABBox2 box;
    Seg2fVect segs;
};

// A seed repeats the same input only with the same compiler and standard library: the
// distributions are implementation-defined, and the order in which the two arguments of V2f draw
// from rng is unspecified.
Input randomInput(std::mt19937& rng, Mode mode)
{
    Input in;
    in.box = mode == Mode::ZeroBox ? TarnAABBox2(V2f(5, 5), V2f(5, 5)) : kBox100;
    std::uniform_real_distribution<float> u(0, 100);
    std::uniform_int_distribution<int> lattice(0, 10);
    std::uniform_int_distribution<int> count(3, 24);
    std::uniform_int_distribution<int> pct(0, 99);
    auto point = [&]() -> V2f {
        switch (mode) {
        case Mode::Lattice:
            return V2f(float(lattice(rng) * 10), float(lattice(rng) * 10));
        case Mode::Outside:
            return V2f(u(rng) * 3 - 100, u(rng) * 3 - 100);
        case Mode::Huge:
            // About half of the points are ordinary; the others reach 5e35 in x and 3e38 in y,
            // close to the float maximum of about 3.4e38, so products of such coordinates
            // overflow.
            return pct(rng) < 50 ? V2f(u(rng) * 1e34f - 5e35f, u(rng) * 3e36f) : V2f(u(rng), u(rng));
        case Mode::Flat:
            return V2f(u(rng), 50.0f + float(lattice(rng) % 2) / 512.0f);
        default:
            return V2f(u(rng), u(rng));
        }
    };
    const int contours = 1 + pct(rng) % 5;
    for (int c = 0; c < contours; ++c) {
        std::vector<V2f> pts;
        const int n = count(rng);
        for (int i = 0; i < n; ++i) {
            // Repeated points and immediate returns make zero-length edges and spikes.
            if (!pts.empty() && pct(rng) < 10)
                pts.push_back(pts[size_t(pct(rng)) % pts.size()]);
            else
                pts.push_back(point());
        }
        const bool open = pct(rng) < 20;
        // An open contour leaves out the edge back to its start: 5 points give 4 edges instead of
        // 5.
        for (size_t i = 0; i + (open ? 1 : 0) < pts.size(); ++i)
            in.segs.append(Seg2f(pts[i], pts[(i + 1) % pts.size()]));
    }
    // Now and then a reversed copy of a few edges (coincident opposite edges).
    if (pct(rng) < 30 && !in.segs.isEmpty())
        for (int k = 0; k < 3; ++k) {
            const Seg2f s = in.segs[pct(rng) % in.segs.count()];
            in.segs.append(Seg2f(s.b, s.a));
        }
    return in;
}

// The ASSERT macros return from this function only, so the caller has to look at HasFatalFailure
// before going on. Stripes reached through an end grid or a joint must still be elements of
// g.stripes.
void checkConsistency(StripeGraph& g)
{
    for (const StripePoly& p : g.polys) {
        const int n = p.refs.count();
        for (int i = 0; i < n; ++i) {
            const JointStripeRef* r = p.refs[size_t(i)];
            ASSERT_FALSE(r->stripe->points.isEmpty());
        }
    }
    for (const auto* grid : {&g.frontGrid, &g.backGrid})
        for (const auto& cell : *grid)
            for (const Stripe* s : cell)
                ASSERT_GE(g.stripes.indexOf(s), 0);
    for (auto& cell : g.jointGrid)
        for (const Joint& j : cell)
            for (const JointStripeRef& r : j.refs) {
                ASSERT_GE(r.stripe->points.count(), 2);
                ASSERT_GE(g.stripes.indexOf(r.stripe), 0);
            }
}
} // namespace

TEST(RandomArrangements, NeverCrashOrHang)
{
    const Mode modes[] = {Mode::Free, Mode::Lattice, Mode::Outside, Mode::Huge, Mode::Flat, Mode::ZeroBox};
    int built = 0, reported = 0;
    for (int seed = 0; seed < 600; ++seed) {
        std::mt19937 rng(seed);
        const Mode mode = modes[seed % 6];
        Input in = randomInput(rng, mode);
        StripeGraph g(in.box);
        ArrangementOptions o;
        // The mode repeats every 6 seeds, a multiple of 2 and 3, so it also fixes repair and eps:
        // Free and Huge run without repair, and Free, Outside and Flat get eps 0.01. samePoly
        // varies within a mode.
        o.repair = seed % 3 != 0;
        o.samePoly = seed % 5 == 0;
        o.eps = seed % 2 ? 1.0f : 0.01f;
        try {
            g.appendSegsAndHandleJoints(in.segs, true);
            buildArrangement(g, o);
            ++built;
        } catch (const QString&) {
            // Any exception other than a QString leaves the test body and fails the test.
            ++reported;
            continue;
        }
        checkConsistency(g);
        if (::testing::Test::HasFatalFailure()) {
            ADD_FAILURE() << "seed " << seed;
            return;
        }
        // The queries run on whatever came out.
        for (StripePoly& p : g.polys) {
            p.points(true, false);
            p.checkInside(V2f(50, 50));
            p.longestStripeRef();
        }
    }
    // At most 99 of the 600 inputs may end in an error, so the test cannot pass by refusing nearly
    // everything.
    EXPECT_GT(built, 500);
    (void)reported;
}

TEST(RandomArrangements, SimpleChainingAndOptimizeNeverCrash)
{
    // Nothing is caught here, so a thrown QString fails this test too. After sgErrorCheck nothing
    // is asserted: the remaining steps only have to return.
    for (int seed = 0; seed < 200; ++seed) {
        std::mt19937 rng(1000 + seed);
        Input in = randomInput(rng, seed % 2 ? Mode::Lattice : Mode::Free);
        StripeGraph g(in.box);
        g.appendSegs(in.segs, true);
        EXPECT_TRUE(g.sgErrorCheck()) << seed;
        g.compactIndividualStripes();
        g.optimizeStripes(0.5f, 0.1f);
        g.buildSubStripes_calcBB();
        g.sortStripes();
        g.intersect();
        g.clearIntersections();
        g.selfIntersect();
        g.sortIntersections();
    }
}
