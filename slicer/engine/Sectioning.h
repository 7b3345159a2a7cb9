#pragma once
// Mesh sectioning: triangles cut by the section planes of a layer stack into per-layer contour segments,
// and the variable-layer-height thinning of the stack.
//
// Plane k of a stack lies at world Y = (bottom + firstPlaneOffset) + k * layerHeight and belongs to layer
// k. For a mesh whose triangles wind counter-clockwise seen from outside, the solid lies right of every
// segment in (X, Z) with Z drawn upward. Segments come in work order, not chained.
//
// Nothing here is process-wide: each processor carries its stack and its steepness switch, so a DXF export
// or a background preview may section while a job does.

#include "common/TarnAABBox.h"
#include "slicer/engine/Layers.h"
#include "slicer/model/Faces.h"

#include <QVector>

class FaceProcessor
{
public:
    int id = -1;
    QVector<V2f> downPoints; // per plane: crossing of a descending edge (scratch)
    QVector<V2f> upPoints; // per plane: crossing of an ascending edge (scratch)
    QVector<Seg2fVect> segs; // per layer
    QVector<float> steepness; // per layer, only with collectSteepness
    const Layers* layers = nullptr;
    bool collectSteepness = false;
    // Set: processFace writes layer k's segment at layerEnds[k] and moves that on, instead of appending to
    // segs[k]; the caller has made room from countFace's counts.
    Seg2f** layerEnds = nullptr;

    static QVector<FaceProcessor> makeProcessors(int n, const Layers* layers, bool collectSteepness);
    // Sizes the per-layer arrays to the stack's layer count (steepness only with collectSteepness).
    void init(int id);
    // Cuts the triangle P, Q, R by every plane it crosses. A plane through the lowest vertex only gets
    // nothing; the plane through the highest vertex gets a zero-length segment or the top edge.
    void processFace(const V3f& P, const V3f& Q, const V3f& R);
    // Adds one to counts[k] for every plane k that processFace cuts the triangle by.
    void countFace(const V3f& P, const V3f& Q, const V3f& R, int* counts) const;
    // Only the steepness that processFace gathers (with collectSteepness), for the same planes: a surface that
    // steers the variable layer height without being cut.
    void steepenFace(const V3f& P, const V3f& Q, const V3f& R);
    // Appends every processor's segments in processor order; steepness takes the maximum.
    void mergeInto(const QVector<FaceProcessor>& processors);
};

// Grows box by every vertex; a box that is a single point starts from the first vertex.
void expandBounds(TarnAABBox3& box, const Faces& faces);
void expandBounds(TarnAABBox3& box, const QVector<Face>& faces);

// Turns each layer's steepness into its share and marks the layers the thinning drops.
void VLHSelectActiveLayers(Layers& stack, int resolution, float minLayerHeight, float layerHeight);
// Removes the marked layers and renumbers the rest.
void VLHRemoveIgnoredLayers(Layers& stack);
// The older per-face steepness rule straight on the stack (sectioning uses FaceProcessor instead).
void processVLHFaceSteepness_deprecated(Layers& stack, const Face& face);
// abs(Ny) / |N| of N = (Q - P) x (R - P), with the fast reciprocal square root (about 12 bits).
float faceSteepness(const V3f& P, const V3f& Q, const V3f& R);
