#pragma once
// Meshes packed for texture storage: 16-bit quantised vertices and index-packed triangles.
//
// A packed triangle is one uint32: its three block vertex indices rotated (keeping the order around
// the triangle) so that the smallest, i0, comes first; bits 0-15 hold i0, bits 16-23 i1 - i0 and
// bits 24-31 i2 - i0. Both differences stay below 256 because a vertex is only found again among
// the block's last 254 vertices.

#include "common/TarnVector.h"

#include <QVector>

#include <cstdint>

struct ComprVertex
{
    quint16 x = 0, y = 0, z = 0;
    bool operator==(const ComprVertex& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const ComprVertex& o) const { return !(*this == o); }
};
static_assert(sizeof(ComprVertex) == 6, "a packed vertex is three 16-bit values");

// At most this many triangles per block (the size of the shared vertex-id buffer of the drawing).
constexpr int cmMaxTriangles = 131072;
// At most this many vertices per block: indices fit 16 bits.
constexpr int cmMaxVertices = 65536;
// How far back the vertex search looks.
constexpr int cmLookBack = 254;

struct ComprMeshBlock
{
    QVector<ComprVertex> vertices; // emptied after upload
    QVector<quint32> triangles; // packed triangles; emptied after upload
    int vertexCount = 0; // uploaded vertices, rounded up to even
    int triangleCount = 0;
    int texture = 0;
    int firstRow = 0;
    int rowCount = 0;
    int vertexTexel = 0; // firstRow * 2048
    int triangleTexel = 0; // vertexTexel + vertexCount * 6 / 4

    // q is a vertex already scaled to the 16-bit range: each coordinate is rounded half away from
    // zero and its low 16 bits kept. Returns the index of an equal vertex among the last 254 (the
    // newest first), or appends it and returns the new index.
    int findAddVertex(const V3f& q);
};

// The packed form of a triangle of block indices a, b, c.
quint32 packTriangle(int a, int b, int c);
