#pragma once
// Finding where a model needs support: the triangles that face downwards steeply enough (or that
// hang around a lowest point, a steep vertex or a steep crease), and the grid points under them
// from which vertical bars are cast. World millimetres, y up, the bed at y = 0.

#include "slicer/model/Faces.h"
#include "slicer/model/MeshTopology.h"

#include <vector>

class ProgressPump;

// Thrown from the steps below when their pump's stop test answers true: the work is given up, nothing is
// changed.
struct SupportsStopped
{
};

// The fixed angle within which triangles around a qualifying vertex or crease may face down.
constexpr float kSupportWideAngle = 1.4835298f; // 85 degrees

// (90 - minimum steepness) degrees, in radians.
float supportAngle(float minSteepness);
// The angle between a unit direction and (0, -1, 0) is below phi.
bool withinAngleOfDown(const V3f& unitDir, float phi);

// Every face added with one shared position map, no matrix (the faces are in world coordinates). With a pump,
// this and selectSupportedTriangles throw SupportsStopped once it asks them to stop.
void addFacesToMesh(TTopology& topology, const Faces& faces, ProgressPump* pump = nullptr);
// Clears t's slot in each of its edges, destroying edges left without triangles; throws "Edge does
// not contain this Tri" when an edge does not hold it.
void removeTriangleEdges(TTopology& topology, TTri* t);
// Destroys the corners of t that are left without triangles.
void removeOrphanNodes(TTopology& topology, TTri* t);
// Takes an attached triangle out of the topology and destroys it.
void removeTriangle(TTopology& topology, TTri* t);
std::vector<TEdge*> allEdges(const TTopology& topology);

// Keeps only the triangles that need support: those within supportAngle of down, and those within
// wideAngle of down around a lowest point, a steep vertex or a steep crease. Triangles lying on the
// bed (every corner at height <= 0.01) go first.
void selectSupportedTriangles(TTopology& topology, float supportAngle, float wideAngle, ProgressPump* pump = nullptr);

// Where a bar is to be cast: the point on a supported triangle above a grid point, and the
// triangle's unit normal as the cast direction.
struct SupportSeed
{
    V3f point;
    V3f normal;
};

// The seeds of one object given by its world-space faces: the grid of pitch 2 * thickness anchored
// at the origin, a vertical ray from each grid point under a supported triangle (either side of the
// triangle counts). In the order of the supported triangles; one grid point may give a seed on each
// triangle above it (the bar casting drops the duplicates).
// The pump, when given, is ticked every few thousand triangles in each step (a work of seconds on a mesh of
// a million); the steps throw SupportsStopped once it asks them to stop.
std::vector<SupportSeed> supportSeeds(
    const Faces& worldFaces, float thickness, float minSteepness, ProgressPump* pump = nullptr);
