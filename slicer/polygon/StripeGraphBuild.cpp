// The build pipeline: from chained stripes to a clean arrangement with walked polygons. One fixed
// order of steps, the optional ones switched by build flags.

#include "slicer/polygon/StripeGraph.h"

#include "common/utils.h"

#include <algorithm>
#include <cmath>

std::atomic<int> StripeGraph_DumpNextCnt {0};

void StripeGraph_DumpNext(int n) { StripeGraph_DumpNextCnt = n; }

int StripeGraph::decodeRepairMode(StripeGraphRepairMode mode) const
{
    switch (unsigned(mode)) {
    case 0:
        return 0x00;
    case 1:
        return 0x06;
    case 2:
        return 0x86;
    default:
        raiseError("decodeRepairMode() invalid value");
    }
}

void StripeGraph::build(float eps, StripeGraphRepairMode mode, bool optimize)
{
    // Decoded first, so that a bad mode leaves the graph untouched.
    const int flags
        = (optimize ? BuildOptimize : 0) | decodeRepairMode(mode) | BuildRemoveSmallClosed | BuildWeldJoints;
    compactStripeList(false);
    compactIndividualStripes();
    buildPolysFromStripes(flags, eps);
}

void StripeGraph::buildPolysFromStripes(int flags, float eps)
{
    const bool dumpNow = StripeGraph_DumpNextCnt.fetch_sub(1) == 1;
    arrangeStripes(flags, eps);
    buildPolys();
    resolveHoles_setPolyFlags((flags & BuildSameOrigin) != 0);
    decomposeTouchingPolys();
    if (dumpNow)
        dump();
}

void StripeGraph::arrangeStripes(int flags, float eps)
{
    const float areaTol = eps * eps * pathQuality;

    if ((flags & BuildOptimize) && areaTol > 0)
        for (Stripe& s : stripes)
            s.optimize(areaTol, eps * 0.125f);
    if (flags & BuildRemoveSmallClosed)
        removeSmallClosedStripes(eps * eps);
    if (flags & BuildRepair)
        sgRepair();
    for (Stripe& s : stripes)
        s.buildSubStripes_calcBB();
    if (flags & BuildSelfIntersectOnly) {
        selfIntersect();
    } else {
        if (!stripes.isEmpty())
            _qsort_bounds_vMin_x(stripes, 0, stripes.count() - 1);
        intersect();
    }
    for (Stripe& s : stripes)
        s.sortIntersections();
    // Cutting appends pieces (or reuses emptied stripes) and attaches them at once: visit the stripes
    // present before cutting, and only those not attached yet.
    {
        std::vector<Stripe*> before;
        before.reserve(size_t(stripes.count()));
        size_t ends = 0; // piece ends: some four to a crossing, two to a joint elsewhere
        for (int i = 0; i < stripes.count(); ++i) {
            before.push_back(stripes.ptr(i));
            ends += 2 * (stripes[i].intersections.size() + 1);
        }
        // A few hundred joints are found as fast by scanning their cells.
        struct IndexScope
        {
            StripeGraph& g;
            const bool on;
            IndexScope(StripeGraph& graph, size_t ends)
                : g(graph)
                , on(ends >= 1024)
            {
                if (on)
                    g.jointIndexOn(ends / 4);
            }
            ~IndexScope()
            {
                if (on)
                    g.jointIndexOff();
            }
        } indexed(*this, ends);
        for (Stripe* s : before)
            if (s->points.count() >= 2 && !s->joints[0] && !s->joints[1])
                jgAddStripe(*s);
    }
    compactStripeList(false);
    const float d = weldDistance;
    if (flags & BuildWeldJoints)
        weldJoints(d, (flags & BuildSameOrigin) != 0);

    // Every pass that goes on collapses at least one stripe, so the passes are bounded by the
    // stripe count; a pass that finds none of its stripes would repeat itself and ends the loop.
    const int maxPasses = stripes.count() + 2;
    for (int pass = 0; pass <= maxPasses; ++pass) {
        removeJointSpikes();
        sortAndSummarizeJointStripes();
        for (int i = 0; i < stripes.count(); ++i) {
            Stripe& s = stripes[i];
            if (!s.points.isEmpty() && s.fwdCnt == s.revCnt)
                removeStripe(s);
        }
        compactStripeList(false);
        removeTooSmallClosedStripes(eps * 0.5f);
        removeTrivialJoints(areaTol);
        weldSmallFirstSegs_mustRecalcAfterThis(d);
        recalculateAndSortStripeAngles();
        weldSegs.clear();
        resolveWeldedIntersectionsAtJoints();
        if (weldSegs.isEmpty())
            break;
        bool welded = false;
        for (const Seg2f& sg : qAsConst(weldSegs))
            if (Stripe* s = stripeByPoints(sg.a, sg.b)) {
                weldStripe(s);
                welded = true;
            }
        compactStripeList(true);
        if (!welded)
            break;
    }
    weldSegs.clear();
}

void StripeGraph::weldSmallFirstSegs_mustRecalcAfterThis(float distance)
{
    bool any = false;
    for (auto& cell : jointGrid)
        for (Joint& J : cell)
            for (JointStripeRef& r : J.refs) {
                Stripe* S = r.stripe;
                const int n = S->points.count();
                if (n < 3 || !(std::fabs(r.dir.x) + std::fabs(r.dir.y) <= distance))
                    continue;
                S->points.removeAt(r.rev ? n - 2 : 1);
                any = true;
            }
    if (any)
        removeJointSpikes();
}

bool StripeGraph::checkBadPolys() const
{
    for (const StripePoly& p : polys)
        if (p.hasRedundantStripes())
            return true;
    return false;
}

void StripeGraph::resetProcessedFlags()
{
    for (auto& cell : jointGrid)
        for (Joint& j : cell)
            for (JointStripeRef& r : j.refs)
                r.inPoly = false;
}

Stripe* StripeGraph::stripeByPoints(const V2f& a, const V2f& b)
{
    for (Stripe& s : stripes)
        if ((s.last == a && s.first == b) || (s.last == b && s.first == a))
            return &s;
    return nullptr;
}

bool angleOrder(const V2f& a, const V2f& b, const V2f& c)
{
    const float pa = pseudoAngle(a), pb = pseudoAngle(b), pc = pseudoAngle(c);
    if (pa < pc)
        return pa <= pb && pb <= pc;
    return pc <= pb && pb <= pa;
}

QString stripeGraphDumpFolder() { return appDataPath() + "stripegraph/"; }

void StripeGraph::dump() { dumpJoints(); }
