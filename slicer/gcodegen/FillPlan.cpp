/*
 * Turns one layer's fill boundary into printable polylines by weighing it against the boundaries
 * of the neighbour layers. The neighbour indices become copied lists, these become polygon arrays,
 * and scan-line ranges taken from them separate shell from infill. The layer itself stays at index
 * 0 through all these steps. Parallel shells are left to fillShell; concentric ones are peeled
 * ring by ring here, and rings that touch no shell area become infill.
 */
#include "slicer/gcodegen/FillPlan.h"

#include "common/utils.h"

#include "slicer/gcodegen/Perimeters.h"
#include "slicer/gcodegen/ScanLineDir.h"
#include "slicer/gcodegen/ShellFill.h"
#include "slicer/geometry/PolyLines.h"
#include "slicer/params/SlicerParams.h"
#include "slicer/polygon/PolyOffset.h"

namespace {

constexpr float degToRad = 0.017453292f;

PolygonArray ringsOf(const PolyLines& list, float scale)
{
    PolyOffsetter offsetter(scale);
    for (const PolyLine& pl : list)
        offsetter.add(pl, false);
    offsetter.offset(0.001f);
    return PolygonArray::takeFrom(offsetter);
}

void appendAll(PolyLines& to, const PolyLines& from)
{
    for (const PolyLine& pl : from)
        to.append(pl);
}

} // namespace

QVector<int> fillNeighbourLayers(int layer, int topCount, int bottomCount, bool vaseMode)
{
    // The layer itself must come first, since createOffsRecPolys and prepareFillPath read entry 0
    // as its own region. Layer 5 with two above and three below gives 5, 6, 7, 4, 3, 2; layer 0
    // with two below keeps -1 and -2, which listOf answers with empty lists.
    QVector<int> r {layer};
    if (vaseMode && layer >= bottomCount)
        return r;
    for (int j = layer + 1; j <= layer + topCount; ++j)
        r.append(j);
    for (int j = layer - 1; j >= layer - bottomCount; --j)
        r.append(j);
    return r;
}

TarnDynamicArray<PolygonArray> createOffsRecPolys(const ArrayOfPolyLines& lists, float scale)
{
    TarnDynamicArray<PolygonArray> result;
    // Only the layer's own region decides here: an empty neighbour further on still gets its
    // array, because it means that nothing covers the layer on that side.
    if (lists.empty() || lists[0].isEmpty())
        return result;
    result.reserve(lists.size());
    for (const PolyLines& list : lists)
        result.push_back(ringsOf(list, scale));
    return result;
}

PolyLines prepareFillPath(const FillPlanJob& job, int i)
{
    const SlicerParams& P = *job.params;
    const float w = job.w;
    auto listOf = [&job](const std::function<const PolyLines*(int)>& get, int layer) -> PolyLines {
        if (layer < 0 || layer >= job.layerCount || !get)
            return PolyLines();
        const PolyLines* l = get(layer);
        return l ? *l : PolyLines();
    };

    ArrayOfPolyLines neighbours;
    for (int j : fillNeighbourLayers(i, job.topShellCount, job.bottomShellCount, P.VaseMode))
        neighbours.push_back(listOf(job.fillBoundary, j));
    const TarnDynamicArray<PolygonArray> polys = createOffsRecPolys(neighbours, job.extrusionWidth);

    FillStyle shell;
    shell.segType = SegType::HShell;
    shell.enabled = P.HShellEnabled;
    shell.spacing = w / P.HShellDensity;
    shell.angle = (P.HShellAngleInc * float(i) + P.HShellAngle) * degToRad;
    shell.directions = 1;
    shell.widthMult = P.HShellWidth;
    shell.speedMult = P.HShellSpeedMult;

    const int k = P.InfillEnabled ? P.InfillType + 1 : 0;
    FillStyle infill;
    infill.segType = SegType::Infill;
    infill.enabled = P.InfillEnabled;
    // Each of the k directions is spaced k times wider, so that together they lay as much as a
    // single one would: with w 3, width 1, density 0.5 and k 2, each direction gets 12 where one
    // alone would get 6.
    infill.spacing = w * P.InfillWidth / P.InfillDensity * float(k);
    infill.angle = (float(i) * P.InfillAngleInc + P.InfillAngle) * degToRad;
    infill.directions = k;
    infill.widthMult = P.InfillWidth;
    infill.speedMult = P.InfillSpeedMult;

    PolyLines result;
    if (P.HShellType != 1) {
        const float m = P.HShellMinLineLen > P.HShellZigZagOptimization ? P.HShellMinLineLen : 0.0f;
        result = fillShell(polys, shell, infill, w, m);
    } else {
        const ScanLineRange mask = createAndMask(polys, shell, 0);
        const PolygonArray none;
        const ScanLineRange own = scanPolygonArray(polys.empty() ? none : polys[0], 0, shell);
        const ScanLineRange shellRange = mask.hasIntervals() ? subtractScanLineRanges(own, mask) : own;

        PolyLines region = listOf(job.fillBoundary, i);
        TarnDynamicArray<TarnDynamicArray<ScanLineRange>> outer(size_t(std::max(k, 0))), holes(size_t(std::max(k, 0)));
        // Each round moves the rings one width inwards, so the region's extent bounds the rounds; a round
        // beyond that means the offset stopped shrinking.
        const TarnAABBox2 box = region.unionBox();
        // With an extent of 300 and w 3 the limit is 102, so round 103 raises the error.
        const double extent = std::max(box.max.x - box.min.x, box.max.y - box.min.y);
        const double maxRounds = w > 0 ? extent / w + 2 : 2;
        for (int round = 0; !region.isEmpty(); ++round) {
            if (round > maxRounds)
                raiseError("prepareFillPath() concentric shells do not shrink");
            bool changed = false;
            for (const PolyLine& pl : region) {
                PolyLines alone;
                alone.append(pl);
                const PolygonArray rings = ringsOf(alone, job.extrusionWidth);
                const ScanLineRange r = scanPolygonArray(rings, 0, shell);
                if (!r.hasIntervals())
                    continue;
                // One touch is enough for the whole ring to be drawn as shell and for another
                // round to be tried. A ring that touches none goes to infill yet stays in region,
                // so it may return a width smaller; the union below absorbs that.
                if (scanLineRangesTouch(shellRange, r)) {
                    PolyLine ring = pl;
                    ring.segType = SegType::HShell;
                    result.append(std::move(ring));
                    changed = true;
                } else {
                    const bool isOuter = pl.area() >= 0;
                    for (int d = 0; d < k; ++d)
                        (isOuter ? outer : holes)[size_t(d)].push_back(scanPolygonArray(rings, d, infill));
                }
            }
            if (!changed)
                break;
            TarnDynamicArray<PolyLines> next = makeLoops(&region, P, 1, w, 0, true);
            if (next.size() < 2)
                break;
            region = std::move(next[0]);
            for (PolyLine& hair : next[1])
                hair.segType = SegType::InnerHair;
            appendAll(result, next[1]);
        }
        // Must run before the infill is appended: it sets the multipliers of the whole result,
        // which so far holds just rings and hairs.
        result.setSpeedWidthMult(P.HShellSpeedMult, P.HShellWidth);
        for (int d = 0; d < k; ++d) {
            const auto& outs = outer[size_t(d)];
            if (outs.empty())
                continue;
            // The outer ranges are all joined before a hole is cut, as a later outer range could
            // otherwise fill that hole again.
            ScanLineRange acc = outs[0];
            for (size_t j = 1; j < outs.size(); ++j)
                acc = orScanLineRanges(acc, outs[j]);
            for (const ScanLineRange& hole : holes[size_t(d)])
                acc = subtractScanLineRanges(acc, hole);
            PolyLines lines = acc.toPolyLine(SegType::Infill, w * P.HShellMinLineLen);
            lines.setSpeedWidthMult(P.InfillSpeedMult, P.InfillWidth);
            appendAll(result, lines);
        }
    }

    // Appended after the multipliers are set, so these hairs keep the ones they came with; in vase
    // mode only layer 0 gets them.
    if (P.HShellEnabled && (job.topShellCount > 0 || job.bottomShellCount > 0) && (i == 0 || !P.VaseMode))
        appendAll(result, listOf(job.innerHairs, i));
    return result;
}
