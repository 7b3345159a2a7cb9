// The main 3D view in a real window under Xvfb, on desktop GL and on the "Legacy" path (an OpenGL ES
// context, an off-screen image per frame): the paint loop, edit modes, picking, navigation and the scene.

#include "viewerwindow.h"

#include <cmath>

namespace {

class View : public ::testing::TestWithParam<ViewPath>
{
protected:
    void SetUp() override
    {
        w = std::make_unique<ViewerTestWindow>(GetParam());
        ASSERT_TRUE(w->showAndWait());
    }
    void TearDown() override { w.reset(); }
    GlViewer& v() { return *w->viewer; }
    QPoint centre() const { return QPoint(w->width() / 2, w->height() / 2); }

    std::unique_ptr<ViewerTestWindow> w;
};

#define INSTANTIATE_FOR_BOTH_PATHS(suite)                                                                              \
    INSTANTIATE_TEST_SUITE_P(Paths, suite, ::testing::Values(ViewPath::Desktop, ViewPath::Legacy),                     \
        [](const ::testing::TestParamInfo<ViewPath>& i) { return pathName(i.param); })

int brightness(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c); }

TEST_P(View, DepthUnderThePointer)
{
    w->addBox(V3f(60, 60, 60), V3f(0, 0, 0));
    w->move(QPoint(2, 2)); // sky
    w->paint();
    EXPECT_EQ(v().mouseDepth, 1.0f);
    w->move(centre()); // the box
    w->paint();
    const QImage image = w->frame();
    w->save(image);
    EXPECT_LT(v().mouseDepth, 0.999f);
    EXPECT_GT(v().mouseDepth, 0.0f);
}

INSTANTIATE_FOR_BOTH_PATHS(View);

} // namespace
