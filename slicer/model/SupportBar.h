#pragma once
// A support bar: a straight prop of square cross-section between a lower end a (on the bed or the
// model) and an upper end b (on the model), with its own shaft, foot and head meshes. An end that
// touches the model is a short frustum meeting the surface at the four corners of its quad; a foot
// on the bed has a flat base.
//
// A bar names its owner by uid and remembers the owner's matrix when it was placed, so that it can
// follow the object rigidly (Project::updateSupportBars). World millimetres, y up.
//
// Quad corners run (x+h, z+h), (x+h, z-h), (x-h, z-h), (x-h, z+h) around the axis, h half the
// thickness; side i joins corner i and corner (i + 1) % 4.

#include "common/TarnVector.h"
#include "slicer/geometry/M44f.h"
#include "slicer/model/Faces.h"
#include "slicer/model/Obj.h"

#include <QList>

constexpr quint32 supportBarColor = 0xC0FF30;

class SupportBar
{
public:
    float thickness = 0;
    float slope = 0; // horizontal over vertical length of the axis; infinite for a level bar
    bool selected = false;
    quint32 color = supportBarColor;
    qint32 ownerId = -1;
    V3f a; // lower end
    V3f b; // upper end
    Faces shaftMesh;
    Faces footMesh;
    Faces headMesh;
    bool headContact = false;
    bool footContact = false;
    V3f footQuad[4];
    V3f headQuad[4];
    M44f ownerMatrix = identityM44f();
    float tipLength = 0.4f;
    V3f lowerRing[4];
    V3f upperRing[4];
    float footTop = 0;
    float headBottom = 0;

    // Fields as read from a file before the rebuild: no owner, default colour, no meshes.
    SupportBar() = default;
    // owner: the owning object, or a default-constructed iterator for none.
    // A bar without contacts; its quads are the squares of side thickness around a and b.
    SupportBar(const V3f& a, const V3f& b, QList<Obj>::const_iterator owner, float thickness, float tipLength);
    SupportBar(const V3f& a, const V3f& b, const V3f footQuad[4], const V3f headQuad[4],
        QList<Obj>::const_iterator owner, bool footContact, float thickness, float tipLength, bool headContact);

    // Recomputes footTop, headBottom, both rings, the three meshes and slope from the end points,
    // quads, flags, thickness and tip length. Contact corners more than 3 from the contact height are
    // pulled to the end's height in the stored quads; a foot at or below 0.001 rests on the bed.
    void rebuild();
    // Shaft, foot and head through lists of this call (defined in the rendering library); below an alpha of
    // exactly 1 foot and head are drawn at half the alpha.
    void draw();
    int triangleCount() const { return footMesh.faces.size() + headMesh.faces.size() + shaftMesh.faces.size(); }

    // The square of side thickness around p at p's height, in quad corner order.
    static void squareQuad(const V3f& p, float thickness, V3f quad[4]);

private:
    void setOwner(QList<Obj>::const_iterator owner);
};
