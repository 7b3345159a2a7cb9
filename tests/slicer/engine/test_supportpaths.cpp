#include "jobfixture.h"
#include "slicer/engine/Slice.h"
#include "slicer/model/SupportBar.h"

#include <gtest/gtest.h>

#include <mutex>

namespace {

// A job whose plane pixels are millimetres: support contours go in unchanged.
struct PixelJob : JobFixture
{
    PixelJob(int layers = 5)
    {
        job = std::make_unique<Slicer>(nullptr, scene, params, preset, std::function<void(int)>(), AccelSettings());
        scene.layerStack.initialize(&scene, layers, 0, 0.2f, 0.2f);
        job->layerCount = layers;
        job->planeScale = 1;
        job->planeOrigin = V2f(0, 0);
        job->planeSize = V2i(64, 64);
        job->planeBox = TarnAABBox2(V2f(0, 0), V2f(64, 64));
        job->widthInPixels = 3;
        job->extrusionWidth = 3;
        job->minSupportBarThickness = 3; // body join 4.5, touch join 3
        job->initBuffers();
    }
    Layer& layer(int j) { return scene.layerStack.layers[j]; }
    // The outline graph of a model block x in [lo, hi], y in [20, 40] on layer j.
    void modelSquare(int j, float lo, float hi)
    {
        Seg2fVect segs = {
            Seg2f({lo, 20}, {hi, 20}), Seg2f({hi, 20}, {hi, 40}), Seg2f({hi, 40}, {lo, 40}), Seg2f({lo, 40}, {lo, 20})};
        job->LB(j)->graph = job->graphContext.StripeGraph_Create(
            "test", segs, TarnAABBox2(V2f(0, 0), V2f(64, 64)), 3, RepairLevel1, true, 0, 0);
    }
};

Seg2fVect square(float lo, float hi)
{
    return {Seg2f({lo, lo}, {hi, lo}), Seg2f({hi, lo}, {hi, hi}), Seg2f({hi, hi}, {lo, hi}), Seg2f({lo, hi}, {lo, lo})};
}

TEST(SupportChains, TouchRingClosesAndStops)
{
    PixelJob s;
    Seg2fVect ring = square(10, 12); // sides 2 < touch join 3
    ring.append(Seg2f({10.5f, 10}, {11, 9})); // near, but the ring is finished first
    s.layer(1).supportTouchSegs = ring;
    const PolyLines out = s.job->prepareTouchSupportPath(s.layer(1));
    ASSERT_EQ(out.count(), 2);
    EXPECT_TRUE(out[0].closed);
    EXPECT_EQ(out[0].count(), 4);
    EXPECT_EQ(out[0].segType, SegType::SupportTouch);
    EXPECT_FALSE(out[1].closed);
}

TEST(SupportChains, BodySquareStaysFourSegmentsAndDiagonalsStayAlone)
{
    PixelJob s;
    s.layer(1).supportSegs = square(10, 20); // side 10 > join 4.5 / 3 across
    PolyLines out = s.job->prepareSupportPath(s.layer(1));
    ASSERT_EQ(out.count(), 4);
    for (const PolyLine& pl : out) {
        EXPECT_EQ(pl.count(), 2);
        EXPECT_EQ(pl.segType, SegType::Support);
    }
    s.layer(2).supportSegs = {Seg2f({0, 0}, {3, 3}), Seg2f({3, 3}, {6, 6})};
    out = s.job->prepareSupportPath(s.layer(2));
    EXPECT_EQ(out.count(), 2);
    // collinear horizontal pieces chain into one
    s.layer(3).supportSegs = {Seg2f({0, 5}, {4, 5}), Seg2f({4, 5}, {9, 5}), Seg2f({9, 5}, {12, 5})};
    out = s.job->prepareSupportPath(s.layer(3));
    ASSERT_EQ(out.count(), 1);
    EXPECT_NEAR(out[0].len(), 12, 1e-4);
}

TEST(SupportChains, ContoursAreConvertedToPixels)
{
    PixelJob s;
    s.job->planeScale = 0.5f;
    s.job->planeOrigin = V2f(-10, -10);
    s.layer(0).supportSegs = {Seg2f({-10, -10}, {0, -10})};
    s.job->prepareSupportPath(s.layer(0));
    EXPECT_EQ(s.layer(0).supportSegs[0].b, V2f(20, 0));
}

TEST(SupportClip, ModelNearbyRemovesOrSoftens)
{
    PixelJob s;
    s.modelSquare(1, 40, 60); // directly above layer 0: removed
    s.modelSquare(2, 20, 35); // two layers above: soft
    PolyLines line;
    PolyLine pl;
    pl.segType = SegType::Support;
    pl.p = {V2f(5, 30), V2f(58, 30)};
    line.append(pl);
    const PolyLines out = s.job->clipSupportPath(line, 0, nullptr, false);
    float soft = 0, plain = 0;
    for (const PolyLine& r : out) {
        for (const V2f& q : r.p)
            EXPECT_LE(q.x, 40.01f); // nothing left inside the model above
        (r.segType == SegType::SoftSupport ? soft : plain) += r.len();
        if (r.segType == SegType::SoftSupport) {
            for (const V2f& q : r.p)
                EXPECT_GE(q.x, 19.99f);
        }
    }
    EXPECT_NEAR(soft, 15, 0.5);
    EXPECT_NEAR(plain, 20, 0.5);
}

TEST(SupportClip, HeadsAndFactorsInSupportMode)
{
    PixelJob s;
    s.preset.dualExtruder = true;
    s.preset.dualMode = 1;
    s.params.DualHeadSupportStrategy = 0;
    s.params.DualHeadSupportHead = 1;
    s.modelSquare(0, 50, 60);
    PolyLines bodies, touches;
    Slicer::appendSegsToPolyLines(bodies, {Seg2f({5, 5}, {20, 5})}, SegType::Support);
    Slicer::appendSegsToPolyLines(touches, {Seg2f({5, 10}, {20, 10})}, SegType::SupportTouch);
    const PolyLines out = s.job->generateSupportPath(s.layer(0), bodies, touches);
    ASSERT_EQ(out.count(), 2);
    EXPECT_EQ(out[0].segType, SegType::Support);
    EXPECT_EQ(out[0].head, 0);
    EXPECT_FLOAT_EQ(out[0].widthMult, s.params.SupportWidth);
    EXPECT_EQ(out[1].segType, SegType::SupportTouch);
    EXPECT_EQ(out[1].head, 1);
    EXPECT_FLOAT_EQ(out[1].speedMult, s.params.SupportSpeedMult);
    PolyLines none;
    EXPECT_TRUE(s.job->generateSupportPath(s.layer(0), none, none).isEmpty());
}

// End to end: a slab overhanging a column, propped by one bar under the overhang.
TEST(SupportJob, SupportsOnlyUnderTheOverhang)
{
    const Faces column = boxMesh({-5, 0, -5}, {5, 6, 5});
    const Faces slab = boxMesh({-5, 6, -5}, {15, 8, 5});
    JobFixture f; // with the default skirt
    f.scene.objects.append(sceneObject(&column, 1));
    f.scene.objects.append(sceneObject(&slab, 2));
    const SupportBar real(V3f(10, 0, 0), V3f(10, 6, 0), QList<Obj>::const_iterator(), 2, 0.4f);
    SceneSupportBar bar;
    bar.ownerId = 2;
    bar.thickness = 2;
    bar.end1 = real.a;
    for (int k = 0; k < 4; ++k)
        bar.footCorners[k] = real.footQuad[k];
    bar.bodyMesh = real.shaftMesh;
    bar.endMesh1 = real.footMesh;
    bar.endMesh2 = real.headMesh;
    f.scene.supportBars.append(bar);

    std::mutex m;
    QMap<int, PolyLines> supports; // per layer, in mm
    QMap<int, float> heights;
    int skirtRings = 0;
    defaultSlicerHooks() = engineSlicerHooks();
    defaultSlicerHooks().output = [&](Slicer& s, int layer) {
        PolyLines mine;
        for (const PolyLine& pl : s.LB(layer)->paths)
            if (pl.segType == SegType::Support || pl.segType == SegType::SoftSupport
                || pl.segType == SegType::SupportTouch) {
                PolyLine c = pl;
                for (V2f& q : c.p)
                    q = s.planeOrigin + q * s.planeScale;
                mine.append(c);
            }
        {
            std::lock_guard<std::mutex> lock(m);
            supports[layer] = mine;
            if (layer == 0)
                skirtRings = countOf(s.skirtLines, SegType::Skirt);
            heights[layer] = s.project->layerStack.layers[layer].z;
        }
        s.LB(layer)->gcode = "G1\r\n";
        s.LB(layer)->gcodeReady.store(true, std::memory_order_release);
    };
    GCodeChunks chunks;
    const bool ok = slice(nullptr, &chunks, f.scene, f.params, f.preset, {}, AccelSettings());
    defaultSlicerHooks() = SlicerHooks();
    ASSERT_TRUE(ok);
    ASSERT_EQ(heights.count(), chunks.count());
    int supported = 0;
    for (auto it = supports.begin(); it != supports.end(); ++it) {
        const float z = heights[it.key()];
        for (const PolyLine& pl : it.value())
            for (const V2f& q : pl.p) {
                EXPECT_GE(q.x, 8.9f) << z; // only at the bar
                EXPECT_LE(q.x, 11.1f) << z;
            }
        if (z > 1.0f && z < 5.0f) {
            EXPECT_GT(lengthOf(it.value(), SegType::Support), 3.5f) << z; // the bar's sectioned sides
            ++supported;
        }
        if (z > 6.0f) {
            EXPECT_TRUE(it.value().isEmpty()) << z;
        }
    }
    EXPECT_GT(supported, 15);
    EXPECT_GE(skirtRings, 1);
}

} // namespace

namespace {

TEST(SupportMask, LayersInsideASupportOnlyRaftGetNoLinesButPixelContours)
{
    PixelJob s;
    s.job->planeOrigin = V2f(-10, -10);
    s.params.RaftOnlyUnderSupport = true;
    s.job->zBase = s.layer(2).z;
    for (int j : {2, 3}) {
        s.layer(j).supportSegs = {Seg2f({0, 0}, {5, 0})};
        s.job->maskTask(j);
    }
    EXPECT_TRUE(s.job->LB(2)->paths.isEmpty());
    EXPECT_EQ(s.layer(2).supportSegs[0].b, V2f(15, 10)); // in pixels all the same
    ASSERT_EQ(s.job->LB(3)->paths.count(), 1);
    EXPECT_EQ(s.job->LB(3)->paths[0].segType, SegType::Support);
}

TEST(SupportMask, PixelsOfOneJobInAnothersPlane)
{
    PixelJob a, b;
    a.job->planeOrigin = V2f(-10, -10);
    a.job->planeScale = 0.5f;
    b.job->planeOrigin = V2f(-20, 0);
    b.job->planeScale = 0.25f;
    const Seg2fVect out = a.job->pixelsToPlaneOf(*b.job, {Seg2f({0, 0}, {20, 40})}); // mm (-10,-10) to (0, 10)
    ASSERT_EQ(out.count(), 1);
    EXPECT_EQ(out[0].a, V2f(40, -40));
    EXPECT_EQ(out[0].b, V2f(80, 40));
}

} // namespace
