// Seam and lead moves: re-opening a ring at a target, trimming, lead-in/lead-out and wipe.

#include "slicer/geometry/Island.h"
#include "slicer/geometry/PolyLine.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

// Builds an open line through the given points. With withWidths each point also gets the width
// 0.5, so that w stays parallel to p.
PolyLine path(std::initializer_list<V2f> pts, bool withWidths = false)
{
    PolyLine pl;
    for (const V2f& v : pts) {
        pl.p.append(v);
        if (withWidths)
            pl.w.append(0.5f);
    }
    return pl;
}

// ASSERT_EQ leaves only this helper, not the calling test, but it does so before the loop could
// index pl.p past its end.
void expectPoints(const PolyLine& pl, std::initializer_list<V2f> expect, const char* what)
{
    ASSERT_EQ(pl.count(), int(expect.size())) << what;
    int i = 0;
    for (const V2f& e : expect) {
        EXPECT_NEAR(pl.p[i].x, e.x, 1e-5) << what << " point " << i;
        EXPECT_NEAR(pl.p[i].y, e.y, 1e-5) << what << " point " << i;
        ++i;
    }
}

// The counter-clockwise unit square opened at (0, 0).
PolyLine openedSquare(bool widths = false) { return path({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, widths); }

} // namespace

TEST(Seam, LeadInOutCases)
{
    struct Case
    {
        const char* what;
        PolyLine in;
        // The rows fill these fields by position, with margin before mirrored, while makeLeadInOut
        // takes mirrored first and margin last.
        float trim, leadIn, leadOut, wipe, angle, margin;
        bool mirrored;
        QVector<V2f> expect;
    };
    const Case cases[] = {
        {"nothing asked changes nothing", openedSquare(), 0, 0, 0, 0, 0, 0, false,
            {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}},
        {"trim only shortens both ends by half", path({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), 2, 0, 0, 0, 0, 0, false,
            {{1, 0}, {10, 0}, {10, 10}, {1, 10}}},
        {"trim past a vertex removes it", path({{0, 0}, {0.5f, 0}, {10, 0}, {10, 10}}), 2, 0, 0, 0, 0, 0, false,
            {{1, 0}, {10, 0}, {10, 9}}},
        {"leads continue the first and last edge", openedSquare(), 0, 0.5f, 0.5f, 0, 0, 0, false,
            {{-0.5f, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {0, -0.5f}}},
        {"equal start and end-back directions get no leads", path({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}}), 0, 0.5f,
            0.5f, 0, 0, 0, false, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}}},
        {"no island: the wipe replaces the lead-out", openedSquare(), 0, 0, 0.5f, 1.5f, 0, 0, false,
            {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 0.5f}}},
        {"a small loop gets only the wipe", openedSquare(), 0, 0.5f, 0.5f, 0.5f, 0, 1, false,
            {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {0.5f, 0}}},
    };
    for (const Case& c : cases) {
        // The call changes the line in place and the table is const, so each row works on a copy.
        PolyLine pl = c.in;
        pl.makeLeadInOut(c.trim, c.leadIn, c.leadOut, c.wipe, c.angle, c.mirrored, nullptr, c.margin);
        ASSERT_EQ(pl.count(), c.expect.size()) << c.what;
        for (int i = 0; i < pl.count(); ++i) {
            EXPECT_NEAR(pl.p[i].x, c.expect[i].x, 1e-5) << c.what << " point " << i;
            EXPECT_NEAR(pl.p[i].y, c.expect[i].y, 1e-5) << c.what << " point " << i;
        }
    }
}

TEST(Seam, LeadWidths)
{
    PolyLine pl = openedSquare(true);
    // A first width unlike the other 0.5 values shows which point the lead-in took its width from.
    pl.w[0] = 0.7f;
    pl.makeLeadInOut(0, 0.5f, 0.5f, 0, 0, false, nullptr, 0);
    // Two points are added, so two widths must be added too, or the indices of p and w drift
    // apart.
    ASSERT_EQ(pl.w.count(), pl.count());
    EXPECT_EQ(pl.w.first(), 0.7f); // the lead-in copies the first width
    EXPECT_EQ(pl.w.last(), FLT_MIN); // the lead-out is no travel point
    EXPECT_EQ(pl.w.last(), 1.17549435e-38f);
}

TEST(Seam, LeadsKeptInsideTheIsland)
{
    PolyLines boundaries;
    boundaries.append(path({{-1, -1}, {3, -1}, {3, 3}, {-1, 3}}));
    // Must come before the append to loopLevels below, which takes boundaries[0] with the flag
    // already set.
    boundaries[0].closed = true;
    Island island;
    // The island points into boundaries, so boundaries must outlive it and must not grow from here
    // on.
    island.outline = &boundaries[0];
    island.loopLevels.resize(1);
    island.loopLevels[0].append(boundaries[0]);
    // The lead-in would end at (-2, 0), outside: it stops 0.1 before the outline.
    PolyLine pl = path({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}});
    pl.makeLeadInOut(0, 2, 0, 0, 0, false, &island, 0.1f);
    expectPoints(pl, {{-0.9f, 0}, {0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, "clipped lead-in");
}

TEST(Seam, MirroredLeadsTurnTheOtherWay)
{
    // A clockwise ring (a hole perimeter) with an angled lead: mirrored, the lead-in points to the
    // other side of the first edge than without mirroring.
    PolyLine a = path({{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}});
    // Copied before the first call, since that call changes a.
    PolyLine b = a;
    a.makeLeadInOut(0, 0.5f, 0, 0, 45, false, nullptr, 0);
    b.makeLeadInOut(0, 0.5f, 0, 0, 45, true, nullptr, 0);
    // Five ring points and one lead-in point; the lead-out length is 0 and adds none.
    ASSERT_EQ(a.count(), 6);
    ASSERT_EQ(b.count(), 6);
    EXPECT_NE(a.p[0], b.p[0]);
    for (const PolyLine* pl : {&a, &b})
        EXPECT_NEAR(pl->p[0].dist(V2f(0, 0)), 0.5f, 1e-5);
}

// A target beside the first or last segment moves the opening there. (5, 1) falls on (5, 0),
// farther than d = 0.5 from both corners, so a new point is inserted and repeated at the end: six
// points. (9.8, -1) falls 0.2 from (10, 0), so that corner becomes the opening and the count stays
// five. In the first row the target lies on the third segment, and the ring stays as it was.
TEST(Seam, RefineOpening)
{
    struct Case
    {
        const char* what;
        V2f target;
        float d;
        QVector<V2f> expect;
    };
    const Case cases[] = {
        {"target near the point before the seam", {0.2f, 10}, 0.5f, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
        {"beside the middle of the first segment", {5, 1}, 0.5f, {{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {5, 0}}},
        {"near the point after the seam", {9.8f, -1}, 0.5f, {{10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}}},
        {"beside the last segment near its start", {-1, 9.8f}, 0.5f, {{0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}}},
        {"beside the middle of the last segment", {-1, 5}, 0.5f, {{0, 5}, {0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}}},
        {"close to the seam itself", {0.1f, -1}, 0.5f, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
    };
    for (const Case& c : cases) {
        // Widths are filled in so that the check below sees whether inserted and dropped points
        // keep w in step with p.
        PolyLine pl = path({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, true);
        pl.refineOpening(c.target, c.d);
        ASSERT_EQ(pl.count(), c.expect.size()) << c.what;
        ASSERT_EQ(pl.w.count(), pl.count()) << c.what;
        for (int i = 0; i < pl.count(); ++i)
            EXPECT_EQ(pl.p[i], c.expect[i]) << c.what << " point " << i;
    }
}
