/*
 * Plans travel moves that follow island contours instead of cutting across them. The single-island
 * search collects where the straight line crosses the contours, replaces the stretches outside
 * them with runs of contour vertices, cuts out loops and falls back to the straight move when the
 * detour is too long. A move between two islands chains two such searches, the second starting
 * where the first left its island. The closing checks answer only whether a line hits a contour.
 */
#include "slicer/geometry/TravelRoute.h"

#include "common/values.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float largest = 3.4028235e38f;

PolyLine straightTravel(const V2f& a, const V2f& b)
{
    PolyLine t;
    t.segType = SegType::Travel;
    t.p.append(a);
    t.p.append(b);
    return t;
}

float openLength(const PolyLine& pl)
{
    float len = 0;
    for (int i = 1; i < pl.count(); ++i)
        len += pl.p[i].dist(pl.p[i - 1]);
    return len;
}

// The straight move replaces a routed one that grew to maxDetour times the straight length or more.
PolyLine giveUpIfLong(PolyLine routed, const V2f& a, const V2f& b, float maxDetour)
{
    const float len = openLength(routed);
    const float direct = b.dist(a);
    // With maxDetour 3 and a direct distance of 10, a route of 30 or more is dropped. The straight
    // move is then marked as crossing if the route was a real detour, since it cuts through what
    // the route went round.
    if (len >= maxDetour * direct) {
        PolyLine s = straightTravel(a, b);
        s.crossing = len > direct;
        return s;
    }
    return routed;
}

QVector<int> balancedPair(
    const PolyLine& P, int hSeg, const PolyLine& Q, int gSeg, const V2f& hPoint, const V2f& gPoint)
{
    // Each line starts at the vertex its descent reaches towards the other line's crossing point.
    // The two then take turns walking towards each other's current vertex until a round changes
    // nothing, which finds a close pair near the crossings, not necessarily the closest of all.
    int i = findShortcut(P, hSeg, gPoint);
    int j = findShortcut(Q, gSeg, hPoint);
    int pi = 0, pj = 0;
    // Each round only moves to vertices no farther than before; a cycle of equal distances is cut off.
    const int rounds = P.count() + Q.count() + 2;
    for (int r = 0; r < rounds; ++r) {
        if (i == pi && j == pj)
            break;
        pi = i;
        pj = j;
        i = findShortcut(P, i, Q.p[j]);
        j = findShortcut(Q, j, P.p[i]);
    }
    return {i, j};
}

int nearestOrDescent(const PolyLine& L, int seg, const V2f& q, IslandHoppingEnum hopping)
{
    return hopping == IslandHoppingEnum::Shortest ? findShortcut(L, q) : findShortcut(L, seg, q);
}

} // namespace

void removePathLoops(TarnDynamicArray<V2f>& pts)
{
    for (int i = 0; i < pts.count(); ++i) {
        int j = -1;
        for (int k = pts.count() - 1; k > i; --k)
            if (pts[k] == pts[i]) {
                j = k;
                break;
            }
        // Keeps the later copy and drops everything from the earlier one up to it: A, B, C, B, D
        // becomes A, B, D. Searching from the end removes the widest loop at once.
        if (j > i)
            pts.erase(pts.begin() + i, pts.begin() + j);
    }
}

bool segmentHitLessThan(const SegmentHit& a, const SegmentHit& b) { return a.dist < b.dist; }

QVector<int> findShortcut(const PolyLine& P, const PolyLine& Q)
{
    // These indices point at nothing in an empty line, so callers check the counts first.
    if (P.p.isEmpty() || Q.p.isEmpty())
        return {0, 0};
    int bi = 0, bj = 0;
    float best = largest;
    for (int i = 0; i < P.count(); ++i)
        for (int j = 0; j < Q.count(); ++j) {
            const float d = P.p[i].dist2(Q.p[j]);
            if (d < best) {
                best = d;
                bi = i;
                bj = j;
            }
        }
    return {bi, bj};
}

int findShortcut(const PolyLine& L, const V2f& q)
{
    int best = 0;
    float bestD = largest;
    for (int i = 0; i < L.count(); ++i) {
        const float d = L.p[i].dist2(q);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

int findShortcut(const PolyLine& L, int k, V2f q)
{
    const int n = L.count();
    if (n == 0)
        return 0;
    k = wrapIndex(k, n);
    auto d = [&](int v) { return L.p[v].dist(q); };
    int f = k;
    // Walks on while the next vertex is no farther, crossing runs of equal distance; s < n stops
    // it on a ring where all are equal. With distances 5, 4, 4, 3, 6 and k = 0 the forward walk
    // ends at 3, the backward walk stays at 0, and 3 is returned.
    for (int s = 0; s < n && d(f) >= d((f + 1) % n); ++s)
        f = (f + 1) % n;
    int g = k;
    for (int s = 0; s < n && d(g) >= d(g == 0 ? n - 1 : g - 1); ++s)
        g = g == 0 ? n - 1 : g - 1;
    return d(g) > d(f) ? f : g;
}

// Appends the vertices passed when walking the ring from segment from to segment to, the shorter
// way round; segment k runs from vertex k to k + 1. With 6 vertices, from = 1 and to = 4, the
// choice is 1, 0, 5 or 2, 3, 4. Equal segments add nothing.
bool collectSegs(const PolyLine& L, PolyLine& out, int from, int to)
{
    const int n = L.count();
    if (n == 0)
        return true;
    from = wrapIndex(from, n);
    to = wrapIndex(to, n);
    if (from == to)
        return true;
    TarnDynamicArray<V2f> back, fwd;
    for (int v = from; v != to; v = v == 0 ? n - 1 : v - 1)
        back.append(L.p[v]);
    for (int v = (from + 1) % n;; v = (v + 1) % n) {
        fwd.append(L.p[v]);
        if (v == to)
            break;
    }
    auto runLen = [](const TarnDynamicArray<V2f>& r) {
        float s = 0;
        for (int i = 1; i < r.count(); ++i)
            s += r[i].dist(r[i - 1]);
        return s;
    };
    const float lb = runLen(back), lf = runLen(fwd);
    const TarnDynamicArray<V2f>& run = lb < lf ? back : fwd;
    for (const V2f& v : run)
        out.p.append(v);
    return true;
}

PolyLine findPath(
    const QVector<PolyLines>* levels, V2f a, V2f b, float ext, bool avoid, float maxDetour, IslandHoppingEnum hopping)
{
    if (!levels || levels->isEmpty() || a == b)
        return straightTravel(a, b);
    const V2f dir = (b - a) / b.dist(a);
    // The search line reaches past both ends so that contours lying just beyond a or b are found
    // too.
    const V2f aExt = a - dir * (2 * ext);
    const V2f bExt = b + dir * (2 * ext);
    TarnDeque<SegmentHit> hits0;
    for (const PolyLine& pl : (*levels)[0])
        pl.collectSegmentHits(hits0, aExt, bExt);
    if (!avoid) {
        PolyLine s = straightTravel(a, b);
        s.crossing = !hits0.empty();
        return s;
    }
    if (hits0.empty())
        return straightTravel(a, b);
    std::sort(hits0.begin(), hits0.end(), segmentHitLessThan);

    PolyLine result;
    result.segType = SegType::Travel;
    result.routed = true;

    const PolyLines* W = &(*levels)[0];
    TarnDeque<SegmentHit> hits1;
    if (levels->size() >= 2) {
        for (const PolyLine& pl : (*levels)[1])
            pl.collectSegmentHits(hits1, aExt, bExt);
        W = &(*levels)[1];
        // Level 1 is followed only if the line crosses it at least as often as level 0; with 4
        // hits on level 0 and 2 on level 1, the route goes along level 0.
        if (hits1.size() < hits0.size()) {
            hits1 = hits0;
            W = &(*levels)[0];
        }
    } else {
        hits1 = hits0;
    }
    std::sort(hits1.begin(), hits1.end(), segmentHitLessThan);
    if (hits1.empty()) // level 1 crossed as often as level 0 means at least once; kept for safety
        return straightTravel(a, b);

    const V2f step = dir * 0.01f;
    auto append = [&result](const V2f& v) { result.p.append(v); };
    const TarnAABBox2 wBox = W->unionCrossingBox(); // W was just searched for crossings and stays as it is

    // When a starts outside the contours, the route joins at a vertex near a, provided that vertex
    // is closer than the first crossing. The end of the route mirrors this for b.
    if (hopping != IslandHoppingEnum::Straight && !W->pointInside(a + step, wBox)) {
        const SegmentHit& h = hits1.front();
        if (h.line && h.line->count() > 0) {
            const int k = nearestOrDescent(*h.line, h.segment, a, hopping);
            if (a.dist2(h.point) > a.dist2(h.line->p[k])) {
                append(h.line->p[k]);
                collectSegs(*h.line, result, k, h.segment);
            }
        }
    }
    for (size_t i = 0; i + 1 < hits1.size(); ++i) {
        const SegmentHit& h = hits1[i];
        const SegmentHit& g = hits1[i + 1];
        append(h.point);
        // A small step past the crossing tells which side the line continues on. Outside, the gap
        // to the next crossing is bridged along the contour if both hits share one, else by
        // hopping between two contours.
        const bool inside = W->pointInside(h.point + step, wBox);
        if (!inside && h.line && g.line) {
            if (h.line == g.line) {
                collectSegs(*h.line, result, h.segment, g.segment);
            } else if (hopping != IslandHoppingEnum::Straight && h.line->count() > 0 && g.line->count() > 0) {
                const QVector<int> ij = hopping == IslandHoppingEnum::Shortest
                    ? findShortcut(*h.line, *g.line)
                    : balancedPair(*h.line, h.segment, *g.line, g.segment, h.point, g.point);
                collectSegs(*h.line, result, h.segment, ij[0]);
                collectSegs(*g.line, result, ij[1], g.segment);
            }
        }
        append(g.point);
    }
    const SegmentHit& hl = hits1.back();
    if (hopping != IslandHoppingEnum::Straight && !W->pointInside(hl.point + step, wBox) && hl.line
        && hl.line->count() > 0) {
        const int k = nearestOrDescent(*hl.line, hl.segment, b, hopping);
        if (b.dist2(hl.point) > b.dist2(hl.line->p[k])) {
            collectSegs(*hl.line, result, hl.segment, k);
            append(hl.line->p[k]);
        }
    }
    result.p.insert(0, a);
    append(b);
    // Consecutive pairs add their shared crossing twice, and runs may double back; both go here,
    // after a and b are in place so that loops through them are cut as well.
    removePathLoops(result.p);
    return giveUpIfLong(result, a, b, maxDetour);
}

PolyLine findPath(Island* from, const QVector<PolyLine*>& others, Island* to, V2f a, V2f b, float ext, bool avoid,
    float maxDetour, IslandHoppingEnum hopping)
{
    if (!from && !to) {
        PolyLine s = straightTravel(a, b);
        for (const PolyLine* pl : others)
            if (pl && pl->checkIntersection(a, b)) {
                s.crossing = true;
                break;
            }
        return s;
    }
    if (from == to)
        return findPath(&from->loopLevels, a, b, ext, avoid, maxDetour, hopping);
    V2f A = a;
    PolyLine part1, part2;
    if (from && avoid) {
        part1 = findPath(&from->loopLevels, a, b, ext, avoid, maxDetour, hopping);
        // The point before b is where the first route leaves its island. If part1 is a, P, Q, b
        // and part2 is Q, R, b, dropping b from the first and Q from the second joins them as a,
        // P, Q, R, b.
        A = part1.p[part1.count() - 2];
    } else {
        part1 = straightTravel(a, b);
    }
    part2 = (to && avoid) ? findPath(&to->loopLevels, A, b, ext, avoid, maxDetour, hopping) : straightTravel(A, b);
    part1.p.removeLast();
    if (part1.hasWidths())
        part1.w.removeLast();
    part2.p.removeAt(0);
    if (part2.hasWidths())
        part2.w.removeAt(0);
    PolyLine combined;
    combined.segType = SegType::Travel;
    combined.append(part1);
    combined.append(part2);
    // Each half was measured only against its own straight line, so the joined route is checked
    // once more as a whole.
    return giveUpIfLong(combined, a, b, maxDetour);
}

bool checkPerimHits(PolyLines lines, V2f a, V2f b)
{
    for (const PolyLine& pl : lines) {
        TarnDeque<SegmentHit> hits;
        pl.collectSegmentHits(hits, a, b);
        if (!hits.empty())
            return true;
    }
    return false;
}

bool checkPerimHits(const Island* island, V2f a, V2f b)
{
    if (!island)
        return false;
    auto crossed = [&](const PolyLine* pl) {
        if (!pl)
            return false;
        TarnDeque<SegmentHit> hits;
        pl->collectSegmentHits(hits, a, b);
        return !hits.empty();
    };
    if (crossed(island->outline))
        return true;
    for (const PolyLine* h : island->holes)
        if (crossed(h))
            return true;
    return false;
}

bool checkIntersection(V2f a, V2f b, const PolyLine* line, const QVector<PolyLine*>& list, float width)
{
    if (width == 0) {
        if (line && line->checkIntersection(a, b))
            return true;
        for (const PolyLine* pl : list)
            if (pl && pl->checkIntersection(a, b))
                return true;
        return false;
    }
    const V2f v = b - a;
    const float k = 1.0f / v.len();
    const V2f u = (v.len() > 0 && k > 1.1920929e-7f) ? v * k : V2f(0, 0);
    // The offset lies width to either side, so a move from (0,0) to (10,0) with width 0.2 is
    // tested at y = 0.2 and y = -0.2. For a zero-length move u is zero and both tests fall on the
    // move itself.
    const V2f n = V2f(-u.y, u.x) * width;
    auto test = [&](const PolyLine* pl) {
        return pl && (pl->checkIntersection(a - n, b - n) || pl->checkIntersection(a + n, b + n));
    };
    if (test(line))
        return true;
    for (const PolyLine* pl : list)
        if (test(pl))
            return true;
    return false;
}
