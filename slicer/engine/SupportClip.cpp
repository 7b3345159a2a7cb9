// Support paths, second half: the chained support polylines clipped against the model. A piece within
// one extrusion width of this layer's model, or inside the model of the layer directly above or below,
// is dropped; a piece inside the model two layers away stays as soft support.

#include "slicer/engine/Slicer.h"

#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"

#include <algorithm>

// Loads support polylines into a stripe graph, clips them there and copies the surviving stripes
// back out as polylines with speed, width and head set. generateSupportPath builds one clearance
// graph per layer, lends it to clipSupportPath for the bodies and then the touches, and deletes it
// after both. The segment type chosen during clipping later decides width and head.
PolyLines Slicer::clipSupportPath(const PolyLines& lines, int a, StripeGraph* clearance, bool touch)
{
    const SlicerParams& p = *params;
    const TarnAABBox2 box(V2f(0, 0), V2f(float(planeSize.x), float(planeSize.y)));
    StripeGraph* g = graphContext.StripeGraph_Create(
        touch ? "GS ST" : "GS S", lines, box, widthInPixels, RepairNone, false, p.PathSmoothing, 0);
    // An index out of range or a layer without a graph clips nothing.
    auto clipWith = [&](int k, ClipOperation op) {
        if (k >= 0 && k < layerCount && LB(k)->graph)
            g->clip(LB(k)->graph, op);
    };
    if (clearance)
        g->clip(clearance, ClipRemoveInside);
    if (a > 0)
        clipWith(a - 1, ClipRemoveInside);
    if (a + 1 < layerCount)
        clipWith(a + 1, ClipRemoveInside);
    // Must sit between the removing and the marking clips: a nonzero id below is read as soft
    // support, so leftover ids would turn plain pieces soft.
    g->clearOriginalPolyId();
    if (a >= 2)
        clipWith(a - 2, ClipMarkInside);
    if (a + 2 < layerCount)
        clipWith(a + 2, ClipMarkInside);

    PolyLines out;
    const SegType plain = touch ? SegType::SupportTouch : SegType::Support;
    for (const Stripe& s : g->stripes) {
        const int n = s.logicalCount();
        if (n < 2)
            continue;
        PolyLine pl;
        // Soft wins over touch as well, so a marked touch piece loses SupportTouch.
        pl.segType = s.originalPolyId != 0 ? SegType::SoftSupport : plain;
        pl.p.reserve(size_t(n));
        for (int i = 0; i < n; ++i)
            pl.p.push_back(s.logicalPoint(i));
        out.append(std::move(pl));
    }
    delete g;
    return out;
}

PolyLines Slicer::generateSupportPath(const Layer& layer, PolyLines& bodies, PolyLines& touches)
{
    if (bodies.isEmpty() && touches.isEmpty())
        return {};
    const SlicerParams& p = *params;
    const float sx = float(planeSize.x) / (planeBox.max.x - planeBox.min.x);
    const float sy = float(planeSize.y) / (planeBox.max.y - planeBox.min.y);
    // The larger scale keeps the gap at least one width along both axes: scales 10 and 8 with
    // width 0.4 give 4 pixels.
    const float clearanceDist = extrusionWidth * std::max(sx, sy);
    StripeGraph* model = LB(layer.index)->graph;
    StripeGraph* clearance = nullptr;
    if (model) {
        clearance = graphContext.StripeGraph_Offset("GS M", model, clearanceDist, widthInPixels);
        clearance->setResultPolys(0, false);
    }
    PolyLines result = clipSupportPath(bodies, layer.index, clearance, false);
    PolyLines touched = clipSupportPath(touches, layer.index, clearance, true);
    for (PolyLine& pl : touched)
        result.append(std::move(pl));
    delete clearance;

    const bool supportMode = preset->dualExtruder && preset->dualMode == 1;
    const int supportHead = p.DualHeadSupportHead;
    // Strategy 0 gives bodies the opposite head (support head 0 yields 1, otherwise 0), strategy 1
    // the support head, others -1.
    const int bodyHead = p.DualHeadSupportStrategy == 0 ? (supportHead == 0 ? 1 : 0)
        : p.DualHeadSupportStrategy == 1                ? supportHead
                                                        : -1;
    for (PolyLine& pl : result) {
        pl.speedMult = p.SupportSpeedMult;
        pl.widthMult = pl.segType == SegType::SoftSupport ? p.SoftSupportWidth : p.SupportWidth;
        // Touch and soft pieces take the support head whatever the strategy.
        if (supportMode)
            pl.head = pl.segType == SegType::Support ? bodyHead : supportHead;
    }
    return result;
}
