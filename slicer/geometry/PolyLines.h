#pragma once
// PolyLines: the ordered list of polylines passed between slicing steps (a layer's contours, an
// island's loops, a layer's tool path in drawing order...). One std::deque, so references to
// polylines stay valid while others are pushed at either end.
//
// The nearest searches return the index of the chosen polyline or -1; their out-parameters are
// written only when something is chosen. They stop at the first candidate within 1.5 × dist.

#include "slicer/geometry/PolyLine.h"

#include <deque>

class PolyLines : public std::deque<PolyLine>
{
public:
    using std::deque<PolyLine>::deque;
    PolyLines() = default;

    int count() const { return int(size()); }
    bool isEmpty() const { return empty(); }
    void append(const PolyLine& pl) { push_back(pl); }
    void append(PolyLine&& pl) { push_back(std::move(pl)); }

    float len() const;
    float len(int from, int to) const; // inclusive; a negative `to` means the last index
    float len(const TarnDynamicArray<V2f>& pts) const; // pts as an open chain

    void translate(float dx, float dy);
    void setSpeedMult(float speed);
    void setWidthMult(float width);
    void setSpeedWidthMult(float speed, float width);
    void setIslandRef(Island* island);
    void setIds(int id);

    // Strips travel ends of every polyline and drops those left with fewer than two points.
    void cleanTravels(bool openClosed);
    // Orients every polyline (ccw: area >= 0) and clears `reversible` on all of them.
    void setWinding(bool ccw);

    // filter -1: every polyline; 0: only non-holes; 1: only holes. Open polylines offer their first
    // point and, with allowEnd and `reversible`, their last; closed ones every vertex.
    int findNearestPolyLine_holeFilter(float dist, const V2f& q, bool allowEnd, int& start, int filter) const;
    // With preferKind or holesFirst the preferred kind (holes when holesFirst) is searched first,
    // then the other kind.
    int findNearestPolyLine(
        float dist, const V2f& q, bool allowEnd, int& start, bool preferKind, bool holesFirst) const;
    int findNearestClosedPolyLine(float dist, const V2f& q, int& vertex) const;
    // Open polylines only, strictly closer than maxDist. A chosen `anyStart` path has a warm-up
    // region of regionLen cut out of it (extractHShellRegion) and is entered at its first point;
    // otherwise reversed tells whether to enter it at its last point.
    int findNearestPolyLine_warmup(float dist, const V2f& q, float maxDist, bool& reversed, float regionLen);
    // Cuts the run of whole zig-zag lines starting at point s, at least len long, out of polyline
    // index; the parts before and after are pushed at the back, and the polyline then starts at s.
    void extractHShellRegion(int index, int s, float len);

    bool pointInside(const V2f& q) const; // even-odd against all polylines together
    // The same with box = unionBox(), for callers that test many points against unchanged polylines.
    bool pointInside(const V2f& q, const TarnAABBox2& box) const;

    // Inserts, in the run of polylines of the last polyline's head, the point where the given
    // extrusion amount (or the given time at speed) before the end is reached, and returns it.
    V2f insertHeadPrepPoint(float amount);
    V2f insertHeadPrepPoint(float time, float speed);

    void prependBoundingRect(float margin, bool ccw);
    void removeBoundingRect();
    void removeStartingTravels();
    void removeEndingTravels();
    PolyLines getHeadPolylines(int head) const;
    // Keeps only the first len of non-travel path length.
    bool truncate(float len, float* walked = nullptr);

    // Debug byte form: magic 0xAD44E11C, count, then each polyline's byte form.
    operator QByteArray() const;
    // Raises on bad or truncated data.
    static PolyLines fromByteArray(const QByteArray& data);

    // The box around every point of every polyline.
    TarnAABBox2 unionBox() const;
    // The same from the polylines' crossing caches: for polylines just searched for crossings, whose
    // caches are current, it reads one box per polyline instead of every point.
    TarnAABBox2 unionCrossingBox() const;

private:
    template <typename Cost> V2f insertHeadPrep(float budget, bool skipWidths, Cost cost);
};
