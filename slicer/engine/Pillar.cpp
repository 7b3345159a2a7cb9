/*
 * Builds the prime pillar as rings running inwards, finds a place for it beside the objects and
 * adds it to a layer's tool path. setParams makes a solid and a hollow point list around the
 * origin, then calls getPosition for three possible centres; fitOnBed may move the centres in use,
 * so it has to run after setParams. getPolyLine shifts a list to one centre, in plane pixels for
 * appendPillar or in mm for getPillarSegs. Centres 0 and 1 are for separate pillars, centre 2 for
 * the single one used when HeadChangeStrategy is 2.
 */
#include "slicer/engine/Pillar.h"

#include "slicer/engine/SliceScene.h"
#include "slicer/engine/Slicer.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace {
void clearLine(PolyLine& line)
{
    line.p.clear();
    line.w.clear();
}

float lengthOf(const V2f& v) { return std::sqrt(v.x * v.x + v.y * v.y); }
} // namespace

// Fills both lists in one pass from the outside in: each ring is the outer one pulled towards the
// origin, and the rings follow each other in one continuous line. Without a pillar the lists are
// left empty and the centres are not computed.
void Pillar::setParams(const SlicerParams& p, const SliceScene& project)
{
    clearLine(hollowLine);
    clearLine(solidLine);
    if (!p.HasPillar)
        return;

    // Distance between rings; a density below 1 spreads them. Size 10, width 0.5, multiplier 1 and
    // density 1 give 0.5 mm and 5 / 0.5 = 10 rings.
    float s = p.ExtrusionWidth * p.PillarExtrusionMult / p.PillarDensity;
    const float ringCount = std::ceil((p.PillarSize / 2) / s);
    // Settings being edited may be nonsense for a moment (a zero width): such a pillar has no rings.
    loopCount = std::isfinite(ringCount) && ringCount > 0 && ringCount < 100000 ? int(ringCount) : 0;
    const int rings = loopCount;
    hollowLine.speedMult = p.PillarDrawMult;
    hollowLine.widthMult = p.PillarExtrusionMult;

    const float r = p.PillarSize / 2;
    QVector<V2f> ring;
    if (p.PillarShape == 0) {
        const float pi = 3.14159265358979f;
        // About one point per 2 mm of circumference: size 10 gives ceil(15.7) = 16 points.
        const int n = int(std::ceil(pi * p.PillarSize * 0.5f));
        for (int i = 0; i < n; ++i) {
            const float a = (float(i) / float(n)) * 2 * pi;
            ring.append(V2f(r * std::sin(a), r * std::cos(a)));
        }
    } else if (p.PillarShape == 1) {
        ring = {V2f(r, r), V2f(-r, r), V2f(-r, -r), V2f(r, -r)};
        // A corner lies r * sqrt(2) from the origin, so the longer step moves each side in by the
        // plain ring distance: with 0.5 mm, (5, 5) becomes (4.5, 4.5).
        s = float(double(s) * std::sqrt(2.0)); // rings step inwards along the diagonal
    }

    const float primeLength = p.FilamentDiameter * p.FilamentDiameter * p.PillarFilamentLength
        / (p.ExtrusionWidth * p.ExtrusionWidth * p.PillarExtrusionMult * p.LayerHeight);
    // Shortens q by the given length along its own direction; a point at the origin is returned as
    // it is, which avoids dividing by zero. Ring offsets stay below the point's distance because
    // the ring count is rounded up: the last of 10 rings is pulled in 4.5 of 5 mm.
    auto moved = [](const V2f& q, float by) {
        const float l = lengthOf(q);
        return l > 0 ? q * ((l - by) / l) : q;
    };

    bool hollowDone = false;
    for (int k = 0; k < rings; ++k) {
        const float offset = float(k) * s;
        for (const V2f& q : ring) {
            const V2f m = moved(q, offset);
            solidLine.p.append(m);
            if (!hollowDone)
                hollowLine.p.append(m);
        }
        // With PillarFill 1 the hollow line ends after the first whole ring that takes it beyond
        // primeLength, plus one point leading into the next ring. loopCount then drops to the
        // rings it has, while the loop goes on over rings to complete the solid line. With another
        // fill both lists get the same points.
        if (!hollowDone && p.PillarFill == 1 && hollowLine.len() > primeLength) {
            hollowDone = true;
            loopCount = k + 1;
            if (!ring.isEmpty())
                hollowLine.p.append(moved(ring.first(), float(k + 1) * s));
        }
    }
    hollowLine.invalidateIntersectData();
    solidLine.invalidateIntersectData();
    getPosition(p, project);
}

namespace {
// The objects' footprint in the bed plane (world x, z): all zero without objects.
TarnAABBox2 footprintOf(const SliceScene& project)
{
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    bool first = true;
    for (const SceneObject& o : project.objects) {
        const TarnAABBox3 bb = o.worldBB();
        const float x0 = std::min(bb.min.x, bb.max.x), x1 = std::max(bb.min.x, bb.max.x);
        const float z0 = std::min(bb.min.z, bb.max.z), z1 = std::max(bb.min.z, bb.max.z);
        // The first object sets the range instead of widening the zeros, which would pull the
        // origin into the footprint: an object from x = 20 to 40 has to give minX 20, not 0.
        if (first) {
            minX = x0, maxX = x1, minZ = z0, maxZ = z1;
            first = false;
        } else {
            minX = std::min(minX, x0), maxX = std::max(maxX, x1);
            minZ = std::min(minZ, z0), maxZ = std::max(maxZ, z1);
        }
    }
    return TarnAABBox2(V2f(minX, minZ), V2f(maxX, maxZ));
}

// Distance from the pillar centres to the objects' footprint.
double clearanceOf(const SlicerParams& p) { return double(p.PillarSize) * 0.5 + 3; }
} // namespace

// The y of each V2f is world z here. With size 10 the centres stand 8 mm out, which leaves 3 mm
// between pillar and footprint; objects from z = -10 to 40 put centre 2 at z = -18.
void Pillar::getPosition(const SlicerParams& p, const SliceScene& project)
{
    const TarnAABBox2 f = footprintOf(project);
    const float minX = f.min.x, minZ = f.min.y, maxX = f.max.x, maxZ = f.max.y;
    const double d = clearanceOf(p);
    const float midZ = (minZ + maxZ) / 2;
    const float midX = (minX + maxX) / 2;
    trans[0] = V2f(float(minX - d), midZ);
    trans[1] = V2f(float(maxX + d), midZ);
    // Beyond the edge nearer the bed centre's line, so the pillar stays on the bed.
    trans[2] = std::fabs(maxZ) > std::fabs(minZ) ? V2f(midX, float(minZ - d)) : V2f(midX, float(maxZ + d));
}

// Width of the first-layer aid beyond the pillar's edge. Only the first enabled one counts, in the
// order skirt, brim, raft.
float Pillar::aidMargin(const SlicerParams& p, const TarnAABBox2& all)
{
    const float w = p.ExtrusionWidth;
    // The skirt has at least its doubled minimum count of loops, more while their length falls short of its doubled
    // minimum length around the objects and pillars. Around the pillar it keeps half its offset: the pillar counts
    // as support, not as an object.
    if (p.SkirtEnable) {
        // Perimeter of the box grown by the offset on every side. A 100 by 50 box with offset 5
        // gives 340 mm, so a SkirtMinLength of 400 asks for ceil(800 / 340) = 3 loops.
        const float around = 2 * (all.max.x - all.min.x + all.max.y - all.min.y) + 8 * p.SkirtOffset;
        const float loops = std::max({float(2 * p.SkirtMinCount), std::ceil(2 * p.SkirtMinLength / around), 1.0f});
        return p.SkirtOffset / 2 + loops * w;
    }
    if (p.BrimEnable)
        return float(p.BrimCount + 1) * w;
    if (p.RaftEnable && !p.RaftOnlyUnderSupport)
        return p.RaftOffset + w;
    return 0;
}

// Room taken from the footprint to the outer edge of the aid around the pillar: size 10 with a 3
// mm margin needs 8 + 5 + 3 = 16 mm.
float Pillar::standOff(const SlicerParams& p, const TarnAABBox2& all)
{
    return float(clearanceOf(p)) + p.PillarSize / 2 + aidMargin(p, all);
}

// A pillar that fits stays where it is; otherwise it takes the nearest fitting place around the
// objects, and if there is none its centre is unchanged. Pillars are settled in turn, the second
// keeping clear of the first. The margin is worked out once, from the starting positions.
void Pillar::fitOnBed(const SlicerParams& p, const TarnAABBox3& bed, const SliceScene& project, float roundRadius)
{
    if (!p.HasPillar)
        return;
    const TarnAABBox2 f = footprintOf(project);
    const float d = float(clearanceOf(p));
    const float h = p.PillarSize / 2;
    const int strategy2 = p.HeadChangeStrategy == 2;
    // Indexes into trans; -1 marks an unused slot.
    const int used[2] = {strategy2 ? 2 : 0, strategy2 ? -1 : 1};

    // How far the first-layer aid reaches beyond the pillar, around the objects and the pillars where they stand.
    TarnAABBox2 all = f;
    for (int i : used)
        if (i >= 0) {
            all.min = V2f(std::min(all.min.x, trans[i].x - h), std::min(all.min.y, trans[i].y - h));
            all.max = V2f(std::max(all.max.x, trans[i].x + h), std::max(all.max.y, trans[i].y + h));
        }
    const float margin = aidMargin(p, all);
    const float reach = h + margin;
    const bool round = roundRadius > 0;
    auto fits = [&](const V2f& c) {
        // On a round bed the square's corner farthest from the centre.
        const float fx = std::fabs(c.x) + reach, fz = std::fabs(c.y) + reach;
        // The round test measures from (0, 0), so it relies on a round bed being centred on the
        // origin.
        return c.x - reach >= bed.min.x && c.x + reach <= bed.max.x && c.y - reach >= bed.min.z
            && c.y + reach <= bed.max.z && (!round || std::sqrt(fx * fx + fz * fz) <= roundRadius);
    };
    // Along an edge of the objects the pillar may slide to stay on the bed; it never moves towards them.
    auto slide = [&](float v, float lo, float hi) { return lo <= hi ? std::clamp(v, lo, hi) : v; };
    const float midX = (f.min.x + f.max.x) / 2, midZ = (f.min.y + f.max.y) / 2;
    const V2f beside[4] = {V2f(f.min.x - d, slide(midZ, bed.min.z + reach, bed.max.z - reach)),
        V2f(f.max.x + d, slide(midZ, bed.min.z + reach, bed.max.z - reach)),
        V2f(slide(midX, bed.min.x + reach, bed.max.x - reach), f.min.y - d),
        V2f(slide(midX, bed.min.x + reach, bed.max.x - reach), f.max.y + d)};
    // A round bed is widest through its centre: there a pillar beside the objects may still fit.
    const V2f besideCentre[4] = {V2f(f.min.x - d, slide(0, bed.min.z + reach, bed.max.z - reach)),
        V2f(f.max.x + d, slide(0, bed.min.z + reach, bed.max.z - reach)),
        V2f(slide(0, bed.min.x + reach, bed.max.x - reach), f.min.y - d),
        V2f(slide(0, bed.min.x + reach, bed.max.x - reach), f.max.y + d)};

    int placed = -1;
    for (int i : used) {
        if (i < 0)
            continue;
        const V2f other = placed >= 0 ? trans[placed] : V2f();
        auto apart = [&](const V2f& c) {
            // Distance on one axis is enough, since the pillars are treated as squares: size 10
            // needs 13 mm between centres, a gap of 3 mm.
            return placed < 0 || std::max(std::fabs(c.x - other.x), std::fabs(c.y - other.y)) >= 2 * h + 3;
        };
        if (!fits(trans[i]) || !apart(trans[i])) {
            float best = -1;
            V2f at = trans[i];
            for (int k = 0; k < (round ? 8 : 4); ++k) {
                const V2f c = k < 4 ? beside[k] : besideCentre[k - 4];
                const V2f delta = c - trans[i];
                const float dist = std::sqrt(delta.x * delta.x + delta.y * delta.y);
                // best is negative until a candidate passes; at equal distance the earlier one is
                // kept.
                if (fits(c) && apart(c) && (best < 0 || dist < best)) {
                    best = dist;
                    at = c;
                }
            }
            trans[i] = at;
        }
        placed = i;
    }
}

// Any position other than 0 and 1, such as the -1 passed for a shared pillar, selects centre 2.
V2f Pillar::getTrans(int position) const
{
    if (position == 1)
        return trans[1];
    if (position == 0)
        return trans[0];
    return trans[2];
}

PolyLine Pillar::getPolyLine(const Slicer& job, bool solid, int position) const
{
    PolyLine pl;
    pl.segType = SegType::Pillar;
    // The solid form takes its multipliers from hollowLine too, because setParams sets them only
    // there.
    pl.speedMult = hollowLine.speedMult;
    pl.widthMult = hollowLine.widthMult;
    const V2f t = getTrans(position);
    for (const V2f& q : (solid ? solidLine : hollowLine).p) {
        const V2f mm = q + t;
        // From bed mm to plane pixels: with origin -100 and scale 0.1, x = 20 becomes 1200.
        pl.p.append(V2f((mm.x - job.planeOrigin.x) / job.planeScale, (mm.y - job.planeOrigin.y) / job.planeScale));
        pl.optimizeEnd(0.5f);
    }
    return pl;
}

PolyLine Pillar::getPolyLine(int position) const
{
    PolyLine pl;
    pl.segType = SegType::Pillar;
    pl.speedMult = hollowLine.speedMult;
    pl.widthMult = hollowLine.widthMult;
    const V2f t = getTrans(position);
    for (const V2f& q : hollowLine.p)
        pl.p.append(q + t);
    return pl;
}

// The path has to hold the layer's other lines already, in order, because layer 0 looks at the
// head of the first one. The solid form covers the lowest layers: PillarSolidLayers = 3 means
// layers 0 to 2.
void Slicer::appendPillar(PolyLines& path, int layer, int head, bool both) const
{
    const SlicerParams& p = *params;
    if (!p.HasPillar)
        return;
    const bool solid = layer < p.PillarSolidLayers;
    const bool shared = p.HeadChangeStrategy == 2;
    const bool supportHead = preset->dualMode == 1 && currentHead == p.DualHeadSupportHead;

    auto make = [&](int position) {
        PolyLine pl = pillar.getPolyLine(*this, solid, position);
        pl.head = currentHead;
        if (supportHead)
            pl.speedMult *= p.SupportSpeedMult;
        return pl;
    };
    PolyLine pl = make(shared ? -1 : head);

    const bool splitOnFirstLayer = layer == 0 && !p.SkirtEnable && !p.BrimEnable && shared;
    if (splitOnFirstLayer && !path.empty() && path.front().head != currentHead) {
        // The layer starts with the other head: that head draws the second half first, the head in use
        // closes the ring at the end, so neither starts the print on a cold pillar.
        const float half = pl.len() * 0.5f;
        PolyLine firstHalf = pl;
        firstHalf.truncate(half);
        PolyLine secondHalf = pl.reversed();
        secondHalf.truncate(half);
        secondHalf = secondHalf.reversed();
        secondHalf.head = path.front().head;
        path.push_front(std::move(secondHalf));
        path.push_back(std::move(firstHalf));
    } else if (splitOnFirstLayer) {
        // No other head starts the layer, so the whole pillar goes ahead of its other lines.
        path.push_front(std::move(pl));
    } else {
        path.push_back(std::move(pl));
    }

    // make gives this second pillar currentHead as well, so the head in use raises the other
    // position too, without a head change.
    if (both && !shared)
        path.push_back(make(currentHead == 0 ? 1 : 0));
}

Seg2fVect Slicer::getPillarSegs() const
{
    const SlicerParams& p = *params;
    Seg2fVect r;
    if (!preset->dualExtruder || (preset->dualMode != 0 && preset->dualMode != 1) || !p.HasPillar)
        return r;
    if (preset->dualMode == 1 && project->supportBars.isEmpty())
        return r;
    if (preset->dualMode == 0) {
        // The aids' heads count whether or not the aids are enabled: all three on head 0 and one
        // object on head 1 make two heads.
        QSet<int> heads {p.RaftHead, p.SkirtHead, p.BrimHead};
        for (const SceneObject& o : project->objects)
            heads.insert(o.head);
        if (heads.count() < 2)
            return r;
    }
    auto ring = [&](int position) {
        const PolyLine pl = pillar.getPolyLine(position);
        const int n = pl.p.count();
        // The modulo closes the line from its last point back to the first. With no points the
        // body does not run, so there is no modulo by zero.
        for (int i = 0; i < n; ++i)
            r.append(Seg2f(pl.p[i], pl.p[(i + 1) % n]));
    };
    if (p.HeadChangeStrategy == 2) {
        ring(-1);
    } else {
        ring(0);
        ring(1);
    }
    return r;
}
