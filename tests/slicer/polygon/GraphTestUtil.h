#pragma once
// Shapes as lists of loops, areas computed without the polygon engine (cell sampling), and small
// helpers around graphs made through a context.

#include "PolygonTestUtil.h"

#include <cmath>
#include <memory>
#include <vector>

using Loop = std::vector<V2f>;
using Shape = std::vector<Loop>; // clockwise outers, counter-clockwise holes (y up)

inline Seg2fVect shapeSegs(const Shape& s)
{
    Seg2fVect r;
    for (const Loop& l : s)
        r += loopSegs(l);
    return r;
}

// Winding number of the shape at p, clockwise loops counting +1 (independent of the engine).
inline int shapeWinding(const Shape& s, const V2f& p)
{
    int w = 0;
    for (const Loop& l : s)
        for (size_t i = 0; i < l.size(); ++i) {
            const V2f& a = l[i];
            const V2f& b = l[(i + 1) % l.size()];
            if ((a.y > p.y) == (b.y > p.y))
                continue;
            const double x = a.x + (double(p.y) - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y);
            if (x > p.x)
                w += b.y < a.y ? 1 : -1;
        }
    return w;
}

// Area where pred(winding of A, winding of B) holds, by sampling cell centres of the given step.
template <typename Pred>
double sampledArea(const Shape& a, const Shape& b, Pred pred, const TarnAABBox2& box, float step)
{
    double n = 0;
    for (float y = box.min.y + step / 2; y < box.max.y; y += step)
        for (float x = box.min.x + step / 2; x < box.max.x; x += step)
            if (pred(shapeWinding(a, V2f(x, y)), shapeWinding(b, V2f(x, y))))
                n += 1;
    return n * double(step) * double(step);
}

// The region's area: each polygon's area field is twice its signed area, outers negative.
inline double regionArea(const QVector<StripePoly*>& polys)
{
    double s = 0;
    for (const StripePoly* p : polys)
        s += p->area;
    return -s / 2;
}

struct GraphDeleter
{
    void operator()(StripeGraph* g) const { delete g; }
};
using GraphPtr = std::unique_ptr<StripeGraph, GraphDeleter>;

// Clockwise rectangle (an outer loop) and counter-clockwise one (a hole).
inline Loop rectCW(float x0, float y0, float x1, float y1)
{
    return {V2f(x0, y0), V2f(x0, y1), V2f(x1, y1), V2f(x1, y0)};
}
inline Loop rectCCW(float x0, float y0, float x1, float y1)
{
    return {V2f(x0, y0), V2f(x1, y0), V2f(x1, y1), V2f(x0, y1)};
}
