// The fixed scene drawn with the camera on both context kinds, read back pixel by pixel.

#include "glharness.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/render/Camera.h"
#include "slicer/render/Scene.h"
#include "tests/slicer/params/printerfixtures.h"
#include "tests/testutil.h"

#include <algorithm>
#include <functional>

bool operator==(const RGBA& a, const RGBA& b) { return near(a, b, 0); }

namespace {

// Nothing drawn in colour there (additive passes still count into alpha).
bool black(const RGBA& c) { return c.r == 0 && c.g == 0 && c.b == 0; }

} // namespace

namespace {

// The camera's pixel of a world point (GL window coordinates).
RGBA pixelAt(GLHarness& h, const V3f& p)
{
    const V3f c = (glst.v * glst.p).transformProj(p);
    const int x = std::clamp(int((c.x + 1) / 2 * h.size), 0, h.size - 1);
    const int y = std::clamp(int((c.y + 1) / 2 * h.size), 0, h.size - 1);
    return h.pixel(x, y);
}

// A camera at distance looking along -direction at the centre, the light far off at 45 degrees over the
// floor so that an up-facing surface is lit by cos 45 with no highlight.
void aim(GLHarness& h, const V3f& centre, const V3f& direction, float distance)
{
    Camera cam;
    cam.reset(true);
    cam.lookFrom(centre, direction, distance);
    cam.lightPos = V3f(0, 1e5f, 1e5f);
    cam.glSetupCamera(h.size, h.size, 25000);
}

// A 200 mm square bed; the second head 60 mm to the right, 80 mm apart in parallel mode.
PrinterPreset printer(bool dual, int mode, bool circular = false)
{
    PrinterPreset p = printerOf(200, 200, 150, dual, mode, 60);
    p.circularPlatform = circular;
    p.parallelDistance = 80;
    return p;
}

// The two tool-head colours the bed colouring reads: red and blue while a test runs.
class ToolColours
{
public:
    ToolColours()
    {
        std::copy(clToolHead, clToolHead + 2, saved);
        clToolHead[0] = 0xFF0000;
        clToolHead[1] = 0x0000FF;
    }
    ~ToolColours() { std::copy(saved, saved + 2, clToolHead); }

private:
    quint32 saved[2] = {};
};

// The work area seen from straight above on a black background; the image saved under the label.
void drawFromAbove(
    GLHarness& h, const PrinterPreset& preset, quint32 colour, const QString& logo, const std::string& label)
{
    h.clear(0, 0, 0, 0);
    aim(h, V3f(0, 0, 0), V3f(0, 1, 0.02f), 420);
    drawWorkArea(preset, colour, logo, QString());
    drawResetState();
    h.save(label);
}

class SceneGL : public GLTest
{
protected:
    void drawFromAbove(const PrinterPreset& preset, quint32 colour, const QString& logo, const std::string& label)
    {
        ::drawFromAbove(*harness, preset, colour, logo, label);
    }

    ToolColours colours;
};

} // namespace

TEST(Scene, SkyDomeStripAndItsPoints)
{
    std::vector<float> positions, texCoords;
    skyDomeStrip(100, positions, texCoords);
    EXPECT_EQ(positions.size(), 4224u * 3);
    EXPECT_EQ(texCoords.size(), 4224u * 2);
    // The strip starts at the top of the dome, twice.
    EXPECT_EQ(positions[1], 100);
    EXPECT_EQ(positions[4], 100);

    V3f p;
    V2f t;
    skyPoint(16, 16, p, t); // a quarter turn, on the horizon
    EXPECT_NEAR(p.x, -1, 1e-6);
    EXPECT_NEAR(p.y, 0, 1e-6);
    EXPECT_NEAR(t.y, 0.9f, 1e-6);
    skyPoint(64, 32, p, t); // the bottom: the texture's last row, clamped
    EXPECT_NEAR(p.y, -1, 1e-6);
    EXPECT_EQ(t, V2f(1, 0.99f));
}

TEST(Scene, BedPlaneFacesUpRectangularOrElliptic)
{
    const TarnAABBox3 box {V3f(-100, 5, -50), V3f(100, 80, 50)};
    const Faces rect = bedPlaneFaces(box, false);
    ASSERT_EQ(rect.faces.size(), 2);
    const Faces round = bedPlaneFaces(box, true);
    ASSERT_EQ(round.faces.size(), 64);
    for (const Faces* m : {&rect, &round}) {
        for (const Face& f : m->faces) {
            EXPECT_NEAR(f.normal.y, 1, 1e-6);
            EXPECT_TRUE(f.p0.y == 5 && f.p1.y == 5 && f.p2.y == 5);
        }
    }
    const TarnAABBox3 rb = round.calcAABB();
    EXPECT_NEAR(rb.min.x, -100, 1e-3);
    EXPECT_NEAR(rb.max.z, 50, 1e-3);
}

TEST_P(SceneGL, SkyDomeDrawsTheSkyAndLeavesDepthWritesOn)
{
    glst.envMapName = "skydome.jpg";
    aim(*harness, V3f(0, 0, 0), V3f(0, 0.3f, 1), 300);
    glst.functions->glEnable(GL_CULL_FACE);
    glst.functions->glEnable(GL_DEPTH_TEST);
    drawSkyDome(15000, "");
    harness->save();
    EXPECT_FALSE(glst.functions->glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glst.functions->glIsEnabled(GL_CULL_FACE));
    GLboolean depthWrites = GL_FALSE;
    glst.functions->glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_TRUE(depthWrites);
    // Above the horizon the sky is blue; every pixel is covered.
    const RGBA top = harness->pixel(harness->size / 2, harness->size - 2);
    EXPECT_GT(top.b, top.r) << top;
    EXPECT_EQ(top.a, 255);
    EXPECT_EQ(harness->pixel(0, 0).a, 255);
    EXPECT_EQ(gl.firstError, 0u);
}

struct GroundCase
{
    const char* label;
    float eyeHeight;
    bool visible;
};

class GroundFade : public GLCaseTest<GroundCase>
{
};

const GroundCase kGround[] = {
    // At the ground's fade height the square vanishes.
    {"eye at 0.1", 0.1f, false},
    // 20 above it and more it is fully there.
    {"eye at 30", 30, true},
};

TEST_P(GroundFade, GroundShowsOnlyAwayFromItsHeight)
{
    harness->clear(0, 0, 0, 0);
    // Looking level along -z: the ground fills the lower half.
    aim(*harness, V3f(0, param().eyeHeight, 0), V3f(0, 0, 1), 100);
    drawGround(15000, 0xFFFFFF, "");
    harness->save();
    const RGBA below = harness->pixel(harness->size / 2, 4);
    EXPECT_EQ(below.a > 0, param().visible) << below;
    EXPECT_EQ(glst.blendMode, 2);
}

INSTANTIATE_CASES_FOR_BOTH_CONTEXTS(GroundFade, GroundCase, kGround);

struct FloorRegion
{
    std::function<TarnAABBox3(const PrinterPreset&)> box;
    PrinterPreset::BedColorPart part;
};

struct FloorCase
{
    const char* label;
    int mode;
    std::vector<FloorRegion> regions;
};

class WorkAreaFloor : public GLCaseTest<FloorCase>
{
protected:
    ToolColours colours;
};

using P = PrinterPreset;

const FloorCase kFloors[] = {
    // Normal: both heads' strip in the mean colour, each head's own strip in its colour.
    {"mode 0 normal", 0,
        {{[](const P& p) { return p.getIntersectionBB(); }, P::bcpBothHeads},
            {[](const P& p) { return p.getSubstractionBB(0); }, P::bcpHead0},
            {[](const P& p) { return p.getSubstractionBB(1); }, P::bcpHead1}}},
    // Supports and backup: the shared part in the given colour, the strips reserved (red tint).
    {"mode 1 supports", 1,
        {{[](const P& p) { return p.getIntersectionBB(); }, P::bcpDefault},
            {[](const P& p) { return p.getSubstractionBB(0); }, P::bcpReserved},
            {[](const P& p) { return p.getSubstractionBB(1); }, P::bcpReserved}}},
    {"mode 2 parallel", 2,
        {{[](const P& p) { return p.getParallelBB(0); }, P::bcpHead0},
            {[](const P& p) { return p.getParallelBB(1); }, P::bcpReserved}}},
    {"mode 3 mirror", 3,
        {{[](const P& p) { return p.getGuardedHalfBB(0); }, P::bcpDefault},
            {[](const P& p) { return p.getGuardedHalfBB(1); }, P::bcpReserved}}},
    {"mode 4 backup", 4,
        {{[](const P& p) { return p.getIntersectionBB(); }, P::bcpDefault},
            {[](const P& p) { return p.getSubstractionBB(0); }, P::bcpReserved}}},
};

TEST_P(WorkAreaFloor, RegionsTakeTheirBedColours)
{
    const quint32 grey = 0x808080;
    const FloorCase& c = param();
    // The same floor in white on a one-head printer: the grid and the lighting of each pixel.
    drawFromAbove(*harness, printer(false, 0), 0xFFFFFF, QString(), "reference");
    const PrinterPreset preset = printer(true, c.mode);
    std::vector<RGBA> reference;
    std::vector<V3f> samples;
    for (const FloorRegion& r : c.regions) {
        const TarnAABBox3 b = r.box(preset);
        // Centred across the region, in the front part of the bed, away from the floor logo.
        samples.push_back(V3f((b.min.x + b.max.x) / 2, 0, 75));
        reference.push_back(pixelAt(*harness, samples.back()));
    }
    drawFromAbove(*harness, preset, grey, QString(), c.label);
    for (size_t i = 0; i < samples.size(); ++i) {
        const QColor want = PrinterPreset::GetBedColor(QColor(QRgb(grey)), c.regions[i].part);
        const RGBA got = pixelAt(*harness, samples[i]);
        const RGBA ref = reference[i];
        const RGBA expected {ref.r * want.red() / 255, ref.g * want.green() / 255, ref.b * want.blue() / 255, 255};
        EXPECT_TRUE(near(got, expected, 4)) << "region " << i << ": got " << got << ", want " << expected;
    }
}

INSTANTIATE_CASES_FOR_BOTH_CONTEXTS(WorkAreaFloor, FloorCase, kFloors);

TEST_P(SceneGL, OtherModesDrawNoFloorButTheLogoAndAnEmptyNameMeansLogoPng)
{
    drawFromAbove(printer(true, 7), 0x808080, QString(), "mode7");
    // No floor: at most the faint edge of the logo's smallest mipmaps, which clamp outwards.
    const RGBA outside = pixelAt(*harness, V3f(0, 0, 75));
    EXPECT_TRUE(outside.r <= 2 && outside.g <= 2 && outside.b <= 2) << "no floor: " << outside;
    // The logo's stroke through the centre glows on the empty floor.
    const RGBA logo = pixelAt(*harness, V3f(0, 0, 0));
    EXPECT_GT(logo.r, 10) << logo;
    const QImage empty = harness->image();

    drawFromAbove(printer(true, 7), 0x808080, "logo.png", "named");
    EXPECT_EQ(harness->image(), empty);
    drawFromAbove(printer(true, 7), 0x808080, "logoRep.png", "otherLogo");
    EXPECT_NE(harness->image(), empty);

    // A slanted look shows the translucent walls and the frame against a white background.
    harness->clear(1, 1, 1, 1);
    aim(*harness, V3f(0, 60, 0), V3f(0, 0.8f, 1), 500);
    drawWorkArea(printer(true, 7), 0x808080, QString(), QString());
    harness->save("walls");
    const RGBA backWall = pixelAt(*harness, V3f(0, 120, -100));
    EXPECT_LT(backWall.r, 250) << backWall;
    EXPECT_GE(backWall.b, backWall.r) << "tinted blue: " << backWall;
    EXPECT_EQ(gl.firstError, 0u);
}

TEST_P(SceneGL, RoundBedFloorIsAnEllipseInsideTheBox)
{
    drawFromAbove(printer(false, 0, true), 0x808080, QString(), "round");
    EXPECT_GT(pixelAt(*harness, V3f(60, 0, 60)).g, 20) << "inside the ellipse";
    // The box corner lies outside the ellipse: no floor there (the frame runs along the rim only).
    EXPECT_TRUE(black(pixelAt(*harness, V3f(90, 0, 90))));
}

struct HeadCase
{
    const char* label;
    float alpha;
    int blendMode;
    bool drawn;
};

class HeadDrawing : public GLCaseTest<HeadCase>
{
};

const HeadCase kHeads[] = {
    // Exactly 1 is opaque.
    {"opaque", 1, 1, true},
    // Anything below blends.
    {"almost opaque", 0.99f, 2, true},
    // Nothing at all at 0: the mesh drawing skips it.
    {"invisible", 0, 2, false},
};

TEST_P(HeadDrawing, AlphaChoosesTheBlendMode)
{
    const quint32 savedColour = clToolHead[0];
    clToolHead[0] = 0x20E020;
    harness->clear(0, 0, 0, 0);
    aim(*harness, V3f(0, 15, 0), V3f(0, 0.2f, 1), 90);
    drawHead(V3f(0, 0, 0), param().alpha, 1, QString());
    const QVector<Face>::const_iterator cached = headFaces.faces.constBegin();
    harness->save();
    EXPECT_EQ(glst.blendMode, param().blendMode);
    EXPECT_FALSE(headFaces.faces.isEmpty());
    const RGBA block = pixelAt(*harness, V3f(0, 9, 7));
    if (param().drawn) {
        EXPECT_GT(block.g, block.r + 40) << "the tool head's colour: " << block;
    } else {
        EXPECT_EQ(block, (RGBA {0, 0, 0, 0}));
    }
    // A second call draws the mesh already read, moved to its position.
    harness->clear(0, 0, 0, 0);
    drawHead(V3f(1000, 0, 0), param().alpha, 1, QString());
    EXPECT_EQ(headFaces.faces.constBegin(), cached);
    EXPECT_EQ(pixelAt(*harness, V3f(0, 9, 7)), (RGBA {0, 0, 0, 0})) << "moved out of view";
    clToolHead[0] = savedColour;
    EXPECT_EQ(gl.firstError, 0u);
}

INSTANTIATE_CASES_FOR_BOTH_CONTEXTS(HeadDrawing, HeadCase, kHeads);

INSTANTIATE_FOR_BOTH_CONTEXTS(SceneGL);
