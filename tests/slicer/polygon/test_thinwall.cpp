// Thin-wall reconstruction: clean-up of the crossing points and the path walks and joins.

#include "OffsetTestUtil.h"
#include "slicer/geometry/PolyLines.h"
#include "slicer/polygon/PolyOffset.h"
#include "slicer/polygon/ThinWall.h"
#include "tests/testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

struct PointSpec
{
    V2f pt;
    float u;
    int ringId = 0;
    bool hair = false;
    float radius = 0.5f;
    int dirId = 0;
};

// A list owning its points; freed on destruction.
struct ListFixture
{
    LFPointList list;
    ~ListFixture() { list.freeAll(); }

    LFPoint* add(const PointSpec& s)
    {
        LFPoint* p = list.make(LFPoint());
        p->pt = p->basePt = s.pt;
        p->u = s.u;
        p->ringId = s.ringId;
        p->hair = s.hair;
        p->radius = s.radius;
        p->dirId = s.dirId;
        list.append(p);
        return p;
    }
    // An offset vector: from basePt on the contour to s.pt.
    LFPoint* add(const PointSpec& s, V2f base)
    {
        LFPoint* p = add(s);
        p->basePt = base;
        return p;
    }
};

TEST(PolyReconstruct, EmptyListClearsPathsAndInsideOnly)
{
    ListFixture f;
    PolyReconstruct pr(&f.list, 1);
    PolyLines paths, inside, hair;
    paths.append(closedLine({V2f(0, 0), V2f(1, 0), V2f(1, 1)}));
    inside = paths;
    hair = paths;
    pr.doReconstruct(SegType::Perimeter, &paths, &inside, &hair);
    EXPECT_TRUE(paths.empty());
    EXPECT_TRUE(inside.empty());
    EXPECT_EQ(hair.count(), 1);
}

TEST(PolyReconstruct, OnePointIsFreed)
{
    ListFixture f;
    f.add({V2f(0, 0), 0});
    PolyReconstruct pr(&f.list, 1);
    PolyLines paths, inside, hair;
    pr.doReconstruct(SegType::Perimeter, &paths, &inside, &hair);
    EXPECT_EQ(f.list.first, nullptr);
    EXPECT_EQ(f.list.count, 0u);
    EXPECT_TRUE(paths.empty());
    EXPECT_TRUE(inside.empty());
    EXPECT_TRUE(hair.empty());
}

TEST(PolyReconstruct, LoneHairIsRemovedByRemoveCombined)
{
    ListFixture f;
    for (int i = 0; i < 6; ++i)
        f.add({V2f(float(i), 0), float(i), 0, i == 3});
    PolyReconstruct pr(&f.list, 1);
    EXPECT_TRUE(pr.removeCombined());
    EXPECT_EQ(f.list.count, 5u);
    EXPECT_EQ(LFPointList::firstHair(f.list), nullptr);
    EXPECT_FALSE(pr.removeCombined());
}

TEST(PolyReconstruct, CrossingOffsetVectorsOfOtherDirectionsAreThinned)
{
    ListFixture f;
    // a and b cross and come from different scan directions; c crosses a but shares its direction;
    // d crosses b but is a hair.
    f.add({V2f(2, 2), 0, 0, false, 0.5f, 0}, V2f(0, 0));
    f.add({V2f(0, 2), 1, 0, false, 0.5f, 1}, V2f(2, 0));
    LFPoint* c = f.add({V2f(0, 1.5f), 2, 0, false, 0.5f, 0}, V2f(1.5f, 0));
    LFPoint* d = f.add({V2f(1.8f, 0.2f), 3, 0, true, 0.5f, 2}, V2f(0.2f, 1.8f));
    PolyReconstruct pr(&f.list, 1);
    EXPECT_TRUE(pr.removeIntersectingOffsetVectors());
    std::vector<LFPoint*> left;
    LFPoint* p = f.list.first;
    for (uint64_t i = 0; i < f.list.count; ++i, p = p->next)
        left.push_back(p);
    // a and b cross (different directions) and go; c crosses only a, of its own direction, and
    // stays; d crosses b but is a hair and stays.
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0], c);
    EXPECT_EQ(left[1], d);
    EXPECT_TRUE(pr.selection.isEmpty());
}

TEST(PolyReconstruct, SameDirectionNeverRemovesEachOther)
{
    ListFixture f;
    f.add({V2f(2, 2), 0, 0, false, 0.5f, 1}, V2f(0, 0));
    f.add({V2f(0, 2), 1, 0, false, 0.5f, 1}, V2f(2, 0));
    PolyReconstruct pr(&f.list, 1);
    EXPECT_FALSE(pr.removeIntersectingOffsetVectors());
    EXPECT_EQ(f.list.count, 2u);
}

TEST(PolyReconstruct, GapInUSplitsAndJoinCloses)
{
    ListFixture f;
    // One chain around a 10 x 10 square, points 1 apart, with a jump of u (not of position) at the
    // right side: the walk yields two pieces, the join one closed polyline.
    float u = 0;
    std::vector<V2f> pts;
    for (int i = 0; i < 10; ++i)
        pts.push_back(V2f(float(i), 0));
    for (int i = 0; i < 10; ++i)
        pts.push_back(V2f(10, float(i)));
    for (int i = 0; i < 10; ++i)
        pts.push_back(V2f(float(10 - i), 10));
    for (int i = 0; i < 10; ++i)
        pts.push_back(V2f(0, float(10 - i)));
    for (size_t i = 0; i < pts.size(); ++i) {
        f.add({pts[i], u});
        u += i == 14 ? 5.0f : 1.0f;
    }
    PolyReconstruct pr(&f.list, 1);
    const PolyLines pieces = pr.extractPathPolylines(SegType::Perimeter, PolyReconstruct::AllPoints);
    ASSERT_EQ(pieces.count(), 2);
    for (const PolyLine& l : pieces) {
        EXPECT_FALSE(l.closed);
        EXPECT_EQ(l.segType, SegType::Perimeter);
        EXPECT_EQ(l.w.count(), l.p.count());
    }
    // Collinear points of equal width collapse into the corners.
    EXPECT_EQ(pieces[0].p.first(), V2f(0, 0));
    EXPECT_EQ(pieces[0].p[1], V2f(10, 0));
    PolyLines joined = pieces;
    PolyReconstruct::connectInsidePolyLines(joined);
    ASSERT_EQ(joined.count(), 1);
    EXPECT_TRUE(joined[0].closed);
    EXPECT_FLOAT_EQ(joined[0].w[0], 1.0f); // radius 0.5 over half width 0.5
}

TEST(PolyReconstruct, InsideWalkSkipsHairs)
{
    ListFixture f;
    for (int i = 0; i < 12; ++i) {
        const float a = float(i) * 2 * float(M_PI) / 12;
        f.add({V2f(10 * std::cos(a), 10 * std::sin(a)), float(i), 0, i == 4 || i == 5});
    }
    PolyReconstruct pr(&f.list, 1);
    PolyLines inside = pr.extractInsidePolylines(SegType::Loop);
    PolyReconstruct::connectInsidePolyLines(inside);
    ASSERT_EQ(inside.count(), 1);
    EXPECT_EQ(inside[0].count(), 10);
    EXPECT_TRUE(inside[0].closed);
}

TEST(PolyReconstruct, DuplicateHairStretchGetsZeroWidth)
{
    ListFixture f;
    // Two chains on either side of a thin wall (0.2 apart) that both found the hair from x = 4 to 6.
    for (int i = 0; i <= 10; ++i) {
        const bool h = i >= 4 && i <= 6;
        f.add({V2f(float(i), 0), float(i), 0, h, h ? 0.2f + 0.01f * float(i) : 0.5f});
    }
    for (int i = 0; i <= 10; ++i) {
        const bool h = i >= 4 && i <= 6;
        f.add({V2f(float(10 - i), 0.2f), float(i), 1, h, h ? 0.3f + 0.01f * float(i) : 0.5f});
    }
    PolyReconstruct pr(&f.list, 1);
    const PolyLines pieces = pr.extractPathPolylines(SegType::Perimeter, PolyReconstruct::AllPoints);
    ASSERT_EQ(pieces.count(), 2);
    int zero0 = 0, zero1 = 0;
    for (float w : pieces[0].w)
        zero0 += w == 0;
    for (float w : pieces[1].w)
        zero1 += w == 0;
    EXPECT_EQ(zero0, 0);
    EXPECT_EQ(zero1, 3);
}

TEST(PolyReconstruct, HairOnlyWalk)
{
    ListFixture f;
    for (int i = 0; i < 10; ++i)
        f.add({V2f(float(i), float(i % 2)), float(i), 0, i >= 2 && i <= 6});
    PolyReconstruct pr(&f.list, 1);
    const PolyLines h = pr.extractPathPolylines(SegType::InnerHair, PolyReconstruct::HairOnly);
    ASSERT_EQ(h.count(), 1);
    EXPECT_EQ(h[0].segType, SegType::InnerHair);
    EXPECT_EQ(h[0].count(), 5);
    EXPECT_TRUE(pr.extractPathPolylines(SegType::Loop, PolyReconstruct::Inside).empty());
}

TEST(PolyReconstruct, WalkThatWouldNotEndIsReported)
{
    ListFixture f;
    // The head is not the first point of its chain (u rises all the way round from the second
    // point): the run from there circles back to itself instead of to the head.
    const float us[] = {10, 5, 6, 7, 8, 9};
    for (int i = 0; i < 6; ++i)
        f.add({V2f(float(i), float(i * i % 5)), us[i]});
    PolyReconstruct pr(&f.list, 1);
    EXPECT_EQ(thrownText([&] { pr.extractPathPolylines(SegType::Perimeter, PolyReconstruct::AllPoints); }),
        "PolyReconstruct: path walk does not end");
}

TEST(PolyReconstruct, IntersectAdjacentMeetsInTheCorner)
{
    // Two points on consecutive edges of a square ring near its corner (10, 0): they meet there.
    PolyOffsetter o(1);
    o.add(closedLine({V2f(0, 0), V2f(10, 0), V2f(10, 10), V2f(0, 10)}), false);
    OffsRec* r0 = o.rings[0].first;
    ListFixture f;
    LFPoint* a = f.add({V2f(9.5f, 0.3f), 0});
    a->rec = r0;
    LFPoint* b = f.add({V2f(9.7f, 0.5f), 1});
    b->rec = r0->next;
    PolyReconstruct pr(&f.list, 1);
    pr.intersectAdjacentLFPoints(a, b);
    EXPECT_NEAR(a->pt.x, 9.7f, 1e-5f);
    EXPECT_NEAR(a->pt.y, 0.3f, 1e-5f);
    EXPECT_EQ(a->pt, b->pt);
}

TEST(PolyReconstruct, JoinWithTiesStillEnds)
{
    // Four identical pieces: every distance ties.
    PolyLines lines;
    for (int i = 0; i < 4; ++i)
        lines.append(openLine({V2f(0, 0), V2f(1, 0), V2f(1, 1)}));
    for (PolyLine& l : lines)
        l.w = {1, 1, 1};
    PolyReconstruct::connectInsidePolyLines(lines);
    for (const PolyLine& l : lines)
        EXPECT_TRUE(l.closed);
}

TEST(PolyReconstruct, RandomListsEndWithoutFaults)
{
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> coord(0, 30);
    PolyOffsetter o(1);
    o.add(closedLine({V2f(0, 0), V2f(30, 0), V2f(30, 30), V2f(0, 30)}), false);
    o.offset(0.5f);
    OffsRec* r0 = o.rings[0].first;
    int produced = 0;
    for (int round = 0; round < 300; ++round) {
        ListFixture f;
        const int chains = 1 + int(rng() % 4);
        for (int c = 0; c < chains; ++c) {
            const int n = int(rng() % 40);
            float u = 0;
            V2f at(coord(rng), coord(rng));
            for (int i = 0; i < n; ++i) {
                at += V2f(coord(rng) - 15, coord(rng) - 15) * 0.1f; // a wandering chain
                PointSpec s {at, u, c, rng() % 4 == 0, 0.2f + float(rng() % 5) * 0.1f, int(rng() % 4)};
                u += float(rng() % 3);
                LFPoint* p = f.add(s);
                p->basePt = p->pt + V2f(coord(rng) - 15, coord(rng) - 15) * 0.05f;
                p->rec = rng() % 5 ? r0 : r0->next;
                p->zeroWidth = rng() % 7 == 0;
                p->exempt = rng() % 9 == 0;
                if (rng() % 40 == 0)
                    p->pt.x = std::nanf("");
            }
        }
        PolyReconstruct pr(&f.list, round % 11 == 0 ? 0.0f : 1.0f);
        PolyLines paths, inside, hair;
        const QString t = thrownText([&] { pr.doReconstruct(SegType::Loop, &paths, &inside, &hair); });
        if (t != QString("<no error>")) {
            EXPECT_EQ(t, "PolyReconstruct: path walk does not end");
        }
        EXPECT_TRUE(pr.selection.isEmpty());
        produced += paths.count() + inside.count() + hair.count();
        for (const PolyLines* ls : {&paths, &inside, &hair})
            for (const PolyLine& l : *ls) {
                EXPECT_TRUE(l.closed);
                EXPECT_GE(l.count(), 3);
            }
    }
    EXPECT_GT(produced, 0); // the rounds reach the walks, not only the clean-up
}

} // namespace

namespace {

TEST(PolyReconstruct, OffsetVectorGridCopesWithExtremeSpreads)
{
    ListFixture f;
    f.add({V2f(-3e38f, 0), 0, 0, false, 0.5f, 0}, V2f(-3e38f, 1));
    f.add({V2f(3e38f, 0), 1, 0, false, 0.5f, 1}, V2f(3e38f, 1));
    f.add({V2f(2, 2), 2, 0, false, 0.5f, 0}, V2f(0, 0));
    f.add({V2f(0, 2), 3, 0, false, 0.5f, 1}, V2f(2, 0));
    PolyReconstruct pr(&f.list, 1);
    EXPECT_TRUE(pr.removeIntersectingOffsetVectors());
    EXPECT_EQ(f.list.count, 2u); // c and d crossed
}

} // namespace

namespace {

// Two crossing offset vectors: x on a long bottom edge keeps its distance from y's edge (a short upright
// one to its right), y comes nearer to x's edge than its radius. y always goes; x goes with it only while
// its chain keeps points within a path step on both sides.
struct CrossingCase
{
    const char* name;
    float w; // path step 1.5 w; x's neighbours are 4 apart
    bool xStays;
};

void PrintTo(const CrossingCase& c, std::ostream* os) { *os << c.name; }

class CrossingPartner : public ::testing::TestWithParam<CrossingCase>
{
};

TEST_P(CrossingPartner, KeepsTheLoopWhole)
{
    const CrossingCase& c = GetParam();
    OffsRec bottom[2], upright[2];
    bottom[0].offsPt = V2f(-10, 0);
    bottom[1].offsPt = V2f(10, 0);
    upright[0].offsPt = V2f(1.5f, 0);
    upright[1].offsPt = V2f(1.5f, 3);
    bottom[0].next = &bottom[1];
    upright[0].next = &upright[1];
    ListFixture f;
    LFPoint* x = nullptr;
    for (float at : {-3.0f, -2.0f, 0.0f, 2.0f, 3.0f}) {
        LFPoint* p = f.add({V2f(at, 1), at, 0, false, 1, 0}, V2f(at, 0));
        p->rec = &bottom[0];
        if (at == 0)
            x = p;
    }
    LFPoint* y = f.add({V2f(-0.5f, 0.8f), 0, 1, false, 1, 1}, V2f(1.5f, 0.8f));
    y->rec = &upright[0];
    PolyReconstruct pr(&f.list, c.w);
    EXPECT_TRUE(pr.removeIntersectingOffsetVectors());
    std::vector<LFPoint*> left;
    LFPoint* p = f.list.first;
    for (uint64_t i = 0; i < f.list.count; ++i, p = p->next)
        left.push_back(p);
    EXPECT_EQ(std::count(left.begin(), left.end(), y), 0);
    EXPECT_EQ(std::count(left.begin(), left.end(), x), c.xStays ? 1 : 0);
    EXPECT_EQ(left.size(), c.xStays ? 5u : 4u);
}

INSTANTIATE_TEST_SUITE_P(PolyReconstruct, CrossingPartner,
    ::testing::Values(CrossingCase {"GapWiderThanAStep", 1, true}, CrossingCase {"GapWithinAStep", 4, false}),
    [](const ::testing::TestParamInfo<CrossingCase>& i) { return std::string(i.param.name); });

} // namespace
