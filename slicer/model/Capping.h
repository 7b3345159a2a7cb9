#pragma once
// Advancing-front capping: fills the openings bounded by loops of topology edges with triangles on
// the loops' own vertices (no vertex is added) and attaches them to the topology. Nested loops (the
// cut face of a hollow part) are joined by merging their fronts.
//
// A loop is a list of edges that each carry one triangle; an edge runs the way its one triangle runs
// it (N0 -> N1 with T0 set, N1 -> N0 with only T1 set), consecutive entries chain head to tail, and a
// loop is closed when its last end is its first start. Only closed loops are filled; every filling
// triangle runs the loop edges the other way.
//
// Failures throw their message text (QString). A filling step that would make a triangle facing
// against the normal is refused quietly; the method ends when nothing can be picked, and what is
// left stays open. That is reported: capLoops returns false when an opening is left. Three nodes left at
// the end that rounding turned over (nearly in line) are closed all the same, unless they were an opening
// of three nodes from the start.

#include "slicer/model/MeshTopology.h"

#include <vector>

using TEdgeLoop = std::vector<TEdge*>;
// A closed chain of nodes: node i runs to node i + 1 and the last back to the first, the way the existing
// triangles run the opening's border.
using TNodeCycle = std::vector<TNode*>;

// How a front node's normal is obtained.
enum AfmStyle : int {
    AfmConstNormal = 0, // the front's constant normal
    AfmCornerConst = 1, // the corner's normal turned to agree with the constant normal
    AfmVertexNormal = 2, // the node's vertex normal from the mesh triangles on it
    AfmCornerVertex = 3, // the corner's normal turned to agree with the vertex normal
};

struct AfmFrontNode
{
    TNode* node = nullptr; // V
    TNode* prev = nullptr; // P
    TNode* next = nullptr; // N
    qint32 level = 0; // 0 on the loops; a connection's node gets the filled node's level + 1
    V3f constNormal;
    V3f normal;
    qint32 style = AfmConstNormal;
    float angle = 0; // inner angle of the front at V, 0 to 2 pi
    float planeD = 0; // planeNormal . V
    V3f planeNormal; // (P - V) x (N - V) normalised; zero for a straight corner
    float lenPrev = 0;
    float lenNext = 0;
    bool marked = false; // a step at V was refused; not picked until recomputed
};

struct AfmFront
{
    std::vector<AfmFrontNode> frontNodes; // the chain; the last node's next is the first
    V3f constNormal;
    qint32 style = AfmConstNormal;
};

// What a capping did beyond its boolean result.
struct CapReport
{
    int filledLoops = 0; // closed loops handed to the method
    int skippedLoops = 0; // loops that were not closed (an opening of an open mesh)
    int frontsLeft = 0; // fronts the method could not finish
    int rejectedTris = 0; // filling triangles the topology could not take (deleted)
    int triangles = 0; // filling triangles attached
};

// Fills the closed loops. True when every closed loop was filled completely and every filling
// triangle attached; false when an opening was left (the details go to report when given).
bool capLoops(TTopology* topology, const std::vector<TEdgeLoop>& loops, int style, const V3f& normal,
    CapReport* report = nullptr);

// The same for openings given as node cycles (each counts as a filled loop).
bool capCycles(TTopology* topology, const std::vector<TNodeCycle>& cycles, int style, const V3f& normal,
    CapReport* report = nullptr);

std::vector<AfmFront> prepareFronts(const std::vector<TEdgeLoop>& loops, int style, const V3f& normal);
std::vector<AfmFront> prepareFronts(const std::vector<TNodeCycle>& cycles, int style, const V3f& normal);
// The loop's area vector normalised (zero for a degenerate loop); the filling faces the other way.
V3f loopNormal(const TEdgeLoop& loop);
V3f cycleNormal(const TNodeCycle& cycle);
bool loopIsClosed(const TEdgeLoop& loop);
TNodeCycle cycleOf(const TEdgeLoop& loop); // the start nodes of a closed loop, in order
// One step: the triangles made (a null entry for a refused step); empty when the filling is done.
std::vector<TTri*> afmStep(std::vector<AfmFront>& fronts);

void updateFrontNode(AfmFrontNode& fn);
// (front index, node index) of the node with the smallest angle, or (-1, -1).
std::pair<int, int> pickFrontNode(const std::vector<AfmFront>& fronts);
bool isCandidate(const AfmFrontNode& v, const TNode* w);
std::vector<std::pair<int, int>> findCandidates(const std::vector<AfmFront>& fronts, const AfmFrontNode& v);
void removeFrontNode(AfmFront& front, int position);
void insertFrontNode(AfmFront& front, int position, AfmFrontNode fn);
// a and b: two positions holding the same vertex.
std::pair<AfmFront, AfmFront> splitFront(const AfmFront& front, int a, int b);
AfmFront mergeFronts(const AfmFront& f, int i, const AfmFront& g, int j);
