#pragma once
// The scan-line sampler of the loop builder and the line fill: polygon rings held as offsetter records
// (PolygonArray), a fan of scan directions (ScanLineDir) with the crossings of the rings with the scan
// lines of one direction, and collectLFPoints, which turns crossings into the samples that the thin-wall
// reconstruction connects into rings.
//
// Scan-line geometry of a direction with angle a, c = cos a, s = sin a and spacing d: the line
// coordinate of a point is t = (x·s + y·c) / d, scan line L holds the points with t = L, the position
// along the line is u = x·c − y·s, and the point of line L at position u is (u·c + L·d·s, L·d·c − u·s).

#include "common/TarnVector.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

struct LFPoint;
struct LFPointList;
struct OffsRec;
class PolyOffsetter;

// The rings of a polyline list as offsetter records: pointers to the first record of every ring. The
// array owns its rings (taken over from an offsetter, or copied), so samples that point at records stay
// valid for as long as the array lives.
class PolygonArray
{
public:
    PolygonArray();
    PolygonArray(const PolygonArray& o);
    PolygonArray(PolygonArray&& o) noexcept;
    PolygonArray& operator=(const PolygonArray& o);
    PolygonArray& operator=(PolygonArray&& o) noexcept;
    ~PolygonArray();

    // The offsetter's current rings, in its order, emptied rings skipped; the offsetter is left with none.
    // Taken over with their blocks rather than copied: a copy touched as much fresh memory again as the
    // offset itself.
    static PolygonArray takeFrom(PolyOffsetter& offsetter);

    int count() const { return int(rings.size()); }
    bool isEmpty() const { return rings.empty(); }
    const OffsRec* operator[](int i) const { return rings[size_t(i)]; }
    // Appends a copy of the ring that starts at first (links followed by next).
    void appendCopy(const OffsRec* first);

private:
    TarnDynamicArray<OffsRec*> rings;
    TarnDynamicArray<std::unique_ptr<OffsRec[]>> storage; // the records, one block per ring
};

// A crossing of a ring edge with a scan line, as addCrossings stores it: a fifth of a sample record, since a
// layer's loops write and sort hundreds of thousands of them. toSample makes the sample record (LFPoint,
// the reconstruction's record) read with these names: pt = basePt = the crossing's point, lineS = u,
// index0 = index2 = y (index of the crossing along its edge), index1 = the edge number, index3 = the order
// key, rec = the crossed edge's start, crossing = the winding, u = lenSum, radius = the depth, hair =
// collapsed, zeroWidth = primary, exempt = aligned.
// Plain data without initial values: addCrossings writes every field of every crossing it stores.
struct ScanCrossing
{
    const OffsRec* rec; // start of the crossed edge
    float lineS; // position along the scan line
    float lenSum; // contour length before the crossing
    int32_t index; // along its edge, counted in the edge's upward direction
    int32_t ring;
    int32_t edge;
    int32_t order;
    int32_t crossing; // +1 where the edge runs up the lines, -1 down
};

// An allocator whose resize leaves new elements of plain types unset instead of zeroing them: a layer's
// loops size arrays of hundreds of thousands of crossings that are written right after, and the zeroing
// cost as much as a tenth of the crossing pass.
template <typename T> struct UnsetOnResize : std::allocator<T>
{
    template <typename U> struct rebind
    {
        using other = UnsetOnResize<U>;
    };
    UnsetOnResize() = default;
    template <typename U> UnsetOnResize(const UnsetOnResize<U>&) noexcept { }
    template <typename U> void construct(U* p) noexcept(std::is_nothrow_default_constructible<U>::value)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using ScanCrossings = std::vector<ScanCrossing, UnsetOnResize<ScanCrossing>>;

// 2^20 scan lines in one direction: at the finest line spacing (2.5 pixels of a third of a 0.1 mm
// extrusion width) a fill 87 m across.
constexpr qint64 maxScanLines = qint64(1) << 20;

class ScanLineDir
{
public:
    int index = 0; // number within its fan
    int firstLine = 0; // number of the scan line stored first
    float angle = 0;
    float c = 1;
    float s = 0;
    float d = 1;
    float invD = 1;
    float tolerance = 0; // sin(pi / (2n)) in a fan of n directions
    // The crossings of all stored lines, line after line: line firstLine + k holds
    // crossings[lineStart[k]] up to crossings[lineStart[k + 1]], in the order addCrossings met them.
    ScanCrossings crossings;
    TarnDynamicArray<size_t> lineStart; // lineCount() + 1 entries, none when no line is stored

    ScanLineDir();
    ScanLineDir(int index, float angle, float spacing, float tolerance);
    ~ScanLineDir();
    ScanLineDir(const ScanLineDir&);
    ScanLineDir(ScanLineDir&&) noexcept;
    ScanLineDir& operator=(const ScanLineDir&);
    ScanLineDir& operator=(ScanLineDir&&) noexcept;

    float lineCoord(const V2f& p) const { return (p.x * s + p.y * c) * invD; }
    float posAlong(const V2f& p) const { return p.x * c - p.y * s; }
    // Inline: the crossing and sample loops call it once per crossing.
    V2f pointAt(int L, float u) const
    {
        const float Ld = float(L) * d;
        return V2f(u * c + Ld * s, Ld * c - u * s);
    }
    int lineCount() const { return lineStart.empty() ? 0 : int(lineStart.size() - 1); }
    ScanCrossing* lineBegin(int k) { return crossings.data() + lineStart[size_t(k)]; }
    ScanCrossing* lineEnd(int k) { return crossings.data() + lineStart[size_t(k) + 1]; }
    size_t lineSize(int k) const { return lineStart[size_t(k) + 1] - lineStart[size_t(k)]; }
    // The sample record of a crossing of line firstLine + k.
    LFPoint toSample(const ScanCrossing& x, int k) const;

    // Empties the lines (their storage is kept for the next range); for high >= low stores lines
    // low - 1 .. high + 1 (one spare on each side). More
    // than maxScanLines lines, or lines beyond the int range, raise "a fill needs <n> scan lines in one
    // direction, more than the 1048576 a layer may have" (the lines stay empty): no spacing, angle or
    // coordinate may make one layer's fill unbounded.
    void setLineRange(int low, int high);
    // Which crossings get their lenSum: measuring walks every crossing point, and most callers read few.
    enum class Lengths {
        All,
        Sampled, // of edges the sampler may take in this direction (|dir · line direction| <= tolerance)
        None, // the crossings only bound spans
    };
    // The crossings of every ring with the stored lines, in place of those stored before; a vertex lying
    // exactly on a line counts as just above it, and crossings beyond the stored lines are dropped, as
    // are edges with a point that is not finite. A crossing whose length is not asked for has lenSum NaN.
    void addCrossings(const PolygonArray& rings, Lengths lengths = Lengths::All);
};

// Lends crossing storage from a pool shared by all threads to a direction while it lives: the samplings
// reuse a few arrays instead of scattering fresh ones over their allocator arenas, and a thread busy with
// other work keeps none. The direction's own storage comes back to it at the end; storage grown past 5 MB
// is dropped then.
struct CrossingStorage;

class CrossingStorageLease
{
public:
    explicit CrossingStorageLease(ScanLineDir& dir);
    ~CrossingStorageLease();
    CrossingStorageLease(const CrossingStorageLease&) = delete;
    CrossingStorageLease& operator=(const CrossingStorageLease&) = delete;

private:
    ScanLineDir& dir;
    std::unique_ptr<CrossingStorage> storage;
};

// floor(min t) .. ceil(max t) over the offset points of all rings, clamped to the int range;
// false when the rings have no point. Points whose t is not finite are left out.
bool scanLineRangeOf(const ScanLineDir& dir, const PolygonArray& rings, int& low, int& high);

// n directions i·pi/n (0 <= i < n) with the spacing and tolerance sin(pi / (2n)).
TarnDynamicArray<ScanLineDir> makeScanLineDirs(int n, float spacing);

// Appends the samples of one direction to out: spans between the crossings of a line, moved inward by
// depth v, or collapsed onto one point when the span is too thin for two (none when thinner than
// minDepthFactor·v). With windingFilter only crossings where the winding changes between 0 and 1 count.
void collectLFPoints(
    ScanLineDir& dir, const PolygonArray& rings, bool windingFilter, LFPointList& out, float v, float minDepthFactor);

// Reorders the list by lenSum (LFPoint::u), ascending.
void sortLFPointList(LFPointList& list);
