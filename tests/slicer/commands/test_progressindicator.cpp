// The busy spinner, painted on plain images: its geometry read back from the pixels, the fade counted
// in paints, the ring's turn and the timer's life.

#include "glharness.h"
#include "slicer/commands/ZVProgressIndicator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTimerEvent>

#include <gtest/gtest.h>

namespace {

QImage blank(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// Paints until the spinner is fully faded in, then once more onto a fresh image.
QImage fadedIn(ZVProgressIndicator& spinner, int w, int h)
{
    spinner.setColor(Qt::red);
    spinner.show(1.0f);
    QImage scratch = blank(w, h);
    spinner.paintOverGLWidget(&scratch);
    QImage img = blank(w, h);
    spinner.paintOverGLWidget(&img);
    return img;
}

void turn(ZVProgressIndicator& spinner, int steps)
{
    for (int i = 0; i < steps; ++i) {
        QTimerEvent tick(0);
        QCoreApplication::sendEvent(&spinner, &tick);
    }
}

int alphaAt(const QImage& img, int x, int y) { return qAlpha(img.pixel(x, y)); }

// The opaque run of the leading (upward) spoke: its rows along the column just left of the centre,
// and its columns along the row halfway up the spoke.
struct Spoke
{
    int top = -1, bottom = -1, left = -1, right = -1;
};
Spoke measureLeadingSpoke(const QImage& img, int cx, int cy)
{
    Spoke s;
    for (int y = 0; y < cy; ++y)
        if (alphaAt(img, cx - 1, y) > 128) {
            if (s.top < 0)
                s.top = y;
            s.bottom = y;
        }
    if (s.top < 0)
        return s;
    // Only the run through the spoke's own column: its neighbours are nearly as opaque.
    const int midY = (s.top + s.bottom) / 2;
    s.left = s.right = cx - 1;
    while (s.left > 0 && alphaAt(img, s.left - 1, midY) > 128)
        --s.left;
    while (s.right + 1 < img.width() && alphaAt(img, s.right + 1, midY) > 128)
        ++s.right;
    return s;
}

} // namespace

TEST(ProgressIndicator, StartsAtRestAndPaintsNothing)
{
    ZVProgressIndicator spinner;
    EXPECT_FALSE(spinner.isAnimated());
    EXPECT_EQ(spinner.sizeHint(), QSize(20, 20));
    EXPECT_EQ(spinner.heightForWidth(37), 37);
    EXPECT_EQ(spinner.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(spinner.property("delay").toInt(), 40);
    EXPECT_EQ(spinner.property("color").value<QColor>(), QColor(Qt::gray));

    QImage img = blank(400, 400);
    spinner.paintOverGLWidget(&img);
    EXPECT_EQ(img, blank(400, 400));
}

TEST(ProgressIndicator, LeadingSpokeOn400Square)
{
    // size 24, R 11, r 4: the spoke runs from 11 to 4 pixels above the centre (376, 376), 2 thick.
    ZVProgressIndicator spinner;
    const QImage img = fadedIn(spinner, 400, 400);
    saveScreen(img);

    EXPECT_EQ(alphaAt(img, 375, 368), 255) << "the leading spoke is in full colour";
    EXPECT_EQ(qRed(img.pixel(375, 368)), 255);
    EXPECT_EQ(alphaAt(img, 376, 368), 255);
    EXPECT_EQ(alphaAt(img, 375, 376), 0) << "nothing at the centre";
    EXPECT_EQ(alphaAt(img, 375, 363), 0) << "nothing beyond the outer radius";
    EXPECT_EQ(alphaAt(img, 377, 368), 0) << "two pixels thick";

    // The opposite spoke trails six steps behind at half the colour.
    EXPECT_NEAR(alphaAt(img, 375, 384), 128, 2);
}

struct GeometryCase
{
    const char* name;
    int side;
    int size, outerR, innerR, thickness;
};
void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.name; }
class SpinnerGeometry : public ::testing::TestWithParam<GeometryCase>
{
};

TEST_P(SpinnerGeometry, SpokeFromPixels)
{
    const GeometryCase& c = GetParam();
    ZVProgressIndicator spinner;
    const QImage img = fadedIn(spinner, c.side, c.side);
    saveScreen(img, c.name);

    const int centre = c.side - c.size;
    const Spoke s = measureLeadingSpoke(img, centre, centre);
    if (c.thickness == 0) {
        EXPECT_EQ(img, blank(c.side, c.side)) << "empty rectangles draw nothing";
        return;
    }
    EXPECT_EQ(s.top, centre - c.outerR);
    EXPECT_EQ(s.bottom, centre - c.innerR - 1);
    EXPECT_EQ(s.right - s.left + 1, c.thickness);
}

INSTANTIATE_TEST_SUITE_P(Sides, SpinnerGeometry,
    ::testing::Values(
        // the common case: thick factor 0.35
        GeometryCase {"side400", 400, 24, 11, 4, 2},
        // the last size still counted small: 31 px, 3 thick
        GeometryCase {"side533", 533, 31, 15, 5, 3},
        // above 32 px the spokes get relatively thinner
        GeometryCase {"side550", 550, 33, 16, 6, 2},
        // too small to show: zero thickness
        GeometryCase {"side100", 100, 6, 2, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProgressIndicator, FadeInTakes101Paints)
{
    ZVProgressIndicator spinner;
    spinner.show(0.01f);
    EXPECT_TRUE(spinner.isAnimated());
    QImage img = blank(200, 200);
    for (int i = 1; i <= 100; ++i)
        spinner.paintOverGLWidget(&img);
    EXPECT_LT(spinner.currentOpacity(), 1.0f);
    spinner.paintOverGLWidget(&img);
    EXPECT_EQ(spinner.currentOpacity(), 1.0f);
    EXPECT_TRUE(spinner.isAnimated());
}

TEST(ProgressIndicator, FadeOutStopsTimerAt101stPaint)
{
    ZVProgressIndicator spinner;
    QImage img = blank(200, 200);
    spinner.show(1.0f);
    spinner.paintOverGLWidget(&img);
    ASSERT_EQ(spinner.currentOpacity(), 1.0f);

    spinner.hide(0.01f);
    for (int i = 1; i <= 100; ++i)
        spinner.paintOverGLWidget(&img);
    EXPECT_TRUE(spinner.isAnimated()) << "still fading after 100 paints";
    spinner.paintOverGLWidget(&img);
    EXPECT_FALSE(spinner.isAnimated());
    EXPECT_EQ(spinner.currentOpacity(), 0.0f);

    // Stopped again: further paints draw nothing.
    QImage after = blank(200, 200);
    spinner.paintOverGLWidget(&after);
    EXPECT_EQ(after, blank(200, 200));
}

TEST(ProgressIndicator, StartDuringFadeOutReversesFromCurrentOpacity)
{
    ZVProgressIndicator spinner;
    QImage img = blank(200, 200);
    spinner.show(1.0f);
    spinner.paintOverGLWidget(&img);
    spinner.hide(0.25f);
    spinner.paintOverGLWidget(&img);
    turn(spinner, 2);
    spinner.show(0.1f);
    EXPECT_FLOAT_EQ(spinner.currentOpacity(), 0.75f);
    EXPECT_EQ(spinner.currentAngle(), 0) << "a start turns the ring back to the top";
    spinner.paintOverGLWidget(&img);
    EXPECT_FLOAT_EQ(spinner.currentOpacity(), 0.85f);
}

TEST(ProgressIndicator, RingTurnsAndWraps)
{
    ZVProgressIndicator spinner;
    QImage img = fadedIn(spinner, 400, 400);
    turn(spinner, 3);
    EXPECT_EQ(spinner.currentAngle(), 90);
    img = blank(400, 400);
    spinner.paintOverGLWidget(&img);
    saveScreen(img, "90deg");
    EXPECT_EQ(alphaAt(img, 383, 375), 255) << "the leading spoke points right after three steps";
    EXPECT_NEAR(alphaAt(img, 375, 368), 191, 2) << "the spoke three steps behind points up now, at 3/4";

    turn(spinner, 8);
    EXPECT_EQ(spinner.currentAngle(), 330);
    turn(spinner, 1);
    EXPECT_EQ(spinner.currentAngle(), 0);
}

TEST(ProgressIndicator, DisplayedWhenStoppedPaintsInvisibleSpokes)
{
    ZVProgressIndicator spinner;
    spinner.setDisplayedWhenStopped(true);
    EXPECT_TRUE(spinner.property("displayedWhenStopped").toBool());
    QImage img = blank(400, 400);
    spinner.paintOverGLWidget(&img);
    EXPECT_EQ(img, blank(400, 400)) << "all spokes at alpha 0";
    EXPECT_EQ(spinner.currentOpacity(), 0.0f);
    EXPECT_FALSE(spinner.isAnimated());

    // A fade-out with no timer running ends quietly.
    spinner.hide(0.5f);
    spinner.paintOverGLWidget(&img);
    EXPECT_FALSE(spinner.isAnimated());
}

TEST(ProgressIndicator, DelayChangeRestartsRunningTimer)
{
    ZVProgressIndicator spinner;
    spinner.setAnimationDelay(100);
    EXPECT_FALSE(spinner.isAnimated()) << "setting the delay starts nothing";
    spinner.startAnimation();
    EXPECT_TRUE(spinner.isAnimated());
    spinner.setProperty("delay", 60);
    EXPECT_EQ(spinner.animationDelay(), 60);
    EXPECT_TRUE(spinner.isAnimated());

    // The real timer turns the ring.
    QElapsedTimer waited;
    waited.start();
    while (spinner.currentAngle() == 0 && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(spinner.currentAngle(), 30);
}
