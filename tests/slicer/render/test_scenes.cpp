// Each list draws a small scene on both context kinds; the pixels read back are checked against the
// shaders' formulas, evaluated here per pixel centre.

#include "common/guihelpers.h"
#include "glharness.h"
#include "tests/testutil.h"

#include <cmath>
#include <functional>

namespace {

struct V4
{
    double r, g, b, a;
};

V4 operator*(const V4& x, double s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }

V4 operator+(const V4& x, const V4& y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }

RGBA bytes(const V4& c) { return toBytes(c.r, c.g, c.b, c.a); }

struct P3
{
    double x, y, z;
};

P3 normalized(P3 v)
{
    const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / l, v.y / l, v.z / l};
}

double dot(P3 a, P3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A sample of pixels over the target, every 7th in each direction.
template <class F> void forSamplePixels(int size, F f)
{
    for (int y = 3; y < size; y += 7)
        for (int x = 3; x < size; x += 7)
            f(x, y);
}

class Scenes : public GLTest
{
public: // for the scene helpers below
    using GLTest::harness;
    // Compares every sample pixel with the expected colour. An expected alpha of -1 means that the
    // background stays, -2 that the pixel lies too close to an edge to tell.
    void expectPixels(const std::function<V4(double, double)>& expected, int tol, const std::string& what)
    {
        int bad = 0;
        forSamplePixels(harness->size, [&](int x, int y) {
            const V4 e = expected(harness->clip(x), harness->clip(y));
            if (e.a < -1.5)
                return; // too close to an edge to tell
            const RGBA want = e.a < 0 ? background : bytes(e);
            const RGBA got = harness->pixel(x, y);
            if (!near(got, want, tol) && ++bad <= 5)
                ADD_FAILURE() << what << " pixel (" << x << ", " << y << "): got " << got << ", want " << want;
        });
        EXPECT_EQ(bad, 0) << what;
    }

    RGBA background {0, 0, 0, 0};
};

// ---- Color2D: vertex colours at clip positions ----
TEST_P(Scenes, Color2DInterpolatesVertexColours)
{
    GLList_Color2D list;
    // One triangle over the lower-left half: red, green, blue corners.
    fillList(list, GL_TRIANGLES,
        {{'v', 3, {-1, -1, 0, 1, -1, 0, -1, 1, 0}}, {'c', 4, {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1}}});
    list.draw();
    harness->save();
    expectPixels(
        [](double x, double y) -> V4 {
            // Barycentric weights of the corners (-1, -1), (1, -1), (-1, 1).
            const double wg = (x + 1) / 2, wb = (y + 1) / 2, wr = 1 - wg - wb;
            if (std::abs(wr) < 0.02)
                return {0, 0, 0, -2};
            if (wr < 0)
                return {0, 0, 0, -1};
            return {wr, wg, wb, 1};
        },
        2, "Color2D");
}

// ---- ColorUVTex: file texel times the colour ----
TEST_P(Scenes, ColorUVTexMultipliesTexelAndColour)
{
    ProgramFolderFile file("solid.png", solidImage(QColor(200, 150, 100)));
    glst.bindTex(0, "solid.png", false, true, GL_REPEAT);
    GLList_ColorUVTex list;
    fillList(list, GL_TRIANGLE_STRIP, {{'v', 3, quad(-1, -1, 1, 1)}, {'t', 2, {0, 0, 1, 0, 0, 1, 1, 1}}});
    glst.color = 0x80FF40;
    glst.alpha = 0.5f;
    list.draw();
    harness->save();
    const V4 texel {200 / 255.0, 150 / 255.0, 100 / 255.0, 1};
    expectPixels(
        [&](double, double) -> V4 {
            return {texel.r * 128 / 255.0, texel.g, texel.b * 64 / 255.0, 0.5};
        },
        1, "ColorUVTex");
    // With swapRB the colour's red and blue change places (the texture has an entry of its own).
    glst.swapRB = true;
    glst.bindTex(0, "solid.png", false, true, GL_REPEAT);
    list.draw();
    harness->save("swapRB");
    expectPixels(
        [&](double, double) -> V4 {
            return {texel.b * 64 / 255.0, texel.g, texel.r * 128 / 255.0, 0.5};
        },
        1, "ColorUVTex swapRB");
}

// ---- Ground and PhongTex: lit textured surfaces in the z = 0 plane, eye = clip coordinates ----
struct LitSetup
{
    P3 light {0.3, 0.5, 1.5};
    P3 normal {0, 0, 1};
    V4 color {0.8, 0.6, 0.4, 0.9};
    V4 texel {200 / 255.0, 150 / 255.0, 100 / 255.0, 1};
};

double lightFactor(const LitSetup& s, double x, double y)
{
    const P3 toLight = normalized({s.light.x - x, s.light.y - y, s.light.z});
    return std::max(dot(toLight, normalized(s.normal)), 0.0);
}

void setLitScene(const LitSetup& s, GLList& list, bool withTexCoords)
{
    glst.lightPos = V3f(float(s.light.x), float(s.light.y), float(s.light.z));
    glst.color = (quint32(std::lround(s.color.r * 255)) << 16) | (quint32(std::lround(s.color.g * 255)) << 8)
        | quint32(std::lround(s.color.b * 255));
    glst.alpha = float(s.color.a);
    std::vector<float> normals;
    for (int i = 0; i < 4; ++i)
        normals.insert(normals.end(), {float(s.normal.x), float(s.normal.y), float(s.normal.z)});
    std::vector<Attr> attrs = {{'v', 3, quad(-1, -1, 1, 1)}, {'n', 3, normals}};
    if (withTexCoords)
        attrs.push_back({'t', 2, {0, 0, 1, 0, 0, 1, 1, 1}});
    fillList(list, GL_TRIANGLE_STRIP, attrs);
}

// The colour as the shader gets it: 8 bits a channel.
V4 quantized(const V4& c)
{
    return {std::lround(c.r * 255) / 255.0, std::lround(c.g * 255) / 255.0, std::lround(c.b * 255) / 255.0, c.a};
}

// Draws a lit list with the file texture "solid.png" over the target and checks each sample pixel: the
// texel times lit(d, colour) in RGB, alpha(x, y, colour) in alpha.
void checkLitTextured(Scenes& test, GLList& list, bool texCoords, const std::function<V4(double, const V4&)>& lit,
    const std::function<double(double, double, const V4&)>& alpha, int tol, const std::string& what)
{
    ProgramFolderFile file("solid.png", solidImage(QColor(200, 150, 100)));
    glst.bindTex(0, "solid.png", false, true, GL_REPEAT);
    LitSetup s;
    setLitScene(s, list, texCoords);
    list.draw();
    test.harness->save();
    const V4 c = quantized(s.color);
    test.expectPixels(
        [&](double x, double y) -> V4 {
            const V4 l = lit(lightFactor(s, x, y), c);
            return {s.texel.r * l.r, s.texel.g * l.g, s.texel.b * l.b, alpha(x, y, c)};
        },
        tol, what);
}

TEST_P(Scenes, GroundIsLitAndFadesWithTextureDistance)
{
    GLList_Ground list;
    glst.t = identityM44f();
    glst.t.e[0] = glst.t.e[5] = 10; // texture coordinates 10 x position: the fade shows
    checkLitTextured(
        *this, list, false,
        [](double d, const V4& c) {
            return c * (0.5 * d + 0.4) + V4 {1, 1, 1, 0} * (0.1 * d * d);
        },
        [](double x, double y, const V4& c) {
            return std::min(1.0, std::max(0.0, 1 - 0.06 * std::hypot(10 * x, 10 * y))) * c.a;
        },
        2, "Ground");
}

TEST_P(Scenes, PhongTexIsLitAndTextured)
{
    GLList_PhongTex list;
    checkLitTextured(
        *this, list, true,
        [](double d, const V4& c) {
            return c * d + V4 {1, 1, 1, 0} * (0.5 * std::pow(d, 20));
        },
        [](double, double, const V4& c) { return c.a; }, 3, "PhongTex");
}

// ---- Phong: lit meshes, steep faces, zuzor and the environment map ----
struct PhongCase
{
    const char* label;
    P3 normal;
    float steepAngle; // glst.steepNormalY
    bool zuzor;
    bool env;
};

class PhongScenes : public GLCaseTest<PhongCase>
{
};

TEST_P(PhongScenes, FollowTheLightingFormula)
{
    ProgramFolderFile envFile("envtest.png", solidImage(QColor(40, 80, 160)));
    LitSetup s;
    s.normal = param().normal;
    GLList_Phong list;
    setLitScene(s, list, false);
    glst.steepNormalY = param().steepAngle;
    glst.zuzor = param().zuzor;
    glst.useEnvMap = param().env;
    glst.envMapName = "envtest.png";
    list.draw();
    harness->save();
    glst.zuzor = false;

    const V4 c = quantized(s.color);
    const P3 n = normalized(s.normal);
    const double threshold = param().steepAngle > 0 ? calcSteepnessNormalY(param().steepAngle) : -100;
    const double steep = std::min(0.85, std::max(0.0, (threshold - n.y) * 15));
    int bad = 0;
    forSamplePixels(harness->size, [&](int x, int y) {
        const double d = lightFactor(s, harness->clip(x), harness->clip(y));
        V4 t = c * (1 - steep) + V4 {0, 1, 2, 0} * steep;
        if (param().zuzor) {
            t.b -= (1 - d * d) * 0.4;
            t.g += (1 - d * d * d * d) * 0.5;
            t.r -= (1 - (d + 0.5) * d * d) * 0.6;
        }
        V4 out = t * d + V4 {1, 1, 1, 0} * (0.5 * std::pow(d, 20));
        out.a = c.a;
        // Outputs are clamped before the environment term only in the framebuffer, not in the shader.
        if (param().env) {
            out.r = 0.8 * out.r + 0.25 * 40 / 255.0;
            out.g = 0.8 * out.g + 0.25 * 80 / 255.0;
            out.b = 0.8 * out.b + 0.25 * 160 / 255.0;
        }
        const RGBA got = harness->pixel(x, y);
        if (!near(got, bytes(out), 3) && ++bad <= 5)
            ADD_FAILURE() << "pixel (" << x << ", " << y << "): got " << got << ", want " << bytes(out);
    });
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(gl.firstError, 0u);
}

const PhongCase kPhongCases[] = {
    {"facing the viewer", {0, 0, 1}, 0, false, false},
    // A face tilted down: below the steepness threshold of 45 degrees it turns blue-green.
    {"steep face", {0, -0.75, 0.66}, 45, false, false},
    {"steep switched off", {0, -0.75, 0.66}, 0, false, false},
    {"zuzor tint", {0.2, 0.3, 0.9}, 0, true, false},
    // A uniform environment map: the reflection direction does not matter.
    {"environment map", {0, 0, 1}, 0, false, true},
};

INSTANTIATE_CASES_FOR_BOTH_CONTEXTS(PhongScenes, PhongCase, kPhongCases);

// The expected bytes of the three base-256 digits of c in blue, green and red, alpha 0.
RGBA depthDigits(double c)
{
    double t = c * 256;
    const double b = std::floor(t);
    t = (t - b) * 256;
    const double g = std::floor(t);
    t = (t - g) * 256;
    const double r = std::floor(t);
    return toBytes(r / 256, g / 256, b / 256, 0);
}

// ---- Phong "/depth": 1 - 1/w as base-256 digits ----
TEST_P(Scenes, PhongDepthWritesDistanceDigits)
{
    glst.offscreenRender = true;
    glst.p = identityM44f();
    glst.p.frustum(-1, 1, -1, 1, 1, 10);
    GLList_Phong list;
    // Left half at eye distance 3, right half at 5: in view over x from -3 to 3 and -5 to 5.
    std::vector<float> v = {-3, -3, -3, 0, -3, -3, -3, 3, -3, 0, -3, -3, 0, 3, -3, -3, 3, -3};
    const std::vector<float> right = {0, -5, -5, 5, -5, -5, 0, 5, -5, 5, -5, -5, 5, 5, -5, 0, 5, -5};
    v.insert(v.end(), right.begin(), right.end());
    fillList(list, GL_TRIANGLES, {{'v', 3, v}, {'n', 3, std::vector<float>(36, 0.5f)}});
    list.draw();
    harness->save("", true);
    for (const auto& probe : {std::pair<int, double>(10, 3), std::pair<int, double>(50, 5)}) {
        const RGBA want = depthDigits(1 - 1 / probe.second);
        const RGBA got = harness->pixel(probe.first, 32);
        EXPECT_TRUE(std::abs(got.b - want.b) <= 1 && std::abs(got.g - want.g) <= 1 && std::abs(got.r - want.r) <= 3
            && got.a == 0)
            << "distance " << probe.second << ": got " << got << ", want " << want;
    }
}

// ---- DepthFill: one texel of a depth texture as base-256 digits ----
TEST_P(Scenes, DepthFillWritesTheTexelsDigits)
{
    // Red values 64 and 200 in two texels; the list samples the second one's centre.
    const unsigned char texels[8] = {64, 0, 0, 255, 200, 0, 0, 255};
    glst.createCustomTex(0, "depth", 2, 1, "RGBA", const_cast<unsigned char*>(texels));
    glst.bindTex(0, "depth", false, false, GL_CLAMP_TO_EDGE);
    for (int texel : {0, 1}) {
        glst.depthFillTexCoord = V2f((float(texel) + 0.5f) / 2, 0.5f);
        GLList_DepthFill list;
        fillList(list, GL_TRIANGLE_STRIP, {{'v', 3, quad(-1, -1, 1, 1)}});
        list.draw();
        harness->save(std::to_string(texel), true);
        const RGBA want = depthDigits(1 - texels[texel * 4] / 255.0);
        const RGBA got = harness->pixel(20, 20);
        EXPECT_TRUE(std::abs(got.b - want.b) <= 1 && std::abs(got.g - want.g) <= 1 && std::abs(got.r - want.r) <= 3
            && got.a == 0)
            << "texel " << texel << ": got " << got << ", want " << want;
    }
}

// ---- Text: atlas texels whose brightest channel becomes the alpha; black ones are dropped ----
TEST_P(Scenes, TextDropsBlackTexels)
{
    harness->clear(0, 0, 1, 1);
    background = {0, 0, 255, 255};
    // Black, white, grey, red.
    const unsigned char atlas[16] = {0, 0, 0, 255, 255, 255, 255, 255, 128, 128, 128, 255, 255, 0, 0, 255};
    glst.createCustomTex(0, "$fontTexture$", 4, 1, "RGBA", const_cast<unsigned char*>(atlas));
    glst.bindTex(0, "$fontTexture$", false, false, GL_CLAMP_TO_EDGE);
    GLList_Text list;
    const std::vector<float> color = {1, 0.5f, 1, 1};
    std::vector<float> colors;
    for (int i = 0; i < 4; ++i)
        colors.insert(colors.end(), color.begin(), color.end());
    fillList(
        list, GL_TRIANGLE_STRIP, {{'v', 4, {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 1}}, {'c', 4, colors}});
    list.draw();
    harness->save();
    expectPixels(
        [&](double x, double) -> V4 {
            const int texel = int((x + 1) * 2);
            const double v[4] = {0, 1, 128 / 255.0, 1};
            if (texel == 0)
                return {0, 0, 0, -1}; // discarded: the background stays
            if (texel == 3)
                return {1, 0, 0, 1};
            return {v[texel], v[texel] * 0.5, v[texel], v[texel]};
        },
        1, "Text");
}

INSTANTIATE_FOR_BOTH_CONTEXTS(Scenes);

// ---- Outside marking: a fringe on geometry just outside the work area ----
struct OutsideCase
{
    const char* label;
    int mode; // 1 rectangular, 2 circular
    V3f center, size;
    float left, right, bottom, top; // world area on the target
    bool formerRule; // checked against the rule measured from the origin (x, z) and the floor (y)
};

class OutsideScenes : public GLCaseTest<OutsideCase>
{
};

TEST_P(OutsideScenes, MarkOnlyABandOutsideTheBox)
{
    const OutsideCase& c = param();
    glst.outsideMode = c.mode;
    glst.outsideMarkWidth = 5;
    glst.workAreaCenter = c.center;
    glst.invWorkAreaSize = V3f(1 / c.size.x, 1 / c.size.y, 1 / c.size.z);
    glst.color = 0xFF8000;
    glst.alpha = 0.8f;
    glst.p = identityM44f();
    glst.p.ortho(c.left, c.right, c.bottom, c.top, -100, 100);
    GLList_Phong list;
    fillList(list, GL_TRIANGLE_STRIP,
        {{'v', 3, quad(c.left, c.bottom, c.right, c.top)}, {'n', 3, std::vector<float>(12, 1.0f)}});
    list.draw();
    harness->save();

    int marked = 0, bad = 0;
    forSamplePixels(harness->size, [&](int px, int py) {
        const double x = c.left + (c.right - c.left) * (px + 0.5) / harness->size;
        const double y = c.bottom + (c.top - c.bottom) * (py + 0.5) / harness->size;
        double dist;
        if (c.formerRule) {
            // The box from the origin: x and z centred on 0, y from the floor up.
            const double wx = x / c.size.x, wy = y / c.size.y;
            dist = std::max({-0.5 - wx, wx - 0.5, -wy, wy - 1, -0.5, -0.5});
        } else {
            const double wx = (x - c.center.x) / c.size.x, wy = (y - c.center.y) / c.size.y;
            const double wz = (0 - c.center.z) / c.size.z;
            dist = c.mode == 2 ? std::max(std::max(-0.5 - wy, wy - 0.5), std::hypot(wx, wz) - 0.5)
                               : std::max({-wx - 0.5, wx - 0.5, -wy - 0.5, wy - 0.5, -wz - 0.5, wz - 0.5});
        }
        dist = (dist - 0.001) * 5;
        if (std::abs(dist) < 0.02 || std::abs(dist - 1) < 0.02)
            return;
        const bool drawn = dist >= 0 && dist <= 1;
        marked += drawn;
        const RGBA want = drawn ? toBytes(1, 128 / 255.0, 0, (1 - dist) * (1 - dist) * 0.8) : RGBA {0, 0, 0, 0};
        const RGBA got = harness->pixel(px, py);
        if (!near(got, want, 2) && ++bad <= 5)
            ADD_FAILURE() << "pixel (" << px << ", " << py << ") at (" << x << ", " << y << "): got " << got
                          << ", want " << want;
    });
    EXPECT_EQ(bad, 0);
    EXPECT_GT(marked, 5) << "the scene shows a band";
    EXPECT_EQ(gl.firstError, 0u);
}

const OutsideCase kOutsideCases[] = {
    // A centred box: the same marking as the rule that measured from the origin and the floor.
    {"centred box as before", 1, V3f(0, 50, 0), V3f(100, 100, 1000), -100, 100, -20, 120, true},
    // An off-centre head box: the band surrounds the box where it lies.
    {"off-centre box", 1, V3f(70, 100, 0), V3f(100, 100, 1000), 0, 200, 0, 200, false},
    {"circular bed", 2, V3f(100, 100, 0), V3f(120, 100, 120), 0, 200, 0, 200, false},
    {"off-centre circular bed", 2, V3f(60, 90, 10), V3f(120, 100, 120), 0, 200, 0, 200, false},
};

INSTANTIATE_CASES_FOR_BOTH_CONTEXTS(OutsideScenes, OutsideCase, kOutsideCases);

} // namespace
