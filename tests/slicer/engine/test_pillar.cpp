/*
 * Checks the pillar that the heads draw beside the objects: the shape of its rings, its place, and
 * how a job adds it to a layer's paths. setParams builds a solid and a hollow line around (0, 0)
 * and works out the positions, getTrans gives the shift to a position, and appendPillar turns the
 * shifted line into raster units and puts it among the paths. The lines are built from the
 * settings at the time of the call, so a test sets its params before setParams.
 */
#include "enginetest.h"
#include "slicer/engine/Slicer.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A job whose raster is 0.1 mm per pixel with (0, 0) at (-50, -50) mm.
class PillarJob : public ::testing::Test
{
protected:
    Faces cube = boxMesh({-10, 0, -10}, {10, 10, 10});
    SliceScene scene;
    SlicerParams params;
    PrinterPreset preset;
    std::unique_ptr<Slicer> job;

    void SetUp() override
    {
        preset.width = preset.depth = preset.height = 200;
        preset.dualExtruder = true;
        preset.dualMode = 0;
        params.ExtrusionWidth = 0.4f;
        params.PillarExtrusionMult = 1.1f;
        params.PillarDensity = 1.1f;
        params.PillarSize = 20;
        job = std::make_unique<Slicer>(nullptr, scene, params, preset, std::function<void(int)>(), AccelSettings());
        job->planeScale = 0.1f;
        job->planeOrigin = V2f(-50, -50);
    }
    Pillar& pillar() { return job->pillar; }
};

TEST_F(PillarJob, CuboidRingsStepInwardsByOneWidth)
{
    params.PillarShape = 1;
    params.PillarFill = 0;
    pillar().setParams(params, scene);
    // Half the pillar size is 10 mm, and 10 / 0.4 gives 25 rings of one line width each.
    EXPECT_EQ(pillar().loopCount, 25);
    ASSERT_EQ(pillar().solidLine.count(), 25 * 4);
    for (int k = 0; k < 25; ++k) {
        const float c = 10 - 0.4f * k;
        // Each ring has four points, starting at its (+, +) corner, and the third is the corner
        // opposite. The innermost ring, k = 24, still has a half side of 10 - 9.6 = 0.4 mm.
        const V2f first = pillar().solidLine.p[4 * k];
        EXPECT_NEAR(first.x, c, 1e-4) << k;
        EXPECT_NEAR(first.y, c, 1e-4) << k;
        EXPECT_NEAR(pillar().solidLine.p[4 * k + 2].x, -c, 1e-4) << k;
    }
    // A solid fill keeps every ring in the hollow line too.
    EXPECT_EQ(pillar().hollowLine.p, pillar().solidLine.p);
}

TEST_F(PillarJob, CylinderHasThirtyTwoPointsPerRing)
{
    params.PillarShape = 0;
    params.PillarFill = 0;
    pillar().setParams(params, scene);
    EXPECT_EQ(pillar().solidLine.count(), 32 * pillar().loopCount);
    EXPECT_NEAR(pillar().solidLine.p[0].y, 10, 1e-5); // angle 0 points along +y
}

TEST_F(PillarJob, HollowFillStopsAfterThePrimeLength)
{
    params.PillarFill = 1;
    pillar().setParams(params, scene);
    const int rings = pillar().loopCount;
    EXPECT_GT(rings, 0);
    EXPECT_LT(rings, 25);
    // Whole rings plus the first point of the next one; the solid line still has all rings.
    EXPECT_EQ(pillar().hollowLine.count(), 32 * rings + 1);
    EXPECT_EQ(pillar().solidLine.count(), 32 * 25);
    const float prime = params.FilamentDiameter * params.FilamentDiameter * params.PillarFilamentLength
        / (0.4f * 0.4f * 1.1f * params.LayerHeight);
    // Leaves out the last whole ring. What remains must not be longer than the prime length, or
    // the fill would have stopped a ring earlier.
    PolyLine before = pillar().hollowLine.mid(0, 32 * (rings - 1));
    EXPECT_LE(before.len(), prime);
}

TEST_F(PillarJob, PositionsBesideTheObjects)
{
    pillar().setParams(params, scene); // no objects
    // Half the pillar, 10 mm, plus a gap of 3 mm gives 13. Without objects the distance is
    // measured from (0, 0).
    EXPECT_EQ(pillar().getTrans(0), V2f(-13, 0));
    EXPECT_EQ(pillar().getTrans(1), V2f(13, 0));
    EXPECT_EQ(pillar().getTrans(-1), V2f(0, 13));

    SceneObject o = sceneObject(&cube, 1);
    o.matrix.e[14] = 5; // footprint z from -5 to 15: the shared pillar goes beyond the edge nearer 0
    scene.objects.append(o);
    // Works out the positions again without rebuilding the rings, which is enough when only the
    // objects have changed.
    pillar().getPosition(params, scene);
    // The footprint reaches 10 mm to each side in x, so 10 + 10 + 3 = 23, and 5 is its middle in
    // z. The shared pillar lies beyond the edge at -5, at -5 - 10 - 3 = -18.
    EXPECT_EQ(pillar().getTrans(0), V2f(-23, 5));
    EXPECT_EQ(pillar().getTrans(1), V2f(23, 5));
    EXPECT_EQ(pillar().getTrans(2), V2f(0, -18));
}

TEST_F(PillarJob, SwitchedOffAddsNothing)
{
    params.HasPillar = false;
    pillar().setParams(params, scene);
    EXPECT_EQ(pillar().loopCount, 0);
    EXPECT_TRUE(pillar().solidLine.p.empty());
    PolyLines path;
    job->appendPillar(path, 0, 0, true);
    EXPECT_TRUE(path.empty());
    // An object on head 1 gives the second head work, so the empty outline comes from the
    // switched-off pillar and not from a job with one head.
    scene.objects.append(sceneObject(&cube, 1, 1));
    EXPECT_TRUE(job->getPillarSegs().isEmpty());
}

TEST_F(PillarJob, OutlineOnlyWhenTwoHeadsWork)
{
    scene.objects.append(sceneObject(&cube, 1, 0));
    pillar().setParams(params, scene);
    EXPECT_TRUE(job->getPillarSegs().isEmpty()); // objects, raft, skirt and brim all on head 0
    scene.objects.append(sceneObject(&cube, 2, 1));
    params.HeadChangeStrategy = 2;
    // A closed ring has as many segments as points, so n can be compared with the segment count.
    // With a pillar for each head it doubles.
    const int n = pillar().getPolyLine(-1).count();
    EXPECT_EQ(job->getPillarSegs().count(), n); // one ring at the shared position, closed
    params.HeadChangeStrategy = 0;
    EXPECT_EQ(job->getPillarSegs().count(), 2 * n);
    preset.dualMode = 2;
    EXPECT_TRUE(job->getPillarSegs().isEmpty());
    preset.dualMode = 1; // support mode: only with support bars
    EXPECT_TRUE(job->getPillarSegs().isEmpty());
}

TEST_F(PillarJob, AppendedPillarIsDrawnByTheHeadInUse)
{
    params.HeadChangeStrategy = 0;
    params.PillarSolidLayers = 3;
    pillar().setParams(params, scene);
    job->currentHead = 1;
    PolyLines path;
    // Layer 2 is the last solid one when PillarSolidLayers is 3. The final argument asks for the
    // other head's pillar too, and both get the head in use, whichever position they stand at.
    job->appendPillar(path, 2, 0, true);
    ASSERT_EQ(path.count(), 2); // its own pillar and the other head's
    for (const PolyLine& pl : path) {
        EXPECT_EQ(pl.head, 1);
        EXPECT_EQ(pl.segType, SegType::Pillar);
    }
    // Raster coordinates of position 0 (left), solid below PillarSolidLayers.
    const V2f mm = pillar().solidLine.p[0] + pillar().getTrans(0);
    // Position 0 is centred on x = -13 mm, which is (-13 + 50) / 0.1 = 370 in raster units.
    EXPECT_NEAR(path[0].p[0].x, (mm.x + 50) / 0.1f, 1e-2);
    EXPECT_GT(path[0].count(), pillar().hollowLine.count() / 2);
    PolyLines upper;
    job->appendPillar(upper, 3, 0, false);
    ASSERT_EQ(upper.count(), 1);
    EXPECT_LT(upper[0].len(), path[0].len()); // hollow from layer 3 on
}

TEST_F(PillarJob, FirstLayerSplitWhenTheOtherHeadStarts)
{
    params.HeadChangeStrategy = 2;
    params.SkirtEnable = false;
    params.BrimEnable = false;
    pillar().setParams(params, scene);
    job->currentHead = 0;
    PolyLine other;
    other.head = 1;
    other.p = {V2f(0, 0), V2f(10, 0)};
    // The job stands on head 0 but the layer's path begins with head 1, which is the case that
    // splits the pillar in two.
    PolyLines path {other};
    job->appendPillar(path, 0, 0, false);
    ASSERT_EQ(path.count(), 3);
    EXPECT_EQ(path.front().segType, SegType::Pillar);
    EXPECT_EQ(path.front().head, 1); // the second half, drawn first by the head that starts
    EXPECT_EQ(path.back().head, 0);
    const float whole = pillar().getPolyLine(*job, true, -1).len();
    // The two parts together make up one whole pillar. The 1% allows for the place where the line
    // is cut.
    EXPECT_NEAR(path.front().len() + path.back().len(), whole, whole * 0.01f);
    // The part at the end starts where the whole line starts, so it is the first half.
    EXPECT_EQ(path.back().p.front(), pillar().getPolyLine(*job, true, -1).p.front());

    PolyLines same;
    other.head = 0;
    same.push_back(other);
    // Path and job now share head 0, so there is no change to split for and one pillar joins the
    // single line.
    job->appendPillar(same, 0, 0, false);
    ASSERT_EQ(same.count(), 2);
    EXPECT_EQ(same.front().segType, SegType::Pillar); // whole, in front
}

} // namespace

namespace {
TEST(PillarSettings, NonsenseWidthGivesNoRings)
{
    SliceScene scene;
    // No ring count can come from dividing by a width of zero, and a negative one would give a
    // negative count. Both must end with no rings and an empty line.
    for (float width : {0.0f, -0.4f}) {
        SlicerParams p;
        p.ExtrusionWidth = width;
        Pillar pillar;
        pillar.setParams(p, scene);
        EXPECT_EQ(pillar.loopCount, 0) << width;
        EXPECT_TRUE(pillar.solidLine.p.empty()) << width;
    }
}
} // namespace
