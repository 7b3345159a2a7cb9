// Segment input (snapping and chaining into stripes) and the crossing search.

#include "slicer/polygon/StripeGraph.h"

#include "slicer/polygon/SegmentCrossing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

// ---- snapping ----

static inline float snapCoord(float c, float inv, float res)
{
    const float n = std::round(c * inv);
    // Beyond float range the coordinate is coarser than any grid step already: keep it.
    return std::isfinite(n) ? n * res : c;
}

void snapSegs(const StripeGraph& g, Seg2fVect& segs) { snapSegs(g.invResolution, g.resolution, segs); }

void snapSegs(float inv, float res, Seg2fVect& segs)
{
    for (Seg2f& s : segs) {
        s.a.x = snapCoord(s.a.x, inv, res);
        s.a.y = snapCoord(s.a.y, inv, res);
        s.b.x = snapCoord(s.b.x, inv, res);
        s.b.y = snapCoord(s.b.y, inv, res);
    }
}

// ---- sorting ----

void _qsort_x0(Seg2f* first, Seg2f* last)
{
    if (last > first)
        quickSortRange(first, 0, int(last - first), [](const Seg2f& a, const Seg2f& b) { return a.a.x < b.a.x; });
}

void _qsort_Min(Seg2f* first, Seg2f* last)
{
    if (last > first)
        quickSortRange(first, 0, int(last - first),
            [](const Seg2f& a, const Seg2f& b) { return a.a.x < b.a.x || (a.a.x == b.a.x && a.a.y < b.a.y); });
}

void _qsort_xMin(Seg2f* first, Seg2f* last)
{
    if (last > first)
        quickSortRange(first, 0, int(last - first),
            [](const Seg2f& a, const Seg2f& b) { return std::min(a.a.x, a.b.x) < std::min(b.a.x, b.b.x); });
}

bool segs2fP0XLessThan(const Seg2f& a, const Seg2f& b) { return a.a.x < b.a.x; }

bool StripeBoundsMinXLessThan(const Stripe& a, const Stripe& b) { return a.bounds.min.x < b.bounds.min.x; }

V2d subd(const V2f& a, const V2f& b) { return V2d(double(a.x) - double(b.x), double(a.y) - double(b.y)); }

void _qsort_bounds_vMin_x(StableList<Stripe>& list, int first, int last)
{
    if (last > first)
        quickSortRange(list.data(), first, last,
            [](const Stripe* a, const Stripe* b) { return a->bounds.min.x < b->bounds.min.x; });
}

void StripeGraph::sortStripes() { _qsort_bounds_vMin_x(stripes, 0, stripes.count() - 1); }

// ---- chaining ----

void StripeGraph::connectStripes(Stripe* a, Stripe* b)
{
    sgRemoveBackp(*a);
    sgRemoveFrontp(*a);
    sgUpdateFrontp(*b, a->last);
    b->points.reserve(b->points.size() + a->prependedPoints.size() + a->points.size());
    b->points.insert(b->points.end(), a->prependedPoints.rbegin(), a->prependedPoints.rend());
    b->points.insert(b->points.end(), a->points.begin(), a->points.end());
    b->last = a->last;
    releaseStripe(*a);
}

void StripeGraph::closeStripe(Stripe* s)
{
    sgRemoveBackp(*s);
    sgRemoveFrontp(*s);
    s->points.append(s->first);
    s->last = s->first;
}

namespace {
// Steps shared by both chainings once the partners F (ends at p0) and B (starts at p1) are chosen.
struct Chainer
{
    StripeGraph& g;
    void apply(Stripe* F, Stripe* B, const V2f& p0, const V2f& p1)
    {
        if (F && F == B) {
            g.closeStripe(F);
        } else if (F && B) {
            g.connectStripes(B, F);
        } else if (F) {
            g.sgUpdateFrontp(*F, p1);
            F->points.append(p1);
            F->last = p1;
        } else if (B) {
            g.sgUpdateBackp(*B, p0);
            B->prependedPoints.append(p0);
            B->first = p0;
        } else {
            Stripe* s;
            if (!g.freeStripes.isEmpty()) {
                s = g.freeStripes.last();
                g.freeStripes.removeLast();
                s->points.clear();
                s->points.append(p0);
                s->points.append(p1);
            } else {
                s = &g.stripes.append(Stripe(p0, p1));
            }
            s->first = p0;
            s->last = p1;
            g.sgAddBackp(*s);
            g.sgAddFrontp(*s);
        }
    }
};

inline V2f normalizeF(const V2f& v)
{
    const float inv = 1.0f / std::sqrt(v.x * v.x + v.y * v.y);
    return inv > 1.1920929e-7f ? v * inv : V2f();
}
} // namespace

void StripeGraph::appendSegs(Seg2fVect& segs, bool sort)
{
    snapSegs(*this, segs);
    if (sort && segs.count() > 1)
        _qsort_x0(segs.data(), segs.data() + segs.count() - 1);
    Chainer ch {*this};
    for (const Seg2f& sg : qAsConst(segs)) {
        if (sg.a == sg.b)
            continue;
        ch.apply(findStripeFront(sg.a), findStripeBack(sg.b), sg.a, sg.b);
    }
}

void StripeGraph::appendSegsAndHandleJoints(Seg2fVect& segs, bool firstPass)
{
    snapSegs(*this, segs);
    const int n = segs.count();
    if (firstPass && n > 1)
        _qsort_Min(segs.data(), segs.data() + n - 1);
    Seg2fVect deferred;
    Chainer ch {*this};
    const float twoPi = 6.2831855f;
    for (int i = 0; i < n; ++i) {
        if (firstPass && i + 1 < n && segs[i].a == segs[i + 1].a) {
            const V2f start = segs[i].a;
            while (i < n && segs[i].a == start)
                deferred.append(segs[i++]);
            --i;
            continue;
        }
        const V2f p0 = segs[i].a, p1 = segs[i].b;
        if (p0 == p1)
            continue;
        const QVector<Stripe*> fronts = findStripesFront(p0);
        const QVector<Stripe*> backs = findStripesBack(p1);
        const V2f d = normalizeF(p1 - p0);
        Stripe* F = nullptr;
        if (fronts.count() == 1) {
            F = fronts[0];
        } else if (fronts.count() > 1) {
            float bestAngle = std::numeric_limits<float>::max();
            F = fronts[0];
            for (Stripe* K : fronts) {
                const int kn = K->logicalCount();
                const V2f u = normalizeF(K->logicalPoint(kn - 2) - K->logicalPoint(kn - 1));
                float a = std::atan2(u.cross(d), u.dot(d));
                if (a < 0)
                    a += twoPi;
                if (a < bestAngle) {
                    bestAngle = a;
                    F = K;
                }
            }
        }
        Stripe* B = nullptr;
        if (backs.count() == 1) {
            B = backs[0];
        } else if (backs.count() > 1) {
            float bestAngle = std::numeric_limits<float>::max();
            B = backs[0];
            for (Stripe* K : backs) {
                const V2f v = normalizeF(K->logicalPoint(0) - K->logicalPoint(1));
                float a = std::atan2(d.cross(v), d.dot(v));
                if (a < 0)
                    a += twoPi;
                if (a < bestAngle) {
                    bestAngle = a;
                    B = K;
                }
            }
        }
        ch.apply(F, B, p0, p1);
    }
    if (!deferred.isEmpty())
        appendSegsAndHandleJoints(deferred, false);
}

// ---- crossings ----

void addIntersection(Stripe* s, int k, float t, const V2f& x)
{
    const float f = float(k) + t;
    const float m = std::round(f);
    float param;
    if (m >= 0 && m < float(s->points.count()) && x == s->points[size_t(m)]) {
        param = m;
    } else {
        const float lo = std::nextafter(float(k), float(k + 1));
        const float hi = std::nextafter(float(k + 1), float(k));
        param = std::min(std::max(f, lo), hi);
    }
    s->intersections.append(StripeIntersection {x, param});
}

void addCollinearEnds(Stripe* s, int k, const V2f& p, const V2f& p1, const V2f& q, const V2f& q1, bool useX)
{
    auto c = [useX](const V2f& v) { return double(useX ? v.x : v.y); };
    auto inRange = [](double t) { return t >= 0 && t <= 1; };
    const double t1 = (c(q) - c(p)) / (c(p1) - c(p));
    if (inRange(t1))
        addIntersection(s, k, float(t1), q);
    const double t2 = (c(q1) - c(p)) / (c(p1) - c(p));
    if (inRange(t2))
        addIntersection(s, k, float(t2), q1);
}

void StripeGraph::IntersectRec::intersectD() const
{
    const SegmentCrossing c = crossSegments(stripeA->points[size_t(segA)], stripeA->points[size_t(segA + 1)],
        stripeB->points[size_t(segB)], stripeB->points[size_t(segB + 1)]);
    if (c.kind == SegmentCrossing::kCollinear) {
        doParallelIntersections();
    } else if (c.kind == SegmentCrossing::kPoint) {
        addIntersection(stripeA, segA, float(c.t), c.x);
        addIntersection(stripeB, segB, float(c.s), c.x);
    }
}

void StripeGraph::IntersectRec::doParallelIntersections() const
{
    const V2f& P = stripeA->points[size_t(segA)];
    const V2f& P1 = stripeA->points[size_t(segA + 1)];
    const V2f& Q = stripeB->points[size_t(segB)];
    const V2f& Q1 = stripeB->points[size_t(segB + 1)];
    const bool useX = std::fabs(P.x - P1.x) > std::fabs(P.y - P1.y);
    addCollinearEnds(stripeA, segA, P, P1, Q, Q1, useX);
    addCollinearEnds(stripeB, segB, Q, Q1, P, P1, useX);
}

void StripeGraph::selfIntersectStripe(Stripe& s)
{
    const int n = s.points.count();
    if (n < 4)
        return;
    const bool closed = s.isClosed();
    IntersectRec rec {&s, &s, 0, 0};
    for (int i = 0; i <= n - 2; ++i) {
        for (int j = i + 2; j <= n - 2; ++j) {
            if (closed && i == 0 && j == n - 2)
                continue;
            rec.segA = i;
            rec.segB = j;
            rec.intersectD();
        }
    }
}

void StripeGraph::intersectStripes(Stripe& a, Stripe& b)
{
    IntersectRec rec {&a, &b, 0, 0};
    const int na = a.points.count(), nb = b.points.count();
    for (int i = 0; i + 1 < na; ++i) {
        rec.segA = i;
        for (int j = 0; j + 1 < nb; ++j) {
            rec.segB = j;
            rec.intersectD();
        }
    }
}

// ---- pruned pair enumeration ----
//
// The pair test decides in double precision, so a pair can only be skipped where that arithmetic
// provably records nothing. With D the test's computed determinant, t = r / D and s = sp / D the
// computed parameters, and dA, dB, w the computed differences, the identity
//     r dA - sp dB - D w = (r - r') dA - (sp - sp') dB - (D - D') w
// (primed: exact values from the same differences, for which the left side vanishes) bounds the
// distance of the two points the record stands for: |D| |X_A - X_B| <= 12.1 u |dA| |dB| |w| in the
// max norm, u = 2^-53, while the differences themselves move the segments by at most 2u E (E the
// extent of both stripes together). So a pair whose boxes are more than kMarginScale * E apart
// records only when |D| <= 2^-29 |dA| |dB|, that is when the segments are parallel to within
// 2^-29 rad (and the collinear branch needs a determinant of zero, which is even tighter). Such
// near-parallel pairs are found separately by sorting the segment directions. A pair with an exactly
// horizontal or vertical segment needs no such look: one of t and s and the determinant are then single
// products, accurate to a few u, so the pair records only where that segment's line really meets the
// other segment, and the other parameter then errs by a few u E, far inside the margin; two such
// segments along one axis have a zero determinant and a collinear branch that compares coordinates
// on that axis. Zero-length segments make the collinear branch record points off the other
// segment's line, and non-finite coordinates defeat the bounds: stripes with either keep the plain
// scan. The candidate pairs are tested in the plain scan's order, so every stripe receives the
// same records in the same order.

namespace {
constexpr double kMarginScale = 1.0 / (1 << 20);
// Directions are compared by a pseudo-angle that never grows faster than the angle; near-parallel
// pairs differ by less than 2^-29 in it.
constexpr double kDirWindow = 1.0 / (1 << 26);
constexpr int kPlainPairs = 96; // below this many segment pairs the plain scan is cheaper

struct SegBox
{
    double minX, maxX, minY, maxY;
};

struct DirEntry
{
    double phi;
    int seg;
};

struct StripeSpan
{
    int seg = -1; // first entry in the segment arrays; -1: not built yet
    int dir = -1, dirCount = 0; // entries in the direction array; -1: not built yet
    bool usable = false;
    // Bits in use by the coordinates: all are multiples of 2^low and below 2^high.
    int low = std::numeric_limits<int>::max(), high = std::numeric_limits<int>::min();
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
};

// Direction of (dx, dy) modulo a half turn, in [0, 2): monotone in the angle with a slope between 1/2
// and 1.
inline double halfTurnPseudoAngle(double dx, double dy)
{
    if (dy < 0 || (dy == 0 && dx < 0)) {
        dx = -dx;
        dy = -dy;
    }
    return dx >= 0 ? dy / (dx + dy) : 1 + -dx / (dy - dx);
}

// Widens [low, high) to the bits of the finite float c.
inline void addBits(float c, int& low, int& high)
{
    uint32_t u;
    std::memcpy(&u, &c, sizeof u);
    const uint32_t expField = (u >> 23) & 0xFF;
    uint32_t mant = u & 0x7FFFFF;
    int e2;
    if (expField == 0) {
        if (mant == 0)
            return; // zero fits every grid
        e2 = -126 - 23;
    } else {
        mant |= 0x800000;
        e2 = int(expField) - 127 - 23;
    }
    const int tz = __builtin_ctz(mant);
    low = std::min(low, e2 + tz);
    high = std::max(high, e2 + 32 - __builtin_clz(mant));
}

// When all coordinates of both stripes are multiples of one power of two and span at most 24 bits,
// the differences, products and determinants of the pair test are exact: a pair is recorded only when
// the closed segments share a point, so no near-parallel pair needs a look.
inline bool exactTogether(const StripeSpan& a, const StripeSpan& b)
{
    const int low = std::min(a.low, b.low), high = std::max(a.high, b.high);
    return low > high || high - low <= 24;
}

// What the search needs of the stripes, built per stripe on first use into shared arrays.
struct SearchIndex
{
    std::vector<StripeSpan> spans;
    std::vector<SegBox> boxes;
    std::vector<int> byMinX; // per stripe: its segments by box min x
    std::vector<uint8_t> axis; // 1: exactly horizontal, 2: exactly vertical
    std::vector<DirEntry> byDir; // per stripe: its slanted segments by direction, near-2 ones again below zero

    const StripeSpan& get(const StripeGraph& g, int k)
    {
        StripeSpan& sp = spans[size_t(k)];
        if (sp.seg < 0)
            build(g.stripes[k], sp);
        return sp;
    }

    void build(const Stripe& s, StripeSpan& sp)
    {
        const auto& p = s.points;
        const int segs = p.count() - 1;
        const int off = int(boxes.size());
        sp.seg = off;
        if (segs < 1)
            return;
        sp.minX = sp.minY = std::numeric_limits<double>::infinity();
        sp.maxX = sp.maxY = -std::numeric_limits<double>::infinity();
        for (int i = 0; i < segs; ++i) {
            const V2f& a = p[size_t(i)];
            const V2f& b = p[size_t(i + 1)];
            if (!(std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y)) || a == b) {
                boxes.resize(size_t(off));
                axis.resize(size_t(off));
                return;
            }
            addBits(a.x, sp.low, sp.high);
            addBits(a.y, sp.low, sp.high);
            const SegBox bx {std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)};
            boxes.push_back(bx);
            sp.minX = std::min(sp.minX, bx.minX);
            sp.maxX = std::max(sp.maxX, bx.maxX);
            sp.minY = std::min(sp.minY, bx.minY);
            sp.maxY = std::max(sp.maxY, bx.maxY);
            axis.push_back(a.y == b.y ? 1 : a.x == b.x ? 2 : 0);
        }
        byMinX.resize(size_t(off + segs));
        int* order = byMinX.data() + off;
        const SegBox* bs = boxes.data() + off;
        for (int i = 0; i < segs; ++i)
            order[i] = i;
        std::sort(order, order + segs, [bs](int x, int y) { return bs[x].minX < bs[y].minX; });
        addBits(p[size_t(segs)].x, sp.low, sp.high);
        addBits(p[size_t(segs)].y, sp.low, sp.high);
        sp.usable = true;
    }

    // The directions of a usable stripe.
    const StripeSpan& directions(const Stripe& s, int k)
    {
        StripeSpan& sp = spans[size_t(k)];
        if (sp.dir >= 0)
            return sp;
        const auto& p = s.points;
        sp.dir = int(byDir.size());
        const uint8_t* ax = axis.data() + sp.seg;
        for (size_t i = 0; i + 1 < p.size(); ++i) {
            if (ax[i])
                continue;
            const V2f& a = p[i];
            const V2f& b = p[i + 1];
            const double phi = halfTurnPseudoAngle(double(b.x) - a.x, double(b.y) - a.y);
            byDir.push_back({phi, int(i)});
            if (phi > 2 - kDirWindow)
                byDir.push_back({phi - 2, int(i)});
        }
        sp.dirCount = int(byDir.size()) - sp.dir;
        std::sort(
            byDir.begin() + sp.dir, byDir.end(), [](const DirEntry& x, const DirEntry& y) { return x.phi < y.phi; });
        return sp;
    }
};

// Every (a, b) of two lists sorted by key whose keys meet key(a) <= reach(b) and key(b) <= reach(a)
// (reach >= key), each pair once.
template <class KA, class RA, class KB, class RB, class F>
void sweepPairs(int na, KA keyA, RA reachA, int nb, KB keyB, RB reachB, F emit)
{
    int ia = 0, ib = 0;
    while (ia < na && ib < nb) {
        if (keyA(ia) <= keyB(ib)) {
            const double r = reachA(ia);
            for (int k = ib; k < nb && keyB(k) <= r; ++k)
                emit(ia, k);
            ++ia;
        } else {
            const double r = reachB(ib);
            for (int k = ia; k < na && keyA(k) <= r; ++k)
                emit(k, ib);
            ++ib;
        }
    }
}

template <class K, class R, class F> void sweepSelfPairs(int n, K key, R reach, F emit)
{
    for (int a = 0; a < n; ++a) {
        const double r = reach(a);
        for (int b = a + 1; b < n && key(b) <= r; ++b)
            emit(a, b);
    }
}

inline uint64_t pairKey(int i, int j) { return (uint64_t(uint32_t(i)) << 32) | uint32_t(j); }

inline double marginFor(const StripeSpan& a, const StripeSpan& b)
{
    const double ext = std::max(
        std::max(a.maxX, b.maxX) - std::min(a.minX, b.minX), std::max(a.maxY, b.maxY) - std::min(a.minY, b.minY));
    return ext * kMarginScale;
}

void testPairs(Stripe& a, Stripe& b, std::vector<uint64_t>& pairs)
{
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    StripeGraph::IntersectRec rec {&a, &b, 0, 0};
    for (const uint64_t k : pairs) {
        rec.segA = int(k >> 32);
        rec.segB = int(k & 0xFFFFFFFFu);
        rec.intersectD();
    }
}

void prunedPairs(Stripe& a, const StripeSpan& sa, Stripe& b, const StripeSpan& sb, const SearchIndex& ix,
    std::vector<uint64_t>& pairs)
{
    pairs.clear();
    const double m = marginFor(sa, sb);
    const SegBox* ba = ix.boxes.data() + sa.seg;
    const SegBox* bb = ix.boxes.data() + sb.seg;
    const int* xa = ix.byMinX.data() + sa.seg;
    const int* xb = ix.byMinX.data() + sb.seg;
    sweepPairs(
        a.points.count() - 1, [&](int k) { return ba[xa[k]].minX; }, [&](int k) { return ba[xa[k]].maxX + m; },
        b.points.count() - 1, [&](int k) { return bb[xb[k]].minX; }, [&](int k) { return bb[xb[k]].maxX + m; },
        [&](int ka, int kb) {
            const SegBox& p = ba[xa[ka]];
            const SegBox& q = bb[xb[kb]];
            if (p.minY > q.maxY + m || q.minY > p.maxY + m)
                return;
            pairs.push_back(pairKey(xa[ka], xb[kb]));
        });
    if (exactTogether(sa, sb)) {
        testPairs(a, b, pairs);
        return;
    }
    const DirEntry* da = ix.byDir.data() + sa.dir;
    const DirEntry* db = ix.byDir.data() + sb.dir;
    sweepPairs(
        sa.dirCount, [&](int k) { return da[k].phi; }, [&](int k) { return da[k].phi + kDirWindow; }, sb.dirCount,
        [&](int k) { return db[k].phi; }, [&](int k) { return db[k].phi + kDirWindow; },
        [&](int ka, int kb) { pairs.push_back(pairKey(da[ka].seg, db[kb].seg)); });
    testPairs(a, b, pairs);
}

void prunedSelfPairs(Stripe& s, const StripeSpan& ss, const SearchIndex& ix, std::vector<uint64_t>& pairs)
{
    pairs.clear();
    const int last = s.points.count() - 2;
    const bool closed = s.isClosed();
    auto add = [&](int i, int j) {
        const int lo = std::min(i, j), hi = std::max(i, j);
        if (hi - lo < 2 || (closed && lo == 0 && hi == last))
            return;
        pairs.push_back(pairKey(lo, hi));
    };
    const double m = marginFor(ss, ss);
    const SegBox* bx = ix.boxes.data() + ss.seg;
    const int* xs = ix.byMinX.data() + ss.seg;
    sweepSelfPairs(
        last + 1, [&](int k) { return bx[xs[k]].minX; }, [&](int k) { return bx[xs[k]].maxX + m; },
        [&](int ka, int kb) {
            const SegBox& p = bx[xs[ka]];
            const SegBox& q = bx[xs[kb]];
            if (p.minY > q.maxY + m || q.minY > p.maxY + m)
                return;
            add(xs[ka], xs[kb]);
        });
    if (exactTogether(ss, ss)) {
        testPairs(s, s, pairs);
        return;
    }
    const DirEntry* d = ix.byDir.data() + ss.dir;
    sweepSelfPairs(
        ss.dirCount, [&](int k) { return d[k].phi; }, [&](int k) { return d[k].phi + kDirWindow; },
        [&](int ka, int kb) { add(d[ka].seg, d[kb].seg); });
    testPairs(s, s, pairs);
}
} // namespace

void StripeGraph::intersect()
{
    const int n = stripes.count();
    SearchIndex ix;
    ix.spans.resize(size_t(n));
    std::vector<uint64_t> pairs;
    for (int p = 0; p < n; ++p) {
        Stripe& P = stripes[p];
        const int segsP = P.points.count() - 1;
        if (int64_t(segsP) * (segsP - 1) / 2 > kPlainPairs && ix.get(*this, p).usable) {
            const StripeSpan& sp = ix.get(*this, p);
            if (!exactTogether(sp, sp))
                ix.directions(P, p);
            prunedSelfPairs(P, sp, ix, pairs);
        } else
            selfIntersectStripe(P);
        for (int q = p + 1; q < n; ++q) {
            Stripe& Q = stripes[q];
            if (Q.bounds.min.x > P.bounds.max.x)
                break;
            if (Q.bounds.min.y > P.bounds.max.y || P.bounds.min.y > Q.bounds.max.y)
                continue;
            const int segsQ = Q.points.count() - 1;
            if (segsP > 0 && segsQ > 0 && int64_t(segsP) * segsQ > kPlainPairs && ix.get(*this, p).usable
                && ix.get(*this, q).usable) {
                const StripeSpan& sp = ix.get(*this, p);
                const StripeSpan& sq = ix.get(*this, q);
                if (!exactTogether(sp, sq)) {
                    ix.directions(P, p);
                    ix.directions(Q, q);
                }
                prunedPairs(P, sp, Q, sq, ix, pairs);
            } else
                intersectStripes(P, Q);
        }
    }
}

void StripeGraph::selfIntersect()
{
    for (Stripe& s : stripes)
        selfIntersectStripe(s);
}

// ---- whole-list helpers ----

void StripeGraph::removeSmallClosedStripes(float minArea)
{
    if (!(minArea > 0))
        return;
    bool any = false;
    const float maxLen = 10.0f * std::sqrt(minArea);
    for (Stripe& s : stripes) {
        if (!s.isClosed() || s.points.isEmpty())
            continue;
        float a2 = 0;
        for (size_t i = 0; i + 1 < s.points.size(); ++i)
            a2 += s.points[i].cross(s.points[i + 1]);
        if (!(std::fabs(a2) < minArea))
            continue;
        if (s.polyLength() < maxLen) {
            s.makeEmpty();
            any = true;
        }
    }
    if (any)
        compactStripeList(true);
}

void StripeGraph::optimizeStripes(float areaTol, float lenTol)
{
    if (areaTol > 0)
        for (Stripe& s : stripes)
            s.optimize(areaTol, lenTol);
}

void StripeGraph::buildSubStripes_calcBB()
{
    for (Stripe& s : stripes)
        s.buildSubStripes_calcBB();
}

void StripeGraph::clearIntersections()
{
    for (Stripe& s : stripes)
        s.intersections.clear();
}

void StripeGraph::sortIntersections()
{
    for (Stripe& s : stripes)
        s.sortIntersections();
}
