/*
 * Checks how a SupportBar shapes its foot, shaft and head from two end points, and how a Project
 * keeps a list of such bars. The contact tests build their bar through contactBar, which turns
 * four heights per end into corner quads; the free bars come from a shorter constructor without
 * quads. The last test is one long sequence on a single Project: adding, searching, building the
 * common mesh, following a moved owner and removing, where each step relies on the bars the
 * previous one left.
 */
#include "projectfixtures.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Heights = std::array<float, 4>;

void quadAt(const V3f& centre, float side, const Heights& heights, V3f q[4])
{
    // The corners have to exist before their y is replaced, so heights[k] belongs to corner k in
    // the order squareQuad lays them out.
    SupportBar::squareQuad(centre, side, q);
    for (int k = 0; k < 4; ++k)
        q[k].y = heights[k];
}

// A bar of thickness 1 from a to b with both ends flagged as contacts, its quads of side 1 around
// a and b with their corners at the given heights.
SupportBar contactBar(const V3f& a, const V3f& b, const Heights& foot, const Heights& head)
{
    V3f fq[4], hq[4];
    quadAt(a, 1, foot, fq);
    quadAt(b, 1, head, hq);
    return SupportBar(a, b, fq, hq, {}, true, 1, 0.4f, true);
}

} // namespace

TEST(SupportBar, FootOnBedIsFlatBaseWithoutContact)
{
    const SupportBar bar = contactBar(V3f(0, 0, 0), V3f(0, 10, 0), {0, 0, 0, 0}, {10, 10, 10, 10});
    // The foot is flagged as a contact, yet corners at height 0 turn it into a plain base.
    EXPECT_FALSE(bar.footContact);
    EXPECT_EQ(bar.footTop, 0);
    ASSERT_EQ(bar.footMesh.faces.size(), 4);
    for (const Face& f : bar.footMesh.faces) {
        EXPECT_EQ(f.p0.y, 0);
        EXPECT_EQ(f.p1.y, 0);
        EXPECT_EQ(f.p2.y, 0);
        EXPECT_NEAR(f.normal.y, -1, 1e-6) << "the base faces the bed";
    }
    EXPECT_TRUE(bar.headContact);
    // The tip takes 0.1 + 0.4 off the corner height, so the shaft ends at 9.5; only the 0.4 is an
    // argument of contactBar.
    EXPECT_NEAR(bar.headBottom, 10 - 0.1f - 0.4f, 1e-5);
    EXPECT_EQ(bar.headMesh.faces.size(), 12);
    EXPECT_EQ(bar.shaftMesh.faces.size(), 8);
    EXPECT_EQ(bar.slope, 0);
}

TEST(SupportBar, FarContactCornersArePulledToTheEnd)
{
    // Foot: the highest corner is 5 and 5 - 1.5 = 3.5 exceeds 3, so corner 2 drops to a.y = 4.
    // Head: the lowest is 20 and 24 - 20 = 4 exceeds 3, so corner 1 goes to b.y = 21.
    const SupportBar bar = contactBar(V3f(0, 4, 0), V3f(0, 21, 0), {5, 5, 1.5f, 5}, {20, 24, 20, 20});
    EXPECT_EQ(bar.footQuad[2].y, 4) << "more than 3 below the highest foot corner";
    EXPECT_EQ(bar.footQuad[0].y, 5);
    EXPECT_EQ(bar.headQuad[1].y, 21) << "more than 3 above the lowest head corner";
    EXPECT_EQ(bar.headQuad[0].y, 20);
    EXPECT_NEAR(bar.footTop, 5 + 0.1f + 0.4f, 1e-5);
}

TEST(SupportBar, FreeBarHasApexAndDownwardTip)
{
    SupportBar bar(V3f(0, 5, 0), V3f(0, 15, 0), {}, 2, 0);
    EXPECT_FALSE(bar.footContact);
    EXPECT_FALSE(bar.headContact);
    // Asserted before the loop, which would pass without checking anything on an empty mesh.
    ASSERT_EQ(bar.headMesh.faces.size(), 4);
    for (const Face& f : bar.headMesh.faces)
        EXPECT_EQ(f.p0, V3f(0, 16, 0)) << "apex half the thickness above b";
    ASSERT_EQ(bar.footMesh.faces.size(), 4);
    for (const Face& f : bar.footMesh.faces) {
        EXPECT_EQ(f.p0, V3f(0, 4, 0)) << "tip half the thickness below a";
        EXPECT_LT(f.normal.y, 0);
    }
    // A lower end only half a thickness above the bed gets a flat base instead.
    SupportBar low(V3f(0, 1, 0), V3f(0, 15, 0), {}, 2, 0);
    for (const Face& f : low.footMesh.faces)
        EXPECT_EQ(f.p0, V3f(0, 1, 0));
}

TEST(SupportBar, ShortBarOnModelMeetsAtTheMiddle)
{
    const SupportBar bar = contactBar(V3f(0, 5, 0), V3f(1, 5.6f, 0), {5, 5, 5, 5.2f}, {5.6f, 5.6f, 5.6f, 5.6f});
    // footTop 5.2 + 0.5, headBottom 5.6 - 0.5: they overlap and meet half-way.
    EXPECT_TRUE(bar.footContact);
    EXPECT_FLOAT_EQ(bar.footTop, bar.headBottom);
    // The mean of 5.7 and 5.1 is 5.4, which leaves the shaft no length.
    EXPECT_NEAR(bar.footTop, (5.7f + 5.1f) / 2, 1e-5);
    // Slope is sideways distance over height: 1 across and 0.6 up, about 1.667. An upright bar has
    // 0.
    EXPECT_NEAR(bar.slope, 1 / 0.6f, 1e-4);
}

TEST(SupportBar, ProjectBarOperations)
{
    Project p;
    addCube(p, 4, "a");
    addCube(p, 4, "b", V3f(20, 0, 0));
    // Taken once both cubes are in, since growing a list can invalidate its iterators.
    auto first = p.objects.cbegin();
    auto second = p.objects.cbegin() + 1;
    p.addSupportBar(V3f(0, 0, 0), V3f(0, 4, 0), 1, first);
    p.addSupportBar(V3f(20, 0.001f, 0), V3f(20, 4, 0), 2, second);
    p.addSupportBar(V3f(1, 1.1920929e-7f, 0), V3f(1, 4, 0), 0.5f, first);
    ASSERT_EQ(p.supportBars.size(), 3);
    EXPECT_EQ(p.supportBars[0].ownerId, p.objects[0].uid);
    EXPECT_FLOAT_EQ(p.minSupportBarThickess(), 0.5f);
    EXPECT_FLOAT_EQ(p.avgSupportBarThickess(), 3.5f / 3);

    // The point lies 0.05 above the upper end of bar 1, inside the tolerance of 0.1.
    EXPECT_EQ(p.findSupportBar(V3f(20, 4.05f, 0), 0.1f), 1);
    EXPECT_EQ(p.findSupportBar(V3f(0, 4, 0), V3f(0, 0, 0), 0.1f), 0) << "ends in either order";
    // Both points are near an end, but of different bars, so no single bar matches.
    EXPECT_EQ(p.findSupportBar(V3f(0, 4, 0), V3f(20, 0, 0), 0.1f), -1);

    p.makeSupportFacesIfNeeded();
    EXPECT_TRUE(p.supportFacesValid);
    const int total = p.supportFaces.faces.size();
    EXPECT_EQ(
        total, p.supportBars[0].triangleCount() + p.supportBars[1].triangleCount() + p.supportBars[2].triangleCount());
    struct Case
    {
        // Faces lie in bar order: bar 0 owns 0 to its count - 1, the next index is the first face
        // of bar 1, and -1 and total fall just outside.
        int face, bar;
    } cases[] = {{-1, -1}, {0, 0}, {p.supportBars[0].triangleCount(), 1}, {total - 1, 2}, {total, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(p.getSupportBarIndexFromFaceIndex(c.face), c.bar) << c.face;

    // Following the owner: moved rigidly, nothing cast again.
    p.objects[1].matrix = mTranslation(V3f(20, 3, 5));
    p.updateSupportBars(p.objects[1]);
    // The common mesh still shows the old place, so it has to be built again before use.
    EXPECT_FALSE(p.supportFacesValid);
    EXPECT_EQ(p.supportBars[1].a, V3f(20, 3.001f, 5));
    EXPECT_TRUE(sameMatrix(p.supportBars[1].ownerMatrix, p.objects[1].matrix));
    EXPECT_EQ(p.supportBars[0].a, V3f(0, 0, 0));

    p.removeSupportBarsFromModel();
    ASSERT_EQ(p.supportBars.size(), 2) << "a.y = 0.001 stands on the model; 2^-23 counts as the bed";
    // The two bars left both belong to the first cube, so removing by owner empties the list.
    p.removeSupportBars(p.objects[0]);
    EXPECT_TRUE(p.supportBars.isEmpty());
    // Without bars both figures are 0; the average must not divide by the count.
    EXPECT_EQ(p.minSupportBarThickess(), 0);
    EXPECT_EQ(p.avgSupportBarThickess(), 0);
}
