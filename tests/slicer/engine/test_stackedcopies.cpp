// Copies stacked exactly at one place: objects copied without being moved, bars placed twice at one spot.
// The print is the union of its solids, so a stack of identical copies prints as one copy, byte for byte;
// before, a thousand cubes cut one another's outlines a million times in every layer, and every copy of a
// bar was chained and printed over the others.

#include "bench/engine/scalescenes.h"
#include "enginetest.h"
#include "gcodehash.h"
#include "slicer/polygon/StripeGraph.h"

#include <gtest/gtest.h>

namespace {

struct StackCase
{
    const char* name;
    int cubes; // copies of a 20 mm cube at one place
    int bars; // copies of one bar under one plate (none: no plate)
    int scenes = 1; // copies of all of it: the cubes, the plate and its bars
};

struct Scene
{
    SliceScene scene;
    Faces cube, plate;
};

void build(Scene& s, int cubes, int bars, int scenes)
{
    for (int k = 0; k < scenes; ++k) {
        if (cubes > 0)
            scalescenes::coincidentCubes(s.scene, s.cube, cubes);
        if (bars > 0)
            scalescenes::identicalBars(s.scene, s.plate, bars);
    }
}

// One copy of each, and the copies of the case.
void build(Scene& one, Scene& many, const StackCase& c)
{
    build(one, c.cubes > 0 ? 1 : 0, c.bars > 0 ? 1 : 0, 1);
    build(many, c.cubes, c.bars, c.scenes);
}

QByteArray gcodeSha1(SliceScene& scene, int threads)
{
    return gcodeSha1(scene, SlicerParams(), scalescenes::tallBed(100), threads);
}

void PrintTo(const StackCase& c, std::ostream* os) { *os << c.name; }

class StackedCopies : public ::testing::TestWithParam<StackCase>
{
};

TEST_P(StackedCopies, SectionAsOneCopy)
{
    const StackCase& c = GetParam();
    Scene one, many;
    build(one, many, c);
    const SlicerParams params;
    one.scene.sliceFaces(params, {});
    many.scene.sliceFaces(params, {});
    const Layers& a = one.scene.layerStack;
    const Layers& b = many.scene.layerStack;
    ASSERT_EQ(b.count(), a.count());
    for (int k = 0; k < a.count(); ++k) {
        // The bars' segments once; the objects' outlines once per copy, which the outline takes as one.
        EXPECT_EQ(b.layers[k].supportSegs.count(), a.layers[k].supportSegs.count()) << "layer " << k;
        EXPECT_EQ(b.layers[k].supportTouchSegs.count(), a.layers[k].supportTouchSegs.count()) << "layer " << k;
        Seg2fVect outline = b.layers[k].segs;
        if (c.cubes * c.scenes > 1) {
            EXPECT_TRUE(keepOneCopyOfStackedOutlines(outline)) << "layer " << k;
        }
        EXPECT_EQ(outline.count(), a.layers[k].segs.count()) << "layer " << k;
    }
}

TEST_P(StackedCopies, PrintAsOneCopy)
{
    const StackCase& c = GetParam();
    Scene one, many;
    build(one, many, c);
    const QByteArray want = gcodeSha1(one.scene, 4);
    EXPECT_EQ(gcodeSha1(many.scene, 4), want);
    EXPECT_EQ(gcodeSha1(many.scene, 1), want);
}

INSTANTIATE_TEST_SUITE_P(Scenes, StackedCopies,
    ::testing::Values(StackCase {"twoCubes", 2, 0}, StackCase {"sixtyCubes", 60, 0}, StackCase {"twoBars", 0, 2},
        StackCase {"fiveHundredBars", 0, 500}, StackCase {"cubeAndBarPlateThreeTimes", 1, 1, 3}),
    [](const ::testing::TestParamInfo<StackCase>& i) { return std::string(i.param.name); });

// Which bars are sectioned: the owner's selection first, then one of each shape.
TEST(StackedCopies, PrintedBarsFollowTheSelectionThenTheShape)
{
    const Faces a = boxMesh({-10, 4, -10}, {10, 5, 10}), b = boxMesh({-10, 4, 20}, {10, 5, 30});
    SliceScene scene;
    scene.objects.append(sceneObject(&a, 7));
    scene.objects.append(sceneObject(&b, 9));
    const SupportBar bar(V3f(0, 0, 0), V3f(0, 4, 0), {}, 1, 0.4f);
    const SupportBar moved(V3f(0, 0, 1e-4f), V3f(0, 4, 1e-4f), {}, 1, 0.4f); // a hair apart: not a copy
    const SupportBar thicker(V3f(0, 0, 0), V3f(0, 4, 0), {}, 1.5f, 0.4f);
    scene.supportBars = {SceneSupportBar::of(bar, 7), SceneSupportBar::of(bar, 9), SceneSupportBar::of(moved, 7),
        SceneSupportBar::of(bar, 7), SceneSupportBar::of(thicker, 7)};

    EXPECT_EQ(scene.printedSupportBars(), QVector<int>({0, 2, 4}));
    // The second object's copy stands for itself when the first object is not sliced.
    EXPECT_EQ(scene.printedSupportBars({1}), QVector<int>({1}));
    EXPECT_EQ(scene.printedSupportBars({0}), QVector<int>({0, 2, 4}));
    EXPECT_EQ(scene.printedSupportBars({5}), QVector<int>());
}

} // namespace
