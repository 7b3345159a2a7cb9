#pragma once
// Cutting a mesh by a plane into two closed halves: the half-edge topology is classified against the
// plane, the crossed triangles are traced along every cut contour and rebuilt on both sides, and the
// opening of each half is filled by the advancing-front capping.

#include "slicer/model/Faces.h"
#include "slicer/model/MeshTopology.h"

#include <QList>

// The mesh mapped by matrix (world coordinates), cut by the plane {p : n.p = d} (n is not
// normalised). A vertex within a millionth of the largest coordinate (at least 1e-6 mm) of the plane lies in
// it and belongs to A: the plane may run through vertices and along edges and faces. A face in the plane
// that faces B is left to B's cap. A slit of the mesh narrower than that distance does not stop a cap; a
// wider opening of the mesh that the plane crosses stays open. Result:
//  - A (n.p >= d) then B when both enclose at least 0.01 mm^3, each closed by a cap facing away from
//    it (-n for A, n for B);
//  - one half alone when the other encloses less (the whole mesh when the plane misses it);
//  - the mesh itself (in world coordinates) when both halves are too small, and when the cut fails.
// A failure (an inconsistent mesh, a cut face that cannot be closed completely) puts its text into
// error when given; a closed input therefore never comes back as open halves. Out-of-memory is not
// caught.
QList<Faces> cutMeshByPlane(const Faces& mesh, const M44f& matrix, const TarnPlaneT<float>& plane, QString* error);
