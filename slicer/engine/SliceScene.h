#pragma once
// What a slicing job sees of a project: the placed objects (mesh, matrix, id, head), the support bars and
// the layer stack that sectioning fills, with the footprint of the scene.
//
// The model library cannot hold the engine's layer stack (the engine builds on the model), so the scene
// lives on the engine side: the application keeps one per project and refreshes its object and bar lists
// from the project before a job. Meshes are referenced, not copied: they must outlive the scene's use.

#include "common/TarnAABBox.h"
#include "slicer/engine/Layers.h"
#include "slicer/geometry/M44f.h"
#include "slicer/model/Faces.h"

#include <QVector>

class Project;
class ProgressPump;
class SlicerParams;
struct SupportBar;

struct SceneObject
{
    quint32 id = 0;
    int head = 0; // print head in dual-head mode 0 (0 or 1)
    const Faces* faces = nullptr; // model-frame mesh; not owned
    M44f matrix = identityM44f(); // model to world

    int faceCount() const { return faces ? faces->faces.count() : 0; }
    // Faces [chunk * size, min(count, (chunk + 1) * size)) in world coordinates, bounds clamped to
    // [0, count]; a mirroring matrix (negative determinant) swaps the second and third corners and
    // negates the normal, so the outside stays on the same side.
    QVector<Face> transformedFaces(int chunk, int size) const;
    // Box of the transformed vertices; the zero box for no faces.
    TarnAABBox3 worldBB() const;
};

struct SceneSupportBar
{
    quint32 ownerId = 0; // id of the object the bar belongs to
    float thickness = 0; // mm
    V3f end1; // lower end; its y is the bar's foot height
    V3f footCorners[4]; // the foot's quad, bottom corners of the footprint
    Faces bodyMesh; // world coordinates
    Faces endMesh1;
    Faces endMesh2;

    // The slicing record of a project's bar (ownerId: the id of its object in the scene).
    static SceneSupportBar of(const SupportBar& bar, quint32 ownerId);
};

class SliceScene
{
public:
    QVector<SceneObject> objects; // project order
    QVector<SceneSupportBar> supportBars; // project order
    Layers layerStack; // filled by sliceFaces
    TarnAABBox2 sliceFootprint; // X and Z extent of the scene at the last sectioning

    SliceScene() = default;
    // Layers point back to their scene: a copy would point into the original.
    SliceScene(const SliceScene&) = delete;
    SliceScene& operator=(const SliceScene&) = delete;

    // Takes the project's objects (mesh, matrix, uid, tool head) and support bars (shaft as body, foot and
    // head as the two ends) in project order; the layer stack stays. The project's meshes must outlive the
    // scene's next sectioning.
    void assignFrom(const Project& project);

    // Union of the objects' world boxes, skipping objects whose box is a single point; the zero box when
    // none is left.
    TarnAABBox3 calcBounds() const;
    // Smallest bar thickness, 0 without bars.
    float minSupportBarThickness() const;
    // Indices of the bars that are printed, in project order: the bars of the listed objects (indices into
    // objects; all when empty), without any bar whose foot, thickness and meshes equal an earlier one's bit
    // for bit. A stack of identical bars is one bar: printed once, its outline chained once.
    QVector<int> printedSupportBars(const QVector<int>& selection = {}) const;

    // Sections the listed objects (indices into objects; all when empty) and their support bars into
    // layerStack, replacing it and sliceFootprint. The stack's extent comes from the whole scene.
    // Keeps no state outside the scene, so independent scenes may be sectioned at the same time. The pump,
    // when given, is ticked every few thousand faces; once it says stop, the stack is left empty. With variable
    // layer height the surfaces of the objects in heightsAlsoOf steer the layer heights as well, without being
    // cut: every selection that lists the rest of the same set in it comes out with the same layer heights.
    void sliceFaces(const SlicerParams& params, const QVector<int>& selection, ProgressPump* pump = nullptr,
        const QVector<int>& heightsAlsoOf = {});
};
