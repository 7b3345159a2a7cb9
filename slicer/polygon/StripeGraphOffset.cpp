// Offset of a graph's polygons and the clip of one graph's stripes against another graph.

#include "slicer/polygon/StripeGraph.h"

#include "common/utils.h"
#include "slicer/polygon/SegmentCrossing.h"

#include <algorithm>
#include <cmath>
#include <memory>

// ---- offset ----

StripeGraph::StripeGraph(const QVector<StripePoly*>& in, int, float distance, float pathQuality_)
    : StripeGraph(TarnAABBox2(), 0.0f, 0)
{
    pathQuality = pathQuality_;
    fromOffsetedPolys(in, distance);
}

StripeGraph* StripeGraph::offset(float d, float eps)
{
    // The work passes through two temporary stages: these polygons are offset by d into T, and the
    // polygons walked from T are rebuilt at distance 0 in R, which the caller then owns.
    const QVector<StripePoly*> P = extractPolys_Winding0(2 * d * d);
    std::unique_ptr<StripeGraph> T(new StripeGraph(P, 0, d, pathQuality));
    if (context) {
        T->context = context;
        ++context->graphCount;
    }
    T->buildPolysFromStripes(BuildSelfIntersectOnly | BuildSameOrigin | BuildUnused04 | BuildWeldJoints, eps);
    // Q holds raw pointers to polygons taken from T, so T is kept alive until R is finished.
    const QVector<StripePoly*> Q = T->extractPolysAfterOffset(eps * eps);
    std::unique_ptr<StripeGraph> R(new StripeGraph(Q, 0, 0.0f, pathQuality));
    R->buildPolysFromStripes(BuildOptimize | BuildUnused04 | BuildRemoveSmallClosed | BuildWeldJoints, eps);
    R->resultList = R->extractPolysAfterRebuild(eps * eps);
    R->resultCollected = true;
    T.reset();
    return R.release();
}

void OffsetedPolyWriter::emit(const V2f& q)
{
    // Rounds to the output grid: with resolution 0.01 and invResolution 100, 1.234 becomes 1.23.
    // If this is not finite, the unrounded point is used instead.
    V2f s(std::round(q.x * invResolution) * resolution, std::round(q.y * invResolution) * resolution);
    if (!std::isfinite(s.x) || !std::isfinite(s.y))
        s = q;
    s = box.snapInside(s);
    // Compared after snapping, since different inputs can land on one grid point and would give a
    // segment of no length.
    if (points->isEmpty() || points->back() != s)
        points->append(s);
}

// Joins the offsets of incoming edge a and outgoing edge b at corner P. Both edges need a length.
// A positive dist shifts to the left of the travel direction.
void OffsetedPolyWriter::addCorner(const V2f& a, const V2f& b, const V2f& P)
{
    const float d = dist;
    const V2f na = a * (1.0f / a.len());
    const V2f nb = b * (1.0f / b.len());
    const float dot = na.dot(nb);
    const float cross = na.x * nb.y - na.y * nb.x;
    const V2f A = P + V2f(-na.y, na.x) * d;
    const V2f B = P + V2f(-nb.y, nb.x) * d;
    auto meet = [&]() {
        // Intersects the two shifted edge lines. For a = (1,0), b = (0,-1), P at the origin and d
        // = 1, A is (0,1), B is (1,0), t is 2 and the result is (1,1).
        const float t = (B - A + a).cross(b) / a.cross(b);
        return A - a * (1 - t);
    };
    // For turns beyond about 116 degrees the lines would meet far away, so the corner is capped.
    // On the outer side one extra point is put ahead of P, at most 1.6 times the distance from it.
    if (dot < 0 && std::fabs(cross) < 0.9f) {
        emit(A);
        if ((d < 0) != (cross < 0)) {
            const float sg = cross > 0 ? 1.0f : (cross < 0 ? -1.0f : 0.0f);
            emit(P + (nb - na) * (0.8f * d * sg));
        }
        emit(B);
    } else if (dot > 0 && std::fabs(cross) < 0.5f) {
        // In a turn this slight a.cross(b) is close to zero, so the midpoint replaces the
        // division.
        if (std::fabs(cross) < 0.01f)
            emit((A + B) * 0.5f);
        else
            emit(meet());
    } else if ((d > 0) == (cross > 0)) {
        // On the inner side of the turn both points are kept, so the shifted edges may cross;
        // offset() builds T with self-intersection handling afterwards.
        emit(A);
        emit(B);
    } else {
        emit(meet());
    }
}

// ---- clip operand preparation ----

void StripeGraph::cropResultStripes()
{
    const QVector<StripePoly*> result = resultPolys();
    // originalPolyId serves as a mark here, so the earlier ids are lost: 1 means used by a result
    // polygon, and stripes left at 0 are emptied.
    for (Stripe& s : stripes)
        s.originalPolyId = 0;
    for (const StripePoly* p : result)
        for (const JointStripeRef* r : p->refs)
            r->stripe->originalPolyId = 1;
    for (Stripe& s : stripes)
        if (s.originalPolyId == 0)
            s.makeEmpty();
}

void StripeGraph::clipPrepareIfNeeded()
{
    // Clips running at the same time may share this operand. The lock lets one of them prepare it,
    // and the flag is set last so that later callers find the finished state.
    std::lock_guard<std::mutex> lock(prepareMutex_);
    if (clipPrepared)
        return;
    cropResultStripes();
    for (Stripe& s : stripes)
        s.buildSubStripes_calcBB();
    // clip() ends its scan early on the strength of this order, so the bounds must be computed
    // before sorting.
    if (!stripes.isEmpty())
        _qsort_bounds_vMin_x(stripes, 0, stripes.count() - 1);
    clipPrepared = true;
}

void StripeGraph::checkInsidePrepareIfNeeded()
{
    std::lock_guard<std::mutex> lock(prepareMutex_);
    // Read through a const list: concurrent clips hold copies of it (sharing its storage), and walking it
    // as a mutable list would detach it here, rewriting the list they read and copy.
    const QVector<StripePoly*>& polys = resultPolys();
    for (StripePoly* p : polys)
        if (p->insidePts.isEmpty())
            p->insidePts = p->points(true, false);
}

// ---- clip ----

namespace {
// The crossing test of the build, recording on U only: the operand is shared by concurrent clips and
// keeps no records.
void crossOnto(Stripe& U, int i, const Stripe& V, int j)
{
    const V2f& P = U.points[size_t(i)];
    const V2f& P1 = U.points[size_t(i + 1)];
    const V2f& Q = V.points[size_t(j)];
    const V2f& Q1 = V.points[size_t(j + 1)];
    const SegmentCrossing c = crossSegments(P, P1, Q, Q1);
    if (c.kind == SegmentCrossing::kCollinear)
        addCollinearEnds(&U, i, P, P1, Q, Q1, std::fabs(P.x - P1.x) > std::fabs(P.y - P1.y));
    else if (c.kind == SegmentCrossing::kPoint)
        addIntersection(&U, i, float(c.t), c.x);
}
} // namespace

// Cuts this graph's stripes where they cross O, then keeps, drops or marks each piece by whether
// it lies inside O. O is changed only by its preparation.
void StripeGraph::clip(StripeGraph* O, ClipOperation op)
{
    if (stripes.isEmpty() || !O)
        return;
    O->clipPrepareIfNeeded();
    O->checkInsidePrepareIfNeeded();

    for (Stripe& s : stripes)
        s.buildSubStripes_calcBB();
    _qsort_bounds_vMin_x(stripes, 0, stripes.count() - 1);
    for (Stripe& s : stripes)
        s.intersections.clear();

    const int no = O->stripes.count();
    for (Stripe& U : stripes) {
        const int nu = U.points.count();
        if (nu < 2)
            continue;
        for (int vi = 0; vi < no; ++vi) {
            const Stripe& V = O->stripes[vi];
            if (V.points.isEmpty())
                continue;
            // The operand is sorted by its left edge, so once one stripe starts right of U, all
            // later ones do too. Emptied stripes are passed over before their bounds are read.
            if (V.bounds.min.x > U.bounds.max.x)
                break;
            if (V.bounds.min.y > U.bounds.max.y || U.bounds.min.x > V.bounds.max.x || U.bounds.min.y > V.bounds.max.y)
                continue;
            const int nv = V.points.count();
            for (int i = 0; i + 1 < nu; ++i)
                for (int j = 0; j + 1 < nv; ++j)
                    crossOnto(U, i, V, j);
        }
    }

    for (Stripe& s : stripes)
        s.sortIntersections();
    // The count is taken first, as the pieces appended by the split have no crossings left to cut.
    const int n = stripes.count();
    for (int i = 0; i < n; ++i)
        if (!stripes[i].intersections.isEmpty())
            clipper_SplitAndAddStripe(stripes[i]);
    compactStripeList(false);

    // The operand's polygons were prepared above; their boxes are taken from the prepared point lists,
    // which also covers the outer polygons split off a self-touching one (those keep a zero box).
    const QVector<StripePoly*> others = O->resultPolys();
    std::vector<TarnAABBox2> boxes;
    boxes.reserve(size_t(others.count()));
    for (const StripePoly* p : others) {
        // This inverted box contains no point, so a polygon without points is never chosen.
        TarnAABBox2 b(V2f(1, 1), V2f(0, 0));
        if (!p->insidePts.isEmpty()) {
            b = TarnAABBox2(p->insidePts.front(), p->insidePts.front());
            for (const V2f& q : p->insidePts) {
                b.min.x = std::min(b.min.x, q.x);
                b.min.y = std::min(b.min.y, q.y);
                b.max.x = std::max(b.max.x, q.x);
                b.max.y = std::max(b.max.y, q.y);
            }
        }
        boxes.push_back(b);
    }
    for (Stripe& D : stripes) {
        const int np = D.points.count();
        if (np == 0)
            continue;
        // After cutting, one probe stands for the whole piece. An inner vertex or the midpoint is
        // taken because the ends may lie on the operand's outline.
        const V2f g = np >= 3 ? D.points[size_t(np / 2)] : (D.first + D.last) * 0.5f;
        const StripePoly* best = nullptr;
        double bestArea = 1.0e30;
        for (int k = 0; k < others.count(); ++k) {
            const TarnAABBox2& b = boxes[size_t(k)];
            if (!(b.min.x <= g.x && g.x <= b.max.x && b.min.y <= g.y && g.y <= b.max.y))
                continue;
            const StripePoly* p = others[k];
            if (!insideClosedPath(p->insidePts, g))
                continue;
            const double a = std::fabs(p->area);
            // The smallest enclosing polygon decides. With an outer polygon of area -100 and a
            // hole of +20, a probe in the hole picks the hole and counts as outside.
            if (a < bestArea) {
                bestArea = a;
                best = p;
            }
        }
        const bool inside = best && best->area < 0;
        if (op == ClipRemoveInside && inside)
            releaseStripe(D);
        else if (op == ClipMarkInside && inside)
            D.originalPolyId = 1;
        else if (op == ClipKeepInside && !inside)
            releaseStripe(D);
    }
    // Stripes are only released during the loop; the list is compacted once it is no longer being
    // walked.
    compactStripeList(false);
}

// Cuts as jgSplitAndAddStripe does, but leaves the pieces in the stripe list without hanging them
// on joints. The crossings must be sorted by param.
void StripeGraph::clipper_SplitAndAddStripe(Stripe& S)
{
    S.compact();
    const int n = S.points.count();
    auto& xs = S.intersections;
    const int k = xs.count();
    const float s = float(n - 1);
    // Keeps the short piece from the last crossing to S.last, which equal parameters would drop.
    if (k > 0 && xs.last().param >= s && xs.last().pos != S.last)
        xs.last().param = std::nextafter(s, 0.0f);
    for (int i = 0; i <= k; ++i) {
        const float f = i == 0 ? 0.0f : xs[size_t(i - 1)].param;
        const float g = i == k ? s : xs[size_t(i)].param;
        if (g == f)
            continue;
        Stripe* N = newStripe();
        *N = Stripe();
        N->originalPolyId = S.originalPolyId;
        N->first = i == 0 ? S.first : xs[size_t(i - 1)].pos;
        N->last = i == k ? S.last : xs[size_t(i)].pos;
        N->points.append(N->first);
        // Vertices strictly between the two crossings; a crossing on a vertex is not repeated.
        const int j0 = std::max(0, int(std::floor(f)) + 1);
        // Between crossings at 1.5 and 4 this copies vertices 2 and 3; vertex 4 is represented by
        // the crossing itself.
        for (int j = j0; j < n && float(j) < g; ++j)
            if (float(j) > f)
                N->points.append(S.points[size_t(j)]);
        N->points.append(N->last);
        bool degenerate = true;
        for (const V2f& p : N->points)
            if (p != N->first) {
                degenerate = false;
                break;
            }
        if (N->points.count() < 2 || degenerate) {
            releaseStripe(*N);
            continue;
        }
        N->buildSubStripes_calcBB();
    }
    // S is released last because the pieces are copied from its points and crossings.
    releaseStripe(S);
}
