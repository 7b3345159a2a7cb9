#pragma once
// The build pipeline with its flags spelled out as options, for tests and benchmarks that chain
// the input themselves; holes = false stops after the polygon walk.

#include "slicer/polygon/StripeGraph.h"

struct ArrangementOptions
{
    float eps = 1.0f; // build tolerance (raster units)
    bool repair = true; // bridge open ends
    bool weld = true; // weld joints closer than the weld distance
    bool samePoly = false;
    bool holes = true; // give holes to outers and split touching outers after the walk
};

inline void buildArrangement(StripeGraph& g, const ArrangementOptions& o = ArrangementOptions())
{
    g.compactStripeList(false);
    g.compactIndividualStripes();
    const int flags = BuildRemoveSmallClosed | (o.repair ? BuildRepair : 0) | (o.weld ? BuildWeldJoints : 0)
        | (o.samePoly ? BuildSameOrigin : 0);
    if (o.holes) {
        g.buildPolysFromStripes(flags, o.eps);
        return;
    }
    g.arrangeStripes(flags, o.eps);
    g.buildPolys();
}
