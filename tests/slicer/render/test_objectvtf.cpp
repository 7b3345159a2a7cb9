// Packed meshes: a cube drawn from its packed textures against the plain vertex list, the program
// variants, the outline band through the stencil buffer, and the paths Faces::draw chooses.

#include "glharness.h"
#include "meshhelpers.h"
#include "slicer/model/FacesCache.h"
#include "slicer/render/FacesDraw.h"
#include "slicer/render/GLListVTF.h"
#include "slicer/render/ShaderCache.h"
#include "tests/testutil.h"

#include <QOpenGLContext>
#include <QOpenGLShaderProgram>

namespace {

// Draws small cubes through the packed-texture path and reads the pixels back, to check it against
// the plain vertex list, its program variants, its outline style and its choice of path. The
// fixture sets the camera and the shared `glst` state before each test; tests then change `glst`,
// draw and count covered pixels. Packing has to come before drawing, so `drawPacked` runs
// `prepare_new` and then `draw_new`, and later draws of the same mesh call `draw_new` alone. The
// tests run on both context kinds, and the expected path depends on which one it is.
void setCamera()
{
    setLookAtCamera(V3f(2, 1.5f, 4), V3f(0, 0, 0));
    glst.color = 0xC08040;
    glst.alpha = 1;
    glst.blendMode = 1;
}

// Which pixels differ from the (transparent black) background.
std::vector<bool> coverage(GLHarness& h)
{
    // Filled row by row, so pixel (x, y) sits at index y * size + x; the outline test relies on
    // this order.
    std::vector<bool> out;
    for (int y = 0; y < h.size; ++y)
        for (int x = 0; x < h.size; ++x) {
            const RGBA c = h.pixel(x, y);
            // Alpha counts too, so an opaque black pixel is still covered.
            out.push_back(c.r + c.g + c.b + c.a > 0);
        }
    return out;
}

int countOf(const std::vector<bool>& v) { return int(std::count(v.begin(), v.end(), true)); }

class PackedMeshes : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        setCamera();
    }
    void TearDown() override
    {
        // The lists belong to this test's context.
        updateFacesListCache({});
        GLTest::TearDown();
    }
    // Draws the mesh through the packed textures even on OpenGL ES, where Faces::draw never would.
    void drawPacked(Faces& mesh)
    {
        mesh.prepare_new();
        mesh.draw_new();
    }
};

TEST_P(PackedMeshes, CubeShowsThePlainSilhouette)
{
    Faces plainMesh = cube(0.8f);
    GLList_Phong plain;
    // With false as the second argument the mesh goes through the plain list on both context
    // kinds, which makes this image the reference.
    plainMesh.draw(plain, false);
    harness->save("plain");
    const std::vector<bool> want = coverage(*harness);
    // Without this floor two empty images would agree and the comparison below would pass.
    ASSERT_GT(countOf(want), 400);

    harness->clear(0, 0, 0, 0);
    Faces mesh = cube(0.8f);
    drawPacked(mesh);
    harness->save("packed");
    ASSERT_EQ(mesh.cmBlocks.size(), 1);
    // Six sides of two triangles each.
    EXPECT_EQ(mesh.cmBlocks[0].triangleCount, 12);
    EXPECT_TRUE(mesh.cmBlocks[0].triangles.isEmpty()) << "the CPU copy goes after upload";
    const std::vector<bool> got = coverage(*harness);
    int differ = 0;
    for (size_t i = 0; i < got.size(); ++i)
        differ += got[i] != want[i];
    // A few edge pixels may rasterise differently between the two paths.
    EXPECT_LE(differ, 8) << "of " << countOf(want) << " covered pixels";
    // Lit like the plain path: the three visible sides differ in brightness.
    const RGBA centre = harness->pixel(32, 32);
    // The colour 0xC08040 has red 0xC0 against blue 0x40, so a pixel lit in the mesh's own colour
    // keeps more red than blue.
    EXPECT_GT(centre.r, centre.b);
}

TEST_P(PackedMeshes, OutsideMarkingWinsOverEnvAndZuzor)
{
    Faces mesh = cube(0.8f);
    drawPacked(mesh);
    // The unmarked cube's pixel count, the upper bound for the marked part below.
    const int whole = countOf(coverage(*harness));
    harness->clear(0, 0, 0, 0);
    glst.useEnvMap = true;
    glst.envMapName = "env.png";
    glst.zuzor = true;
    glst.outsideMode = 1;
    glst.outsideMarkWidth = 4;
    glst.remainingAlpha = 0.2f;
    glst.workAreaCenter = V3f(0, 0, 0);
    glst.invWorkAreaSize = V3f(0.1f, 0.1f, 0.1f); // a work area of 10 units: all inside
    // No second `prepare_new`: the blocks packed above are reused and only the `glst` state
    // differs.
    mesh.draw_new();
    GLList_ObjectVTF& list = objectVTFList();
    const auto& programs = shaderPrograms.value(quintptr(QOpenGLContext::currentContext()));
    // All three options are on, yet the program must be the one with outside marking alone.
    EXPECT_EQ(list.program, programs.value("ObjectVTF/outside"));
    EXPECT_EQ(countOf(coverage(*harness)), 0) << "parts inside the work area are not marked";

    // 1.2 x 2 x 2 units: the cube sticks out to the left and right only (marking draws back faces too).
    glst.invWorkAreaSize = V3f(1 / 1.2f, 0.5f, 0.5f);
    // The inverse sizes give an area reaching 0.6 from the centre in x and 1 in y and z.
    mesh.draw_new();
    harness->save();
    const int marked = countOf(coverage(*harness));
    EXPECT_GT(marked, 100);
    EXPECT_LT(marked, whole - 100);
}

TEST_P(PackedMeshes, EnvAndZuzorWithoutOutsideMarking)
{
    Faces mesh = cube(0.8f);
    glst.useEnvMap = true;
    glst.envMapName = "zv_env.png";
    ProgramFolderFile env("zv_env.png", solidImage(QColor(0, 0, 255)));
    glst.zuzor = true;
    drawPacked(mesh);
    const auto& programs = shaderPrograms.value(quintptr(QOpenGLContext::currentContext()));
    // The key goes through `sortShaderName` because two options are combined; a differently
    // ordered name could miss the cache entry.
    EXPECT_EQ(objectVTFList().program, programs.value(sortShaderName("ObjectVTF/env/zuzor")));
    EXPECT_GT(countOf(coverage(*harness)), 400);
}

TEST_P(PackedMeshes, OutlineStyleDrawsABand)
{
    Faces mesh = cube(0.5f);
    drawPacked(mesh);
    // Taken before the style is set, so it separates the object's own pixels from the band around
    // them.
    const std::vector<bool> body = coverage(*harness);
    harness->clear(0, 0, 0, 0);
    glst.maxLineWidth = 6;
    mesh.hlStyle = hlsOutline;
    mesh.color = QColor(0, 255, 0);
    // Red body against green outline, so one pixel test tells them apart.
    glst.color = 0xFF0000;
    mesh.draw_new();
    harness->save();
    int band = 0, greenInside = 0, far = 0;
    for (int y = 0; y < harness->size; ++y)
        for (int x = 0; x < harness->size; ++x) {
            const RGBA c = harness->pixel(x, y);
            const bool green = c.g > 200 && c.r < 60;
            if (body[size_t(y * harness->size + x)])
                greenInside += green;
            else if (green)
                ++band;
            // The outermost three columns and rows must stay empty, which shows that the outline
            // pass does not spill over the whole target.
            if ((x < 3 || x > 60 || y < 3 || y > 60) && c.a > 0)
                ++far;
        }
    EXPECT_GT(band, 60) << "a band of the outline colour round the silhouette";
    EXPECT_EQ(greenInside, 0) << "the object itself keeps its colour";
    EXPECT_EQ(far, 0);
    EXPECT_FALSE(harness->f()->glIsEnabled(GL_STENCIL_TEST));
}

TEST_P(PackedMeshes, StyleZeroMakesNoStencilCall)
{
    QOpenGLFunctions* f = harness->f();
    // These values differ from OpenGL's defaults (GL_ALWAYS, 0, clear value 0, all mask bits set),
    // so even a call that merely restored the defaults would show up below.
    f->glStencilFunc(GL_EQUAL, 7, 0x0F);
    f->glClearStencil(3);
    f->glStencilMask(0x0C);
    Faces mesh = cube(0.5f);
    drawPacked(mesh);
    GLint func = 0, ref = 0, clearValue = 0, writeMask = 0;
    f->glGetIntegerv(GL_STENCIL_FUNC, &func);
    f->glGetIntegerv(GL_STENCIL_REF, &ref);
    f->glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &clearValue);
    f->glGetIntegerv(GL_STENCIL_WRITEMASK, &writeMask);
    EXPECT_EQ(func, GL_EQUAL);
    EXPECT_EQ(ref, 7);
    EXPECT_EQ(clearValue, 3);
    EXPECT_EQ(writeMask, 0x0C);
    EXPECT_FALSE(f->glIsEnabled(GL_STENCIL_TEST));
    // Proves that something was drawn, since an early return would also leave the stencil state
    // alone.
    EXPECT_GT(countOf(coverage(*harness)), 100);
}

TEST_P(PackedMeshes, AlphaZeroNeitherPacksNorDraws)
{
    Faces mesh = cube(0.8f);
    GLList_Phong list;
    glst.alpha = 0;
    mesh.draw(list, true);
    // No blocks means the draw stopped before packing, not just before the draw call.
    EXPECT_TRUE(mesh.cmBlocks.isEmpty());
    EXPECT_EQ(list.elementCount, 0);
    EXPECT_EQ(countOf(coverage(*harness)), 0);
}

TEST_P(PackedMeshes, DrawChoosesThePath)
{
    Faces mesh = cube(0.8f);
    GLList_Phong list;
    mesh.draw(list, true);
    harness->save();
    if (GetParam() == GLKind::ES) {
        // forcedGLES: always the plain list
        EXPECT_TRUE(mesh.cmBlocks.isEmpty());
        // 12 triangles of 3 vertices each.
        EXPECT_EQ(list.elementCount, 36);
    } else {
        EXPECT_EQ(mesh.cmBlocks.size(), 1);
        EXPECT_EQ(list.elementCount, 4) << "prepared for the packed path, without buffers";
        EXPECT_EQ(list.mode, 0);
    }
    EXPECT_GT(countOf(coverage(*harness)), 400);
}

TEST_P(PackedMeshes, FreshListAfterPurgeRepacks)
{
    Faces mesh = cube(0.8f);
    mesh.drawCached();
    // The camera stays put, so the redraw after the purge must cover exactly this many pixels.
    const int covered = countOf(coverage(*harness));
    ASSERT_GT(covered, 400);
    FacesCache cache;
    cache.reset(); // empties the list cache through the hook
    EXPECT_TRUE(facesListCache.empty());
    harness->clear(0, 0, 0, 0);
    // The mesh still carries its state from the first draw while its cached list is gone, so this
    // call has to build the list again.
    mesh.drawCached();
    harness->save();
    EXPECT_EQ(countOf(coverage(*harness)), covered);
}

TEST_P(PackedMeshes, DrawPassIsDisabled)
{
    GLList_ObjectVTF list;
    glst.blendMode = 0;
    // Drawing the list directly must throw; the other tests reach the packed path through the mesh
    // instead.
    EXPECT_EQ(thrownText([&] { list.draw(); }), "GLList_ObjectVTF is a custom shader. drawPass() is disabled.");
}

INSTANTIATE_FOR_BOTH_CONTEXTS(PackedMeshes);

} // namespace
