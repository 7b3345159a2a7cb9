#pragma once
// Cutting a mesh by a plane into two closed halves: the half-edge topology is classified against the
// plane, the crossed triangles are traced along every cut contour and rebuilt on both sides, and the
// opening of each half is filled by the advancing-front capping.

#include "slicer/model/Faces.h"
#include "slicer/model/MeshTopology.h"

#include <QList>

// The mesh mapped by matrix (world coordinates), cut by the plane {p : n.p = d} (n is not
// normalised). Result:
//  - A (n.p >= d) then B when both enclose at least 0.01 mm^3, each closed by a cap facing away from
//    it (-n for A, n for B);
//  - one half alone when the other encloses less (the whole mesh when the plane misses it);
//  - the mesh itself (in world coordinates) when both halves are too small, and when the cut fails.
// A failure (an inconsistent mesh, a cut face that cannot be closed completely) puts its text into
// error when given; a closed input therefore never comes back as open halves. Out-of-memory is not
// caught.
QList<Faces> cutMeshByPlane(const Faces& mesh, const M44f& matrix, const TarnPlaneT<float>& plane, QString* error);
