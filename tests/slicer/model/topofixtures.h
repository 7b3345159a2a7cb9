#pragma once
// Generated closed meshes and checks shared by the topology, capping, cut and shell tests.

#include "slicer/model/Faces.h"
#include "slicer/model/MeshTopology.h"
#include "tests/e2e/meshes.h"

#include <cmath>
#include <utility>
#include <vector>

// cos and sin of the angle 2 pi k / n, exactly 0 and 1 at the quarter turns (where std::cos leaves 6e-17)
// when exactQuarters is set.
inline std::pair<double, double> cosSinOfTurn(int k, int n, bool exactQuarters)
{
    if (exactQuarters && (4 * k) % n == 0) {
        const int q = (4 * k / n) % 4;
        const double c[4] = {1, 0, -1, 0};
        return {c[q], c[(q + 3) % 4]};
    }
    return {std::cos(2 * M_PI * k / n), std::sin(2 * M_PI * k / n)};
}

// A latitude-longitude sphere: 2 * segs * (rings - 1) outward-facing triangles, every shared corner
// computed once so that welding joins them exactly. With exactQuarters (rings even, segs a multiple of
// 4) the equator and the four quarter meridians lie exactly in the planes through the centre.
inline Faces sphereMesh(const V3f& centre, float radius, int rings, int segs, bool exactQuarters = false)
{
    std::vector<V3f> ring;
    ring.reserve(size_t((rings - 1) * segs));
    for (int r = 1; r < rings; ++r) {
        const auto [cosPhi, sinPhi] = cosSinOfTurn(r, 2 * rings, exactQuarters);
        for (int s = 0; s < segs; ++s) {
            const auto [cosTh, sinTh] = cosSinOfTurn(s, segs, exactQuarters);
            ring.push_back(
                centre + V3f(float(radius * sinPhi * cosTh), float(radius * cosPhi), float(radius * sinPhi * sinTh)));
        }
    }
    const V3f top = centre + V3f(0, radius, 0);
    const V3f bottom = centre - V3f(0, radius, 0);
    auto at = [&](int r, int s) { return ring[size_t((r - 1) * segs + (s % segs))]; };
    Faces m;
    m.faces.reserve(2 * segs * (rings - 1));
    for (int s = 0; s < segs; ++s) {
        m.faces.append(makeFace(top, at(1, s + 1), at(1, s)));
        m.faces.append(makeFace(bottom, at(rings - 1, s), at(rings - 1, s + 1)));
        for (int r = 1; r + 1 < rings; ++r) {
            m.faces.append(makeFace(at(r, s), at(r, s + 1), at(r + 1, s + 1)));
            m.faces.append(makeFace(at(r, s), at(r + 1, s + 1), at(r + 1, s)));
        }
    }
    return m;
}

// A mesh of the end-to-end catalogue (z up) with its coordinates as they stand (no file frame exchange).
inline Faces facesOf(const TestMesh& t)
{
    Faces m;
    m.faces.reserve(t.tris.size());
    for (const auto& f : t.tris)
        m.faces.append(
            makeFace(V3f(f[0][0], f[0][1], f[0][2]), V3f(f[1][0], f[1][1], f[1][2]), V3f(f[2][0], f[2][1], f[2][2])));
    return m;
}

// Closed and consistently oriented: every corner welds, every edge has a triangle each way, nothing
// was refused and the enclosed volume is positive.
inline bool isClosedMesh(const Faces& m, float* volume = nullptr)
{
    TTopology t;
    t.buildFromFaces(&m, identityM44f());
    if (!t.rejectedTris.empty() || int(t.tris.size()) != m.faces.size() || t.tris.empty())
        return false;
    for (const auto& e : t.edges)
        if (!e.second || !e.second->T0 || !e.second->T1)
            return false;
    const float v = t.volume();
    if (volume)
        *volume = v;
    return v > 0;
}

// The length of the mesh's open border: its edges with a triangle on one side only (0 for a closed mesh);
// a refused triangle counts as an infinite border.
inline double borderLength(const Faces& m)
{
    TTopology t;
    t.buildFromFaces(&m, identityM44f());
    if (!t.rejectedTris.empty())
        return INFINITY;
    double sum = 0;
    for (const auto& e : t.edges)
        if (e.second && (e.second->T0 == nullptr) != (e.second->T1 == nullptr))
            sum += (*e.second->N1->pos - *e.second->N0->pos).len();
    return sum;
}

inline float meshVolume(const Faces& m)
{
    double sum = 0;
    for (const Face& f : m.faces)
        sum += double(f.p0.dot(f.p1.cross(f.p2))) / 6.0;
    return float(sum);
}
