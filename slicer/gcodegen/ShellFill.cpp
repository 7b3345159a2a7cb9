/*
 * Fills a layer's region with parallel lines by scan-line arithmetic. Polygon rings are cut along
 * one direction into sorted crossings, which pair up into the inside stretches of each line;
 * fillShell combines such regions of several layers for the infill and the shell style and
 * collects the polylines. Regions that are combined are scanned with the same style and direction,
 * so their lines share angle and spacing.
 */
#include "slicer/gcodegen/ShellFill.h"

#include "slicer/gcodegen/ScanLineDir.h"
#include "slicer/geometry/PolyLines.h"
#include "slicer/polygon/ThinWall.h"

#include <algorithm>

namespace {

constexpr float piF = 3.1415927f;

void appendAll(PolyLines& to, PolyLines&& from)
{
    for (PolyLine& pl : from)
        to.append(std::move(pl));
}

// One style over all its directions; with subtract the own region less the mask, otherwise within it.
void fillWithStyle(const TarnDynamicArray<PolygonArray>& arrays, const FillStyle& style, bool subtract, float minLen,
    PolyLines& result)
{
    for (int d = 0; d < style.directions; ++d) {
        const ScanLineRange mask = createAndMask(arrays, style, d);
        const ScanLineRange own = scanPolygonArray(arrays[0], d, style);
        ScanLineRange region = subtract ? subtractScanLineRanges(own, mask) : andScanLineRanges(own, mask);
        PolyLines lines = region.toPolyLine(style.segType, minLen);
        lines.setSpeedWidthMult(style.speedMult, style.widthMult);
        appendAll(result, std::move(lines));
    }
}

} // namespace

void scanRings(ScanLineRange& out, ScanLineDir& dir, const PolygonArray& rings)
{
    int low = 0, high = -1;
    // Without a range, high is put one below low, so that no line is scanned and out is still
    // reset.
    if (!scanLineRangeOf(dir, rings, low, high))
        high = low - 1;
    dir.setLineRange(low, high);
    out.reset(dir.firstLine, dir.lineCount(), dir.index, dir.d, dir.angle);
    if (dir.lineCount() == 0)
        return;
    dir.addCrossings(rings, ScanLineDir::Lengths::None);
    for (int k = 0; k < dir.lineCount(); ++k) {
        ScanCrossing* line = dir.lineBegin(k);
        std::sort(line, dir.lineEnd(k), [](const ScanCrossing& a, const ScanCrossing& b) { return a.lineS < b.lineS; });
        // Clears the lowest bit: of 5 crossings 4 are used. Sorted positions 2, 5, 9, 12 mean
        // inside from 2 to 5 and from 9 to 12.
        const size_t m = dir.lineSize(k) & ~size_t(1);
        ScanLine& bounds = out.lines[size_t(k)];
        bounds.reserve(m);
        for (size_t i = 0; i < m; ++i)
            bounds.push_back(line[i].lineS);
    }
}

ScanLineRange scanPolygonArray(const PolygonArray& rings, int d, const FillStyle& style)
{
    // Keeps the division below valid for a style with 0 directions.
    const int n = std::max(style.directions, 1);
    // With 3 directions, d = 0, 1, 2 adds 0, 60 and 120 degrees to the style's angle.
    ScanLineDir dir(0, style.angle + float(d) * (piF / float(n)), style.spacing, 0);
    CrossingStorageLease lease(dir);
    ScanLineRange r;
    scanRings(r, dir, rings);
    return r;
}

ScanLineRange createAndMask(const TarnDynamicArray<PolygonArray>& arrays, const FillStyle& style, int d)
{
    if (arrays.empty()) {
        ScanLineRange r;
        r.reset(0, 0, 0, style.spacing, style.angle);
        return r;
    }
    // With a single array the mask is that array's own region: infill then covers all of it and
    // shells get nothing.
    ScanLineRange r = scanPolygonArray(arrays[0], d, style);
    for (size_t i = 1; i < arrays.size(); ++i)
        r = andScanLineRanges(r, scanPolygonArray(arrays[i], d, style));
    return r;
}

PolyLines fillShell(const TarnDynamicArray<PolygonArray>& arrays, const FillStyle& shell, const FillStyle& infill,
    float w, float minLenFactor, int)
{
    PolyLines result;
    if (arrays.empty() || arrays[0].isEmpty())
        return result;
    const float minLen = w * minLenFactor;
    // The infill is always the own region within the mask: with shells off the neighbour list holds only
    // the own region, and subtracting it from itself would leave a model without any infill.
    if (infill.enabled)
        fillWithStyle(arrays, infill, false, minLen, result);
    if (shell.enabled)
        fillWithStyle(arrays, shell, true, minLen, result);
    return result;
}
