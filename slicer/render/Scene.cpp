/*
 * Builds the meshes around the printed objects and draws them through the shared state in glst.
 * The pattern is the same nearly throughout: a helper makes a Faces mesh in world coordinates with
 * y up, the draw function stores colour, alpha, blend mode and perhaps a texture matrix in glst,
 * and a GLList then draws the mesh, so the state has to be set before the draw call. Floor and
 * wall meshes carry no texture coordinates of their own; glst.t derives them from the vertex
 * positions, while the sky dome supplies its own. Apart from glst, only headFaces is kept from one
 * call to the next.
 */
#include "slicer/render/Scene.h"

#include "common/texthelpers.h"
#include "common/utils.h"
#include "common/values.h"
#include "slicer/model/SimpleGeometry.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/render/GLList.h"
#include "slicer/render/GLState.h"

#include <QDate>

#include <algorithm>
#include <cmath>

// Doubles as its own "not loaded" mark: drawHead imports the model whenever the face list is
// empty, so clearing it forces a reload at the next head drawn.
Faces headFaces;

namespace {

constexpr float kPi = 3.14159265358979f;
// skyDomeStrip reserves 132 vertices per band, which is 2 * (64 + 1) + 2; a change of kSkyColumns
// changes that figure too.
constexpr int kSkyColumns = 64, kSkyRings = 32;
// Tied to the literal 16 in wallFaces, a quarter of this count. Change both together, or the four
// round walls overlap or leave gaps.
constexpr int kRimSteps = 64; // wedges of a round bed
constexpr quint32 kDefaultHeadColours[4] = {0xB87333, 0xD98719, 0xD4AF37, 0xFFD700};

void drawPhong(Faces mesh)
{
    GLList_Phong list;
    mesh.draw(list, false);
}

void drawPhongTex(Faces mesh)
{
    GLList_PhongTex list;
    mesh.draw(list, false);
}

void bindTexture(const QString& name, unsigned wrap) { glst.bindTex(0, name, true, true, wrap); }

// The rotation that lays the texture plane on the floor (x, z), its 3x3 part scaled: texture coordinates
// are scale times the floor coordinates.
M44f floorTexMatrix(float scale)
{
    // Scaling the 3x3 part sets the size of one texture repeat: at 0.02 the coordinate grows by 1
    // every 50 units, at 0.01 every 100. The translation stays zero, so texture origin and world
    // origin coincide until a caller shifts it.
    M44f t = mRotationX(-kPi / 2);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            t.e[4 * c + r] *= scale;
    return t;
}

// Angle 0 points to +x and a quarter turn to +z. The two half extents are applied separately, so a
// box that is not square in x and z gives an ellipse.
V3f rimPoint(const TarnAABBox3& box, float angle, float y)
{
    const float cx = (box.min.x + box.max.x) / 2, cz = (box.min.z + box.max.z) / 2;
    const float hx = (box.max.x - box.min.x) / 2, hz = (box.max.z - box.min.z) / 2;
    return V3f(cx + std::cos(angle) * hx, y, cz + std::sin(angle) * hz);
}

// The ground square of half size s at y = -0.1, two triangles facing up and two facing down, at the
// fading alpha of the current view.
void drawGroundSquare(float s, quint32 colour, const QString& texture, unsigned wrap)
{
    const float y = -0.1f;
    Faces mesh;
    mesh.faces = {makeFace(V3f(-s, y, -s), V3f(-s, y, s), V3f(s, y, -s)),
        makeFace(V3f(s, y, s), V3f(s, y, -s), V3f(-s, y, s)), makeFace(V3f(-s, y, -s), V3f(s, y, -s), V3f(-s, y, s)),
        makeFace(V3f(s, y, s), V3f(-s, y, s), V3f(s, y, -s))};

    const M44f& v = glst.v;
    const V3f eye = v.inverted().transformNoProj(V3f(0, 0, 0));
    // k is the view-space y share of the world z axis. It is clamped to 0 while the camera looks
    // down and rises to 1 as it looks straight up, where a tenth of the opacity remains. With k =
    // 0 and the eye at y = 10.1, h is 0.5 and alpha 0.2; the ceiling is 0.4. std::clamp lets a NaN
    // through because both its comparisons fail.
    const float k = std::clamp(v.e[9] / V3f(v.e[8], v.e[9], v.e[10]).len(), 0.0f, 1.0f);
    const float h = std::clamp(std::abs(eye.y - 0.1f) / 20, 0.0f, 1.0f);
    // A NaN from a degenerate view would otherwise reach the shader as the alpha.
    const float alpha = (1 - 0.9f * k) * h * 0.4f;
    glst.alpha = std::isfinite(alpha) ? alpha : 0;
    glst.blendMode = 2;
    glst.color = colour;
    bindTexture(texture, wrap);
    glst.t = floorTexMatrix(0.02f);
    GLList_Ground list;
    mesh.draw(list, false);
    glst.unBindTex(0);
}

// Wall i of four. A round wall is a quarter arc of 16 steps starting at 45 degrees plus i quarter
// turns, so wall 0 runs from 45 to 135 degrees. A rectangular wall joins corner i to the next,
// with wall 3 wrapping back to corner 0.
Faces wallFaces(const TarnAABBox3& box, bool circular, int i)
{
    const float y0 = box.min.y, y1 = box.max.y;
    std::vector<V3f> rim; // bottom points along the wall
    if (circular) {
        const float step = 2 * kPi / kRimSteps;
        for (int j = 0; j <= 16; ++j)
            rim.push_back(rimPoint(box, kPi / 2 * float(i) + kPi / 4 + step * float(j), y0));
    } else {
        const V3f corners[4] = {V3f(box.min.x, y0, box.min.z), V3f(box.max.x, y0, box.min.z),
            V3f(box.max.x, y0, box.max.z), V3f(box.min.x, y0, box.max.z)};
        rim = {corners[i], corners[(i + 1) % 4]};
    }
    // Wound to face the inside: from outside only the far walls show, with their decals readable.
    Faces mesh;
    // Two triangles per rim segment: 2 for a rectangular wall, 32 for a round one. Writing j + 1 <
    // size rather than j < size - 1 avoids unsigned wrap-around on an empty rim.
    for (size_t j = 0; j + 1 < rim.size(); ++j) {
        const V3f p0 = rim[j], q0 = rim[j + 1];
        const V3f p1(p0.x, y1, p0.z), q1(q0.x, y1, q0.z);
        mesh.faces.append(makeFace(p0, q0, q1));
        mesh.faces.append(makeFace(p0, q1, p1));
    }
    return mesh;
}

using P = PrinterPreset;

// The floor of a two-head printer per dual-head mode, in drawing order: which box of which head, in which
// bed colour. Modes without a row get no floor.
struct FloorRegion
{
    int mode;
    char box; // 'i' both heads, 's' the head's own strip, 'p' its parallel part, 'g' its guarded half
    int head;
    P::BedColorPart part;
};

// drawWorkArea scans the whole table and draws every row that matches the mode, so the order of
// rows within a mode is the order on screen.
const FloorRegion kFloorRegions[] = {
    {P::DualExtruderMode, 'i', 0, P::bcpBothHeads},
    {P::DualExtruderMode, 's', 0, P::bcpHead0},
    {P::DualExtruderMode, 's', 1, P::bcpHead1},
    {P::SupportMode, 'i', 0, P::bcpDefault},
    {P::SupportMode, 's', 0, P::bcpReserved},
    {P::SupportMode, 's', 1, P::bcpReserved},
    {P::ParallelMode, 'p', 0, P::bcpHead0},
    {P::ParallelMode, 'p', 1, P::bcpReserved},
    {P::MirrorMode, 'g', 0, P::bcpDefault},
    {P::MirrorMode, 'g', 1, P::bcpReserved},
    {P::BackupMode, 'i', 0, P::bcpDefault},
    {P::BackupMode, 's', 0, P::bcpReserved},
    {P::BackupMode, 's', 1, P::bcpReserved},
};

// The head is ignored for 'i', which is common to both. Any letter without its own case ends up
// with the guarded half.
TarnAABBox3 regionBox(const PrinterPreset& preset, char box, int head)
{
    switch (box) {
    case 'i':
        return preset.getIntersectionBB();
    case 's':
        return preset.getSubstractionBB(head);
    case 'p':
        return preset.getParallelBB(head);
    default:
        return preset.getGuardedHalfBB(head);
    }
}

} // namespace

void drawResetState()
{
    GL_CHECKED(glDisable, GL_CULL_FACE);
    GL_CHECKED(glDisable, GL_BLEND);
    GL_CHECKED(glDisable, GL_DEPTH_TEST);
    // Writes must be on for a later depth clear to work, since glClear leaves the depth buffer
    // untouched while the mask is off.
    GL_CHECKED(glDepthMask, GL_TRUE);
}

// Ring 16 is the horizon and gets v = 0.9; ring 17 gets about 0.96, and from ring 18 on the clamp
// holds v at 0.99. Column 64 lies on column 0 but has u = 1 instead of 0, so the image closes
// without running backwards across the last column.
void skyPoint(int column, int ring, V3f& position, V2f& texCoord)
{
    const float theta = 2 * kPi * float(column) / kSkyColumns;
    const float phi = kPi * float(ring) / kSkyRings;
    position = V3f(-std::sin(theta) * std::sin(phi), std::cos(phi), std::cos(theta) * std::sin(phi));
    texCoord = V2f(float(column) / kSkyColumns, std::clamp(1.8f * float(ring) / kSkyRings, 0.01f, 0.99f));
}

void skyDomeStrip(float radius, std::vector<float>& positions, std::vector<float>& texCoords)
{
    positions.clear();
    texCoords.clear();
    positions.reserve(size_t(kSkyRings) * 132 * 3);
    texCoords.reserve(size_t(kSkyRings) * 132 * 2);
    auto add = [&](int a, int b) {
        V3f p;
        V2f t;
        skyPoint(a, b, p, t);
        positions.insert(positions.end(), {p.x * radius, p.y * radius, p.z * radius});
        texCoords.insert(texCoords.end(), {t.x, t.y});
    };
    for (int b = 0; b < kSkyRings; ++b) {
        // The pair added here and the extra vertex at the band's end give only zero-area
        // triangles. They also keep the count per band even, so each band starts with the same
        // winding.
        add(0, b); // with the last vertex of the previous band: degenerate triangles join the bands
        for (int a = 0; a <= kSkyColumns; ++a) {
            add(a, b);
            add(a, b + 1);
        }
        add(kSkyColumns, b + 1);
    }
}

void drawSkyDome(int radius, const QString& prefix)
{
    // Scissor test, depth test and culling are not switched back on here; only the depth mask is.
    // Code that draws after the sky and needs them has to enable them.
    GL_CHECKED(glDisable, GL_SCISSOR_TEST);
    GL_CHECKED(glDisable, GL_DEPTH_TEST);
    GL_CHECKED(glDisable, GL_CULL_FACE);
    GL_CHECKED(glDepthMask, GL_FALSE);
    std::vector<float> positions, texCoords;
    skyDomeStrip(float(radius), positions, texCoords);
    GLList_ColorUVTex list;
    list.mode = GL_TRIANGLE_STRIP;
    const int n = int(positions.size() / 3);
    list.setBuffer('v', {n, 3, GL_FLOAT, positions.data()});
    list.setBuffer('t', {n, 2, GL_FLOAT, texCoords.data()});
    // A view that has not named its environment yet gets the sky image rather than a missing texture.
    const QString env = glst.envMapName.isEmpty() ? QStringLiteral("skydome.jpg") : glst.envMapName;
    // Repeat mode lets filtering blend the left and right image edges at the seam, while the v
    // range of 0.01 to 0.99 keeps the top and bottom rows from mixing.
    bindTexture(removePrefix(prefix + env), GL_REPEAT);
    glst.color = 0xFFFFFF;
    glst.alpha = 1;
    glst.blendMode = 0;
    list.draw();
    glst.unBindTex(0);
    GL_CHECKED(glDepthMask, GL_TRUE);
}

void drawGround(float halfSize, quint32 colour, const QString& prefix)
{
    drawGroundSquare(halfSize, colour, prefix + "mmGrid.png", GL_REPEAT);
}

void drawBackgroundImage(const QString& name, const QString& prefix, int halfSize)
{
    // Clamping shows the image once, where the grid's repeat mode would tile it.
    drawGroundSquare(float(halfSize), 0xFFFFFF, prefix + name, GL_CLAMP_TO_EDGE);
}

Faces bedPlaneFaces(const TarnAABBox3& box, bool circular)
{
    const float y = box.min.y;
    Faces mesh;
    if (!circular) {
        const float x0 = box.min.x, z0 = box.min.z, x1 = box.max.x, z1 = box.max.z;
        mesh.faces = {makeFace(V3f(x0, y, z0), V3f(x0, y, z1), V3f(x1, y, z0)),
            makeFace(V3f(x1, y, z1), V3f(x1, y, z0), V3f(x0, y, z1))};
        return mesh;
    }
    const V3f centre((box.min.x + box.max.x) / 2, y, (box.min.z + box.max.z) / 2);
    mesh.faces.reserve(kRimSteps);
    // Each wedge goes rim, centre, next rim point, which makes it face up. The end angle uses the
    // same expression as the next wedge's start angle, so neighbours share their edge exactly.
    for (int i = 0; i < kRimSteps; ++i) {
        const float a0 = float(i) * 2 * kPi / kRimSteps, a1 = float(i + 1) * 2 * kPi / kRimSteps;
        mesh.faces.append(makeFace(rimPoint(box, a0, y), centre, rimPoint(box, a1, y)));
    }
    return mesh;
}

void drawBed(const PrinterPreset& preset, const QString&)
{
    drawPhong(bedPlaneFaces(preset.getUnionBB(), preset.circularPlatform));
}

void drawWorkArea(const PrinterPreset& preset, quint32 colour, const QString& logoName, const QString& prefix)
{
    const TarnAABBox3 box = preset.getUnionBB();
    const bool circular = preset.circularPlatform;
    glst.color = 0xFFFFFF;
    glst.alpha = 1;
    glst.blendMode = 1;
    drawPhong(circular ? SimpleGeometry::cylindricalFrame(box, 0.25f) : SimpleGeometry::boxFrame(box, 0.25f, 4095));

    const Faces floor = bedPlaneFaces(box, circular);
    glst.blendMode = 1;
    bindTexture(prefix + "mmGrid.png", GL_REPEAT);
    glst.t = floorTexMatrix(0.02f);
    glst.alpha = 1;
    auto region = [&](const Faces& mesh, int part) {
        // QColor::rgb() sets the top byte to 0xFF; the mask brings the value back to the 0xRRGGBB
        // form used for glst.color, as in 0xFF336699 to 0x336699.
        glst.color
            = PrinterPreset::GetBedColor(QColor(QRgb(colour)), PrinterPreset::BedColorPart(part)).rgb() & 0xFFFFFF;
        drawPhongTex(mesh);
    };
    // One head colours the whole floor, round or not. With two heads the regions are rectangles
    // even on a round bed, and a mode without rows still gets its frame, logo and walls.
    if (!preset.dualExtruder) {
        region(floor, PrinterPreset::bcpDefault);
    } else {
        for (const FloorRegion& r : kFloorRegions)
            if (r.mode == preset.dualMode)
                region(bedPlaneFaces(regionBox(preset, r.box, r.head), false), r.part);
    }

    // The floor logo glows: 100 mm square centred on the view origin.
    glst.color = 0xFFFFFF;
    glst.alpha = 0.25f;
    glst.blendMode = 4;
    bindTexture(prefix + (logoName.isEmpty() ? QStringLiteral("logo.png") : logoName), GL_CLAMP_TO_EDGE);
    M44f logoTex = floorTexMatrix(0.01f);
    // The shift moves the image centre to the origin: x = -50 maps to 0 and x = 50 to 1. Floor
    // beyond that square takes the clamped edge pixels of the image.
    logoTex.e[12] += 0.5f;
    logoTex.e[13] += 0.5f;
    glst.t = logoTex;
    drawPhongTex(floor);
    GL_CHECKED(glDepthFunc, GL_LESS);

    // The walls come last because they are translucent and have to blend over the floor already
    // drawn.
    for (int i = 0; i < 4; ++i) {
        const Faces wall = wallFaces(box, circular, i);
        glst.color = 0x000020;
        glst.alpha = 0.12f;
        glst.blendMode = 2;
        drawPhong(wall);
        if (i % 2 == 0)
            continue;
        // A 50 mm square decal standing on the floor, centred on the wall.
        glst.color = 0xFFFFFF;
        glst.alpha = 0.9f;
        glst.blendMode = 2;
        bindTexture(prefix + "logoRep.png", GL_CLAMP_TO_EDGE);
        // The turn lines u up with the horizontal direction of walls 1 and 3, which runs along z:
        // z = -25 and z = 25 land on the two image edges. The negative y scale with the shift of 1
        // turns the image upright, as y = 0 gives v = 1 and y = 50 gives v = 0.
        M44f t = mRotationY(-float(i) * kPi / 2);
        for (int r = 0; r < 3; ++r) {
            t.e[r] *= 0.02f;
            t.e[4 + r] *= -0.02f;
            t.e[8 + r] *= 0.02f;
        }
        t.e[12] += 0.5f;
        t.e[13] += 1.0f;
        glst.t = t;
        drawPhongTex(wall);
    }
    glst.unBindTex(0);
}

void drawDebugCube(const V3f& centre, quint32 colour, float edge)
{
    glst.color = colour;
    glst.alpha = 0.9f;
    glst.blendMode = 4;
    // The edge is the full side length: 10 gives a cube reaching 5 to either side of the centre.
    const V3f h(edge / 2, edge / 2, edge / 2);
    drawPhong(SimpleGeometry::box(TarnAABBox3 {centre - h, centre + h}));
}

void drawTube(const V3f& a, const V3f& b, float radius, quint32 colour, float alpha)
{
    glst.color = colour;
    glst.alpha = alpha;
    // Alpha of 1 or more takes the mode of the work area's solid frame, anything lower that of its
    // translucent walls.
    glst.blendMode = alpha < 1 ? 2 : 1;
    const V2f r(radius, radius);
    drawPhong(SimpleGeometry::superCylinder(a, b, V3f(), r, r, V2f(), V2f(), 16, 0, 15, 1, 0, 0, 0, 0, 0, 1));
}

void drawHead(const V3f& position, float alpha, int index, const QString&)
{
    if (headFaces.faces.isEmpty())
        headFaces.importFile(resFileName("head.stl"), true);
    // Indices beyond the colour table fall back to the default colours like index 0.
    if (index >= 1 && index <= 8)
        glst.color = clToolHead[index - 1] & 0xFFFFFF;
    else
        glst.color = kDefaultHeadColours[dayRandom(4)];
    glst.alpha = alpha;
    glst.blendMode = alpha < 1 ? 2 : 1;
    glst.pushMatrix('m');
    // Adding to the translation elements moves the head after the current model matrix has acted,
    // so the position is not rotated or scaled by it. The push and pop keep the shift from
    // reaching later draws.
    glst.m.e[12] += position.x;
    glst.m.e[13] += position.y;
    glst.m.e[14] += position.z;
    drawPhong(headFaces);
    glst.popMatrix('m');
}

void drawBackground()
{
    static const float kLower[3][3] = {{0.35f, 0.3f, 0.4f}, {0.2f, 0.3f, 0.4f}, {0.35f, 0.4f, 0.3f}};
    // The Julian day modulo 3 selects the row, so the lower colour cycles through the three in
    // turn and changes at midnight local time.
    const float* low = kLower[QDate::currentDate().toJulianDay() % 3];
    const float top = 0.1f;
    // Strip order is bottom left, bottom right, top left, top right. The colours follow it: the
    // first two vertices take the day's colour, the last two the dark grey.
    const float positions[] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
    const float colours[] = {low[0], low[1], low[2], 1, low[0], low[1], low[2], 1, top, top, top, 1, top, top, top, 1};
    GL_CHECKED(glDisable, GL_SCISSOR_TEST);
    GL_CHECKED(glDisable, GL_DEPTH_TEST);
    GL_CHECKED(glDisable, GL_CULL_FACE);
    // OpenGL ES 2 does not accept GL_TEXTURE_2D as a capability and would report an invalid enum.
    if (!_GLST::forcedGLES)
        GL_CHECKED(glDisable, GL_TEXTURE_2D);
    GLList_Color2D list;
    list.mode = GL_TRIANGLE_STRIP;
    list.setBuffer('v', {4, 3, GL_FLOAT, positions});
    list.setBuffer('c', {4, 4, GL_FLOAT, colours});
    glst.blendMode = 0;
    list.draw();
}

void drawWorkAreaOuterSides(const PrinterPreset& preset, quint32 colour)
{
    TarnAABBox3 box = preset.getUnionBB();
    // Coplanar faces would flicker against the work area floor, so the plane sits slightly lower.
    // Only min.y matters, as bedPlaneFaces ignores the top of the box.
    box.min.y -= 0.001f;
    glst.color = colour;
    glst.alpha = 0.3f;
    glst.blendMode = 2;
    drawPhong(bedPlaneFaces(box, preset.circularPlatform));
}
