#include "enginetest.h"
#include "slicer/engine/Layers.h"
#include "slicer/engine/SliceScene.h"
#include "tests/testutil.h"

#include <gtest/gtest.h>

namespace {

struct InitCase
{
    const char* name;
    int count;
    float bottom, firstLayerHeight, layerHeight;
    float expectedOffset;
    float expectedZ0; // when count > 0
};

class LayersInitialize : public ::testing::TestWithParam<InitCase>
{
};

TEST_P(LayersInitialize, StoresPlaneParametersAndLayers)
{
    const InitCase c = GetParam();
    SliceScene scene;
    Layers& s = scene.layerStack;
    s.initialize(&scene, c.count, c.bottom, c.firstLayerHeight, c.layerHeight);
    EXPECT_EQ(s.count(), std::max(c.count, 0));
    EXPECT_FLOAT_EQ(s.bottom, c.bottom);
    EXPECT_FLOAT_EQ(s.layerHeight, c.layerHeight);
    EXPECT_FLOAT_EQ(s.invLayerHeight, 1.0f / c.layerHeight);
    EXPECT_FLOAT_EQ(s.firstPlaneOffset, c.expectedOffset);
    if (c.count > 0) {
        EXPECT_FLOAT_EQ(s.layers[0].z, c.expectedZ0);
        EXPECT_FLOAT_EQ(s.layers[0].height, c.firstLayerHeight);
        for (int i = 1; i < s.count(); ++i) {
            EXPECT_EQ(s.layers[i].index, i);
            EXPECT_FLOAT_EQ(s.layers[i].height, c.layerHeight);
            EXPECT_GT(s.layers[i].z, s.layers[i - 1].z);
            EXPECT_EQ(s.layers[i].scene, &scene);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LayersInitialize,
    ::testing::Values(
        // first layer of one pitch: planes half a pitch below each top
        InitCase {"equalHeights", 5, 0.0f, 0.2f, 0.2f, 0.1f, 0.2f},
        // a thin first layer puts the planes at the tiny offset
        InitCase {"thinFirstLayer", 3, 1.0f, 0.05f, 0.2f, 1.1920929e-7f, 1.05f},
        // no layers, parameters all the same
        InitCase {"noLayers", 0, 2.0f, 0.3f, 0.2f, 0.2f, 0.0f},
        InitCase {"negativeCount", -4, 0.0f, 0.3f, 0.2f, 0.2f, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Layers, RemoveLastEmptyLayerTakesOnlyTheTopOne)
{
    SliceScene scene;
    Layers& s = scene.layerStack;
    s.removeLastEmptyLayer(); // empty stack: nothing
    EXPECT_EQ(s.count(), 0);

    s.initialize(&scene, 4, 0, 0.2f, 0.2f);
    s.layers[0].segs.append(Seg2f({0, 0}, {1, 0}));
    s.removeLastEmptyLayer();
    EXPECT_EQ(s.count(), 3); // three empty on top: only the highest goes
    EXPECT_FALSE(s.layers[1].isLast());
    EXPECT_TRUE(s.layers[2].isLast());

    s.layers[2].supportTouchSegs.append(Seg2f({0, 0}, {1, 0}));
    s.removeLastEmptyLayer(); // support segments alone keep the layer
    EXPECT_EQ(s.count(), 3);
}

PolyLine headLine(int head, int points = 2)
{
    PolyLine p;
    for (int i = 0; i < points; ++i)
        p.p.append(V2f(float(i), 0));
    p.head = head;
    return p;
}

TEST(Layers, HeadLayersSplitIslandsAndPolylines)
{
    PolyLine outline0 = headLine(0);
    PolyLine outline1 = headLine(1);
    Layer l;
    l.index = 7;
    l.z = 1.5f;
    l.segs.append(Seg2f({0, 0}, {1, 1}));
    Island a; // paths of head 0
    a.outline = &outline1;
    a.paths.push_back(headLine(0));
    Island b; // no paths: never copied even though the outline has head 1
    b.outline = &outline1;
    Island c; // outline of head 1, first path head 0
    c.outline = &outline1;
    c.paths.push_back(headLine(0));
    l.islands = {a, b, c};
    l.polyLines.push_back(headLine(1));
    l.polyLines.push_back(headLine(0));

    const Layer h1 = l.getHeadLayer(1);
    EXPECT_EQ(h1.index, 7);
    EXPECT_FLOAT_EQ(h1.z, 1.5f);
    EXPECT_TRUE(h1.segs.isEmpty());
    EXPECT_EQ(h1.islands.count(), 2); // a and c through their outlines
    ASSERT_EQ(h1.polyLines.size(), 1u);
    EXPECT_EQ(h1.polyLines.front().head, 1);

    const Layer h5 = l.getHeadLayer(5);
    EXPECT_TRUE(h5.islands.isEmpty());
    EXPECT_TRUE(h5.polyLines.empty());

    EXPECT_TRUE(l.hasMoreHead());
    l.polyLines.clear();
    EXPECT_FALSE(l.hasMoreHead()); // outlines of head 1 are not looked at
    l.setHead(1);
    EXPECT_EQ(outline1.head, 1);
    EXPECT_EQ(l.islands[0].paths.front().head, 1);
    EXPECT_FALSE(l.hasMoreHead());
    EXPECT_FALSE(Layer().hasMoreHead());
    (void)outline0;
}

TEST(Layers, ImageCoversTheFootprintAtEightPixelsPerMillimetre)
{
    SliceScene scene;
    scene.sliceFootprint = TarnAABBox2({-5, 2}, {5, 7});
    scene.layerStack.initialize(&scene, 1, 0, 0.2f, 0.2f);
    Layer& l = scene.layerStack.layers[0];
    l.segs.append(Seg2f({-5, 2}, {5, 7}));
    const QImage img = l.toImage();
    EXPECT_EQ(img.width(), 80);
    EXPECT_EQ(img.height(), 40);
    EXPECT_EQ(img.pixel(40, 20) & 0xffffff, 0xffffffu); // the white diagonal passes the centre
    EXPECT_EQ(qAlpha(img.pixel(70, 5)), 0);
}

} // namespace
