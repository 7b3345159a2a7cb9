#pragma once
// A catalogue mesh as the engine takes it.

#include "slicer/model/Faces.h"
#include "tests/e2e/meshes.h"

#include <memory>

// The mesh (z up) in the model frame (y up, z to the front), with flat normals, its origin moved to world x, z.
// Unmoved, its coordinates are the file's to the bit (a zero keeps its sign).
inline std::unique_ptr<Faces> modelFaces(const TestMesh& mesh, float x = 0, float z = 0)
{
    auto faces = std::make_unique<Faces>();
    faces->faces.reserve(mesh.tris.count());
    const bool moved = x != 0 || z != 0;
    for (const auto& t : mesh.tris) {
        auto at = [&](const TestMesh::P& p) {
            V3f q(p[0], p[2], -p[1]);
            if (moved) {
                q.x += x;
                q.z += z;
            }
            return q;
        };
        Face f {at(t[0]), at(t[1]), at(t[2]), V3f(0, 0, 0)};
        const V3f n = (f.p1 - f.p0).cross(f.p2 - f.p0);
        if (const float l = n.len(); l > 0)
            f.normal = n * (1 / l);
        faces->faces.append(f);
    }
    return faces;
}
