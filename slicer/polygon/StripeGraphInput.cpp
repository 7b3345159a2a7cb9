// Segment input (snapping and chaining into stripes) and the crossing search.

#include "slicer/polygon/StripeGraph.h"

#include <cmath>
#include <cstring>
#include <limits>

// ---- snapping ----

static inline float snapCoord(float c, float inv, float res)
{
    const float n = std::round(c * inv);
    // Beyond float range the coordinate is coarser than any grid step already: keep it.
    return std::isfinite(n) ? n * res : c;
}

void snapSegs(const StripeGraph& g, Seg2fVect& segs)
{
    const float inv = g.invResolution, res = g.resolution;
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

void StripeGraph::IntersectRec::intersectD() const
{
    const V2f& Pf = stripeA->points[size_t(segA)];
    const V2f& P1f = stripeA->points[size_t(segA + 1)];
    const V2f& Qf = stripeB->points[size_t(segB)];
    const V2f& Q1f = stripeB->points[size_t(segB + 1)];
    const double dAx = double(P1f.x) - Pf.x, dAy = double(P1f.y) - Pf.y;
    const double dBx = double(Q1f.x) - Qf.x, dBy = double(Q1f.y) - Qf.y;
    const double wx = double(Qf.x) - Pf.x, wy = double(Qf.y) - Pf.y;
    const double D = dBx * dAy - dBy * dAx;
    const double r = dBx * wy - dBy * wx;
    const double sp = wy * dAx - wx * dAy;
    if (D == 0) {
        if (r == 0)
            doParallelIntersections();
        return;
    }
    const double lo = std::min(0.0, D), hi = std::max(0.0, D);
    if (!(r >= lo && r <= hi && sp >= lo && sp <= hi))
        return;
    const double invD = 1.0 / D;
    const double t = r == D ? 1.0 : r * invD;
    const double s = sp == D ? 1.0 : sp * invD;
    V2f X;
    if (t == 0)
        X = Pf;
    else if (t == 1)
        X = P1f;
    else if (s == 0)
        X = Qf;
    else if (s == 1)
        X = Q1f;
    else
        X = V2f(Pf.x + float(dAx * t), Pf.y + float(dAy * t));
    addIntersection(stripeA, segA, float(t), X);
    addIntersection(stripeB, segB, float(s), X);
}

void StripeGraph::IntersectRec::doParallelIntersections() const
{
    const V2f& P = stripeA->points[size_t(segA)];
    const V2f& P1 = stripeA->points[size_t(segA + 1)];
    const V2f& Q = stripeB->points[size_t(segB)];
    const V2f& Q1 = stripeB->points[size_t(segB + 1)];
    const bool useX = std::fabs(P.x - P1.x) > std::fabs(P.y - P1.y);
    auto c = [useX](const V2f& p) { return double(useX ? p.x : p.y); };
    auto inRange = [](double t) { return t >= 0 && t <= 1; };
    const double t1 = (c(Q) - c(P)) / (c(P1) - c(P));
    if (inRange(t1))
        addIntersection(stripeA, segA, float(t1), Q);
    const double t2 = (c(Q1) - c(P)) / (c(P1) - c(P));
    if (inRange(t2))
        addIntersection(stripeA, segA, float(t2), Q1);
    const double s1 = (c(P) - c(Q)) / (c(Q1) - c(Q));
    if (inRange(s1))
        addIntersection(stripeB, segB, float(s1), P);
    const double s2 = (c(P1) - c(Q)) / (c(Q1) - c(Q));
    if (inRange(s2))
        addIntersection(stripeB, segB, float(s2), P1);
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
// The pair test decides in double precision. When every coordinate is an integer multiple of one
// power of two and all of them span at most 24 significant bits (snapped input: multiples of 1/512
// below 32768), the differences, products and determinants of the test are exact, and a pair is
// recorded only when the two closed segments really share a point. Pairs whose boxes are apart
// can then be skipped without changing any record: the 4-segment runs of each stripe, sorted by
// their minimum x, prune whole blocks of pairs. Zero-length segments make the collinear branch
// record points off the other segment's line, so any such segment keeps the plain scan.

namespace {
struct ExactSpan
{
    int low = 1 << 30; // exponent of the finest bit in use
    int high = -(1 << 30); // exponent above the highest bit in use
    bool ok = true;
    void add(float c)
    {
        uint32_t u;
        std::memcpy(&u, &c, sizeof u);
        const uint32_t expField = (u >> 23) & 0xFF;
        if (expField == 0xFF) { // infinite or NaN
            ok = false;
            return;
        }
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
        int tz = 0;
        while (!(mant & 1u)) {
            mant >>= 1;
            ++tz;
        }
        int bits = 0;
        while (mant) {
            mant >>= 1;
            ++bits;
        }
        low = std::min(low, e2 + tz);
        high = std::max(high, e2 + tz + bits);
    }
    bool exact() const { return ok && (high - low <= 24 || low > high); }
};

inline bool boxesApart(const TarnAABBox2& a, const TarnAABBox2& b)
{
    return a.min.x > b.max.x || b.min.x > a.max.x || a.min.y > b.max.y || b.min.y > a.max.y;
}

inline bool segsApart(const V2f& p, const V2f& p1, const V2f& q, const V2f& q1)
{
    return std::min(p.x, p1.x) > std::max(q.x, q1.x) || std::min(q.x, q1.x) > std::max(p.x, p1.x)
        || std::min(p.y, p1.y) > std::max(q.y, q1.y) || std::min(q.y, q1.y) > std::max(p.y, p1.y);
}

// The runs cover every segment exactly once, sorted by minimum x, and their boxes hold their points (as
// buildSubStripes_calcBB makes them); stale runs fall back to the plain scan.
bool runsValid(const Stripe& s)
{
    const int n = s.points.count();
    if (n < 2 || s.subStripes.count() != (n - 1 + 3) / 4)
        return false;
    for (int k = 1; k < s.subStripes.count(); ++k)
        if (s.subStripes[size_t(k)].bounds.min.x < s.subStripes[size_t(k - 1)].bounds.min.x)
            return false;
    for (const StripeRange& r : s.subStripes) {
        if (r.firstIdx < 0 || r.lastIdx > n - 1 || r.firstIdx % 4 != 0 || r.lastIdx != std::min(r.firstIdx + 4, n - 1))
            return false;
        for (int i = r.firstIdx; i <= r.lastIdx; ++i) {
            const V2f& p = s.points[size_t(i)];
            if (!(p.x >= r.bounds.min.x && p.x <= r.bounds.max.x && p.y >= r.bounds.min.y && p.y <= r.bounds.max.y))
                return false;
        }
    }
    return true;
}

bool hasZeroSegment(const Stripe& s)
{
    for (size_t i = 1; i < s.points.size(); ++i)
        if (s.points[i] == s.points[i - 1])
            return true;
    return false;
}

void prunedPairs(Stripe& a, Stripe& b)
{
    StripeGraph::IntersectRec rec {&a, &b, 0, 0};
    const auto& pa = a.points;
    const auto& pb = b.points;
    for (const StripeRange& ra : a.subStripes)
        for (const StripeRange& rb : b.subStripes) {
            if (rb.bounds.min.x > ra.bounds.max.x)
                break;
            if (boxesApart(ra.bounds, rb.bounds))
                continue;
            for (int i = ra.firstIdx; i < ra.lastIdx; ++i)
                for (int j = rb.firstIdx; j < rb.lastIdx; ++j) {
                    if (segsApart(pa[size_t(i)], pa[size_t(i + 1)], pb[size_t(j)], pb[size_t(j + 1)]))
                        continue;
                    rec.segA = i;
                    rec.segB = j;
                    rec.intersectD();
                }
        }
}

void prunedSelfPairs(Stripe& s)
{
    const int n = s.points.count();
    const bool closed = s.isClosed();
    const auto& p = s.points;
    StripeGraph::IntersectRec rec {&s, &s, 0, 0};
    const int m = s.subStripes.count();
    for (int x = 0; x < m; ++x) {
        const StripeRange& ra = s.subStripes[size_t(x)];
        for (int y = x; y < m; ++y) {
            const StripeRange& rb = s.subStripes[size_t(y)];
            if (rb.bounds.min.x > ra.bounds.max.x)
                break;
            if (boxesApart(ra.bounds, rb.bounds))
                continue;
            for (int i = ra.firstIdx; i < ra.lastIdx; ++i)
                for (int j = rb.firstIdx; j < rb.lastIdx; ++j) {
                    if (x == y && j <= i)
                        continue;
                    const int lo = std::min(i, j), hi = std::max(i, j);
                    if (hi - lo < 2 || hi > n - 2 || (closed && lo == 0 && hi == n - 2))
                        continue;
                    if (segsApart(p[size_t(lo)], p[size_t(lo + 1)], p[size_t(hi)], p[size_t(hi + 1)]))
                        continue;
                    rec.segA = lo;
                    rec.segB = hi;
                    rec.intersectD();
                }
        }
    }
}
} // namespace

void StripeGraph::intersect()
{
    const int n = stripes.count();
    ExactSpan span;
    std::vector<char> pruned(size_t(n), 0);
    for (int i = 0; i < n && span.ok; ++i) {
        const Stripe& s = stripes[i];
        for (const V2f& p : s.points) {
            span.add(p.x);
            span.add(p.y);
        }
        pruned[size_t(i)] = runsValid(s) && !hasZeroSegment(s);
    }
    const bool exact = span.exact();
    for (int p = 0; p < n; ++p) {
        Stripe& P = stripes[p];
        const bool fastP = exact && pruned[size_t(p)];
        if (fastP)
            prunedSelfPairs(P);
        else
            selfIntersectStripe(P);
        for (int q = p + 1; q < n; ++q) {
            Stripe& Q = stripes[q];
            if (Q.bounds.min.x > P.bounds.max.x)
                break;
            if (Q.bounds.min.y > P.bounds.max.y || P.bounds.min.y > Q.bounds.max.y)
                continue;
            if (fastP && pruned[size_t(q)])
                prunedPairs(P, Q);
            else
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
