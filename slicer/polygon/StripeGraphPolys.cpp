// Walking the polygons of the arrangement, giving holes to their outer polygons, splitting
// self-touching outer polygons, and the polygon queries.

#include "slicer/polygon/StripeGraph.h"

#include "common/utils.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
inline bool boxesOverlap(const TarnAABBox2& a, const TarnAABBox2& b)
{
    return a.max.x >= b.min.x && b.max.x >= a.min.x && a.max.y >= b.min.y && b.max.y >= a.min.y;
}

int firstOrigin(const StripePoly& p) { return p.refs.isEmpty() ? 0 : p.refs[0]->stripe->originalPolyId; }
} // namespace

// ---- walking ----

bool StripePoly::build(JointStripeRef* start, bool side)
{
    area = 0;
    JointStripeRef* r = start;
    const int slot = side ? 1 : 0;
    for (;;) {
        refs.append(r);
        r->inPoly = true;
        area += double(r->stripe->shoelaceSum());
        r->stripe->sidePoly[slot] = this;

        Joint* J = r->farJoint();
        if (!J)
            raiseError("StripePoly::build() FATAL ERROR");
        if (J == refs[0]->nearJoint()) {
            bounds = refs[0]->stripe->bounds;
            for (const JointStripeRef* q : refs)
                bounds = bounds.united(q->stripe->bounds);
            isOutside = area < 0;
            return true;
        }
        const int n = J->refs.count();
        int i = -1;
        for (int k = 0; k < n; ++k)
            if (J->refs[size_t(k)].stripe == r->stripe && J->refs[size_t(k)].rev) {
                i = k;
                break;
            }
        if (i < 0)
            raiseError("StripePoly::build() FATAL ERROR");
        JointStripeRef& next = J->refs[size_t(side ? (i == 0 ? n - 1 : i - 1) : (i == n - 1 ? 0 : i + 1))];
        // Each step takes a reference not yet taken, so the walk ends within the graph's reference count.
        if (next.rev || next.inPoly) {
            for (JointStripeRef* q : refs) {
                q->inPoly = false;
                // The polygon is dropped: no stripe may keep pointing at it.
                if (q->stripe->sidePoly[slot] == this)
                    q->stripe->sidePoly[slot] = nullptr;
            }
            return false;
        }
        r = &next;
    }
}

bool StripeGraph::tryToBuildPoly(JointStripeRef* start, bool side)
{
    StripePoly& p = polys.appendNew();
    if (!p.build(start, side)) {
        polys.removeLast();
        return false;
    }
    return true;
}

void StripeGraph::buildPolys()
{
    // A closed walk keeps its references marked, so a second sweep would close nothing new.
    for (auto& cell : jointGrid)
        for (Joint& j : cell)
            for (int k = 0; k < j.refs.count(); ++k) {
                JointStripeRef* r = &j.refs[size_t(k)];
                if (r->rev || r->inPoly)
                    continue;
                if (!tryToBuildPoly(r, true))
                    tryToBuildPoly(r, false);
            }
}

// ---- holes ----

namespace {
// Buckets of polygon boxes on a coarse grid, so that the enclosing-polygon search visits only the
// polygons whose boxes can overlap a hole's box. Boxes never change during the hole search, and a
// polygon whose box misses the hole's box is never a candidate, so visiting the bucketed ones in
// list order gives the result of a scan over the whole list.
class BoxBuckets
{
public:
    explicit BoxBuckets(const std::vector<StripePoly*>& polys)
    {
        stamp_.assign(polys.size(), -1);
        // A short list is scanned whole: a grid costs more to make than it saves.
        if (polys.size() <= smallList)
            return;
        bool any = false;
        for (const StripePoly* p : polys)
            if (finite(p->bounds)) {
                if (!any)
                    all_ = p->bounds;
                all_ = all_.united(p->bounds);
                any = true;
            }
        const float w = all_.max.x - all_.min.x, h = all_.max.y - all_.min.y;
        scale_ = V2f(w > 0 ? float(Side) / w : 0.0f, h > 0 ? float(Side) / h : 0.0f);
        // The cells are one array: a first pass counts each cell's polygons, the second places them.
        cellStart_.assign(Side * Side + 1, 0);
        auto forEachCell = [&](auto visit) {
            for (int i = 0; i < int(polys.size()); ++i) {
                const TarnAABBox2& b = polys[size_t(i)]->bounds;
                int x0, y0, x1, y1;
                if (!finite(b) || !range(b, x0, y0, x1, y1) || (x1 - x0 + 1) * (y1 - y0 + 1) > 64) {
                    visit(i, -1);
                    continue;
                }
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x)
                        visit(i, x + Side * y);
            }
        };
        forEachCell([&](int, int c) {
            if (c >= 0)
                ++cellStart_[size_t(c) + 1];
        });
        for (size_t c = 0; c < size_t(Side * Side); ++c)
            cellStart_[c + 1] += cellStart_[c];
        cellItems_.resize(size_t(cellStart_.back()));
        std::vector<int> fill(cellStart_.begin(), cellStart_.end() - 1);
        forEachCell([&](int i, int c) {
            if (c < 0)
                everywhere_.push_back(i);
            else
                cellItems_[size_t(fill[size_t(c)]++)] = i;
        });
    }

    // Indices (in list order) of the polygons whose boxes may overlap b.
    const std::vector<int>& near(const TarnAABBox2& b, int query)
    {
        out_.clear();
        int x0, y0, x1, y1;
        if (cellStart_.empty() || !finite(b) || !range(b, x0, y0, x1, y1)) {
            for (int i = 0; i < int(stamp_.size()); ++i)
                out_.push_back(i);
            return out_;
        }
        auto take = [&](int i) {
            if (stamp_[size_t(i)] != query) {
                stamp_[size_t(i)] = query;
                out_.push_back(i);
            }
        };
        for (int i : everywhere_)
            take(i);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const size_t c = size_t(x + Side * y);
                for (int k = cellStart_[c]; k < cellStart_[c + 1]; ++k)
                    take(cellItems_[size_t(k)]);
            }
        std::sort(out_.begin(), out_.end());
        return out_;
    }

private:
    static constexpr int Side = 64;
    static constexpr size_t smallList = 32;
    static bool finite(const TarnAABBox2& b)
    {
        return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.max.x) && std::isfinite(b.max.y);
    }
    int cell(float v, float origin, float scale) const
    {
        const float c = (v - origin) * scale;
        if (!(c >= 0))
            return 0;
        return c >= float(Side - 1) ? Side - 1 : int(c);
    }
    bool range(const TarnAABBox2& b, int& x0, int& y0, int& x1, int& y1) const
    {
        x0 = cell(b.min.x, all_.min.x, scale_.x);
        x1 = cell(b.max.x, all_.min.x, scale_.x);
        y0 = cell(b.min.y, all_.min.y, scale_.y);
        y1 = cell(b.max.y, all_.min.y, scale_.y);
        return x0 <= x1 && y0 <= y1;
    }

    TarnAABBox2 all_;
    V2f scale_;
    std::vector<int> cellStart_; // Side * Side + 1 entries; cell c holds cellItems_[cellStart_[c] ..
                                 // cellStart_[c + 1]); empty for a list scanned whole
    std::vector<int> cellItems_;
    std::vector<int> everywhere_;
    std::vector<int> stamp_;
    std::vector<int> out_;
};
} // namespace

void StripeGraph::resolveHoles_setPolyFlags(bool sameOrigin)
{
    // Polygons by their index at the start; the list only loses spliced polygons, keeping order.
    std::vector<StripePoly*> initial;
    initial.reserve(size_t(polys.count()));
    for (int i = 0; i < polys.count(); ++i)
        initial.push_back(polys.ptr(i));
    std::vector<int> listIndex(initial.size());
    for (size_t i = 0; i < initial.size(); ++i)
        listIndex[i] = int(i);
    std::vector<char> alive(initial.size(), 1);
    BoxBuckets buckets(initial);
    int query = 0;

    for (int i = 0; i < polys.count();) {
        StripePoly& P = polys[i];
        if (!(P.area > 0)) {
            ++i;
            continue;
        }
        StripePoly* best = nullptr;
        float bestArea = -3.4028235e38f;
        for (int k : buckets.near(P.bounds, query++)) {
            if (!alive[size_t(k)])
                continue;
            StripePoly& N = *initial[size_t(k)];
            if (!(N.area > double(bestArea) && -N.area > P.area))
                continue;
            if (sameOrigin && firstOrigin(N) != firstOrigin(P))
                continue;
            if (!boxesOverlap(N.bounds, P.bounds))
                continue;
            if (!N.checkInside_noBB(P) || hasSharedStripes(N, P))
                continue;
            best = &N;
            bestArea = float(N.area);
        }
        if (!best) {
            P.reverse();
            ++i;
            continue;
        }
        StripePoly& N = *best;
        bool spliced = false;
        for (int k = 0; k < N.refs.count() && !spliced; ++k) {
            const Joint* nj = N.refs[size_t(k)]->nearJoint();
            for (int l = 0; l < P.refs.count(); ++l) {
                if (P.refs[size_t(l)]->nearJoint() != nj)
                    continue;
                const int np = P.refs.count();
                TarnDynamicArray<JointStripeRef*> loop;
                loop.reserve(size_t(np));
                for (int q = 0; q < np; ++q) {
                    JointStripeRef* r = P.refs[size_t((l + q) % np)];
                    loop.push_back(r);
                    N.area += double(r->stripe->shoelaceSum());
                }
                N.refs.insert(N.refs.begin() + k, loop.begin(), loop.end());
                P.refs.clear();
                // The loop's stripes now bound N; the spliced polygon is destroyed below.
                for (JointStripeRef* r : loop)
                    for (StripePoly*& side : r->stripe->sidePoly)
                        if (side == &P)
                            side = &N;
                spliced = true;
                break;
            }
        }
        if (spliced) {
            alive[size_t(listIndex[size_t(i)])] = 0;
            listIndex.erase(listIndex.begin() + i);
            polys.removeAt(i);
            continue;
        }
        N.holes.append(&P);
        for (JointStripeRef* r : P.refs)
            r->stripe->sidePoly[r->rev ? 0 : 1] = &N;
        P.isOutside = false;
        ++i;
    }
}

// ---- self-touching outer polygons ----

void StripeGraph::decomposeTouchingPolys()
{
    // Every split moves at least one reference into a new polygon and no polygon is ever empty
    // after a split, so the polygon count stays below the reference count.
    for (int pi = 0; pi < polys.count(); ++pi) {
        StripePoly& P = polys[pi];
        if (!P.isOutside || P.refs.isEmpty())
            continue;
        for (int a = 0; a + 1 < P.refs.count(); ++a) {
            for (int b = a + 1; b < P.refs.count(); ++b) {
                if (P.refs[size_t(b)]->nearJoint() != P.refs[size_t(a)]->nearJoint())
                    continue;
                double sum = 0;
                for (int q = a; q < b; ++q)
                    sum += double(P.refs[size_t(q)]->stripe->shoelaceSum());
                if (!(sum < 0))
                    continue;
                StripePoly& Q = polys.appendNew();
                Q.refs.assign(P.refs.begin() + a, P.refs.begin() + b);
                P.refs.erase(P.refs.begin() + a, P.refs.begin() + b);
                Q.area = sum;
                Q.isOutside = true;
                P.area -= sum;
                // The scan for partners of a resumes at position 2; positions up to a are passed over.
                b = std::max(1, a);
            }
        }
    }
}

// ---- reversal and containment ----

void StripePoly::reverse()
{
    area = -area;
    std::reverse(refs.begin(), refs.end());
    for (JointStripeRef* r : refs)
        r->rev = !r->rev;
}

bool insideClosedPath(const V2fArray& pts, const V2f& p)
{
    bool in = false;
    const int n = pts.count();
    for (int i = 0; i + 1 < n; ++i) {
        const V2f& a = pts[size_t(i)];
        const V2f& b = pts[size_t(i + 1)];
        if (((p.y > a.y && p.y <= b.y) || (p.y <= a.y && p.y > b.y)) && (p.x >= a.x || p.x >= b.x))
            if (p.x > (b.x - a.x) * ((p.y - a.y) / (b.y - a.y)) + a.x)
                in = !in;
    }
    return in;
}

void StripePoly::checkInsidePrepareIfNeeded()
{
    if (insidePts.isEmpty())
        insidePts = points(true, false);
}

bool StripePoly::checkInside_noBB(const V2f& p)
{
    checkInsidePrepareIfNeeded();
    return insideClosedPath(insidePts, p);
}

bool StripePoly::checkInside(const V2f& p)
{
    if (!(bounds.min.x <= p.x && p.x <= bounds.max.x && bounds.min.y <= p.y && p.y <= bounds.max.y))
        return false;
    return checkInside_noBB(p);
}

bool StripePoly::checkInside_noBB(StripePoly& other)
{
    if (other.refs.isEmpty())
        return false;
    const Stripe* s = other.refs[0]->stripe;
    const int n = s->points.count();
    V2f probe;
    if (n >= 3)
        probe = s->points[size_t(n / 2)];
    else if (n > 0)
        probe = (s->points.front() + s->points.back()) * 0.5f;
    else
        return false;
    return checkInside_noBB(probe);
}

bool StripePoly::checkInside(StripePoly& other)
{
    if (!boxesOverlap(bounds, other.bounds))
        return false;
    return checkInside_noBB(other);
}

// ---- other queries ----

TarnAABBox2 calcBounds(const QVector<StripePoly*>& polys)
{
    TarnAABBox2 b;
    bool any = false;
    auto add = [&](const TarnAABBox2& o) {
        if (any) {
            b = b.united(o);
        } else {
            b = o;
            any = true;
        }
    };
    for (const StripePoly* p : polys) {
        if (p->refs.isEmpty())
            add(TarnAABBox2());
        for (const JointStripeRef* r : p->refs)
            add(r->stripe->bounds);
    }
    return b;
}

JointStripeRef* StripePoly::longestStripeRef() const
{
    JointStripeRef* best = nullptr;
    float bestLen = 0;
    for (JointStripeRef* r : refs) {
        const float len = r->stripe->polyLength();
        if (len > bestLen) {
            bestLen = len;
            best = r;
        }
    }
    return best;
}

bool isInverseOf(const StripePoly& a, const StripePoly& b)
{
    const int n = a.refs.count();
    if (n != b.refs.count())
        return false;
    for (int i = 0; i < n; ++i) {
        const JointStripeRef* ra = a.refs[size_t(i)];
        const JointStripeRef* rb = b.refs[size_t(n - 1 - i)];
        if (ra->stripe != rb->stripe || ra->rev == rb->rev)
            return false;
    }
    return true;
}

bool hasSharedStripes(const StripePoly& a, const StripePoly& b)
{
    if (a.refs.isEmpty() || b.refs.isEmpty())
        return false;
    std::vector<const Stripe*> sa;
    sa.reserve(a.refs.size());
    for (const JointStripeRef* r : a.refs)
        sa.push_back(r->stripe);
    std::sort(sa.begin(), sa.end());
    for (const JointStripeRef* r : b.refs)
        if (std::binary_search(sa.begin(), sa.end(), static_cast<const Stripe*>(r->stripe)))
            return true;
    return false;
}
