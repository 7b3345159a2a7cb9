#pragma once
// Small builders shared by the polygon engine tests.

#include "slicer/polygon/StripeGraph.h"

#include <vector>

inline const TarnAABBox2 kBox100(V2f(0, 0), V2f(100, 100));

// The closed contour through the points, one segment per consecutive pair and one closing it.
inline Seg2fVect loopSegs(const std::vector<V2f>& pts)
{
    Seg2fVect s;
    for (size_t i = 0; i < pts.size(); ++i)
        s.append(Seg2f(pts[i], pts[(i + 1) % pts.size()]));
    return s;
}

// Square with corner (x, y) and side a; counter-clockwise (positive area, a hole) or clockwise (outer).
inline std::vector<V2f> square(float x, float y, float a, bool ccw)
{
    if (ccw)
        return {V2f(x, y), V2f(x + a, y), V2f(x + a, y + a), V2f(x, y + a)};
    return {V2f(x, y), V2f(x, y + a), V2f(x + a, y + a), V2f(x + a, y)};
}

inline int usedStripes(const StripeGraph& g)
{
    int n = 0;
    for (const Stripe& s : g.stripes)
        n += s.points.isEmpty() ? 0 : 1;
    return n;
}

inline Stripe* firstUsed(StripeGraph& g)
{
    for (Stripe& s : g.stripes)
        if (!s.points.isEmpty())
            return &s;
    return nullptr;
}

inline int gridEntries(const std::vector<std::vector<Stripe*>>& grid)
{
    int n = 0;
    for (const auto& c : grid)
        n += int(c.size());
    return n;
}

// A stripe through the points, compacted, appended to the graph without touching its grids.
inline Stripe& addStripe(StripeGraph& g, const std::vector<V2f>& pts)
{
    Stripe& s = g.stripes.appendNew();
    s.points.assign(pts.begin(), pts.end());
    s.first = pts.front();
    s.last = pts.back();
    s.buildSubStripes_calcBB();
    return s;
}

inline std::vector<Joint*> allJoints(StripeGraph& g)
{
    std::vector<Joint*> r;
    for (auto& cell : g.jointGrid)
        for (Joint& j : cell)
            r.push_back(&j);
    return r;
}
