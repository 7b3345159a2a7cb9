#pragma once
// One slicing job: the inputs of one request (scene, profile copy, printer preset, acceleration settings,
// progress function, optional G-code preview), the job-wide raster scale, the per-layer working buffers
// the layer tasks fill, and the task scheduler that an OpenMP team drains.
//
// The job keeps pointers to the scene, profile and preset (they must outlive it) and copies progress and
// accel. Worker threads read the scale members and LB() without locks; layerBuffers is sized before the
// team starts and not resized while it runs.

#include "common/TarnAABBox.h"
#include "common/accel.h"
#include "common/progresspump.h"
#include "slicer/engine/Layers.h"
#include "slicer/engine/Pillar.h"
#include "slicer/engine/Tasks.h"
#include "slicer/gcodegen/Scripter.h"
#include "slicer/gcodegen/SpiralWalls.h"
#include "slicer/gcodegen/StartEndBlocks.h"
#include "slicer/geometry/Island.h"
#include "slicer/geometry/Plane.h"
#include "slicer/geometry/PolyLines.h"
#include "slicer/polygon/StripeGraph.h"

#include <QList>
#include <QPair>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>

class CSV;
class GCodeFeed;
class SliceScene;
class SlicerParams;
struct PrinterPreset;

using GCodeChunks = TarnDynamicArray<QPair<int, QByteArray>>;

// The steps of a job that later stages of the pipeline supply: the bodies of the layer tasks, the
// first-layer aids and the prime-pillar outline. An empty hook does nothing (an empty pillar outline).
struct SlicerHooks
{
    std::function<void(Slicer&, int layer)> loop, mask, island, generate, output;
    std::function<void(Slicer&, const QVector<Layers*>& stacks, int layer)> mergedOutput;
    std::function<Seg2fVect(Slicer&)> pillarSegs;
    // offset in widths, minimum length, count, brim, pillar outline
    std::function<void(Slicer&, float, float, float, bool, const Seg2fVect&)> makeSkirt;
    std::function<void(Slicer&, const Seg2fVect&)> makeRaft;
    std::function<float(Slicer&)> calcZBase; // total raft height
    // After a job's team has handed over the layers' G-code, on the job's own thread.
    std::function<void(Slicer&)> jobEnd;
};
// The hooks every new job starts with; set them up before jobs run (start-up), not while one runs.
SlicerHooks& defaultSlicerHooks();
// The engine's own bodies of the layer tasks and the first-layer aids (the output steps stay empty).
SlicerHooks engineSlicerHooks();

// The fill of one raft table row: "FillDensity" clamped to 0.001..1 (default 0.1), "Angle" in whole
// degrees toward zero (default 0).
struct RaftRowFill
{
    float density = 0.1f;
    int angle = 0;
};
RaftRowFill raftRowFill(const CSV& table, int row);

// Raster geometry of a job: the covered area and the pixel grid.
struct PlaneInfo
{
    TarnAABBox2 box; // mm
    V2i size; // pixels, multiples of 32
    float scale = 0; // mm per pixel
    V2f origin; // mm, pixel (0, 0)
};
// The fitted grid for a box (already widened by its margin) and a target pixel size: at most 101 passes
// of rounding the pixel counts up to multiples of 32 and growing the box to match.
PlaneInfo fitPlane(TarnAABBox2 box, float pixelSize);
// Appends bridging segments so every contour end is continued (ends and starts matched within tolerance).
void repairPolygons(Seg2fVect& segs, float tolerance);

class Slicer
{
public:
    struct LayerBuffers
    {
        PolyLines insideLines;
        PolyLines innerHairs;
        PolyLines outline;
        StripeGraph* graph = nullptr; // owned
        Loops loopsByDepth;
        PolyLines paths;
        // The layer's contour segments were not empty when the loop task emptied them (the output of
        // the layer below still asks).
        bool hadModelSegs = false;
        QByteArray gcode;
        std::atomic<bool> gcodeReady {false}; // set (release) once gcode is complete

        LayerBuffers() = default;
        ~LayerBuffers();
        LayerBuffers(const LayerBuffers&) = delete;
        LayerBuffers& operator=(const LayerBuffers&) = delete;
    };

    int topShellLayers = 0;
    int bottomShellLayers = 0;
    int shellReach = 1;
    int perimeterCount = 1;
    float pixelInWidths = 0;
    float extrusionWidth = 0; // mm
    float pixelSize = 0; // mm
    float widthInPixels = 0;
    float smoothingArea = 0; // square pixels
    float minSupportBarThickness = 0; // mm
    float zBase = 0; // mm
    V2f halfBedSize; // mm
    V2f pathStart; // plane pixels
    int currentHead = 0;
    TarnDynamicArray<V2f> leadInPoints;
    int outlineRepairCount = 0;
    QList<QPair<float, QByteArray>> raftGCode;
    HeatersSet heated; // what the job's text so far has heated (the output steps, in layer order)
    // The heads that print in the job (models, supports, raft, skirt, brim, pillar; index = head), decided once
    // by the layer-0 output before anything is written: the start block heats them, the layer writer
    // addresses them and the end block switches them off. A one-head printer prints with head 0.
    bool headUsed[2] = {true, false};
    PolyLines skirtLines;
    V2f gcodePos;
    std::vector<WallEnd> wallEnds; // where the walls of the last layer written ended (vase mode)
    StripeGraphContext graphContext;
    Scripter scripter; // the profile's LayerScript (prepare); told the layer count (sliceFaces)
    int layerCount = 0;
    QVector<float> layerZ;
    TarnAABBox2 planeBox; // mm
    V2i planeSize; // pixels
    float planeScale = 0; // mm per pixel
    V2f planeOrigin; // mm
    StripeGraph* workAreaClipper = nullptr;
    Plane8 plane;
    Plane1 planeWork; // crossing marks of the fills into plane
    std::unique_ptr<LayerBuffers[]> layerBuffers;
    int layerBufferCount = 0;
    LayerBuffers* layerBufferBase = nullptr;
    int raftLayerCount = 0;
    // The layers up to this one keep their contours through the job: layer 0, or in a per-head job whose merge
    // lays a raft (keepsFirstPrintedLayer), the first layer that prints, which the merge cuts the raft from.
    int firstPrintedLayer = 0;
    bool keepsFirstPrintedLayer = false;
    // Set by the job's layer-0 output: in support mode the highest layer with support contours, in a
    // two-head merge the highest layer on which both stacks have paths; -1 for none. Per job, so no
    // value leaks into a later job.
    int maxDualHeadChange = 0;
    QVector<StripeGraph*> graphCache; // not owned
    int lastGCodeSize = 0;
    std::atomic<int> nextOutputLayer {0};
    GCodeFeed* drawer = nullptr; // not owned
    SliceScene* project = nullptr; // not owned
    const SlicerParams* params = nullptr; // not owned
    // The profile as the request gave it, for the profile text the G-code carries: job-local changes
    // (a doubled skirt count, aids switched off per head) are only in params. Null: params.
    const SlicerParams* userParams = nullptr;
    const PrinterPreset* preset = nullptr; // not owned
    // Objects not sliced by this job whose surfaces steer its variable layer heights: the other head's models of a
    // two-head print, whose two jobs must come out with one stack of layers for their merge.
    QVector<int> heightsAlsoOf;
    std::function<void(int)> progress;
    AccelSettings accel;
    SlicerHooks hooks;
    Pillar pillar; // filled by prepare on printers whose second head prints on its own
    TaskScheduler scheduler;
    // progress(0) by the clock from every phase of the job on its own thread; stops on a cancel.
    ProgressPump pump;

    Slicer(GCodeFeed* drawer, SliceScene& project, const SlicerParams& params, const PrinterPreset& preset,
        std::function<void(int)> progress, const AccelSettings& accel);
    ~Slicer();
    Slicer(const Slicer&) = delete;
    Slicer& operator=(const Slicer&) = delete;

    void cleanup();
    void prepare();
    // Sections the selected objects (indices into the scene; all when empty), records the layer count
    // and heights and fits the raster plane. Does nothing once a cancel is pending.
    void sliceFaces(const QVector<int>& objects);
    void initBuffers();
    // Raises "LB out of range   idx=<i> cnt=<n>" outside the buffers.
    LayerBuffers* LB(int i) const;
    const PrinterPreset& workAreaSize() const { return *preset; }
    bool isValidLayer(int i) const;
    bool isHalfOfs(int i) const { return i == 0 || i == perimeterCount; }
    float calcOffset(int i) const;
    int InfillAngleCnt() const;
    PolyLines getInside(int i) const;

    // ---- Raster of a layer ----
    void calculatePlaneInfos();
    // Fills plane from the layer's segs; true when the fill found an open contour.
    bool makeOutlineFromSegs(int layer, bool stopOnError);
    // The layer as a mask of planeSize, set outside the solid; repairs open contours (for good).
    Plane1 rasterizeLayer(int layer);
    void dumpSegs(const QByteArray& name, int index, const Seg2fVect& segs) const;

    // ---- First-layer aids (SkirtBrimRaft.cpp) ----
    // At most one aid: a skirt, else a brim, else a raft.
    void makeBrimSkirtRaft(const Seg2fVect& pillarSegs);
    // Rings around the first layer into skirtLines; pathStart ends where they end. Nothing without layers.
    void makeSkirt(float offsetInWidths, float minLength, float minCount, bool brim, const Seg2fVect& pillarSegs);
    // Coverage of the footprints of the bars standing on the bed and of the extra outlines.
    void getSupportOutLine(const Seg2fVect& extra, Plane8& out) const;
    // Raft layers written into raftGCode at once; zBase grows by each written layer's height.
    void makeRaft(const Seg2fVect& pillarSegs);
    float calcZBase() const; // the raft height makeRaft gives: rows of type 0 to 3 of the table

    // ---- Layer tasks (LayerTasks.cpp) ----
    bool layerWinding(int layer) const;
    bool supportsAroundLayer(int layer) const;
    V2f IslandStartDir(int layer) const;
    V2f randomHeadPos(int layer) const;
    void loopTask(int layer);
    void maskTask(int layer);
    void islandTask(int layer);
    void generateTask(int layer);

    // ---- Support paths (SupportPaths.cpp) ----
    // Both rewrite the layer's support segments from mm into plane pixels: once per layer and job.
    PolyLines prepareSupportPath(Layer& layer) const;
    PolyLines prepareTouchSupportPath(Layer& layer) const;
    PolyLines generateSupportPath(const Layer& layer, PolyLines& bodies, PolyLines& touches);
    PolyLines clipSupportPath(const PolyLines& lines, int layerIndex, StripeGraph* clearance, bool touch);
    static void appendSegsToPolyLines(PolyLines& out, const Seg2fVect& segs, SegType type);
    // Both support lists of the layer from mm into plane pixels, as the builders do (a layer whose
    // mask task makes no support lines still gets its lists in pixels, which the merge expects).
    void supportSegsToPixels(Layer& layer) const;
    // Segments in this job's plane pixels mapped into the other job's plane pixels.
    Seg2fVect pixelsToPlaneOf(const Slicer& other, const Seg2fVect& segs) const;

    // ---- Stripe-graph toolkit (SgToolkit.cpp); every graph returned is the caller's ----
    StripeGraph* sgCreate(QByteArray name, Seg2fVect& segs, StripeGraphRepairMode mode, int attempt);
    StripeGraph* sgCreate(
        QByteArray name, StripeGraph* a, StripeGraph* b, bool reverseB, StripeGraphRepairMode mode, int attempt);
    StripeGraph* _sgAND(QByteArray name, Seg2fVect& segs);
    StripeGraph* _sgAND(QByteArray name, StripeGraph* a, StripeGraph* b, bool reverseB);
    void sgAND(QByteArray name, Seg2fVect& segs, StripeGraph* graph, bool replace);
    void sgAND(QByteArray name, Seg2fVect& segs, const Seg2fVect& other);
    Seg2fVect sgAnd(QByteArray name, QVector<StripeGraph*>& graphs);
    // May return top or bottom itself (one shell count 0): the caller must not delete the result then.
    StripeGraph* sgCombineTopBottom(QByteArray name, StripeGraph* top, StripeGraph* bottom);
    Seg2fVect sgNEG(const Seg2fVect& segs) const;
    void sgCachePut(StripeGraph* graph, int key1, int key2);
    StripeGraph* sgCacheFindExact(int key1, int key2) const;

    // ---- Concentric shells (CircularShells.cpp) ----
    void makeCircularHShell_vector(Layer& layer, PolyLines& out, StripeGraph* region, float density, float speedFactor);
    int findNearestLoop(
        const PolyLines& lines, const TarnVector2T<float, false>& position, float maxDistance, int& pointIndex,
        float& distance) const;

    // ---- Run ----
    // The job over the selected objects; an empty selection means all. chunks receives (layer, text)
    // pairs when there is no preview. Exceptions of the team are rethrown after the region.
    void slice(const QVector<int>& objects, GCodeChunks* chunks);
    // The merged output of two per-head stacks (head 0 first) on a job whose slice has run.
    void merge(QVector<Layers*> stacks, GCodeChunks* chunks);
    // Before a merge over a stack taller than the job's own (the other head's job sliced it): the job's layers go
    // on up to that stack's top, at the other job's heights, so that no head's top layers are left out.
    void reachTopOf(const Slicer& other, const Layers& stack);
    void accumGCode(GCodeChunks* chunks);
    void accumGCodeUpdateProgress();
    int window() const { return (topShellLayers + bottomShellLayers) * 2 + 5; }

    // ---- Prime pillar (Pillar.cpp) ----
    // Adds the pillar of a head for a layer to a tool path, drawn by currentHead; with both (and no
    // shared pillar position) the other head's pillar too. Nothing with HasPillar off.
    void appendPillar(PolyLines& path, int layer, int head, bool both) const;
    // The pillar outlines in mm, when the print really uses two heads with a pillar; else empty.
    Seg2fVect getPillarSegs() const;

private:
    // False when the job is skipped (slicing stopped for good, or nothing to draw or write to); a job
    // already running is an error.
    bool jobWanted(const GCodeChunks* chunks) const;
    // The support cover (pillars included) and the first layer, both enlarged by margin: the cover with a
    // clear border, the layer with a set one. The first layer is layer 0, with skipEmpty the first layer that
    // prints; returns its index.
    int firstLayerMasks(const Seg2fVect& pillarSegs, int margin, Plane1& cover, Plane1& layer, bool skipEmpty);
    // Rasterizes layer 0, or with skipEmpty, when a rounded bottom under a thin first layer leaves it nothing to
    // draw and no supports, the first layer above that has either: a raft cut from an empty layer holds nothing
    // and the model would start in the air. Returns the layer's index. sliced, when given, receives the
    // contours of each layer it rasterizes as they were before (a rasterization may repair them).
    int rasterizeFirstPrintedLayer(Plane1& layer, bool skipEmpty, QVector<Seg2fVect>* sliced = nullptr);
    // Sets firstPrintedLayer, leaving the contours as sliced (a rasterization may repair them).
    void findFirstPrintedLayer();
    void makeFirstLayerAids();
    void runTeam(GCodeChunks* chunks);
};
