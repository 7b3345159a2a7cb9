// Records of the stripe graph and their small operations.

#include "slicer/polygon/StripeGraph.h"

#include "common/utils.h"

#include <cmath>

// ---- Stripe ----

const V2f& Stripe::logicalPoint(int i) const
{
    const int np = prependedPoints.count();
    // With two prepended points, index 0 reads prependedPoints[1], index 1 reads
    // prependedPoints[0] and index 2 reads points[0]. The index is not checked, so it must lie in
    // 0 .. logicalCount() - 1.
    return i < np ? prependedPoints[size_t(np - 1 - i)] : points[size_t(i - np)];
}

// Both ends get the same point, so isClosed() is true for an emptied stripe. Joints, subStripes,
// counts and bounds keep their old values.
void Stripe::makeEmpty()
{
    points.clear();
    prependedPoints.clear();
    intersections.clear();
    first = nullPoint;
    last = nullPoint;
}

bool StripeIntersectionLessThan(const StripeIntersection& a, const StripeIntersection& b) { return a.param < b.param; }

void Stripe::sortIntersections()
{
    if (intersections.count() > 1)
        quickSortRange(intersections.data(), 0, intersections.count() - 1, StripeIntersectionLessThan);
}

// Reads points only, so prepended points count only after compact(). No closing edge is added:
// (0,0), (1,0), (1,1), (0,0) gives 1, twice the triangle's area, while an open stripe gives only
// its share of an outline's sum.
float Stripe::shoelaceSum() const
{
    float s = 0;
    for (size_t i = 1; i < points.size(); ++i)
        s += points[i - 1].x * points[i].y - points[i].x * points[i - 1].y;
    return s;
}

float Stripe::polyLength() const
{
    float l = 0;
    for (size_t i = 1; i < points.size(); ++i)
        l += points[i].dist(points[i - 1]);
    return l;
}

bool subStripeBoundsMinXLessThan(const StripeRange& a, const StripeRange& b) { return a.bounds.min.x < b.bounds.min.x; }

// ---- StripePoly record queries ----

bool StripePoly::hasBadJoint() const
{
    // A joint with w != 0 has unequal numbers of stripe starts and ends; a null joint means that
    // the stripe's end is not attached.
    for (const JointStripeRef* r : refs)
        for (const Joint* j : r->stripe->joints)
            if (!j || j->w != 0)
                return true;
    return false;
}

// Bit 1 survives while every stripe has input edges against the walk, bit 2 while every stripe has
// edges along it. A stripe with fwdCnt 1 and revCnt 0 leaves 2 when walked forwards and 1 when
// walked backwards; an outline containing both ends at 0.
int StripePoly::outlineDirMask() const
{
    int mask = 3;
    for (const JointStripeRef* r : refs) {
        const Stripe* s = r->stripe;
        const int against = r->rev ? s->fwdCnt : s->revCnt;
        const int along = r->rev ? s->revCnt : s->fwdCnt;
        if (against == 0)
            mask &= ~1;
        if (along == 0)
            mask &= ~2;
        if (mask == 0)
            break;
    }
    return mask;
}

bool StripePoly::badOutline() const { return !refs.isEmpty() && outlineDirMask() == 0; }

TarnAABBox2 StripePoly::calcBounds() const
{
    if (refs.isEmpty())
        return TarnAABBox2();
    // Starting from a real box keeps the default box out of the union. The stripes' stored bounds
    // must be current.
    TarnAABBox2 b = refs[0]->stripe->bounds;
    for (const JointStripeRef* r : refs)
        b = b.united(r->stripe->bounds);
    return b;
}

bool StripePoly::hasRedundantStripes() const
{
    std::vector<const Stripe*> seen;
    seen.reserve(refs.size());
    for (const JointStripeRef* r : refs)
        seen.push_back(r->stripe);
    // Sorts a copy of the pointers, so that equal ones become neighbours and refs keeps its
    // walking order.
    std::sort(seen.begin(), seen.end());
    return std::adjacent_find(seen.begin(), seen.end()) != seen.end();
}

// ---- StripeGraph ----

StripeGraph::StripeGraph(const TarnAABBox2& box_, float pathSmoothing, int retry)
{
    // 512 - 13 * retry must stay a positive grid density; a negative retry would make the snapped
    // coordinates overflow their integer form.
    if (retry < 0 || retry > 39)
        raiseError("StripeGraph() invalid retry value");
    pathQuality = pathSmoothing * 0.625f;
    // Retry 39 still gives 5 steps per unit; 40 would give -8.
    invResolution = gridInverse(retry);
    resolution = 1.0f / invResolution;
    weldDistance = resolution;
    allocateGrids();
    sgInit(box_);
}

StripeGraph::~StripeGraph()
{
    releaseGrids();
    // A graph without a context was never counted. The context must outlive its graphs.
    if (context)
        --context->graphCount;
}

QVector<StripePoly*>& StripeGraph::resultPolys()
{
    // Later changes to polys or their windings show up only after resultCollected is reset; an
    // empty result is cached too.
    if (!resultCollected) {
        resultList.clear();
        for (int i = 0; i < polys.count(); ++i)
            if (polys[i].winding == 0)
                resultList.append(polys.ptr(i));
        resultCollected = true;
    }
    return resultList;
}

void StripeGraph::clearOriginalPolyId()
{
    for (Stripe& s : stripes)
        s.originalPolyId = 0;
}

// The stripe is not deleted here: the free list holds only its address.
void StripeGraph::releaseStripe(Stripe& s)
{
    s.makeEmpty();
    freeStripes.append(&s);
}

void StripeGraph::fill(PolyLines&, SegType, float, float, float, int, int, float, float, float, float) { }

void StripeGraph::fill_infill(PolyLines&, SegType, float, float, float, int collect, int, float, float, float, float)
{
    if (collect > 0)
        resultPolys();
}

void StripePoly::fill(PolyLines&, SegType, float, float, float, int, int, float, float, float, float) { }

// ---- point records ----

bool isLess(const YPoint& a, const YPoint& b) { return a.key0 < b.key0 || (a.key0 == b.key0 && a.key1 < b.key1); }

bool isGreater(const YPoint& a, const YPoint& b) { return isLess(b, a); }

// The payload is not compared and the sort is not stable, so records with equal keys may end up in
// any order.
void _qsort(YPoint* a, int first, int last)
{
    if (last > first)
        quickSortRange(a, first, last, isLess);
}
