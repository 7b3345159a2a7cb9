#pragma once
// Small polylines for the geometry tests.

#include "slicer/geometry/PolyLine.h"

#include <initializer_list>

inline PolyLine line(std::initializer_list<V2f> pts, bool closed = false)
{
    PolyLine pl;
    pl.p.assign(pts.begin(), pts.end());
    pl.closed = closed;
    return pl;
}
