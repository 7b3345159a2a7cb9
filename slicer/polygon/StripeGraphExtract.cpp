// Polygon input (polylines, polygon outlines, offset outlines) and the choice of polygons by winding
// key and size, with the winding numbers that the choice by a non-zero key needs.

#include "slicer/polygon/StripeGraph.h"

#include "common/utils.h"
#include "slicer/geometry/PolyLines.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

// ---- input ----

namespace {
Stripe& appendNewStripe(StripeGraph& g)
{
    Stripe& s = g.stripes.appendNew();
    return s;
}

void setEnds(Stripe& s)
{
    if (s.points.isEmpty())
        return;
    s.first = s.points.front();
    s.last = s.points.back();
}

inline float snapToGrid(float c, float inv, float res)
{
    const float r = std::round(c * inv);
    // Beyond the integer range the coordinate is coarser than the grid already.
    if (!(std::fabs(r) < 2.0e9f))
        return c;
    return float(int(r)) * res;
}
} // namespace

void StripeGraph::appendPolyLines(const PolyLines& lines)
{
    for (const PolyLine& pl : lines) {
        Stripe& s = appendNewStripe(*this);
        s.points.assign(pl.p.begin(), pl.p.end());
        if (pl.closed && !pl.p.empty())
            s.points.append(pl.p.front());
        setEnds(s);
    }
}

void StripeGraph::appendPolys(const QVector<StripePoly*>& in, bool snap, bool complement)
{
    for (const StripePoly* p : in) {
        Stripe& s = appendNewStripe(*this);
        s.points = p->points(true, complement);
        if (snap)
            for (V2f& q : s.points) {
                q.x = snapToGrid(q.x, invResolution, resolution);
                q.y = snapToGrid(q.y, invResolution, resolution);
            }
        setEnds(s);
    }
    if (complement) {
        Seg2fVect sides = box.toSegs(false);
        appendSegs(sides, true);
    }
}

void StripeGraph::fromOffsetedPolys(const QVector<StripePoly*>& in, float d)
{
    stripes.clear();
    freeStripes.clear();
    TarnAABBox2 b = calcBounds(in);
    const float ad = std::fabs(d);
    b.min = b.min - V2f(ad, ad);
    b.max = b.max + V2f(ad, ad);
    sgInit(b);
    for (int pi = 0; pi < in.count(); ++pi) {
        const StripePoly* P = in[pi];
        const JointStripeRef* longest = P->longestStripeRef();
        const bool v = longest && longest->stripe->fwdCnt - longest->stripe->revCnt < 0;
        const bool g = longest && longest->rev;

        Stripe& S = stripes.appendNew();
        // Identifies the source polygon among this call's polygons.
        S.originalPolyId = pi + 1;
        OffsetedPolyWriter w;
        w.stripe = &S;
        w.points = &S.points;
        w.box = box;
        w.dist = d;
        w.resolution = resolution;
        w.invResolution = invResolution;

        auto feedStripe = [&](const JointStripeRef* r, bool alongWalk) {
            const V2fArray& pts = r->stripe->points;
            const int n = pts.count();
            // Along the stripe when the walk direction and the feed direction agree about it.
            const bool forward = alongWalk != r->rev;
            for (int k = 0; k < n - 1; ++k)
                w.feed(pts[size_t(forward ? k : n - 1 - k)]);
        };
        const int nr = P->refs.count();
        if (v == g)
            for (int k = 0; k < nr; ++k)
                feedStripe(P->refs[size_t(k)], true);
        else
            for (int k = nr - 1; k >= 0; --k)
                feedStripe(P->refs[size_t(k)], false);
        w.finish();
        if (S.points.count() <= 3)
            stripes.removeLast();
    }
}

void OffsetedPolyWriter::feed(const V2f& p)
{
    if (dist == 0) {
        points->append(p);
        lastPt = p;
        return;
    }
    // An edge of zero length has no direction: its repeated vertex is skipped.
    if (count > 0 && p == lastPt)
        return;
    if (count == 0) {
        firstPt = p;
        count = 1;
    } else if (count == 1) {
        secondPt = p;
        lastDir = secondPt - firstPt;
        count = 2;
    } else {
        addCorner(lastDir, p - lastPt, lastPt);
        lastDir = p - lastPt;
    }
    lastPt = p;
}

void OffsetedPolyWriter::finish()
{
    if (dist != 0 && count >= 2) {
        if (lastPt != firstPt) {
            addCorner(lastDir, firstPt - lastPt, lastPt);
            addCorner(firstPt - lastPt, secondPt - firstPt, firstPt);
        } else {
            addCorner(lastDir, secondPt - firstPt, firstPt);
        }
    }
    if (!points->isEmpty()) {
        const V2f f = points->front();
        points->append(f);
        stripe->first = f;
        stripe->last = f;
    }
}

// ---- winding numbers ----
//
// A stripe whose net count c = fwdCnt - revCnt is non-zero changes the winding number by c from its
// left to its right (clockwise contours count positive, y up). Each stripe's winding number is taken
// by a horizontal ray cast from the middle of one of its segments over the counted segments, which
// are sorted into horizontal bands. Every stripe is measured on its own, so a crossing that the build
// left without a joint spoils the stripes it touches and no others.

namespace {
struct StripeWinding
{
    int left = 0; // winding number on the stripe's left
    int c = 0;
};

class WindingField
{
public:
    explicit WindingField(const StripeGraph& g)
    {
        for (const Stripe& s : g.stripes)
            if (s.points.count() >= 2)
                list_.push_back(&s);
        index_.reserve(list_.size());
        for (size_t i = 0; i < list_.size(); ++i)
            index_[list_[i]] = int(i);
        info_.resize(list_.size());
        buildBands();
        for (size_t i = 0; i < list_.size(); ++i)
            measure(int(i));
    }

    bool has(const Stripe* s) const { return index_.count(s) != 0; }
    const StripeWinding& at(const Stripe* s) const { return info_[size_t(index_.at(s))]; }
    int left(const Stripe* s) const { return at(s).left; }
    int right(const Stripe* s) const { return at(s).left + at(s).c; }

    // Whether the reference names its stripe's start at J; by the stripe's joints, and for a stripe
    // that starts and ends at J by its direction (a polygon reversal toggles the reference flags).
    static bool startsAt(const JointStripeRef& r, const Joint* J)
    {
        const Stripe* s = r.stripe;
        if (s->joints[0] == J && s->joints[1] != J)
            return true;
        if (s->joints[1] == J && s->joints[0] != J)
            return false;
        return r.dir == s->dirFromReversed(false);
    }

private:
    struct Seg
    {
        V2d a, b;
        int c;
        const Stripe* s;
        int k;
    };

    void buildBands()
    {
        for (const Stripe* s : list_) {
            const int c = s->fwdCnt - s->revCnt;
            for (int k = 0; k + 1 < s->points.count(); ++k) {
                const V2f& a = s->points[size_t(k)];
                const V2f& b = s->points[size_t(k + 1)];
                if (a.y == b.y || c == 0)
                    continue;
                segs_.push_back({V2d(a.x, a.y), V2d(b.x, b.y), c, s, k});
            }
        }
        if (segs_.empty())
            return;
        lo_ = hi_ = segs_[0].a.y;
        for (const Seg& g : segs_) {
            lo_ = std::min({lo_, g.a.y, g.b.y});
            hi_ = std::max({hi_, g.a.y, g.b.y});
        }
        if (!std::isfinite(lo_) || !std::isfinite(hi_)) {
            bands_.assign(1, {});
            for (int i = 0; i < int(segs_.size()); ++i)
                bands_[0].push_back(i);
            scale_ = 0;
            return;
        }
        const int nb = int(std::min<size_t>(1024, std::max<size_t>(1, segs_.size() / 4)));
        bands_.assign(size_t(nb), {});
        scale_ = hi_ > lo_ ? double(nb) / (hi_ - lo_) : 0.0;
        for (int i = 0; i < int(segs_.size()); ++i) {
            const Seg& g = segs_[size_t(i)];
            const int b0 = band(std::min(g.a.y, g.b.y)), b1 = band(std::max(g.a.y, g.b.y));
            for (int b = b0; b <= b1; ++b)
                bands_[size_t(b)].push_back(i);
        }
    }

    int band(double y) const
    {
        if (bands_.size() <= 1)
            return 0;
        const double f = (y - lo_) * scale_;
        if (!(f >= 0))
            return 0;
        return f >= double(bands_.size() - 1) ? int(bands_.size()) - 1 : int(f);
    }

    // Winding number at m from every counted segment but (skip, skipK), by a ray towards +x.
    int windingAt(const V2d& m, const Stripe* skip, int skipK) const
    {
        if (bands_.empty())
            return 0;
        int w = 0;
        for (int i : bands_[size_t(band(m.y))]) {
            const Seg& g = segs_[size_t(i)];
            if (g.s == skip && g.k == skipK)
                continue;
            if ((g.a.y > m.y) == (g.b.y > m.y))
                continue;
            const double x = g.a.x + (m.y - g.a.y) * (g.b.x - g.a.x) / (g.b.y - g.a.y);
            if (x > m.x)
                w += g.b.y < g.a.y ? g.c : -g.c;
        }
        return w;
    }

    void measure(int i)
    {
        const Stripe* s = list_[size_t(i)];
        StripeWinding& w = info_[size_t(i)];
        w.c = s->fwdCnt - s->revCnt;
        // The segment of greatest height: its middle lies farthest from the stripe's neighbours.
        int best = -1;
        float bestH = 0;
        for (int k = 0; k + 1 < s->points.count(); ++k) {
            const float h = std::fabs(s->points[size_t(k + 1)].y - s->points[size_t(k)].y);
            if (h > bestH) {
                bestH = h;
                best = k;
            }
        }
        if (best < 0) {
            // A level stripe: the ray along it never counts its own segments, and the half-open test
            // gives the winding number just above the line, on the left of a stripe running towards +x.
            const V2f& a = s->points[0];
            const V2f& b = s->points[1];
            const int above = windingAt(V2d((double(a.x) + b.x) * 0.5, (double(a.y) + b.y) * 0.5), nullptr, -1);
            w.left = b.x > a.x ? above : above - w.c;
            return;
        }
        const V2f& a = s->points[size_t(best)];
        const V2f& b = s->points[size_t(best + 1)];
        const V2d m((double(a.x) + b.x) * 0.5, (double(a.y) + b.y) * 0.5);
        const int others = windingAt(m, s, best);
        // An upward segment has its left towards -x, where the ray also crosses the segment.
        w.left = b.y > a.y ? others - w.c : others;
    }

    std::vector<const Stripe*> list_;
    std::unordered_map<const Stripe*, int> index_;
    std::vector<StripeWinding> info_;
    std::vector<Seg> segs_;
    std::vector<std::vector<int>> bands_;
    double lo_ = 0, hi_ = 0, scale_ = 0;
};

TarnAABBox2 pointBox(const V2fArray& pts)
{
    TarnAABBox2 b(pts.front(), pts.front());
    for (const V2f& p : pts) {
        b.min.x = std::min(b.min.x, p.x);
        b.min.y = std::min(b.min.y, p.y);
        b.max.x = std::max(b.max.x, p.x);
        b.max.y = std::max(b.max.y, p.y);
    }
    return b;
}

bool boxInside(const TarnAABBox2& outer, const TarnAABBox2& inner)
{
    return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && outer.max.x >= inner.max.x
        && outer.max.y >= inner.max.y;
}
} // namespace

void StripeGraph::ensureWindingPolys(int key)
{
    if (key == 0 || std::find(walkedWindingKeys_.begin(), walkedWindingKeys_.end(), key) != walkedWindingKeys_.end())
        return;
    for (const StripePoly& p : polys)
        if (p.winding == key)
            return;
    walkedWindingKeys_.push_back(key);

    const WindingField field(*this);
    auto inRegion = [key](int w) { return key > 0 ? w >= key : w <= key; };
    // +1: the region lies on the stripe's right (walked forwards); -1: on its left (walked backwards).
    std::unordered_map<const Stripe*, int> dirOf;
    std::unordered_map<const Stripe*, bool> taken;
    std::vector<Stripe*> boundary;
    for (Stripe& s : stripes) {
        if (s.points.count() < 2 || !s.joints[0] || !s.joints[1] || !field.has(&s))
            continue;
        const bool l = inRegion(field.left(&s)), r = inRegion(field.right(&s));
        if (l == r)
            continue;
        dirOf[&s] = r ? 1 : -1;
        boundary.push_back(&s);
    }

    std::vector<StripePoly*> made;
    for (Stripe* s0 : boundary) {
        if (taken[s0])
            continue;
        std::vector<std::pair<Stripe*, int>> loop;
        Stripe* s = s0;
        bool closed = false;
        // Every step takes a boundary stripe not taken yet, so the walk ends within their count.
        for (size_t step = 0; step <= boundary.size(); ++step) {
            const int dir = dirOf[s];
            taken[s] = true;
            loop.emplace_back(s, dir);
            const Joint* J = s->joints[dir > 0 ? 1 : 0];
            const int n = J->refs.count();
            int arrive = -1;
            for (int i = 0; i < n && arrive < 0; ++i) {
                const JointStripeRef& r = J->refs[size_t(i)];
                if (r.stripe == s && WindingField::startsAt(r, J) == (dir < 0))
                    arrive = i;
            }
            if (arrive < 0)
                break;
            // The region lies in the sector counter-clockwise after the way back: the first boundary
            // stripe leaving J counter-clockwise from there keeps it on the right.
            Stripe* next = nullptr;
            for (int step2 = 1; step2 <= n && !next; ++step2) {
                const JointStripeRef& r = J->refs[size_t((arrive + step2) % n)];
                auto it = dirOf.find(r.stripe);
                if (it == dirOf.end())
                    continue;
                if ((it->second > 0) == WindingField::startsAt(r, J) && !(r.stripe == s && step2 == n))
                    next = r.stripe;
            }
            if (!next)
                break;
            if (next == s0) {
                closed = true;
                break;
            }
            if (taken[next])
                break;
            s = next;
        }
        if (!closed)
            continue;
        StripePoly& P = polys.appendNew();
        P.winding = key;
        P.area = 0;
        bool firstBox = true;
        for (const auto& e : loop) {
            JointStripeRef& r = windingRefs_.append(JointStripeRef(e.first, e.second < 0));
            r.inPoly = true;
            P.refs.append(&r);
            const double sum = double(e.first->shoelaceSum());
            P.area += e.second > 0 ? sum : -sum;
            const TarnAABBox2 sb = pointBox(e.first->points);
            if (firstBox)
                P.bounds = sb;
            else
                P.bounds = P.bounds.united(sb);
            firstBox = false;
        }
        P.isOutside = P.area < 0;
        made.push_back(&P);
    }

    // Holes go to the smallest outer outline of the same key that contains them.
    for (StripePoly* h : made) {
        if (!(h->area > 0))
            continue;
        StripePoly* best = nullptr;
        for (StripePoly* o : made) {
            if (!(o->area < 0) || !(-o->area > h->area) || !boxInside(o->bounds, h->bounds))
                continue;
            if (best && !(-o->area < -best->area))
                continue;
            if (o->checkInside_noBB(*h))
                best = o;
        }
        if (best)
            best->holes.append(h);
    }
}

// ---- extraction ----

QVector<StripePoly*> StripeGraph::extractPolysAfterOffset(float minArea)
{
    QVector<StripePoly*> r;
    for (int i = 0; i < polys.count(); ++i)
        if (!(std::fabs(polys[i].area) < double(minArea)))
            r.append(polys.ptr(i));
    return r;
}

QVector<StripePoly*> StripeGraph::extractPolys_Winding0(float minArea)
{
    QVector<StripePoly*> r;
    for (int i = 0; i < polys.count(); ++i)
        if (polys[i].winding == 0 && !(std::fabs(polys[i].area) < double(minArea)))
            r.append(polys.ptr(i));
    return r;
}

QVector<StripePoly*> StripeGraph::extractPolysAfterRebuild(float minArea)
{
    ensureWindingPolys(1);
    QVector<StripePoly*> r;
    for (int i = 0; i < polys.count(); ++i)
        if (polys[i].winding == 1 && !(std::fabs(polys[i].area) < double(minArea)))
            r.append(polys.ptr(i));
    return r;
}

QVector<StripePoly*> StripeGraph::extractPolys(int key, bool reverse)
{
    ensureWindingPolys(key);
    QVector<StripePoly*> r;
    for (int i = 0; i < polys.count(); ++i) {
        StripePoly& p = polys[i];
        if (p.winding != key || p.area == 0)
            continue;
        if (reverse)
            p.reverse();
        r.append(&p);
    }
    return r;
}

void StripeGraph::setResultPolys(int key, bool reverse)
{
    resultList.clear();
    resultList = extractPolys(key, reverse);
    resultCollected = true;
}

void StripeGraph::cropPolys(int key)
{
    ensureWindingPolys(key);
    for (int i = polys.count() - 1; i >= 0; --i) {
        StripePoly* p = polys.ptr(i);
        if (p->winding == key)
            continue;
        // Nothing may keep pointing at the destroyed polygon.
        for (StripePoly& o : polys)
            o.holes.removeAll(p);
        resultList.removeAll(p);
        for (Stripe& s : stripes)
            for (StripePoly*& side : s.sidePoly)
                if (side == p)
                    side = nullptr;
        polys.removeAt(i);
    }
}

void StripeGraph::setPolyWindings(int value)
{
    for (StripePoly& p : polys)
        p.winding = value;
}

bool StripeGraph::checkPolyWindingRange(int low, int high, float minArea) const
{
    const WindingField field(*this);
    for (const StripePoly& p : polys) {
        if (!(std::fabs(p.area) > double(minArea)))
            continue;
        if (p.winding != 0) {
            if (p.winding < low || p.winding > high)
                return false;
            continue;
        }
        // Both sides of every stripe: a polygon's outline may border regions of several windings.
        for (const JointStripeRef* r : p.refs) {
            if (!field.has(r->stripe))
                continue;
            const int l = field.left(r->stripe), rt = field.right(r->stripe);
            if (std::min(l, rt) < low || std::max(l, rt) > high)
                return false;
        }
    }
    return true;
}
