#pragma once
// Generators of small triangle meshes built from a few numbers: quads, boxes, arches, tubes, arrows and the
// bar frames of a box or of a round build volume. They keep no state and need no GL; the scene, the
// section-plane handle, the project drawing and the viewer draw what they return like any other mesh.
//
// Triangles wind counter-clockwise seen from the side their normal points to. A triangle with two equal
// corners is dropped; one with distinct but collinear corners is kept with the zero normal.

#include "common/TarnAABBox.h"
#include "common/TarnVector.h"
#include "slicer/model/Faces.h"

// Appends (p0, p1, p2) with keepOrder, (p1, p0, p2) without. Writes straight into mesh.faces: a caller
// that appends to a mesh with cached bounds invalidates it.
void appendTriangle(Faces& mesh, const V3f& p0, const V3f& p1, const V3f& p2, bool keepOrder);

class SimpleGeometry
{
public:
    // The quad a, b, d, c (strip order: its outline runs a -> b -> d -> c) as two triangles, split along
    // b-c when |a - b| > |c - b|, else along a-d. flip winds them a -> b -> d -> c, otherwise the other way.
    static void appendQuad(Faces& mesh, const V3f& a, const V3f& b, const V3f& c, const V3f& d, bool flip);

    // The 12 outward triangles of the box with exact axis normals; swapped corners are put in order first,
    // and a flat box still gives 12 faces.
    static Faces box(const TarnAABBox3& box);

    // A strip between the arc p0 -> p1 and the arc p2 -> p3 bulging along the unit direction dir: half
    // circles, or with quarter quarter circles centred on p0 and p2. bulge only switches (0: one flat quad);
    // fewer than 4 (8 for quarter) segments is a flat quad too. fanSide < 0 fills the first arc's sector
    // towards p0, > 0 the second's towards p2.
    static void arch(Faces& mesh, const V3f& p0, const V3f& p1, const V3f& p2, const V3f& p3, const V3f& dir,
        float bulge, int segments, bool quarter, int fanSide, bool keepOrder);

    // A tube from a to b around direction c (zero: b - a; a == b too: +y) with elliptic outer and inner
    // radii (x along V, y along U of the cross-section frame) interpolated from start to end, over the
    // segments first..last of segments (fewer than 3 count as 3; first > last + 1 gives nothing), in rings
    // steps (0: caps only, both at b), shifted by the offsets along the twisted direction and closed by
    // flat (cap switch 0) or rounded caps of capSegments. Zero inner radii make it solid.
    static Faces superCylinder(const V3f& a, const V3f& b, const V3f& c, const V2f& outerStart, const V2f& outerEnd,
        const V2f& innerStart, const V2f& innerEnd, int segments, int firstSegment, int lastSegment, int rings,
        float outerOffset, float innerOffset, float twist, float startCap, float endCap, int capSegments);

    // A 16-sided shaft of radius w and a cone of radius 2.5 w and length 5 w ending at to.
    static Faces arrow(const V3f& from, const V3f& to, float w);

    // Bars of radius w on the box edges whose bit is set in mask (0-3 along z, 4-7 along y, 8-11 along x;
    // 4095 all, 240 the four vertical ones).
    static Faces boxFrame(const TarnAABBox3& box, float w, int mask);

    // Rims of radius w around the floor and top ellipses inscribed in the box, and four vertical bars.
    static Faces cylindricalFrame(const TarnAABBox3& box, float w);
};
