// The camera's maths and text forms run without GL; the sub-rectangle projection is checked by drawing.

#include "glharness.h"
#include "slicer/model/SimpleGeometry.h"
#include "slicer/render/Camera.h"
#include "tests/testutil.h"

#include <cmath>

namespace {

// The matrix is stored column by column, four floats each: columns 0 to 2 hold the right, up and
// viewing axes, column 3 (e[12] to e[14]) the eye position. The fourth element of the column is
// dropped.
V3f column(const M44f& m, int c) { return V3f(m.e[4 * c], m.e[4 * c + 1], m.e[4 * c + 2]); }

void expectNear(const V3f& got, const V3f& want, float tol, const char* what)
{
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

// The baseline pose. Besides being tested itself, it stands as the expected value wherever text
// input must fall back to the default.
Camera resetCamera()
{
    Camera c;
    c.reset(true);
    return c;
}

} // namespace

TEST(Camera, ResetGivesTheDefaultPose)
{
    const Camera c = resetCamera();
    expectNear(column(c.eye, 3), V3f(0, 160.980759f, 218.826859f), 1e-3f, "eye position");
    // Column 2 points into the scene, not back at the viewer. Right x up must give it: (-1, 0, 0)
    // x (0, 0.866, -0.5) = (0, -0.5, -0.866).
    expectNear(column(c.eye, 2), V3f(0, -0.5f, -0.866025f), 1e-5f, "viewing direction");
    expectNear(column(c.eye, 0), V3f(-1, 0, 0), 1e-5f, "right axis");
    expectNear(column(c.eye, 1), V3f(0, 0.866025f, -0.5f), 1e-5f, "up axis");
    EXPECT_EQ(c.fovy, 45);
    EXPECT_EQ(c.eyeAnimated, c.eye);
    EXPECT_EQ(c.lightPos, column(c.eye, 3));
    // Checked on its own because column() leaves out the homogeneous element.
    EXPECT_EQ(c.eye.e[15], 1);
}

TEST(Camera, LookFromAimsBackAtTheCentre)
{
    Camera c = resetCamera();
    const M44f drawn = c.eyeAnimated;
    // The direction has length 2 but the eye must land at z = 100, not 200: only its direction
    // counts, the distance comes from the last argument.
    c.lookFrom(V3f(0, 0, 0), V3f(0, 0, 2), 100);
    EXPECT_EQ(column(c.eye, 3), V3f(0, 0, 100));
    EXPECT_EQ(column(c.eye, 0), V3f(-1, 0, 0));
    EXPECT_EQ(column(c.eye, 1), V3f(0, 1, 0));
    EXPECT_EQ(column(c.eye, 2), V3f(0, 0, -1));
    EXPECT_EQ(c.eyeAnimated, drawn) << "the drawn camera glides";
}

TEST(Camera, FittingStepsOutUntilTheBoxesShowAndStopsAt5000)
{
    Camera c = resetCamera();
    // With no box to fit, the distance stays at the starting 1 and is only multiplied by the
    // factor: 1 * 1.15.
    c.lookFrom(V3f(1, 2, 3), V3f(0, 1, 1), QVector<TarnAABBox3>(), 800, 600, 1, 1.15f);
    EXPECT_NEAR(column(c.eye, 3).dist(V3f(1, 2, 3)), 1.15f, 1e-4);

    // A box that never fits stops the search; the eye goes to 5000.
    const TarnAABBox3 huge {V3f(-1e6f, -1e6f, -1e6f), V3f(1e6f, 1e6f, 1e6f)};
    // The limit is the final distance: the factor is not applied on top of it, which would give
    // 5750.
    c.lookFrom(V3f(0, 0, 0), V3f(0, 0, 1), huge, 800, 600, 1, 1.15f);
    EXPECT_NEAR(column(c.eye, 3).z, 5000, 1e-2);

    // A 100 mm cube: the probe moved it away in steps of 1 from a camera at distance 1, so with factor 1
    // the eye ends one step short of the first distance at which the cube was wholly in view.
    const TarnAABBox3 cube {V3f(-50, -50, -50), V3f(50, 50, 50)};
    c.lookFrom(V3f(0, 0, 0), V3f(0, 0, 1), cube, 800, 600, 1, 1.0f);
    const float d = column(c.eye, 3).z;
    // A wide bracket around the expected value. Taking fovy 45 as a vertical angle in degrees, the
    // near face at z = 50 fits once (d - 50) * tan 22.5° reaches 50, so from d of about 170.7.
    EXPECT_GT(d, 100);
    EXPECT_LT(d, 400);
    // Repeats the fit test independently on a copy, so c keeps its pose. The view comes first in
    // the product, as in glst.v * glst.p; the false and the four zeros ask for the whole view, not
    // a sub-rectangle.
    auto inView = [&](float distance) {
        Camera probe = c;
        probe.lookFrom(V3f(0, 0, 0), V3f(0, 0, 1), distance);
        M44f view, projection;
        probe.setupCameraMatrices(800, 600, 10000, false, 0, 0, 0, 0, view, projection);
        return !Frustum(view * projection).isAABB_outside(cube);
    };
    // The pair pins the result to a single step: d itself must still fail and d + 1 must pass.
    EXPECT_TRUE(inView(d + 1));
    EXPECT_FALSE(inView(d));

    // A step that never advances still ends.
    c.lookFrom(V3f(0, 0, 0), V3f(0, 0, 1), cube, 800, 600, 0, 1.15f);
    // Getting here at all is the main check, since a loop that relied on the step alone would
    // hang; no particular distance is demanded.
    EXPECT_TRUE(std::isfinite(column(c.eye, 3).z));
}

TEST(Camera, ProjectionOfAZeroHeightViewportIsFinite)
{
    const Camera c = resetCamera();
    M44f view, projection;
    c.setupCameraMatrices(640, 0, 2500, false, 0, 0, 0, 0, view, projection);
    for (float v : projection.e)
        EXPECT_TRUE(std::isfinite(v));
    // Height 0 counts as 1: the aspect is 640.
    M44f oneHigh;
    c.setupCameraMatrices(640, 1, 2500, false, 0, 0, 0, 0, view, oneHigh);
    EXPECT_EQ(projection, oneHigh);
}

TEST(Camera, AnimationSnapsOnALongStepAndConvergesOnShortOnes)
{
    Camera c = resetCamera();
    c.lookFrom(V3f(0, 0, 0), V3f(1, 1, 0), 300);
    EXPECT_FALSE(c.updateAnimation(0.5f)) << "a long step jumps: nothing left to move";
    EXPECT_EQ(c.eyeAnimated, c.eye);
    EXPECT_EQ(c.lightPos, column(c.eye, 3));

    c.lookFrom(V3f(0, 0, 0), V3f(0, 1, 1), 200);
    int steps = 0;
    // A step counts only while the update reports movement. If the glide never settles, the loop
    // leaves with steps at 10000 and the next check fails.
    while (c.updateAnimation(0.01f) && ++steps < 10000) { }
    EXPECT_LT(steps, 10000);
    // Proves a gradual glide; a jump would end the loop with steps at 0.
    EXPECT_GT(steps, 10);
    // Exact equality: the glide must land on the target, not merely approach it.
    EXPECT_EQ(c.eyeAnimated, c.eye);
    EXPECT_EQ(c.lightPos, column(c.eye, 3));
    EXPECT_FALSE(c.updateAnimation(0.01f));
}

TEST(Camera, VerboseFormRoundTripsExactly)
{
    Camera c = resetCamera();
    c.lookFrom(V3f(1.1f, 2.2f, 3.3f), V3f(0.3f, 0.7f, -0.2f), 123.456f);
    // Set away from 45 so that the check below shows that load() does not take fovy over from the
    // text.
    c.fovy = 30;
    Camera d;
    d.load(c.save());
    EXPECT_EQ(d.eye, c.eye);
    EXPECT_EQ(d.center, c.center);
    EXPECT_EQ(d.fovy, 45);
    EXPECT_EQ(d.eyeAnimated, d.eye) << "a loaded view shows at once";
}

struct LoadCase
{
    const char* label;
    const char* json;
    bool defaultPose; // the eye stays at the default pose
};

class CameraLoad : public ::testing::TestWithParam<LoadCase>
{
};

// The row with a string member is otherwise a full identity pose, so the string alone causes the
// rejection. The complete row has position 7, 8, 9 in eye12 to eye14, a centre with one
// non-numeric member and two absent ones, and a fovy that must be ignored.
const LoadCase kLoads[] = {
    // Not JSON, or not an object.
    {"empty", "", true},
    {"array", "[1, 2, 3]", true},
    {"truncated", "{\"eye0\": 1, \"eye1\":", true},
    // Members missing would make a degenerate camera: the default pose stays.
    {"one_eye_member", "{\"eye12\": 5}", true},
    {"eye_member_a_string",
        "{\"eye0\":\"1\",\"eye1\":0,\"eye2\":0,\"eye3\":0,\"eye4\":0,\"eye5\":1,\"eye6\":0,"
        "\"eye7\":0,\"eye8\":0,\"eye9\":0,\"eye10\":1,\"eye11\":0,\"eye12\":0,\"eye13\":0,"
        "\"eye14\":0,\"eye15\":1}",
        true},
    // All sixteen present: taken as they are.
    {"complete",
        "{\"eye0\":1,\"eye1\":0,\"eye2\":0,\"eye3\":0,\"eye4\":0,\"eye5\":1,\"eye6\":0,\"eye7\":0,"
        "\"eye8\":0,\"eye9\":0,\"eye10\":1,\"eye11\":0,\"eye12\":7,\"eye13\":8,\"eye14\":9,\"eye15\":1,"
        "\"center1\":\"x\",\"fovy\":10}",
        false},
};

TEST_P(CameraLoad, KeepsTheDefaultPoseUnlessTheEyeIsComplete)
{
    Camera c;
    // The camera is deliberately not reset first: the default pose has to be there without the
    // test's help.
    c.load(QByteArray(GetParam().json));
    const Camera def = resetCamera();
    if (GetParam().defaultPose) {
        EXPECT_EQ(c.eye, def.eye);
    } else {
        EXPECT_EQ(column(c.eye, 3), V3f(7, 8, 9));
        EXPECT_EQ(c.center, V3f(0, 0, 0)) << "a centre member that is no number reads as 0";
    }
    EXPECT_EQ(c.fovy, 45);
    EXPECT_EQ(c.eyeAnimated, c.eye);
}

INSTANTIATE_TEST_SUITE_P(Table, CameraLoad, ::testing::ValuesIn(kLoads),
    [](const ::testing::TestParamInfo<LoadCase>& i) { return caseName(i.param.label); });

TEST(Camera, CompactFormHasTwoDecimalsAndGlidesFromTheDrawnPose)
{
    Camera c = resetCamera();
    c.center = V3f(1.234f, -1, 0);
    const QString text = c.toJson();
    EXPECT_TRUE(text.contains("\"-1.00\"")) << text.toStdString();
    EXPECT_TRUE(text.contains("\"c0\": \"1.23\"")) << text.toStdString();
    EXPECT_TRUE(text.contains("\"fovy\": 45")) << text.toStdString();

    Camera d = resetCamera();
    // Moves d away from the default pose, which c also has; otherwise a drawn camera that jumped
    // to the loaded pose would hardly differ from one that stayed. Unlike load(), fromJson() must
    // change only the target.
    d.lookFrom(V3f(0, 0, 0), V3f(1, 0, 0), 50);
    d.animateNow();
    const M44f drawn = d.eyeAnimated;
    d.fromJson(text);
    // Half a unit of the second decimal is the most that rounding can lose: 218.826859 is written
    // as 218.83.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(d.eye.e[i], c.eye.e[i], 0.005f) << i;
    EXPECT_NEAR(d.center.x, 1.23f, 1e-6);
    EXPECT_EQ(d.eyeAnimated, drawn);

    // An empty object, or an eye entry that is no number, gives the default pose.
    d.fromJson("{}");
    EXPECT_EQ(d.eye, resetCamera().eye);
    // One bad entry discards the whole list, the valid "1" before it included; the default e[0] is
    // -1, so a kept 1 would show.
    d.fromJson("{\"eye\": [\"1\", \"abc\"]}");
    EXPECT_EQ(d.eye, resetCamera().eye);
    // A short list changes only its first elements.
    d.fromJson("{\"eye\": [\"2\"]}");
    EXPECT_EQ(d.eye.e[0], 2);
    EXPECT_EQ(d.eye.e[13], resetCamera().eye.e[13]);
}

// ---- Drawing ----

class CameraGL : public GLTest
{
};

// Draws the scene once in full, then redraws it for 49 sample pixels with the projection narrowed
// to that pixel and a 1 x 1 viewport. Each redraw must reproduce the colour of the full picture.
TEST_P(CameraGL, OnePixelSubRectangleMatchesThatPixelOfTheFullView)
{
    Camera cam;
    cam.reset(true);
    cam.lookFrom(V3f(0, 0, 0), V3f(0.4f, 0.6f, 1), 9);
    auto drawScene = [] {
        // Three boxes of distinct colours so that neighbouring pixels differ.
        const quint32 colours[3] = {0xFF2020, 0x20FF20, 0x2020FF};
        for (int i = 0; i < 3; ++i) {
            glst.color = colours[i];
            glst.alpha = 1;
            glst.blendMode = 1;
            GLList_Phong list;
            Faces box = SimpleGeometry::box(TarnAABBox3 {V3f(-3 + 2.0f * i, -1, -1), V3f(-1.2f + 2.0f * i, 1, 1)});
            box.draw(list, false);
        }
    };
    const int size = harness->size;
    // Set by hand before the first setup and left alone, so the full view and the sub-rectangles
    // are lit alike.
    cam.lightPos = V3f(20, 40, 60);
    cam.glSetupCamera(size, size, 2500);
    drawScene();
    harness->save("full");
    // Must be read before the loop, whose first clear wipes the framebuffer.
    const QImage full = harness->image();
    int checked = 0;
    for (int y = 5; y < size; y += 9) {
        for (int x = 4; x < size; x += 9) {
            // Clears depth as well as colour; the previous sample's depth would otherwise hide
            // parts of this one.
            harness->clear(0, 0, 0, 0);
            harness->f()->glViewport(0, 0, 1, 1);
            // The rectangle is given in pixels of the full view with y counted from the top, while
            // the result lands in window pixel (0, 0).
            cam.glSetupCamera(size, size, 2500, true, x, y, x + 1, y + 1);
            drawScene();
            const RGBA got = harness->pixel(0, 0);
            const QRgb want = full.pixel(x, y); // the image's rows run top down, as the sub-rectangle's
            EXPECT_TRUE(near(got, {qRed(want), qGreen(want), qBlue(want), qAlpha(want)}, 2))
                << "pixel (" << x << ", " << y << "): " << got;
            ++checked;
        }
    }
    harness->f()->glViewport(0, 0, size, size);
    // Seven rows (5, 14, ... 59) times seven columns (4, 13, ... 58); guards against loops that
    // compare nothing if the target size changes.
    EXPECT_EQ(checked, 49);
}

INSTANTIATE_FOR_BOTH_CONTEXTS(CameraGL);
