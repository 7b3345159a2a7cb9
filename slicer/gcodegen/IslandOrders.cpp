/*
 * Puts the loops, shells and infill of each island into drawing order and hands them to
 * optimizeToolPath in that order. For each island a short-lived IslandDrawer takes its fills out
 * of the shared list, opens the loops, then runs a perimeter pass and a fill pass, whichever the
 * order code puts first. Both passes draw from the same working lists, levels, A and B, so what
 * one takes is gone for the other. generateIslandPaths then trims the travels, collects one pseudo
 * line per island and sets the heads for support mode.
 */
#include "slicer/gcodegen/IslandOrders.h"

#include "slicer/gcodegen/KOpt.h"
#include "slicer/gcodegen/Perimeters.h"
#include "slicer/gcodegen/ToolPathOrder.h"
#include "slicer/geometry/Island.h"
#include "slicer/params/IslandOrderOptions.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"

namespace {

// Concentric shell rings carry no level number of their own (it stays at its default), so they join
// the innermost loop level, or a level of their own when the island has no loops.
constexpr int concentricRingLevelNumber = -1;

V2f firstPoint(const PolyLine& pl) { return pl.p.empty() ? V2f() : pl.p.front(); }
V2f lastPoint(const PolyLine& pl) { return pl.p.empty() ? V2f() : pl.p.back(); }

void moveAllTo(PolyLines& from, PolyLines& to)
{
    for (PolyLine& pl : from)
        to.append(std::move(pl));
    from.clear();
}

PolyLine takeAt(PolyLines& list, int index)
{
    PolyLine pl = std::move(list[index]);
    list.erase(list.begin() + index);
    return pl;
}

class IslandDrawer
{
public:
    IslandDrawer(const IslandDrawJob& job, PolyLines& paths, Island& island, V2f& headPos)
        : P(*job.params)
        , job(job)
        , w(job.w)
        , paths(paths)
        , island(island)
        , headPos(headPos)
        , obstacles(&island.loopLevels)
    {
        for (int i = 0; i < 5; ++i)
            code[i] = islandOrderCodeIs(P, i, i == 4 ? 'w' : '1');
    }

    void run(PolyLines& fills);

private:
    const SlicerParams& P;
    const IslandDrawJob& job;
    const float w;
    PolyLines& paths;
    Island& island;
    V2f& headPos;
    const QVector<PolyLines>* obstacles;
    // 0: perimeters before fills; 1: levels from 0 upwards; 2: inner levels drawn with the fills;
    // 3: with 2, also all but one loop of level 0; 4: warm-up wanted before level 0. A code too
    // short for a position leaves its flag false.
    bool code[5] = {};
    QVector<PolyLines> levels;
    PolyLines A; // shells, hairs, and the loops or holes drawn with the fills
    PolyLines B; // infill

    bool drawOne(PolyLines& src, bool allowEnd, LoopPreference pref, const V2f* start)
    {
        return optimizeToolPath(P, w, paths, src, allowEnd, pref, headPos, true, obstacles, start);
    }
    bool drawAlone(PolyLine pl, bool allowEnd, const V2f* start)
    {
        PolyLines one;
        one.append(std::move(pl));
        return drawOne(one, allowEnd, lpAny, start);
    }
    void sortFills(PolyLines& fills);
    void perimeterPass();
    bool warmUp(int n, int& lastWarmupLevel, bool& warmupShort);
    void fillPass();
};

// Only the first point decides whether a fill belongs to the island. Lines left over, empty ones
// included, stay in fills in their old order, as push_front undoes the backward walk.
void IslandDrawer::sortFills(PolyLines& fills)
{
    PolyLines kept;
    for (int i = fills.count() - 1; i >= 0; --i) {
        PolyLine& pl = fills[i];
        if (pl.count() < 1 || !island.pointInsideIsland(pl.p[0])) {
            kept.push_front(std::move(pl));
            continue;
        }
        if (pl.segType == SegType::HShell || pl.segType == SegType::InnerHair)
            A.append(std::move(pl));
        else if (pl.segType == SegType::Infill)
            B.append(std::move(pl));
    }
    fills = std::move(kept);
}

void IslandDrawer::run(PolyLines& fills)
{
    levels = island.loopLevels;
    const int N = levels.size();
    sortFills(fills);

    if (N > 0)
        for (PolyLine& pl : levels[0])
            pl.unClose();

    if (P.HShellType == 1) {
        for (int i = A.count() - 1; i >= 0; --i) {
            if (!A[i].closed)
                continue;
            // With three loop levels the rings join level 2, with one they get a level 1 of their
            // own. With none the result is -1 and they stay in A.
            const int level = N == 1 ? 1 : N + concentricRingLevelNumber;
            if (level < 0)
                continue;
            while (levels.size() <= level)
                levels.append(PolyLines());
            levels[level].append(takeAt(A, i));
        }
    }

    openLoops(levels, w);
    // A ring level added past N has been through openLoops by now. Its lines go back to A for the
    // fill pass, and the perimeter pass sees the island's own levels alone.
    for (int L = N; L < levels.size(); ++L)
        moveAllTo(levels[L], A);
    levels.resize(N);

    if (N > 0) {
        const float wipe = P.LeadOutWipe ? 2 * P.LeadOutLen * w : 0.0f;
        for (PolyLine& pl : levels[0])
            pl.makeLeadInOut(P.PerimeterGap * w, P.LeadInLen * w, P.LeadOutLen * w, wipe, float(P.LeadInOutAngle),
                pl.hole, &island, 0.5f * w);
    }

    if (code[2]) {
        for (int L = 1; L < levels.size(); ++L)
            moveAllTo(levels[L], A);
        if (code[3] && N > 0)
            while (levels[0].count() > 1) {
                A.append(std::move(levels[0].back()));
                levels[0].pop_back();
            }
    }

    if (code[0]) {
        perimeterPass();
        fillPass();
    } else {
        fillPass();
        perimeterPass();
    }
}

// Goes round all levels until a full round draws nothing. This relies on optimizeToolPath
// returning false once src has nothing left to draw.
void IslandDrawer::perimeterPass()
{
    const int n = levels.size();
    if (n == 0)
        return;
    const bool warmupWanted = code[4] && P.WarmupFillEnabled && P.WarmupFillLen > 0;
    for (bool drawn = true; drawn;) {
        drawn = false;
        int lastWarmupLevel = -1;
        bool warmupShort = false;
        for (int i = 0; i < n; ++i) {
            const int L = code[1] ? i : n - 1 - i;
            if (warmupWanted && L == 0)
                drawn |= warmUp(n, lastWarmupLevel, warmupShort);
            if (L == 0 && warmupShort) {
                warmupShort = false;
                drawn |= drawOne(levels[L], false, lpHolesFirst, nullptr);
            } else if (!(L != 0 && L <= lastWarmupLevel)) {
                // Levels up to lastWarmupLevel have had their turn in this round's warm-up. With
                // four levels counted upwards and lastWarmupLevel 2, the round goes from level 0
                // straight to 3.
                drawn |= drawOne(levels[L], false, lpNonHolesFirst, nullptr);
            }
        }
    }
}

// Spends the warm-up length on fills chained outwards from the perimeter entry, then, if length is
// left, on one loop from each inner level in turn. When the fill pass ran first, A and B are empty
// and the loops alone serve.
bool IslandDrawer::warmUp(int n, int& lastWarmupLevel, bool& warmupShort)
{
    // Brought to the unit of pl.len(): a length of 5 at a pixelSize of 0.05 gives 100.
    float remaining = P.WarmupFillLen / job.pixelSize;
    int vertex = 0;
    const int e = levels[0].findNearestPolyLine(w, headPos, true, vertex, true, false);
    if (e < 0)
        return false;
    V2f entry = firstPoint(levels[0][e]);
    bool drawn = false;

    PolyLines warm;
    for (PolyLines* list : {&B, &A}) {
        while (remaining > 0) {
            bool reversed = false;
            const int idx = list->findNearestPolyLine_warmup(w, entry, 10 * w, reversed, remaining);
            if (idx < 0)
                break;
            PolyLine pl = takeAt(*list, idx);
            if (reversed)
                pl = pl.reversed();
            // The next fill is searched from the far end of this one, also across the change from
            // B to A.
            entry = lastPoint(pl);
            remaining -= pl.len();
            warm.append(std::move(pl));
        }
    }
    // Drawn backwards, each from its own last point: the warm-up runs back towards the perimeter entry.
    for (int k = warm.count() - 1; k >= 0; --k) {
        PolyLine pl = std::move(warm[k]);
        pl.reversible = true;
        const V2f start = lastPoint(pl);
        drawn |= drawAlone(std::move(pl), true, &start);
    }

    if (remaining > 0 && n >= 2) {
        for (int b = 1; b < n; ++b) {
            int v = 0;
            const int idx = levels[b].findNearestPolyLine(w, entry, true, v, false, false);
            if (idx < 0)
                continue;
            PolyLine pl = takeAt(levels[b], idx);
            const float len = pl.len();
            drawn |= drawAlone(std::move(pl), true, nullptr);
            remaining -= len;
            lastWarmupLevel = b;
            if (remaining <= 0)
                break;
        }
    }
    warmupShort = remaining > 0;
    return drawn;
}

void IslandDrawer::fillPass()
{
    if (A.isEmpty() && B.isEmpty())
        return;
    V2f anchor; // (0, 0): no anchor
    if (code[0]) {
        // Every perimeter may have been cleaned away: then there is nothing to start near.
        if (!paths.isEmpty())
            anchor = lastPoint(paths.back());
    } else if (!levels.isEmpty() && !levels.last().isEmpty()) {
        const PolyLines& from = code[1] ? levels[0] : levels.last();
        if (!from.isEmpty())
            anchor = firstPoint(from[0]);
    }
    // Each list is ordered by itself, then B is drawn before A, so infill comes before shells.
    // Each line goes out alone from its first point, which leaves optimizeToolPath no other line
    // to pick.
    kOpt(B, 32, 32, 0, anchor, code[0]);
    kOpt(A, 32, 32, 0, anchor, code[0]);
    moveAllTo(A, B);
    PolyLines all = std::move(B);
    B.clear();
    for (PolyLine& pl : all) {
        const V2f start = firstPoint(pl);
        drawAlone(std::move(pl), true, &start);
    }
}

} // namespace

bool islandOrderCodeIs(const SlicerParams& params, int pos, char ch)
{
    const QByteArray& code = findIslandOrderOption(params.OrderId).code;
    return pos >= 0 && pos < code.size() && code[pos] == ch;
}

void drawIsland(const IslandDrawJob& job, PolyLines& paths, Island& island, PolyLines& fills, V2f& headPos)
{
    IslandDrawer(job, paths, island, headPos).run(fills);
}

// fills shrinks from island to island: a line goes to the first island that contains its start,
// and what no island takes is left for the caller. Islands without a level 0 loop are skipped and
// take none.
PolyLines generateIslandPaths(const IslandDrawJob& job, QList<Island>& islands, PolyLines& fills)
{
    PolyLines result;
    for (Island& island : islands) {
        if (island.loopLevels.isEmpty() || island.loopLevels[0].isEmpty())
            continue;
        // Each island is planned from its own perimeter start, not from where the previous one ended.
        V2f head = firstPoint(island.loopLevels[0][0]);
        drawIsland(job, island.paths, island, fills, head);
        island.paths.removeStartingTravels();
        island.paths.removeEndingTravels();
        island.paths.setIslandRef(&island);
        island.paths.cleanTravels(true);
        result.append(island.pseudoPolyLine());
    }
    const PrinterPreset* printer = job.printer;
    if (printer && printer->dualExtruder && printer->dualMode == PrinterPreset::SupportMode) {
        // The islands get the head that does not print support: support on head 0 gives 1, any
        // other setting gives 0.
        const int head = job.params->DualHeadSupportHead == 0 ? 1 : 0;
        if (job.setLayerHead) {
            job.setLayerHead(head);
        } else {
            for (Island& island : islands) {
                if (island.outline)
                    island.outline->head = head;
                for (PolyLine& pl : island.paths)
                    pl.head = head;
            }
        }
        for (PolyLine& pl : result)
            pl.head = head;
    }
    return result;
}
