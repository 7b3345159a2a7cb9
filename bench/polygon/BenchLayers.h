#pragma once
// Real layer outlines for the polygon benchmarks: sections of a generated mesh of about 100k
// triangles (three interlocked tori, so that contours of different bodies cross), in raster units
// (1 = one pixel of 0.05 mm).

#include "slicer/geometry/TarnVector.h"
#include "slicer/polygon/StripeGraph.h"

#include <cmath>
#include <vector>

namespace benchlayers {

struct Tri
{
    V3f v[3];
};

// A torus of nu x nv quads (2 nu nv triangles), outward-facing, rotated about the x axis by tilt
// and moved to centre.
inline void addTorus(std::vector<Tri>& out, V3f centre, float R, float r, float tilt, int nu, int nv)
{
    auto at = [&](int i, int j) {
        const double u = 2 * M_PI * i / nu, v = 2 * M_PI * j / nv;
        const double x = (R + r * std::cos(v)) * std::cos(u);
        const double y = (R + r * std::cos(v)) * std::sin(u);
        const double z = r * std::sin(v);
        const double c = std::cos(tilt), s = std::sin(tilt);
        return V3f(float(x), float(y * c - z * s), float(y * s + z * c)) + centre;
    };
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            const V3f a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            out.push_back({{a, b, c}});
            out.push_back({{a, c, d}});
        }
}

// Directed contour segments of the section at height z: material on the right of each segment, so
// outer contours run clockwise (y up) and holes counter-clockwise.
inline Seg2fVect section(const std::vector<Tri>& mesh, float z)
{
    Seg2fVect segs;
    for (const Tri& t : mesh) {
        V2f pts[2];
        int n = 0;
        for (int k = 0; k < 3 && n < 2; ++k) {
            const V3f& p = t.v[k];
            const V3f& q = t.v[(k + 1) % 3];
            if ((p.z < z) != (q.z < z)) {
                const float f = (z - p.z) / (q.z - p.z);
                pts[n++] = V2f(p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f);
            }
        }
        if (n != 2)
            continue;
        const V3f nrm = (t.v[1] - t.v[0]).cross(t.v[2] - t.v[0]);
        const V2f right(nrm.y, -nrm.x); // n x z: the clockwise tangent of an outer contour
        if ((pts[1] - pts[0]).dot(right) < 0)
            std::swap(pts[0], pts[1]);
        segs.append(Seg2f(pts[0], pts[1]));
    }
    return segs;
}

inline const std::vector<Seg2fVect>& layers()
{
    static const std::vector<Seg2fVect> all = [] {
        std::vector<Tri> mesh;
        // 3 x 2 x 210 x 80 = 100800 triangles.
        addTorus(mesh, V3f(350, 500, 300), 200, 60, 0.0f, 210, 80);
        addTorus(mesh, V3f(600, 500, 300), 200, 60, float(M_PI / 2), 210, 80);
        addTorus(mesh, V3f(500, 600, 300), 220, 50, 0.6f, 210, 80);
        std::vector<Seg2fVect> out;
        for (int i = 0; i < 24; ++i)
            out.push_back(section(mesh, 61.37f + float(i) * 20.0f));
        return out;
    }();
    return all;
}

inline const TarnAABBox2 kRaster(V2f(0, 0), V2f(1000, 1000));
} // namespace benchlayers
