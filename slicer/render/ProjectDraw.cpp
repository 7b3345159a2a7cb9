// The drawing members of the project model: objects, their boxes, support bars, the outside marking and
// the animation of what is drawn.

#include "common/guihelpers.h"
#include "common/utils.h"
#include "slicer/model/Obj.h"
#include "slicer/model/Project.h"
#include "slicer/model/SupportBar.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/render/FacesDraw.h"
#include "slicer/render/GLState.h"

#include <QColor>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

// A list that draws a mesh of a model record. The record's faces are kept as a shared copy: while the
// record still shares them, the list is up to date; any change detaches them and refills the list.
struct MeshList
{
    QVector<Face> faces;
    GLList_Phong list;
};

QHash<quint64, std::shared_ptr<MeshList>> meshLists;

GLList_Phong& meshList(quint64 key, const Faces& mesh)
{
    std::shared_ptr<MeshList>& entry = meshLists[key];
    if (!entry)
        entry = std::make_shared<MeshList>();
    if (!entry->faces.isSharedWith(mesh.faces) || entry->faces.size() != mesh.faces.size()) {
        entry->faces = mesh.faces;
        entry->list.clear();
        entry->list.elementCount = 0;
    }
    return entry->list;
}

constexpr quint64 kBoxKey = 1ull << 32; // box lists: by object uid, which copies share
constexpr quint64 kSupportKey = 2ull << 32; // support lists: by project

bool inside(const V3f& p, const TarnAABBox3& box)
{
    return p.x >= box.min.x && p.x <= box.max.x && p.y >= box.min.y && p.y <= box.max.y && p.z >= box.min.z
        && p.z <= box.max.z;
}

// On a round bed, whether every point of the object, moved shift to the right (head 2's copy in parallel mode), lies
// inside its circle, as the bed rule holds its printed moves: the box's corners decide when they are inside; else the
// vertices, once per placement of the mesh.
bool insideRoundBed(Obj& o, const PrinterPreset& preset, float shift = 0)
{
    const TarnAABBox3 box = o.worldBB();
    const bool cornersIn = preset.beyondRoundEdge(box.min.x + shift, box.min.z) <= 0
        && preset.beyondRoundEdge(box.max.x + shift, box.min.z) <= 0
        && preset.beyondRoundEdge(box.min.x + shift, box.max.z) <= 0
        && preset.beyondRoundEdge(box.max.x + shift, box.max.z) <= 0;
    if (cornersIn)
        return true;
    struct Kept
    {
        const Faces* faces;
        int count;
        decltype(Faces::crc) crc;
        M44f matrix;
        float radius, shift;
        bool inside;
    };
    static std::vector<Kept> kept; // the GUI thread's
    const float radius = preset.roundBedRadius();
    for (const Kept& k : kept)
        if (k.faces == o.faces && k.count == o.faces->faces.count() && k.crc == o.faces->crc && k.radius == radius
            && k.shift == shift && std::equal(k.matrix.e, k.matrix.e + 16, o.matrix.e))
            return k.inside;
    bool in = true;
    for (int i = 0; in && i < o.faces->faces.count(); ++i) {
        const Face& f = o.faces->faces[i];
        for (const V3f& p : {f.p0, f.p1, f.p2}) {
            const V3f w = o.matrix.transformProj(p);
            in = in && preset.beyondRoundEdge(w.x + shift, w.z) <= 0;
        }
    }
    if (kept.size() >= 64)
        kept.clear();
    kept.push_back({o.faces, o.faces->faces.count(), o.faces->crc, o.matrix, radius, shift, in});
    return in;
}

// Whether a box leaves a work area across an edge that lies inside a round bed's circle. An edge that misses the
// circle (the bed's own square edges) leaves nothing on the bed beyond it: the circle marks that.
bool beyondAnInnerEdge(const TarnAABBox3& box, const TarnAABBox3& area, const PrinterPreset& preset)
{
    return (box.min.x < area.min.x && preset.crossesRoundBed(area.min.x))
        || (box.max.x > area.max.x && preset.crossesRoundBed(area.max.x))
        || (box.min.z < area.min.z && preset.crossesRoundBed(area.min.z))
        || (box.max.z > area.max.z && preset.crossesRoundBed(area.max.z)) || box.min.y < area.min.y
        || box.max.y > area.max.y;
}

// The work area whose inscribed cylinder is a round bed's circle, as high as the given area.
TarnAABBox3 circleArea(const PrinterPreset& preset, const TarnAABBox3& area)
{
    const float r = preset.roundBedRadius();
    return {V3f(-r, area.min.y, -r), V3f(r, area.max.y, r)};
}

void setWorkArea(const TarnAABBox3& box)
{
    const V3f size = box.max - box.min;
    glst.invWorkAreaSize = V3f(1 / size.x, 1 / size.y, 1 / size.z);
    glst.workAreaCenter = (box.min + box.max) * 0.5f;
}

// A work area that the whole object lies just outside of: far wider and deeper than the object, and ending a little
// below its foot, so that the marking (which fades with the distance beyond the area, in units of its size) covers
// every point of the object at nearly full strength.
TarnAABBox3 areaBeneath(const TarnAABBox3& object, float markWidth)
{
    const V3f size = object.max - object.min;
    const float wide = 1000 + std::max(size.x, size.z);
    const float tall = 100 * std::max(markWidth, 1.0f) * (size.y + 1);
    const float top = object.min.y - 0.002f * tall; // the marking starts 0.001 sizes beyond the area
    return {
        V3f(object.min.x - wide, top - tall, object.min.z - wide), V3f(object.max.x + wide, top, object.max.z + wide)};
}

// What head 1 prints in parallel mode, as footprints for its copy to meet: every visible object's world box. None in
// the other modes, where no copy is made.
QVector<TarnAABBox3> parallelParts(QList<Obj>& objects, const PrinterPreset& preset)
{
    QVector<TarnAABBox3> parts;
    if (!preset.dualExtruder || preset.dualMode != PrinterPreset::ParallelMode)
        return parts;
    for (Obj& o : objects)
        if (!o.hidden)
            parts.append(o.worldBB());
    return parts;
}

bool copyMeetsAny(const TarnAABBox3& box, const QVector<TarnAABBox3>& parts, const PrinterPreset& preset)
{
    return std::any_of(
        parts.begin(), parts.end(), [&](const TarnAABBox3& part) { return preset.parallelCopyMeets(box, part); });
}

} // namespace

void dropModelDrawLists() { meshLists.clear(); }

// ---- Objects ----

void Obj::draw() const
{
    faces->hlStyle = highlighted ? HLStyle(highLightStyle) : hlsNone;
    faces->color = QColor::fromRgb(QRgb(contrastColor()));
    faces->drawCached();
}

void Obj::drawAABB() { boxMesh.draw(meshList(kBoxKey | quint32(uid), boxMesh), false); }

void SupportBar::draw()
{
    // Lists of this call only: a bar is drawn on its own only while its colour differs from the default.
    {
        GLList_Phong list;
        shaftMesh.draw(list, false);
    }
    const bool half = glst.alpha != 1;
    if (half)
        glst.alpha *= 0.5f;
    for (Faces* mesh : {&footMesh, &headMesh}) {
        GLList_Phong list;
        mesh->draw(list, false);
    }
    if (half)
        glst.alpha *= 2;
}

bool Project::animate_colors(float dt, bool ignoreSelection, bool barEditing, bool ignoreHighlight)
{
    bool moving = false;
    const float matrixStep = animationT(dt, 0.45f, 0.25f);
    const float colorStep = animationT(dt, 0.2f, 0.25f);
    for (Obj& o : objects) {
        const quint32 target = o.targetColor(ignoreSelection, ignoreHighlight);
        moving |= follow(o.animMatrix, o.matrix, matrixStep, 0.005f, false);
        int c = int(o.displayColor);
        moving |= followRGB(c, int(target), colorStep, 18);
        o.displayColor = quint32(c);
    }
    for (SupportBar& bar : supportBars) {
        const quint32 target = bar.selected ? (barEditing ? 0xFF6040 : 0xDDFFFF) : supportBarColor;
        int c = int(bar.color);
        moving |= followRGB(c, int(target), colorStep, 18);
        bar.color = quint32(c);
    }
    return moving;
}

void Project::draw(char what, DrawStyle style, float alpha)
{
    if (what == 's') {
        glst.blendMode = style;
        glst.color = supportBarColor;
        glst.alpha = alpha;
        makeSupportFacesIfNeeded();
        supportFaces.draw(meshList(kSupportKey | quint64(quintptr(this) & 0xFFFFFFFFu), supportFaces), false);
        GL_CHECKED(glEnable, GL_POLYGON_OFFSET_FILL);
        GL_CHECKED(glPolygonOffset, -2.0f, -1.0f);
        for (SupportBar& bar : supportBars) {
            if (bar.color == supportBarColor)
                continue;
            glst.color = bar.color;
            bar.draw();
        }
        GL_CHECKED(glDisable, GL_POLYGON_OFFSET_FILL);
        return;
    }

    glst.blendMode = style;
    QVector<int> order(objects.size());
    std::iota(order.begin(), order.end(), 0);
    if (style == dsGhost) {
        // Nearest first, by an exchange sort: the see-through passes blend in this order.
        const V3f eye = glst.v.inverted().transformNoProj(V3f(0, 0, 0));
        auto distance = [&](int i) {
            const M44f& m = objects[i].animMatrix;
            return (V3f(m.e[12], m.e[13], m.e[14]) - eye).len();
        };
        for (int i = 0; i < order.size(); ++i)
            for (int j = i + 1; j < order.size(); ++j)
                if (distance(order[j]) < distance(order[i]))
                    std::swap(order[i], order[j]);
    }
    for (int index : qAsConst(order)) {
        Obj& o = objects[index];
        if ((what == 'p' && !o.selected) || (what == 'q' && o.selected) || o.hidden)
            continue;
        if (what != 'o' && what != 'p' && what != 'q' && what != 'a')
            raiseError("Project::draw() invalid 'what' parameter");
        const int passes = ghostPass && o.selected ? 2 : 1;
        for (int pass = 0; pass < passes; ++pass) {
            glst.pushMatrix('m');
            glst.m = (pass == 0 ? o.animMatrix : o.startMatrix) * glst.m;
            glst.color = o.displayColor & 0xFFFFFF;
            glst.alpha = alpha;
            // A mirroring matrix turns the winding: its front faces are the ones to cull.
            const bool mirrored = glst.m.determinant() < 0;
            const int draws = showBackFaces ? 2 : 1;
            for (int k = 0; k < draws; ++k) {
                if (mirrored != (k == 1))
                    GL_CHECKED(glCullFace, GL_FRONT);
                if (what == 'a') {
                    glst.alpha = 0.15f;
                    glst.blendMode = dsAddConstAlpha;
                    o.drawAABB();
                } else {
                    o.draw();
                }
            }
            GL_CHECKED(glCullFace, GL_BACK);
            glst.popMatrix('m');
        }
    }
}

void Project::drawTransformed(const M44f& m)
{
    QVector<M44f> saved;
    saved.reserve(objects.size());
    for (Obj& o : objects) {
        saved.append(o.animMatrix);
        o.animMatrix = o.animMatrix * m;
    }
    // Restored on errors too: the matrices are the objects' drawn state.
    struct Restore
    {
        QList<Obj>& objects;
        const QVector<M44f>& saved;
        ~Restore()
        {
            for (int i = 0; i < objects.size() && i < saved.size(); ++i)
                objects[i].animMatrix = saved[i];
        }
    } restore {objects, saved};
    draw('o', dsGhost, 0.9f);
}

void Project::drawOutside(const PrinterPreset& preset, float markWidth, float remainingAlpha)
{
    glst.outsideMarkWidth = markWidth;
    glst.remainingAlpha = remainingAlpha;
    setWorkArea(preset.getClippingBB(0));
    const int mode = glst.outsideMode;
    glst.blendMode = dsAlphaTwoSided;
    const QVector<TarnAABBox3> parts = parallelParts(objects, preset);
    const bool round = preset.circularPlatform;
    // As the bed rule has it: a mode that leaves head 1 no part of the bed, or a copy nearer than the heads stand,
    // makes no print at all; on a round bed head 2's copy must lie inside the circle too.
    const bool noPrint = preset.headOneHasNoPart() || preset.parallelCopyTooNear();
    const float copyShift = round && !parts.isEmpty() ? preset.parallelCopyShift() : 0;
    for (Obj& o : objects) {
        if (o.hidden)
            continue;
        auto mark = [&](const TarnAABBox3& area, int outsideMode) {
            glst.outsideMode = outsideMode;
            setWorkArea(area);
            glst.pushMatrix('m');
            glst.m = o.animMatrix * glst.m;
            o.draw();
            glst.popMatrix('m');
        };
        const TarnAABBox3 box = o.worldBB();
        // A copy that meets a part, or leaves the bed, spoils the whole object, however it lies in its box.
        if (noPrint || copyMeetsAny(box, parts, preset) || (copyShift != 0 && !insideRoundBed(o, preset, copyShift))) {
            mark(areaBeneath(box, markWidth), 1);
            continue;
        }
        const TarnAABBox3 area = preset.getClippingBB(o.toolHead);
        // On a round bed the circle is the bed's edge, and the part of it a mode leaves (or a head reaches) ends along
        // its edges that cross the circle: each marks what lies beyond it.
        const bool beyondArea = !(inside(box.min, area) && inside(box.max, area));
        if (round ? beyondArea && beyondAnInnerEdge(box, area, preset) : beyondArea)
            mark(area, 1);
        if (round && !insideRoundBed(o, preset))
            mark(circleArea(preset, area), 2);
    }
    glst.outsideMode = mode;
}

bool Project::copyMeetsAPart(int index, const PrinterPreset& preset)
{
    if (index < 0 || index >= objects.size() || objects[index].hidden)
        return false;
    return copyMeetsAny(objects[index].worldBB(), parallelParts(objects, preset), preset);
}
