// Render lists: filling buffers, the checks of setBuffer, drawing counts, the blend-mode table with its
// three-pass mode, the program names the lists choose, and the Y mirror.

#include "glharness.h"
#include "slicer/render/ShaderCache.h"
#include "tests/testutil.h"

#include <QOpenGLShaderProgram>

namespace {

std::vector<float> repeatColor(int vertices, std::initializer_list<float> rgba)
{
    std::vector<float> out;
    for (int i = 0; i < vertices; ++i)
        out.insert(out.end(), rgba);
    return out;
}

class Lists : public GLTest
{
};

TEST(ListBuffers, TypeSizes)
{
    EXPECT_EQ(sizeofGLType(GL_BYTE), 1);
    EXPECT_EQ(sizeofGLType(GL_UNSIGNED_BYTE), 1);
    EXPECT_EQ(sizeofGLType(GL_SHORT), 2);
    EXPECT_EQ(sizeofGLType(GL_UNSIGNED_SHORT), 2);
    EXPECT_EQ(sizeofGLType(GL_FLOAT), 4);
    EXPECT_EQ(sizeofGLType(0x8036), 4);
    for (unsigned type : {unsigned(GL_INT), unsigned(GL_UNSIGNED_INT), 0u})
        EXPECT_EQ(thrownText([&] { sizeofGLType(type); }), "sizeofGLType(): invalid type") << type;
}

TEST_P(Lists, InvalidBufferIdFails)
{
    GLList_Color2D list;
    const float v[3] = {};
    EXPECT_EQ(thrownText([&] {
        list.setBuffer('x', {1, 3, GL_FLOAT, v});
    }),
        "GLList::setBuffer() invalid buffer parameter: x");
    EXPECT_EQ(thrownText([&] { list.setBuffer('v', {1, 3, GL_INT, v}); }), "sizeofGLType(): invalid type");
    EXPECT_EQ(list.elementCount, 0);
}

// A mismatching buffer is refused before it replaces the old one, so the list still draws what it held.
TEST_P(Lists, InconsistentCountKeepsTheOldBuffer)
{
    GLList_Color2D list;
    fillList(
        list, GL_TRIANGLE_STRIP, {{'v', 3, quad(-1, -1, 1, 1)}, {'c', 4, repeatColor(4, {1.0f, 0.5f, 0.0f, 1.0f})}});
    const std::vector<float> three = repeatColor(3, {0.0f, 0.0f, 1.0f, 1.0f});
    EXPECT_EQ(thrownText([&] {
        list.setBuffer('c', {3, 4, GL_FLOAT, three.data()});
    }),
        "GLList::setBuffer() Inconsistent buffer sizes: 4 != 3");
    EXPECT_EQ(list.elementCount, 4);
    list.draw();
    harness->save();
    EXPECT_TRUE(near(harness->pixel(5, 5), {255, 128, 0, 255}, 1)) << harness->pixel(5, 5);
    EXPECT_TRUE(near(harness->pixel(60, 60), {255, 128, 0, 255}, 1)) << harness->pixel(60, 60);

    // After clear the same counts as each other succeed.
    list.clear();
    list.mode = GL_TRIANGLES;
    const std::vector<float> v = {-1, -1, 0, 1, -1, 0, -1, 1, 0};
    list.setBuffer('v', {3, 3, GL_FLOAT, v.data()});
    EXPECT_EQ(thrownText([&] { list.setBuffer('c', {3, 4, GL_FLOAT, three.data()}); }), "<no error>");
}

TEST_P(Lists, IndexBufferIsNeverDrawn)
{
    GLList_Color2D list;
    const unsigned short indices[3] = {0, 1, 2};
    list.setBuffer('i', {3, 1, GL_UNSIGNED_SHORT, indices});
    EXPECT_EQ(list.indexCount, 3);
    EXPECT_EQ(list.mode, 0);
    EXPECT_EQ(
        thrownText([&] { list.drawPass(); }), "Fatal Error: GLList::drawPass() index buffer not yet implemented.");
}

TEST_P(Lists, EmptyListsDrawNothing)
{
    harness->clear(0, 0, 1, 1);
    GLList_Color2D fresh;
    glst.glUsed = false;
    fresh.draw();
    EXPECT_FALSE(glst.glUsed) << "an empty list with blend mode 0 makes no GL call";

    GLList_Color2D noBuffers;
    noBuffers.mode = GL_TRIANGLES;
    noBuffers.draw();
    EXPECT_TRUE(near(harness->pixel(32, 32), {0, 0, 255, 255}, 0));
}

// Twelve vertices in four triangles, one per quadrant: drawCount limits the vertices drawn.
TEST_P(Lists, DrawCountLimitsTheVertices)
{
    std::vector<float> v;
    const float corners[4][2] = {{-1, -1}, {0, -1}, {-1, 0}, {0, 0}};
    for (const auto& c : corners)
        v.insert(v.end(), {c[0], c[1], 0, c[0] + 1, c[1], 0, c[0], c[1] + 1, 0});
    GLList_Color2D list;
    fillList(list, GL_TRIANGLES, {{'v', 3, v}, {'c', 4, repeatColor(12, {1, 1, 1, 1})}});
    const struct
    {
        int drawCount;
        bool quadrantDrawn[4];
    } rows[] = {{-1, {true, true, true, true}}, {0, {false, false, false, false}}, {6, {true, true, false, false}}};
    for (const auto& row : rows) {
        harness->clear(0, 0, 0, 1);
        list.drawCount = row.drawCount;
        list.draw();
        harness->save("count" + std::to_string(row.drawCount));
        // A point near each triangle's right-angle corner.
        const int px[4][2] = {{4, 4}, {36, 4}, {4, 36}, {36, 36}};
        for (int q = 0; q < 4; ++q)
            EXPECT_EQ(harness->pixel(px[q][0], px[q][1]).r, row.quadrantDrawn[q] ? 255 : 0)
                << "drawCount " << row.drawCount << " quadrant " << q;
    }
}

// GL state read back while a pass draws.
struct PassState
{
    bool cull, blend, depthTest, depthWrite;
    GLint source, destination;
    float blendColorAlpha;
};

bool operator==(const PassState& a, const PassState& b)
{
    return a.cull == b.cull && a.blend == b.blend && a.depthTest == b.depthTest && a.depthWrite == b.depthWrite
        && (!a.blend || (a.source == b.source && a.destination == b.destination))
        && std::abs(a.blendColorAlpha - b.blendColorAlpha) < 1e-6f;
}

std::ostream& operator<<(std::ostream& os, const PassState& s)
{
    return os << "cull " << s.cull << " blend " << s.blend << " (0x" << std::hex << s.source << ", 0x" << s.destination
              << std::dec << ") constant alpha " << s.blendColorAlpha << " depth test " << s.depthTest
              << " depth write " << s.depthWrite;
}

PassState readPassState(QOpenGLFunctions* f)
{
    PassState s {};
    s.cull = f->glIsEnabled(GL_CULL_FACE);
    s.blend = f->glIsEnabled(GL_BLEND);
    s.depthTest = f->glIsEnabled(GL_DEPTH_TEST);
    GLboolean mask = GL_FALSE;
    f->glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    s.depthWrite = mask == GL_TRUE;
    f->glGetIntegerv(GL_BLEND_SRC_RGB, &s.source);
    f->glGetIntegerv(GL_BLEND_DST_RGB, &s.destination);
    float color[4] = {};
    f->glGetFloatv(GL_BLEND_COLOR, color);
    s.blendColorAlpha = color[3];
    return s;
}

// A real Color2D list that records the GL state at each of its passes.
class RecordingList : public GLList_Color2D
{
public:
    void drawPass() override
    {
        passes.push_back(readPassState(glst.functions));
        GLList_Color2D::drawPass();
    }
    std::vector<PassState> passes;
};

struct BlendCase
{
    const char* label;
    int mode;
    std::vector<PassState> passes; // the state of each pass; none for modes that draw nothing
};

class BlendModes : public GLCaseTest<BlendCase>
{
};

// The state before each draw: the opposite of most rows, and what mode 0 must leave. glst.alpha is 0.6.
const PassState kPreset = {true, true, false, false, GL_ONE, GL_ONE, 0.25f};

TEST_P(BlendModes, SetTheTablesGLState)
{
    QOpenGLFunctions* f = harness->f();
    f->glEnable(GL_CULL_FACE);
    f->glEnable(GL_BLEND);
    f->glBlendFunc(GL_ONE, GL_ONE);
    f->glBlendColor(0, 0, 0, 0.25f);
    f->glDisable(GL_DEPTH_TEST);
    f->glDepthMask(GL_FALSE);
    ASSERT_EQ(readPassState(f), kPreset);

    RecordingList list;
    fillList(list, GL_TRIANGLE_STRIP, {{'v', 3, quad(-1, -1, 1, 1)}, {'c', 4, repeatColor(4, {1, 1, 1, 1})}});
    glst.alpha = 0.6f;
    glst.blendMode = param().mode;
    glst.glUsed = false;
    gl.firstError = 0;
    list.draw();
    ASSERT_EQ(list.passes.size(), param().passes.size());
    for (size_t i = 0; i < list.passes.size(); ++i)
        EXPECT_EQ(list.passes[i], param().passes[i]) << "pass " << i;
    // What the last pass set stays; a mode that draws nothing makes no GL call.
    EXPECT_EQ(readPassState(f), param().passes.empty() ? kPreset : param().passes.back());
    EXPECT_EQ(glst.glUsed, !param().passes.empty());
    if (kind() == GLKind::Desktop) {
        EXPECT_EQ(f->glIsEnabled(GL_POLYGON_SMOOTH), param().mode == 10);
    }
    EXPECT_EQ(gl.firstError, 0u) << "no GL error on either context kind";
}

const PassState kOpaque = {true, false, true, true, 0, 0, 0.25f};
const BlendCase kBlendCases[] = {
    {"0 unchanged", 0, {kPreset}},
    {"1 opaque", 1, {kOpaque}},
    {"2 blended with depth test", 2, {{true, true, true, false, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, 0.25f}}},
    {"3 blended", 3, {{true, true, false, false, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, 0.25f}}},
    {"4 constant additive", 4, {{false, true, false, false, GL_CONSTANT_ALPHA, GL_ONE, 0.6f}}},
    {"5 constant blend", 5, {{false, true, false, false, GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA, 0.6f}}},
    {"6 blended no culling", 6, {{false, true, false, false, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, 0.25f}}},
    // Darken what lies below, add the geometry, then draw the visible parts opaque.
    {"7 see-through", 7,
        {{true, true, false, false, GL_ZERO, GL_CONSTANT_ALPHA, 0.6f},
            {true, true, false, false, GL_CONSTANT_ALPHA, GL_ONE, 0.6f}, {true, false, true, true, 0, 0, 0.6f}}},
    {"8 no depth", 8, {{true, false, false, false, 0, 0, 0.25f}}},
    {"9 additive", 9, {{true, true, false, false, GL_SRC_ALPHA, GL_ONE, 0.25f}}},
    {"10 additive smooth", 10, {{true, true, false, false, GL_SRC_ALPHA, GL_ONE, 0.25f}}},
    {"11 draws nothing", 11, {}},
    {"negative draws nothing", -1, {}},
};

INSTANTIATE_CASES_FOR_BOTH_CONTEXTS(BlendModes, BlendCase, kBlendCases);

// What the blend modes make of a colour C = (1, 0.5, 0, alpha 0.5) drawn over the background
// B = (0.2, 0.4, 0.6, 1) with glst.alpha 0.6. The left half lies behind an opaque blue quad drawn first.
struct BlendPixelCase
{
    const char* label;
    int mode;
    double left[4]; // behind the blue quad
    double right[4]; // over the background
};

class BlendPixels : public GLCaseTest<BlendPixelCase>
{
};

TEST_P(BlendPixels, FollowTheBlendFormulas)
{
    harness->clear(0.2f, 0.4f, 0.6f, 1.0f);
    GLList_Color2D occluder;
    fillList(
        occluder, GL_TRIANGLE_STRIP, {{'v', 3, quad(-1, -1, 0, 1, -0.5f)}, {'c', 4, repeatColor(4, {0, 0, 1, 1})}});
    glst.blendMode = 1;
    occluder.draw();
    harness->f()->glDepthFunc(GL_LESS);

    GLList_Color2D list;
    fillList(list, GL_TRIANGLE_STRIP, {{'v', 3, quad(-1, -1, 1, 1)}, {'c', 4, repeatColor(4, {1, 0.5f, 0, 0.5f})}});
    glst.alpha = 0.6f;
    glst.blendMode = param().mode;
    list.draw();
    harness->save();
    const double* l = param().left;
    const double* r = param().right;
    EXPECT_TRUE(near(harness->pixel(16, 32), toBytes(l[0], l[1], l[2], l[3]), 1)) << harness->pixel(16, 32);
    EXPECT_TRUE(near(harness->pixel(48, 32), toBytes(r[0], r[1], r[2], r[3]), 1)) << harness->pixel(48, 32);
}

const BlendPixelCase kBlendPixelCases[] = {
    // Depth-tested modes keep the blue quad in front.
    {"1 opaque", 1, {0, 0, 1, 1}, {1, 0.5, 0, 0.5}},
    {"2 blended with depth test", 2, {0, 0, 1, 1}, {0.6, 0.45, 0.3, 0.75}},
    // C x 0.6 + dst
    {"4 constant additive", 4, {0.6, 0.3, 1, 1}, {0.8, 0.7, 0.6, 1}},
    // C x 0.6 + dst x 0.4
    {"5 constant blend", 5, {0.6, 0.3, 0.4, 0.7}, {0.68, 0.46, 0.24, 0.7}},
    // C x 0.5 + dst x 0.5
    {"6 blended", 6, {0.5, 0.25, 0.5, 0.75}, {0.6, 0.45, 0.3, 0.75}},
    // dst x 0.6 + C x 0.6 where the blue quad hides the geometry; C where it is visible.
    {"7 see-through", 7, {0.6, 0.3, 0.6, 0.9}, {1, 0.5, 0, 0.5}},
    {"8 no depth", 8, {1, 0.5, 0, 0.5}, {1, 0.5, 0, 0.5}},
    // C x 0.5 + dst
    {"9 additive", 9, {0.5, 0.25, 1, 1}, {0.7, 0.65, 0.6, 1}},
    {"11 draws nothing", 11, {0, 0, 1, 1}, {0.2, 0.4, 0.6, 1}},
};

INSTANTIATE_CASES_FOR_BOTH_CONTEXTS(BlendPixels, BlendPixelCase, kBlendPixelCases);

// The program a list binds follows the switches in glst.
struct ProgramCase
{
    const char* label;
    int outsideMode;
    bool offscreen, envMap, zuzor;
    const char* program;
    bool envMapBound;
};

class PhongPrograms : public GLCaseTest<ProgramCase>
{
};

TEST_P(PhongPrograms, FollowTheSwitches)
{
    ProgramFolderFile env("envtest.png", solidImage(Qt::white));
    glst.outsideMode = param().outsideMode;
    glst.offscreenRender = param().offscreen;
    glst.useEnvMap = param().envMap;
    glst.zuzor = param().zuzor;
    glst.envMapName = "envtest.png";
    GLList_Phong list;
    fillList(list, GL_TRIANGLE_STRIP, {{'v', 3, quad(-1, -1, 1, 1)}, {'n', 3, repeatColor(4, {0, 0, 1})}});
    list.draw();
    EXPECT_EQ(list.program, getShaderProgram(param().program));
    EXPECT_EQ(glst.textures.size(), param().envMapBound ? 1 : 0);
    EXPECT_EQ(gl.firstError, 0u);
    glst.zuzor = false;
}

const ProgramCase kProgramCases[] = {
    {"plain", 0, false, false, false, "Phong", false},
    {"outside rectangular", 1, false, true, true, "Outside", false},
    {"outside circular", 2, true, true, true, "Outside/circular", false},
    {"env", 0, false, true, false, "Phong/env", true},
    {"env zuzor", 0, false, true, true, "Phong/env/zuzor", true},
    // Off-screen depth renders take no environment map.
    {"depth wins over env", 0, true, true, false, "Phong/depth", false},
    {"depth zuzor", 0, true, false, true, "Phong/depth/zuzor", false},
};

INSTANTIATE_CASES_FOR_BOTH_CONTEXTS(PhongPrograms, ProgramCase, kProgramCases);

// Positions stored as normalised 16-bit values are decoded with cScale and cShift.
TEST_P(Lists, PhongDecodesQuantisedPositions)
{
    GLList_Phong list;
    list.clear();
    list.mode = GL_TRIANGLE_STRIP;
    // The unit square in 16-bit steps, decoded onto the right half of the target.
    const unsigned short v[12] = {0, 0, 0, 65535, 0, 0, 0, 65535, 0, 65535, 65535, 0};
    list.setBuffer('v', {4, 3, GL_UNSIGNED_SHORT, v});
    const std::vector<float> normals = repeatColor(4, {0, 0, 1});
    list.setBuffer('n', {4, 3, GL_FLOAT, normals.data()});
    list.cScale = V3f(1, 2, 1);
    list.cShift = V3f(0, -1, 0);
    glst.lightPos = V3f(0, 0, 10);
    glst.color = 0x00FF00;
    for (int outsideMode : {0, 1}) {
        harness->clear(0, 0, 0, 0);
        glst.outsideMode = outsideMode;
        glst.invWorkAreaSize = V3f(1, 1, 1);
        glst.workAreaCenter = V3f(0, 0, 0);
        glst.outsideMarkWidth = 0.01f;
        list.draw();
        harness->save(outsideMode ? "outside" : "phong");
        EXPECT_EQ(list.program, getShaderProgram(outsideMode ? "Outside/compr" : "Phong/compr"));
        EXPECT_EQ(harness->pixel(10, 32).a, 0) << "left half empty";
        EXPECT_GT(harness->pixel(54, 32).g, 200) << "right half drawn";
    }
    EXPECT_EQ(gl.firstError, 0u);
}

TEST_P(Lists, TextProgramOfItsOwnOnDesktop)
{
    glst.createCustomTex(0, "atlas", 1, 1, "RGBA", nullptr);
    glst.bindTex(0, "atlas", false, false, GL_CLAMP_TO_EDGE);
    GLList_Text list;
    fillList(list, GL_TRIANGLE_STRIP,
        {{'v', 4, {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 1}}, {'c', 4, repeatColor(4, {1, 1, 1, 1})}});
    list.draw();
    EXPECT_EQ(list.program, getShaderProgram(GetParam() == GLKind::ES ? "Text" : "Text/vtf"));
}

// With invertY the lists that take matrices draw upside down, as an image read-back needs.
TEST_P(Lists, InvertYMirrorsTheImage)
{
    const unsigned char white[4] = {255, 255, 255, 255};
    glst.createCustomTex(0, "white", 1, 1, "RGBA", const_cast<unsigned char*>(white));
    glst.bindTex(0, "white", false, false, GL_CLAMP_TO_EDGE);
    GLList_ColorUVTex list;
    // A triangle in the upper left, off the axes.
    fillList(
        list, GL_TRIANGLES, {{'v', 3, {-0.9f, 0.1f, 0, -0.2f, 0.3f, 0, -0.7f, 0.9f, 0}}, {'t', 2, {0, 0, 1, 0, 0, 1}}});
    glst.color = 0xFF8000;
    list.draw();
    harness->save("upright");
    const QImage upright = harness->image();
    harness->clear(0, 0, 0, 0);
    glst.invertY = true;
    list.draw();
    harness->save("inverted");
    const QImage inverted = harness->image();
    EXPECT_NE(upright, inverted);
    EXPECT_EQ(upright.mirrored(false, true), inverted);
    EXPECT_TRUE(near(harness->pixel(12, 17), {255, 128, 0, 255}, 1)) << harness->pixel(12, 17);
}

INSTANTIATE_FOR_BOTH_CONTEXTS(Lists);

} // namespace
