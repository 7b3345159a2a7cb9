#pragma once
// 1-bit masks for the line fill and masker tests.

#include "slicer/geometry/Plane.h"

#include <cstring>
#include <functional>

inline Plane1 makeMask(int w, int h, const std::function<bool(int, int)>& set)
{
    Plane1 m;
    m.alloc(V2i(w, h));
    std::memset(m.data, 0, size_t(m.size));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (set(x, y))
                m.setPix(y * w + x, 1);
    return m;
}

inline Plane1 rectMask(int w, int h, int x0, int y0, int x1, int y1) // set where x0 <= x < x1, y0 <= y < y1
{
    return makeMask(w, h, [=](int x, int y) { return x >= x0 && x < x1 && y >= y0 && y < y1; });
}
