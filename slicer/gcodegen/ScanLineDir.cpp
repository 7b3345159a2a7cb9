#include "slicer/gcodegen/ScanLineDir.h"

#include "common/utils.h"
#include "slicer/geometry/ScratchPool.h"
#include "slicer/polygon/PolyOffset.h"
#include "slicer/polygon/RadixSort.h"
#include "slicer/polygon/ThinWall.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr float piF = 3.1415927f;

int clampToInt(double v)
{
    if (!(v > double(INT_MIN)))
        return INT_MIN;
    if (v > double(INT_MAX))
        return INT_MAX;
    return int(v);
}

} // namespace

PolygonArray::PolygonArray() = default;
PolygonArray::PolygonArray(PolygonArray&& o) noexcept = default;
PolygonArray& PolygonArray::operator=(PolygonArray&& o) noexcept = default;
PolygonArray::~PolygonArray() = default;

PolygonArray::PolygonArray(const PolygonArray& o)
{
    for (const OffsRec* r : o.rings)
        appendCopy(r);
}

PolygonArray& PolygonArray::operator=(const PolygonArray& o)
{
    if (this != &o) {
        PolygonArray copy(o);
        *this = std::move(copy);
    }
    return *this;
}

PolygonArray PolygonArray::takeFrom(PolyOffsetter& offsetter)
{
    PolygonArray a;
    a.rings.reserve(offsetter.rings.size());
    for (const PolygonData& ring : offsetter.rings)
        if (ring.first)
            a.rings.push_back(ring.first);
    a.storage = offsetter.takeRings();
    return a;
}

void PolygonArray::appendCopy(const OffsRec* first)
{
    if (!first)
        return;
    size_t n = 0;
    const OffsRec* v = first;
    do {
        ++n;
        v = v->next;
    } while (v != first);
    std::unique_ptr<OffsRec[]> recs(new OffsRec[n]);
    v = first;
    for (size_t i = 0; i < n; ++i, v = v->next) {
        recs[i] = *v;
        recs[i].next = &recs[(i + 1) % n];
        recs[i].prev = &recs[(i + n - 1) % n];
    }
    rings.push_back(&recs[0]);
    storage.push_back(std::move(recs));
}

ScanLineDir::ScanLineDir() = default;
ScanLineDir::~ScanLineDir() = default;
ScanLineDir::ScanLineDir(const ScanLineDir&) = default;
ScanLineDir::ScanLineDir(ScanLineDir&&) noexcept = default;
ScanLineDir& ScanLineDir::operator=(const ScanLineDir&) = default;
ScanLineDir& ScanLineDir::operator=(ScanLineDir&&) noexcept = default;

ScanLineDir::ScanLineDir(int index_, float angle_, float spacing, float tolerance_)
    : index(index_)
    , angle(angle_)
    , c(std::cos(angle_))
    , s(std::sin(angle_))
    , d(spacing)
    , invD(1.0f / spacing)
    , tolerance(tolerance_)
{
}

void ScanLineDir::setLineRange(int low, int high)
{
    firstLine = 0;
    // Emptied, not freed: a direction sampled again (the next loop of the same outline) reuses them.
    crossings.clear();
    lineStart.clear();
    if (high < low)
        return;
    const qint64 first = qint64(low) - 1, count = qint64(high) - low + 3;
    if (first < INT_MIN || first + count - 1 > INT_MAX || count > maxScanLines)
        raiseError(QString("a fill needs %1 scan lines in one direction, more than the %2 a layer may have")
                       .arg(count)
                       .arg(maxScanLines));
    firstLine = int(first);
    lineStart.resize(size_t(count) + 1, 0);
}

LFPoint ScanLineDir::toSample(const ScanCrossing& x, int k) const
{
    LFPoint p;
    p.pt = pointAt(firstLine + k, x.lineS);
    p.basePt = p.pt;
    p.lineS = x.lineS;
    p.index0 = x.index;
    p.ringId = x.ring;
    p.index1 = x.edge;
    p.index2 = x.index;
    p.index3 = x.order;
    p.dirId = index;
    p.rec = const_cast<OffsRec*>(x.rec);
    p.crossing = x.crossing;
    p.u = x.lenSum;
    p.radius = 0;
    return p;
}

struct CrossingStorage
{
    ScanCrossings crossings;
    TarnDynamicArray<size_t> lineStart;
};

namespace {

ScratchPool<CrossingStorage>& crossingPool()
{
    static auto* pool = new ScratchPool<CrossingStorage>(keptScratchObjects);
    return *pool;
}

constexpr size_t maxKeptCrossings = size_t(1) << 17; // 5 MB

} // namespace

CrossingStorageLease::CrossingStorageLease(ScanLineDir& dir_)
    : dir(dir_)
    , storage(crossingPool().take())
{
    dir.crossings.swap(storage->crossings);
    dir.lineStart.swap(storage->lineStart);
}

CrossingStorageLease::~CrossingStorageLease()
{
    dir.crossings.swap(storage->crossings);
    dir.lineStart.swap(storage->lineStart);
    if (storage->crossings.capacity() > maxKeptCrossings) {
        decltype(storage->crossings)().swap(storage->crossings);
        decltype(storage->lineStart)().swap(storage->lineStart);
    }
    crossingPool().give(std::move(storage));
}

namespace {

// Calls visit(a) for every record of every ring, ring after ring in the array's order.
template <typename Visit> void forEachRecord(const PolygonArray& rings, Visit visit)
{
    for (int r = 0; r < rings.count(); ++r) {
        const OffsRec* first = rings[r];
        if (!first)
            continue;
        const OffsRec* a = first;
        do {
            const OffsRec* next = a->next;
            visit(a);
            a = next;
        } while (a != first);
    }
}

// The scan lines an edge crosses, L0 .. L1 (none when L1 < L0), with its ends' line coordinates t and
// positions u, the lower end first; valid is false for an edge along a line or with an end that is not
// finite.
struct EdgeSpan
{
    bool valid = false;
    bool up = false;
    float tLow = 0, tHigh = 0, uLow = 0, uHigh = 0;
    qint64 L0 = 0, L1 = -1;
};

constexpr size_t maxKeptEdgeSpans = size_t(1) << 16; // 2.5 MB

ScratchPool<TarnDynamicArray<EdgeSpan>>& edgeSpanPool()
{
    static auto* pool = new ScratchPool<TarnDynamicArray<EdgeSpan>>(keptScratchObjects);
    return *pool;
}

void trimEdgeSpans(TarnDynamicArray<EdgeSpan>& spans)
{
    if (spans.capacity() > maxKeptEdgeSpans)
        TarnDynamicArray<EdgeSpan>().swap(spans);
}

// A ring vertex in scan-line coordinates; a vertex lying exactly on a line counts as just above it.
struct LinePoint
{
    float t, u;
};

LinePoint linePointOf(const ScanLineDir& dir, const V2f& p)
{
    float t = dir.lineCoord(p);
    if (t == std::floor(t))
        t = std::nextafter(t, std::numeric_limits<float>::max());
    return {t, dir.posAlong(p)};
}

void setEdgeSpan(const LinePoint& a, const LinePoint& b, EdgeSpan& e)
{
    e.valid = a.t != b.t && std::isfinite(a.t) && std::isfinite(b.t);
    if (!e.valid)
        return;
    e.up = a.t < b.t;
    const LinePoint& low = e.up ? a : b;
    const LinePoint& high = e.up ? b : a;
    e.tLow = low.t;
    e.tHigh = high.t;
    e.uLow = low.u;
    e.uHigh = high.u;
    e.L0 = qint64(std::ceil(e.tLow));
    e.L1 = qint64(std::floor(e.tHigh));
}

} // namespace

void ScanLineDir::addCrossings(const PolygonArray& rings, Lengths lengths)
{
    const int stored = lineCount();
    crossings.clear();
    if (stored == 0)
        return;
    // A first pass counts the crossings of every line, so the second writes each crossing straight to
    // its place in one array: no array per line, and the sort and the filter read contiguous lines.
    // The counting pass keeps every edge's span for the writing pass, edge after edge in the same walk,
    // and maps each vertex to line coordinates once for both its edges. An edge adds one to the lines
    // lo .. hi as a step up at lo and down after hi; lineStart[slot + 1] holds the step at slot.
    std::fill(lineStart.begin(), lineStart.end(), size_t(0));
    ScratchLease<TarnDynamicArray<EdgeSpan>> spanLease(edgeSpanPool(), trimEdgeSpans);
    TarnDynamicArray<EdgeSpan>& spans = *spanLease;
    spans.clear();
    for (int r = 0; r < rings.count(); ++r) {
        const OffsRec* first = rings[r];
        if (!first)
            continue;
        const LinePoint start = linePointOf(*this, first->offsPt);
        LinePoint pa = start;
        const OffsRec* a = first;
        do {
            const OffsRec* b = a->next;
            const LinePoint pb = b == first ? start : linePointOf(*this, b->offsPt);
            spans.emplace_back();
            EdgeSpan& e = spans.back();
            setEdgeSpan(pa, pb, e);
            if (e.valid) {
                const qint64 lo = std::max(e.L0 - firstLine, qint64(0));
                const qint64 hi = std::min(e.L1 - firstLine, qint64(stored) - 1);
                if (lo <= hi) {
                    ++lineStart[size_t(lo) + 1];
                    if (hi + 2 <= stored)
                        --lineStart[size_t(hi) + 2];
                }
            }
            pa = pb;
            a = b;
        } while (a != first);
    }
    // The steps become counts, and the counts the start of each line, one place further: then
    // lineStart[slot + 1] is where the next crossing of the line goes, and ends as the line's end, which is
    // the next line's start. Unsigned wrap-around keeps the running sum exact.
    size_t lineSize = 0, start = 0;
    for (int k = 0; k < stored; ++k) {
        lineSize += lineStart[size_t(k) + 1];
        lineStart[size_t(k) + 1] = start;
        start += lineSize;
    }
    crossings.resize(start);
    // Locals, not members: the compiler cannot tell that the crossings written do not overlap them.
    const qint64 lineBase = firstLine;
    size_t* const nextOf = lineStart.data() + 1;
    ScanCrossing* const out = crossings.data();
    const EdgeSpan* span = spans.data();
    int edgeNo = 0;
    int order = 0;
    float lenBefore = 0;
    for (int r = 0; r < rings.count(); ++r) {
        const OffsRec* first = rings[r];
        if (!first)
            continue;
        if (r > 0)
            edgeNo += 100; // the first edge of a ring is numbered 101 above the last one of the ring before
        const OffsRec* a = first;
        do {
            const OffsRec* b = a->next;
            const EdgeSpan& e = *span++;
            if (e.valid) {
                const bool up = e.up;
                const qint64 L0 = e.L0, L1 = e.L1;
                if (L1 < L0) {
                    order += int(std::abs(L0 - L1)) + 1;
                } else {
                    const int count = int(L1 - L0 + 1);
                    const float slope = (e.uHigh - e.uLow) / (e.tHigh - e.tLow);
                    // The sampler's own test of the edge, term for term, so that it reads no length left out.
                    const bool measured = lengths == Lengths::All
                        || (lengths == Lengths::Sampled && tolerance >= std::fabs(a->dir.x * c - a->dir.y * s));
                    float u = e.uLow + (float(L0) - e.tLow) * slope;
                    V2f prevPt;
                    float along = 0;
                    for (int k = 0; k < count; ++k, u += slope) {
                        const int L = int(L0 + k);
                        if (measured) {
                            const V2f pt = pointAt(L, u);
                            along = k == 0 ? pt.dist(a->offsPt) : along + (up ? 1.0f : -1.0f) * pt.dist(prevPt);
                            prevPt = pt;
                        }
                        const qint64 slot = qint64(L) - lineBase;
                        if (slot < 0 || slot >= stored)
                            continue;
                        ScanCrossing& x = out[nextOf[slot]++];
                        x.rec = a;
                        x.lineS = u;
                        x.lenSum = measured ? lenBefore + along : std::numeric_limits<float>::quiet_NaN();
                        x.index = up ? k : count - 1 - k;
                        x.ring = r;
                        x.edge = edgeNo;
                        x.order = order + x.index;
                        x.crossing = up ? 1 : -1;
                    }
                    order += count;
                }
            }
            lenBefore += a->offsPt.dist(b->offsPt);
            ++edgeNo;
            a = b;
        } while (a != first);
        lenBefore += 100;
    }
}

bool scanLineRangeOf(const ScanLineDir& dir, const PolygonArray& rings, int& low, int& high)
{
    bool any = false;
    float lo = 0, hi = 0;
    forEachRecord(rings, [&](const OffsRec* v) {
        const float t = dir.lineCoord(v->offsPt);
        if (!std::isfinite(t))
            return; // no scan line crosses a point that is nowhere
        if (!any || t < lo)
            lo = t;
        if (!any || t > hi)
            hi = t;
        any = true;
    });
    if (!any)
        return false;
    low = clampToInt(std::floor(double(lo)));
    high = clampToInt(std::ceil(double(hi)));
    return true;
}

TarnDynamicArray<ScanLineDir> makeScanLineDirs(int n, float spacing)
{
    TarnDynamicArray<ScanLineDir> dirs;
    if (n <= 0)
        return dirs;
    const float tolerance = std::sin(piF / float(2 * n));
    for (int i = 0; i < n; ++i)
        dirs.push_back(ScanLineDir(i, float(i) * piF / float(n), spacing, tolerance));
    return dirs;
}

void collectLFPoints(
    ScanLineDir& dir, const PolygonArray& rings, bool windingFilter, LFPointList& out, float v, float minDepthFactor)
{
    int low = 0, high = -1;
    if (!scanLineRangeOf(dir, rings, low, high))
        high = low - 1;
    dir.setLineRange(low, high);
    const int lineCount = dir.lineCount();
    if (lineCount == 0)
        return;
    dir.addCrossings(rings, ScanLineDir::Lengths::Sampled);
    const float tol = dir.tolerance;
    auto append = [&out](const LFPoint& x) { out.append(out.make(x)); };
    // A line is sorted through keys that carry the crossings' places: std::sort makes the same exchanges
    // whatever it moves (ties end as they did), and a key is a fifth of a crossing.
    struct LineKey
    {
        float lineS;
        uint32_t at;
    };
    TarnDynamicArray<LineKey> keys; // one buffer for all lines
    TarnDynamicArray<const ScanCrossing*> kept;
    for (int k = 0; k < lineCount; ++k) {
        const ScanCrossing* const begin = dir.lineBegin(k);
        const ScanCrossing* const end = dir.lineEnd(k);
        if (begin == end)
            continue;
        const int L = dir.firstLine + k;
        keys.clear();
        for (const ScanCrossing* x = begin; x != end; ++x)
            keys.push_back(LineKey {x->lineS, uint32_t(x - begin)});
        std::sort(keys.begin(), keys.end(), [](const LineKey& a, const LineKey& b) { return a.lineS < b.lineS; });
        kept.clear();
        if (windingFilter) {
            int winding = 0;
            for (size_t i = keys.size(); i-- > 0;) {
                const ScanCrossing* x = begin + keys[i].at;
                const int before = winding;
                winding += x->crossing;
                if ((before == 0 && winding == 1) || (before == 1 && winding == 0))
                    kept.push_back(x);
            }
            std::reverse(kept.begin(), kept.end());
        } else {
            for (const LineKey& key : keys)
                kept.push_back(begin + key.at);
        }
        const size_t n = kept.size();
        for (size_t i = 1; i < n; i += 2) {
            const V2f ea = kept[i - 1]->rec->dir, eb = kept[i]->rec->dir;
            const float ca = std::fabs(ea.x * dir.c - ea.y * dir.s), sa = std::fabs(ea.x * dir.s + ea.y * dir.c);
            const float cb = std::fabs(eb.x * dir.c - eb.y * dir.s), sb = std::fabs(eb.x * dir.s + eb.y * dir.c);
            const bool useA = tol >= ca, useB = tol >= cb;
            if (!useA && !useB)
                continue; // both ends are left to other directions of the fan: most spans of a direction
            LFPoint a = dir.toSample(*kept[i - 1], k);
            LFPoint b = dir.toSample(*kept[i], k);
            const float len = b.lineS - a.lineS;
            if (len < 4 * v) {
                const float Q = len * sa / (sa + sb);
                const float P = sb * Q;
                if (P < std::fabs(1.5f * v)) {
                    if (P <= minDepthFactor * v)
                        continue;
                    const float u = b.lineS - Q;
                    for (LFPoint* e : {&a, &b}) {
                        e->lineS = u;
                        e->pt = dir.pointAt(L, u);
                        e->radius = P;
                        e->hair = 1;
                        e->exempt = useA && useB ? 1 : 0;
                    }
                    if (a.exempt)
                        (a.u < b.u ? a : b).zeroWidth = 1;
                    if (useA)
                        append(a);
                    if (useB)
                        append(b);
                    continue;
                }
            }
            if (useA) {
                const float delta = v / sa;
                if (b.lineS >= a.lineS + 2 * delta) {
                    a.lineS += delta;
                    a.pt = dir.pointAt(L, a.lineS);
                    a.radius = v;
                    append(a);
                }
            }
            if (useB) {
                const float delta = v / sb;
                if (b.lineS - 2 * delta >= a.lineS) {
                    b.lineS -= delta;
                    b.pt = dir.pointAt(L, b.lineS);
                    b.radius = v;
                    append(b);
                }
            }
        }
    }
}

namespace {
// The keys sit beside the places of the points: the sort reads no point.
struct SortKey
{
    uint32_t key; // radixKey(u)
    uint32_t slot; // the point's number in the order the list made them
};

struct SortKeys
{
    std::vector<SortKey> keys, spare;
    std::vector<size_t> count;
};

ScratchPool<SortKeys>& sortKeyPool()
{
    static auto* pool = new ScratchPool<SortKeys>(keptScratchObjects);
    return *pool;
}

// A rare huge list does not keep its arrays for good.
void trimSortKeys(SortKeys& s)
{
    if (s.keys.capacity() + s.spare.capacity() > (size_t(1) << 19))
        s = SortKeys();
}

// The order of u as an unsigned number: sign bit flipped for positive values, all bits for negative ones, and
// -0 as 0 (they compare equal). A NaN keeps its bits for keyValue.
uint32_t radixKey(float u)
{
    if (u == 0)
        u = 0;
    uint32_t b;
    std::memcpy(&b, &u, sizeof b);
    return (b & 0x80000000u) ? ~b : (b | 0x80000000u);
}

float keyValue(uint32_t key)
{
    const uint32_t b = (key & 0x80000000u) ? (key & 0x7fffffffu) : ~key;
    float u;
    std::memcpy(&u, &b, sizeof u);
    return u;
}

// Stable by u, as std::stable_sort with < orders it, by counting passes where the merge sort took log n
// passes and a fresh buffer on every call. A NaN makes < no order that counting can follow, so keys with one
// (anyNaN) go to the merge sort.
void sortKeysByU(SortKeys& s, bool anyNaN)
{
    if (anyNaN)
        std::stable_sort(s.keys.begin(), s.keys.end(),
            [](const SortKey& a, const SortKey& b) { return keyValue(a.key) < keyValue(b.key); });
    else
        radixSortStable(s.keys, s.spare, s.count, 32, [](const SortKey& k) { return uint64_t(k.key); });
}

// Whether the list holds every point it made, in the order it made them (as the sampler leaves it).
bool inMadeOrder(const LFPointList& list)
{
    if (list.made() != list.count || list.count > UINT32_MAX)
        return false;
    const LFPoint* p = list.first;
    for (size_t k = 0; k < list.count; ++k, p = p->next)
        if (p != list.madePoint(k))
            return false;
    return true;
}

// Moves the points so that the k-th made one holds what the keys[k].slot-th held, one cycle of the
// permutation after the other with one point set aside; a key whose point has moved names its own slot.
void permuteMadePoints(const LFPointList& list, std::vector<SortKey>& keys)
{
    for (size_t k = 0; k < keys.size(); ++k) {
        if (keys[k].slot == k)
            continue;
        const LFPoint aside = *list.madePoint(k);
        size_t j = k;
        for (;;) {
            const size_t from = keys[j].slot;
            keys[j].slot = uint32_t(j);
            if (from == k) {
                *list.madePoint(j) = aside;
                break;
            }
            *list.madePoint(j) = *list.madePoint(from);
            j = from;
        }
    }
}
} // namespace

void sortLFPointList(LFPointList& list)
{
    if (!list.first)
        return;
    // The walks of the reconstruction go round the sorted list again and again: with the points stored in
    // that order they read memory in sequence instead of jumping through the whole list at every step.
    // Stored points lose their addresses, so only a list whose points no one else holds (all made and
    // appended in one go) is rearranged; any other is only relinked.
    const bool rearrange = inMadeOrder(list);
    ScratchLease<SortKeys> lease(sortKeyPool(), trimSortKeys);
    std::vector<SortKey>& all = lease->keys;
    all.clear();
    all.reserve(size_t(list.count));
    std::vector<LFPoint*> points;
    if (!rearrange)
        points.reserve(size_t(list.count));
    LFPoint* p = list.first;
    bool anyNaN = false;
    do {
        anyNaN |= std::isnan(p->u);
        all.push_back(SortKey {radixKey(p->u), uint32_t(all.size())});
        if (!rearrange)
            points.push_back(p);
        p = p->next;
    } while (p != list.first);
    sortKeysByU(*lease, anyNaN);
    list.first = nullptr;
    list.count = 0;
    if (rearrange) {
        permuteMadePoints(list, all);
        for (size_t k = 0; k < all.size(); ++k)
            list.append(list.madePoint(k));
    } else {
        for (const SortKey& k : all)
            list.append(points[k.slot]);
    }
}
