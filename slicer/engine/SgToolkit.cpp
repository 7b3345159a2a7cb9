// Region arithmetic on one layer with the polygon engine, in plane pixels: graphs of contour segments or
// of two graphs' polygons, intersection (winding number 2 of the combined contours), negation within the
// plane and a small cache of graphs under two keys.

#include "slicer/engine/Slicer.h"

#include "slicer/params/SlicerParams.h"

namespace {
TarnAABBox2 planeBoxOf(const Slicer& s)
{
    return TarnAABBox2(V2f(0, 0), V2f(float(s.planeSize.x), float(s.planeSize.y)));
}

Seg2fVect outlineOf(StripeGraph* g) { return StripeGraph_ToSegs(g, false, V2f(0, 0), V2f(1, 1)); }

// Builds with attempts 0 to 7 until no polygon larger than a pixel width squared has a winding number
// outside 0..2; the eighth build is taken as it is.
template <class Build> StripeGraph* windingTestedBuild(const Slicer& s, Build build)
{
    for (int attempt = 0;; ++attempt) {
        StripeGraph* g = build(attempt);
        // The attempt test comes first, so the last graph is returned unchecked and callers may
        // still get winding numbers outside the range. Rejected graphs are deleted here; the
        // returned one belongs to the caller.
        if (attempt == 7 || g->checkPolyWindingRange(0, 2, s.widthInPixels * s.widthInPixels))
            return g;
        delete g;
    }
}
} // namespace

StripeGraph* Slicer::sgCreate(QByteArray name, Seg2fVect& segs, StripeGraphRepairMode mode, int attempt)
{
    return graphContext.StripeGraph_Create(
        name, segs, planeBoxOf(*this), widthInPixels, mode, false, params->PathSmoothing, attempt);
}

StripeGraph* Slicer::sgCreate(
    QByteArray name, StripeGraph* a, StripeGraph* b, bool reverseB, StripeGraphRepairMode mode, int attempt)
{
    // A null b counts as no polygons, while a must not be null.
    const QVector<StripePoly*> polysB = b ? b->resultPolys() : QVector<StripePoly*>();
    return graphContext.StripeGraph_Create(name, a->resultPolys(), polysB, reverseB, planeBoxOf(*this), widthInPixels,
        mode, false, params->PathSmoothing, attempt);
}

StripeGraph* Slicer::_sgAND(QByteArray name, Seg2fVect& segs)
{
    return windingTestedBuild(*this, [&](int attempt) {
        Seg2fVect copy = segs; // the build snaps its input in place
        return sgCreate(name, copy, RepairLevel1, attempt);
    });
}

StripeGraph* Slicer::_sgAND(QByteArray name, StripeGraph* a, StripeGraph* b, bool reverseB)
{
    // Without reverseB a null operand gives a null result, but an operand that merely has no
    // polygons gives an empty graph, which callers can outline and delete as usual.
    if (!a || (!b && !reverseB))
        return nullptr;
    if (!a->resultPolys().isEmpty() && (reverseB || (b && !b->resultPolys().isEmpty()))) {
        StripeGraph* g = windingTestedBuild(
            *this, [&](int attempt) { return sgCreate(name, a, b, reverseB, RepairLevel1, attempt); });
        g->setResultPolys(2, true);
        return g;
    }
    Seg2fVect none;
    return sgCreate(name, none, RepairLevel1, 0);
}

// Intersects segs with the graph in place; a null graph empties segs, and replace takes the
// graph's outline without a build.
void Slicer::sgAND(QByteArray name, Seg2fVect& segs, StripeGraph* graph, bool replace)
{
    if (!graph) {
        segs = Seg2fVect();
        return;
    }
    if (replace) {
        segs = outlineOf(graph);
        return;
    }
    // Both outlines go into one build: squares spanning 0 to 10 and 5 to 15 wind once each and
    // twice between 5 and 10, which is the part kept. Either input must therefore wind only once
    // itself, or its doubled area would pass as overlap.
    segs += outlineOf(graph);
    StripeGraph* g = _sgAND(name, segs);
    QVector<StripePoly*> polys = g->extractPolys(2, false);
    segs = StripeGraph_ToSegs(polys, false, V2f(0, 0), V2f(1, 1));
    delete g;
}

void Slicer::sgAND(QByteArray name, Seg2fVect& segs, const Seg2fVect& other)
{
    segs += other;
    StripeGraph* g = _sgAND(name, segs);
    QVector<StripePoly*> polys = g->extractPolys(2, false);
    segs = StripeGraph_ToSegs(polys, false, V2f(0, 0), V2f(1, 1));
    delete g;
}

Seg2fVect Slicer::sgAnd(QByteArray name, QVector<StripeGraph*>& graphs)
{
    if (graphs.isEmpty())
        return {};
    if (graphs.count() == 1)
        return outlineOf(graphs[0]);
    // Folds from the left, deleting each intermediate result once the next is built; the graphs
    // passed in are left to the caller.
    StripeGraph* r = _sgAND(name, graphs[0], graphs[1], false);
    for (int k = 2; k < graphs.count(); ++k) {
        StripeGraph* next = _sgAND(name, r, graphs[k], false);
        delete r;
        r = next;
    }
    Seg2fVect out = outlineOf(r);
    delete r;
    return out;
}

// The result is one of the arguments when a shell has no layers (top if both have none), otherwise
// a new graph, so a caller must tell these apart before deleting.
StripeGraph* Slicer::sgCombineTopBottom(QByteArray name, StripeGraph* top, StripeGraph* bottom)
{
    if (topShellLayers == 0)
        return top;
    if (bottomShellLayers == 0)
        return bottom;
    return _sgAND(name, top, bottom, false);
}

// Reversed contours count -1 inside the region and the plane's box adds 1, leaving 0 inside and 1
// outside. Empty input gives the whole plane.
Seg2fVect Slicer::sgNEG(const Seg2fVect& segs) const
{
    Seg2fVect out = segs.reversed();
    out += planeBoxOf(*this).toSegs(false);
    return out;
}

// Stores the pointer, not a copy, and does not look for an entry with the same keys; the search
// runs from the front, so an older match hides a newer one.
void Slicer::sgCachePut(StripeGraph* graph, int key1, int key2)
{
    graph->cacheKeyA = key1;
    graph->cacheKeyB = key2;
    graphCache.append(graph);
}

StripeGraph* Slicer::sgCacheFindExact(int key1, int key2) const
{
    for (StripeGraph* g : graphCache)
        if (g->cacheKeyA == key1 || g->cacheKeyB == key2)
            return g;
    return nullptr;
}
