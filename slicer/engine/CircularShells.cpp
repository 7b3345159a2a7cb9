// Concentric top and bottom shells: rings that follow a shell region's outline inwards, one line spacing
// apart, made by repeated offsets of a stripe graph.

#include "slicer/engine/Slicer.h"

#include "slicer/params/SlicerParams.h"

#include <cmath>

// Offsets the region's outline inwards again and again and appends each result as shell rings,
// until an offset yields none or 1000 passes are done. The first offset is half a step, the others
// a full one: width 4 and density 0.5 put the rings 4, 12 and 20 pixels in. When an offset fails
// the winding check, its source is rebuilt from its segments and offset again. The region is
// changed but stays the caller's; the graphs made here are deleted.
void Slicer::makeCircularHShell_vector(
    Layer& layer, PolyLines& out, StripeGraph* region, float density, float speedFactor)
{
    if (!region)
        return;
    const SlicerParams& p = *params;
    region->cropPolys(2);
    region->setPolyWindings(0);
    const float step = -widthInPixels / density;
    const TarnAABBox2 box(V2f(0, 0), V2f(float(planeSize.x), float(planeSize.y)));

    StripeGraph* source = region;
    StripeGraph* offset = nullptr;
    for (int i = 0; i < 1000; ++i) {
        const float distance = i == 0 ? 0.5f * step : step;
        const QByteArray tag = "MC " + QByteArray::number(i);
        offset = graphContext.StripeGraph_Offset(tag, source, distance, widthInPixels);
        if (!offset->checkPolyWindingRange(-1, 1, widthInPixels * widthInPixels)) {
            delete offset;
            Seg2fVect segs = StripeGraph_ToSegs(source, false, V2f(0, 0), V2f(1, 1));
            StripeGraph* fresh = graphContext.StripeGraph_Create(
                "MC R " + QByteArray::number(i), segs, box, widthInPixels, RepairNone, true, p.PathSmoothing, 0);
            if (source != region)
                delete source;
            source = fresh;
            offset = graphContext.StripeGraph_Offset(tag, source, distance, widthInPixels);
        }
        PolyLines rings = StripeGraph_ToPolyLines(offset->resultPolys(), SegType::HShell);
        if (rings.isEmpty())
            break;
        rings.setWinding(p.AlternatingLoopDir && (layer.index & 1) != 0);
        // Density 0.8 spaces the rings 1.25 widths apart and makes them 1.25 times as wide, so
        // neighbours still meet.
        rings.setSpeedWidthMult(speedFactor, 1 / density);
        rings.setIds(i);
        for (PolyLine& pl : rings)
            out.append(std::move(pl));
        if (source != region)
            delete source;
        source = offset;
        offset = nullptr;
    }
    delete offset;
    if (source != region)
        delete source;
}

// Returns -1 when no line is found, leaving distance as it was, or when the nearest one is beyond
// maxDistance, with distance set. It is measured to the line's point, not its edges.
int Slicer::findNearestLoop(const PolyLines& lines, const TarnVector2T<float, false>& position, float maxDistance,
    int& pointIndex, float& distance) const
{
    const int k = lines.findNearestPolyLine(0.001f * widthInPixels, position, false, pointIndex, false, false);
    if (k < 0)
        return -1;
    const V2f q = lines[size_t(k)].p[pointIndex];
    distance = std::sqrt((q.x - position.x) * (q.x - position.x) + (q.y - position.y) * (q.y - position.y));
    return distance > maxDistance ? -1 : k;
}
