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

void Pillar::setParams(const SlicerParams& p, const SliceScene& project)
{
    clearLine(hollowLine);
    clearLine(solidLine);
    if (!p.HasPillar)
        return;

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
        const int n = int(std::ceil(pi * p.PillarSize * 0.5f));
        for (int i = 0; i < n; ++i) {
            const float a = (float(i) / float(n)) * 2 * pi;
            ring.append(V2f(r * std::sin(a), r * std::cos(a)));
        }
    } else if (p.PillarShape == 1) {
        ring = {V2f(r, r), V2f(-r, r), V2f(-r, -r), V2f(r, -r)};
        s = float(double(s) * std::sqrt(2.0)); // rings step inwards along the diagonal
    }

    const float primeLength = p.FilamentDiameter * p.FilamentDiameter * p.PillarFilamentLength
        / (p.ExtrusionWidth * p.ExtrusionWidth * p.PillarExtrusionMult * p.LayerHeight);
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

void Pillar::getPosition(const SlicerParams& p, const SliceScene& project)
{
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    bool first = true;
    for (const SceneObject& o : project.objects) {
        const TarnAABBox3 bb = o.worldBB();
        const float x0 = std::min(bb.min.x, bb.max.x), x1 = std::max(bb.min.x, bb.max.x);
        const float z0 = std::min(bb.min.z, bb.max.z), z1 = std::max(bb.min.z, bb.max.z);
        if (first) {
            minX = x0, maxX = x1, minZ = z0, maxZ = z1;
            first = false;
        } else {
            minX = std::min(minX, x0), maxX = std::max(maxX, x1);
            minZ = std::min(minZ, z0), maxZ = std::max(maxZ, z1);
        }
    }
    const double d = double(p.PillarSize) * 0.5 + 3;
    const float midZ = (minZ + maxZ) / 2;
    const float midX = (minX + maxX) / 2;
    trans[0] = V2f(float(minX - d), midZ);
    trans[1] = V2f(float(maxX + d), midZ);
    // Beyond the edge nearer the bed centre's line, so the pillar stays on the bed.
    trans[2] = std::fabs(maxZ) > std::fabs(minZ) ? V2f(midX, float(minZ - d)) : V2f(midX, float(maxZ + d));
}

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
    pl.speedMult = hollowLine.speedMult;
    pl.widthMult = hollowLine.widthMult;
    const V2f t = getTrans(position);
    for (const V2f& q : (solid ? solidLine : hollowLine).p) {
        const V2f mm = q + t;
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
        path.push_front(std::move(pl));
    } else {
        path.push_back(std::move(pl));
    }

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
        QSet<int> heads {p.RaftHead, p.SkirtHead, p.BrimHead};
        for (const SceneObject& o : project->objects)
            heads.insert(o.head);
        if (heads.count() < 2)
            return r;
    }
    auto ring = [&](int position) {
        const PolyLine pl = pillar.getPolyLine(position);
        const int n = pl.p.count();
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
