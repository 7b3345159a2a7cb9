#include "slicer/polygon/ThinWall.h"

#include "common/utils.h"
#include "slicer/geometry/PolyLines.h"
#include "slicer/geometry/ScratchPool.h"
#include "slicer/geometry/SegGeom.h"
#include "slicer/polygon/PolySimplify.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <new>
#include <type_traits>
#include <vector>

// The list's blocks hand out points without ever running a destructor.
static_assert(std::is_trivially_destructible<LFPoint>::value, "LFPoint blocks are released as raw storage");
static_assert(alignof(LFPoint) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "LFPoint blocks are plain new[] storage");

// ---- LFPointList ----

LFPoint* LFPointList::firstHair(const LFPointList& l)
{
    LFPoint* h = l.first;
    if (!h)
        return nullptr;
    LFPoint* p = h;
    do {
        if (p->hair)
            return p;
        p = p->next;
    } while (p != h);
    return nullptr;
}

LFPoint* LFPointList::nextHair(const LFPoint* p)
{
    for (LFPoint* q = p->next;; q = q->next) {
        if (q->hair)
            return q;
        if (q == p)
            return nullptr;
    }
}

void LFPointList::nextBlock()
{
    const size_t next = blocks.empty() ? 0 : current + 1;
    if (next == blocks.size())
        blocks.push_back(std::unique_ptr<unsigned char[]>(new unsigned char[blockCapacity(next) * sizeof(LFPoint)]));
    current = next;
    blockUsed = 0;
}

void LFPointList::clear()
{
    first = nullptr;
    count = 0;
    current = blockUsed = 0;
}

void LFPointList::clearKeeping(size_t maxBlocks)
{
    clear();
    if (blocks.size() > maxBlocks)
        blocks.resize(maxBlocks);
}

void LFPointList::freeAll()
{
    clear();
    blocks.clear();
}

// ---- PolyReconstruct ----

PolyReconstruct::PolyReconstruct(LFPointList* l, float w)
    : list(l)
    , halfW(0.5f * w)
    , invHalfW(2.0f / w)
    , maxGap(1.5f * std::fabs(w))
{
}

void PolyReconstruct::unlink(LFPoint* p)
{
    if (p->next == p) {
        list->first = nullptr;
    } else {
        p->prev->next = p->next;
        p->next->prev = p->prev;
        if (list->first == p)
            list->first = p->next;
    }
    --list->count;
}

bool PolyReconstruct::removeSelection()
{
    bool any = false;
    if (list->first && !selection.isEmpty()) {
        const uint64_t n = list->count;
        LFPoint* p = list->first;
        for (uint64_t i = 0; i < n && list->first; ++i) {
            LFPoint* nx = p->next;
            if (selection.contains(p)) {
                unlink(p);
                any = true;
            }
            p = nx;
        }
    }
    selection.clear();
    return any;
}

void PolyReconstruct::doReconstruct(SegType st, PolyLines* paths, PolyLines* inside, PolyLines* innerHair, int)
{
    if (!list->first || list->count == 0) {
        if (paths)
            paths->clear();
        if (inside)
            inside->clear();
        return;
    }
    removeTooBigLFPoints();
    for (int i = 0; i < 5; ++i)
        if (!removeCombined())
            break;
    removeIntersectingOffsetVectors();
    intersectAdjacentLFPoints();
    if (paths) {
        *paths = extractPathPolylines(st, AllPoints);
        connectInsidePolyLines(*paths);
    }
    if (inside) {
        *inside = extractInsidePolylines(st);
        connectInsidePolyLines(*inside);
    }
    if (innerHair) {
        *innerHair = extractPathPolylines(SegType::InnerHair, HairOnly);
        connectInsidePolyLines(*innerHair);
    }
}

bool PolyReconstruct::removeTooBigLFPoints()
{
    if (!list->first)
        return false;
    LFPoint* x = list->first;
    for (uint64_t i = 0; i < list->count; ++i, x = x->next) {
        if (!x->hair || x->exempt || !x->rec)
            continue;
        const float t = (0.8f * x->radius) * (0.8f * x->radius);
        OffsRec* fwd = x->rec;
        OffsRec* back = x->rec;
        bool hit = false;
        auto test = [&](const OffsRec* v) {
            if (segmentPointDistance2_prec(v->offsPt, v->next->offsPt, x->pt) < t)
                hit = true;
        };
        test(fwd);
        for (int k = 0; k < 4 && !hit; ++k) {
            fwd = fwd->next;
            back = back->prev;
            test(fwd);
            test(back);
        }
        if (hit)
            selection.insert(x);
    }
    return removeSelection();
}

bool PolyReconstruct::removeCombined()
{
    if (list->count <= 1) {
        list->clear();
        return false;
    }
    const float g = std::fabs(2 * halfW);
    bool any = false;
    LFPoint* x = list->first;
    for (uint64_t visited = 0; visited < list->count && list->first; ++visited) {
        LFPoint* p = x->prev;
        LFPoint* n = x->next;
        const bool lone = x->hair && !p->hair && !n->hair;
        const bool uGap = n->u - x->u > g && x->u - p->u > g;
        const bool ptGap = (x->pt - n->pt).len2() > g * g && (p->pt - x->pt).len2() > g * g;
        if (lone || uGap || ptGap) {
            unlink(x);
            any = true;
        }
        x = n;
    }
    return any;
}

namespace {
// The working arrays of the offset-vector test, kept between calls in a pool shared by the threads:
// allocating them fresh for every outline cost more than the test (the larger ones come straight from the
// kernel, page by page). What a call leaves beyond trimAbove bytes is given back, so a kept set holds at
// most that much after the largest layer.
struct OffsetVectorScratch
{
    struct Box
    {
        int x0, y0, x1, y1;
    };
    // What the pair test reads of a point, packed with its cells: the candidates of a cell are looked at far
    // more often than the points are, and reaching them through the sample records (or through two arrays)
    // missed the cache on most of them.
    struct Vector
    {
        V2f base, pt;
        int32_t dirId;
        Box box;
    };
    std::vector<LFPoint*> pts;
    std::vector<Vector> vectors;
    std::vector<int> cellStart, members, fill;
    std::vector<char> crossed; // per point: how its vector crosses others (hairs are never marked)

    static constexpr size_t trimAbove = size_t(8) << 20;

    static void trim(OffsetVectorScratch& s)
    {
        const size_t bytes = s.pts.capacity() * sizeof(LFPoint*) + s.vectors.capacity() * sizeof(Vector)
            + (s.cellStart.capacity() + s.members.capacity() + s.fill.capacity()) * sizeof(int) + s.crossed.capacity();
        if (bytes > trimAbove)
            s = OffsetVectorScratch();
    }
};

ScratchPool<OffsetVectorScratch>& offsetVectorPool()
{
    static auto* pool = new ScratchPool<OffsetVectorScratch>(keptScratchObjects);
    return *pool;
}

// Crossing vectors only tell that two points came near each other: the one that keeps its distance from
// the other's edge is a sound point of the loop. Where notches crowd an outline, taking both away left
// stretches without a point, and the loop fell apart into slivers.
// Crossings are rare among the pairs tested: the edges are read from the points only for them.
bool entersBandOf(const LFPoint* x, const LFPoint* y)
{
    if (!y->rec)
        return true;
    const float r = 0.99f * x->radius;
    return segmentPointDistance2_prec(y->rec->offsPt, y->rec->next->offsPt, x->pt) < r * r;
}

// What a point's crossings say of it: the worst one counts.
constexpr char uncrossed = 0, keepsDistance = 1, tooNear = 2;

// A point that keeps its distance goes with its crossing partner, as a point near a corner of the loop
// does. Where that leaves stretches of a chain without points longer than the path walks step over, the
// walks cut the chain into pieces (its end cuts it too), and the join closes a piece on itself when its own
// start lies nearer than the next piece's: slivers instead of the loop. Such a chain keeps those points in
// its gaps. The points come chain after chain, each in u order.
void keepPointsThatBridgeGaps(const std::vector<LFPoint*>& pts, std::vector<char>& crossed, float maxGap)
{
    struct Gap
    {
        size_t from, to; // the points between two kept ones
    };
    std::vector<Gap> gaps;
    for (size_t s = 0; s < pts.size();) {
        size_t e = s + 1;
        while (e < pts.size() && pts[e]->ringId == pts[s]->ringId)
            ++e;
        gaps.clear();
        size_t firstKept = e, last = e;
        for (size_t k = s; k < e; ++k) {
            if (crossed[k] != uncrossed)
                continue;
            if (firstKept == e)
                firstKept = k;
            else if (pts[k]->u - pts[last]->u > maxGap)
                gaps.push_back({last + 1, k});
            last = k;
        }
        bool broken = false;
        if (firstKept == e) {
            broken = pts[e - 1]->u - pts[s]->u > maxGap; // nothing would be left of the loop
            gaps.push_back({s, e});
        } else if (!gaps.empty()) {
            // Piece i runs from the point after gap i-1 (the first kept point for i = 0) to the point before
            // gap i (the last kept point for the last piece); the last piece's next is the first. A piece of
            // one point is dropped by the walks whatever follows.
            const size_t pieces = gaps.size() + 1;
            auto startOf = [&](size_t i) { return i == 0 ? firstKept : gaps[i - 1].to; };
            auto endOf = [&](size_t i) { return i + 1 == pieces ? last : gaps[i].from - 1; };
            for (size_t i = 0; i < pieces && !broken; ++i) {
                const size_t a = startOf(i), b = endOf(i);
                if (a == b)
                    continue;
                const V2f end = pts[b]->pt;
                broken = (end - pts[a]->pt).len2() <= (end - pts[startOf((i + 1) % pieces)]->pt).len2();
            }
            // The chain's ends meet: the stretch from its last kept point round to its first one.
            if ((pts[e - 1]->u - pts[last]->u) + (pts[firstKept]->u - pts[s]->u) > maxGap) {
                gaps.push_back({last + 1, e});
                gaps.push_back({s, firstKept});
            }
        }
        if (broken)
            for (const Gap& g : gaps)
                for (size_t k = g.from; k < g.to; ++k)
                    if (crossed[k] == keepsDistance)
                        crossed[k] = uncrossed;
        s = e;
    }
}

int cellIndex(float v, int n)
{
    if (!(v > 0))
        return 0;
    if (v >= float(n - 1))
        return n - 1;
    return int(v);
}
} // namespace

bool PolyReconstruct::removeIntersectingOffsetVectors()
{
    if (!list->first)
        return false;
    ScratchLease<OffsetVectorScratch> lease(offsetVectorPool(), OffsetVectorScratch::trim);
    OffsetVectorScratch& scratch = *lease;
    std::vector<LFPoint*>& pts = scratch.pts;
    pts.clear();
    pts.reserve(size_t(list->count));
    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    LFPoint* x = list->first;
    for (uint64_t i = 0; i < list->count; ++i, x = x->next) {
        pts.push_back(x);
        if (std::isfinite(x->pt.x) && std::isfinite(x->pt.y)) {
            minX = std::min(minX, x->pt.x);
            minY = std::min(minY, x->pt.y);
            maxX = std::max(maxX, x->pt.x);
            maxY = std::max(maxY, x->pt.y);
        }
    }
    if (minX > maxX)
        minX = minY = maxX = maxY = 0;
    const double hw = std::fabs(double(halfW));
    // Cells about as large as the longest offset vector: a larger cell only adds pairs whose boxes are
    // apart, which cannot cross.
    double cell = 4 * hw;
    const double spanX = double(maxX) - minX + 8 * hw, spanY = double(maxY) - minY;
    // The grid only speeds up the pair search; a cell grown for a degenerate width or a huge
    // spread finds the same pairs.
    const double maxCells = 1 << 22;
    if (!(cell > 0) || !std::isfinite(cell))
        cell = std::max({spanX, spanY, 1.0});
    if ((spanX / cell + 2) * (spanY / cell + 2) > maxCells)
        cell = std::max(spanX, spanY) / 1024 + 1e-9;
    const double ox = minX - 4 * hw, oy = minY;
    const double nxD = std::ceil(spanX / cell) + 1, nyD = std::ceil(spanY / cell) + 1;
    // Spans beyond the float range: one cell holds everything (every index clamps to 0).
    const bool single = !(nxD >= 1 && nyD >= 1 && nxD * nyD <= 2 * maxCells);
    const int nx = single ? 1 : int(nxD);
    const int ny = single ? 1 : int(nyD);
    // The grid as one array of point numbers, cell after cell (each cell's numbers ascending), found
    // through the cells' start offsets.
    using Box = OffsetVectorScratch::Box;
    std::vector<int>& cellStart = scratch.cellStart;
    std::vector<int>& members = scratch.members;
    std::vector<int>& fill = scratch.fill;
    std::vector<OffsetVectorScratch::Vector>& vectors = scratch.vectors;
    vectors.resize(pts.size());
    scratch.crossed.assign(pts.size(), 0);
    std::vector<char>& crossed = scratch.crossed;
    cellStart.assign(size_t(nx) * size_t(ny) + 1, 0);
    for (size_t i = 0; i < pts.size(); ++i) {
        const LFPoint* p = pts[i];
        vectors[i].base = p->basePt;
        vectors[i].pt = p->pt;
        vectors[i].dirId = p->dirId;
        Box& b = vectors[i].box;
        b.x0 = cellIndex(float((std::min(p->basePt.x, p->pt.x) - ox) / cell), nx);
        b.x1 = cellIndex(float((std::max(p->basePt.x, p->pt.x) - ox) / cell), nx);
        b.y0 = cellIndex(float((std::min(p->basePt.y, p->pt.y) - oy) / cell), ny);
        b.y1 = cellIndex(float((std::max(p->basePt.y, p->pt.y) - oy) / cell), ny);
        for (int cy = b.y0; cy <= b.y1; ++cy)
            for (int cx = b.x0; cx <= b.x1; ++cx)
                ++cellStart[size_t(cy) * nx + cx + 1];
    }
    for (size_t c = 1; c < cellStart.size(); ++c)
        cellStart[c] += cellStart[c - 1];
    members.resize(size_t(cellStart.back()));
    fill.assign(cellStart.begin(), cellStart.end() - 1);
    for (size_t i = 0; i < pts.size(); ++i) {
        const Box& b = vectors[i].box;
        for (int cy = b.y0; cy <= b.y1; ++cy)
            for (int cx = b.x0; cx <= b.x1; ++cx)
                members[size_t(fill[size_t(cy) * nx + cx]++)] = int(i);
    }
    // The test is symmetric in its two segments (the same four orientations in another order), and
    // only which points get selected matters: each pair is tested once, in the first cell both share.
    // The points go in the order the cells list them, so a point is found in each of its cells where that
    // cell's count of points gone before it says: the partners after it follow.
    fill.assign(cellStart.begin(), cellStart.end() - 1);
    for (size_t i = 0; i < pts.size(); ++i) {
        const OffsetVectorScratch::Vector a = vectors[i];
        const Box& b = a.box;
        for (int cy = b.y0; cy <= b.y1; ++cy)
            for (int cx = b.x0; cx <= b.x1; ++cx) {
                const size_t c = size_t(cy) * nx + cx;
                const auto cellEnd = members.begin() + cellStart[c + 1];
                for (auto k = members.begin() + (fill[c]++) + 1; k != cellEnd; ++k) {
                    const int j = *k;
                    const OffsetVectorScratch::Vector& o = vectors[size_t(j)];
                    if (o.dirId == a.dirId)
                        continue;
                    const Box& ob = o.box;
                    if (std::max(b.x0, ob.x0) != cx || std::max(b.y0, ob.y0) != cy)
                        continue;
                    if (intersectSegments(a.base, a.pt, o.base, o.pt)) {
                        const LFPoint* x = pts[i];
                        const LFPoint* y = pts[size_t(j)];
                        if (!x->hair)
                            crossed[i] = std::max(crossed[i], entersBandOf(x, y) ? tooNear : keepsDistance);
                        if (!y->hair)
                            crossed[size_t(j)]
                                = std::max(crossed[size_t(j)], entersBandOf(y, x) ? tooNear : keepsDistance);
                    }
                }
            }
    }
    keepPointsThatBridgeGaps(pts, crossed, maxGap);
    // pts holds the list in its order: the marked points leave as a selection would take them, without a
    // set built point by point.
    bool any = false;
    for (size_t i = 0; i < pts.size() && list->first; ++i)
        if (crossed[i]) {
            unlink(pts[i]);
            any = true;
        }
    return any;
}

void PolyReconstruct::intersectAdjacentLFPoints()
{
    if (!list->first)
        return;
    auto pairUp = [this](LFPoint* a, LFPoint* b) {
        if (a->rec && b->rec && a->rec->next == b->rec && !a->hair && !b->hair)
            intersectAdjacentLFPoints(a, b);
    };
    LFPoint* x = list->first;
    LFPoint* chainFirst = list->first;
    for (uint64_t i = 0; i < list->count; ++i) {
        LFPoint* y = x->next;
        if (x->ringId == y->ringId) {
            pairUp(x, y);
        } else {
            pairUp(x, chainFirst);
            chainFirst = y;
        }
        x = y;
    }
}

void PolyReconstruct::intersectAdjacentLFPoints(LFPoint* a, LFPoint* b) const
{
    const V2f dX = a->rec->dir, dY = b->rec->dir;
    const float c = dX.y * dY.x - dX.x * dY.y;
    if (!(std::fabs(c) >= 0.01f))
        return;
    const V2f p = intersectLines_noParallel_prec(Seg2f(a->pt, a->pt + dX), Seg2f(b->pt, b->pt + dY));
    const float h3 = 3 * halfW, h2 = 2 * halfW;
    if ((a->basePt - b->basePt).len2() > h3 * h3)
        return;
    if (std::max((a->pt - p).len2(), (b->pt - p).len2()) > h2 * h2)
        return;
    a->pt = b->pt = p;
    const float dd = -dX.dot(dY);
    if (c > 0 && dd > 0.1f) {
        const float m = dd / c * halfW;
        a->pt = p - dX * m;
        b->pt = p + dY * m;
    }
}

void PolyReconstruct::appendPathPoint(PolyLine& line, const LFPoint* x) const
{
    const float a = x->zeroWidth ? 0.0f : x->radius * invHalfW;
    const int n = line.count();
    if (n >= 2) {
        const V2f L = line.p[n - 1], K = line.p[n - 2];
        const float d = line.w[n - 1];
        if (a == d && L != K && (unitOrZero(L - K) - unitOrZero(x->pt - L)).len2() < 1e-6f) {
            line.p[n - 1] = x->pt;
            line.invalidateIntersectData();
            return;
        }
        if (!x->hair && (L - x->pt).len2() <= (d + a) * (d + a) * 0.25f * 0.5f)
            return;
    }
    line.p.append(x->pt);
    line.w.append(a);
    line.invalidateIntersectData();
}

namespace {
struct HairStretch
{
    int poly = 0;
    int first = 0;
    int last = -1;
};

bool isOpenHair(const LFPoint* p) { return p->hair && !p->exempt; }
} // namespace

// The walk shared by the path and inside extractions. stretches is null for the inside walk. A template:
// step, same and add run once per point.
template <typename Step, typename Same, typename Add>
static PolyLines walkRuns(LFPoint* x0, uint64_t count, float maxGap, SegType st, const Step& step, const Same& same,
    const Add& add, std::vector<HairStretch>* stretches)
{
    PolyLines result;
    // In a sound list every point is visited once (a run's stopping point starts the next run);
    // twice that means the walk would circle for ever.
    const uint64_t limit = 2 * count + 4;
    uint64_t visits = 0;
    LFPoint* s = x0;
    // Each run grows in one reused path and leaves as an exact copy: growing every run's own arrays point by
    // point reallocated them again and again.
    PolyLine wp;
    for (;;) {
        LFPoint* y = step(s);
        if (s == x0 && y == x0)
            break;
        if (++visits > limit)
            raiseError("PolyReconstruct: path walk does not end");
        wp.p.clear();
        wp.w.clear();
        wp.invalidateIntersectData();
        add(wp, s);
        int open = -1;
        if (stretches && isOpenHair(s)) {
            stretches->push_back({result.count(), 0, -1});
            open = int(stretches->size()) - 1;
        }
        LFPoint* p = s;
        while (y && y != s && y->u - p->u >= 0 && y->u - p->u <= maxGap) {
            if (++visits > limit)
                raiseError("PolyReconstruct: path walk does not end");
            if (!same(p, y))
                add(wp, y);
            if (stretches) {
                if (isOpenHair(y) && !isOpenHair(p) && open < 0) {
                    stretches->push_back({result.count(), wp.count() - 1, -1});
                    open = int(stretches->size()) - 1;
                } else if (isOpenHair(p) && !isOpenHair(y) && open >= 0) {
                    (*stretches)[size_t(open)].last = wp.count() - 2;
                    open = -1;
                }
            }
            p = y;
            y = step(y);
        }
        if (open >= 0) {
            HairStretch& h = (*stretches)[size_t(open)];
            h.last = wp.count() - 1;
            if (h.last <= h.first)
                stretches->erase(stretches->begin() + open);
        }
        if (wp.count() >= 2) {
            PolyLine piece;
            piece.p = wp.p;
            piece.w = wp.w;
            piece.segType = st;
            result.append(std::move(piece));
        }
        if (!y)
            break;
        s = y;
        if (s == x0)
            break;
    }
    return result;
}

PolyLines PolyReconstruct::extractPathPolylines(SegType st, LoopType t)
{
    if (!list->first || list->count < 2 || t == Inside)
        return {};
    LFPoint* x0 = t == AllPoints ? list->first : LFPointList::firstHair(*list);
    if (!x0)
        return {};
    std::vector<HairStretch> stretches;
    auto step = [t](LFPoint* p) { return t == AllPoints ? p->next : LFPointList::nextHair(p); };
    auto same = [](const LFPoint* a, const LFPoint* b) {
        return a->pt == b->pt && a->radius == b->radius && a->zeroWidth == b->zeroWidth;
    };
    auto add = [this](PolyLine& l, const LFPoint* x) { appendPathPoint(l, x); };
    PolyLines result = walkRuns(x0, list->count, maxGap, st, step, same, add, &stretches);

    // A hair stretch found from both sides of a thin wall is printed once: the later twin gets
    // width 0.
    auto valid = [&result](const HairStretch& h) {
        return h.poly >= 0 && h.poly < result.count() && h.first >= 0 && h.last >= h.first
            && h.last < result[size_t(h.poly)].count() && result[size_t(h.poly)].hasWidths();
    };
    const float limit = 2 * halfW * halfW;
    for (size_t i = 0; i < stretches.size(); ++i) {
        const HairStretch& hi = stretches[i];
        if (!valid(hi) || result[size_t(hi.poly)].w[hi.first] == 0)
            continue;
        const V2f pa = result[size_t(hi.poly)].p[hi.first], pb = result[size_t(hi.poly)].p[hi.last];
        float best = limit;
        int bestJ = -1;
        for (size_t j = i + 1; j < stretches.size(); ++j) {
            const HairStretch& hj = stretches[j];
            if (!valid(hj))
                continue;
            const V2f qa = result[size_t(hj.poly)].p[hj.first], qb = result[size_t(hj.poly)].p[hj.last];
            const float d = std::min((qa - pa).len2() + (qb - pb).len2(), (qb - pa).len2() + (qa - pb).len2());
            if (d < best) {
                best = d;
                bestJ = int(j);
            }
        }
        if (bestJ >= 0) {
            const HairStretch& hj = stretches[size_t(bestJ)];
            PolyLine& l = result[size_t(hj.poly)];
            for (int k = hj.first; k <= hj.last; ++k)
                l.w[k] = 0;
        }
    }
    return result;
}

PolyLines PolyReconstruct::extractInsidePolylines(SegType st) const
{
    if (!list->first || list->count < 2)
        return {};
    LFPoint* x0 = nullptr;
    LFPoint* p = list->first;
    for (uint64_t i = 0; i < list->count; ++i, p = p->next)
        if (!p->hair) {
            x0 = p;
            break;
        }
    if (!x0)
        return {};
    auto step = [](LFPoint* q) {
        for (LFPoint* r = q->next;; r = r->next) {
            if (!r->hair)
                return r;
            if (r == q)
                return q;
        }
    };
    auto same = [](const LFPoint* a, const LFPoint* b) { return a->pt == b->pt; };
    auto add = [this](PolyLine& l, const LFPoint* x) { appendPathPoint(l, x); };
    return walkRuns(x0, list->count, maxGap, st, step, same, add, nullptr);
}

namespace {
bool sameEndWidths(const PolyLine& a, const PolyLine& b)
{
    if (a.w.empty() != b.w.empty())
        return false;
    return a.w.empty() || a.w.back() == b.w.front();
}

void emptyPiece(PolyLine& l)
{
    l.p.clear();
    l.w.clear();
    l.segType = SegType::Unknown;
    l.closed = false;
    l.invalidateIntersectData();
}

void eraseShort(PolyLines& lines)
{
    for (int i = lines.count() - 1; i >= 0; --i)
        if (lines[size_t(i)].count() < 3)
            lines.erase(lines.begin() + i);
}
} // namespace

void PolyReconstruct::connectInsidePolyLines(PolyLines& lines)
{
    std::vector<int> work;
    for (int i = 0; i < lines.count(); ++i)
        if (lines[size_t(i)].count() > 0)
            work.push_back(i);
    // The working piece whose first (atStart) or last point is nearest to q, the earliest among equals.
    auto nearest = [&](const V2f& q, bool atStart) {
        int best = 0;
        float bd = FLT_MAX;
        for (size_t k = 0; k < work.size(); ++k) {
            const PolyLine& l = lines[size_t(work[k])];
            const float d = ((atStart ? l.p.first() : l.p.last()) - q).len2();
            if (d < bd) {
                bd = d;
                best = int(k);
            }
        }
        return best;
    };
    // One piece leaves the working list per round, so the loop ends after at most n rounds.
    while (!work.empty()) {
        int a = -1, b = -1;
        for (size_t k = 0; k < work.size(); ++k) {
            const int cb = nearest(lines[size_t(work[k])].p.last(), true);
            if (nearest(lines[size_t(work[size_t(cb)])].p.first(), false) == int(k)) {
                a = int(k);
                b = cb;
                break;
            }
        }
        if (a < 0) {
            // Ties (or NaN distances) can leave no mutual pair: join the first piece to its nearest.
            a = 0;
            b = nearest(lines[size_t(work[0])].p.last(), true);
        }
        PolyLine& A = lines[size_t(work[size_t(a)])];
        if (a == b) {
            A.close();
            work.erase(work.begin() + a);
            continue;
        }
        PolyLine& B = lines[size_t(work[size_t(b)])];
        if (A.p.last() == B.p.first() && sameEndWidths(A, B)) {
            A.p.removeLast();
            if (!A.w.empty())
                A.w.removeLast();
            A.invalidateIntersectData();
        }
        A.append(B);
        emptyPiece(B);
        work.erase(work.begin() + b);
    }
    eraseShort(lines);
}

void PolyReconstruct::connectPathPolyLines(PolyLines& lines)
{
    std::vector<int> work;
    for (int i = 0; i < lines.count(); ++i) {
        const PolyLine& l = lines[size_t(i)];
        if (l.count() == 0 || !l.hasWidths())
            continue;
        const float w0 = l.w.front(), w1 = l.w.back();
        if ((w0 == 0 && w1 == 0) || (w0 == 1 && w1 == 1))
            continue;
        work.push_back(i);
    }
    while (!work.empty()) {
        // The closest pair of ends over all pieces (a piece against itself by its own two ends).
        float best = FLT_MAX;
        int bi = 0, bj = 0;
        bool iEnd = true, jStart = true;
        for (size_t i = 0; i < work.size(); ++i) {
            const PolyLine& a = lines[size_t(work[i])];
            const float self = (a.p.first() - a.p.last()).len2();
            if (self < best) {
                best = self;
                bi = bj = int(i);
            }
            for (size_t j = i + 1; j < work.size(); ++j) {
                const PolyLine& b = lines[size_t(work[j])];
                const V2f ends[2] = {a.p.first(), a.p.last()};
                const V2f starts[2] = {b.p.first(), b.p.last()};
                for (int ea = 0; ea < 2; ++ea)
                    for (int eb = 0; eb < 2; ++eb) {
                        const float d = (ends[ea] - starts[eb]).len2();
                        if (d < best) {
                            best = d;
                            bi = int(i);
                            bj = int(j);
                            iEnd = ea == 1;
                            jStart = eb == 0;
                        }
                    }
            }
        }
        PolyLine& A = lines[size_t(work[size_t(bi)])];
        if (bi == bj) {
            A.close();
            work.erase(work.begin() + bi);
            continue;
        }
        PolyLine& B = lines[size_t(work[size_t(bj)])];
        if (!iEnd)
            A = A.reversed();
        const PolyLine b = jStart ? B : B.reversed();
        if (A.p.last() == b.p.first() && sameEndWidths(A, b)) {
            A.p.removeLast();
            if (!A.w.empty())
                A.w.removeLast();
            A.invalidateIntersectData();
        }
        A.append(b);
        emptyPiece(B);
        work.erase(work.begin() + bj);
    }
    eraseShort(lines);
}

bool PolyReconstruct::removeSingleHairs()
{
    if (list->count <= 1) {
        list->clear();
        return false;
    }
    LFPoint* x = list->first;
    for (uint64_t i = 0; i < list->count; ++i, x = x->next)
        if (x->hair && !x->prev->hair && !x->next->hair)
            selection.insert(x);
    return removeSelection();
}

bool PolyReconstruct::removeIsolatedLFPoints()
{
    if (!list->first)
        return false;
    const float g = std::fabs(2 * halfW);
    LFPoint* x = list->first;
    for (uint64_t i = 0; i < list->count; ++i, x = x->next)
        if (x->u - x->prev->u > g && (x->next->pt - x->pt).len2() > (2 * halfW) * (2 * halfW))
            selection.insert(x);
    return removeSelection();
}
