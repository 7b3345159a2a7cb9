// Skirt, brim and raft: the first-layer aids of a job, made once before its task graph runs. The regions
// are found with 1-bit mask morphology on a raster of the first layer that is enlarged once by a margin
// large enough for the widest aid, so that no ring is clipped at the raster border.

#include "slicer/engine/Slicer.h"

#include "common/utils.h"
#include "common/values.h"
#include "slicer/engine/LayerOutput.h"
#include "slicer/engine/SliceScene.h"
#include "slicer/gcodegen/GCodeLayer.h"
#include "slicer/gcodegen/ToolPathOrder.h"
#include "slicer/geometry/ContourTrace.h"
#include "slicer/params/CSV.h"
#include "slicer/params/SlicerParams.h"
#include "slicer/polygon/RasterLineFill.h"

#include <algorithm>
#include <cmath>

namespace {
int nearest(float x) { return int(std::lround(x)); }

// Grows the mask by margin (a multiple of 32) on every side; the new border is set or clear.
void enlarge(Plane1& mask, int margin, bool set) { mask.inflate(margin, set ? 255 : 0); }

// Refuses, naming the setting that asked for it, a first-layer raster grown by about margin pixels on every
// side that would be beyond the plane limit (the margin is checked before it is rounded to whole pixels).
// The grown mask is traced on an 8-bit raster of its size, so that raster is the one to fit.
void checkFirstLayerMargin(const V2i& planeSize, double margin, const QString& askedBy)
{
    const double w = planeSize.x + 2 * (margin + 32), h = planeSize.y + 2 * (margin + 32);
    const double limit = double(maxPlaneBytes);
    if (margin >= 0 && w <= limit && h <= limit && planeSizeAllowed(qint64(w), qint64(h), 8))
        return;
    raiseError(QString("%1 needs a first-layer raster of %2 x %3 pixels, beyond the limit of %4 bytes")
                   .arg(askedBy, QString::number(w, 'g', 12), QString::number(h, 'g', 12))
                   .arg(maxPlaneBytes));
}

QString settingText(const char* name, float value) { return QString("%1 %2 mm").arg(name).arg(double(value)); }

// Closed outlines of the set regions of the mask, traced on its 0/255 raster.
PolyLines traceMask(const Plane1& mask, SegType type, float tol)
{
    Plane8 raster(mask.width, mask.height);
    const int n = mask.width * mask.height;
    for (int i = 0; i < n; ++i)
        raster.data[i] = (mask.data[i >> 3] >> (i & 7)) & 1 ? 255 : 0;
    Plane8 minimap = mask.makeMinimap();
    // An outline that runs exactly along a block border lies between a full and an empty block, neither
    // of which the tracer searches; without a seed of its own such a ring came out in open pieces. Blocks
    // next to a block of the other kind are searched as well.
    const Plane8 blocks = minimap;
    const int bw = blocks.width, bh = blocks.height;
    for (int y = 0; y < bh; ++y)
        for (int x = 0; x < bw; ++x) {
            const unsigned char v = blocks.data[y * bw + x];
            if (v == 128)
                continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < bw && ny < bh && blocks.data[ny * bw + nx] != v)
                        minimap.data[y * bw + x] = 128;
                }
        }
    Plane1 visited;
    return contourDetect3(raster, minimap, visited, type, tol);
}

// Grows the set region by n steps alternating the 3x3 and the 4-neighbour step (3x3 first).
Plane1 growAlternating(Plane1& mask, int n) { return n > 0 ? mask.offseted(n, 'O', 'o') : mask; }

void shift(PolyLines& lines, float d)
{
    for (PolyLine& pl : lines) {
        for (V2f& q : pl.p)
            q -= V2f(d, d);
        pl.invalidateIntersectData();
    }
}
} // namespace

void Slicer::makeBrimSkirtRaft(const Seg2fVect& pillarSegs)
{
    const SlicerParams& p = *params;
    if (p.SkirtEnable)
        makeSkirt(p.SkirtOffset / p.ExtrusionWidth, p.SkirtMinLength, float(p.SkirtMinCount), false, pillarSegs);
    else if (p.BrimEnable)
        makeSkirt(0.5f, 1.0f, float(p.BrimCount), true, pillarSegs);
    else if (p.RaftEnable)
        makeRaft(pillarSegs);
}

void Slicer::getSupportOutLine(const Seg2fVect& extra, Plane8& out) const
{
    Seg2fVect segs;
    for (int b : project->printedSupportBars()) {
        const SceneSupportBar& bar = project->supportBars[b];
        if (bar.end1.y > 0.01f)
            continue;
        V2f c[4];
        for (int k = 0; k < 4; ++k)
            c[k] = V2f(bar.footCorners[k].x, bar.footCorners[k].z);
        for (int k = 0; k < 4; ++k)
            segs.append(Seg2f(c[k], c[(k + 3) % 4]));
    }
    segs.append(extra);
    out.alloc(planeSize);
    Plane1 work;
    out.fromSegs3(segs, planeBox, work, true, false);
}

int Slicer::rasterizeFirstPrintedLayer(Plane1& layer, bool skipEmpty, QVector<Seg2fVect>* sliced)
{
    const Layers& stack = project->layerStack;
    const int top = std::min(skipEmpty ? layerCount : 1, stack.count());
    for (int i = 0;; ++i) {
        if (sliced && i < stack.count())
            sliced->append(stack.layers[i].segs);
        layer = rasterizeLayer(i);
        const bool material
            = std::any_of(plane.data, plane.data + plane.size, [](unsigned char v) { return v >= 128; });
        const bool supports
            = i < top && !(stack.layers[i].supportSegs.isEmpty() && stack.layers[i].supportTouchSegs.isEmpty());
        // A layer without contours above ends the search (a merge keeps none above the first layer that prints).
        if (material || supports || i + 1 >= top || stack.layers[i + 1].segs.isEmpty())
            return i;
    }
}

void Slicer::findFirstPrintedLayer()
{
    QVector<Seg2fVect> sliced;
    const int repairs = outlineRepairCount;
    Plane1 first;
    firstPrintedLayer = rasterizeFirstPrintedLayer(first, true, &sliced);
    // The layer tasks get the contours as sliced, as without a raft.
    outlineRepairCount = repairs;
    for (int i = 0; i < sliced.count(); ++i)
        project->layerStack.layers[i].segs = std::move(sliced[i]);
}

int Slicer::firstLayerMasks(const Seg2fVect& pillarSegs, int margin, Plane1& cover, Plane1& layer, bool skipEmpty)
{
    Plane8 cover8;
    getSupportOutLine(pillarSegs, cover8);
    cover.fromPlane8(cover8, 128, false);
    const int first = rasterizeFirstPrintedLayer(layer, skipEmpty);
    enlarge(cover, margin, false);
    enlarge(layer, margin, true);
    return first;
}

void Slicer::makeSkirt(float offsetInWidths, float minLength, float minCount, bool brim, const Seg2fVect& pillarSegs)
{
    if (project->layerStack.count() == 0)
        return;
    const int s = nearest(widthInPixels);
    checkFirstLayerMargin(planeSize, double(offsetInWidths) * widthInPixels * 0.5 + 20.0 * s,
        brim ? QString("the brim") : settingText("SkirtOffset", params->SkirtOffset));
    const int o = nearest(offsetInWidths * widthInPixels * 0.5f);
    const int m = alignUp(o + 20 * s, 32);

    Plane1 S, E;
    firstLayerMasks(pillarSegs, m, S, E, false);
    E = E.offseted(o, 'a', 0);
    Plane1::bitwiseOp(BitwiseOrNot, &S, &E);
    S = growAlternating(S, o);

    Plane1 R = S;
    pathStart = V2f(0, 0);
    minLength /= pixelSize;
    const float tol = widthInPixels * widthInPixels * 0.2f;
    for (int u = 0; u < 20; ++u) {
        PolyLines contours = traceMask(R, SegType::Skirt, tol);
        if (u == 0) {
            if (contours.isEmpty() || contours[0].count() == 0)
                return;
            pathStart = contours[0].p[0];
        }
        optimizeToolPath(*params, widthInPixels, skirtLines, contours, false, lpAny, pathStart);
        if (u == 0 && !skirtLines.isEmpty())
            skirtLines.erase(skirtLines.begin());
        if (minCount > float(u)) {
            minLength = std::max(minLength, skirtLines.len());
        } else if (skirtLines.truncate(minLength)) {
            break;
        }
        R = R.offseted(s, 'o', 0);
    }
    if (!skirtLines.isEmpty()) {
        const PolyLine& last = skirtLines.back();
        pathStart = last.count() > 0 ? last.p[last.count() - 1] : V2f(0, 0);
    }
    shift(skirtLines, float(m));
    pathStart -= V2f(float(m), float(m));
    if (brim)
        std::reverse(skirtLines.begin(), skirtLines.end());
}

RaftRowFill raftRowFill(const CSV& table, int row)
{
    RaftRowFill r;
    r.density = std::clamp(table.cellFloat(row, "FillDensity", 0.1f), 0.001f, 1.0f);
    r.angle = int(table.cellFloat(row, "Angle", 0));
    return r;
}

float Slicer::calcZBase() const
{
    const CSV table(params->RaftConfig, ";");
    float z = 0;
    for (int j = 0; j < table.rows.count(); ++j) {
        const int type = table.cellInt(j, "Type", 0);
        // A raft only under supports is built at the profile's layer height, whatever the table says; the
        // per-head jobs of a two-head print must see the raft the merge builds, or support layers vanish.
        if (type >= 0 && type <= 3)
            z += params->RaftOnlyUnderSupport ? params->LayerHeight : table.cellFloat(j, "LayerHeight", 0);
    }
    return z;
}

void Slicer::makeRaft(const Seg2fVect& pillarSegs)
{
    if (project->layerStack.count() == 0)
        return;
    const SlicerParams& p = *params;
    const float w = widthInPixels;
    const int s = nearest(w);
    checkFirstLayerMargin(
        planeSize, double(p.RaftOffset) / p.ExtrusionWidth * w - w + 10.0 * s, settingText("RaftOffset", p.RaftOffset));
    const int g = nearest(p.RaftOffset / p.ExtrusionWidth * w - w);
    const int m = alignUp(g + 10 * s, 32);
    const int clearance = nearest(3 * w);
    const int inset = nearest(2 * w);

    Plane1 S, E;
    const int aidLayer = firstLayerMasks(pillarSegs, m, S, E, true);
    E = E.offseted(s, 'a', 0);
    if (!p.RaftOnlyUnderSupport)
        Plane1::bitwiseOp(BitwiseOrNot, &S, &E);
    S = growAlternating(S, g);
    // Keeps the raft away from material: S AND NOT (grown material).
    auto keepAwayFrom = [&](Plane1& mask, Plane1& empty) {
        Plane1 material = empty.inverted();
        Plane1 grown = growAlternating(material, clearance);
        Plane1 keep = grown.inverted();
        Plane1::bitwiseOp(BitwiseAnd, &mask, &keep);
    };
    if (p.RaftOnlyUnderSupport)
        keepAwayFrom(S, E);

    Plane1 outside = S.inverted();
    Plane1 F = growAlternating(outside, inset).inverted();

    PolyLines P;
    PolyLines outline = traceMask(S, SegType::Raft, w * w);
    optimizeToolPath(p, w, P, outline, false, lpAny, pathStart);
    if (P.isEmpty() || P.back().count() == 0)
        pathStart = V2f(0, 0);
    else
        pathStart = P.back().p[P.back().count() - 1];

    if (!p.RaftEnable)
        return;
    const CSV table(p.RaftConfig, ";");
    const int rowCount = table.rows.count();
    raftLayerCount = rowCount;
    scripter.raftLayerCnt = rowCount;
    for (int j = 0; j < rowCount; ++j) {
        if (j > 0)
            P.clear();
        Plane1 Ej = rasterizeLayer(aidLayer + j);
        enlarge(Ej, m, true);
        const int type = table.cellInt(j, "Type", 0);
        if (type < 0 || type > 3)
            continue;
        float h = table.cellFloat(j, "LayerHeight", 0);
        const float extrusionAdjust = table.cellFloat(j, "ExtrusionAdjust", 0);
        const float raftSpeed = table.cellFloat(j, "RaftSpeed", 0);
        SlicerParams rowParams = p;
        if (p.RaftOnlyUnderSupport) {
            h = p.LayerHeight;
            keepAwayFrom(S, Ej);
        } else {
            rowParams.LayerHeight = h;
        }
        if (type > 0) {
            const RaftRowFill rf = raftRowFill(table, j);
            PolyLines fill;
            lineFill_Infill(
                fill, w, j == 0 ? F : S, SegType::Raft, w / rf.density, float(rf.angle), type, 2 * w, 1, 1.0f);
            optimizeToolPath(p, w, P, fill, true, lpAny, pathStart);
        }
        shift(P, float(m));
        scripter.raftHeight = zBase + h;
        currentHead = ((p.RaftHead + 1) % 2);
        P.cleanTravels(true);
        const bool anyDrawn
            = std::any_of(P.begin(), P.end(), [](const PolyLine& pl) { return pl.segType != SegType::Travel; });
        if (anyDrawn) {
            P.removeStartingTravels();
            P.removeEndingTravels();
            for (PolyLine& pl : P)
                pl.head = p.RaftHead;
        }
        GCodeJob job = gcodeJobOf(*this);
        float z = 0;
        TarnDynamicArray<V2f> scratch;
        const QByteArray text = makeGCodeLayer(rowParams, 0, layerCount, P, job, zBase, j, rowCount,
            p.RaiseFirstObjectLayer, 0, &gcodePos, &scripter, z, layerZ, scratch, extrusionAdjust, raftSpeed);
        currentHead = job.currentHead;
        raftGCode.append({z, "\r\n" + text + "\r\n"});
        zBase += h;
    }
}
