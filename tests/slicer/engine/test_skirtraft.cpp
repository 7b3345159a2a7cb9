/*
 * Builds the skirt, brim and raft of a print around a 10 x 10 mm block and measures the result,
 * then checks how support bars reach the bed. A test sets the profile first and then calls
 * start(), which hands back the job to drive. Lengths and points come in the job's pixels and are
 * converted to millimetres before they are compared. The last tests follow a bar's foot corners
 * from project to scene and from scene to covered pixels.
 */
#include "jobfixture.h"
#include "slicer/model/Project.h"
#include "slicer/params/CSV.h"

#include <gtest/gtest.h>

namespace {

class FirstLayerAids : public ::testing::Test
{
protected:
    Faces cube = boxMesh({-5, 0, -5}, {5, 3, 5});
    JobFixture f;
    void SetUp() override { f.scene.objects.append(sceneObject(&cube, 1)); }
    float mmLength(const PolyLines& lines) const { return lengthOf(lines, SegType::Skirt) * f.job->pixelSize; }
};

TEST_F(FirstLayerAids, SkirtWithoutMinimumCountIsOnePartialRing)
{
    // With no whole ring demanded, the length alone decides: 30 mm is less than one turn around
    // the cube, so the ring is cut short.
    f.params.SkirtMinCount = 0;
    f.params.SkirtMinLength = 30;
    Slicer& s = f.start();
    s.makeBrimSkirtRaft({});
    ASSERT_EQ(countOf(s.skirtLines, SegType::Skirt), 1);
    EXPECT_NEAR(mmLength(s.skirtLines), 30, 0.5);
    EXPECT_NE(s.skirtLines.front().segType, SegType::Travel);
    // the skirt keeps SkirtOffset (5 mm) from the 10 mm cube, its corners chamfered by the mask growth
    for (const PolyLine& pl : s.skirtLines)
        if (pl.segType == SegType::Skirt)
            for (const V2f& q : pl.p) {
                const V2f m = f.mm(q);
                const float d = std::max(std::fabs(m.x), std::fabs(m.y));
                // d is the larger of the two distances from the centre. On a straight side it is
                // about 5 + 5 = 10 mm; on a chamfer both coordinates are smaller, hence the lower
                // bound of 8.
                EXPECT_GT(d, 8);
                EXPECT_LT(d, 10.8);
            }
    // pathStart has to follow the skirt to its last point; without a skirt it stays at the origin,
    // as EmptyFirstLayerGivesNoSkirt checks.
    EXPECT_EQ(s.pathStart, s.skirtLines.back().p.back());
}

TEST_F(FirstLayerAids, SkirtMinimumRingsStayWhole)
{
    f.params.SkirtOffset = 1;
    f.params.SkirtMinCount = 3;
    f.params.SkirtMinLength = 1;
    Slicer& s = f.start();
    s.makeBrimSkirtRaft({});
    // Three whole rings of about 48, 51 and 54 mm; the fourth is cut right at its start, where the
    // budget (the three rings' length) is reached.
    EXPECT_EQ(countOf(s.skirtLines, SegType::Skirt), 4);
    // 48 + 51 + 54 is 153 mm, and the cut fourth ring adds next to nothing; a whole one would go
    // well past 160.
    EXPECT_GT(mmLength(s.skirtLines), 140);
    EXPECT_LT(mmLength(s.skirtLines), 160);
}

TEST_F(FirstLayerAids, BrimOfMoreThanTwentyRingsHasTwenty)
{
    f.params.SkirtEnable = false;
    f.params.BrimEnable = true;
    auto brim = [&](int count) {
        f.params.BrimCount = count;
        f.start().makeBrimSkirtRaft({});
        return f.job->skirtLines;
    };
    const PolyLines nineteen = brim(19);
    const PolyLines twenty = brim(20);
    const PolyLines more = brim(25);
    EXPECT_EQ(countOf(more, SegType::Skirt), 20);
    EXPECT_EQ(countOf(twenty, SegType::Skirt), 20);
    EXPECT_NEAR(mmLength(more), mmLength(twenty), 0.01f * mmLength(twenty));
    EXPECT_GT(mmLength(twenty), mmLength(nineteen) + 20); // the outermost ring is over 40 mm long
    // outermost ring first, the ring at the cube last
    EXPECT_LT(PolyLines({more.front()}).unionBox().min.x, PolyLines({more.back()}).unionBox().min.x);
    // The cube's side is at x = -5, so the innermost ring has to lie between -5.6 and -5.0, right
    // against it.
    EXPECT_NEAR(f.mm(PolyLines({more.back()}).unionBox().min).x, -5.3, 0.3);
}

TEST_F(FirstLayerAids, EmptyFirstLayerGivesNoSkirt)
{
    Slicer& s = f.start();
    f.scene.layerStack.layers[0].segs.clear();
    s.makeSkirt(12.5f, 250, 0, false, {});
    EXPECT_TRUE(s.skirtLines.isEmpty());
    EXPECT_EQ(s.pathStart, V2f(0, 0));

    SliceScene empty;
    JobFixture g;
    g.scene.objects.clear();
    Slicer& t = g.start();
    t.makeSkirt(12.5f, 250, 0, false, {});
    EXPECT_TRUE(t.skirtLines.isEmpty());
    EXPECT_EQ(t.pathStart, V2f(0, 0));
}

TEST_F(FirstLayerAids, DefaultRaftWritesFiveLayers)
{
    f.params.SkirtEnable = false;
    f.params.RaftEnable = true;
    Slicer& s = f.start();
    // calcZBase() gives the raft's height before any of it is made; zBase must come to the same
    // value afterwards.
    EXPECT_FLOAT_EQ(s.calcZBase(), 1.4f);
    s.makeBrimSkirtRaft({});
    ASSERT_EQ(s.raftGCode.count(), 5);
    EXPECT_EQ(s.raftLayerCount, 5);
    EXPECT_NEAR(s.zBase, 1.4f, 1e-5);
    EXPECT_TRUE(s.skirtLines.isEmpty());
    for (int k = 0; k < 5; ++k) {
        EXPECT_TRUE(s.raftGCode[k].second.startsWith("\r\n"));
        EXPECT_TRUE(s.raftGCode[k].second.endsWith("\r\n"));
        EXPECT_TRUE(s.raftGCode[k].second.contains("G1")) << k;
        if (k > 0) {
            EXPECT_GT(s.raftGCode[k].first, s.raftGCode[k - 1].first);
        }
    }
}

TEST_F(FirstLayerAids, RaftRowsOfOtherTypesAreSkipped)
{
    f.params.SkirtEnable = false;
    f.params.RaftEnable = true;
    f.params.RaftConfig = "Type;LayerHeight\n5;0.3\n0;0.25\n-1;0.2\n1;0.3\n";
    Slicer& s = f.start();
    // 0.55 is the 0.25 row plus one 0.3 row; all four rows would give 1.05. A skipped row adds
    // neither height nor text, but raftLayerCount still counts it.
    EXPECT_FLOAT_EQ(s.calcZBase(), 0.55f);
    s.makeRaft({});
    EXPECT_EQ(s.raftLayerCount, 4);
    EXPECT_EQ(s.raftGCode.count(), 2);
    EXPECT_NEAR(s.zBase, 0.55f, 1e-5);
}

TEST_F(FirstLayerAids, RaftOnlyUnderSupportsUsesOneHeightEverywhere)
{
    f.params.SkirtEnable = false;
    f.params.RaftEnable = true;
    f.params.RaftOnlyUnderSupport = true;
    // Five rows at 0.2 make the 1.0 expected below, where the default raft came to 1.4.
    f.params.LayerHeight = 0.2f;
    Slicer& s = f.start();
    // Without bars the area is empty, yet every row writes a layer at the profile's layer height; the
    // height the per-head jobs of a two-head print take must be the same.
    EXPECT_NEAR(s.calcZBase(), 1.0f, 1e-5);
    s.makeRaft({});
    EXPECT_EQ(s.raftGCode.count(), 5);
    EXPECT_NEAR(s.zBase, 1.0f, 1e-5);
}

TEST(RaftTable, FillDensityAndAngleOfARow)
{
    // Density 0 is raised to 0.001, 7 is cut to 1 and an empty cell gives 0.1. Angles lose their
    // fraction towards zero, so -30.7 becomes -30 and not -31.
    const CSV table("Type;FillDensity;Angle\n1;0;45.9\n1;7;-30.7\n1;;\n", ";");
    struct Row
    {
        float density;
        int angle;
    } rows[] = {{0.001f, 45}, {1.0f, -30}, {0.1f, 0}};
    for (int r = 0; r < 3; ++r) {
        const RaftRowFill fill = raftRowFill(table, r);
        EXPECT_FLOAT_EQ(fill.density, rows[r].density) << r;
        EXPECT_EQ(fill.angle, rows[r].angle) << r;
    }
}

TEST(SupportOutline, OnlyBarsStandingOnTheBedCount)
{
    JobFixture f;
    const Faces cube = boxMesh({-5, 0, -5}, {5, 3, 5});
    f.scene.objects.append(sceneObject(&cube, 1));
    for (float foot : {0.0f, 2.0f}) {
        SceneSupportBar bar;
        bar.end1 = V3f(2, foot, 0);
        bar.footCorners[0] = V3f(3, foot, 1);
        bar.footCorners[1] = V3f(3, foot, -1);
        bar.footCorners[2] = V3f(1, foot, -1);
        bar.footCorners[3] = V3f(1, foot, 1);
        f.scene.supportBars.append(bar);
    }
    Slicer& s = f.start();
    Plane8 cover;
    s.getSupportOutLine({}, cover);
    ASSERT_EQ(cover.width, s.planeSize.x);
    int full = 0;
    for (int i = 0; i < cover.width * cover.height; ++i)
        full += cover.data[i] >= 128;
    // planeScale is the side of a pixel in millimetres, so its square is a pixel's area: at 0.1 mm
    // the footprint would cover 400 pixels. The leeway of a tenth is for pixels cut by its edge.
    const float px = 4.0f / (s.planeScale * s.planeScale); // one 2 x 2 mm footprint
    EXPECT_NEAR(full, px, px * 0.1f);
}

} // namespace

namespace {

TEST(SupportOutline, SceneTakesTheBarsFootFromTheProject)
{
    Project project;
    Faces a = boxMesh({-5, 0, -5}, {5, 10, 5});
    project.addObj(a, "a", false);
    // Taken after addObj(), since adding to a Qt list can invalidate iterators into it.
    QList<Obj>::const_iterator owner = project.objects.cbegin();
    project.addSupportBar(V3f(7, 0, 1), V3f(7, 3, 1), 0.8f, owner);
    SliceScene scene;
    scene.assignFrom(project);
    ASSERT_EQ(scene.supportBars.count(), 1);
    const SupportBar& bar = project.supportBars.first();
    EXPECT_EQ(scene.supportBars[0].end1, bar.a);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(scene.supportBars[0].footCorners[k], bar.footQuad[k]) << k;
    EXPECT_NEAR(scene.supportBars[0].footCorners[0].x, 7.4f, 1e-5); // half the thickness out
}

} // namespace
