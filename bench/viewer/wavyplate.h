#pragma once
// The benchmarks' test object: a wavy plate of nx x nz quads of dx x dz units, 2 nx nz triangles.

#include "slicer/model/SimpleGeometry.h"

#include <cmath>

inline Faces wavyPlate(int nx, int nz, float dx, float dz)
{
    Faces mesh;
    const auto at = [&](int i, int j) { return V3f(i * dx, 1 + 0.5f * std::sin(i * 0.3f + j * 0.2f), j * dz); };
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j) {
            appendTriangle(mesh, at(i, j), at(i, j + 1), at(i + 1, j), true);
            appendTriangle(mesh, at(i + 1, j), at(i, j + 1), at(i + 1, j + 1), true);
        }
    mesh.crc = mesh.calcCrc();
    return mesh;
}
