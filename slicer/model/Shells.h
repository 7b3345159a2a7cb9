#pragma once
// Splitting a mesh into its shells: the groups of triangles that hang together through shared
// (exactly equal) vertices. Triangles that touch at a single vertex are in one shell; bodies that
// merely touch without an exactly shared position stay apart. A triangle refused when the topology
// was built (a third one on an edge, or one of inconsistent orientation) comes out in the shell of
// its corners all the same.

#include "slicer/model/Faces.h"
#include "slicer/model/MeshTopology.h"

#include <QList>

// One mesh per shell in world coordinates (matrix applied, corner order swapped for a mirroring
// matrix), with computed face normals, in the order the shells were found (not fixed); one mesh for
// one shell, none for a mesh without usable triangles. Nodes without triangles are dropped without
// a shell and counted in droppedNodes when given.
QList<Faces> decomposeMesh(const Faces& mesh, const M44f& matrix, int* droppedNodes = nullptr);
