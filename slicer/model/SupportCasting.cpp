// Casting support bars against the objects of a project and the bed.

#include "slicer/model/Project.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kNudge = 0.001f; // ends are moved this far along the ray before tests
constexpr float kMinHeight = 0.1f;
constexpr float kTouch = 0.01f;
constexpr float kMaxSpread = 15;
constexpr float kTipLength = 0.4f;

struct CastHit
{
    bool hit = false;
    V3f point;
    V3f normal;
    int object = -1;
};

// The offsets of the four quad corners from their centre, in corner order.
void cornerOffsets(float thickness, V3f out[4])
{
    const float h = thickness / 2;
    out[0] = V3f(h, 0, h);
    out[1] = V3f(h, 0, -h);
    out[2] = V3f(-h, 0, -h);
    out[3] = V3f(-h, 0, h);
}

float span(const V3f quad[4], float end)
{
    float lo = end, hi = end;
    for (int i = 0; i < 4; ++i) {
        lo = std::min(lo, quad[i].y);
        hi = std::max(hi, quad[i].y);
    }
    return hi - lo;
}

// The spread checks shared by both casts.
bool contactsAcceptable(const V3f footQuad[4], const V3f& a, const V3f headQuad[4], const V3f& b)
{
    if (span(headQuad, b.y) > kMaxSpread || span(footQuad, a.y) > kMaxSpread)
        return false;
    float footHigh = a.y, headLow = b.y;
    for (int i = 0; i < 4; ++i) {
        footHigh = std::max(footHigh, footQuad[i].y);
        headLow = std::min(headLow, headQuad[i].y);
    }
    return footHigh <= headLow;
}

} // namespace

namespace {

// The nearest hit over all objects in list order; a later object wins only when strictly nearer.
CastHit castAll(QList<Obj>& objects, const V3f& start, const V3f& through)
{
    CastHit best;
    float bestDist = 1e30f;
    for (int i = 0; i < objects.size(); ++i) {
        V3f hit, normal;
        if (!objects[i].rayIntersect('o', start, through, hit, normal))
            continue;
        const float d = (hit - start).len();
        if (d < bestDist) {
            bestDist = d;
            best = {true, hit, normal, i};
        }
    }
    return best;
}

QList<Obj>::const_iterator ownerById(const QList<Obj>& objects, qint32 uid)
{
    for (auto it = objects.cbegin(); it != objects.cend(); ++it)
        if (it->uid == uid)
            return it;
    return QList<Obj>::const_iterator();
}

} // namespace

int Project::pointInsideObj(const V3f& p) const
{
    for (int i = 0; i < objects.size(); ++i)
        if (objects[i].pointInside(p))
            return i;
    return -1;
}

bool Project::castVerticalSupportBar(const V3f& point, const V3f& dir, float thickness, SupportBar& bar)
{
    if (std::fabs(dir.y) < 0.0001f)
        return false;
    const float s = dir.y < 0 ? -1.0f : 1.0f;
    const V3f start = point + V3f(0, kNudge * s, 0);
    if (pointInsideObj(start) >= 0)
        return false;
    const CastHit hit = castAll(objects, start, start + V3f(0, s, 0));
    if (hit.hit) {
        if (hit.normal.y * s >= 0)
            return false; // the face must face the ray
        if (pointInsideObj(hit.point - V3f(0, kNudge * s, 0)) >= 0)
            return false;
        bar.ownerId = objects[hit.object].uid;
        bar.ownerMatrix = objects[hit.object].matrix;
    } else if (bar.ownerId == -1) {
        return false; // a bar to the bed needs the caller to name its owner
    }
    const float endHeight = hit.hit ? hit.point.y : 0;
    if (std::fabs(point.y - endHeight) < kMinHeight)
        return false;

    V3f off[4];
    cornerOffsets(thickness, off);
    V3f footQuad[4], headQuad[4];
    V3f a, b;
    if (!hit.hit) {
        if (s > 0 || std::fabs(point.y) < kMinHeight)
            return false;
        const V3f base(point.x, 0, point.z);
        CastHit up[4];
        float top = point.y;
        for (int i = 0; i < 4; ++i) {
            footQuad[i] = base + off[i];
            up[i] = castAll(objects, footQuad[i], footQuad[i] + V3f(0, 1, 0));
            if (up[i].hit)
                top = std::max(top, up[i].point.y);
        }
        for (int i = 0; i < 4; ++i)
            headQuad[i] = up[i].hit ? up[i].point : V3f(footQuad[i].x, top, footQuad[i].z);
        a = base;
        b = point;
    } else {
        const bool pointLower = point.y < hit.point.y;
        const V3f lower = pointLower ? point : hit.point;
        const V3f upper = pointLower ? hit.point : point;
        const V3f mid = (lower + upper) * 0.5f;
        CastHit up[4], down[4];
        float top = upper.y, bottom = lower.y;
        for (int i = 0; i < 4; ++i) {
            const V3f c = mid + off[i];
            up[i] = castAll(objects, c, c + V3f(0, 1, 0));
            if (up[i].hit)
                top = std::max(top, up[i].point.y);
            down[i] = castAll(objects, c, c - V3f(0, 1, 0));
            if (down[i].hit)
                bottom = std::min(bottom, down[i].point.y);
        }
        for (int i = 0; i < 4; ++i) {
            const V3f c = mid + off[i];
            headQuad[i] = up[i].hit ? up[i].point : V3f(c.x, top, c.z);
            footQuad[i] = down[i].hit ? down[i].point : V3f(c.x, bottom, c.z);
        }
        a = lower;
        b = upper;
    }
    if (!contactsAcceptable(footQuad, a, headQuad, b))
        return false;
    bar = SupportBar(a, b, footQuad, headQuad, ownerById(objects, bar.ownerId), true, thickness, kTipLength, true);
    return true;
}

bool Project::castSupportBar(const V3f& p, const V3f& q, float thickness, SupportBar& bar, bool forceContacts)
{
    const V3f upper = p.y > q.y ? p : q;
    const V3f lower = p.y > q.y ? q : p;
    V3f footQuad[4], headQuad[4];
    if (std::fabs(upper.y - lower.y) <= 0.001f) {
        SupportBar::squareQuad(lower, thickness, footQuad);
        SupportBar::squareQuad(upper, thickness, headQuad);
        bar = SupportBar(
            lower, upper, footQuad, headQuad, ownerById(objects, bar.ownerId), false, thickness, kTipLength, false);
        return true;
    }
    const V3f d = (upper - lower).normalized(); // rise > 0.001 here
    const CastHit upHit = castAll(objects, upper - d * kNudge, upper + d);
    const bool upTouch = upHit.hit && (upHit.point - upper).len() < kTouch;
    const CastHit downHit = castAll(objects, lower + d * kNudge, lower - d);
    const bool downTouch = downHit.hit && (downHit.point - lower).len() < kTouch;
    if (bar.ownerId == -1) {
        const CastHit& from = upHit.hit ? upHit : downHit;
        if (from.hit) {
            bar.ownerId = objects[from.object].uid;
            bar.ownerMatrix = objects[from.object].matrix;
        }
    }

    V3f off[4];
    cornerOffsets(thickness, off);
    const V3f mid = (lower + upper) * 0.5f;
    const float rise = upper.y - lower.y;
    // The point at height y on the corner line through lower + o and upper + o.
    auto onCornerLine = [&](const V3f& o, float y) {
        const float t = (y - lower.y) / rise;
        return (lower + o) + ((upper + o) - (lower + o)) * t;
    };
    // A touching end's corners are cast from the middle along dir onto the model; a corner that
    // misses lies on its corner line at the height of the farthest hit (the highest going up, the
    // lowest going down). An end that does not touch keeps its square.
    auto endQuad = [&](bool touch, const V3f& end, const V3f& dir, bool up, V3f quad[4]) {
        if (!touch) {
            for (int i = 0; i < 4; ++i)
                quad[i] = end + off[i];
            return;
        }
        CastHit hits[4];
        float reach = end.y;
        for (int i = 0; i < 4; ++i) {
            hits[i] = castAll(objects, mid + off[i], mid + off[i] + dir);
            if (hits[i].hit)
                reach = up ? std::max(reach, hits[i].point.y) : std::min(reach, hits[i].point.y);
        }
        for (int i = 0; i < 4; ++i)
            quad[i] = hits[i].hit ? hits[i].point : onCornerLine(off[i], reach);
    };
    endQuad(upTouch, upper, d, true, headQuad);
    endQuad(downTouch, lower, -d, false, footQuad);
    bar = SupportBar(lower, upper, footQuad, headQuad, ownerById(objects, bar.ownerId), downTouch || forceContacts,
        thickness, upTouch || downTouch ? kTipLength : 0.0f, upTouch || forceContacts);
    // Judged on the quads as cast: the rebuild pulls far corners in, which would hide the spread.
    return contactsAcceptable(footQuad, lower, headQuad, upper);
}

bool Project::addVerticalSupportBar(const V3f& point, const V3f& dir, float thickness, QList<Obj>::const_iterator owner)
{
    SupportBar bar;
    if (owner != QList<Obj>::const_iterator()) {
        bar.ownerId = owner->uid;
        bar.ownerMatrix = owner->matrix;
    }
    if (!castVerticalSupportBar(point, dir, thickness, bar))
        return false;
    for (const SupportBar& other : supportBars)
        for (const V3f* end : {&bar.a, &bar.b})
            if (end->manhattan(other.a) < thickness || end->manhattan(other.b) < thickness)
                return false;
    supportBars.append(bar);
    supportFacesValid = false;
    return true;
}
