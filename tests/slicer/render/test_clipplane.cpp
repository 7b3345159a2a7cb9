// The section plane's frame maths, text forms and pick run without GL; its handle is drawn and read back.

#include "glharness.h"
#include "slicer/model/Project.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/render/Camera.h"
#include "slicer/render/ClipPlane.h"
#include "tests/testutil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

QStringList arrayOf(const QString& json, const char* key)
{
    const QVariantList list = QJsonDocument::fromJson(json.toUtf8()).object().value(key).toArray().toVariantList();
    QStringList out;
    for (const QVariant& v : list)
        out << v.toString();
    return out;
}

} // namespace

TEST(ClipPlane, DefaultPlaneWritesThreeDecimalsAndReadsBackShown)
{
    const ClipPlaneSettings plane;
    const QString text = plane.toJson();
    EXPECT_EQ(arrayOf(text, "normal"), QStringList({"1.000", "0.000", "0.000"}));
    EXPECT_EQ(arrayOf(text, "point"), QStringList({"0.000", "0.000", "0.000"}));
    EXPECT_EQ(arrayOf(text, "side"), QStringList({"0.000", "0.000", "-1.000"}));

    ClipPlaneSettings other;
    other.normal = V3f(0, 1, 0);
    other.fillPlane = false;
    other.fromJson(text);
    EXPECT_EQ(other.normal, V3f(1, 0, 0));
    EXPECT_EQ(other.side, V3f(0, 0, -1));
    EXPECT_EQ(other.point, V3f(0, 0, 0));
    EXPECT_TRUE(other.sectionShown);
    EXPECT_FALSE(other.bisectShown);
    EXPECT_FALSE(other.fillPlane) << "kept";
}

struct FromJsonCase
{
    const char* label;
    const char* json;
    V3f point, normal, side;
    bool shown;
};

class ClipPlaneFromJson : public ::testing::TestWithParam<FromJsonCase>
{
};

const FromJsonCase kFromJson[] = {
    // Not all three keys: the reset values, not shown.
    {"empty_text", "", {0, 0, 0}, {0, 0, -1}, {0, 0, 0}, false},
    {"no_side", R"({"point": ["1", "2", "3"], "normal": ["0", "1", "0"]})", {0, 0, 0}, {0, 0, -1}, {0, 0, 0}, false},
    // A vector of the wrong length takes its default; the others are read.
    {"two_element_normal", R"({"point": ["1", "2", "3"], "normal": ["0", "1"], "side": [0, 0, 1]})", {1, 2, 3},
        {1, 0, 0}, {0, 0, 1}, true},
    // Numbers and strings both convert; a value that is no finite number gives that vector's default.
    {"not_finite", R"({"point": ["nan", "2", "3"], "normal": [0, 1, 0], "side": ["inf", 0, 0]})", {0, 0, 0}, {0, 1, 0},
        {0, 0, -1}, true},
};

TEST_P(ClipPlaneFromJson, ReadsOrFallsBack)
{
    const FromJsonCase& c = GetParam();
    ClipPlaneSettings plane;
    plane.bisectShown = true;
    plane.sectionShown = true;
    plane.fromJson(c.json);
    EXPECT_EQ(plane.point, c.point);
    EXPECT_EQ(plane.normal, c.normal);
    EXPECT_EQ(plane.side, c.side);
    EXPECT_EQ(plane.sectionShown, c.shown);
    EXPECT_EQ(plane.bisectShown, c.shown) << "kept when read, cleared on reset";
}

INSTANTIATE_TEST_SUITE_P(Table, ClipPlaneFromJson, ::testing::ValuesIn(kFromJson),
    [](const ::testing::TestParamInfo<FromJsonCase>& i) { return caseName(i.param.label); });

TEST(ClipPlane, FrameRepairSnappingAndAxes)
{
    ClipPlaneSettings plane;
    EXPECT_EQ(thrownText([&] { plane.getAxis(3); }), "getClipPlaneAxis(): Invalid idx");
    EXPECT_EQ(plane.getAxis(2), V3f(0, -1, 0));

    // A zero normal is repaired to +x with side +z.
    plane.normal = V3f(0, 0, 0);
    plane.adjustOrientation();
    EXPECT_EQ(plane.normal, V3f(1, 0, 0));
    EXPECT_NEAR(plane.side.z, 1, 1e-6);

    // A side parallel to the normal falls back to another up: the frame stays orthonormal.
    plane.normal = V3f(0, 0, 2);
    plane.side = V3f(0, 0, 1);
    plane.adjustOrientation();
    EXPECT_NEAR(plane.normal.dot(plane.side), 0, 1e-6);
    EXPECT_NEAR(plane.side.len(), 1, 1e-6);
    EXPECT_NEAR(plane.up().len(), 1, 1e-6);

    // 45 degrees between +x and +y picks +x, and so does the zero normal.
    plane.normal = V3f(std::sqrt(0.5f), std::sqrt(0.5f), 0);
    plane.snapTo90Deg();
    EXPECT_EQ(plane.normal, V3f(1, 0, 0));

    // A small turn leaves the normal within the snapping cone: it comes back exactly on the axis.
    ClipPlaneSettings upright;
    upright.normal = V3f(0, 1, 0);
    upright.side = V3f(1, 0, 0);
    const ClipPlaneSettings turned = upright.rotated(V3f(1, 0, 0), 0.1f);
    EXPECT_EQ(turned.normal, V3f(0, 1, 0));
    EXPECT_NEAR(turned.side.x, 1, 1e-6);
    // A larger turn keeps the rotated normal.
    const ClipPlaneSettings tilted = upright.rotated(V3f(1, 0, 0), 0.5f);
    EXPECT_NEAR(tilted.normal.y, std::cos(0.5f), 1e-5);
}

TEST(ClipPlane, PerAxisFormClipsAndReadsBack)
{
    IntersectSettings s;
    s.enabled = true;
    s.pos[1] = 12;
    s.side[1] = -1;
    const TarnAABBox3 b = s.bClip();
    EXPECT_EQ(b.min, V3f(-10000, 12, -10000));
    EXPECT_EQ(b.max, V3f(10000, 10000, 10000));
    s.side[1] = 0;
    EXPECT_EQ(s.bClip().max, V3f(0, 0, 0));

    IntersectSettings t;
    t.load("not json");
    EXPECT_FALSE(t.enabled);
    EXPECT_EQ(t.side[0], 0);
    t.load(R"({"enabled": true, "pos0": 3.5, "side0": 0.5, "side1": -0.5, "side2": 1e300})");
    EXPECT_TRUE(t.enabled);
    EXPECT_EQ(t.pos[0], 3.5f);
    EXPECT_EQ(t.side[0], 1);
    EXPECT_EQ(t.side[1], -1);
    EXPECT_EQ(t.side[2], 2) << "a huge side keeps its sign";

    IntersectSettings u;
    u.load(t.save());
    EXPECT_EQ(u.save(), t.save());

    // The plane in the printer frame: a 200 x 100 bed with its origin at the front left.
    PrinterPreset preset;
    preset.width = 200;
    preset.depth = 100;
    preset.height = 150;
    preset.setOrigin(0, 0, 0, 0, 0, 0);
    ClipPlaneSettings plane;
    plane.sectionShown = true;
    plane.point = V3f(10, 20, 5);
    plane.normal = V3f(0.1f, 0.99f, 0);
    plane.side = V3f(1, 0, 0);
    const IntersectSettings per = plane.toIntersectSettings(preset);
    EXPECT_TRUE(per.enabled);
    EXPECT_EQ(per.side[2], 1);
    EXPECT_EQ(per.side[0], 0);
    EXPECT_EQ(per.pos[2], 20);
    EXPECT_EQ(per.pos[0], 100 + 10 - preset.originX);
}

TEST(ClipPlane, PickHitsTheFrameAndKeepsTheNearerHandle)
{
    ClipPlaneSettings plane; // normal +x, side -z, up -y, at the origin
    const float size = 100; // thickness 0.4, pick radius 0.8
    // A ray along +x through the top edge of the frame (y = -50 is c0-c1 with up -y).
    RayIntersection hit;
    plane.query(size, hit, V3f(-100, -50, 10), V3f(100, -50, 10), true);
    EXPECT_EQ(hit.index, 0);
    EXPECT_EQ(hit.what, 99);
    EXPECT_NEAR(hit.distance, 100, 1e-3);
    EXPECT_NEAR(hit.point.y, -50, 1e-4);

    // A ray past everything leaves the record alone.
    RayIntersection miss;
    plane.query(size, miss, V3f(-100, 10, 10), V3f(100, 10, 10), true);
    EXPECT_EQ(miss.index, -1);
    EXPECT_EQ(miss.what, 0);

    // Across the side arrow at +side (z from -50 to -58): the arrow is all there is on this ray.
    RayIntersection a;
    plane.query(size, a, V3f(-100, 0, -54), V3f(100, 0, -54), true);
    EXPECT_EQ(a.index, 1);
    // Along the frame's top edge: it meets the corner at z = 50 first (distance 50) and the up arrow
    // (id 2, tested later) only at z = 0: the nearer frame keeps the hit.
    RayIntersection b;
    plane.query(size, b, V3f(0, -50, 100), V3f(0, -50, -100), true);
    EXPECT_EQ(b.index, 0);
    EXPECT_NEAR(b.distance, 50, 1e-3);

    // A later handle that is nearer takes the hit; a farther one does not.
    RayIntersection c;
    EXPECT_TRUE(ClipPlaneSettings::checkCylinder(V3f(5, -1, 0), V3f(5, 1, 0), 0.5f, c, V3f(0, 0, 0), V3f(10, 0, 0), 0));
    EXPECT_TRUE(ClipPlaneSettings::checkCylinder(V3f(2, -1, 0), V3f(2, 1, 0), 0.5f, c, V3f(0, 0, 0), V3f(10, 0, 0), 2));
    EXPECT_FALSE(
        ClipPlaneSettings::checkCylinder(V3f(3, 0, -1), V3f(3, 0, 1), 0.5f, c, V3f(0, 0, 0), V3f(10, 0, 0), 1));
    EXPECT_FALSE(
        ClipPlaneSettings::checkCylinder(V3f(1, 0.6f, -1), V3f(1, 0.6f, 1), 0.5f, c, V3f(0, 0, 0), V3f(10, 0, 0), 1))
        << "beyond the radius";
    EXPECT_EQ(c.index, 2);
    EXPECT_NEAR(c.distance, 2, 1e-6);

    // A record that already holds a nearer hit keeps it.
    RayIntersection nearer;
    nearer.distance = 1;
    nearer.index = 7;
    plane.query(size, nearer, V3f(-100, -50, 10), V3f(100, -50, 10), true);
    EXPECT_EQ(nearer.index, 7);
}

// ---- Drawing the handle ----

class ClipPlaneGL : public GLTest
{
protected:
    // The handles are a few tenths of a millimetre thick: a target large enough to cover pixel centres.
    void SetUp() override
    {
        harness = std::make_unique<GLHarness>(GetParam(), 256);
        ASSERT_TRUE(harness->ok());
    }

    // Looks at the plane (normal +z) from the front; the frame fills most of the target.
    ClipPlaneSettings facingPlane(bool fill)
    {
        harness->clear(0, 0, 0, 1);
        Camera cam;
        cam.reset(true);
        cam.lookFrom(V3f(0, 0, 0), V3f(0, 0, 1), 150);
        cam.lightPos = V3f(0, 0, 200);
        cam.glSetupCamera(harness->size, harness->size, 2500);
        ClipPlaneSettings plane;
        plane.normal = V3f(0, 0, 1);
        plane.side = V3f(1, 0, 0);
        plane.fillPlane = fill;
        return plane;
    }

    // Pixel of a world point on the target.
    RGBA at(const V3f& p, int* px = nullptr, int* py = nullptr)
    {
        const V3f c = (glst.v * glst.p).transformProj(p);
        const int x = int((c.x + 1) / 2 * harness->size), y = int((c.y + 1) / 2 * harness->size);
        if (px) {
            *px = x;
            *py = y;
        }
        return harness->pixel(x, y);
    }

    // The most purple pixel around a thin handle (it may pass between pixel centres).
    RGBA purpleNear(const V3f& p)
    {
        int x = 0, y = 0;
        RGBA best = at(p, &x, &y);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const RGBA c = harness->pixel(x + dx, y + dy);
                if (c.b > best.b)
                    best = c;
            }
        return best;
    }
};

TEST_P(ClipPlaneGL, FrameIsYellowAndTheFillNeedsGLUseAndTheFlag)
{
    const V3f onEdge(25, 50, 0), inside(10, 10, 0);
    facingPlane(true).draw(100, -1, 0.5f);
    harness->save("filled");
    EXPECT_GT(at(inside).b, 40) << "white fill: " << at(inside);

    facingPlane(false).draw(100, -1, 0.5f);
    harness->save("fillOff");
    EXPECT_EQ(at(inside).b, 0) << "fill switched off";
    const RGBA edge = at(onEdge);
    EXPECT_GT(edge.r, 60) << edge;
    EXPECT_GT(edge.g, 60) << edge;
    EXPECT_LT(edge.b, edge.r / 2) << "yellow: " << edge;
    EXPECT_NEAR(edge.r, edge.g, 8) << "yellow: " << edge;
    const RGBA upArrow = purpleNear(V3f(0, 55, 0));
    EXPECT_GT(upArrow.b, 60) << "purple: " << upArrow;

    // A pick that is not pick-only draws the fill alone, and only once GL is in use.
    RayIntersection hit;
    ClipPlaneSettings plane = facingPlane(true);
    glst.glUsed = false;
    plane.query(100, hit, V3f(0, 0, 100), V3f(0, 0, -100), false);
    EXPECT_FALSE(glst.glUsed) << "no GL call";
    EXPECT_EQ(at(inside).b, 0);
    glst.glUsed = true;
    plane.query(100, hit, V3f(0, 0, 100), V3f(0, 0, -100), false);
    harness->save("pickFill");
    EXPECT_GT(at(inside).b, 40);
    EXPECT_EQ(purpleNear(V3f(0, 55, 0)).b, 0) << "the handles are not drawn by a pick";
}

INSTANTIATE_FOR_BOTH_CONTEXTS(ClipPlaneGL);
