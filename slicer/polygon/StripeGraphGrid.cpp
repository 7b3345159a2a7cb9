// The end-point grid of open stripes, stripe compaction, simplification, sub-stripes and the
// end-point repair.

#include "slicer/polygon/StripeGraph.h"

#include "common/utils.h"
#include "slicer/geometry/ScratchPool.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

// ---- cell mapping ----

namespace {

// The emptied grids of dropped graphs, kept for the next ones. A layer's graph would otherwise allocate, zero
// and fault in some 300 kB of cells afresh, often for a few hundred stripes.
struct SpareGrids
{
    // Both grids hold bare pointers into a graph's stripe list, so the cells must be emptied
    // before the object goes to the pool.
    std::vector<std::vector<Stripe*>> front, back;
    std::vector<StableList<Joint>> joints;
};

// The pool is created on first use and never destroyed, so a graph that dies during static
// destruction at program exit can still hand its grids back.
ScratchPool<SpareGrids>& spareGridPool()
{
    static auto* pool = new ScratchPool<SpareGrids>(keptScratchObjects);
    return *pool;
}

// A cell that once held this many entries gives its storage back rather than keep it for the next graph.
constexpr size_t maxKeptCellCapacity = 64;

// Clearing a vector keeps its capacity, which is what makes a reused grid cheap. Only a cell grown
// beyond the limit is replaced by a fresh one, so that a single crowded spot does not hold memory
// for good.
template <typename Cell> void emptyCells(std::vector<Cell>& cells)
{
    for (Cell& c : cells) {
        c.clear();
        if (c.capacity() > maxKeptCellCapacity)
            c = Cell();
    }
}

} // namespace

void StripeGraph::allocateGrids()
{
    // The size of jointGrid stands for all three grids, as they are allocated, swapped in and
    // given away together.
    if (jointGrid.size() == size_t(GridCells))
        return;
    if (std::unique_ptr<SpareGrids> spare = spareGridPool().takeIdle()) {
        // The spare grids arrive at full size with empty cells, because releaseGrids() pools only
        // complete sets and empties them first. What this graph held before goes into the spare
        // object and dies with it.
        frontGrid.swap(spare->front);
        backGrid.swap(spare->back);
        jointGrid.swap(spare->joints);
        return;
    }
    frontGrid.resize(GridCells);
    backGrid.resize(GridCells);
    jointGrid.resize(GridCells);
}

void StripeGraph::releaseGrids()
{
    // A graph that never allocated its grids, or has already given them away, has nothing to pool.
    // This also makes a second call harmless.
    if (jointGrid.size() != size_t(GridCells) || frontGrid.size() != size_t(GridCells)
        || backGrid.size() != size_t(GridCells))
        return;
    emptyCells(frontGrid);
    emptyCells(backGrid);
    emptyCells(jointGrid);
    auto spare = std::make_unique<SpareGrids>();
    // Swapping with the new object's empty vectors leaves this graph's grids at size zero, so
    // allocateGrids() fetches a set again if the graph is used once more.
    spare->front.swap(frontGrid);
    spare->back.swap(backGrid);
    spare->joints.swap(jointGrid);
    spareGridPool().give(std::move(spare));
}

// Empties the end-point grids and the free list but leaves jointGrid as it is. The cells keep
// their capacity for the refill.
void StripeGraph::sgClear()
{
    for (auto& c : frontGrid)
        c.clear();
    for (auto& c : backGrid)
        c.clear();
    freeStripes.clear();
}

// Sets the cell mapping for box b and files the stripes already in the list under it. Every cell
// index depends on gridOrigin and gridScale, so entries made under an older box are useless and
// are rebuilt here from first and last, which must be up to date.
void StripeGraph::sgInit(const TarnAABBox2& b)
{
    allocateGrids();
    box = b;
    // The margin r equals 1 / invResolution. It keeps the divisors below above zero for a box
    // without width or height. With a box from 0 to 10 and r = 0.001, the scale is 63.999 /
    // 10.002, so x = 10 maps to about 63.99 and falls in cell 63.
    const float r = (2.0f / invResolution) * 0.5f;
    gridOrigin = V2f(box.min.x - r, box.min.y - r);
    gridScale = V2f(63.999f / (box.max.x - box.min.x + 2 * r), 63.999f / (box.max.y - box.min.y + 2 * r));
    sgClear();
    for (Stripe& s : stripes) {
        if (s.points.isEmpty() && s.prependedPoints.isEmpty()) {
            freeStripes.append(&s);
        } else {
            // The front grid is keyed by a stripe's last point and the back grid by its first
            // point; all the functions below keep to this.
            frontGrid[size_t(sgId(s.last))].push_back(&s);
            backGrid[size_t(sgId(s.first))].push_back(&s);
        }
    }
}

// Points outside the widened box (and NaN) land in the nearest border cell.
static inline int cellCoord(float v)
{
    // Both range tests come before the conversion, since converting NaN or a float outside the int
    // range to int is undefined. The negated comparison is what catches NaN.
    if (!(v >= 0.0f))
        return 0;
    if (v >= 63.0f)
        return 63;
    return int(v);
}

int StripeGraph::sgId(const V2f& p) const
{
    // Cells are numbered row by row: column 3 in row 2 is 3 + 64 * 2 = 131, and the highest index
    // is 63 + 64 * 63 = 4095.
    return cellCoord((p.x - gridOrigin.x) * gridScale.x) + 64 * cellCoord((p.y - gridOrigin.y) * gridScale.y);
}

// Searches from the back, where the newest entries are, and does nothing if the stripe is not
// listed. Erasing keeps the order of the others, on which the choice made by the single-result
// lookups depends.
static void removeLastOccurrence(std::vector<Stripe*>& cell, const Stripe* s)
{
    for (size_t i = cell.size(); i-- > 0;)
        if (cell[i] == s) {
            cell.erase(cell.begin() + long(i));
            return;
        }
}

// Adding and removing find the cell from the stripe's current first or last. Set the end point
// before adding, and remove before changing it, or the search looks in the wrong cell and leaves a
// stale entry behind.
void StripeGraph::sgAddBackp(Stripe& s) { backGrid[size_t(sgId(s.first))].push_back(&s); }
void StripeGraph::sgAddFrontp(Stripe& s) { frontGrid[size_t(sgId(s.last))].push_back(&s); }
void StripeGraph::sgAddBothp(Stripe& s)
{
    sgAddBackp(s);
    sgAddFrontp(s);
}
void StripeGraph::sgRemoveBackp(Stripe& s) { removeLastOccurrence(backGrid[size_t(sgId(s.first))], &s); }
void StripeGraph::sgRemoveFrontp(Stripe& s) { removeLastOccurrence(frontGrid[size_t(sgId(s.last))], &s); }
void StripeGraph::sgRemoveBothp(Stripe& s)
{
    sgRemoveBackp(s);
    sgRemoveFrontp(s);
}

// Call this while s.first still holds the old position: the old cell is derived from it, and the
// caller assigns newFirst afterwards. A move within one cell needs no work, since the entry is
// only a pointer.
void StripeGraph::sgUpdateBackp(Stripe& s, const V2f& newFirst)
{
    const int from = sgId(s.first), to = sgId(newFirst);
    if (from != to) {
        removeLastOccurrence(backGrid[size_t(from)], &s);
        backGrid[size_t(to)].push_back(&s);
    }
}

void StripeGraph::sgUpdateFrontp(Stripe& s, const V2f& newLast)
{
    const int from = sgId(s.last), to = sgId(newLast);
    if (from != to) {
        removeLastOccurrence(frontGrid[size_t(from)], &s);
        frontGrid[size_t(to)].push_back(&s);
    }
}

// Compares exactly, without a tolerance. Equal points always share a cell, so one cell is enough,
// but a point that differs by a rounding step is not found. Among several matches the earliest
// entry in the cell wins.
Stripe* StripeGraph::findStripeFront(const V2f& p) const
{
    for (Stripe* s : frontGrid[size_t(sgId(p))])
        if (s->last == p)
            return s;
    return nullptr;
}

Stripe* StripeGraph::findStripeBack(const V2f& p) const
{
    for (Stripe* s : backGrid[size_t(sgId(p))])
        if (s->first == p)
            return s;
    return nullptr;
}

QVector<Stripe*> StripeGraph::findStripesFront(const V2f& p) const
{
    QVector<Stripe*> r;
    for (Stripe* s : frontGrid[size_t(sgId(p))])
        if (s->last == p)
            r.append(s);
    return r;
}

QVector<Stripe*> StripeGraph::findStripesBack(const V2f& p) const
{
    QVector<Stripe*> r;
    for (Stripe* s : backGrid[size_t(sgId(p))])
        if (s->first == p)
            r.append(s);
    return r;
}

// ---- stripe list ----

void StripeGraph::compactStripeList(bool force)
{
    if (freeStripes.isEmpty() && !force)
        return;
    // Stripes emptied after they were attached (merged, welded, cut) may still be listed in the
    // end-point grids, which no longer follow them: drop those entries before the stripes go.
    std::vector<const Stripe*> dead;
    // A stripe counts as dead only if both point lists are empty, the same test that sgInit() uses
    // for the free list.
    for (const Stripe& s : stripes)
        if (s.points.isEmpty() && s.prependedPoints.isEmpty())
            dead.push_back(&s);
    if (dead.empty()) {
        freeStripes.clear();
        return;
    }
    // Sorted by address so that each grid entry can be checked with a binary search.
    std::sort(dead.begin(), dead.end());
    auto isDead = [&](const Stripe* s) { return std::binary_search(dead.begin(), dead.end(), s); };
    for (auto* grid : {&frontGrid, &backGrid})
        for (auto& cell : *grid)
            if (!cell.empty())
                cell.erase(std::remove_if(cell.begin(), cell.end(), isDead), cell.end());
    // The index stays put after a removal, because the stripe that takes the slot has not been
    // tested yet.
    for (int i = 0; i < stripes.count();) {
        Stripe& s = stripes[i];
        if (s.points.isEmpty() && s.prependedPoints.isEmpty())
            stripes.replaceByLast(i);
        else
            ++i;
    }
    freeStripes.clear();
}

void StripeGraph::compactIndividualStripes()
{
    for (Stripe& s : stripes)
        s.compact();
}

bool StripeGraph::sgErrorCheck() const
{
    bool ok = true;
    auto inCell = [](const std::vector<Stripe*>& cell, const Stripe* s) {
        return std::find(cell.begin(), cell.end(), s) != cell.end();
    };
    for (const Stripe& s : stripes) {
        if (s.points.isEmpty() || s.isClosed())
            continue;
        // Prepended points are stored in reverse, the latest one last, so the logical start is the
        // last of them if there are any.
        const V2f firstLogical = s.prependedPoints.isEmpty() ? s.points[0] : s.prependedPoints.last();
        if (s.points.last() != s.last || firstLogical != s.first)
            ok = false;
        if (!inCell(backGrid[size_t(sgId(s.first))], &s) || !inCell(frontGrid[size_t(sgId(s.last))], &s))
            ok = false;
    }
    // The reverse check: whatever the grids list must be a non-empty, open stripe of this graph.
    for (const auto* grid : {&frontGrid, &backGrid})
        for (const auto& cell : *grid)
            for (const Stripe* s : cell)
                if (s->points.isEmpty() || s->isClosed() || stripes.indexOf(s) < 0)
                    ok = false;
    return ok;
}

// ---- per-stripe operations ----

void Stripe::compact()
{
    if (prependedPoints.isEmpty())
        return;
    // With prepended points p1, p2 and points a, b the result is p2, p1, a, b. The end points do
    // not change, so first, last and the grid entries stay valid.
    V2fArray all;
    all.reserve(prependedPoints.size() + points.size());
    all.insert(all.end(), prependedPoints.rbegin(), prependedPoints.rend());
    all.insert(all.end(), points.begin(), points.end());
    points.swap(all);
    prependedPoints.clear();
}

namespace {
// The three removal tests of the simplification at corner b between neighbours a and c.
inline bool removable(const V2f& a, const V2f& b, const V2f& c, float areaTol, float lenSq)
{
    // The cross product is twice the triangle's area. For a = (0, 0), b = (1, 0.1), c = (2, 0) it
    // is 0.2, so b goes if areaTol is above that, or if either edge at b is shorter than the
    // length limit, which is passed squared.
    return std::fabs((b - a).cross(b - c)) < areaTol || (b - c).len2() < lenSq || (b - a).len2() < lenSq;
}
} // namespace

// Drops corners in six passes with tolerances rising to A and L, so nearly flat corners go before
// more marked ones are judged. Only points is read, so prepended points must be compacted in
// beforehand. Without a positive A nothing happens, whatever L is.
void Stripe::optimize(float A, float L)
{
    if (!(A > 0))
        return;
    const bool closed = isClosed();
    const int minPts = closed ? 3 : 2;
    static const double factors[6] = {1.0 / 8388608.0, 1.0 / 625.0, 1.0 / 125.0, 1.0 / 25.0, 1.0 / 5.0, 1.0};
    V2fArray out;
    for (double f : factors) {
        if (points.count() <= minPts)
            return;
        const float a = float(f * double(A));
        const float l = float(f * double(L));
        const float lSq = l * l;
        out.clear();
        out.reserve(points.size());
        for (const V2f& p : points) {
            out.push_back(p);
            const size_t n = out.size();
            // Tests the corner before the newest point against the neighbours kept so far. The
            // first and last points are never dropped here, so an open stripe keeps its ends.
            if (n >= 3 && removable(out[n - 3], out[n - 2], out[n - 1], a, lSq))
                out.erase(out.end() - 2);
        }
        if (closed) {
            // The loop above never tests the corner where a closed outline starts and ends. If it
            // can go, its predecessor takes over both ends: s0, p, q, r, s0 becomes r, p, q, r.
            // Here first and last change too, without any update of the end-point grids.
            while (out.size() >= 4) {
                const V2f s0 = out.front(), s1 = out[1], sm = out[out.size() - 2];
                if (!removable(sm, s0, s1, a, lSq))
                    break;
                out.front() = sm;
                out.pop_back();
                first = sm;
                last = sm;
            }
        }
        points.swap(out);
    }
}

// Covers the points f to l, both included, and their bounding box. Flag 0x1 marks a full range of
// four segments and is taken back by setFlags_Last() if the range is shorter.
StripeRange::StripeRange(Stripe& s, int f, int l)
    : firstIdx(f)
    , lastIdx(l)
    , flags(0x1)
{
    bounds = TarnAABBox2(s.points[size_t(f)], s.points[size_t(f)]);
    for (int i = f + 1; i <= l; ++i) {
        const V2f& p = s.points[size_t(i)];
        bounds.min.x = std::min(bounds.min.x, p.x);
        bounds.min.y = std::min(bounds.min.y, p.y);
        bounds.max.x = std::max(bounds.max.x, p.x);
        bounds.max.y = std::max(bounds.max.y, p.y);
    }
}

void StripeRange::setFlags_First() { flags |= 0x2 | 0x8; }

void StripeRange::setFlags_Last()
{
    flags |= 0x4 | 0x8;
    // This toggles the bit rather than clearing it, so it must run only once per range.
    if (lastIdx - firstIdx != 4)
        flags ^= 0x1;
}

void Stripe::buildSubStripes_calcBB()
{
    subStripes.clear();
    const int n = points.count();
    if (n < 2)
        return;
    const int s = n - 1;
    // Neighbouring ranges share a point, so each segment belongs to exactly one. Ten points have
    // nine segments and give the ranges 0-4, 4-8 and 8-9. The indices refer to points as it is now
    // and must be rebuilt when it changes.
    for (int f = 0; f < s; f += 4)
        subStripes.append(StripeRange(*this, f, std::min(s, f + 4)));
    bounds = subStripes[0].bounds;
    for (const StripeRange& r : subStripes) {
        bounds.min.x = std::min(bounds.min.x, r.bounds.min.x);
        bounds.min.y = std::min(bounds.min.y, r.bounds.min.y);
        bounds.max.x = std::max(bounds.max.x, r.bounds.max.x);
        bounds.max.y = std::max(bounds.max.y, r.bounds.max.y);
    }
    // The flags must be set before the sort, which orders the ranges by their smallest x and so
    // loses their order along the stripe.
    subStripes.first().setFlags_First();
    subStripes.last().setFlags_Last();
    quickSortRange(subStripes.data(), 0, subStripes.count() - 1, subStripeBoundsMinXLessThan);
}

void Stripe::assignToJoint(Joint& joint, const V2f& pos)
{
    // Both ends of a closed stripe lie at the same position, so pos cannot tell them apart: the
    // first call fills joints[0] and later ones joints[1]. This relies on joints[0] being null
    // beforehand.
    if (isClosed()) {
        if (!joints[0])
            joints[0] = &joint;
        else
            joints[1] = &joint;
    } else if (first == pos) {
        joints[0] = &joint;
    } else {
        // Any position other than first is taken for the far end; it is not compared with last.
        joints[1] = &joint;
    }
}

// ---- end-point repair ----

namespace {
// Bit patterns tell -0 from +0, unlike PointLess. In sgRepair() that only costs the slower count,
// which treats the two as one point.
uint64_t pointBits(const V2f& p)
{
    uint64_t b;
    static_assert(sizeof(V2f) == sizeof(b), "a point is two floats");
    std::memcpy(&b, &p, sizeof b);
    return b;
}

// Orders points by x, then y, as floats (so -0 and +0 are one point); NaN sorts after everything,
// which keeps the order strict and weak for any input.
inline bool floatLess(float a, float b)
{
    const bool na = std::isnan(a), nb = std::isnan(b);
    if (na || nb)
        return !na && nb;
    return a < b;
}
struct PointLess
{
    bool operator()(const V2f& a, const V2f& b) const
    {
        if (floatLess(a.x, b.x))
            return true;
        if (floatLess(b.x, a.x))
            return false;
        return floatLess(a.y, b.y);
    }
};
} // namespace

// Finds points where stripe ends and starts do not pair up and joins them with straight two-point
// stripes, nearest first. A single point left over at the end stays open.
void StripeGraph::sgRepair()
{
    std::vector<V2f> E, S;
    std::map<V2f, int, PointLess> ends;
    for (int h = 0; h < GridCells; ++h) {
        const auto& F = frontGrid[size_t(h)];
        const auto& B = backGrid[size_t(h)];
        if (F.empty() && B.empty())
            continue;
        // A quick test for balanced cells: points that occur in pairs cancel in the XOR. The
        // counts are compared first because a lone end at (0, 0) has all bits zero and would not
        // show in the XOR.
        if ((F.size() & 1) == (B.size() & 1)) {
            uint64_t x = 0;
            for (const Stripe* s : F)
                x ^= pointBits(s->last);
            for (const Stripe* s : B)
                x ^= pointBits(s->first);
            if (x == 0)
                continue;
        }
        ends.clear();
        // Bit 1 holds the parity of the ends at a point and bit 2 that of the starts. 0 and 3 are
        // balanced, 1 is an end without a start and 2 a start without an end.
        for (const Stripe* s : F)
            ends[s->last] ^= 1;
        for (const Stripe* s : B)
            ends[s->first] ^= 2;
        for (const auto& e : ends) {
            if (e.second == 1)
                E.push_back(e.first);
            else if (e.second == 2)
                S.push_back(e.first);
        }
    }

    std::vector<int> best;
    std::vector<float> bestDist;
    std::vector<char> used;
    while (E.size() + S.size() >= 2) {
        // With only ends or only starts left, the list is copied to the other side and its points
        // are paired among themselves; index i then means the same point in both lists.
        const bool sameList = E.empty() || S.empty();
        if (E.empty())
            E = S;
        else if (S.empty())
            S = E;
        best.assign(S.size(), -1);
        bestDist.assign(S.size(), 1.0e30f);
        used.assign(E.size(), 0);
        for (size_t i = 0; i < E.size(); ++i) {
            int L = -1;
            float d = 0;
            for (size_t j = 0; j < S.size(); ++j) {
                if (sameList && j == i)
                    continue;
                const float dj = E[i].dist2(S[j]);
                if (L < 0 || dj < d) {
                    L = int(j);
                    d = dj;
                }
            }
            // Each E point asks for its nearest S point, and each S point accepts the closest
            // asker. With E at x = 0 and 3 and S at 4 and 20, both ask for 4 and 3 wins; the next
            // pass joins 0 to 20.
            if (L >= 0 && d < bestDist[size_t(L)]) {
                best[size_t(L)] = int(i);
                bestDist[size_t(L)] = d;
            }
        }
        int bridged = 0;
        for (size_t j = 0; j < S.size(); ++j) {
            if (best[j] < 0)
                continue;
            // The bridge runs from an open end to an open start, so it carries on the direction of
            // the stripes it joins. It is entered in both grids for later lookups.
            Stripe& s = stripes.append(Stripe(E[size_t(best[j])], S[j]));
            sgAddBackp(s);
            sgAddFrontp(s);
            used[size_t(best[j])] = 1;
            ++bridged;
        }
        // Only distances beyond float range leave a pass without a bridge; another pass would see
        // the same points again.
        if (bridged == 0)
            raiseError("StripeGraph::sgRepair(): open ends too far apart to bridge");
        std::vector<V2f> nextE, nextS;
        // In the single-list case a point is also done when it was the target of a bridge. nextS
        // then stays empty, so the next pass copies the list again.
        for (size_t i = 0; i < E.size(); ++i)
            if (!used[i] && (!sameList || best[i] < 0))
                nextE.push_back(E[i]);
        if (!sameList)
            for (size_t j = 0; j < S.size(); ++j)
                if (best[j] < 0)
                    nextS.push_back(S[j]);
        E.swap(nextE);
        S.swap(nextS);
    }
}
