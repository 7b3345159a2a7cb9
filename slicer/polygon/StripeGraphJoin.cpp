// Joining the contours of many overlapping objects of one layer a few at a time.
//
// One graph of all contours cuts every outline at every crossing with every other: n turned squares
// stacked at one place cross n² times, although their union has an outline of some 8n points. Joining
// the objects in a balanced tree of unions lets each join meet only the outlines that survived the
// joins below it, so the crossings grow with n log n. Copies stacked exactly at one place share every
// point, which makes them one contour to the join: they are taken as one copy before anything else.

#include "slicer/polygon/StripeGraph.h"

#include "slicer/polygon/RadixSort.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

namespace {

uint64_t pointKey(const V2f& p)
{
    // -0 and 0 are one point to the graph.
    const float x = p.x == 0 ? 0.0f : p.x, y = p.y == 0 ? 0.0f : p.y;
    uint32_t bx, by;
    std::memcpy(&bx, &x, 4);
    std::memcpy(&by, &y, 4);
    return (uint64_t(bx) << 32) | by;
}

struct Contour
{
    int first = 0; // its segment indices are members[first .. first + count)
    int count = 0;
    TarnAABBox2 box;
    double area = 0; // twice the signed area
};

struct Contours
{
    std::vector<Contour> list;
    std::vector<int> members; // segment indices by contour, each contour's in the layer's order
};

int findRoot(std::vector<int>& parent, int i)
{
    while (parent[size_t(i)] != i) {
        parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
        i = parent[size_t(i)];
    }
    return i;
}

// The closed contours of the segments (segments joined by shared end points), or none when some end
// point is not met as often as it is left, a coordinate is not finite, or a contour runs
// counter-clockwise: a hole or a reversed contour belongs to an object that the contours alone do not
// name, and joining it apart from its object's outline would fill or empty the wrong place.
Contours closedClockwiseContours(const Seg2fVect& segs)
{
    const int n = segs.count();
    // Every end point once per segment end, sorted: equal points lie side by side. The low bit of the
    // payload tells a start (0) from an end (1).
    std::vector<std::pair<uint64_t, int>> ends;
    ends.reserve(size_t(n) * 2);
    for (int i = 0; i < n; ++i) {
        const Seg2f& s = segs[i];
        if (!std::isfinite(s.a.x) || !std::isfinite(s.a.y) || !std::isfinite(s.b.x) || !std::isfinite(s.b.y))
            return {};
        if (s.a == s.b)
            continue;
        ends.emplace_back(pointKey(s.a), 2 * i);
        ends.emplace_back(pointKey(s.b), 2 * i + 1);
    }
    // The payloads were added in ascending order: a stable sort by point gives the order of the pairs.
    {
        std::vector<std::pair<uint64_t, int>> spare;
        std::vector<size_t> count;
        radixSortStable(ends, spare, count, 64, [](const std::pair<uint64_t, int>& e) { return e.first; });
    }
    std::vector<int> parent(static_cast<size_t>(n));
    std::iota(parent.begin(), parent.end(), 0);
    for (size_t k = 0; k < ends.size();) {
        size_t e = k;
        int balance = 0;
        const int head = findRoot(parent, ends[k].second >> 1);
        for (; e < ends.size() && ends[e].first == ends[k].first; ++e) {
            balance += (ends[e].second & 1) ? -1 : 1;
            const int r = findRoot(parent, ends[e].second >> 1);
            if (r != head)
                parent[size_t(r)] = head;
        }
        if (balance != 0)
            return {};
        k = e;
    }
    Contours out;
    std::vector<int> index(size_t(n), -1);
    for (int i = 0; i < n; ++i) {
        const Seg2f& s = segs[i];
        if (s.a == s.b)
            continue;
        const int r = findRoot(parent, i);
        if (index[size_t(r)] < 0) {
            index[size_t(r)] = int(out.list.size());
            out.list.emplace_back();
            out.list.back().box = TarnAABBox2(s.a, s.a);
        }
        Contour& c = out.list[size_t(index[size_t(r)])];
        ++c.count;
        c.box = c.box.united(TarnAABBox2(s.a, s.a)).united(TarnAABBox2(s.b, s.b));
        c.area += double(s.a.x) * double(s.b.y) - double(s.b.x) * double(s.a.y);
    }
    int at = 0;
    for (Contour& c : out.list) {
        if (!(c.area < 0))
            return {};
        c.first = at;
        at += c.count;
        c.count = 0;
    }
    out.members.resize(size_t(at));
    for (int i = 0; i < n; ++i)
        if (!(segs[i].a == segs[i].b)) {
            Contour& c = out.list[size_t(index[size_t(findRoot(parent, i))])];
            out.members[size_t(c.first + c.count++)] = i;
        }
    return out;
}

// Whether at least limit pairs of the contours have overlapping boxes.
bool manyOverlaps(const std::vector<Contour>& contours, int limit)
{
    if (limit <= 0)
        return true;
    std::vector<const Contour*> byX;
    byX.reserve(contours.size());
    for (const Contour& c : contours)
        byX.push_back(&c);
    std::sort(byX.begin(), byX.end(), [](const Contour* a, const Contour* b) { return a->box.min.x < b->box.min.x; });
    int pairs = 0;
    for (size_t i = 0; i < byX.size(); ++i)
        for (size_t k = i + 1; k < byX.size() && byX[k]->box.min.x <= byX[i]->box.max.x; ++k)
            if (byX[k]->box.min.y <= byX[i]->box.max.y && byX[i]->box.min.y <= byX[k]->box.max.y && ++pairs >= limit)
                return true;
    return false;
}

// Interleaved bits of the box centre on a 1024 grid over the whole, so that neighbours are joined first.
uint32_t mortonOf(const TarnAABBox2& b, const TarnAABBox2& all)
{
    auto cell = [](float v, float lo, float hi) {
        const float t = hi > lo ? (v - lo) / (hi - lo) : 0.0f;
        return uint32_t(std::min(std::max(t, 0.0f), 1.0f) * 1023.0f);
    };
    const uint32_t x = cell(0.5f * (b.min.x + b.max.x), all.min.x, all.max.x);
    const uint32_t y = cell(0.5f * (b.min.y + b.max.y), all.min.y, all.max.y);
    uint32_t m = 0;
    for (int k = 0; k < 10; ++k)
        m |= ((x >> k) & 1u) << (2 * k) | ((y >> k) & 1u) << (2 * k + 1);
    return m;
}

// The outlines of the filled region of a union: clockwise outers, counter-clockwise holes.
Seg2fVect unionOutline(StripeGraph& g)
{
    QVector<StripePoly*> polys = g.extractPolys(1, false);
    return StripeGraph_ToSegs(polys, false, V2f(0, 0), V2f(1, 1));
}

} // namespace

bool keepOneCopyOfStackedOutlines(Seg2fVect& segs)
{
    const Seg2fVect& in = segs; // read without detaching a shared list
    const int n = in.count();
    if (n < 2)
        return false;
    // The divisor divides the count of the first segment's kind: a layer without copies leaves here, after
    // one pass and no allocation.
    const uint64_t a0 = pointKey(in[0].a), b0 = pointKey(in[0].b);
    int firstKind = 0;
    for (const Seg2f& s : in)
        firstKind += pointKey(s.a) == a0 && pointKey(s.b) == b0;
    if (firstKind == 1)
        return false;
    struct Key
    {
        uint64_t a, b;
        int index;
    };
    std::vector<Key> keys;
    keys.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        keys.push_back({pointKey(in[i].a), pointKey(in[i].b), i});
    // Index last: each group of equal segments comes out in list order.
    std::sort(keys.begin(), keys.end(), [](const Key& x, const Key& y) {
        return x.a != y.a ? x.a < y.a : x.b != y.b ? x.b < y.b : x.index < y.index;
    });
    // The greatest common divisor of the group sizes; a single segment ends the search at 1.
    int copies = 0;
    for (size_t k = 0; k < keys.size();) {
        size_t e = k + 1;
        while (e < keys.size() && keys[e].a == keys[k].a && keys[e].b == keys[k].b)
            ++e;
        copies = std::gcd(copies, int(e - k));
        if (copies == 1)
            return false;
        k = e;
    }
    std::vector<char> keep(size_t(n), 0);
    for (size_t k = 0; k < keys.size();) {
        size_t e = k + 1;
        while (e < keys.size() && keys[e].a == keys[k].a && keys[e].b == keys[k].b)
            ++e;
        for (size_t i = k; i < k + (e - k) / size_t(copies); ++i)
            keep[size_t(keys[i].index)] = 1;
        k = e;
    }
    Seg2fVect out;
    out.reserve(n / copies);
    for (int i = 0; i < n; ++i)
        if (keep[size_t(i)])
            out.append(in[i]);
    segs = std::move(out);
    return true;
}

StripeGraph* StripeGraphContext::StripeGraph_CreateJoined(QByteArray tag, Seg2fVect& segs, const TarnAABBox2& box,
    float eps, StripeGraphRepairMode mode, bool optimize, float pathSmoothing, int retry, int minOverlaps)
{
    Contours found;
    keepOneCopyOfStackedOutlines(segs);
    // Snapped here as the graph snaps its input, so that the contours close where the graph closes
    // them. Snapping twice gives the points of snapping once only on a grid of a power of two (retry 0).
    // Two contours take six segments at least.
    if (retry == 0 && segs.count() >= 6) {
        snapSegs(StripeGraph::gridInverse(0), 1.0f / StripeGraph::gridInverse(0), segs);
        found = closedClockwiseContours(segs);
    }
    const std::vector<Contour>& contours = found.list;
    // With few overlaps the one graph is cheap enough, and it alone gives the graph as it has always been.
    if (contours.size() < 2 || !manyOverlaps(contours, minOverlaps))
        return StripeGraph_Create(tag, segs, box, eps, mode, optimize, pathSmoothing, retry);

    TarnAABBox2 all = contours[0].box;
    for (const Contour& c : contours)
        all = all.united(c.box);
    std::vector<std::pair<uint32_t, size_t>> order;
    order.reserve(contours.size());
    for (size_t i = 0; i < contours.size(); ++i)
        order.emplace_back(mortonOf(contours[i].box, all), i);
    std::stable_sort(order.begin(), order.end(),
        [](const std::pair<uint32_t, size_t>& a, const std::pair<uint32_t, size_t>& b) { return a.first < b.first; });

    // Each contour alone takes the whole build of the one graph (simplification, repair, clean-up), so
    // that the joins above see what that graph would have made of it; the joins then only cut and walk.
    std::vector<Seg2fVect> level;
    level.reserve(contours.size());
    for (const auto& o : order) {
        const Contour& c = contours[o.second];
        Seg2fVect part;
        part.reserve(c.count);
        for (int k = c.first; k < c.first + c.count; ++k)
            part.append(segs[found.members[size_t(k)]]);
        std::unique_ptr<StripeGraph> g(new StripeGraph(box, pathSmoothing, retry));
        g->appendSegsAndHandleJoints(part, true);
        g->build(eps, mode, optimize);
        level.push_back(StripeGraph_ToSegs(g->resultPolys(), false, V2f(0, 0), V2f(1, 1)));
    }
    while (level.size() > 1) {
        std::vector<Seg2fVect> next;
        next.reserve((level.size() + 1) / 2);
        for (size_t i = 0; i + 1 < level.size(); i += 2) {
            Seg2fVect both = std::move(level[i]);
            both += level[i + 1];
            level[i + 1] = Seg2fVect();
            // Smoothed once per contour, as in the one graph: smoothing again at every join would wear
            // the union's corners down by a tolerance per level.
            std::unique_ptr<StripeGraph> g(new StripeGraph(box, 0.0f, retry));
            g->appendSegsAndHandleJoints(both, true);
            g->build(eps, RepairNone, false);
            next.push_back(unionOutline(*g));
        }
        if (level.size() % 2)
            next.push_back(std::move(level.back()));
        level.swap(next);
    }
    // The last join's polygons include the faces inside the union; the layer's graph holds the outline.
    return StripeGraph_Create(tag, level[0], box, eps, mode, false, pathSmoothing, retry);
}
