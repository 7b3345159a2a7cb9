// Placing objects on the bed and arranging them side by side. Arrangement works in the bed plane
// (x, z) on world boxes; every object that moves takes its support bars along.

#include "slicer/model/Project.h"

#include <cfloat>

namespace {

constexpr float arrangeMargin = 5; // mm between the boxes of arranged neighbours
// A spot derived at the margin from a box lands there only up to the rounding of the moves that take the object
// there (a box follows its object by shifts): a hundredth of a millimetre prints the same and keeps such a spot.
constexpr float arrangeMarginSlack = 0.01f;

bool boxesOverlap(const TarnAABBox3& p, const TarnAABBox3& q)
{
    return p.min.x <= q.max.x && q.min.x <= p.max.x && p.min.y <= q.max.y && q.min.y <= p.max.y && p.min.z <= q.max.z
        && q.min.z <= p.max.z;
}

// The boxes stand nearer than the margin in the bed plane at heights that meet (touching counts there, as for a
// collision). A spot at the margin from the box it was derived from may still crowd a third box, so every placed
// box is asked.
bool withinMargin(const TarnAABBox3& p, const TarnAABBox3& q)
{
    const float m = arrangeMargin - arrangeMarginSlack;
    return p.min.x < q.max.x + m && q.min.x < p.max.x + m && p.min.y <= q.max.y && q.min.y <= p.max.y
        && p.min.z < q.max.z + m && q.min.z < p.max.z + m;
}

// Eight spots beside the placed box for a box of w by l, right and left first, then front and back,
// then the corners.
void addCandidates(QVector<V2f>& out, const TarnAABBox3& q, float w, float l)
{
    const float cx = (q.min.x + q.max.x) / 2;
    const float cz = (q.min.z + q.max.z) / 2;
    const float e = (q.max.x - q.min.x) / 2 + w / 2 + arrangeMargin;
    const float f = (q.max.z - q.min.z) / 2 + l / 2 + arrangeMargin;
    out << V2f(cx + e, cz) << V2f(cx - e, cz) << V2f(cx, cz + f) << V2f(cx, cz - f) << V2f(cx + e, cz + f)
        << V2f(cx - e, cz - f) << V2f(cx + e, cz - f) << V2f(cx - e, cz + f);
}

// The spots beside every placed box, in the boxes' order, for a box of w by l.
QVector<V2f> candidatesAround(const QVector<TarnAABBox3>& placed, float w, float l)
{
    QVector<V2f> out;
    out.reserve(8 * placed.size());
    for (const TarnAABBox3& q : placed)
        addCandidates(out, q, w, l);
    return out;
}

// The world boxes of the objects of the list that are not in objs, in list order. They stay as they are while
// others are arranged around them, so they are read once.
QVector<TarnAABBox3> boxesOfOthers(QList<Obj>& objects, const QVector<QList<Obj>::iterator>& objs)
{
    QVector<TarnAABBox3> boxes;
    for (auto it = objects.begin(); it != objects.end(); ++it)
        if (!objs.contains(it))
            boxes.append(it->worldBB());
    return boxes;
}

// A box at b would stand nearer than the margin to one of the placed boxes.
bool crowdsAny(const TarnAABBox3& b, const QVector<TarnAABBox3>& placed)
{
    for (const TarnAABBox3& q : placed)
        if (withinMargin(b, q))
            return true;
    return false;
}

// The candidate nearest to centre that is not taken (the first of equals), or centre when all are.
template <class Taken> V2f nearestFree(const QVector<V2f>& candidates, const V2f& centre, Taken taken)
{
    V2f best = centre;
    float bestDistance = FLT_MAX;
    for (const V2f& c : candidates) {
        if (taken(c))
            continue;
        const float d = c.dist2(centre);
        if (d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

// The move that puts the middle of b over c in the bed plane.
V3f centringOffset(const TarnAABBox3& b, const V2f& c)
{
    return V3f(c.x - (b.min.x + b.max.x) / 2, 0, c.y - (b.min.z + b.max.z) / 2);
}

} // namespace

// ---- Obj ----

bool objCollision(Obj& a, Obj& b) { return boxesOverlap(a.worldBB(), b.worldBB()); }

V3f Obj::bottomCenter()
{
    const TarnAABBox3 b = worldBB();
    return V3f((b.min.x + b.max.x) / 2, b.min.y, (b.min.z + b.max.z) / 2);
}

void Obj::transformWithRestriction(const M44f& m)
{
    const M44f target = startMatrix * m;
    const V3f local = matrix.inverted().transformProj(bottomCenter());
    if (target.transformNoProj(local).len() < 1000)
        matrix = target;
}

namespace {

// A move by d that starts a new gesture (startMatrix follows); none for a zero d.
void shiftFromStart(Obj& o, const V3f& d)
{
    if (d == V3f(0, 0, 0))
        return;
    o.transformWithRestriction(mTranslation(d));
    o.startMatrix = o.matrix;
}

} // namespace

void Obj::reposition(const V3f& p) { shiftFromStart(*this, p - bottomCenter()); }

void Obj::placeAt(float x, float z)
{
    const V3f c = bottomCenter();
    shiftFromStart(*this, V3f(x - c.x, -c.y, z - c.z));
}

// ---- Project ----

void Project::translateAll(const V3f& d, bool selectedOnly)
{
    for (Obj& o : objects) {
        if (selectedOnly && !o.selected)
            continue;
        o.matrix.e[12] += d.x;
        o.matrix.e[13] += d.y;
        o.matrix.e[14] += d.z;
        updateSupportBars(o);
    }
}

void Project::centerAll()
{
    const V3f d = centringOffset(calcBounds(2), workareaCenter);
    if (d != V3f(0, 0, 0))
        translateAll(d, false);
}

void Project::centerSel()
{
    const V3f d = centringOffset(calcBounds(1), workareaCenter);
    if (d != V3f(0, 0, 0))
        translateAll(d, true);
}

void Project::setWorkareaCenter(const V2f& c)
{
    if (c != workareaCenter)
        translateAll(V3f(c.x - workareaCenter.x, 0, c.y - workareaCenter.y), false);
    workareaCenter = c;
}

void Project::realign(const QVector<QList<Obj>::iterator>& objs)
{
    for (Obj& o : objects)
        o.startMatrix = o.matrix;
    if (objs.isEmpty())
        return;
    QVector<TarnAABBox3> placed = boxesOfOthers(objects, objs);

    for (QList<Obj>::iterator o : objs) {
        const TarnAABBox3 ob = o->worldBB();
        const QVector<V2f> candidates = candidatesAround(placed, ob.max.x - ob.min.x, ob.max.z - ob.min.z);
        const V2f best = nearestFree(candidates, workareaCenter, [&](const V2f& c) {
            o->placeAt(c.x, c.y);
            return crowdsAny(o->worldBB(), placed);
        });
        o->placeAt(best.x, best.y);
        updateSupportBars(*o);
        placed.append(o->worldBB());
    }
}

void Project::realignGrouped(const QVector<QList<Obj>::iterator>& objs)
{
    if (objs.isEmpty())
        return;
    const QVector<TarnAABBox3> placed = boxesOfOthers(objects, objs);

    TarnAABBox3 g = objs.first()->worldBB();
    for (QList<Obj>::iterator o : objs) {
        const TarnAABBox3 b = o->worldBB();
        if (b.min == b.max)
            continue;
        g = g.united(b);
    }
    const float gcx = (g.min.x + g.max.x) / 2;
    const float gcz = (g.min.z + g.max.z) / 2;

    const QVector<V2f> candidates = candidatesAround(placed, g.max.x - g.min.x, g.max.z - g.min.z);
    const V2f best = nearestFree(candidates, workareaCenter,
        [&](const V2f& c) { return crowdsAny(g.translated(V3f(c.x - gcx, -g.min.y, c.y - gcz)), placed); });
    const V3f d(best.x - gcx, -g.min.y, best.y - gcz);
    if (d == V3f(0, 0, 0))
        return;
    for (QList<Obj>::iterator o : objs) {
        o->matrix.e[12] += d.x;
        o->matrix.e[13] += d.y;
        o->matrix.e[14] += d.z;
        updateSupportBars(*o);
    }
}

void Project::realignAll()
{
    QVector<QList<Obj>::iterator> all;
    for (auto it = objects.begin(); it != objects.end(); ++it)
        all.append(it);
    realign(all);
    centerAll();
}

void Project::realignLast()
{
    if (!objects.isEmpty())
        realign({objects.end() - 1});
}

void Project::realignSel()
{
    const QVector<QList<Obj>::iterator> sel = selection();
    if (sel.isEmpty())
        return;
    realign(sel);
    if (sel.size() == objects.size())
        centerAll();
}

void Project::realignSelGrouped()
{
    const QVector<QList<Obj>::iterator> sel = selection();
    if (!sel.isEmpty())
        realignGrouped(sel);
}

bool Project::hasCollision(QList<Obj>::iterator obj, const QVector<QList<Obj>::iterator>& others)
{
    for (QList<Obj>::iterator o : others)
        if (o != obj && objCollision(*obj, *o))
            return true;
    return false;
}

bool Project::hasCollision(int index, int last)
{
    if (index < 0 || index >= objects.size())
        return false;
    for (int j = 0; j <= last && j < objects.size(); ++j)
        if (j != index && objCollision(objects[index], objects[j]))
            return true;
    return false;
}
