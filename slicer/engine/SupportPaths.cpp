// Support paths, first half: the support-bar contour segments of a layer chained into polylines. Bodies
// chain only along one axis (bar sides are axis-parallel), so the parallel sides of one bar never join
// across; touch ends chain freely and close into rings.

#include "slicer/engine/Slicer.h"

#include "slicer/gcodegen/KOpt.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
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

// The segments not chained yet, with their end points filed in square cells, in one or two grids (the
// body chains keep horizontal and vertical sides apart, since a chain takes only one kind) and at four
// cell sizes from e / 2 down to e / 128. A search must give the join a full search of the pool in list
// order gives, ties and all: the candidate with the smallest distance, the first in list order among
// equals, where a candidate's joins are tried in their fixed order and an exact hit (squared distance
// below kExactHit) ends that candidate's turn. Only the candidates that have a join within
// max(smallest distance, kExactHit) can decide that outcome, so a search first finds the smallest
// distance, reading rings of cells around the two ends from the finest size up until the rings reach past
// it, then walks just the candidates of the cells within that distance, in list order, stopping once a
// distance of 0 is found (nothing can beat it). Bars placed at one spot put thousands of points within a
// join distance: the fine cells and the early stops keep each search to a few of them.
class SegPool
{
public:
    // grids: for each segment a mask of the grids (bit 0, bit 1) that file its end points.
    SegPool(const Seg2fVect& list, float e, const std::vector<quint8>& grids)
        : taken(size_t(list.count()), 0)
        , left(list.count())
        , joins(e * e > 0) // zero, NaN or an underflowing join distance joins nothing
        , e2(e * e)
    {
        if (!joins)
            return;
        for (int l = 0; l < kLevels; ++l) {
            cells[l] = 0.5 * std::fabs(double(e)) / double(1 << (2 * l));
            for (int g = 0; g < 2; ++g) {
                std::vector<Filed> points;
                for (int i = 0; i < list.count(); ++i)
                    if (grids[size_t(i)] & (1 << g))
                        for (int which = 0; which < 2; ++which) {
                            const V2f q = which ? list[i].b : list[i].a;
                            qint64 cx, cy;
                            if (cellOf(l, q, cx, cy))
                                points.push_back({key(cx, cy), i, which});
                        }
                std::stable_sort(points.begin(), points.end(),
                    [](const Filed& a, const Filed& b) { return a.key != b.key ? a.key < b.key : a.seg < b.seg; });
                Grid& grid = grid_[l][g];
                grid.entries.reserve(points.size());
                grid.index.reserve(points.size());
                for (size_t k = 0; k < points.size(); ++k) {
                    if (k == 0 || points[k].key != points[k - 1].key) {
                        grid.index.emplace(points[k].key, int(grid.cells.size()));
                        grid.cells.push_back({int(k), int(k)});
                    }
                    grid.entries.push_back({points[k].seg, points[k].which});
                    grid.cells.back().end = int(k + 1);
                }
            }
        }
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

    void remove(int i)
    {
        taken[size_t(i)] = 1;
        --left;
    }

    // Runs visit(segment) over the segments left in the grids of gridMask, in list order, that may hold
    // the best join to end or start: at least every one with a join within max(d, kExactHit), d the
    // smallest join distance below e squared, and stops when visit returns false. Visits nothing when no
    // join is below e squared. dist(segment, which, target) is the distance visit compares for the join of
    // the segment's first (which 0) or second point to target: infinity for a join that is not allowed,
    // the very value visit uses (a NaN stays a NaN), for a smaller one would hide the true best.
    template <class Dist, class Visit>
    void search(const V2f& end, const V2f& start, int gridMask, Dist dist, Visit visit)
    {
        if (!joins)
            return;
        const V2f targets[2] = {end, start};
        float bound = e2;
        bool exact = false;
        const auto reached = [&](int l, int r) {
            return r >= 2 && sq(double(r - 1) * cells[l]) > kMargin * double(std::max(bound, kExactHit));
        };
        for (const V2f& t : targets) {
            bool done = false;
            for (int l = kLevels - 1; l >= 0 && !done && !exact; --l) {
                qint64 cx, cy;
                if (!cellOf(l, t, cx, cy))
                    break;
                // The coarsest cells are e / 2: points beyond ring 3 are over 1.5 e away. A finer size
                // reads two rings, then hands on to the next size.
                for (int r = 0; r <= (l == 0 ? 3 : 2) && !exact; ++r) {
                    if (reached(l, r)) {
                        done = true;
                        break;
                    }
                    forRing(l, cx, cy, r, gridMask, [&](Grid& g, Cell& c) {
                        if (exact)
                            return;
                        const auto isTaken = [&](const Entry& en) { return taken[size_t(en.seg)] != 0; };
                        while (c.head < c.end && isTaken(g.entries[size_t(c.head)]))
                            ++c.head;
                        bool dropped = false;
                        int k = c.head;
                        for (; k < c.end && !exact; ++k) {
                            const Entry& en = g.entries[size_t(k)];
                            if (isTaken(en)) {
                                dropped = true;
                                continue;
                            }
                            const float d = dist(en.seg, en.which, t);
                            if (d < bound)
                                bound = d;
                            exact = bound < kExactHit;
                        }
                        // Taken points met in a full read are dropped, so that no search reads them again.
                        if (dropped && k == c.end) {
                            const auto from = g.entries.begin() + c.head;
                            c.end = int(std::remove_if(from, g.entries.begin() + c.end, isTaken) - g.entries.begin());
                        }
                    });
                }
            }
        }
        if (!(bound < e2))
            return;
        // The finest cells at least as wide as the reach: a few cells around each end hold every candidate,
        // and only the points with a distance within the reach are candidates.
        const double limit = kMargin * double(std::max(bound, kExactHit));
        const double reach = std::sqrt(limit);
        int l = kLevels - 1;
        while (l > 0 && cells[l] < reach)
            --l;
        cursors.clear();
        for (const V2f& t : targets) {
            qint64 x0, y0, x1, y1;
            if (!cellOf(l, double(t.x) - reach, double(t.y) - reach, x0, y0)
                || !cellOf(l, double(t.x) + reach, double(t.y) + reach, x1, y1))
                continue;
            for (int g = 0; g < 2; ++g)
                if (gridMask & (1 << g))
                    for (qint64 x = x0; x <= x1; ++x)
                        for (qint64 y = y0; y <= y1; ++y)
                            if (Cell* c = grid_[l][g].find(x, y))
                                cursors.push_back({&grid_[l][g], c, c->head});
        }
        // The same cell may be listed from both ends.
        std::sort(cursors.begin(), cursors.end(), [](const Cursor& a, const Cursor& b) { return a.cell < b.cell; });
        cursors.erase(std::unique(cursors.begin(), cursors.end(),
                          [](const Cursor& a, const Cursor& b) { return a.cell == b.cell; }),
            cursors.end());
        const auto candidate = [&](const Entry& en) {
            return double(dist(en.seg, en.which, end)) <= limit || double(dist(en.seg, en.which, start)) <= limit;
        };
        if (!exact) {
            // Points apart: the few candidates, gathered and put in list order.
            gathered.clear();
            for (Cursor& cur : cursors) {
                Grid& g = *cur.grid;
                const auto from = g.entries.begin() + cur.cell->head;
                cur.cell->end = int(std::remove_if(from, g.entries.begin() + cur.cell->end, [&](const Entry& en) {
                    return taken[size_t(en.seg)] != 0;
                }) - g.entries.begin());
                for (int k = cur.cell->head; k < cur.cell->end; ++k)
                    if (candidate(g.entries[size_t(k)]))
                        gathered.push_back(g.entries[size_t(k)].seg);
            }
            std::sort(gathered.begin(), gathered.end());
            gathered.erase(std::unique(gathered.begin(), gathered.end()), gathered.end());
            for (const int seg : gathered)
                if (!visit(seg))
                    return;
            return;
        }
        // An exact hit: maybe thousands of points at one place. The cells are merged in list order, so that
        // the walk stops at the first distance of 0 without reading the rest.
        int last = -1;
        for (;;) {
            Cursor* next = nullptr;
            for (Cursor& cur : cursors) {
                while (cur.at < cur.cell->end && taken[size_t(cur.grid->entries[size_t(cur.at)].seg)])
                    ++cur.at;
                if (cur.at < cur.cell->end
                    && (!next || cur.grid->entries[size_t(cur.at)].seg < next->grid->entries[size_t(next->at)].seg))
                    next = &cur;
            }
            if (!next)
                return;
            const Entry& en = next->grid->entries[size_t(next->at++)];
            if (en.seg == last || !candidate(en))
                continue;
            last = en.seg;
            if (!visit(en.seg))
                return;
        }
    }

private:
    static constexpr int kLevels = 4;
    static constexpr double kMargin = 1.001; // float rounding of the squared distances

    struct Filed
    {
        quint64 key;
        int seg;
        int which; // the segment's first (0) or second (1) point
    };
    struct Entry
    {
        int seg;
        int which;
    };
    // Entries [head, end) of the grid's list, in list order; taken ones are dropped as they are met.
    struct Cell
    {
        int head, end;
    };
    struct Grid
    {
        std::vector<Entry> entries;
        std::vector<Cell> cells;
        std::unordered_map<quint64, int> index;
        Cell* find(qint64 cx, qint64 cy)
        {
            const auto it = index.find(key(cx, cy));
            return it == index.end() ? nullptr : &cells[size_t(it->second)];
        }
    };
    struct Cursor
    {
        Grid* grid;
        Cell* cell;
        int at;
    };

    static double sq(double v) { return v * v; }

    template <class F> void forRing(int l, qint64 cx, qint64 cy, int r, int gridMask, F f)
    {
        for (qint64 dx = -r; dx <= r; ++dx)
            for (qint64 dy = -r; dy <= r; ++dy) {
                if (std::max(std::abs(dx), std::abs(dy)) != r)
                    continue;
                for (int g = 0; g < 2; ++g)
                    if (gridMask & (1 << g))
                        if (Cell* c = grid_[l][g].find(cx + dx, cy + dy))
                            f(grid_[l][g], *c);
            }
    }

    // Cell coordinates at size level l, clamped so that far points share the border cells (clamping keeps
    // neighbours neighbours). An infinite cell (an infinite e) puts every finite point into one cell.
    bool cellOf(int l, double x, double y, qint64& cx, qint64& cy) const
    {
        if (!std::isfinite(x) || !std::isfinite(y))
            return false;
        constexpr double lim = 1 << 30;
        cx = qint64(std::clamp(std::floor(x / cells[l]), -lim, lim));
        cy = qint64(std::clamp(std::floor(y / cells[l]), -lim, lim));
        return true;
    }
    bool cellOf(int l, const V2f& q, qint64& cx, qint64& cy) const
    {
        return cellOf(l, double(q.x), double(q.y), cx, cy);
    }
    static quint64 key(qint64 cx, qint64 cy) { return (quint64(quint32(cx)) << 32) | quint32(cy); }

    std::vector<char> taken;
    Grid grid_[kLevels][2];
    double cells[kLevels] = {};
    std::vector<Cursor> cursors;
    std::vector<int> gathered;
    int first = 0;
    int left;
    bool joins;
    float e2;
};

PolyLine startPolyLine(const Seg2f& s, SegType type)
{
    PolyLine pl;
    pl.segType = type;
    pl.p.push_back(s.a);
    pl.p.push_back(s.b);
    return pl;
}

// One way a segment may join the chain: which of its points, at which end, at what squared distance.
struct JoinOption
{
    float d;
    bool fromFirst, atEnd;
};

// Grows the chain at both ends with the segments of the pool until none is within e: each time the best
// join among the candidates, whose options are tried in their order (an exact hit ends a candidate's
// turn). dist(segment, which, target, end, start) is the pool's search distance; options(segment, end,
// start, out) fills out[0..3] and returns how many it filled. With closeRings a chain whose ends meet
// after a join is closed and done.
template <class Dist, class Options>
void growChain(PolyLine& pl, SegPool& pool, const Seg2fVect& segs, float e, int gridMask, float smooth, bool closeRings,
    Dist dist, Options options)
{
    for (;;) {
        float best = e * e;
        Join found;
        const V2f end = pl.p.back();
        const V2f start = pl.p.front();
        pool.search(
            end, start, gridMask,
            [&](int i, int which, const V2f& target) { return dist(i, which, target, end, start); },
            [&](int i) {
                JoinOption opts[4];
                const int n = options(i, end, start, opts);
                for (int k = 0; k < n; ++k)
                    if (opts[k].d < best) {
                        best = opts[k].d;
                        found = {i, opts[k].fromFirst, opts[k].atEnd};
                        if (opts[k].d < kExactHit)
                            break;
                    }
                return best > 0;
            });
        if (found.seg < 0)
            return;
        attach(pl, segs[found.seg], found, smooth);
        pool.remove(found.seg);
        if (closeRings && pl.p.count() >= 3 && dist2(pl.p.back(), pl.p.front()) < kExactHit) {
            pl.p.back() = pl.p.front();
            pl.close();
            return;
        }
    }
}
} // namespace

PolyLines Layer::buildSupporPolyLines(float e, const Slicer& job)
{
    toPixels(supportSegs, job);
    const Seg2fVect& segs = supportSegs;
    // Grid 0 files the horizontal sides, grid 1 the vertical ones: a chain only takes its own kind.
    std::vector<quint8> kinds(size_t(segs.count()));
    for (int i = 0; i < segs.count(); ++i)
        kinds[size_t(i)] = quint8((isHorizontal(segs[i]) ? 1 : 0) | (isVertical(segs[i]) ? 2 : 0));
    SegPool pool(segs, e, kinds);
    const float cross = e / 3;
    const float smooth = 0.03f * e;
    const float never = std::numeric_limits<float>::infinity();
    PolyLines out;
    while (!pool.isEmpty()) {
        const Seg2f& first = segs[pool.takeFirst()];
        const bool horizontal = isHorizontal(first);
        const bool vertical = isVertical(first);
        PolyLine pl = startPolyLine(first, SegType::Support);
        if (horizontal || vertical) {
            const int gridMask = (horizontal ? 1 : 0) | (vertical ? 2 : 0);
            // Whether the segment's point q may join target; the chain's first side decides the kind.
            const auto allowed = [&](int i, const V2f& q, const V2f& target) {
                const bool segH = (kinds[size_t(i)] & 1) != 0;
                const bool segV = (kinds[size_t(i)] & 2) != 0;
                const float dx = std::fabs(q.x - target.x);
                const float dy = std::fabs(q.y - target.y);
                bool ok = false;
                if (horizontal) {
                    ok = segH && dy < cross;
                    if (!ok && vertical)
                        ok = segV && dx < cross;
                } else {
                    ok = segV && dx < cross;
                }
                return ok;
            };
            const auto joinDist = [&](int i, const V2f& q, const V2f& target) {
                return allowed(i, q, target) ? dist2(q, target) : never;
            };
            const auto dist = [&](int i, int which, const V2f& target, const V2f&, const V2f&) {
                return joinDist(i, which ? segs[i].b : segs[i].a, target);
            };
            const auto options = [&](int i, const V2f& end, const V2f& start, JoinOption* out) {
                const Seg2f& s = segs[i];
                out[0] = {joinDist(i, s.a, end), true, true};
                out[1] = {joinDist(i, s.a, start), true, false};
                out[2] = {joinDist(i, s.b, end), false, true};
                out[3] = {joinDist(i, s.b, start), false, false};
                return 4;
            };
            growChain(pl, pool, segs, e, gridMask, smooth, false, dist, options);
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
    SegPool pool(segs, e, std::vector<quint8>(size_t(segs.count()), 1));
    const float smooth = 0.03f * e;
    PolyLines out;
    while (!pool.isEmpty()) {
        PolyLine pl = startPolyLine(segs[pool.takeFirst()], SegType::SupportTouch);
        const auto dist = [&](int i, int which, const V2f& target, const V2f& end, const V2f& start) {
            // The second point's join takes the nearer end, as the options below compare it.
            return which ? std::min(dist2(segs[i].b, end), dist2(segs[i].b, start)) : dist2(segs[i].a, target);
        };
        const auto options = [&](int i, const V2f& end, const V2f& start, JoinOption* out) {
            const Seg2f& s = segs[i];
            const float toEnd = dist2(s.b, end);
            const float toStart = dist2(s.b, start);
            out[0] = {dist2(s.a, end), true, true};
            out[1] = {dist2(s.a, start), true, false};
            out[2] = {std::min(toEnd, toStart), false, toEnd <= toStart};
            return 3;
        };
        growChain(pl, pool, segs, e, 1, smooth, true, dist, options);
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
