// The bodies of the per-layer tasks (loop, mask, island, generate) and the small per-layer choices of the
// job they use. Each body writes only its own layer's buffers and Layer, except the island task, which
// also hands the lead-in points on (island tasks run strictly bottom up).

#include "slicer/engine/Slicer.h"

#include "common/values.h"
#include "slicer/engine/SliceScene.h"
#include "slicer/gcodegen/FillPlan.h"
#include "slicer/gcodegen/IslandOrders.h"
#include "slicer/gcodegen/Perimeters.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"

#include <cmath>

SlicerHooks engineSlicerHooks()
{
    SlicerHooks h;
    h.loop = [](Slicer& s, int j) { s.loopTask(j); };
    h.mask = [](Slicer& s, int j) { s.maskTask(j); };
    h.island = [](Slicer& s, int j) { s.islandTask(j); };
    h.generate = [](Slicer& s, int j) { s.generateTask(j); };
    h.makeSkirt = [](Slicer& s, float offset, float minLength, float count, bool brim, const Seg2fVect& pillar) {
        s.makeSkirt(offset, minLength, count, brim, pillar);
    };
    h.makeRaft = [](Slicer& s, const Seg2fVect& pillar) { s.makeRaft(pillar); };
    h.calcZBase = [](Slicer& s) { return s.calcZBase(); };
    return h;
}

bool Slicer::layerWinding(int layer) const { return params->AlternatingLoopDir && (layer & 1) != 0; }

bool Slicer::supportsAroundLayer(int j) const
{
    const QVector<Layer>& layers = project->layerStack.layers;
    auto has = [&](int k) {
        if (k < 0 || k >= layers.count())
            return false;
        return !layers[k].supportSegs.isEmpty() || !layers[k].supportTouchSegs.isEmpty();
    };
    // Layer 0 is never a neighbour: the layers below are looked at down to layer 1 only.
    return has(j) || (j >= 2 && has(j - 1)) || (j + 1 < layerCount && has(j + 1)) || (j >= 3 && has(j - 2))
        || (j + 2 < layerCount && has(j + 2));
}

namespace {
V2f unit(const V2f& v)
{
    const float l = std::sqrt(v.x * v.x + v.y * v.y);
    return l > 0 ? V2f(v.x / l, v.y / l) : V2f(0, 0);
}

float randomAngle(int layer) { return float(nextRandom(quint32(2 * layer)) % 10000u); }
} // namespace

V2f Slicer::IslandStartDir(int layer) const
{
    switch (params->IslandStartPos) {
    case 1: {
        const float a = randomAngle(layer);
        return unit(V2f(std::cos(a) * preset->width, std::sin(a) * preset->depth));
    }
    case 2:
        return V2f(0, -1);
    case 3:
        return V2f(0, 1);
    case 4:
        return V2f(1, 0);
    case 5:
        return V2f(-1, 0);
    case 6: {
        const double a = double(layer) * 166.0 * M_PI / 180.0;
        return V2f(float(std::cos(a)), float(std::sin(a)));
    }
    default:
        return V2f(0, 0);
    }
}

V2f Slicer::randomHeadPos(int layer) const
{
    const float a = randomAngle(layer);
    return V2f(std::cos(a) * widthInPixels * preset->width * 100, std::sin(a) * widthInPixels * preset->depth * 100);
}

void Slicer::maskTask(int j)
{
    Layer& layer = project->layerStack.layers[j];
    PolyLines bodies;
    PolyLines touches;
    if (!(params->RaftOnlyUnderSupport && zBase >= layer.z)) {
        bodies = prepareSupportPath(layer);
        touches = prepareTouchSupportPath(layer);
    } else {
        supportSegsToPixels(layer);
    }
    PolyLines paths = generateSupportPath(layer, bodies, touches);
    LayerBuffers& b = *LB(j);
    for (PolyLine& pl : paths)
        b.paths.append(std::move(pl));
}

void Slicer::islandTask(int j)
{
    const SlicerParams& p = *params;
    // The second weight (closeness to the source) takes no part here.
    const float weights[4]
        = {p.WeightFacingTowardsSource, 0.0f, p.WeightProperCornerAngle, p.WeightNearToPreviousPoint};
    LayerBuffers& b = *LB(j);
    Islands islands = prepareIslands(b.outline, b.loopsByDepth, perimeterCount, layerWinding(j), IslandStartDir(j),
        weights, widthInPixels, leadInPoints, j);
    project->layerStack.layers[j].islands = islands;
}

void Slicer::generateTask(int j)
{
    FillPlanJob fj;
    fj.params = params;
    fj.w = widthInPixels;
    fj.extrusionWidth = extrusionWidth;
    fj.layerCount = layerCount;
    fj.topShellCount = topShellLayers;
    fj.bottomShellCount = bottomShellLayers;
    fj.fillBoundary = [this](int k) -> const PolyLines* {
        return k >= 0 && k < layerBufferCount && k < project->layerStack.count() ? &LB(k)->insideLines : nullptr;
    };
    fj.innerHairs
        = [this](int k) -> const PolyLines* { return k >= 0 && k < layerBufferCount ? &LB(k)->innerHairs : nullptr; };
    PolyLines fills = prepareFillPath(fj, j);

    IslandDrawJob ij;
    ij.params = params;
    ij.printer = preset;
    ij.w = widthInPixels;
    ij.pixelSize = planeScale;
    PolyLines paths = generateIslandPaths(ij, project->layerStack.layers[j].islands, fills);
    LayerBuffers& b = *LB(j);
    for (PolyLine& pl : paths)
        b.paths.append(std::move(pl));
}

void Slicer::loopTask(int j)
{
    const SlicerParams& p = *params;
    Seg2fVect segs;
    bool hadSegs = false;
    if (j >= 0 && j < project->layerStack.count()) {
        Layer& layer = project->layerStack.layers[j];
        hadSegs = !layer.segs.isEmpty();
        auto px = [this](const V2f& q) {
            return V2f((q.x - planeOrigin.x) / planeScale, (q.y - planeOrigin.y) / planeScale);
        };
        // The layers up to the first that prints keep their contours: the first-layer aids and the merge read
        // them again. The others are turned into pixels where they lie, without a second array of the layer's
        // size.
        if (j > firstPrintedLayer) {
            segs = std::move(layer.segs);
            layer.segs = Seg2fVect();
            for (Seg2f& s : segs)
                s = Seg2f(px(s.a), px(s.b));
        } else {
            segs.reserve(layer.segs.count());
            for (const Seg2f& s : layer.segs)
                segs.append(Seg2f(px(s.a), px(s.b)));
        }
    }
    LayerBuffers& b = *LB(j);
    b.hadModelSegs = hadSegs;
    const TarnAABBox2 box(V2f(0, 0), V2f(float(planeSize.x), float(planeSize.y)));
    StripeGraph* graph = graphContext.StripeGraph_CreateJoined(
        "ML -1", segs, box, widthInPixels, p.FixWindingErrors ? RepairLevel2 : RepairLevel1, true, p.PathSmoothing, 0);

    // The outline offsetter of this build is always version 4, so OffsetterV4 off takes the same road:
    // stopping here would leave the layer without islands, the model missing from the G-code.
    b.outline = StripeGraph_ToPolyLines(graph->resultPolys(), SegType::Perimeter);
    TarnDynamicArray<PolyLines> lists = makeLoops(&b.outline, p, perimeterCount, widthInPixels, j, false);
    const int n = int(lists.size());
    for (int i = 0; i < n; ++i) {
        PolyLines& list = lists[size_t(i)];
        if (i == n - 1) {
            list.cleanTravels(true);
            list.setSpeedWidthMult(p.HShellSpeedMult, p.HShellWidth);
            for (PolyLine& pl : list)
                b.innerHairs.append(std::move(pl));
        } else if (i == n - 2) {
            list.setSpeedWidthMult(1.0f, p.InnerLoopWidth);
            for (PolyLine& pl : list)
                b.insideLines.append(std::move(pl));
        } else {
            list.cleanTravels(false);
            if (i == 0)
                list.setSpeedWidthMult(p.PerimeterSpeedMult, p.PerimeterWidth);
            else
                list.setSpeedWidthMult(1.0f, p.InnerLoopWidth);
            if (int(b.loopsByDepth.size()) < i + 1)
                b.loopsByDepth.resize(size_t(i + 1));
            for (PolyLine& pl : list)
                b.loopsByDepth[size_t(i)].append(std::move(pl));
        }
    }
    // Prepared before any other task can see the graph, so the mask tasks of nearby layers only read it.
    if (supportsAroundLayer(j)) {
        graph->clipPrepareIfNeeded();
        graph->checkInsidePrepareIfNeeded();
    }
    delete b.graph;
    b.graph = graph;
}

bool TaskMask::hasNonClosedPoly(PolyLines lines)
{
    for (const PolyLine& pl : lines)
        if (!pl.closed)
            return true;
    return false;
}

QByteArray TaskIsland::toQBA(const QVector<V2f>& points) const
{
    if (points.isEmpty())
        return QByteArray();
    return QByteArray::fromRawData(
        reinterpret_cast<const char*>(points.constData()), points.count() * int(sizeof(V2f)));
}
