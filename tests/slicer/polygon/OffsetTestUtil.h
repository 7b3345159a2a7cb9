#pragma once
// Builders for the offsetter and simplification tests: rings from point lists and back.

#include "slicer/geometry/PolyLine.h"
#include "slicer/polygon/PolySimplify.h"

#include <vector>

// A ring with its edges computed (as the offsetter builds it, before simplification).
inline PolygonData makeRing(const std::vector<V2f>& pts)
{
    PolygonData r;
    for (const V2f& p : pts) {
        OffsRec* v = new OffsRec;
        v->pt = v->offsPt = p;
        if (!r.first) {
            v->prev = v->next = v;
            r.first = v;
        } else {
            v->next = r.first;
            v->prev = r.first->prev;
            r.first->prev->next = v;
            r.first->prev = v;
        }
    }
    if (r.first) {
        OffsRec* v = r.first;
        do {
            v->recalcEdge();
            v = v->next;
        } while (v != r.first);
    }
    return r;
}

inline std::vector<V2f> ringPoints(const PolygonData& r, bool offset = false)
{
    std::vector<V2f> out;
    if (!r.first)
        return out;
    const OffsRec* v = r.first;
    do {
        out.push_back(offset ? v->offsPt : v->pt);
        v = v->next;
    } while (v != r.first);
    return out;
}

// True when next/prev agree all around and the walk comes back within limit steps.
inline bool ringLinksSound(const PolygonData& r, int limit = 1000000)
{
    if (!r.first)
        return true;
    const OffsRec* v = r.first;
    for (int i = 0; i < limit; ++i) {
        if (v->next->prev != v || v->prev->next != v)
            return false;
        v = v->next;
        if (v == r.first)
            return true;
    }
    return false;
}

inline PolyLine closedLine(const std::vector<V2f>& pts)
{
    PolyLine l;
    for (const V2f& p : pts)
        l.p.append(p);
    l.closed = true;
    return l;
}

inline PolyLine openLine(const std::vector<V2f>& pts)
{
    PolyLine l;
    for (const V2f& p : pts)
        l.p.append(p);
    return l;
}
