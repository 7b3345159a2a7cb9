#pragma once
// PolyOffsetter: offsets closed outlines by moving every vertex along its own miter vector, then
// repairs the edges whose offset image turned over, one at a time (smallest vertex triangle
// first), by removing vertices, extending a neighbouring edge to a new corner or moving the input
// edge parallel to itself. The remaining rings hold the cleaned outline (pt) and its offset
// (offsPt).
//
// Set up from one width w. Open polylines and polylines of fewer than 3 points add no ring; rings
// emptied by simplification or repairs leave `rings`. The records of a ring are one block (a vertex
// removed stays in it, unlinked), and the offsetter owns the blocks; a user takes the rings by taking
// the heads and the blocks together (takeRings).
//
// The repair loop is bounded: when it has not settled after a generous number of repairs
// (pathological or non-finite input), offset() reports "PolyOffsetter::offset() repair does not
// converge" through raiseError.

#include "slicer/polygon/PolySimplify.h"

#include <memory>

class PolyLine;

class PolyOffsetter
{
public:
    float dist = 0; // distance of the last offset
    float eps = 0; // two points closer than this count as one
    float minArea = 0; // a vertex whose area is below this is small
    PolySimplify simplify;
    TarnDynamicArray<PolygonData> rings; // in the order added

    explicit PolyOffsetter(float w);
    ~PolyOffsetter();
    PolyOffsetter(const PolyOffsetter&) = delete;
    PolyOffsetter& operator=(const PolyOffsetter&) = delete;

    void add(const PolyLine& line, bool reverse);
    void offset(float D);
    // Moves the rings' records out, block by block, and leaves the offsetter without rings.
    TarnDynamicArray<std::unique_ptr<OffsRec[]>> takeRings();

    void repairBadPoint(OffsRec* v);
    void collapseInvalidTriangles();
    void recalcBS(OffsRec* v) const;
    void recalcSeg1(OffsRec* v) const;
    void recalcSeg2(OffsRec* v) const;
    void recalcSeg3(OffsRec* v) const;
    void removePoint(OffsRec* v);
    void moveSeg(OffsRec* v, const V2f& a, const V2f& b);
    void movePoint(OffsRec* v, const V2f& p);
    static bool findOffsetVectorIntersection(OffsRec* v);

    // area, cross, absCross, turn and offsVec of v.
    static void calcVertexData(OffsRec* v);

private:
    // Vertices removed by the last removePoint/moveSeg, so that a repair never touches an unlinked one.
    std::vector<OffsRec*> removed;
    // One block per ring added: a vertex apiece would be an allocation apiece, thousands per layer.
    TarnDynamicArray<std::unique_ptr<OffsRec[]>> blocks;

    int ringOfHead(const OffsRec* v) const;
    // Unlinks v (its record stays in its ring's block), moving the ring's head or dropping the emptied ring.
    void unlink(OffsRec* v);
    void recalcFrom(OffsRec* v, int edges) const;
    bool wasRemoved(const OffsRec* v) const;
};
