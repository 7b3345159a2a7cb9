// The project drawing: objects through their meshes' lists, the 'what' codes, mirrored objects, the ghost
// pass, support bars at half alpha and the outside marking, on both context kinds.

#include "glharness.h"
#include "meshhelpers.h"
#include "slicer/model/Project.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/render/FacesDraw.h"
#include "tests/testutil.h"

namespace {

// A cube of side s standing on the bed at `at`, its drawn matrix settled.
Obj& addCube(Project& p, float s, const QString& name, const V3f& at)
{
    Faces m = boxFaces(V3f(-s / 2, 0, -s / 2), V3f(s / 2, s, s / 2));
    Obj* o = p.addObj(m, name, false);
    o->matrix = mTranslation(at);
    o->startMatrix = o->matrix;
    o->animMatrix = o->matrix;
    return *o;
}

// 16 pixels per unit in the plane z = 0; the pixel row 32 looks at y = 0.5.
void setCamera() { setLookAtCamera(V3f(0, 0.5f, 4), V3f(0, 0.5f, 0)); }

int coveredPixels(GLHarness& h)
{
    int n = 0;
    for (int y = 0; y < h.size; ++y)
        for (int x = 0; x < h.size; ++x) {
            const RGBA c = h.pixel(x, y);
            n += c.r + c.g + c.b + c.a > 0;
        }
    return n;
}

bool drawnAt(GLHarness& h, int x, int y)
{
    const RGBA c = h.pixel(x, y);
    return c.r + c.g + c.b > 30;
}

class ProjectDrawing : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        setCamera();
        Obj::highLightStyle = 0;
    }
    void TearDown() override
    {
        updateFacesListCache({});
        dropModelDrawLists();
        GLTest::TearDown();
    }
    // A unit cube standing at (x, 0, 0), its drawn matrix settled.
    Obj& cubeAt(Project& p, float x)
    {
        Obj& o = addCube(p, 1, "cube", V3f(x, 0, 0));
        o.displayColor = 0xC08040;
        return o;
    }
};

TEST_P(ProjectDrawing, InvalidWhatFailsAtTheFirstVisibleObject)
{
    Project p;
    Obj& o = cubeAt(p, 0);
    o.hidden = true;
    EXPECT_EQ(thrownText([&] { p.draw('x', dsOpaque, 1); }), "<no error>") << "no visible object";
    o.hidden = false;
    EXPECT_EQ(thrownText([&] { p.draw('x', dsOpaque, 1); }), "Project::draw() invalid 'what' parameter");
    EXPECT_TRUE(glst.mStack.isEmpty()) << "the model matrix stack stays balanced";
}

struct FilterCase
{
    const char* label;
    char what;
    bool selected;
    bool drawn;
};

const FilterCase kFilters[] = {
    {"all", 'o', false, true},
    {"selected only, object selected", 'p', true, true},
    {"selected only, object not selected", 'p', false, false},
    {"unselected only, object selected", 'q', true, false},
    {"unselected only, object not selected", 'q', false, true},
    {"boxes", 'a', false, true},
};

TEST_P(ProjectDrawing, WhatCodesFilterTheObjects)
{
    for (const FilterCase& c : kFilters) {
        harness->clear(0, 0, 0, 0);
        Project p;
        Obj& o = cubeAt(p, 0);
        o.selected = c.selected;
        p.draw(c.what, dsOpaque, 1);
        EXPECT_EQ(coveredPixels(*harness) > 100, c.drawn) << c.label;
    }
}

TEST_P(ProjectDrawing, MirroredObjectStillShows)
{
    Project p;
    Obj& o = cubeAt(p, 0);
    M44f mirror = identityM44f();
    mirror.e[0] = -1;
    o.animMatrix = mirror;
    p.draw('o', dsOpaque, 1);
    harness->save();
    EXPECT_GT(coveredPixels(*harness), 200) << "front faces culled for a mirroring matrix";
    GLint face = 0;
    harness->f()->glGetIntegerv(GL_CULL_FACE_MODE, &face);
    EXPECT_EQ(face, GL_BACK) << "back faces are culled again afterwards";
}

TEST_P(ProjectDrawing, GhostPassDrawsASelectedObjectTwice)
{
    for (bool ghost : {false, true}) {
        harness->clear(0, 0, 0, 0);
        Project p;
        p.ghostPass = ghost;
        Obj& o = cubeAt(p, -1);
        o.startMatrix = mTranslation(V3f(1, 0, 0));
        o.selected = true;
        p.draw('o', dsOpaque, 1);
        harness->save(ghost ? "ghost" : "plain");
        EXPECT_TRUE(drawnAt(*harness, 16, 32));
        EXPECT_EQ(drawnAt(*harness, 48, 32), ghost) << "the object at its start matrix";
    }
}

TEST_P(ProjectDrawing, SupportBarDrawsTipsAtHalfAlpha)
{
    // Shaft, foot and head apart on the screen: pixel rows 32, 18 and 46.
    SupportBar bar;
    bar.shaftMesh = boxFaces(V3f(-0.3f, 0.3f, -0.3f), V3f(0.3f, 0.7f, 0.3f));
    bar.footMesh = boxFaces(V3f(-0.3f, -0.6f, -0.3f), V3f(0.3f, -0.2f, 0.3f));
    bar.headMesh = boxFaces(V3f(-0.3f, 1.2f, -0.3f), V3f(0.3f, 1.6f, 0.3f));
    glst.color = 0xFFFFFF;
    glst.blendMode = dsAlpha;
    // Over a transparent target the stored alpha is alpha squared (source alpha times itself).
    struct
    {
        float alpha;
        int shaft, tips;
    } rows[] = {{1, 255, 255}, {0.3f, 23, 6}};
    for (const auto& r : rows) {
        harness->clear(0, 0, 0, 0);
        glst.alpha = r.alpha;
        bar.draw();
        harness->save(r.alpha == 1 ? "opaque" : "alpha");
        EXPECT_FLOAT_EQ(glst.alpha, r.alpha) << "restored";
        EXPECT_NEAR(harness->pixel(32, 32).a, r.shaft, 2) << "shaft";
        EXPECT_NEAR(harness->pixel(32, 18).a, r.tips, 2) << "foot";
        EXPECT_NEAR(harness->pixel(32, 46).a, r.tips, 2) << "head";
    }
}

TEST_P(ProjectDrawing, OutsideSkipsObjectsTouchingTheirBoxFromInside)
{
    PrinterPreset preset;
    preset.width = 100;
    preset.depth = 100;
    preset.height = 100;
    const TarnAABBox3 area = preset.getClippingBB(0);
    ASSERT_LT(area.min.x, area.max.x);
    glst.v = identityM44f();
    glst.v.lookAt(V3f(area.min.x + 5, 5, area.min.z + 5 + 40), V3f(area.min.x + 5, 5, area.min.z + 5), V3f(0, 1, 0));
    glst.p = identityM44f();
    glst.p.frustum(-0.1f, 0.1f, -0.1f, 0.1f, 0.2f, 100);
    for (float shift : {0.0f, -1.0f}) {
        harness->clear(0, 0, 0, 0);
        Project p;
        // A cube of side 10 in the corner of the box: its minimum corner lies on the box's.
        Obj& o = addCube(p, 10, "corner", V3f(area.min.x + 5 + shift, area.min.y, area.min.z + 5));
        o.displayColor = 0xFF0000;
        glst.color = 0xFF0000;
        glst.alpha = 1;
        p.drawOutside(preset, 1, 0.2f);
        harness->save(shift == 0 ? "inside" : "outside");
        EXPECT_EQ(glst.outsideMode, 0) << "restored";
        if (shift == 0)
            EXPECT_EQ(coveredPixels(*harness), 0) << "equal bounds count as inside";
        else
            EXPECT_GT(coveredPixels(*harness), 20) << "a millimetre out is marked";
    }
}

// On a round bed a plate inside the bed's box is marked where its corners leave the circle, as the bed rule names
// it, and not while they stay inside.
TEST_P(ProjectDrawing, OutsideOnARoundBedFollowsTheCircle)
{
    PrinterPreset preset;
    preset.width = preset.depth = preset.height = 100;
    preset.circularPlatform = true;
    glst.v = identityM44f();
    // Above the plates' front-right corners, looking down.
    glst.v.lookAt(V3f(36, 50, 36), V3f(36, 0, 36), V3f(0, 0, -1));
    glst.p = identityM44f();
    glst.p.frustum(-0.1f, 0.1f, -0.1f, 0.1f, 0.2f, 100);
    for (float side : {80.0f, 66.0f}) {
        harness->clear(0, 0, 0, 0);
        Project p;
        Faces m = boxFaces(V3f(-side / 2, 0, -side / 2), V3f(side / 2, 2, side / 2));
        Obj* o = p.addObj(m, "plate", false);
        o->displayColor = 0xFF0000;
        glst.color = 0xFF0000;
        glst.alpha = 1;
        p.drawOutside(preset, 1, 0.2f);
        harness->save(side == 80 ? "roundcorners_outside" : "roundcorners_inside");
        if (side == 80)
            EXPECT_GT(coveredPixels(*harness), 20) << "corners 56.6 mm from the centre of a 50 mm circle are marked";
        else
            EXPECT_EQ(coveredPixels(*harness), 0) << "corners 46.7 mm from the centre lie inside";
    }
}

// A round 100 mm bed with two heads, seen from above: each object is marked as the bed rule judges the print, by the
// circle, the inner edge of the part of the bed the mode leaves head 1, and in Parallel Mode head 2's copy.
TEST_P(ProjectDrawing, OutsideOnARoundTwoHeadBedAgreesWithTheBedRule)
{
    glst.v = identityM44f();
    glst.v.lookAt(V3f(0, 80, 0), V3f(0, 0, 0), V3f(0, 0, -1));
    glst.p = identityM44f();
    glst.p.frustum(-0.1f, 0.1f, -0.1f, 0.1f, 0.2f, 200);
    struct
    {
        const char* name;
        int mode;
        float distance, offset; // mm
        V3f at; // the foot of a 16 mm cube
        bool marked;
    } rows[] = {
        // Parallel Mode, the copy half the bed (50 mm) to the right: head 1 prints in x -50 to 0.
        {"round_parallel_copy_inside", PrinterPreset::ParallelMode, 0, 20, V3f(-20, 0, 0), false},
        // Inside the circle (48.8 mm from the centre at most), its copy not (55.2 mm).
        {"round_parallel_copy_beyond_the_circle", PrinterPreset::ParallelMode, 0, 20, V3f(-20, 0, -32), true},
        // Heads 40 mm apart cannot print 30 mm apart.
        {"round_parallel_copy_nearer_than_the_heads", PrinterPreset::ParallelMode, 30, 40, V3f(-30, 0, 0), true},
        // Mirror mode: head 1 prints in x -50 to -10; the second cube crosses that edge inside the circle.
        {"round_mirror_inside_the_part", PrinterPreset::MirrorMode, 0, 20, V3f(-25, 0, 0), false},
        {"round_mirror_beyond_the_part", PrinterPreset::MirrorMode, 0, 20, V3f(-10, 0, 0), true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        PrinterPreset preset = defaultPrinterPreset(100, 100, 100);
        preset.circularPlatform = true;
        preset.dualExtruder = true;
        preset.dualMode = r.mode;
        preset.parallelDistance = r.distance;
        preset.headOffsetX = r.offset;
        harness->clear(0, 0, 0, 0);
        Project p;
        Obj& o = addCube(p, 16, "cube", r.at);
        o.displayColor = 0xFF0000;
        glst.color = 0xFF0000;
        glst.alpha = 1;
        p.drawOutside(preset, 1, 0.2f);
        harness->save(r.name);
        EXPECT_EQ(coveredPixels(*harness) > 20, r.marked);
    }
}

// In parallel mode head 2 prints every object again, the parallel distance to the right: an object whose copy would
// meet a part (its own, or another visible object's) is marked all over, though it lies inside its box; objects whose
// copies stand apart, and hidden objects, are not.
TEST_P(ProjectDrawing, ParallelCopyThatMeetsAPartIsMarkedAllOver)
{
    PrinterPreset preset = defaultPrinterPreset(12, 12, 12);
    preset.dualExtruder = true;
    preset.dualMode = PrinterPreset::ParallelMode;
    struct
    {
        const char* name;
        float distance;
        std::vector<float> xs; // unit cubes at x; left one at pixel column 16, right one at 48
        bool rightHidden;
        std::vector<bool> marked;
    } rows[] = {
        {"wider_than_the_distance", 0.8f, {-1}, false, {true}},
        {"copy_meets_the_next", 2, {-1, 1}, false, {true, false}},
        {"copy_touches_the_next", 3, {-1, 1}, false, {true, false}},
        {"copies_apart", 3.2f, {-1, 1}, false, {false, false}},
        {"copy_meets_a_hidden_one", 2, {-1, 1}, true, {false, false}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        preset.parallelDistance = r.distance;
        harness->clear(0, 0, 0, 0);
        Project p;
        for (float x : r.xs)
            cubeAt(p, x);
        p.objects.last().hidden = r.rightHidden && r.xs.size() > 1;
        for (Obj& o : p.objects) {
            const TarnAABBox3 box = o.worldBB(), area = preset.getClippingBB(0);
            ASSERT_TRUE(box.min.x >= area.min.x && box.max.x <= area.max.x) << "inside its box";
        }
        glst.color = 0xFF1015;
        glst.alpha = 0.7f;
        p.drawOutside(preset, 1, 0.2f);
        harness->save(r.name);
        for (size_t i = 0; i < r.xs.size(); ++i) {
            const RGBA c = harness->pixel(r.xs[i] < 0 ? 16 : 48, 32);
            EXPECT_EQ(p.copyMeetsAPart(int(i), preset), r.marked[i]) << "object " << i;
            EXPECT_EQ(c.r > 100 && c.g < 60 && c.b < 60, r.marked[i])
                << "object " << i << ": " << int(c.r) << "," << int(c.g) << "," << int(c.b);
        }
    }
    // In the other modes no copy is judged: the objects inside their box stay unmarked.
    preset.parallelDistance = 0.8f;
    preset.dualMode = PrinterPreset::DualExtruderMode;
    Project p;
    cubeAt(p, -1);
    harness->clear(0, 0, 0, 0);
    p.drawOutside(preset, 1, 0.2f);
    EXPECT_FALSE(p.copyMeetsAPart(0, preset));
    EXPECT_EQ(coveredPixels(*harness), 0);
}

TEST_P(ProjectDrawing, TransformedDrawingRestoresTheMatrices)
{
    Project p;
    Obj& o = cubeAt(p, -1);
    const M44f before = o.animMatrix;
    p.drawTransformed(mTranslation(V3f(2, 0, 0)));
    harness->save();
    EXPECT_FALSE(drawnAt(*harness, 16, 32));
    EXPECT_TRUE(drawnAt(*harness, 48, 32)) << "drawn one object width to the right";
    EXPECT_TRUE(o.animMatrix == before);
}

TEST_P(ProjectDrawing, SupportBarsFollowTheirJoinedMesh)
{
    Project p;
    p.supportBars.append(SupportBar(V3f(-1, 0, 0), V3f(-1, 1, 0), QList<Obj>::const_iterator(), 0.4f, 0.2f));
    p.draw('s', dsOpaque, 1);
    EXPECT_TRUE(drawnAt(*harness, 16, 32));
    EXPECT_FALSE(drawnAt(*harness, 48, 32));
    const RGBA joined = harness->pixel(16, 32);

    // A new bar: the joined mesh is made again and its list refilled.
    p.supportBars.append(SupportBar(V3f(1, 0, 0), V3f(1, 1, 0), QList<Obj>::const_iterator(), 0.4f, 0.2f));
    p.supportFacesValid = false;
    harness->clear(0, 0, 0, 0);
    p.draw('s', dsOpaque, 1);
    EXPECT_TRUE(drawnAt(*harness, 48, 32));

    // A selected bar's colour differs from the default: it is drawn again on top, in its own colour.
    p.supportBars[0].color = 0x0000FF;
    harness->clear(0, 0, 0, 0);
    p.draw('s', dsOpaque, 1);
    harness->save();
    const RGBA selected = harness->pixel(16, 32);
    EXPECT_GT(selected.b, selected.g) << "blue over the default green";
    EXPECT_GT(joined.g, joined.b);
    EXPECT_FALSE(harness->f()->glIsEnabled(GL_POLYGON_OFFSET_FILL));
}

TEST_P(ProjectDrawing, AnimationSettles)
{
    Project p;
    Obj& o = cubeAt(p, 0);
    o.animMatrix = M44f(); // all zero: snaps
    o.displayColor = 0x000000;
    EXPECT_TRUE(p.animate_colors(0.01f, false, false, false));
    EXPECT_TRUE(o.animMatrix == o.matrix);
    int steps = 0;
    while (p.animate_colors(0.05f, false, false, false) && steps < 200)
        ++steps;
    EXPECT_LT(steps, 200);
    EXPECT_EQ(o.displayColor, o.targetColor(false, false));
    EXPECT_FALSE(p.animate_colors(0.05f, false, false, false));
}

INSTANTIATE_FOR_BOTH_CONTEXTS(ProjectDrawing);

} // namespace
