/*
 * Checks how the engine turns outlines into pixels: fitting a plane around a footprint, closing
 * open outlines with bridge segments, and drawing a layer as a mask in which a set bit means
 * outside. fitPlane and repairPolygons are first tested alone, then through a Slicer job. The job
 * fills and alters the fixture's own scene, so the tests read the layer stack there and can damage
 * an outline before it is drawn. Tests that draw a layer call prepare(), sliceFaces() and
 * initBuffers() in that order first.
 */
#include "enginetest.h"
#include "slicer/engine/Slicer.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"
#include "tests/testutil.h"

#include <gtest/gtest.h>

namespace {

TEST(PlaneInfo, FirstPassOfAHundredByFiftyFootprint)
{
    // 100 x 50 mm plus 1 mm margin each side, three pixels per 0.4 mm width.
    const PlaneInfo info = fitPlane(TarnAABBox2({-51, -26}, {51, 26}), 0.4f * 0.33333334f);
    // 102 mm at 0.1333 mm per pixel needs 765 pixels and 52 mm needs 390; the next multiples of 32
    // are 768 and 416.
    EXPECT_EQ(info.size.x, 768);
    EXPECT_EQ(info.size.y, 416);
    EXPECT_NEAR(info.scale, 102.0 / 768, 1e-5); // the wider axis sets the pixel
    EXPECT_NEAR(info.box.max.x - info.box.min.x, 768 * info.scale, 1e-3);
    EXPECT_EQ(info.origin, info.box.min);
}

struct RepairCase
{
    const char* name;
    Seg2fVect segs;
    float tolerance;
    Seg2fVect bridges; // appended, in order
};

class RepairPolygons : public ::testing::TestWithParam<RepairCase>
{
};

TEST_P(RepairPolygons, AppendsBridges)
{
    const RepairCase& c = GetParam();
    // The repair appends to the vector it is given, so it works on a copy and the case's own
    // segments stay as the reference.
    Seg2fVect segs = c.segs;
    repairPolygons(segs, c.tolerance);
    ASSERT_EQ(segs.count(), c.segs.count() + c.bridges.count());
    EXPECT_EQ(segs.mid(0, c.segs.count()), c.segs); // existing segments unchanged
    EXPECT_EQ(Seg2fVect(segs.mid(c.segs.count())), c.bridges);
}

const V2f P(0, 0), Q(5, 0), R(5, 5);

// A bridge runs from a loose end to a loose start, so its direction counts in the comparison. In
// twoChains the end (10, 10) is expected to join (11, 10), 1 mm away, and not (0, 0), 14.1 mm
// away.
INSTANTIATE_TEST_SUITE_P(Cases, RepairPolygons,
    ::testing::Values(
        // an open chain P -> Q -> R is closed by one bridge R -> P
        RepairCase {"openChain", {Seg2f(P, Q), Seg2f(Q, R)}, 0.01f, {Seg2f(R, P)}},
        // a closed triangle needs nothing
        RepairCase {"closed", {Seg2f(P, Q), Seg2f(Q, R), Seg2f(R, P)}, 0.01f, {}},
        // ends 0.02 apart count as one vertex with tolerance 0.03
        RepairCase {"withinTolerance", {Seg2f(P, Q), Seg2f(Q, R), Seg2f(R + V2f(0.02f, 0), P)}, 0.03f, {}},
        // ... and not with tolerance 0.01
        RepairCase {"outsideTolerance", {Seg2f(P, Q), Seg2f(Q, R), Seg2f(R + V2f(0.02f, 0), P)}, 0.01f,
            {Seg2f(R, R + V2f(0.02f, 0))}},
        // two chains, each end 1 mm from the other's start: two bridges make one loop
        RepairCase {"twoChains",
            {Seg2f({0, 0}, {10, 0}), Seg2f({10, 0}, {10, 10}), Seg2f({11, 10}, {0, 10}), Seg2f({0, 10}, {0, 1})}, 0.01f,
            {Seg2f({10, 10}, {11, 10}), Seg2f({0, 1}, {0, 0})}},
        // a zero-length segment changes no count
        RepairCase {"zeroLength", {Seg2f(Q, Q)}, 0.01f, {}}),
    [](const auto& info) { return std::string(info.param.name); });

class SlicerRaster : public ::testing::Test
{
protected:
    // Y is the height: 2 mm gives the 10 layers of 0.2 mm the tests expect. The scene is handed
    // this mesh's address, so the mesh is a member that lives as long as the scene.
    Faces cube = boxMesh({0, 0, 0}, {10, 2, 10});
    SliceScene scene;
    SlicerParams params;
    PrinterPreset preset;

    void SetUp() override
    {
        preset.width = 200;
        preset.depth = 200;
        scene.objects.append(sceneObject(&cube, 1));
    }
};

TEST_F(SlicerRaster, ClosedLayerNeedsNoRepairAndOutsideIsSet)
{
    Slicer job(nullptr, scene, params, preset, {}, AccelSettings());
    job.prepare();
    job.sliceFaces({});
    job.initBuffers();
    ASSERT_EQ(job.layerCount, 10);
    EXPECT_EQ(job.planeSize.x % 32, 0);
    EXPECT_FLOAT_EQ(job.widthInPixels, params.ExtrusionWidth / job.planeScale);

    const Seg2fVect before = scene.layerStack.layers[3].segs;
    const Plane1 mask = job.rasterizeLayer(3);
    EXPECT_EQ(job.outlineRepairCount, 0);
    EXPECT_EQ(scene.layerStack.layers[3].segs, before);
    ASSERT_EQ(mask.width, job.planeSize.x);
    // Maps a point in mm to its bit, row by row. With a 1 mm margin the 12 mm plane is 96 pixels
    // of 0.125 mm from -1, so x = 5 falls in column 48 and x = -0.5 in column 4.
    auto bit = [&](const Plane1& m, float x, float z) {
        const int px = int((x - job.planeOrigin.x) / job.planeScale);
        const int py = int((z - job.planeOrigin.y) / job.planeScale);
        return m.getPix(py * m.width + px);
    };
    EXPECT_EQ(bit(mask, 5, 5), 0); // inside the solid
    EXPECT_EQ(bit(mask, -0.5f, 5), 1);

    // One past the top layer is a valid request: nothing is solid there, so even the cube's middle
    // reads as outside.
    const Plane1 beyond = job.rasterizeLayer(job.layerCount);
    EXPECT_EQ(bit(beyond, 5, 5), 1);
}

TEST_F(SlicerRaster, PlaneOfAHundredByFiftyFootprint)
{
    const Faces slab = boxMesh({-50, 0, -25}, {50, 1, 25});
    scene.objects = {sceneObject(&slab, 2)};
    Slicer job(nullptr, scene, params, preset, {}, AccelSettings());
    job.prepare();
    job.sliceFaces({});
    // The plane is already settled here, before any initBuffers().
    EXPECT_EQ(job.planeSize.x, 768);
    EXPECT_EQ(job.planeSize.y, 416);
    EXPECT_NEAR(job.planeScale, 102.0 / 768, 1e-5);
    EXPECT_NEAR(job.planeOrigin.x, -51.0, 1e-3);
    EXPECT_NEAR(job.widthInPixels, 0.4 / job.planeScale, 1e-4);
}

TEST_F(SlicerRaster, OpenLayerIsRepairedForGood)
{
    Slicer job(nullptr, scene, params, preset, {}, AccelSettings());
    job.prepare();
    job.sliceFaces({});
    job.initBuffers();
    // A reference into the scene's stack, so the removal below reaches the job and the appended
    // bridge shows up in the count.
    Seg2fVect& segs = scene.layerStack.layers[2].segs;
    const int n = segs.count();
    segs.removeLast();
    job.rasterizeLayer(2);
    EXPECT_EQ(job.outlineRepairCount, 1);
    EXPECT_EQ(segs.count(), n);

    // After 21 repairs every call repairs, closed or not.
    job.outlineRepairCount = 21;
    job.rasterizeLayer(4);
    EXPECT_EQ(job.outlineRepairCount, 22);
}

TEST_F(SlicerRaster, JobValuesAndBufferAccess)
{
    params.VShellCnt = 1;
    params.HShellEnabled = false;
    // Not zero on purpose: the switch above must win over the count.
    params.HShellCnt = 7;
    Slicer job(nullptr, scene, params, preset, {}, AccelSettings());
    job.prepare();
    EXPECT_EQ(job.topShellLayers, 0);
    EXPECT_EQ(job.bottomShellLayers, 0);
    EXPECT_EQ(job.shellReach, 1);
    const float W = params.ExtrusionWidth;
    EXPECT_FLOAT_EQ(job.calcOffset(0), -0.5f * W);
    // With VShellCnt at 1, index 1 is already past the last loop, so the infill overlap is added
    // to the half width.
    EXPECT_FLOAT_EQ(job.calcOffset(1), -0.5f * W + params.LoopInfillOverlap * W);
    params.InfillEnabled = false;
    EXPECT_EQ(job.InfillAngleCnt(), 0);

    job.sliceFaces({});
    job.initBuffers();
    EXPECT_EQ(job.scripter.layerCnt, 10);
    EXPECT_EQ(job.layerZ.count(), 10);
    EXPECT_FLOAT_EQ(job.layerZ.last(), 2.0f);
    // Valid indices are 0 to 9; LB() throws on both sides of that range, while getInside() answers
    // -1 with an empty result.
    EXPECT_EQ(thrownText([&] { job.LB(-1); }), "LB out of range   idx=-1 cnt=10");
    EXPECT_EQ(thrownText([&] { job.LB(10); }), "LB out of range   idx=10 cnt=10");
    EXPECT_EQ(job.LB(9), job.layerBufferBase + 9);
    EXPECT_TRUE(job.getInside(-1).empty());
    EXPECT_TRUE(job.isValidLayer(9));
    EXPECT_FALSE(job.isValidLayer(10));
}

} // namespace
