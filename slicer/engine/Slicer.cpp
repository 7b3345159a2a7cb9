/*
 * Carries one slicing job from the scene to G-code text. slice derives the scale values, sections
 * the scene, fits a square pixel grid over it, sizes one buffer per layer, lays the first-layer
 * aids, then lets an OpenMP team drain the task scheduler; merge repeats the last steps on the
 * grid that an earlier slice fitted. Tasks leave each layer's text in its buffer behind a ready
 * flag, and the job's thread passes the texts on in layer order to a preview or a chunk list.
 * Process-wide atomics admit one job at a time and carry the cancel request.
 */
#include "slicer/engine/Slicer.h"

#include "common/progresspump.h"
#include "common/utils.h"
#include "slicer/engine/BedCheck.h"
#include "slicer/engine/GCodeFeed.h"
#include "slicer/engine/LayerOutput.h"
#include "slicer/engine/Slice.h"
#include "slicer/engine/SliceScene.h"
#include "slicer/geometry/Plane.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"
#include "slicer/polygon/StripeGraph.h"

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <mutex>

// The static is built once, on the first call, even when threads race for it. A job copies the set
// in its constructor, so a change made through the returned reference reaches jobs constructed
// later, not one that already exists.
SlicerHooks& defaultSlicerHooks()
{
    static SlicerHooks hooks = [] {
        SlicerHooks h = engineSlicerHooks();
        h.output = outputLayer;
        h.mergedOutput = outputMergedLayer;
        h.pillarSegs = [](Slicer& s) { return s.getPillarSegs(); };
        return h;
    }();
    return hooks;
}

Slicer::LayerBuffers::~LayerBuffers() { delete graph; }

// The pump's initializer tests and captures the member progress, which is already built because
// the class declares it before pump; keep that order. Without a progress function the pump gets an
// empty callback.
Slicer::Slicer(GCodeFeed* drawer_, SliceScene& project_, const SlicerParams& params_, const PrinterPreset& preset_,
    std::function<void(int)> progress_, const AccelSettings& accel_)
    : drawer(drawer_)
    , project(&project_)
    , params(&params_)
    , preset(&preset_)
    , progress(std::move(progress_))
    , accel(accel_)
    , hooks(defaultSlicerHooks())
    , scheduler(*this)
    , pump(progress ? std::function<void()>([this] { progress(0); }) : std::function<void()>(),
          [] { return currentSlicerState.load() == 2; })
{
}

Slicer::~Slicer()
{
    cleanup();
    delete workAreaClipper;
}

// The count goes to 0 together with the pointer, so a later LB call raises its range error instead
// of reaching freed buffers.
void Slicer::cleanup()
{
    layerBuffers.reset();
    layerBufferCount = 0;
    layerBufferBase = nullptr;
}

// The raster values set here are provisional: a pixel is a third of the extrusion width, hence 3
// pixels per width and 9 square pixels per squared width. calculatePlaneInfos uses pixelSize as
// its target and then replaces these values with those of the fitted grid.
void Slicer::prepare()
{
    const SlicerParams& p = *params;
    topShellLayers = p.HShellEnabled ? p.HShellCnt : 0;
    bottomShellLayers = p.HShellEnabled ? p.HShellCntBottom : 0;
    shellReach = std::max({topShellLayers, bottomShellLayers, 1});
    perimeterCount = std::max(p.VShellCnt, 1);
    extrusionWidth = p.ExtrusionWidth;
    pixelInWidths = 0.33333334f;
    pixelSize = p.ExtrusionWidth * 0.33333334f;
    widthInPixels = 3.0f;
    smoothingArea = p.PathSmoothing * 9.0f;
    minSupportBarThickness = project->minSupportBarThickness();
    halfBedSize = V2f(preset->width * 0.5f, preset->depth * 0.5f);
    pathStart = V2f(0, 0);
    wallEnds.clear();
    raftGCode.clear();
    outlineRepairCount = 0;
    scripter.setProgram(p.LayerScript);
    scripter.setCancelTest([] { return currentSlicerState.load() == 2; });
    if (preset->canDrawDualHead()) {
        pillar.setParams(p, *project);
        // Where every head that primes on it reaches; the caller's profile: the per-head jobs of a two-head print run
        // without the skirt the merge lays.
        pillar.fitOnBed(userParams ? *userParams : p, pillarRegion(*preset), *project, preset->roundBedRadius());
    }
}

void Slicer::sliceFaces(const QVector<int>& objects)
{
    if (currentSlicerState.load() == 2)
        return;
    project->sliceFaces(*params, objects, &pump, heightsAlsoOf);
    layerCount = project->layerStack.count();
    scripter.layerCnt = layerCount;
    for (const Layer& l : project->layerStack.layers)
        layerZ.append(l.z);
    // Needs the footprint and the layer 0 contours that the sectioning has just filled in. After a
    // cancel the stack is empty and the layer count 0.
    calculatePlaneInfos();
}

void Slicer::initBuffers()
{
    if (layerBufferCount != layerCount || !layerBuffers) {
        // Kept buffers survive a resize of the same count (merge after slice); a new count starts afresh.
        layerBuffers.reset(layerCount > 0 ? new LayerBuffers[layerCount] : nullptr);
        layerBufferCount = layerCount;
    }
    layerBufferBase = layerBuffers.get();
    plane.alloc(planeSize);
}

Slicer::LayerBuffers* Slicer::LB(int i) const
{
    // The casts turn a negative index into a huge one (-1 becomes 4294967295), so one comparison
    // refuses both ends of the range.
    if (unsigned(i) < unsigned(layerBufferCount) && layerBufferBase)
        return layerBufferBase + i;
    raiseError("LB out of range   idx=" + QString::number(i) + " cnt=" + QString::number(layerBufferCount));
}

bool Slicer::isValidLayer(int i) const { return i >= 0 && i < project->layerStack.count(); }

// Offset in mm for outline i, negative meaning inward; a middle outline gets one width whatever
// its index, so the values are steps and not distances from the contour. With W 0.4, three
// perimeters, no VShellOffset, an overlap of 0.25 and both width factors 1, indices 0 to 3 give
// -0.2, -0.4, -0.4 and -0.1. prepare keeps P at 1 or more, so the first and last cases cannot
// coincide.
float Slicer::calcOffset(int i) const
{
    const SlicerParams& p = *params;
    const float W = p.ExtrusionWidth;
    const int P = perimeterCount;
    float o;
    if (i == 0)
        o = p.VShellOffset - 0.5f * W;
    else if (i == P)
        o = -0.5f * W + p.LoopInfillOverlap * extrusionWidth;
    else
        o = -W;
    // A line narrower than W shifts both steps next to it by half the difference: PerimeterWidth
    // 0.8 at W 0.4 adds 0.04, so -0.2 becomes -0.16 and -0.4 becomes -0.36.
    if (i <= 1)
        o += W * (1 - p.PerimeterWidth) * 0.5f;
    // With a single perimeter the outer wall is also the innermost, and PerimeterWidth alone
    // applies. With two, index 1 lies between both kinds of line and receives both corrections.
    if (P >= 2 && i >= P - 1)
        o += W * (1 - p.InnerLoopWidth) * 0.5f;
    return o;
}

int Slicer::InfillAngleCnt() const { return params->InfillEnabled ? params->InfillType + 1 : 0; }

PolyLines Slicer::getInside(int i) const
{
    // Unlike LB this answers an index out of range with an empty list, so a caller may ask for
    // neighbours past either end. Both counts are tested because reachTopOf lengthens the stack
    // before the buffers follow.
    if (i < 0 || i >= project->layerStack.count() || i >= layerBufferCount)
        return {};
    return LB(i)->insideLines;
}

// ---- Raster geometry ----

PlaneInfo fitPlane(TarnAABBox2 box, float A)
{
    // Example: a 100 x 40 mm box at a target of 0.1 needs 1000 x 400 pixels, rounded up to 1024 x
    // 416. The larger ratio, 100 / 1024 = 0.09765625, becomes the scale of both axes, and the box
    // grows by 0.3125 mm on each Z side to 40.625 mm, which 416 such pixels cover exactly.
    PlaneInfo r;
    for (int i = 0;;) {
        const float spanX = box.max.x - box.min.x;
        const float spanZ = box.max.y - box.min.y;
        const int W = alignUp(int(std::ceil(spanX / A)), 32);
        const int H = alignUp(int(std::ceil(spanZ / A)), 32);
        r.size = V2i(W, H);
        const float ax = spanX / float(W);
        const float az = spanZ / float(H);
        // Taking the larger ratio keeps the pixels square and lets the box only grow, so nothing
        // inside the original box is cut off.
        r.scale = std::max(ax, az);
        const float dx = (float(W) * r.scale - spanX) * 0.5f;
        const float dz = (float(H) * r.scale - spanZ) * 0.5f;
        box.min.x -= dx;
        box.max.x += dx;
        box.min.y -= dz;
        box.max.y += dz;
        // The exits below compare floats for equality, which rounding can keep from coming true,
        // so the passes are capped.
        if (i > 99)
            break;
        const float nx = (box.max.x - box.min.x) / float(W);
        const float nz = (box.max.y - box.min.y) / float(H);
        if (nx == ax && nz == az)
            break;
        ++i;
        if (nx == r.scale && nz == r.scale)
            break;
    }
    r.box = box;
    r.origin = box.min;
    return r;
}

void Slicer::calculatePlaneInfos()
{
    TarnAABBox2 box = project->sliceFootprint;
    auto grow = [&box](const V2f& p) {
        box.min = V2f(std::min(box.min.x, p.x), std::min(box.min.y, p.y));
        box.max = V2f(std::max(box.max.x, p.x), std::max(box.max.y, p.y));
    };
    auto growBy = [&](const Seg2fVect& segs) {
        for (const Seg2f& s : segs) {
            grow(s.a);
            grow(s.b);
        }
    };
    if (project->layerStack.count() > 0) {
        growBy(project->layerStack.layers[0].segs);
        growBy(project->layerStack.layers[0].supportSegs);
    }
    if (hooks.pillarSegs)
        growBy(hooks.pillarSegs(*this));
    // Two and a half extrusion widths on every side, 1 mm at a width of 0.4.
    const float margin = extrusionWidth * 5 * 0.5f;
    box.min -= V2f(margin, margin);
    box.max += V2f(margin, margin);

    // The layer fill works on 32 bits per raster pixel. A plate too large for the extrusion width is refused
    // here, naming the setting, before the pixel counts overflow or a layer task fails to allocate.
    const double wide = std::ceil(double(box.max.x - box.min.x) / pixelSize) + 32;
    // The extra 32 pixels cover the rounding of each count up to a multiple of 32 in fitPlane.
    const double deep = std::ceil(double(box.max.y - box.min.y) / pixelSize) + 32;
    // (An empty footprint spans less than nothing and needs no pixels; NaN fails every comparison.)
    const bool fits
        = wide < 1e9 && deep < 1e9 && (!(wide > 0 && deep > 0) || planeSizeAllowed(32 * qint64(wide), qint64(deep), 1));
    if (!fits)
        raiseError(QString("the layers (%1 x %2 mm) at ExtrusionWidth %3 mm need a raster of %4 x %5 pixels, beyond "
                           "the limit of %6 bytes")
                       .arg(double(box.max.x - box.min.x), 0, 'g', 4)
                       .arg(double(box.max.y - box.min.y), 0, 'g', 4)
                       .arg(double(params->ExtrusionWidth))
                       .arg(wide, 0, 'g', 4)
                       .arg(deep, 0, 'g', 4)
                       .arg(maxPlaneBytes));
    const PlaneInfo info = fitPlane(box, pixelSize);
    planeBox = info.box;
    planeSize = info.size;
    planeScale = info.scale;
    planeOrigin = info.origin;

    const SlicerParams& p = *params;
    extrusionWidth = p.ExtrusionWidth;
    // From here on the scale follows the fitted grid: a width of 0.3 mm at 0.09765625 mm per pixel
    // is 3.072 pixels, and pixelSize comes out equal to planeScale apart from rounding.
    widthInPixels = p.ExtrusionWidth / planeScale;
    pixelInWidths = 1 / widthInPixels;
    pixelSize = pixelInWidths * p.ExtrusionWidth;
    smoothingArea = widthInPixels * widthInPixels * p.PathSmoothing;
}

// Keeps a balance per vertex: a segment's start counts -1 and its end +1, so a vertex on closed
// contours comes to 0. For an open path A to B to C, A has -1, B 0 and C +1, and the segment C to
// A is appended. Existing segments are not moved or removed.
void repairPolygons(Seg2fVect& segs, float tolerance)
{
    struct Vertex
    {
        V2f p;
        int count;
    };
    QVector<Vertex> table;
    // Returns the first table entry within tolerance on both axes, or a new one. Points are
    // compared with the entry's first point, so the order of the segments can decide which points
    // are joined.
    auto match = [&](const V2f& p) {
        for (int i = 0; i < table.count(); ++i)
            if (std::fabs(table[i].p.x - p.x) <= tolerance && std::fabs(table[i].p.y - p.y) <= tolerance)
                return i;
        table.append({p, 0});
        return table.count() - 1;
    };
    for (const Seg2f& s : segs) {
        table[match(s.a)].count -= 1;
        table[match(s.b)].count += 1;
    }
    QVector<int> ends; // more segments end there than start
    QVector<int> starts;
    for (int i = 0; i < table.count(); ++i) {
        if (table[i].count > 0)
            ends.append(i);
        else if (table[i].count < 0)
            starts.append(i);
    }
    // Greedy pairing: the closest end and start are joined first. Each segment adds -1 and +1, so
    // the balances sum to 0 and both lists run out together. A vertex with a balance beyond 1
    // stays listed until that many bridges are drawn.
    while (!ends.isEmpty() && !starts.isEmpty()) {
        double best = 1e30;
        int be = -1;
        int bs = -1;
        for (int e = 0; e < ends.count(); ++e)
            for (int s = 0; s < starts.count(); ++s) {
                const V2f d = table[ends[e]].p - table[starts[s]].p;
                const double dd = double(d.x) * d.x + double(d.y) * d.y;
                if (dd < best) {
                    best = dd;
                    be = e;
                    bs = s;
                }
            }
        // No distance was below the limit, as happens with NaN coordinates; without this exit the
        // loop would not end.
        if (be < 0)
            break;
        Vertex& ve = table[ends[be]];
        Vertex& vs = table[starts[bs]];
        segs.append(Seg2f(ve.p, vs.p));
        if (--ve.count == 0)
            ends.removeAt(be);
        if (++vs.count == 0)
            starts.removeAt(bs);
    }
}

bool Slicer::makeOutlineFromSegs(int layer, bool stopOnError)
{
    const Seg2fVect& segs = project->layerStack.layers[layer].segs;
    // The raster adds up the cover of the edge pixels copy by copy: objects stacked at one place would grow
    // the layer by their count where the outline graph takes them as one.
    Seg2fVect one = segs; // shared until the copies are dropped
    // The reduced copy serves the raster alone; the layer's own segments keep their duplicates.
    if (keepOneCopyOfStackedOutlines(one))
        return plane.fromSegs3(one, planeBox, planeWork, params->FixWindingErrors, stopOnError);
    return plane.fromSegs3(segs, planeBox, planeWork, params->FixWindingErrors, stopOnError);
}

// Uses the job's one plane as working storage, so two calls must not overlap. A layer out of range
// clears the plane and so yields the mask of an empty layer, with every bit set.
Plane1 Slicer::rasterizeLayer(int layer)
{
    if (layer < 0 || layer >= layerCount || layer >= project->layerStack.count()) {
        if (plane.size > 0)
            std::fill(plane.data, plane.data + plane.size, 0);
    } else {
        bool repair = true;
        // The trial fill is worth its time while open contours are rare. Once 21 layers have been
        // repaired, later layers go straight to the repair and are filled once.
        if (outlineRepairCount <= 20)
            repair = makeOutlineFromSegs(layer, true);
        if (repair) {
            ++outlineRepairCount;
            repairPolygons(project->layerStack.layers[layer].segs, widthInPixels * 0.01f);
            makeOutlineFromSegs(layer, false);
        }
    }
    Plane1 mask;
    mask.fromPlane8(plane, 128, true);
    return mask;
}

// Takes segments in plane pixels, as the box from 0 to planeSize shows, while makeOutlineFromSegs
// works in mm over planeBox. Local planes leave the job's own raster untouched.
void Slicer::dumpSegs(const QByteArray& name, int index, const Seg2fVect& segs) const
{
    Plane8 p(planeSize.x, planeSize.y);
    Plane1 work;
    p.fromSegs3(segs, TarnAABBox2(V2f(0, 0), V2f(float(planeSize.x), float(planeSize.y))), work, true, false);
    Plane1 mask;
    mask.fromPlane8(p, 128, false);
    dump(mask, QString::fromUtf8(name), index);
}

// ---- Run ----

namespace {
// Clears currentSlicer when a run ends, also by an exception.
struct CurrentSlicerGuard
{
    ~CurrentSlicerGuard() { currentSlicer.store(nullptr); }
};

// Tests and claims the slot in one atomic step, since another job may have entered after jobWanted
// looked. Callers create the guard after this call, so a refused job does not clear the pointer of
// the running one.
void enterJob(Slicer* job)
{
    Slicer* expected = nullptr;
    if (!currentSlicer.compare_exchange_strong(expected, job))
        raiseError("FATAL ERROR: Already slicing.");
}
} // namespace

void Slicer::makeFirstLayerAids()
{
    const SlicerParams& p = *params;
    Seg2fVect pillarOutline;
    // A raft meant for supports alone leaves the outline empty, so the aid below is laid without
    // regard to the pillar.
    if (!(p.RaftEnable && p.RaftOnlyUnderSupport) && hooks.pillarSegs)
        pillarOutline = hooks.pillarSegs(*this);
    if (p.SkirtEnable) {
        // The offset goes from mm to extrusion widths: 4 mm at a width of 0.4 is passed as 10. The
        // brim below passes widths directly, starting half a width out.
        if (hooks.makeSkirt)
            hooks.makeSkirt(*this, p.SkirtOffset / p.ExtrusionWidth, p.SkirtMinLength, float(p.SkirtMinCount), false,
                pillarOutline);
    } else if (p.BrimEnable) {
        if (hooks.makeSkirt)
            hooks.makeSkirt(*this, 0.5f, 1.0f, float(p.BrimCount), true, pillarOutline);
    } else if (p.RaftEnable) {
        if (hooks.makeRaft)
            hooks.makeRaft(*this, pillarOutline);
    }
}

bool Slicer::jobWanted(const GCodeChunks* chunks) const
{
    // A pending cancel is answered first, so a stopped job is skipped quietly even while another
    // one still runs.
    if (currentSlicerState.load() == 2)
        return false;
    if (currentSlicer.load() != nullptr)
        raiseError("FATAL ERROR: Already slicing.");
    return !(!drawer && !chunks);
}

void Slicer::slice(const QVector<int>& objects, GCodeChunks* chunks)
{
    if (!jobWanted(chunks))
        return;
    // The caller's profile is checked, not the job's copy: a two-head job doubles the skirt's counts and runs
    // its per-head parts without a raft, and neither may turn a usable profile into a refused one.
    const QStringList problems = (userParams ? userParams : params)->unusableSettings();
    if (!problems.isEmpty())
        raiseError("Cannot slice with these settings: " + problems.join("; "));
    enterJob(this);
    CurrentSlicerGuard guard;
    // Has to precede the sectioning: the grid fit at its end reads the extrusion width, the target
    // pixel size and the pillar set here.
    prepare();
    sliceFaces(objects);
    // A cancel during the sectioning left no stack to go on with.
    if (!pump.stopRequested()) {
        // Allocates the plane that the aids and the search for the first printed layer may
        // rasterize into, so it comes before both.
        initBuffers();
        makeFirstLayerAids();
        if (keepsFirstPrintedLayer)
            findFirstPrintedLayer();
        scheduler.init();
        runTeam(chunks);
    }
    // Reached after a cancel as well, because runTeam then returns normally; an exception skips
    // it.
    if (hooks.jobEnd)
        hooks.jobEnd(*this);
}

// Skips prepare and the sectioning and relies on the scale, grid and layer stack of this job's
// earlier slice.
void Slicer::merge(QVector<Layers*> stacks, GCodeChunks* chunks)
{
    if (!jobWanted(chunks))
        return;
    enterJob(this);
    CurrentSlicerGuard guard;
    nextOutputLayer.store(0);
    // Flags left from the slice would let the hand-over pass a layer on before its merged text
    // exists.
    for (int i = 0; i < layerBufferCount; ++i)
        layerBufferBase[i].gcodeReady.store(false);
    scheduler.initMerge(stacks);
    // The slice left these segments in plane pixels; the first-layer aids get them back in mm.
    // With origin -10 and scale 0.1, pixel 50 returns to -5 mm.
    if (project->layerStack.count() > 0)
        for (Seg2f& s : project->layerStack.layers[0].supportSegs) {
            s.a = planeOrigin + s.a * planeScale;
            s.b = planeOrigin + s.b * planeScale;
        }
    initBuffers();
    makeFirstLayerAids();
    runTeam(chunks);
    if (hooks.jobEnd)
        hooks.jobEnd(*this);
}

// Call it before merge, whose initBuffers then sizes the buffers for the new count; until then LB
// refuses the added layers. With 100 own layers and 120 in the other stack, layers and heights 100
// to 119 are taken over.
void Slicer::reachTopOf(const Slicer& other, const Layers& stack)
{
    const int top = std::min(other.layerCount, stack.count());
    if (top <= layerCount || other.layerZ.size() < top)
        return;
    Layers& own = project->layerStack;
    for (int i = own.count(); i < top; ++i) {
        own.layers.append(stack.layers[i]);
        // The copied layer still points to the other job's scene, so it is redirected to this one.
        own.layers.last().scene = project;
    }
    layerZ.resize(layerCount);
    for (int i = layerCount; i < top; ++i)
        layerZ.append(other.layerZ[i]);
    layerCount = top;
    scripter.layerCnt = layerCount;
}

// Stops at the first layer that is not ready, which keeps the chunks in layer order: with 0, 1 and
// 3 ready it passes on 0 and 1, and layer 3 waits for 2. The acquire load pairs with the release
// store of the flag, so the text is complete when read. Emptying the buffer keeps the job from
// holding each text twice.
void Slicer::accumGCode(GCodeChunks* chunks)
{
    for (int n = nextOutputLayer.load(std::memory_order_relaxed);
         n < layerCount && layerBufferBase[n].gcodeReady.load(std::memory_order_acquire); ++n) {
        LayerBuffers& lb = layerBufferBase[n];
        chunks->append({n, lb.gcode});
        lb.gcode = QByteArray();
        nextOutputLayer.store(n + 1, std::memory_order_relaxed);
    }
}

void Slicer::accumGCodeUpdateProgress()
{
    for (int n = nextOutputLayer.load(std::memory_order_relaxed);
         n < layerCount && layerBufferBase[n].gcodeReady.load(std::memory_order_acquire); ++n) {
        LayerBuffers& lb = layerBufferBase[n];
        drawer->document().append_tsafe(lb.gcode, n);
        lb.gcode = QByteArray();
        // The end is signalled right after the last layer's text. A job without layers does not
        // get here, so runTeam signals it at the start.
        if (n == layerCount - 1)
            drawer->slicerEOF();
        nextOutputLayer.store(n + 1, std::memory_order_relaxed);
    }
}

void Slicer::runTeam(GCodeChunks* chunks)
{
    // How far loop tasks may run ahead of the written layers: three top and three bottom shells
    // give 17, so with 10 layers written the limit passed to the scheduler is 27.
    const int win = window();
    // The layers whose output task has run (the output tasks run in layer order). The window of loop tasks
    // starts there rather than at the hand-over, which only thread 0 does between its own tasks: while it
    // was busy with a long one, the others ran out of loop tasks and waited.
    std::atomic<int> written {0};
    std::atomic<bool> cancelled {false};
    std::atomic<bool> failed {false};
    std::exception_ptr error;
    std::mutex errorMutex;

    if (drawer) {
        drawer->slicerStart(accel, [this] {
            progress(-1);
            pump.reported();
        });
        if (layerCount == 0)
            drawer->slicerEOF();
    } else {
        chunks->clear();
    }

    // A job that feeds a preview runs on the window's thread: there thread 0 takes no task, which could hold
    // it for longer than the window may wait, but feeds, hands over and pumps, and the team has one thread
    // more for the tasks.
    const bool pumpThread0 = drawer != nullptr;
    std::atomic<int> othersDone {0};
#pragma omp parallel num_threads(omp_get_max_threads() + (pumpThread0 ? 1 : 0))
    {
        JobThreadMark mark;
        const bool thread0 = omp_get_thread_num() == 0;
        // An exception must not leave an OpenMP region, so each thread catches its own; the first
        // is kept and rethrown after the region.
        try {
            for (;;) {
                if (failed.load())
                    break;
                const bool pending = scheduler.hasAnyPendingTasks();
                // With a preview the threads stay after the last task until the preview is
                // complete, because they also work for it through slicerWorker.
                if (!pending && (!drawer || !drawer->slicerIncomplete()))
                    break;
                // Any state other than 1 ends the team, not just the cancel value 2 tested
                // elsewhere. A task already begun is still finished.
                if (currentSlicerState.load() != 1) {
                    cancelled.exchange(true);
                    break;
                }
                if (drawer)
                    drawer->slicerWorker();
                TaskBase* t = thread0 && pumpThread0
                    ? nullptr
                    : scheduler.getNextTask(written.load(std::memory_order_relaxed) + win);
                if (t) {
                    t->execute();
                    scheduler.taskCompleted(t);
                    if (t->type == TaskType::Output || t->type == TaskType::MergedOutput) {
                        // The next layer's output may finish first when this thread is held up here.
                        int w = written.load(std::memory_order_relaxed);
                        // Raises the mark and never lowers it: after layer 7 a thread wants to
                        // store 8, but if another has stored 9 meanwhile, the failed exchange
                        // reloads w and the loop ends.
                        while (w < t->lidxLo + 1 && !written.compare_exchange_weak(w, t->lidxLo + 1))
                            ;
                    }
                } else {
                    TaskScheduler::stall();
                }
                if (thread0) {
                    if (drawer)
                        accumGCodeUpdateProgress();
                    else
                        accumGCode(chunks);
                    pump.tick();
                }
            }
            // The others finish the tasks they hold (after a cancel too): the window goes on answering.
            if (thread0)
                while (othersDone.load() < omp_get_num_threads() - 1) {
                    pump.tick();
                    TaskScheduler::stall();
                }
        } catch (...) {
            std::lock_guard<std::mutex> lock(errorMutex);
            if (!error)
                error = std::current_exception();
            failed.store(true);
        }
        // Placed after the catch so that a failed thread is counted too; otherwise thread 0 would
        // wait for it forever.
        if (!thread0)
            ++othersDone;
    }

    if (error)
        std::rethrow_exception(error);
    // A cancelled job passes on no further text and does not report the preview as finished.
    if (cancelled.load())
        return;
    if (drawer) {
        // Picks up layers that became ready after thread 0 last looked; the team has ended, so no
        // task is still writing.
        accumGCodeUpdateProgress();
        drawer->slicerFinish();
    } else {
        accumGCode(chunks);
    }
}
