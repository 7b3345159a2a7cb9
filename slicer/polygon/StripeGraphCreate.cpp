// Making graphs through the job's context, and turning polygons and stripes into polylines and
// segments.

#include "slicer/polygon/StripeGraph.h"

#include "slicer/geometry/PolyLines.h"

#include <memory>

// ---- creation ----

StripeGraph* StripeGraphContext::adopt(StripeGraph* g)
{
    // The graph learns its context and is counted, but the pointer is not stored here; the caller
    // receives it.
    g->context = this;
    ++graphCount;
    return g;
}

StripeGraph* StripeGraphContext::StripeGraph_Create(QByteArray, Seg2fVect& segs, const TarnAABBox2& box, float eps,
    StripeGraphRepairMode mode, bool optimize, float pathSmoothing, int retry)
{
    // The graph stays in the unique_ptr until it is complete. If a step throws, it is freed and
    // graphCount does not include it.
    std::unique_ptr<StripeGraph> g(new StripeGraph(box, pathSmoothing, retry));
    g->appendSegsAndHandleJoints(segs, true);
    g->build(eps, mode, optimize);
    return adopt(g.release());
}

StripeGraph* StripeGraphContext::StripeGraph_Create(QByteArray, const PolyLines& lines, const TarnAABBox2& box, float,
    StripeGraphRepairMode, bool, float pathSmoothing, int retry)
{
    std::unique_ptr<StripeGraph> g(new StripeGraph(box, pathSmoothing, retry));
    // The lines are appended and build() is not run, which is why eps, mode and optimize have no
    // names here.
    g->appendPolyLines(lines);
    return adopt(g.release());
}

StripeGraph* StripeGraphContext::StripeGraph_Create(QByteArray, const QVector<StripePoly*>& polysA,
    const QVector<StripePoly*>& polysB, bool invertB, const TarnAABBox2& box, float eps, StripeGraphRepairMode mode,
    bool optimize, float pathSmoothing, int retry)
{
    std::unique_ptr<StripeGraph> g(new StripeGraph(box, pathSmoothing, retry));
    g->appendPolys(polysA, retry != 0, false);
    // Both sets go in before the single build, so crossings between them are resolved together.
    // Only the second set takes the caller's invert flag.
    g->appendPolys(polysB, retry != 0, invertB);
    g->build(eps, mode, optimize);
    return adopt(g.release());
}

StripeGraph* StripeGraphContext::StripeGraph_Create(QByteArray, const TarnAABBox2& box, float pathSmoothing, int retry)
{
    return adopt(new StripeGraph(box, pathSmoothing, retry));
}

StripeGraph* StripeGraphContext::StripeGraph_Offset(QByteArray, StripeGraph* graph, float distance, float eps)
{
    std::unique_ptr<StripeGraph> g(graph->offset(distance, eps));
    return adopt(g.release());
}

// ---- conversions ----

PolyLines StripeGraph_ToPolyLines(QVector<StripePoly*>& polys, SegType type)
{
    PolyLines out;
    for (const StripePoly* p : polys) {
        PolyLine pl;
        pl.p = p->points(false, false);
        pl.closed = true;
        pl.segType = type;
        out.push_back(std::move(pl));
    }
    return out;
}

PolyLines StripeGraph_ToPolyLines(QVector<StripePoly*>& polys, SegType type, const V2f& shift, const V2f& scale)
{
    PolyLines out = StripeGraph_ToPolyLines(polys, type);
    // The shift comes before the scale: x = 3 with shift 1 and scale 2 becomes 8, not 7.
    for (PolyLine& pl : out)
        for (V2f& q : pl.p)
            q = V2f(scale.x * (shift.x + q.x), scale.y * (shift.y + q.y));
    return out;
}

PolyLines StripeGraph_ToPolyLines(StripeGraph* graph)
{
    PolyLines out;
    if (!graph)
        return out;
    // This works on stripes rather than polygons, so open stripes come out too, each as a line of
    // its own.
    for (const Stripe& s : graph->stripes) {
        PolyLine pl;
        const int n = s.logicalCount();
        pl.p.reserve(size_t(n));
        for (int i = 0; i < n; ++i)
            pl.p.push_back(s.logicalPoint(i));
        if (s.first == s.last)
            pl.close();
        out.push_back(std::move(pl));
    }
    return out;
}

Seg2fVect StripeGraph_ToSegs(QVector<StripePoly*>& polys, bool reverse, const V2f& shift, const V2f& scale)
{
    Seg2fVect out;
    const bool identity = shift == V2f(0, 0) && scale == V2f(1, 1);
    for (const StripePoly* p : polys) {
        V2fArray pts = p->points(true, false);
        // Reversing the points turns each segment as well as their order: a, b, c gives c-b, b-a.
        // A scale with one negative factor mirrors the outline, and reverse can restore its
        // turning sense.
        if (reverse)
            std::reverse(pts.begin(), pts.end());
        if (!identity)
            for (V2f& q : pts)
                q = V2f(scale.x * (shift.x + q.x), scale.y * (shift.y + q.y));
        // n points give n - 1 segments and no closing one is added here, so the outline closes
        // only if the point list repeats its first point.
        for (size_t i = 1; i < pts.size(); ++i)
            out.append(Seg2f(pts[i - 1], pts[i]));
    }
    return out;
}

Seg2fVect StripeGraph_ToSegs(StripeGraph* graph, bool reverse, const V2f& shift, const V2f& scale)
{
    // A null graph yields an empty list, as in the polyline conversion of a whole graph.
    if (!graph)
        return Seg2fVect();
    return StripeGraph_ToSegs(graph->resultPolys(), reverse, shift, scale);
}
