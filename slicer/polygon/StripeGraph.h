#pragma once
// The stripe graph: the polygon engine's planar arrangement.
//
// Directed input edges are chained into stripes (polylines between two end points); the stripes are
// cut at their crossings and hung on joints (points where stripe ends meet), where their references
// are sorted by angle; the polygons of the arrangement are then walked from joint to joint.
//
// Coordinates are single-precision floats in the caller's units. Point identity is exact float
// equality after snapping to the graph's resolution grid; welding measures L1 distances; references
// at a joint run counter-clockwise (y up); a polygon with negative signed area is an outer polygon.
//
// Degenerate input (zero-length edges, collinear overlaps, points outside the box, huge coordinates)
// never makes an operation index outside a grid or loop without end: grid cells are clamped, and a
// repair that cannot make progress reports through raiseError.

#include "common/SegType.h"
#include "common/TarnAABBox.h"
#include "slicer/geometry/TarnVector.h"
#include "slicer/polygon/StableList.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class PolyLines;
struct Stripe;
struct Joint;
struct StripePoly;
class StripeGraph;

enum StripeGraphRepairMode : int { RepairNone = 0, RepairLevel1 = 1, RepairLevel2 = 2 };

enum ClipOperation : int { ClipRemoveInside = 0, ClipMarkInside = 1, ClipKeepInside = 2 };

// A crossing on a stripe: param is the segment index plus the fraction along it; an integral param
// lies exactly on that vertex, any other lies strictly inside segment floor(param).
struct StripeIntersection
{
    V2f pos;
    float param = 0;
};

// A run of at most four segments of a stripe with its box.
struct StripeRange
{
    int firstIdx = 0;
    int lastIdx = 0;
    TarnAABBox2 bounds;
    int flags = 0; // 0x1 full run, 0x2 first run, 0x4 last run, 0x8 first or last run

    StripeRange() = default;
    StripeRange(Stripe& s, int firstIdx, int lastIdx);
    void setFlags_First();
    void setFlags_Last();
};

struct Stripe
{
    V2fArray points; // appended points; after compact() all points
    V2fArray prependedPoints; // points added before the first, in the order added (read backwards)
    V2f first; // back end
    V2f last; // front end
    TarnDynamicArray<StripeIntersection> intersections;
    TarnDynamicArray<StripeRange> subStripes;
    Joint* joints[2] = {nullptr, nullptr}; // [0] at first, [1] at last; indexed by a ref's rev
    StripePoly* sidePoly[2] = {nullptr, nullptr}; // polygon walked on each side, by the walk's side flag
    int fwdCnt = 1; // input edges running along the stripe
    int revCnt = 0; // input edges running against it
    TarnAABBox2 bounds;
    int32_t originalPolyId = 0;

    // The end point of an emptied stripe.
    static constexpr V2f nullPoint {-999999.0f, -999998.0f};

    Stripe() = default;
    Stripe(const V2f& p, const V2f& q)
        : points {p, q}
        , first(p)
        , last(q)
    {
    }

    bool isClosed() const { return first == last; }
    // Logical points: prependedPoints read backwards, then points.
    int logicalCount() const { return prependedPoints.count() + points.count(); }
    const V2f& logicalPoint(int i) const;
    // Clears both point lists and the crossings and puts both ends at nullPoint.
    void makeEmpty();

    void sortIntersections();
    void compact();
    void optimize(float areaTol, float lenTol);
    void buildSubStripes_calcBB();
    void assignToJoint(Joint& joint, const V2f& pos);
    // Direction leaving the stripe's start (rev false) or end (rev true); needs a compacted stripe.
    V2f dirFromReversed(bool rev) const;
    V2d dirFromReversedD(bool rev) const;
    V2f dirFromPos(const V2f& pos) const;
    // 1: both two-point stripes with the same ends; -1: two points each, reversed; else 0.
    int isEqualSegs(const Stripe& o) const;
    bool mustWeld(float weldDist) const;
    // Twice the signed area contribution of the stripe (shoelace over its points), in float.
    float shoelaceSum() const;
    float polyLength() const;

    // ---- diagnostics ----
    void _draw(const V2f& offset) const; // into the debug G-code, shifted by offset
    QByteArray dumpIntersections() const; // "(param, x, y) " per crossing
};

bool StripeIntersectionLessThan(const StripeIntersection& a, const StripeIntersection& b);
bool subStripeBoundsMinXLessThan(const StripeRange& a, const StripeRange& b);

struct JointStripeRef
{
    V2f dir; // unnormalised direction in which the stripe leaves the joint
    float angle = 0; // pseudo-angle of dir
    Stripe* stripe = nullptr;
    bool rev = false; // the stripe ends at this joint
    bool inPoly = false;
    bool problematic = false;

    JointStripeRef() = default;
    JointStripeRef(Stripe* s, bool rev);
    void recalculateAngle();
    void recalculateAngleD();
    Joint* otherJoint(Joint* j) const;
    Joint* nearJoint() const { return stripe->joints[rev ? 1 : 0]; }
    Joint* farJoint() const { return stripe->joints[rev ? 0 : 1]; }

    // Points counted from this reference's joint: p(0) is the joint's point. p clamps its index and
    // gives a zero point for a stripe without points; pRemove ignores an index outside the stripe and
    // leaves first, last and bounds alone.
    const V2f& p(int i) const;
    int pCount() const;
    void pRemove(int i) const;
};

struct Joint
{
    V2f pos;
    int w = 0; // +1 per stripe starting here, -1 per stripe ending here
    TarnDynamicArray<JointStripeRef> refs; // sorted by descending angle: counter-clockwise

    void appendStripe(Stripe& s, bool rev);
    void recalculateAndSortStripeAngles(bool alsoNeighbours);
    void sortStripes();
    void summarizeStripes();
    bool removeJointSpikes();
    void removeStripeRef(Stripe* s, bool rev);
    bool checkForSameAngles() const;
    int originalPolyId() const;
    bool samePolyId(const Joint& o) const { return originalPolyId() == o.originalPolyId(); }
    bool hasProblematicStripe() const;
};

// Pseudo-angle: 0 for (0, 1), growing clockwise (y up) through pi/2 (1, 0), pi (0, -1) and 3pi/2
// (-1, 0); range (-sqrt(1/2), 3pi/2 + sqrt(1/2)].
float pseudoAngle(V2f d);
double pseudoAngleD(V2d d);
void _qsort_angle(JointStripeRef* refs, int first, int last);

struct StripePoly
{
    TarnDynamicArray<JointStripeRef*> refs; // walking order; far joint of each is the next one's near joint
    TarnAABBox2 bounds;
    double area = 0; // twice the signed area
    int winding = 0;
    bool isOutside = false;
    QVector<StripePoly*> holes;
    int debugVal = 0;
    V2fArray insidePts; // closed point list of the containment tests, filled once

    bool hasBadJoint() const;
    int outlineDirMask() const;
    bool badOutline() const;
    TarnAABBox2 calcBounds() const;
    bool hasRedundantStripes() const;

    bool build(JointStripeRef* start, bool side);
    V2fArray points(bool closed, bool reversed) const;
    void reverse();
    bool checkInside(const V2f& p);
    bool checkInside_noBB(const V2f& p);
    bool checkInside(StripePoly& other);
    bool checkInside_noBB(StripePoly& other);
    void checkInsidePrepareIfNeeded();
    JointStripeRef* longestStripeRef() const;
    void checkOriginalPolyDir() const { }
    // Adds nothing: filling is the raster line fill's job.
    void fill(PolyLines& out, SegType type, float, float, float, int, int, float, float, float, float);

    // ---- diagnostics ----
    void _draw(bool unused, bool withHoles, bool marked) const;
    QByteArray exportPoints() const;
};

TarnAABBox2 calcBounds(const QVector<StripePoly*>& polys);
bool isInverseOf(const StripePoly& a, const StripePoly& b);
bool hasSharedStripes(const StripePoly& a, const StripePoly& b);

// Objects stacked exactly at one place give every segment of their outlines once per copy, and a graph of
// them cuts every copy at every vertex of every other. When each directed segment of segs (compared
// exactly, -0 as 0) comes k times or a multiple of k times, k > 1, the winding number of segs is k times
// that of segs with a k-th of each kind of segment, everywhere: the filled region is the same, so segs
// keeps the first k-th of each kind (in list order) and the function returns true. Otherwise segs stays as
// it is: a single segment anywhere leaves everything to the graph.
bool keepOneCopyOfStackedOutlines(Seg2fVect& segs);

// The job's context: every graph of a job is made through it, and it counts the graphs made through it
// that are still alive (the count is shared by the job's task threads). A creation that throws frees
// its half-made graph and leaves the count unchanged. The caller owns every graph returned here.
struct StripeGraphContext
{
    std::atomic<int> graphCount {0};

    // Directed contour segments (snapped in place), built with tolerance eps.
    StripeGraph* StripeGraph_Create(QByteArray tag, Seg2fVect& segs, const TarnAABBox2& box, float eps,
        StripeGraphRepairMode mode, bool optimize, float pathSmoothing, int retry);
    // As the creation above, for the contours of all objects of a layer. Where many closed clockwise
    // contours overlap one another, they are joined in a balanced tree of unions instead of one graph
    // of all their crossings, and the graph holds the outlines of their union (the one graph would
    // also walk the faces where outlines cross inside the union, which add nothing to what is filled).
    // Anything else (fewer than minOverlaps pairs of contours with overlapping boxes, open contours,
    // holes or reversed contours, retry not 0) takes the creation above unchanged. Copies of the whole layer
    // stacked at one place are first taken as one (keepOneCopyOfStackedOutlines).
    static constexpr int JoinMinOverlaps = 64;
    StripeGraph* StripeGraph_CreateJoined(QByteArray tag, Seg2fVect& segs, const TarnAABBox2& box, float eps,
        StripeGraphRepairMode mode, bool optimize, float pathSmoothing, int retry, int minOverlaps = JoinMinOverlaps);
    // One stripe per polyline, not built: ready to be clipped.
    StripeGraph* StripeGraph_Create(QByteArray tag, const PolyLines& lines, const TarnAABBox2& box, float eps,
        StripeGraphRepairMode mode, bool optimize, float pathSmoothing, int retry);
    // The outlines of polysA, then of polysB (with invertB reversed and closed by the box outline), built.
    StripeGraph* StripeGraph_Create(QByteArray tag, const QVector<StripePoly*>& polysA,
        const QVector<StripePoly*>& polysB, bool invertB, const TarnAABBox2& box, float eps, StripeGraphRepairMode mode,
        bool optimize, float pathSmoothing, int retry);
    // An empty graph over the box.
    StripeGraph* StripeGraph_Create(QByteArray tag, const TarnAABBox2& box, float pathSmoothing, int retry);
    // The offset of the graph's polygons by distance (negative inwards).
    StripeGraph* StripeGraph_Offset(QByteArray tag, StripeGraph* graph, float distance, float eps);

private:
    StripeGraph* adopt(StripeGraph* g);
};

// Build flags of StripeGraph::buildPolysFromStripes.
enum StripeGraphBuildFlags : int {
    BuildOptimize = 0x01, // simplify every stripe first
    BuildRepair = 0x02, // bridge open stripe ends
    BuildUnused04 = 0x04,
    BuildSelfIntersectOnly = 0x08, // each stripe against itself only
    BuildSameOrigin = 0x10, // keep polygons of different origin apart (welding, holes)
    BuildRemoveSmallClosed = 0x20,
    BuildWeldJoints = 0x40,
    BuildUnused80 = 0x80,
};

// State with which fromOffsetedPolys writes one offset outline into one stripe.
struct OffsetedPolyWriter
{
    Stripe* stripe = nullptr;
    V2fArray* points = nullptr;
    TarnAABBox2 box; // offset points are clamped into it
    float dist = 0; // 0 copies the outline unchanged
    int count = 0; // outline vertices received, counted up to 2
    V2f firstPt;
    V2f secondPt;
    V2f lastPt;
    V2f lastDir;
    float resolution = 1.0f / 512.0f;
    float invResolution = 512.0f;

    void feed(const V2f& p);
    void finish();
    // Appends the offset points of the corner at P between the incoming direction a and the outgoing
    // direction b (both of non-zero length).
    void addCorner(const V2f& a, const V2f& b, const V2f& P);

private:
    void emit(const V2f& q);
};

class StripeGraph
{
public:
    static constexpr int GridSide = 64;
    static constexpr int GridCells = GridSide * GridSide;
    // Points are snapped to a grid of this many steps per pixel; each retry takes a slightly coarser one.
    static constexpr float gridInverse(int retry) { return float(512 - 13 * retry); }

    StableList<Stripe> stripes; // order matters for the crossing sweep
    bool resultCollected = false;
    bool clipPrepared = false;
    QVector<StripePoly*> resultList;
    float invResolution = 512.0f;
    float resolution = 1.0f / 512.0f; // grid step of the input points
    float weldDistance = 1.0f / 512.0f;
    StripeGraphContext* context = nullptr;
    int cacheKeyA = -1;
    int cacheKeyB = -1;
    QByteArray name;
    float pathQuality = 0;
    std::vector<std::vector<Stripe*>> frontGrid; // open stripes by the cell of last
    std::vector<std::vector<Stripe*>> backGrid; // open stripes by the cell of first
    TarnAABBox2 box;
    V2f gridOrigin;
    V2f gridScale;
    TarnDynamicArray<Stripe*> freeStripes;
    std::vector<StableList<Joint>> jointGrid;
    StableList<StripePoly> polys;
    Seg2fVect weldSegs;

    // A graph over box: resolution 1 / (512 - 13 * retry), pathQuality = pathSmoothing * 0.625,
    // grids allocated and initialised over the box. Nothing is counted in a context here. A retry
    // outside 0 .. 39 (no positive resolution) is refused through raiseError.
    explicit StripeGraph(const TarnAABBox2& box = TarnAABBox2(), float pathSmoothing = 0.0f, int retry = 0);
    // The offset's working graph: resolution 1/512, pathQuality taken as given, filled with the offset
    // outlines of the polygons (fromOffsetedPolys). The retry argument is not used.
    StripeGraph(const QVector<StripePoly*>& polys, int retry, float distance, float pathQuality);
    // Lowers the context's graphCount when the graph has a context.
    ~StripeGraph();
    StripeGraph(const StripeGraph&) = delete;
    StripeGraph& operator=(const StripeGraph&) = delete;

    // ---- results and records ----
    QVector<StripePoly*>& resultPolys();
    void clearOriginalPolyId();
    // Add nothing to the output (the raster line fill does the filling); fill_infill collects the
    // result list when its first int argument is positive.
    void fill(PolyLines& out, SegType type, float, float, float, int, int, float, float, float, float);
    void fill_infill(PolyLines& out, SegType type, float, float, float, int collect, int, float, float, float, float);

    // ---- end-point grid and stripe repair ----
    void sgInit(const TarnAABBox2& box);
    void sgClear();
    void allocateGrids(); // takes spare grids of a dropped graph when there are any
    // Hands the emptied grids on to a later graph (when fewer than a few wait; else they are freed).
    void releaseGrids();
    int sgId(const V2f& p) const; // always a cell of the grid, whatever the point
    void sgAddBackp(Stripe& s);
    void sgAddFrontp(Stripe& s);
    void sgAddBothp(Stripe& s);
    void sgRemoveBackp(Stripe& s);
    void sgRemoveFrontp(Stripe& s);
    void sgRemoveBothp(Stripe& s);
    void sgUpdateBackp(Stripe& s, const V2f& newFirst);
    void sgUpdateFrontp(Stripe& s, const V2f& newLast);
    Stripe* findStripeFront(const V2f& p) const;
    Stripe* findStripeBack(const V2f& p) const;
    QVector<Stripe*> findStripesFront(const V2f& p) const;
    QVector<Stripe*> findStripesBack(const V2f& p) const;
    void compactStripeList(bool force);
    void compactIndividualStripes();
    bool sgErrorCheck() const;
    // Bridges dangling stripe ends to dangling starts with new two-point stripes. Raises when a
    // pass can bridge nothing (distances beyond float range).
    void sgRepair();

    // ---- segment input and crossings ----
    struct IntersectRec
    {
        Stripe* stripeA = nullptr;
        Stripe* stripeB = nullptr;
        int segA = 0;
        int segB = 0;
        void intersectD() const;
        void doParallelIntersections() const;
    };
    void appendSegs(Seg2fVect& segs, bool sort);
    void appendSegsAndHandleJoints(Seg2fVect& segs, bool firstPass);
    void connectStripes(Stripe* a, Stripe* b);
    void closeStripe(Stripe* s);
    void intersect();
    void selfIntersect();
    void intersectStripes(Stripe& a, Stripe& b);
    void selfIntersectStripe(Stripe& s);
    void removeSmallClosedStripes(float minArea);
    void optimizeStripes(float areaTol, float lenTol);
    void buildSubStripes_calcBB();
    void clearIntersections();
    void sortIntersections();
    void sortStripes();

    // ---- joints and the joint grid ----
    // The first joint of p's cell at exactly p, or a new one appended to that cell. While the joint
    // index is on, the search is a hash lookup instead of a scan of the cell.
    Joint* findAddJoint(const V2f& p);
    // A cell holds thousands of joints where many outlines cross in a small area: cutting the stripes
    // there would scan them once per piece end. The index is valid only while joints are added and
    // none is removed or moved, as when the stripes are cut at their crossings and attached. Sized for
    // expected joints more than those present, it does not grow below that.
    void jointIndexOn(size_t expected = 0);
    void jointIndexOff();
    Joint* findJoint(const V2f& p);
    void jgAddStripe(Stripe& s);
    void jgSplitAndAddStripe(Stripe& s);
    Stripe* newStripe();
    void recalculateAndSortStripeAngles();
    void sortAndSummarizeJointStripes();
    bool removeJointSpikes();
    void removeJoint(Joint* j);
    void jgRemove(Joint& j) { removeJoint(&j); }
    void jgClear();
    int jointCount() const;
    void initJointGridFromStripeGrid();
    bool checkForSameAngles() const;

    // ---- welding ----
    void weldStripe(Stripe* s);
    void weldJoints(Joint& kept, Joint& dropped, bool remove);
    void weldJoints(float dist, bool samePolyOnly);
    // As weldJoints, but joints of different cells are compared only within bands of dist along
    // the cell borders.
    void weldJointsSimple(float dist, bool samePolyOnly);
    void repairJoints();

    // ---- polygons ----
    bool tryToBuildPoly(JointStripeRef* start, bool side);
    void buildPolys();
    void resolveHoles_setPolyFlags(bool sameOrigin);
    void decomposeTouchingPolys();

    // ---- build pipeline ----
    // Compacts the stripes and runs the pipeline with (optimize ? 0x01 : 0) | decodeRepairMode(mode) | 0x60.
    void build(float eps, StripeGraphRepairMode mode, bool optimize);
    int decodeRepairMode(StripeGraphRepairMode mode) const; // raises on a mode outside 0 .. 2
    void buildPolysFromStripes(int flags, float eps);
    // The pipeline's steps before the polygon walk (simplification to the weld loop).
    void arrangeStripes(int flags, float eps);
    void weldSmallFirstSegs_mustRecalcAfterThis(float distance);
    bool checkBadPolys() const;
    void resetProcessedFlags();
    Stripe* stripeByPoints(const V2f& a, const V2f& b);
    // Writes the four tables into the developer dump folder; nothing else.
    void dump();

    // ---- offset and clip ----
    StripeGraph* offset(float distance, float eps); // reached through StripeGraphContext::StripeGraph_Offset
    // The clip keeps its crossing records in this graph only, so many graphs may clip against one
    // operand at once; the operand prepares itself once under a lock.
    void clip(StripeGraph* other, ClipOperation op);
    void clipPrepareIfNeeded();
    void checkInsidePrepareIfNeeded();
    void cropResultStripes();
    void clipper_SplitAndAddStripe(Stripe& s);

    // ---- polygon input ----
    void appendPolyLines(const PolyLines& lines);
    void appendPolys(const QVector<StripePoly*>& polys, bool snap, bool complement);
    void fromOffsetedPolys(const QVector<StripePoly*>& polys, float distance);

    // ---- extraction by winding ----
    // Winding keys: the walk leaves every polygon at key 0, so key 0 selects the plain build result.
    // A non-zero key k selects the polygons that carry it; when none does yet, the outlines of the
    // region whose winding number (input edges counted clockwise, y up) is at least k (at most k for
    // a negative k) are walked from the stripes' counts, carry key k and join the graph's polygons:
    // outer outlines clockwise (negative area), their holes counter-clockwise.
    QVector<StripePoly*> extractPolysAfterOffset(float minArea);
    QVector<StripePoly*> extractPolys_Winding0(float minArea);
    QVector<StripePoly*> extractPolysAfterRebuild(float minArea);
    QVector<StripePoly*> extractPolys(int key, bool reverse);
    void setResultPolys(int key, bool reverse);
    void cropPolys(int key);
    void setPolyWindings(int value);
    // False when a polygon larger than minArea has a winding number outside low .. high: its key when
    // set, otherwise the winding numbers on both sides of its outline.
    bool checkPolyWindingRange(int low, int high, float minArea) const;

    // ---- stripe clean-up ----
    static void flipStripe(Stripe& s);
    void removeStripe(Stripe& s);
    void removeWinding0Stripes();
    void removeTooSmallClosedStripes(float x);
    bool removeTrivialJoints(float x);
    bool mergeSimilarStripes(float x);
    void resolveWeldedIntersectionsAtJoints();
    void resolveWeldedIntersectionsAtJoints(JointStripeRef& a, JointStripeRef& b);
    void weldJointAngle(Joint& j) const; // not implemented: raises "NOT IMPL"
    static void weldJointAngles_notImpl();
    void resolveSimilarAngles_notImpl(JointStripeRef& a, JointStripeRef& b) const;
    void resolveSimilarAngles_notImpl() const;

    // ---- diagnostics ----
    void drawPolys();
    void drawStripes() const;
    void drawErronousJoints() const;
    static QByteArray debug_gcode();
    QByteArray exportStripes() const;
    QByteArray exportJoints() const;
    QByteArray exportJointStripes() const;
    QByteArray exportPolys();
    StripePoly* parentOf(StripePoly* p);
    void dumpJoints();
    void visualizeJoints() const;

private:
    void ensureWindingPolys(int key);
    // Open addressing by the bits of the position (-0 read as 0), a power of two long, at most half full.
    struct JointSlot
    {
        uint64_t key = 0;
        Joint* joint = nullptr;
    };
    std::vector<JointSlot> jointIndex_;
    size_t jointIndexCount_ = 0;
    bool jointIndexed_ = false;
    Joint*& jointIndexSlot(uint64_t key);
    std::vector<int> walkedWindingKeys_;
    StableList<JointStripeRef> windingRefs_; // references of the polygons walked by winding
    std::mutex prepareMutex_; // the operand's one-time preparation for clips

    void releaseStripe(Stripe& s); // emptied and put on the free list
    static bool weldQualifies(const Joint& a, const Joint& b, float dist, bool samePolyOnly);
    void weldShortStripesAndCells(float dist, bool samePolyOnly);
    void removeJointsWithoutRefs();
};

// Snaps every end point of the segments to the graph's resolution grid.
void snapSegs(const StripeGraph& g, Seg2fVect& segs);
// The same on the grid of step res = 1 / inv.
void snapSegs(float inv, float res, Seg2fVect& segs);
// Even-odd test of p against the closed point list pts (first point repeated last): counts the edges
// that the ray from p towards -x crosses.
bool insideClosedPath(const V2fArray& pts, const V2f& p);
void addIntersection(Stripe* s, int seg, float t, const V2f& x);
// For segment k of s, [p, p1], collinear with [q, q1]: records q and q1 where they lie on it, by the
// fraction along one coordinate (x when useX, else y).
void addCollinearEnds(Stripe* s, int k, const V2f& p, const V2f& p1, const V2f& q, const V2f& q1, bool useX);
void _qsort_bounds_vMin_x(StableList<Stripe>& list, int first, int last);
void _qsort_x0(Seg2f* first, Seg2f* last);
void _qsort_Min(Seg2f* first, Seg2f* last);
void _qsort_xMin(Seg2f* first, Seg2f* last);
bool segs2fP0XLessThan(const Seg2f& a, const Seg2f& b);
bool StripeBoundsMinXLessThan(const Stripe& a, const Stripe& b);
V2d subd(const V2f& a, const V2f& b);

// A point record of two float keys and a payload, ordered lexicographically by the keys.
struct YPoint
{
    float key0 = 0;
    float key1 = 0;
    uint32_t payload = 0;
};
bool isLess(const YPoint& a, const YPoint& b);
bool isGreater(const YPoint& a, const YPoint& b);
// Sorts a[first..last] (both included) ascending by isLess.
void _qsort(YPoint* a, int first, int last);

// Whether direction b lies between a and c in the pseudo-angle order.
bool angleOrder(const V2f& a, const V2f& b, const V2f& c);
bool similarNum(float a, float b, float tolerance);

// ---- conversions ----
PolyLines StripeGraph_ToPolyLines(QVector<StripePoly*>& polys, SegType type);
// Every point p becomes scale * (shift + p), component-wise.
PolyLines StripeGraph_ToPolyLines(QVector<StripePoly*>& polys, SegType type, const V2f& shift, const V2f& scale);
PolyLines StripeGraph_ToPolyLines(StripeGraph* graph); // one polyline per stripe, empty ones included
Seg2fVect StripeGraph_ToSegs(QVector<StripePoly*>& polys, bool reverse, const V2f& shift, const V2f& scale);
Seg2fVect StripeGraph_ToSegs(StripeGraph* graph, bool reverse, const V2f& shift, const V2f& scale);

// ---- developer dump ----
// Arms the dump of the n-th next build (0 disarms). The dump writes the graph's tables into
// appDataPath() + "stripegraph/"; it never starts a program and never ends the process.
void StripeGraph_DumpNext(int n);
extern std::atomic<int> StripeGraph_DumpNextCnt;
QString stripeGraphDumpFolder();

// ---- debug G-code drawing (developer aid; one process-wide text) ----
extern QByteArray gcode;
void _gcomment(const QString& text);
void _gsegtype(int index);
void _gmove(const V2f& p, float width, bool marked);
void _gline(const V2f& p, float width, bool marked);
void _gplot(const V2f& p, float width);
void _garrowhead(const V2f& p, const V2f& dir, float offset);
void _grect(TarnAABBox2 box, float width);
void draw(QVector<StripePoly*> polys);
void drawStripePolys(QVector<StripePoly*> polys, bool unused, bool withHoles, bool marked);
void drawStripePolys(QList<StripePoly> polys, bool withHoles, bool marked);
