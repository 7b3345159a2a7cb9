#pragma once
// PolyLine: the 2D path record of the slicer (outlines, perimeters, infill, supports, travels...).
//
// Conventions:
// - A closed polyline's closing segment is implicit: its first point is not repeated.
// - Per-point widths w are either empty or parallel to p. A width of 0 marks a travel point; a
//   lead-out point carries the smallest positive normal float.
// - Crossing and containment queries always include the closing segment, open or closed.
//
// The crossing cache (intersectCount, intersectBox, intersectBlocks) holds the bounding box of the
// points and the boxes of blocks of eight segments. Every member operation that changes the points
// drops it, and it is rebuilt on demand; the const queries may run on one polyline from several
// threads at once (the rebuild is serialised and published atomically). A caller that changes
// coordinates through p directly without changing the point count calls invalidateIntersectData()
// before the next query (appending or removing points is detected by the count).

#include "common/SegType.h"
#include "common/TarnAABBox.h"
#include "common/TarnVector.h"

#include <QByteArray>

#include <atomic>

class Island;
class PolyLine;

// One crossing of a query segment A→B with a polyline.
struct SegmentHit
{
    V2f point;
    const PolyLine* line = nullptr;
    int segment = -1; // the segment from point i to point (i + 1) mod n
    float dist = 0; // |point.x − A.x| + |point.y − A.y|, the sort key of travel routing
};

// The end of the shortest ray from q out of the box (one unit past its nearest side), for even-odd
// containment tests; false when q lies outside the box.
bool shortestExitFromBox(const TarnAABBox2& box, const V2f& q, V2f& r);

class PolyLine
{
public:
    TarnDynamicArray<V2f> p;
    TarnDynamicArray<float> w;
    // Crossing cache; valid while intersectCount equals the number of points.
    mutable std::atomic<int> intersectCount {-1};
    mutable TarnAABBox2 intersectBox;
    mutable TarnDynamicArray<TarnAABBox2> intersectBlocks;
    SegType segType = SegType::Unknown;
    bool closed = false;
    bool hole = false;
    bool anyStart = false; // zig-zag shell path that may be entered at any vertex
    bool reversible = true; // may also be entered at its last point
    bool routed = false; // travel built by routing around outlines
    bool crossing = false; // travel whose straight move crosses outlines
    bool plainLead = false;
    int id = -1;
    Island* island = nullptr; // not owned; once the layer is written, only which island the line was in
    int head = 0;
    float speedMult = 1.0f;
    float widthMult = 1.0f;
    bool skipOnce = false; // optimizeStart/optimizeEnd just removed a point
    float widthTol = 0.1f; // largest width difference for which collinear points still merge

    PolyLine() = default;
    PolyLine(const PolyLine& o);
    PolyLine(PolyLine&& o) noexcept;
    PolyLine& operator=(const PolyLine& o);
    PolyLine& operator=(PolyLine&& o) noexcept;

    int count() const { return p.count(); }
    bool hasWidths() const { return !w.empty(); }

    // ---- Measures and queries ----
    float len() const;
    float area() const; // twice the signed area, closing segment included; > 0 counter-clockwise
    bool zeroLength() const;
    float distanceFromPoint(const V2f& q) const; // to the nearest vertex; 1e30 when empty
    // The point at arc length l from p[0], walking on through the closing segment and around the
    // ring as often as needed whatever `closed` says; a negative l walks backwards.
    V2f pointAtLen(float l) const;
    // The same from the last point backwards.
    V2f pointAtLenBackwards(float l) const;
    bool pointInside(const V2f& q) const; // even-odd, as the closed ring
    void collectSegmentHits(TarnDeque<SegmentHit>& hits, const V2f& a, const V2f& b) const;
    bool checkIntersection(const V2f& a, const V2f& b) const;
    // a→b moved sideways by d to the left, then to the right; a→b itself is not tested.
    bool checkIntersection(const V2f& a, const V2f& b, float d) const;
    // Rebuilds unconditionally (also after writes through p); unlike the queries it must not run
    // while other threads query the same polyline.
    void makeIntersectData() const;
    void invalidateIntersectData() { intersectCount.store(-1, std::memory_order_relaxed); }
    // boundsOf(p), kept in the crossing cache (built when missing).
    const TarnAABBox2& crossingBox() const
    {
        ensureIntersectData();
        return intersectBox;
    }

    // Byte forms. The debug form starts with the magic 0x2C54C2EF (little-endian).
    operator QByteArray() const;
    // Reads one polyline of the debug form at pos and advances pos; raises on bad data.
    static PolyLine readFrom(const QByteArray& data, int& pos);
    static PolyLine fromByteArray(const QByteArray& data);
    QByteArray exportSegs() const; // float quadruples (x0, y0, x1, y1) per segment

    // ---- Copies and transforms (attributes copied, cache empty) ----
    PolyLine mid(int index, int count) const; // count -1: to the end
    PolyLine reversed() const;
    PolyLine rotatedCopy(int start, bool backwards) const;
    PolyLine rotated(float angle) const; // clockwise about the origin in a y-up frame

    // ---- In-place edits ----
    void append(const PolyLine& other); // skips other's first point when it equals our first
    void append(const PolyLine& other, int from);
    void close();
    bool close(float tol);
    void unClose();
    void translate(float dx, float dy);

    // ---- Shaping ----
    void optimizeStart(float tol);
    void optimizeEnd(float tol);
    void optimizeCircularEnd(float tol);
    PolyLine optimized(float tol) const;
    void optimize(float tol);
    void cleanTravelsFromEndBegin(bool openClosed);
    PolyLine smoothed(int window) const; // window 1, 3 or 5; open polylines only
    bool truncate(float len, float* walked = nullptr); // open polylines only
    PolyLine splitLongSegs(float maxLen) const; // open polylines without widths only
    void remove_circular(int start, int count);
    void cornerize(float longLen, float shortLen, float sinTol);
    PolyLine interlacedSegs() const; // an even number of points only

    // ---- Seam and lead moves (Seam.cpp) ----
    // Moves the seam of an opened ring (last point = first) onto the point of its first or last
    // segment nearest target, unless that is within d of a vertex.
    void refineOpening(const TarnVector2T<float, false>& target, float d);
    // Trims both ends by trim / 2, then adds a lead-in before the start and a lead-out (or a wipe along
    // the path) after the end, at angle degrees to the path, kept inside island when one is given.
    void makeLeadInOut(float trim, float leadIn, float leadOut, float wipe, float angle, bool mirrored,
        const Island* island, float margin);

private:
    // A copy with every attribute from segType to widthTol, no points, no widths, no cache.
    PolyLine derivedEmpty() const;
    void copyFrom(const PolyLine& o);
    void copyAttributes(const PolyLine& o); // everything but points, widths and the crossing cache
    void ensureIntersectData() const;
    void buildIntersectData() const;
    template <typename Visit> bool visitCandidateSegments(const V2f& a, const V2f& b, Visit visit) const;
};
