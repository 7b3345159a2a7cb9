#include "enginetest.h"
#include "slicer/engine/Sectioning.h"
#include "slicer/engine/SliceScene.h"
#include "slicer/engine/Slicer.h"
#include "slicer/geometry/Workers.h"
#include "slicer/params/SlicerParams.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

SlicerParams layerParams(float layerHeight, float firstLayerHeight)
{
    SlicerParams p;
    p.LayerHeight = layerHeight;
    p.FirstLayerHeight = firstLayerHeight;
    return p;
}

TEST(Sectioning, TenMillimetreCube)
{
    const Faces cube = boxMesh({-5, 0, -5}, {5, 10, 5});
    SliceScene scene;
    scene.objects.append(sceneObject(&cube, 1));
    scene.sliceFaces(layerParams(0.2f, 0.2f), {});

    const Layers& s = scene.layerStack;
    ASSERT_EQ(s.count(), 50); // ceil((10 - 0.2) / 0.2) + 1 in single precision
    EXPECT_FLOAT_EQ(s.bottom + s.firstPlaneOffset, 0.1f);
    EXPECT_FLOAT_EQ(s.layers.last().z, 10.0f);
    EXPECT_EQ(scene.sliceFootprint, TarnAABBox2({-5, -5}, {5, 5}));
    for (const Layer& l : s.layers) {
        // The four sides, clockwise in (X, Z): the solid lies right of every segment.
        EXPECT_NEAR(totalLength(l.segs), 40.0, 1e-3) << l.index;
        EXPECT_NEAR(signedArea2(l.segs), -200.0, 1e-2) << l.index;
        Seg2fVect closed = l.segs;
        repairPolygons(closed, 1e-4f);
        EXPECT_EQ(closed.count(), l.segs.count()) << "open contour at layer " << l.index;
    }
}

TEST(Sectioning, ThickFirstLayerStillGetsTheFullContour)
{
    const Faces cube = boxMesh({0, 0, 0}, {10, 10, 10});
    SliceScene scene;
    scene.objects.append(sceneObject(&cube, 1));
    scene.sliceFaces(layerParams(0.2f, 0.3f), {});
    ASSERT_GT(scene.layerStack.count(), 0);
    EXPECT_FLOAT_EQ(scene.layerStack.bottom + scene.layerStack.firstPlaneOffset, 0.2f);
    EXPECT_NEAR(totalLength(scene.layerStack.layers[0].segs), 40.0, 1e-3);
}

TEST(Sectioning, EmptySceneGivesNoLayer)
{
    SliceScene scene;
    scene.sliceFaces(SlicerParams(), {});
    EXPECT_EQ(scene.layerStack.count(), 0);
}

TEST(Sectioning, LayerRangeTopEndsTheStack)
{
    const Faces cube = boxMesh({0, 0, 0}, {10, 10, 10});
    SliceScene scene;
    scene.objects.append(sceneObject(&cube, 1));
    SlicerParams p = layerParams(0.2f, 0.2f);
    p.LayerRange_Top = 4.0f;
    scene.sliceFaces(p, {});
    EXPECT_EQ(scene.layerStack.count(), 20);
    EXPECT_FLOAT_EQ(scene.layerStack.layers.last().z, 4.0f);
}

TEST(Sectioning, PlanesThroughVertices)
{
    // Stack with planes at y = 0, 1, 2, 3 (bottom 0, tiny first-plane offset ignored by hand).
    SliceScene scene;
    Layers& s = scene.layerStack;
    s.initialize(&scene, 4, 0, 1.0f, 1.0f);
    s.firstPlaneOffset = 0;
    QVector<FaceProcessor> procs = FaceProcessor::makeProcessors(1, &s, false);
    FaceProcessor& p = procs[0];

    p.processFace({0, 1, 0}, {1, 1, 0}, {0, 1, 1}); // flat in plane 1: nothing
    for (const Seg2fVect& l : p.segs)
        EXPECT_TRUE(l.isEmpty());

    p.processFace({0, 0.5f, 0}, {2, 0.5f, 0}, {1, 2, 0}); // only its highest vertex on plane 2
    EXPECT_EQ(p.segs[1].count(), 1);
    ASSERT_EQ(p.segs[2].count(), 1);
    EXPECT_EQ(p.segs[2][0].a, p.segs[2][0].b); // zero length at the apex

    p.processFace({0, 1, 0}, {2, 1, 0}, {1, 2.5f, 0}); // lowest vertices on plane 1: nothing there
    EXPECT_EQ(p.segs[1].count(), 1);
    EXPECT_EQ(p.segs[2].count(), 2);
}

TEST(Sectioning, MirroredObjectKeepsTheOrientation)
{
    const Faces cube = boxMesh({1, 0, 1}, {4, 3, 5});
    SliceScene scene;
    SceneObject o = sceneObject(&cube, 1);
    o.matrix.e[0] = -1; // mirror X
    scene.objects.append(o);
    scene.sliceFaces(layerParams(0.2f, 0.2f), {});
    ASSERT_GT(scene.layerStack.count(), 2);
    EXPECT_NEAR(signedArea2(scene.layerStack.layers[2].segs), -24.0, 1e-3);
    EXPECT_FLOAT_EQ(scene.sliceFootprint.min.x, -4.0f);
}

TEST(Sectioning, SubsetSizesFromTheSceneAndSkipsOtherBars)
{
    const Faces low = boxMesh({0, 0, 0}, {2, 2, 2});
    const Faces high = boxMesh({10, 0, 0}, {12, 6, 2});
    SliceScene scene;
    scene.objects.append(sceneObject(&low, 7));
    scene.objects.append(sceneObject(&high, 8));
    SceneSupportBar bar;
    bar.ownerId = 8;
    bar.bodyMesh = boxMesh({20, 0, 0}, {21, 4, 1});
    bar.endMesh1 = boxMesh({20, 3, 0}, {21, 4, 1});
    scene.supportBars.append(bar);

    scene.sliceFaces(layerParams(0.2f, 0.2f), {0});
    EXPECT_EQ(scene.layerStack.count(), 29); // 30 from the whole scene, less the empty top layer
    for (const Layer& l : scene.layerStack.layers) {
        EXPECT_TRUE(l.supportSegs.isEmpty());
        EXPECT_TRUE(l.supportTouchSegs.isEmpty());
    }
    EXPECT_NEAR(totalLength(scene.layerStack.layers[0].segs), 8.0, 1e-3);

    scene.sliceFaces(layerParams(0.2f, 0.2f), {1});
    const Layer& l5 = scene.layerStack.layers[5];
    EXPECT_NEAR(totalLength(l5.segs), 8.0, 1e-3);
    // Bodies feed triangles 4i+2 and 4i+3 only: of a box, its top, back and left faces.
    EXPECT_NEAR(totalLength(l5.supportSegs), 2.0, 1e-3);
    EXPECT_TRUE(l5.supportTouchSegs.isEmpty()); // the end mesh lies above 3
    EXPECT_NEAR(totalLength(scene.layerStack.layers[16].supportTouchSegs), 4.0, 1e-3);
}

TEST(Sectioning, VariableLayerHeightThinsWalls)
{
    const Faces cube = boxMesh({0, 0, 0}, {10, 4, 10});
    SliceScene scene;
    scene.objects.append(sceneObject(&cube, 1));
    SlicerParams p = layerParams(0.2f, 0.2f);
    p.VLHEnabled = true;
    p.VLHResolution = 8;
    p.VLHMinLayerHeight = 0.05f;
    scene.sliceFaces(p, {});
    const Layers& s = scene.layerStack;
    ASSERT_GT(s.count(), 3);
    EXPECT_FLOAT_EQ(s.layerHeight, 0.025f);
    // Vertical walls only: layer 0, fine layer 7, and then one fine layer in eight.
    EXPECT_NEAR(s.layers[1].z - s.layers[0].z, 0.175f, 1e-4);
    for (int i = 2; i + 1 < s.count(); ++i)
        EXPECT_NEAR(s.layers[i].z - s.layers[i - 1].z, 0.2f, 1e-4) << i;
    for (int i = 0; i < s.count(); ++i)
        EXPECT_EQ(s.layers[i].index, i);
}

TEST(Sectioning, VariableLayerHeightShares)
{
    SliceScene scene;
    Layers& s = scene.layerStack;
    s.initialize(&scene, 6, 0, 0.025f, 0.025f);
    for (Layer& l : s.layers)
        l.steepness = 1.0f; // nearly horizontal everywhere
    VLHSelectActiveLayers(s, 8, 0.05f, 0.2f);
    EXPECT_FLOAT_EQ(s.layers[0].steepness, 0.5f);
    int kept = 0;
    for (const Layer& l : s.layers)
        kept += l.vlhIgnored ? 0 : 1;
    EXPECT_EQ(kept, 4); // layer 0, then one in two
    EXPECT_FALSE(s.layers[0].vlhIgnored);
    EXPECT_FALSE(s.layers[1].vlhIgnored);
    EXPECT_TRUE(s.layers[2].vlhIgnored);
    VLHRemoveIgnoredLayers(s);
    EXPECT_EQ(s.count(), 4);
    EXPECT_EQ(s.layers[3].index, 3);
    EXPECT_FLOAT_EQ(s.layers[3].z, 0.025f * 5 + 0.025f);
}

// A square pyramid on y = 0 with its apex at height h: slopes all the way up, so variable layer height thins its
// layers where a box beside it keeps them whole.
Faces pyramidMesh(float x, float half, float h)
{
    Faces m;
    const V3f a {x - half, 0, -half}, b {x + half, 0, -half}, c {x + half, 0, half}, d {x - half, 0, half};
    const V3f top {x, h, 0};
    m.appendQuad(a, b, c, d, false);
    for (const auto& [p, q] : {std::pair {a, d}, {d, c}, {c, b}, {b, a}}) {
        Face f {p, q, top, {}};
        f.calcNormal();
        m.faces.append(f);
    }
    return m;
}

// Two heads' objects sliced apart take their variable layer heights from both: each stack is the one of the two
// sliced together, up to its own top. Without variable layer height the other objects change nothing.
TEST(Sectioning, OtherObjectsSteerTheVariableLayerHeights)
{
    const Faces box = boxMesh({-30, 0, -5}, {-20, 6, 5});
    const Faces pyramid = pyramidMesh(20, 8, 4);
    for (const bool variable : {true, false}) {
        SCOPED_TRACE(variable ? "variable" : "uniform");
        SlicerParams p = layerParams(0.2f, 0.2f);
        p.VLHEnabled = variable;
        p.VLHResolution = 8;
        p.VLHMinLayerHeight = 0.05f;
        SliceScene scene;
        scene.objects.append(sceneObject(&box, 1, 0));
        scene.objects.append(sceneObject(&pyramid, 2, 1));
        auto heights = [&](const QVector<int>& selection, const QVector<int>& also) {
            scene.sliceFaces(p, selection, nullptr, also);
            QVector<float> z;
            for (const Layer& l : scene.layerStack.layers)
                z.append(l.z);
            return z;
        };
        const QVector<float> together = heights({}, {});
        const QVector<float> boxAlone = heights({0}, {});
        const QVector<float> boxWithPyramid = heights({0}, {1, 1, 7, -1}); // repeats and strays change nothing
        const QVector<float> pyramidWithBox = heights({1}, {0});
        EXPECT_EQ(boxWithPyramid, together);
        // The stack goes up to the whole scene's top; only an empty top layer is dropped.
        EXPECT_GE(pyramidWithBox.count(), together.count() - 1);
        EXPECT_EQ(pyramidWithBox, together.mid(0, pyramidWithBox.count()));
        if (variable) {
            EXPECT_NE(boxAlone, together); // the pyramid's slopes thin the layers
            EXPECT_GT(together.count(), boxAlone.count());
        } else {
            EXPECT_EQ(boxAlone, together);
        }
    }
}

TEST(Sectioning, TwoScenesSectionAtTheSameTime)
{
    const Faces a = boxMesh({0, 0, 0}, {10, 20, 10});
    const Faces b = boxMesh({0, 0, 0}, {3, 5, 3});
    SliceScene reference;
    reference.objects.append(sceneObject(&a, 1));
    reference.sliceFaces(layerParams(0.1f, 0.2f), {});

    SliceScene sa, sb;
    sa.objects.append(sceneObject(&a, 1));
    sb.objects.append(sceneObject(&b, 1));
    SlicerParams vlh = layerParams(0.2f, 0.2f);
    vlh.VLHEnabled = true;
    std::thread t1([&] {
        for (int i = 0; i < 20; ++i)
            sa.sliceFaces(layerParams(0.1f, 0.2f), {});
    });
    std::thread t2([&] {
        for (int i = 0; i < 20; ++i)
            sb.sliceFaces(vlh, {});
    });
    t1.join();
    t2.join();
    ASSERT_EQ(sa.layerStack.count(), reference.layerStack.count());
    for (int i = 0; i < sa.layerStack.count(); ++i)
        EXPECT_EQ(sa.layerStack.layers[i].segs, reference.layerStack.layers[i].segs);
}

// Boxes of many heights, more faces than one work item holds: each team size splits the items differently.
Faces boxField(int count)
{
    Faces m;
    for (int i = 0; i < count; ++i) {
        const float x = float(i % 40) * 2, z = float(i / 40) * 2, top = 0.5f + float((i * 7) % 23) * 0.37f;
        m.faces += boxMesh({x, float(i % 3) * 0.3f, z}, {x + 1.5f, top + 1, z + 1.5f}).faces;
    }
    return m;
}

TEST(Sectioning, TeamSizeKeepsEveryLayerInWorkOrder)
{
    const Faces field = boxField(1500); // 18,000 faces
    const Faces cube = boxMesh({-10, 0, -10}, {-4, 6, -4});
    SliceScene scene;
    scene.objects.append(sceneObject(&field, 1));
    scene.objects.append(sceneObject(&cube, 2));
    scene.objects.last().matrix.e[0] = -1; // mirrored: its corners change order
    // One processor over every face in project order is the order the layers must hold.
    SliceScene first;
    first.objects = scene.objects;
    first.sliceFaces(layerParams(0.2f, 0.2f), {});
    QVector<FaceProcessor> procs = FaceProcessor::makeProcessors(1, &first.layerStack, false);
    for (const SceneObject& o : first.objects)
        for (const Face& f : o.transformedFaces(0, o.faceCount()))
            procs[0].processFace(f.p0, f.p1, f.p2);
    for (int threads : {1, 3, 8}) {
        parallelSetup(threads, QThread::NormalPriority);
        scene.sliceFaces(layerParams(0.2f, 0.2f), {});
        parallelSetup(0, QThread::NormalPriority);
        ASSERT_EQ(scene.layerStack.count(), first.layerStack.count()) << threads << " threads";
        for (int k = 0; k < scene.layerStack.count(); ++k)
            ASSERT_EQ(scene.layerStack.layers[k].segs, procs[0].segs[k]) << threads << " threads, layer " << k;
    }
}

TEST(Sectioning, ExpandBoundsStartsFromTheFirstVertex)
{
    TarnAABBox3 box;
    expandBounds(box, Faces());
    EXPECT_EQ(box, TarnAABBox3());
    expandBounds(box, boxMesh({2, 3, 4}, {5, 6, 7}));
    EXPECT_EQ(box, TarnAABBox3({2, 3, 4}, {5, 6, 7}));
}

} // namespace

#include "slicer/model/Project.h"

namespace {

TEST(SliceSceneFromProject, TakesObjectsAndBarsOfTheProject)
{
    Project project;
    Faces a = boxMesh({-5, 0, -5}, {5, 10, 5});
    Faces b = boxMesh({0, 0, 0}, {2, 4, 2});
    Obj* first = project.addObj(a, "a", false);
    Obj* second = project.addObj(b, "b", false);
    second->toolHead = 1;
    second->matrix.e[12] = 20; // moved 20 mm along X
    QList<Obj>::const_iterator owner = project.objects.cbegin() + 1;
    project.addSupportBar(V3f(21, 0, 1), V3f(21, 3, 1), 0.8f, owner);

    SliceScene scene;
    scene.assignFrom(project);
    ASSERT_EQ(scene.objects.count(), 2);
    EXPECT_EQ(scene.objects[0].id, quint32(first->uid));
    EXPECT_EQ(scene.objects[1].head, 1);
    ASSERT_EQ(scene.supportBars.count(), 1);
    EXPECT_EQ(scene.supportBars[0].ownerId, quint32(second->uid));
    EXPECT_FLOAT_EQ(scene.minSupportBarThickness(), project.minSupportBarThickess());

    scene.sliceFaces(layerParams(0.2f, 0.2f), {1});
    ASSERT_GT(scene.layerStack.count(), 5);
    EXPECT_NEAR(totalLength(scene.layerStack.layers[5].segs), 8.0, 1e-3);
    EXPECT_FLOAT_EQ(scene.sliceFootprint.max.x, 22.0f);
    bool anySupport = false;
    for (const Layer& l : scene.layerStack.layers)
        anySupport = anySupport || !l.supportSegs.isEmpty() || !l.supportTouchSegs.isEmpty();
    EXPECT_TRUE(anySupport);
}

} // namespace
