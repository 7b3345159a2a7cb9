#pragma once
// The arrangement steps of a graph build in their build order, for tests and benchmarks: chaining
// is done by the caller; this cuts, attaches, welds, cleans and walks. The clean-up steps that live
// outside these files (trivial joints, welded intersections) are not run.

#include "slicer/polygon/StripeGraph.h"

struct ArrangementOptions
{
    float eps = 1.0f; // build tolerance (raster units)
    bool repair = true; // bridge open ends
    bool weld = true; // weld joints closer than the weld distance
    bool samePoly = false;
    bool holes = true; // give holes to outers and split touching outers after the walk
};

// Unhooks a stripe from its joints and empties it.
inline void dropStripe(StripeGraph& g, Stripe& s)
{
    if (s.joints[0])
        s.joints[0]->removeStripeRef(&s, false);
    if (s.joints[1])
        s.joints[1]->removeStripeRef(&s, true);
    s.makeEmpty();
    g.freeStripes.append(&s);
}

inline void buildArrangement(StripeGraph& g, const ArrangementOptions& o = ArrangementOptions())
{
    g.compactStripeList(false);
    g.compactIndividualStripes();
    g.removeSmallClosedStripes(o.eps * o.eps);
    if (o.repair)
        g.sgRepair();
    g.buildSubStripes_calcBB();
    if (g.stripes.count() > 1)
        _qsort_bounds_vMin_x(g.stripes, 0, g.stripes.count() - 1);
    g.intersect();
    g.sortIntersections();
    // Pieces are attached as they are cut: only the stripes present before cutting are visited.
    const int n = g.stripes.count();
    for (int i = 0; i < n; ++i)
        g.jgAddStripe(g.stripes[i]);
    g.compactStripeList(false);
    if (o.weld)
        g.weldJoints(g.weldDistance, o.samePoly);
    g.removeJointSpikes();
    g.sortAndSummarizeJointStripes();
    for (int i = 0; i < g.stripes.count(); ++i)
        if (g.stripes[i].fwdCnt == g.stripes[i].revCnt)
            dropStripe(g, g.stripes[i]);
    g.compactStripeList(false);
    g.recalculateAndSortStripeAngles();
    g.buildPolys();
    if (!o.holes)
        return;
    g.resolveHoles_setPolyFlags(o.samePoly);
    g.decomposeTouchingPolys();
}
