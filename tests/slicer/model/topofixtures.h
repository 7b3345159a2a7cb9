#pragma once
// Generated closed meshes and checks shared by the topology, capping, cut and shell tests.

#include "slicer/model/Faces.h"
#include "slicer/model/MeshTopology.h"

#include <cmath>
#include <vector>

// A latitude-longitude sphere: 2 * segs * (rings - 1) outward-facing triangles, every shared corner
// computed once so that welding joins them exactly.
inline Faces sphereMesh(const V3f& centre, float radius, int rings, int segs)
{
    std::vector<V3f> ring;
    ring.reserve(size_t((rings - 1) * segs));
    for (int r = 1; r < rings; ++r) {
        const double phi = M_PI * r / rings;
        for (int s = 0; s < segs; ++s) {
            const double th = 2 * M_PI * s / segs;
            ring.push_back(centre
                + V3f(float(radius * std::sin(phi) * std::cos(th)), float(radius * std::cos(phi)),
                    float(radius * std::sin(phi) * std::sin(th))));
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

inline float meshVolume(const Faces& m)
{
    double sum = 0;
    for (const Face& f : m.faces)
        sum += double(f.p0.dot(f.p1.cross(f.p2))) / 6.0;
    return float(sum);
}
