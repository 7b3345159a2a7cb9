/*
 * Sorts a layer's boundaries and loops into islands, picks where each outermost loop starts, and
 * answers geometric questions about a finished island. prepareIslands splits the boundaries by the
 * sign of their area, peels off outlines from the inside out, and gives each the holes and loops
 * that lie in it. It then has prepareLeadInPosition score the vertices of the level-0 loops and
 * rotate them. The queries on Island work on the result: the perimeter tests read loopLevels[0],
 * the containment tests read outline and holes.
 */
#include "slicer/geometry/Island.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float farAway = 1e30f;

// The unit vector of the island code: a zero-length (or absurdly long) vector gives the zero vector.
template <bool B> TarnVector2T<float, B> guardedUnit(TarnVector2T<float, B> v)
{
    const float len = v.len();
    // Written as a negated test so that a NaN length also ends here.
    if (!(len > 0))
        return {0, 0};
    const float k = 1.0f / len;
    // k is 1 / len, so vectors longer than about 8.4 million units become zero.
    return k > 1.1920929e-7f ? v * k : TarnVector2T<float, B>(0, 0);
}

void refreshCache(const PolyLine& pl)
{
    // Staleness is judged by the number of points alone; moving points without changing their
    // number does not trigger a rebuild here.
    if (pl.intersectCount.load() != pl.count())
        pl.makeIntersectData();
}

V2f firstPointOf(const PolyLine& pl) { return pl.p.isEmpty() ? V2f(0, 0) : pl.p[0]; }

// The index below n of the polyline at(i) nearest to p, skipping null ones; -1 for none.
template <class At> int nearestIndex(int n, const V2f& p, At at)
{
    int best = -1;
    float bestDist = farAway;
    for (int i = 0; i < n; ++i) {
        const PolyLine* pl = at(i);
        if (!pl)
            continue;
        const float d = pl->distanceFromPoint(p);
        // The strict comparison keeps the lowest index on a tie. A NaN distance, or one of 1e30 or
        // more, is not chosen.
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

} // namespace

// ---- Island ----

PolyLine* Island::getNearestHole(const V2f& p)
{
    const int best = nearestIndex(holes.size(), p, [&](int i) { return holes[i]; });
    if (best < 0)
        return nullptr;
    // The hole leaves the list, so repeated calls hand out the holes one by one, each nearest to
    // the point then given, until null.
    return holes.takeAt(best);
}

bool Island::polyInsideIsland(const PolyLine& polyline) const
{
    if (!outline)
        return false;
    refreshCache(*outline);
    refreshCache(polyline);
    const TarnAABBox2& ob = outline->intersectBox;
    const TarnAABBox2& pb = polyline.intersectBox;
    if (pb.min.x < ob.min.x || pb.min.y < ob.min.y || pb.max.x > ob.max.x || pb.max.y > ob.max.y)
        return false;
    // Past the box test a single point decides, which relies on loops that do not cross the
    // outline or a hole.
    return pointInsideIsland(firstPointOf(polyline));
}

bool Island::pointInsideIsland(const V2f& p) const
{
    if (!outline || !outline->pointInside(p))
        return false;
    for (const PolyLine* h : holes)
        if (h && h->pointInside(p))
            return false;
    return true;
}

TarnDeque<SegmentHit> Island::intersectsPerimeter(const V2f& a, const V2f& b) const
{
    TarnDeque<SegmentHit> hits;
    if (loopLevels.isEmpty())
        return hits;
    for (const PolyLine& pl : loopLevels[0])
        pl.collectSegmentHits(hits, a, b);
    // A segment that starts on the perimeter reports its own start as a hit. The comparison is
    // exact, and at most one hit is removed.
    for (int i = hits.count() - 1; i >= 0; --i)
        if (hits[size_t(i)].point == a) {
            hits.erase(hits.begin() + i);
            break;
        }
    return hits;
}

void Island::clipSegment(V2f a, V2f& b, float margin) const
{
    const TarnDeque<SegmentHit> hits = intersectsPerimeter(a, b);
    if (hits.empty())
        return;
    V2f best = b;
    for (const SegmentHit& h : hits) {
        const float d = h.point.dist(a);
        if (d > 0.1f && d < best.dist(a))
            best = h.point;
    }
    const float full = b.dist(a);
    if (!(full > 0))
        return; // a zero-length segment has no direction to keep
    // Clamped at zero, so a margin larger than the distance collapses b onto a. With a = (0, 0), b
    // = (10, 0), a crossing at x = 6 and margin 1, L is 5 and b becomes (5, 0).
    const float L = std::max(0.0f, best.dist(a) - margin);
    b = a + (b - a) * (L / full);
}

PolyLine Island::pseudoPolyLine()
{
    PolyLine r;
    if (paths.isEmpty())
        return r;
    const PolyLine& first = paths.front();
    const PolyLine& last = paths.back();
    r.p.append(firstPointOf(first));
    r.p.append(last.p.isEmpty() ? V2f(0, 0) : last.p.last());
    // A raw pointer to this island: the result must not be used after the island is moved or
    // destroyed.
    r.island = this;
    // The two ends come from different paths, so they must not be swapped.
    r.reversible = false;
    return r;
}

int Islands::findNearest(const V2f& p) const
{
    return nearestIndex(size(), p, [&](int i) { return at(i).outline; });
}

// ---- Scoring ----

float cornerGoodNess(TarnVector2T<float, true> a, TarnVector2T<float, true> b)
{
    const float d = a.dot(b);
    const float c = a.cross(b);
    // On a straight run the two directions are opposite, d is -1 and both branches give 0. At a
    // right angle d is 0, giving 0.125 for c < 0 (convex) and 0.25 otherwise.
    return c < 0 ? (d + 1) * 0.125f : (2 * d + 2) * 0.125f;
}

float nearestDistFromPoints(const V2f& p, const TarnDynamicArray<V2f>& points, float r)
{
    if (points.isEmpty())
        return 1;
    if (!(r > 0))
        return 0; // no nearness radius: nothing counts as near
    // Starting at r * r caps the distance, so points beyond r score exactly 0. With r = 6 and the
    // nearest point 3 away the result is 1 - 3 / 6 = 0.5.
    float m = r * r;
    for (const V2f& q : points)
        m = std::min(m, p.dist2(q));
    return 1 - std::sqrt(m) / r;
}

V2f calcDirVect(const PolyLine& polyline, int i, int dir)
{
    const int n = polyline.count();
    if (n == 0 || i < 0 || i >= n)
        return {0, 0};
    // A polyline of one point is its own neighbour, which yields the zero vector.
    const int j = dir >= 1 ? (i + 1) % n : (i == 0 ? n - 1 : i - 1);
    return guardedUnit(polyline.p[j] - polyline.p[i]);
}

void prepareLeadInPosition(PolyLine& polyline, bool, float dist, V2f dir, const float* weights,
    const TarnDynamicArray<V2f>& previousStartPoints, TarnDynamicArray<V2f>& startPoints, bool reverse)
{
    const int n = polyline.count();
    if (n < 1)
        return;
    const float zero[4] = {0, 0, 0, 0};
    const float* wt = weights ? weights : zero;
    const TarnDynamicArray<V2f>& p = polyline.p;
    const TarnDynamicArray<float>& w = polyline.w;
    const int m = w.count();

    float lo = farAway, hi = -farAway;
    for (const V2f& v : p) {
        const float d = v.dot(dir);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    // When all vertices project to the same value, 1 avoids dividing zero by zero in the position
    // term.
    const float range = lo == hi ? 1.0f : hi - lo;

    auto nominal = [&w, m](int idx) { return idx >= 0 && idx < m && std::fabs(w[idx] - 1.0f) < 0.001f; };

    int winner = -1;
    float best = -farAway;
    for (int j = 0; j < n; ++j) {
        const int prev = j == 0 ? n - 1 : j - 1;
        const int next = j == n - 1 ? 0 : j + 1;
        const TarnVector2T<float, true> a
            = guardedUnit(TarnVector2T<float, true>(p[next].x - p[j].x, p[next].y - p[j].y));
        const TarnVector2T<float, true> b
            = guardedUnit(TarnVector2T<float, true>(p[prev].x - p[j].x, p[prev].y - p[j].y));
        float score = 0;
        if (wt[0] != 0) {
            // a - b runs roughly along the loop; turned a quarter clockwise it points outwards on
            // a counter-clockwise loop. The next line maps its dot product with dir from -1..1 to
            // 0..1.
            const V2f nrm = guardedUnit(V2f(a.y - b.y, b.x - a.x));
            score += wt[0] * (0.5f * nrm.dot(dir) + 0.5f);
        }
        if (wt[1] != 0)
            score += wt[1] * (p[j].dot(dir) - lo) / range;
        if (wt[2] != 0)
            score += wt[2] * cornerGoodNess(b, a);
        if (wt[3] != 0)
            score += wt[3] * nearestDistFromPoints(p[j], previousStartPoints, 3 * dist);
        if (m > 0) {
            // Adds one point each for the previous, own and next w being about 1, up to 3 in
            // total. These points are not scaled by weights, so they count even when weights is
            // null.
            score += nominal((j == 0 ? m : j) - 1);
            score += nominal(j);
            score += nominal((j + 1) % m);
        }
        // Ties go to the earliest vertex. A NaN score never wins, so the fallback to vertex 0
        // below is needed when every score is NaN.
        if (score > best) {
            best = score;
            winner = j;
        }
    }
    if (winner < 0)
        winner = 0;
    // p and w refer to members of polyline, so the scores must be finished before this assignment.
    polyline = polyline.rotatedCopy(winner, reverse);
    startPoints.append(polyline.p[0]);
}

// ---- Grouping ----

Islands prepareIslands(PolyLines& boundaries, Loops& loops, int levels, bool winding, V2f dir, const float* weights,
    float dist, TarnDynamicArray<V2f>& startPoints, int)
{
    // Level 0 is accessed unconditionally below, so at least one level must exist.
    levels = std::max(1, levels);
    QVector<PolyLine*> outlines, holeList;
    for (PolyLine& pl : boundaries) {
        const float area = pl.area();
        pl.hole = area < 0 || std::isnan(area);
        (area >= 0 ? outlines : holeList).append(&pl);
    }

    Islands result;
    TarnDynamicArray<V2f> local;
    // Set after a pass that made no island, for example when two identical outlines each contain
    // the other's first point. The next pass then accepts outlines untested, which guarantees that
    // the loop ends; its first island takes all remaining holes and the loops of the levels
    // handled.
    bool skipTests = false;
    auto growLoops = [&loops](int entries) {
        if (loops.count() < entries)
            loops.resize(size_t(entries));
    };

    while (!outlines.isEmpty()) {
        int made = 0;
        for (int idx = outlines.size() - 1; idx >= 0; --idx) {
            PolyLine* cand = outlines[idx];
            if (!skipTests) {
                // An outline waits while it still contains another one, so that holes and loops
                // reach the innermost outline around them.
                bool containsOther = false;
                for (int o = outlines.size() - 1; o >= 0 && !containsOther; --o)
                    if (o != idx && !outlines[o]->p.isEmpty() && cand->pointInside(outlines[o]->p[0]))
                        containsOther = true;
                if (containsOther)
                    continue;
            }
            Island island;
            island.outline = cand;
            cand->id = 0;
            outlines.removeAt(idx);
            ++made;

            for (int h = holeList.size() - 1; h >= 0; --h) {
                PolyLine* hole = holeList[h];
                // The first vertex with w exactly 1 is preferred as the test point; without one
                // the first point serves.
                V2f test = firstPointOf(*hole);
                for (int k = 0; k < hole->w.count() && k < hole->count(); ++k)
                    if (hole->w[k] == 1.0f) {
                        test = hole->p[k];
                        break;
                    }
                if (skipTests || cand->pointInside(test)) {
                    island.holes.append(hole);
                    hole->id = island.holes.size();
                    holeList.removeAt(h);
                }
            }

            island.loopLevels.resize(levels);
            for (int L = levels; L >= 1; --L) {
                growLoops(L);
                PolyLines& entry = loops[size_t(L - 1)];
                for (int k = entry.count() - 1; k >= 0; --k) {
                    PolyLine& loop = entry[size_t(k)];
                    if (!skipTests && !island.polyInsideIsland(loop))
                        continue;
                    const float area = loop.area();
                    loop.hole = area < 0 || std::isnan(area);
                    // Walking backwards, this puts holes in front in their old order and the
                    // others behind in reverse: H1, O1, H2, O2 becomes H1, H2, O2, O1.
                    if (area >= 0)
                        island.loopLevels[L - 1].push_back(loop);
                    else
                        island.loopLevels[L - 1].push_front(loop);
                    entry.erase(entry.begin() + k);
                }
            }
            // New starts go to local, so every island is scored against the previous layer's
            // points only. Reversing where hole == winding gives all these loops one direction:
            // with winding true the holes are reversed, with false the others.
            for (PolyLine& pl : island.loopLevels[0])
                prepareLeadInPosition(pl, false, dist, dir, weights, startPoints, local, pl.hole == winding);
            for (int L = 1; L < levels; ++L)
                island.loopLevels[L].setWinding(winding);
            result.append(island);
        }
        skipTests = made == 0;
    }

    // Leftovers go to the last island made; without any island they stay where they are.
    if (!result.isEmpty()) {
        Island& last = result.last();
        for (PolyLine* hole : holeList)
            last.holes.append(hole);
        for (int step = 0; step < levels; ++step) {
            const int j = step + 1 < levels ? step + 1 : 0; // levels 1 .. levels - 1, then 0
            growLoops(j + 1);
            PolyLines& entry = loops[size_t(j)];
            for (PolyLine& loop : entry)
                last.loopLevels[j].push_back(std::move(loop));
            entry.clear();
        }
    }
    startPoints = local;
    return result;
}
