#pragma once
// Regions seen along one scan direction: per scan line the sorted end points of the intervals of that
// line that lie inside the region. Ranges are combined by intersection, difference and union (all
// through one merge routine), tested for touching, and turned into zig-zag chains of fill lines.
//
// Scan-line geometry of a direction with angle a, c = cos a, s = sin a and spacing d: scan line L holds
// the points with (x·s + y·c) / d = L; the point of line L at position u is (u·c + L·d·s, L·d·c − u·s).
// Both operands of a binary operation are in the same direction; the result takes the first one's
// direction values.

#include "common/SegType.h"
#include "common/TarnVector.h"

#include <QtGlobal>

class PolyLine;
class PolyLines;

// One line's interval bounds: start, end, start, end, ... ascending. A deque, because the union and
// the difference add bounds at both ends.
using ScanLine = TarnDeque<float>;

struct ScanSegment
{
    V2f start;
    V2f end;
    quint8 used = 0;
};

class ScanLineRange
{
public:
    int dirIndex = 0;
    float angle = 0;
    float c = 1;
    float s = 0;
    float d = 1;
    float invD = 1;
    TarnDynamicArray<TarnDynamicArray<ScanSegment>> segments; // filled by toPolyLine
    TarnDynamicArray<ScanLine> lines; // entry k is line firstLine + k
    int firstLine = 0;

    void reset(int first, int count, int dirIndex, float spacing, float angle);
    int lineCount() const { return int(lines.size()); }
    int lastLine() const { return firstLine + lineCount() - 1; }
    bool hasLines() const { return !lines.empty(); }
    bool hasIntervals() const;
    // The point of line L at position u.
    V2f pointAt(int L, float u) const;

    // Zig-zag chains (zig-zag flag set) of the intervals at least minLen long; a chain moves on to the
    // next line's nearest free segment only when the link is shorter than 10 path units.
    PolyLines toPolyLine(SegType type, float minLen);
    // One chain from segment i of line index row; first: take that segment whatever the distance.
    PolyLine chainZigZag(int row, int i, V2f q, bool forward, bool first, float maxDist, SegType type);
};

// Both inputs are consumed (emptied); callers pass copies. Touching pieces of the result join.
void intersectLineIntervals(ScanLine& a, ScanLine& b, ScanLine& out);
// Touching intervals of a and b come out joined.
void uniteLineIntervals(const ScanLine& a, const ScanLine& b, ScanLine& out);

ScanLineRange andScanLineRanges(const ScanLineRange& a, const ScanLineRange& b);
ScanLineRange subtractScanLineRanges(const ScanLineRange& a, const ScanLineRange& b);
ScanLineRange orScanLineRanges(const ScanLineRange& a, const ScanLineRange& b);
// True when an interval end of b lies within an interval of a on a line where both have intervals.
bool scanLineRangesTouch(const ScanLineRange& a, const ScanLineRange& b);
