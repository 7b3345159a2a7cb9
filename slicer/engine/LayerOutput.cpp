#include "slicer/engine/LayerOutput.h"

#include "slicer/engine/SliceScene.h"
#include "slicer/engine/Slicer.h"
#include "slicer/gcodegen/GCodeLayer.h"
#include "slicer/gcodegen/LayerOrder.h"
#include "slicer/gcodegen/StartEndBlocks.h"
#include "slicer/gcodegen/ToolPathOrder.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"

#include <cmath>

namespace {
const QByteArray crlf("\r\n");

// Ordering of a layer's (or one head's) paths into a tool path from the job's path start.
PolyLines orderPaths(Slicer& job, QList<Island>& islands, PolyLines& paths)
{
    const float join = 1.5f * job.minSupportBarThickness / job.planeScale;
    return optimizeLayer(*job.params, job.widthInPixels, islands, paths, job.pathStart, join);
}

// The layer's text stays with the job to its end: without the room the writer reserved for it (a tenth
// more than the layer before, or a doubling when that did not suffice).
void keepText(Slicer::LayerBuffers& buffers, QByteArray& text)
{
    text.squeeze();
    buffers.gcode = std::move(text);
}

// Runs the layer writer on the job's state; currentHead, gcodePos and wallEnds come back at the layer's end.
QByteArray writeLayer(Slicer& job, int layer, PolyLines& w, TarnDynamicArray<V2f>& headPrepPoints, float& z)
{
    GCodeJob gj = gcodeJobOf(job);
    gj.wallEnds = &job.wallEnds;
    const int reserve = int(std::lround(1.1 * job.lastGCodeSize));
    QByteArray text = makeGCodeLayer(*job.params, layer, job.layerCount, w, gj, job.zBase, -1, job.raftLayerCount,
        job.params->RaiseFirstObjectLayer, reserve, &job.gcodePos, &job.scripter, z, job.layerZ, headPrepPoints, 1.0f,
        1.0f);
    job.currentHead = gj.currentHead;
    return text;
}

// A layer without paths gets no text of its own, except layer 0: its opening lines (units, absolute
// positions, the first layer's fan and temperature) belong to every print, and the raft goes in front of it.
bool writesText(const PolyLines& w, int layer) { return layer == 0 || !w.empty(); }

// Raft layers whose height the layer has reached go in front of its text, each exactly once. A layer
// without text of its own (no printed height) takes none: they wait for the next object layer.
void prependRaftLayers(Slicer& job, QByteArray& text, bool hasZ, float z)
{
    if (!hasZ)
        return;
    QByteArray front;
    while (!job.raftGCode.isEmpty() && job.raftGCode.first().first <= z) {
        front += job.raftGCode.first().second + crlf;
        job.raftGCode.removeFirst();
    }
    if (!front.isEmpty())
        text.prepend(front);
}

void addBlocks(Slicer& job, QByteArray& text, int layer)
{
    const bool head0 = job.headUsed[0], head1 = job.headUsed[1];
    if (layer == 0) {
        text = jobHeader(job, head0, head1) + crlf + text;
        job.heated = HeatersSet();
    }
    const bool last = layer == job.layerCount - 1;
    if (last) {
        // Raft layers no object layer reached still belong to the print, below the end block.
        for (const auto& r : job.raftGCode)
            text += crlf + r.second;
        job.raftGCode.clear();
    }
    // The end block switches off whatever any line of the file heated, whoever wrote it.
    job.heated.scan(text);
    if (last)
        text += crlf + jobFooter(job, head0, head1) + crlf;
}

int lastPathLayer(const Layers* stack)
{
    if (!stack)
        return -1;
    for (int i = stack->count() - 1; i >= 0; --i)
        if (!stack->layers[i].polyLines.empty())
            return i;
    return -1;
}

// Which heads print in the job, from the mode and the settings alone, so that no layer's content (an empty
// layer 0, the head that happened to end it) decides it. stacks: the per-head stacks of a merge, else null.
void decideHeadsUsed(Slicer& job, const QVector<Layers*>* stacks)
{
    const SlicerParams& P = *job.params;
    const PrinterPreset& R = *job.preset;
    bool* used = job.headUsed;
    auto raftHead = [&P](int h) { return P.RaftEnable && P.RaftHead == h; };
    used[0] = true;
    used[1] = R.dualExtruder && R.dualMode != 4; // backup mode prints with head 0, the printer hands over
    if (!used[1] || job.maxDualHeadChange >= 0)
        return;
    if (stacks) {
        // A head prints when its stack has paths or it lays the raft; skirt, brim and pillar go to a head that
        // prints.
        for (int h = 0; h < 2; ++h)
            used[h] = lastPathLayer(h < stacks->count() ? (*stacks)[h] : nullptr) >= 0 || raftHead(h);
    } else if (R.dualMode == 1) {
        // Without supports the models' head prints, and the raft's; skirt and brim go to a head that prints.
        for (int h = 0; h < 2; ++h)
            used[h] = h != P.DualHeadSupportHead || raftHead(h);
    }
}

// Up to the last head change, a layer on which only one head printed gets the other head's pillar
// (not with head-change strategy 2), and one on which neither printed gets both.
void appendLayerPillars(Slicer& job, PolyLines& w, int layer, int maxChange, int pillarCount)
{
    if (layer > maxChange)
        return;
    if (pillarCount == 1) {
        if (job.params->HeadChangeStrategy != 2)
            job.appendPillar(w, layer, job.currentHead == 0 ? 1 : 0, false);
    } else if (pillarCount == 0 && job.currentHead >= 0) { // a layer 0 without paths has no head to print one
        job.appendPillar(w, layer, job.currentHead, true);
    }
}

bool hasSupportContours(const Layer& l) { return !l.supportSegs.isEmpty() || !l.supportTouchSegs.isEmpty(); }

// Whether head h lays the skirt or brim on layer 0, printed[] telling which heads print there: the aid's own head,
// or, when that head prints nothing on the layer, the head that prints it first, so the aid is never left out.
bool laysFirstLayerAid(const SlicerParams& P, int h, const bool printed[2])
{
    auto own = [&P](int head) { return (P.BrimEnable && head == P.BrimHead) || (P.SkirtEnable && head == P.SkirtHead); };
    return own(h) || !((printed[0] && own(0)) || (printed[1] && own(1)));
}
} // namespace

void insertHeadPrepPos(const Slicer& job, PolyLines& lines, TarnDynamicArray<V2f>& points)
{
    const SlicerParams& p = *job.params;
    if (!p.HeadPreparationEnabled)
        return;
    const V2f pt = lines.insertHeadPrepPoint(p.HeadPreparationExtrusion / 10, p.DrawSpeed);
    if (!(pt == V2f(0, 0)))
        points.append(pt);
}

GCodeJob gcodeJobOf(const Slicer& job)
{
    GCodeJob gj;
    gj.printer = job.preset;
    gj.currentHead = job.currentHead;
    gj.headUsed[0] = job.headUsed[0];
    gj.headUsed[1] = job.headUsed[1];
    gj.pixelSize = job.planeScale;
    gj.rasterOrigin = job.planeOrigin;
    gj.slicingBaseHeight = job.project->layerStack.bottom;
    return gj;
}

QByteArray jobHeader(const Slicer& job, bool head0, bool head1)
{
    return gcodeHeader(*job.params, *job.preset, head0, head1);
}

QByteArray jobFooter(const Slicer& job, bool head0, bool head1)
{
    return gcodeFooter(job.userParams ? *job.userParams : *job.params, *job.preset, head0, head1, job.heated);
}

void TaskMergedOutput::appendBrimSkirt(PolyLines& target, int head, PolyLines& source)
{
    while (!source.empty()) {
        PolyLine pl = std::move(source.front());
        source.pop_front();
        if (pl.count() < 2)
            continue;
        pl.head = head;
        target.push_back(std::move(pl));
    }
}

void TaskMergedOutput::appendHalfSkirt(PolyLines& target, int head, bool half, PolyLines& source)
{
    if (!half) {
        appendBrimSkirt(target, head, source);
        return;
    }
    const float H = 0.5f * source.len();
    float A = 0;
    while (!source.empty() && A + source.front().len() < H) {
        PolyLine pl = std::move(source.front());
        source.pop_front();
        A += pl.len();
        if (pl.count() < 2)
            continue;
        pl.head = head;
        pl.segType = SegType::Skirt;
        target.push_back(std::move(pl));
    }
    if (source.empty() || source.front().count() == 0)
        return;
    PolyLine& front = source.front();
    PolyLine part;
    part.segType = SegType::Skirt;
    part.head = head;
    int taken = 1;
    part.p.append(front.p[0]);
    while (A < H && taken < front.count()) {
        const V2f d = front.p[taken] - part.p.back();
        A += std::sqrt(d.x * d.x + d.y * d.y);
        part.p.append(front.p[taken]);
        ++taken;
    }
    front.p.erase(front.p.begin(), front.p.begin() + taken);
    if (front.hasWidths())
        front.w.erase(front.w.begin(), front.w.begin() + std::min<int>(taken, int(front.w.size())));
    front.invalidateIntersectData();
    if (front.count() == 0)
        source.pop_front();
    if (part.count() >= 2)
        target.push_back(std::move(part));
}

void outputLayer(Slicer& job, int L)
{
    const SlicerParams& P = *job.params;
    const PrinterPreset& R = *job.preset;
    Slicer::LayerBuffers* B = job.LB(L);
    if (L >= job.project->layerStack.count())
        return; // a job without a sectioned stack has nothing to write
    Layer& layer = job.project->layerStack.layers[L];

    if (L == 0)
        job.currentHead = -1;
    const int H0 = job.currentHead;
    PolyLines W;
    TarnDynamicArray<V2f> headPrepPoints;
    int& maxChange = job.maxDualHeadChange;

    if (L == 0)
        maxChange = 0; // only support mode changes it, each job afresh
    if (R.dualExtruder && R.dualMode == 1) {
        const Layers& stack = job.project->layerStack;
        if (L == 0) {
            maxChange = -1;
            if (P.DualHeadSupportStrategy == 0 || P.DualHeadSupportStrategy == 1)
                for (int i = stack.count() - 1; i >= 0; --i)
                    if (hasSupportContours(stack.layers[i])) {
                        maxChange = i;
                        break;
                    }
        }
        const bool reverse = P.HeadChangeStrategy == 1 || (P.HeadChangeStrategy == 2 && job.currentHead == 1);
        const int order[2] = {reverse ? 1 : 0, reverse ? 0 : 1};
        int pillarCount = 0;
        const bool past = maxChange < L;
        bool printed[2] = {false, false};
        if (L == 0 && !job.skirtLines.empty())
            for (int h : order)
                printed[h] = !B->paths.getHeadPolylines(h).empty();
        for (int h : order) {
            PolyLines hp = B->paths.getHeadPolylines(h);
            if (hp.empty())
                continue;
            Layer hl = layer.getHeadLayer(h);
            if (h != job.currentHead) {
                const int old = job.currentHead;
                job.currentHead = h;
                insertHeadPrepPos(job, W, headPrepPoints);
                if (L == 0 && !job.skirtLines.empty() && laysFirstLayerAid(P, h, printed))
                    TaskMergedOutput::appendBrimSkirt(W, h, job.skirtLines);
                // Ordering of the new head's paths starts where that head waits.
                job.pathStart.x = (R.getParkingX(h) - job.planeOrigin.x) / job.planeScale;
                if (old != -1 || (P.HeadChangeStrategy != 2 && !past)) {
                    job.appendPillar(W, L, h, false);
                    ++pillarCount;
                }
            }
            job.currentHead = h;
            PolyLines ordered = orderPaths(job, hl.islands, hp);
            for (PolyLine& pl : ordered)
                W.push_back(std::move(pl));
        }
        appendLayerPillars(job, W, L, maxChange, pillarCount);
        if (P.HeadChangeStrategy != 2 && L + 1 < job.layerCount && L + 1 < stack.count()) {
            const Layer& next = stack.layers[L + 1];
            const bool supportHead = job.currentHead == P.DualHeadSupportHead;
            // The loop task of the next layer has emptied its contours by now; its buffer remembers them.
            const bool nextHasModel = !next.segs.isEmpty() || job.LB(L + 1)->hadModelSegs;
            if ((hasSupportContours(next) && !supportHead) || (nextHasModel && supportHead))
                insertHeadPrepPos(job, W, headPrepPoints);
        }
    } else {
        W = job.skirtLines;
        job.skirtLines.clear();
        PolyLines ordered = orderPaths(job, layer.islands, B->paths);
        for (PolyLine& pl : ordered)
            W.push_back(std::move(pl));
    }

    job.currentHead = H0;
    if (L == 0)
        decideHeadsUsed(job, nullptr);
    if (L == 0 && !W.empty() && W.front().segType == SegType::Travel)
        W.pop_front();
    optimizeHShellZigZag(W, job.widthInPixels * P.HShellZigZagOptimization, P.HShellMicroTravels);
    for (const auto& r : job.raftGCode)
        if (r.first <= job.zBase)
            job.currentHead = P.RaftHead;

    float z = 0;
    QByteArray text;
    const bool written = writesText(W, L);
    if (written)
        text = writeLayer(job, L, W, headPrepPoints, z);
    job.lastGCodeSize = text.size();
    layer.polyLines = std::move(W); // W is done with: the layer keeps it for a merge
    prependRaftLayers(job, text, written, z);
    addBlocks(job, text, L);
    keepText(*B, text);

    layer.islands.clear();
    if (layer.index > job.firstPrintedLayer)
        layer.segs.clear();
    if (layer.index != 0) {
        layer.supportSegs.clear();
        layer.supportTouchSegs.clear();
    }
    B->paths.clear();
}

void outputMergedLayer(Slicer& job, const QVector<Layers*>& stacks, int L)
{
    const SlicerParams& P = *job.params;
    Slicer::LayerBuffers* B = job.LB(L);
    auto stackOf = [&](int h) -> Layers* { return h < stacks.count() ? stacks[h] : nullptr; };
    int& maxChange = job.maxDualHeadChange;

    if (L == 0)
        job.currentHead = -1;
    for (const auto& r : job.raftGCode)
        if (r.first <= job.zBase)
            job.currentHead = P.RaftHead;
    const int H0 = job.currentHead;
    PolyLines W;
    TarnDynamicArray<V2f> headPrepPoints;

    const bool reverse = P.HeadChangeStrategy == 1 || (P.HeadChangeStrategy == 2 && job.currentHead == 1);
    const int order[2] = {reverse ? 1 : 0, reverse ? 0 : 1};
    if (L == 0) {
        maxChange = std::min(lastPathLayer(stackOf(0)), lastPathLayer(stackOf(1)));
        decideHeadsUsed(job, &stacks);
    }
    int pillarCount = 0;
    const bool past = maxChange < L;
    bool printed[2] = {false, false};
    for (int h : order)
        if (Layers* stack = stackOf(h); L == 0 && stack && L < stack->count())
            printed[h] = !stack->layers[L].polyLines.empty();

    for (int h : order) {
        Layers* stack = stackOf(h);
        if (!stack || L >= stack->count())
            continue;
        Layer& G = stack->layers[L];
        G.setHead(h);
        if (G.polyLines.empty())
            continue;
        if (h != job.currentHead) {
            const int old = job.currentHead;
            job.currentHead = h;
            if (old != -1) {
                G.polyLines.removeStartingTravels();
                G.polyLines.removeEndingTravels();
            }
            insertHeadPrepPos(job, W, headPrepPoints);
            if (L == 0 && !job.skirtLines.empty() && laysFirstLayerAid(P, h, printed))
                TaskMergedOutput::appendBrimSkirt(W, h, job.skirtLines);
            if (old != -1 || (P.HeadChangeStrategy != 2 && !past)) {
                job.appendPillar(W, L, h, false);
                ++pillarCount;
            }
        }
        for (const PolyLine& pl : G.polyLines)
            W.push_back(pl);
    }
    appendLayerPillars(job, W, L, maxChange, pillarCount);
    if (P.HeadChangeStrategy != 2 && L + 1 < job.layerCount) {
        const Layers* other = stackOf(job.currentHead == 0 ? 1 : 0);
        if (other && L + 1 < other->count() && !other->layers[L + 1].polyLines.empty())
            insertHeadPrepPos(job, W, headPrepPoints);
    }
    job.currentHead = H0;

    float z = 0;
    QByteArray text;
    const bool written = writesText(W, L);
    if (written)
        text = writeLayer(job, L, W, headPrepPoints, z);
    job.lastGCodeSize = text.size();
    prependRaftLayers(job, text, written, z);
    addBlocks(job, text, L);
    keepText(*B, text);
}
