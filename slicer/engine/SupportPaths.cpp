// Support paths, first half: the support-bar contour segments of a layer chained into polylines. Bodies
// chain only along one axis (bar sides are axis-parallel), so the parallel sides of one bar never join
// across; touch ends chain freely and close into rings.

#include "slicer/engine/Slicer.h"

#include "slicer/gcodegen/KOpt.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr float kExactHit = 1e-6f; // squared distance
constexpr float kAxisTol = 0.01f; // pixels

float dist2(const V2f& a, const V2f& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

void toPixels(Seg2fVect& segs, const Slicer& job)
{
    // An empty list is left untouched: a non-const walk would detach it, writing the vector's header,
    // which the support-mode output of layer 0 reads on every layer while other layers' masks run.
    if (segs.isEmpty())
        return;
    for (Seg2f& s : segs) {
        s.a = V2f((s.a.x - job.planeOrigin.x) / job.planeScale, (s.a.y - job.planeOrigin.y) / job.planeScale);
        s.b = V2f((s.b.x - job.planeOrigin.x) / job.planeScale, (s.b.y - job.planeOrigin.y) / job.planeScale);
    }
}

bool isHorizontal(const Seg2f& s) { return std::fabs(s.a.y - s.b.y) < kAxisTol; }
bool isVertical(const Seg2f& s) { return std::fabs(s.a.x - s.b.x) < kAxisTol; }

struct Join
{
    int seg = -1;
    bool fromFirst = false; // the segment's first point joins
    bool atEnd = false; // at the polyline's end (else its start)
};

// Adds the joining point and then the other point at the chosen end, smoothing after each.
void attach(PolyLine& pl, const Seg2f& s, const Join& j, float smooth)
{
    const V2f near = j.fromFirst ? s.a : s.b;
    const V2f far = j.fromFirst ? s.b : s.a;
    if (j.atEnd) {
        pl.p.push_back(near);
        pl.optimizeEnd(smooth);
        pl.p.push_back(far);
        pl.optimizeEnd(smooth);
    } else {
        pl.p.insert(pl.p.begin(), near);
        pl.optimizeStart(smooth);
        pl.p.insert(pl.p.begin(), far);
        pl.optimizeStart(smooth);
    }
    pl.invalidateIntersectData();
}

// The segments not chained yet, with their end points filed by square cells a little wider than the join
// distance e. A join within e can only come from the 3 x 3 cells around the polyline's end or start, so a
// search reads a few cells instead of the whole pool; the candidates are then tried in list order, the
// order of a full search of the pool, so ties resolve the same way and the chains come out unchanged. Only
// points within e can join (squared distance below e squared, the search's first bound), and the cells
// are 1.25 e wide, which covers float rounding of that test with room to spare.
class SegPool
{
public:
    SegPool(const Seg2fVect& list, float e)
        : taken(size_t(list.count()), 0)
        , left(list.count())
        , joins(e * e > 0) // zero, NaN or an underflowing join distance joins nothing
        , cell(1.25 * std::fabs(double(e)))
    {
        if (!joins)
            return;
        points.reserve(size_t(2 * list.count()));
        for (int i = 0; i < list.count(); ++i)
            for (const V2f& q : {list[i].a, list[i].b}) {
                qint64 cx, cy;
                if (cellOf(q, cx, cy))
                    points.push_back({key(cx, cy), i});
            }
        std::sort(points.begin(), points.end());
    }

    bool isEmpty() const { return left == 0; }

    // The first segment left in list order, taken out of the pool.
    int takeFirst()
    {
        while (taken[size_t(first)])
            ++first;
        remove(first);
        return first;
    }

    // Taken segments stay filed and are skipped when found.
    void remove(int i)
    {
        taken[size_t(i)] = 1;
        --left;
    }

    // Every segment left that has an end point within e of end or of start (and maybe a few farther),
    // ascending. A non-finite point is within e of nothing.
    void near(const V2f& end, const V2f& start, std::vector<int>& out) const
    {
        out.clear();
        if (!joins)
            return;
        for (const V2f& target : {end, start}) {
            qint64 cx, cy;
            if (!cellOf(target, cx, cy))
                continue;
            for (qint64 dx = -1; dx <= 1; ++dx)
                for (qint64 dy = -1; dy <= 1; ++dy) {
                    const Filed probe {key(cx + dx, cy + dy), -1};
                    for (auto it = std::lower_bound(points.begin(), points.end(), probe);
                         it != points.end() && it->key == probe.key; ++it)
                        if (!taken[size_t(it->seg)])
                            out.push_back(it->seg);
                }
        }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }

private:
    struct Filed
    {
        quint64 key;
        int seg;
        bool operator<(const Filed& o) const { return key != o.key ? key < o.key : seg < o.seg; }
    };

    // Cell coordinates, clamped so that far points share the border cells (clamping keeps neighbours
    // neighbours). An infinite cell (an infinite e) puts every finite point into one cell.
    bool cellOf(const V2f& q, qint64& cx, qint64& cy) const
    {
        if (!std::isfinite(q.x) || !std::isfinite(q.y))
            return false;
        constexpr double lim = 1 << 30;
        cx = qint64(std::clamp(std::floor(double(q.x) / cell), -lim, lim));
        cy = qint64(std::clamp(std::floor(double(q.y) / cell), -lim, lim));
        return true;
    }
    static quint64 key(qint64 cx, qint64 cy) { return (quint64(quint32(cx)) << 32) | quint32(cy); }

    std::vector<char> taken;
    std::vector<Filed> points; // end points by cell
    int first = 0;
    int left;
    bool joins;
    double cell;
};

PolyLine startPolyLine(const Seg2f& s, SegType type)
{
    PolyLine pl;
    pl.segType = type;
    pl.p.push_back(s.a);
    pl.p.push_back(s.b);
    return pl;
}
} // namespace

PolyLines Layer::buildSupporPolyLines(float e, const Slicer& job)
{
    toPixels(supportSegs, job);
    const Seg2fVect& segs = supportSegs;
    SegPool pool(segs, e);
    const float cross = e / 3;
    const float smooth = 0.03f * e;
    std::vector<int> near;
    PolyLines out;
    while (!pool.isEmpty()) {
        const Seg2f& first = segs[pool.takeFirst()];
        const bool horizontal = isHorizontal(first);
        const bool vertical = isVertical(first);
        PolyLine pl = startPolyLine(first, SegType::Support);
        if (horizontal || vertical) {
            for (;;) {
                float best = e * e;
                Join found;
                const V2f end = pl.p.back();
                const V2f start = pl.p.front();
                pool.near(end, start, near);
                for (const int i : near) {
                    const Seg2f& s = segs[i];
                    const bool segH = isHorizontal(s);
                    const bool segV = isVertical(s);
                    const struct
                    {
                        V2f q, target;
                        bool fromFirst, atEnd;
                    } joins[4] = {{s.a, end, true, true}, {s.a, start, true, false}, {s.b, end, false, true},
                        {s.b, start, false, false}};
                    for (const auto& jn : joins) {
                        const float dx = std::fabs(jn.q.x - jn.target.x);
                        const float dy = std::fabs(jn.q.y - jn.target.y);
                        bool ok = false;
                        if (horizontal) {
                            ok = segH && dy < cross;
                            if (!ok && vertical)
                                ok = segV && dx < cross;
                        } else {
                            ok = segV && dx < cross;
                        }
                        if (!ok)
                            continue;
                        const float d = dist2(jn.q, jn.target);
                        if (d < best) {
                            best = d;
                            found = {i, jn.fromFirst, jn.atEnd};
                            if (d < kExactHit)
                                break;
                        }
                    }
                }
                if (found.seg < 0)
                    break;
                attach(pl, segs[found.seg], found, smooth);
                pool.remove(found.seg);
            }
        }
        out.append(std::move(pl));
    }
    kOpt(out, 32, 32, 0, V2f(0, 0), true);
    return out;
}

PolyLines Layer::buildSupporTouchPolyLines(float e, const Slicer& job)
{
    toPixels(supportTouchSegs, job);
    const Seg2fVect& segs = supportTouchSegs;
    SegPool pool(segs, e);
    const float smooth = 0.03f * e;
    std::vector<int> near;
    PolyLines out;
    while (!pool.isEmpty()) {
        PolyLine pl = startPolyLine(segs[pool.takeFirst()], SegType::SupportTouch);
        for (;;) {
            float best = e * e;
            Join found;
            const V2f end = pl.p.back();
            const V2f start = pl.p.front();
            pool.near(end, start, near);
            for (const int i : near) {
                const Seg2f& s = segs[i];
                const float toEnd = dist2(s.b, end);
                const float toStart = dist2(s.b, start);
                const struct
                {
                    float d;
                    bool fromFirst, atEnd;
                } joins[3] = {{dist2(s.a, end), true, true}, {dist2(s.a, start), true, false},
                    {std::min(toEnd, toStart), false, toEnd <= toStart}};
                for (const auto& jn : joins)
                    if (jn.d < best) {
                        best = jn.d;
                        found = {i, jn.fromFirst, jn.atEnd};
                        if (jn.d < kExactHit)
                            break;
                    }
            }
            if (found.seg < 0)
                break;
            attach(pl, segs[found.seg], found, smooth);
            pool.remove(found.seg);
            if (pl.p.count() >= 3 && dist2(pl.p.back(), pl.p.front()) < kExactHit) {
                pl.p.back() = pl.p.front();
                pl.close();
                break;
            }
        }
        out.append(std::move(pl));
    }
    return out;
}

PolyLines Slicer::prepareSupportPath(Layer& layer) const
{
    return layer.buildSupporPolyLines(1.5f * minSupportBarThickness / planeScale, *this);
}

PolyLines Slicer::prepareTouchSupportPath(Layer& layer) const
{
    return layer.buildSupporTouchPolyLines(minSupportBarThickness / planeScale, *this);
}

void Slicer::supportSegsToPixels(Layer& layer) const
{
    toPixels(layer.supportSegs, *this);
    toPixels(layer.supportTouchSegs, *this);
}

Seg2fVect Slicer::pixelsToPlaneOf(const Slicer& other, const Seg2fVect& segs) const
{
    auto map = [&](const V2f& q) {
        const V2f mm = planeOrigin + q * planeScale;
        return V2f((mm.x - other.planeOrigin.x) / other.planeScale, (mm.y - other.planeOrigin.y) / other.planeScale);
    };
    Seg2fVect out;
    out.reserve(segs.count());
    for (const Seg2f& s : segs)
        out.append(Seg2f(map(s.a), map(s.b)));
    return out;
}

void Slicer::appendSegsToPolyLines(PolyLines& out, const Seg2fVect& segs, SegType type)
{
    for (const Seg2f& s : segs)
        out.append(startPolyLine(s, type));
}
