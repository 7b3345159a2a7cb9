#include "jobfixture.h"
#include "slicer/engine/LayerOutput.h"
#include "slicer/geometry/SegGeom.h"
#include "tests/testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// A stack of five empty layers; support contours go where a case puts them.
struct StackJob : JobFixture
{
    explicit StackJob(int layers = 5)
    {
        job = std::make_unique<Slicer>(nullptr, scene, params, preset, std::function<void(int)>(), AccelSettings());
        scene.layerStack.initialize(&scene, layers, 0, 0.2f, 0.2f);
        job->layerCount = layers;
    }
    void supportAt(int layer) { scene.layerStack.layers[layer].supportTouchSegs.append(Seg2f({0, 0}, {1, 0})); }
};

struct AroundCase
{
    const char* name;
    QVector<int> supported; // layers with support contours
    QVector<bool> expected; // supportsAroundLayer of layers 0..4
};

class SupportsAround : public ::testing::TestWithParam<AroundCase>
{
};

TEST_P(SupportsAround, LooksTwoLayersEachWayButNeverAtLayerZeroAsNeighbour)
{
    StackJob s;
    for (int k : GetParam().supported)
        s.supportAt(k);
    for (int j = 0; j < 5; ++j)
        EXPECT_EQ(s.job->supportsAroundLayer(j), GetParam().expected[j]) << "layer " << j;
}

INSTANTIATE_TEST_SUITE_P(Cases, SupportsAround,
    ::testing::Values(AroundCase {"OnlyLayer0", {0}, {true, false, false, false, false}},
        AroundCase {"Layer1", {1}, {true, true, true, true, false}},
        AroundCase {"LastLayer", {4}, {false, false, true, true, true}},
        AroundCase {"None", {}, {false, false, false, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LayerChoices, IslandStartDirections)
{
    StackJob s;
    struct Row
    {
        int pos;
        int layer;
        V2f dir;
    };
    const double a166 = 166.0 * M_PI / 180.0;
    const Row rows[] = {
        {6, 0, {1, 0}}, // spinning starts east
        {6, 1, {float(std::cos(a166)), float(std::sin(a166))}}, {2, 3, {0, -1}}, {3, 3, {0, 1}}, {4, 3, {1, 0}},
        {5, 3, {-1, 0}}, {0, 3, {0, 0}}, {7, 1, {0, 0}}, // don't care, unknown
    };
    for (const Row& r : rows) {
        s.params.IslandStartPos = r.pos;
        const V2f d = s.job->IslandStartDir(r.layer);
        EXPECT_NEAR(d.x, r.dir.x, 1e-5) << r.pos << "/" << r.layer;
        EXPECT_NEAR(d.y, r.dir.y, 1e-5) << r.pos << "/" << r.layer;
    }
    s.params.IslandStartPos = 1; // random: a unit vector, the same for a layer every time
    const V2f r1 = s.job->IslandStartDir(7);
    EXPECT_NEAR(std::hypot(r1.x, r1.y), 1.0, 1e-5);
    EXPECT_EQ(s.job->IslandStartDir(7), r1);
    EXPECT_NE(s.job->IslandStartDir(8), r1);
}

TEST(LayerChoices, WindingAlternatesOnlyWhenAsked)
{
    StackJob s;
    for (int j = 0; j < 4; ++j)
        EXPECT_FALSE(s.job->layerWinding(j));
    s.params.AlternatingLoopDir = true;
    for (int j = 0; j < 4; ++j)
        EXPECT_EQ(s.job->layerWinding(j), j % 2 == 1);
}

TEST(LayerChoices, DeveloperAids)
{
    StackJob s;
    PolyLines lines;
    PolyLine ring;
    ring.p = {V2f(0, 0), V2f(1, 0), V2f(1, 1)};
    ring.close();
    lines.append(ring);
    EXPECT_FALSE(TaskMask::hasNonClosedPoly(lines));
    lines.append(PolyLine());
    EXPECT_TRUE(TaskMask::hasNonClosedPoly(lines));
    TaskIsland task(*s.job, 0);
    EXPECT_TRUE(task.toQBA({}).isEmpty());
    const QVector<V2f> pts {V2f(1, 2), V2f(3, 4)};
    const QByteArray raw = task.toQBA(pts);
    ASSERT_EQ(raw.size(), 16);
    EXPECT_EQ(raw.constData(), reinterpret_cast<const char*>(pts.constData())); // no copy
}

// A 10 mm cube through the loop, island and generate bodies.
class CubeTasks : public ::testing::Test
{
protected:
    Faces cube = boxMesh({-5, 0, -5}, {5, 2, 5});
    JobFixture f;
    void SetUp() override { f.scene.objects.append(sceneObject(&cube, 1)); }
};

TEST_F(CubeTasks, LoopKeepsLayerZeroContoursAndMakesOutlineAndLoops)
{
    f.params.VShellCnt = 2;
    Slicer& s = f.start();
    ASSERT_GE(s.layerCount, 3);
    for (int j = 0; j < 3; ++j)
        s.loopTask(j);
    EXPECT_FALSE(f.scene.layerStack.layers[0].segs.isEmpty());
    for (int j = 1; j < 3; ++j) {
        EXPECT_TRUE(f.scene.layerStack.layers[j].segs.isEmpty());
        EXPECT_TRUE(s.LB(j)->hadModelSegs); // kept for the output of the layer below
    }
    const Slicer::LayerBuffers& b = *s.LB(1);
    ASSERT_NE(b.graph, nullptr);
    ASSERT_EQ(b.outline.count(), 1);
    EXPECT_EQ(b.outline[0].segType, SegType::Perimeter);
    // 10 mm square in plane pixels
    EXPECT_NEAR(std::fabs(b.outline[0].area()) * 0.5 * s.planeScale * s.planeScale, 100.0, 2.0);
    ASSERT_EQ(b.loopsByDepth.size(), size_t(2));
    ASSERT_FALSE(b.loopsByDepth[0].isEmpty());
    EXPECT_FLOAT_EQ(b.loopsByDepth[0][0].speedMult, f.params.PerimeterSpeedMult);
    EXPECT_FLOAT_EQ(b.loopsByDepth[0][0].widthMult, f.params.PerimeterWidth);
    ASSERT_FALSE(b.loopsByDepth[1].isEmpty());
    EXPECT_FLOAT_EQ(b.loopsByDepth[1][0].speedMult, 1.0f);
    EXPECT_FLOAT_EQ(b.loopsByDepth[1][0].widthMult, f.params.InnerLoopWidth);
    ASSERT_FALSE(b.insideLines.isEmpty());
    EXPECT_FLOAT_EQ(b.insideLines[0].widthMult, f.params.InnerLoopWidth);
}

TEST_F(CubeTasks, IslandsAndPathsAlsoWithOffsetterV4Off)
{
    for (bool v4 : {true, false}) {
        f.params.OffsetterV4 = v4;
        Slicer& s = f.start();
        for (int j = 0; j < s.layerCount; ++j)
            s.loopTask(j);
        for (int j = 0; j < s.layerCount; ++j) {
            s.maskTask(j);
            s.islandTask(j);
        }
        for (int j = 0; j < s.layerCount; ++j)
            s.generateTask(j);
        for (int j = 0; j < s.layerCount; ++j) {
            EXPECT_EQ(f.scene.layerStack.layers[j].islands.count(), 1) << v4 << " layer " << j;
            EXPECT_FALSE(s.LB(j)->paths.isEmpty()) << v4 << " layer " << j;
        }
        EXPECT_EQ(s.leadInPoints.size(), size_t(1));
    }
}

// count objects of one mesh at one place, each turned about the vertical by its own angle.
void addTurnedCopies(JobFixture& f, const Faces& mesh, int count)
{
    for (int i = 0; i < count; ++i) {
        SceneObject o = sceneObject(&mesh, quint32(i + 1));
        const float a = 0.37f * float(i);
        o.matrix.e[0] = o.matrix.e[10] = std::cos(a);
        o.matrix.e[8] = std::sin(a);
        o.matrix.e[2] = -std::sin(a);
        f.scene.objects.append(o);
    }
}

// Forty 10 mm cubes at one place, each turned by its own angle: the layer's contours cross one another
// all over, and the outline is their union, as much as the one graph of all the crossings fills.
TEST(LayerTasksStacked, OutlineIsTheUnionOfTheObjects)
{
    const Faces cube = boxMesh({-5, 0, -5}, {5, 2, 5});
    JobFixture f;
    addTurnedCopies(f, cube, 40);
    Slicer& s = f.start();
    ASSERT_GE(s.layerCount, 3);
    Seg2fVect all = f.scene.layerStack.layers[1].segs;
    ASSERT_EQ(all.count(), 40 * 8); // each side two triangles
    for (Seg2f& g : all)
        g = Seg2f((g.a - s.planeOrigin) / s.planeScale, (g.b - s.planeOrigin) / s.planeScale);
    const TarnAABBox2 box(V2f(0, 0), V2f(float(s.planeSize.x), float(s.planeSize.y)));
    std::unique_ptr<StripeGraph> one(s.graphContext.StripeGraph_Create(
        "ML -1", all, box, s.widthInPixels, RepairLevel1, true, f.params.PathSmoothing, 0));
    double filled = 0;
    for (const StripePoly* p : one->extractPolys(1, false))
        filled -= p->area / 2;

    s.loopTask(1);
    const Slicer::LayerBuffers& b = *s.LB(1);
    ASSERT_NE(b.graph, nullptr);
    ASSERT_EQ(b.outline.count(), 1);
    const double area = std::fabs(b.outline[0].area()) * 0.5;
    EXPECT_NEAR(area, filled, 0.003 * filled);
    // Between the square and the circle round its corners, in mm².
    EXPECT_GT(area * s.planeScale * s.planeScale, 100.0);
    EXPECT_LT(area * s.planeScale * s.planeScale, M_PI * 50.0);
}

// Twenty 6 mm cubes at one place, each turned by its own angle: their union's outline is a ring of small
// notches where the squares cross. The perimeter is one loop that runs inside it all round, enclosing its
// area less about half a line width all round, not a handful of slivers.
TEST(LayerTasksStacked, PerimeterFollowsTheUnionOfTheObjects)
{
    const Faces cube = boxMesh({-3, 0, -3}, {3, 6, 3});
    JobFixture f;
    addTurnedCopies(f, cube, 20);
    Slicer& s = f.start();
    ASSERT_GE(s.layerCount, 10);
    for (int j : {1, 5, 9}) {
        s.loopTask(j);
        const Slicer::LayerBuffers& b = *s.LB(j);
        ASSERT_EQ(b.outline.count(), 1) << "layer " << j;
        const double outlineArea = std::fabs(b.outline[0].area()) * 0.5;
        const double outlineLen = b.outline[0].len();
        ASSERT_FALSE(b.loopsByDepth.empty()) << "layer " << j;
        const PolyLines& perimeter = b.loopsByDepth[0];
        ASSERT_EQ(perimeter.count(), 1) << "layer " << j;
        EXPECT_TRUE(perimeter[0].closed) << "layer " << j;
        const double area = std::fabs(perimeter[0].area()) * 0.5;
        const double h = 0.5 * s.widthInPixels;
        EXPECT_LT(area, outlineArea) << "layer " << j;
        EXPECT_GT(area, outlineArea - 1.5 * h * outlineLen) << "layer " << j;
        // It follows the outline all round: every corner of the outline has the loop near.
        const PolyLine& loop = perimeter[0];
        int far = 0;
        for (const V2f& q : b.outline[0].p) {
            float d = FLT_MAX;
            for (int k = 0; k < loop.count(); ++k)
                d = std::min(d, segmentPointDistance_prec(loop.p[k], loop.p[(k + 1) % loop.count()], q));
            far += d > 2 * s.widthInPixels;
        }
        EXPECT_EQ(far, 0) << "layer " << j;
    }
}

} // namespace

namespace {

// Support mode: a layer that ends on the support head prepares the other head when the next layer has
// model contours, which its loop task has emptied by the time the output runs.
TEST(LayerTasksForOutput, NextLayerModelIsSeenAfterItsLoopTask)
{
    const Faces cube = boxMesh({-5, 0, -5}, {5, 2, 5});
    QByteArray texts[2];
    for (int withFlag = 0; withFlag < 2; ++withFlag) {
        JobFixture f;
        f.scene.objects.append(sceneObject(&cube, 1));
        f.preset.dualExtruder = true;
        f.preset.dualMode = 1;
        f.preset.height = 200;
        f.params.SkirtEnable = false;
        f.params.HeadChangeStrategy = 0;
        f.params.HeadPreparationEnabled = true;
        f.params.DualHeadSupportHead = 1;
        Slicer& s = f.start();
        s.loopTask(1);
        ASSERT_TRUE(f.scene.layerStack.layers[1].segs.isEmpty());
        s.LB(1)->hadModelSegs = withFlag == 1;
        PolyLine touch;
        touch.segType = SegType::SupportTouch;
        touch.head = 1;
        touch.p = {V2f(10, 10), V2f(40, 10), V2f(40, 12), V2f(10, 12)};
        s.LB(0)->paths.append(touch);
        outputLayer(s, 0);
        texts[withFlag] = s.LB(0)->gcode;
    }
    EXPECT_FALSE(texts[1].isEmpty());
    EXPECT_NE(texts[0], texts[1]); // the head preparation is written only when the model is known
}

} // namespace
