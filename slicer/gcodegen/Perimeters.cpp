#include "slicer/gcodegen/Perimeters.h"

#include "slicer/gcodegen/ScanLineDir.h"
#include "slicer/geometry/PolyLines.h"
#include "slicer/geometry/ScratchPool.h"
#include "slicer/params/SlicerParams.h"
#include "slicer/polygon/PolyOffset.h"
#include "slicer/polygon/ThinWall.h"

#include <algorithm>
#include <cmath>

namespace {

// The sample blocks are reused from one outline to the next, so a team of threads does not scatter them
// over its allocator arenas once per layer. A rare huge outline does not keep its storage for good.
constexpr size_t maxKeptSampleBlocks = 16; // 13,184 samples, 1.3 MB

ScratchPool<LFPointList>& samplePool()
{
    static auto* pool = new ScratchPool<LFPointList>(keptScratchObjects);
    return *pool;
}

void emptySamples(LFPointList& samples) { samples.clearKeeping(maxKeptSampleBlocks); }

// The depth, in line widths, at which a ring is sampled where its spacing leaves it none or less: its plastic
// (a tenth of a line's width) follows it, and the rings inside it can still be offset.
constexpr float leastStrokeDepth = 0.05f;

} // namespace

TarnDynamicArray<PolyLines> makeLoops(
    PolyLines* outlines, const SlicerParams& params, int loopCount, float w, int tag, bool single)
{
    float area = 0;
    for (const PolyLine& pl : *outlines)
        area += pl.area();
    if (area < 0) {
        for (PolyLine& pl : *outlines) {
            std::reverse(pl.p.begin(), pl.p.end());
            std::reverse(pl.w.begin(), pl.w.end());
            pl.invalidateIntersectData();
        }
    }

    TarnDynamicArray<PolyLines> result;
    // Sized up front: a growing array would copy every list of paths it holds (a deque moves only by copy
    // inside a vector).
    result.reserve(size_t(std::max(loopCount, 0)) + 2);
    if (loopCount < 0) {
        result.push_back(PolyLines());
        return result;
    }

    const float h = 0.5f * w;
    const float q = 0.5f * params.InnerLoopWidth * w / params.InnerLoopDensity;
    const float oFirst = -(params.VShellOffset / params.ExtrusionWidth) * w;
    // A ring's plastic follows the depth it is sampled at. Wide loops at a low loop density eat the whole band
    // of the perimeter, and a large loop/infill overlap lays the fill boundary beyond the last loop's inner edge;
    // the boundary of concentric shells is printed as their first ring. Sampled at no depth or outside, such
    // rings lay nothing or draw filament back, so they take the least depth that lays plastic, and the rings
    // inside follow from there. A depth within the least offset counts as none: rings sampled that near their
    // region came out empty or too thin to offset again. The boundary of parallel shells only bounds their
    // lines: it keeps the overlap asked for.
    const float leastDepth = leastStrokeDepth * w;
    const float perimeterDepth = h * params.InnerLoopWidth + h - q;
    const float dFirst = perimeterDepth > 0.001f * w ? perimeterDepth : leastDepth;
    const bool boundaryPrinted = params.HShellEnabled && params.HShellType == 1;

    PolyLines current = *outlines;
    PolyLines hairs;
    ScratchLease<LFPointList> scratch(samplePool(), emptySamples);
    LFPointList& samples = *scratch; // each loop's points take the storage of the loop before
    for (int k = 0;; ++k) {
        hairs.clear();
        if (current.isEmpty()) {
            result.push_back(std::move(current));
            result.push_back(std::move(hairs));
            return result;
        }
        const bool first = k == 0 && k != loopCount;
        const float distance = single ? h : std::max(first ? oFirst : q, 0.001f * w);

        PolygonArray rings;
        {
            PolyOffsetter offsetter(w);
            for (const PolyLine& pl : current)
                offsetter.add(pl, false);
            offsetter.offset(distance);
            rings = PolygonArray::takeFrom(offsetter);
        }

        float v = single ? h : (first ? dFirst : q);
        if (k == loopCount) {
            v -= params.LoopInfillOverlap * w;
            if (boundaryPrinted && v < 0)
                v = leastDepth;
        }

        samples.clear();
        // The directions are sampled one after the other and their crossings are done with once
        // sampled: all four take turns with one storage.
        for (ScanLineDir& dir : makeScanLineDirs(4, (first ? 0.22857144f : 0.2857143f) * w)) {
            CrossingStorageLease lease(dir);
            collectLFPoints(dir, rings, true, samples, v, 0.5f);
        }
        sortLFPointList(samples);

        PolyLines paths, inside;
        PolyReconstruct reconstruct(&samples, w);
        reconstruct.doReconstruct(k == 0 ? SegType::Perimeter : SegType::Loop, &paths, &inside, &hairs, tag);

        if (single || k >= loopCount) {
            result.push_back(std::move(inside));
            break;
        }
        result.push_back(std::move(paths));
        current = std::move(inside);
    }
    result.push_back(std::move(hairs));
    return result;
}
