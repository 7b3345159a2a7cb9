#include "slicer/gcodegen/GCodeLayer.h"

#include "common/strnum.h"
#include "common/utils.h"
#include "slicer/gcodegen/GCodeLines.h"
#include "slicer/gcodegen/MoveWriter.h"
#include "slicer/gcodegen/Scripter.h"
#include "slicer/geometry/PolyLines.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kHeads = 10;
constexpr float kPi = 3.14159265f;
const V2f kUnknownPos(-9999, -9999);

QByteArray num(int v) { return QByteArray::number(v); }

bool neverSlowed(SegType t) { return t == SegType::Skirt || t == SegType::Raft || t == SegType::Pillar; }

// Per island (polylines without an island share the null key). Factor and head carry into a second
// pass; the times are measured anew in each.
struct IslandTimes
{
    bool registered = false;
    float factor = 1;
    int head = 0;
    float extrusion = 0;
    float travel = 0;
};

// An island as the layer writer tells it apart. The two heads' jobs of a two-object print write their
// layers apart and free their islands before the merge, so a pointer from one head's part may carry the
// address of the other's island: the head keeps the two apart. Lines outside any island share one key.
using IslandKey = std::pair<const Island*, int>;

IslandKey islandKey(const PolyLine& pl) { return {pl.island, pl.island ? pl.head : 0}; }

class IslandTable
{
public:
    IslandTimes& operator[](const PolyLine& pl)
    {
        const IslandKey key = islandKey(pl);
        auto it = index.constFind(key);
        if (it != index.constEnd())
            return entries[*it];
        index.insert(key, int(entries.size()));
        entries.emplace_back();
        return entries.back();
    }
    const IslandTimes* find(const PolyLine& pl) const
    {
        auto it = index.constFind(islandKey(pl));
        return it == index.constEnd() ? nullptr : &entries[*it];
    }
    void clearTimes()
    {
        for (IslandTimes& t : entries)
            t.extrusion = t.travel = 0;
    }
    std::vector<IslandTimes>& all() { return entries; }

private:
    QHash<IslandKey, int> index;
    std::vector<IslandTimes> entries; // in the order the islands were met
};

} // namespace

bool decideFarTravel(const PolyLine* previous, const PolyLine* polyline, const PolyLine* next,
    const SlicerParams& profile, float pixelSize)
{
    if (!previous)
        return true;
    const PolyLine* ref = polyline->segType == SegType::Travel ? next : polyline;
    auto lengthTest = [&] { return polyline->len() * pixelSize > profile.TravelMinDist; };
    // 0 never, 2 always, 1 by length; -1 leaves the decision to the next rule.
    auto rule = [&](int c) { return c == 0 ? 0 : c == 2 ? 1 : c == 1 ? (lengthTest() ? 1 : 0) : -1; };
    if (polyline->crossing || (ref && islandKey(*ref) != islandKey(*previous))) {
        int r = rule(profile.FarConditionCrossing);
        if (r >= 0)
            return r == 1;
    }
    if (polyline->routed) {
        int r = rule(profile.FarConditionAvoiding);
        if (r >= 0)
            return r == 1;
    }
    int c = ref && ref->segType == previous->segType ? profile.FarConditionSameTypes : profile.FarConditionDiffTypes;
    return c == 2 || (c == 1 && lengthTest());
}

QByteArray makeGCodeLayer(const SlicerParams& prof, int layerIndex, int layerCount, PolyLines& polylines, GCodeJob& job,
    float zBase, int raftIndex, int raftCount, float firstLayerRaise, int sizeHint, V2f* headPos, Scripter* script,
    float& zOut, const QVector<float>& layerHeights, TarnDynamicArray<V2f>& headPrepPoints, float extrusionFactor,
    float raftSpeed)
{
    const PrinterPreset& printer = *job.printer;
    for (const PolyLine& pl : polylines)
        if (pl.head < 0 || pl.head >= kHeads)
            raiseError(QStringLiteral("makeGCodeLayer() head index out of range: %1").arg(pl.head));

    MoveWriter mw(prof, sizeHint);
    mw.setCollected(prof.AccelEnable || prof.EarlyExtrusionEnable);
    if (layerIndex == 0)
        job.currentHead = -1;
    if (job.currentHead < -1 || job.currentHead >= kHeads)
        raiseError(QStringLiteral("makeGCodeLayer() head index out of range: %1").arg(job.currentHead));
    const int entryHead = job.currentHead;

    const float s = job.pixelSize;
    auto printerPos = [&](const V2f& p) {
        return V2f((p.x * s + job.rasterOrigin.x - (printer.originX - printer.width / 2)) * printer.widthDirection,
            (p.y * s + job.rasterOrigin.y - (printer.originY - printer.depth / 2)) * printer.depthDirection);
    };
    V2f hp = (!headPos || *headPos == V2f(0, 0)) ? kUnknownPos : printerPos(*headPos);
    if (headPos && !polylines.empty())
        *headPos = polylines.back().p.empty() ? V2f(0, 0) : polylines.back().p.back();

    // ---- Values of the whole call ----
    const bool isRaft = raftIndex >= 0;
    const int layerNumber = isRaft ? raftIndex - raftCount : layerIndex;
    const int fanLayer = layerNumber + raftCount;
    const bool firstLayer = layerIndex == 0 && (!isRaft || zBase == 0);
    const bool dual = printer.dualExtruder && (printer.dualMode == 0 || printer.dualMode == 1);
    const bool firstLayerTemp = firstLayer && prof.FirstLayerTemperature != 1.0f && (isRaft || raftCount == 0);
    // Parallel and mirror modes: head 1 draws beside head 0 without ever being selected.
    const bool copies = printer.dualExtruder && !dual && job.headUsed[1];
    // A head whose own temperature is off is never heated by the writer (the user heats it, or nobody).
    auto tempOn = [&](int head) { return head == 1 ? prof.Head2TempEnabled : prof.HeadTempEnabled; };
    // The first layer's temperature (with its wait) or the return to the working one after it; named: the line
    // says which head, where the layers select none (head 2 of the copy modes).
    auto firstLayerTempLine = [&](bool override, int head, bool named) -> QByteArray {
        const int working = head == 1 ? prof.Head2Temp : prof.HeadTemp;
        const QByteArray to = named ? " T" + num(head) : QByteArray();
        return override ? "M109 S" + num(int(std::lround(working * prof.FirstLayerTemperature))) + to
                + " ;set temp override (wait)\r\n"
                        : "M104 S" + num(working) + to + " ;set temp back (don't wait)\r\n";
    };
    LayerTops tops;
    tops.heights = &layerHeights;
    tops.onRaft = raftCount != 0 && !prof.RaftOnlyUnderSupport;
    tops.raftTop = zBase;
    tops.raise = firstLayerRaise;
    tops.adjust = prof.ZAdjust;
    const float entry = tops.height(layerIndex);
    const float z = isRaft ? zBase + prof.LayerHeight + prof.ZAdjust : tops.z(layerIndex);
    const float thickness = entry - (layerIndex == 0 ? job.slicingBaseHeight : tops.height(layerIndex - 1));
    const float extrusionMult = isRaft ? extrusionFactor : layerIndex == 0 ? prof.FirstLayerExtruderSpeedMult : 1.0f;
    const float radius = prof.FilamentDiameter / 2;
    auto ePerMmOf = [&](float laid) {
        return prof.ExtrusionWidth * laid / (kPi * radius * radius) * prof.ExtruderSpeedMult * extrusionMult;
    };
    const float ePerMm = ePerMmOf(thickness);
    const int travelFeed
        = int(std::lround(firstLayer ? prof.TravelSpeed * prof.FirstLayerTravelSpeed * 60 : prof.TravelSpeed * 60));
    const float travelSpeed = travelFeed / 60.0f;
    const float drawFeed = isRaft ? 60 * raftSpeed : firstLayer ? 60 * prof.FirstLayerDrawSpeed : 60 * prof.DrawSpeed;
    const float liftHeight = z + prof.TravelHeight;
    const VaseLayer vase = vaseLayer(prof, layerIndex, isRaft);
    const bool spiral = vase.spiral;
    // A spiral layer's paths climb as they go (SpiralClimb), each wall from where it ended in the layer below.
    const bool variableClimb = spiral && prof.variableLayerHeight();
    const SpiralClimb climb = spiral
        ? spiralClimb(tops, layerIndex, std::max(prof.HShellCntBottom, 1), variableClimb, z, prof.LayerHeight)
        : SpiralClimb();
    // Two line widths: a wall's end below lies that near the same wall above on any slope a spiral prints.
    if (vase.vase)
        joinVaseWalls(prof, layerIndex, spiral, polylines, job.wallEnds, 2 * prof.ExtrusionWidth / job.pixelSize);
    const int progress = raftCount + layerCount > 0
        ? int(std::floor(float(layerNumber + raftCount) / float(raftCount + layerCount) * 100))
        : 0;
    const int vFeed = mw.verticalFeed();
    const int rFeed = mw.retractFeed();

    float speedFactor[kHeads];
    std::fill(speedFactor, speedFactor + kHeads, 1.0f);
    IslandTable islands;

    // The script runs once: a second pass keeps its lines, so an action at a height (zPassed) is not lost.
    QByteArray scriptLines, scriptFooter;
    if (script) {
        script->evalLayerScript(layerNumber, z);
        scriptLines = joinScriptLines(*script);
        scriptFooter = joinScriptFooter(*script);
    }
    // A second pass writes the head-preparation lines again: it starts from the queue as it came in.
    const TarnDynamicArray<V2f> headPrepAtEntry = headPrepPoints;
    const V2f hpAtEntry = hp;

    for (int pass = 0;; ++pass) {
        const bool secondPass = pass > 0;
        job.currentHead = entryHead;
        zOut = z;
        hp = hpAtEntry;
        if (secondPass)
            headPrepPoints = headPrepAtEntry;
        mw.reset();

        // ---- Opening lines ----
        mw.append(layerHeader(layerIndex, raftIndex, isRaft));
        if (firstLayerTemp && !dual && tempOn(0))
            mw.append(firstLayerTempLine(true, 0, false));
        if (firstLayerTemp && copies && tempOn(1))
            mw.append(firstLayerTempLine(true, 1, true));
        mw.append(fanLine(prof, fanLayer, dual, job.currentHead));
        if (firstLayer)
            mw.append("G21 ; mm\r\nG90 ; abs\r\n");
        mw.resetExtruder();
        if (prof.DisplayPercentage)
            mw.append("M73 S" + num(progress) + "\r\n");
        mw.append(scriptLines);

        float extPos[kHeads] = {};
        // Where the nozzle last laid plastic: the top of the layer below until this layer lays some.
        float laidZ = spiral ? climb.belowTo : z;
        // How high the head crosses between a spiral layer's paths: above what it has just laid, and never lower
        // than it stands (a wall's seam gap climbs on without plastic).
        auto spiralTravelZ = [&] { return std::max({liftHeight, laidZ, mw.z()}); };
        islands.clearTimes();
        int lastType = 0;
        bool measuring = false;

        auto headPrepTest = [&](const V2f& point) {
            if (!headPrepPoints.empty() && point == headPrepPoints.front()) {
                mw.append(headPrepExtrusionLine(prof.HeadPreparationExtrusion));
                headPrepPoints.erase(headPrepPoints.begin());
            }
        };

        const int n = polylines.count();
        for (int i = 0; i < n; ++i) {
            PolyLine& pl = polylines[i];
            const PolyLine* previous = i > 0 ? &polylines[i - 1] : nullptr;
            const PolyLine* next = i + 1 < n ? &polylines[i + 1] : nullptr;
            if (pl.p.empty())
                continue;

            const int head = pl.head;
            float lineFeed = drawFeed * pl.speedMult;
            const float lineEPerMm = ePerMm * pl.widthMult;
            if (layerIndex > 0) {
                if (!secondPass) {
                    if (neverSlowed(pl.segType)) {
                        measuring = false;
                    } else {
                        IslandTimes& it = islands[pl];
                        if (!it.registered) {
                            it.registered = true;
                            it.factor = 1;
                            it.head = head;
                        }
                        measuring = true;
                    }
                } else {
                    measuring = false;
                    const IslandTimes* it = islands.find(pl);
                    if (!neverSlowed(pl.segType) && it && it->registered)
                        lineFeed *= std::min(speedFactor[head], it->factor);
                }
            }

            bool manualHeadChange = false;
            if (dual && head != job.currentHead) {
                const int left = job.currentHead;
                if (left != -1) {
                    if (tempOn(left)) {
                        if (left == 0 && prof.HeadStandbyEnabled)
                            mw.append("M104 S" + num(prof.HeadStandby) + " T0 ;set standby head temp (don't wait)\r\n");
                        else if (left == 1 && prof.Head2StandbyEnabled)
                            mw.append(
                                "M104 S" + num(prof.Head2Standby) + " T1 ;set standby head temp (don't wait)\r\n");
                        else if (firstLayerTemp)
                            mw.append("M104 S" + num(left == 1 ? prof.Head2Temp : prof.HeadTemp) + " T" + num(left)
                                + " ;set head temp back (don't wait)\r\n");
                    }
                    mw.append(fanOffLine(prof, left));
                }
                job.currentHead = head;
                const bool standby
                    = tempOn(head) && (head == 0 ? prof.HeadStandbyEnabled : head == 1 && prof.Head2StandbyEnabled);
                const int working = head == 1 ? prof.Head2Temp : prof.HeadTemp;
                if (prof.TarnHeadChange) {
                    // The new head comes above what was just laid; a spiral path then lowers to its climb.
                    V2f p0 = printerPos(pl.p.front());
                    mw.toolChange(head, p0.x, p0.y, spiral ? spiralTravelZ() : z, float(travelFeed),
                        standby ? float(working) : 0.0f);
                    hp = p0;
                } else {
                    mw.append(changeToolLine(head));
                }
                if (standby)
                    mw.append("M109 S" + num(working) + " T" + num(head) + " ;set working head temp (wait)\r\n");
                else if (firstLayerTemp && tempOn(head))
                    mw.append("M109 S" + QByteArray::number(double(float(working) * prof.FirstLayerTemperature), 'g', 6)
                        + " T" + num(head) + " ;set temp override (wait)\r\n");
                mw.append(fanSpeedLine(prof, fanLayer, head, true));
                mw.resetExtruder();
                extPos[head] = 0;
                manualHeadChange = left != -1 && !prof.TarnHeadChange;
            }

            headPrepTest(pl.p.front());
            if (job.currentHead == -1) {
                mw.moveZ(int(prof.VerticalSpeed * 60), z);
                job.currentHead = 0;
            }
            const int h = job.currentHead;
            const bool far = decideFarTravel(previous, &pl, next, prof, job.pixelSize) && !manualHeadChange;

            if (pl.segType == SegType::Unknown)
                continue;
            IslandTimes& times = islands[pl];
            auto addFarTravelTime = [&] {
                if (measuring && times.extrusion > 0)
                    times.travel += prof.TravelRetract / prof.RetractSpeed + prof.TravelHeight / prof.VerticalSpeed;
            };
            auto retract = [&] {
                if (prof.TravelRetract != 0) {
                    extPos[h] -= prof.TravelRetract;
                    mw.moveE(rFeed, extPos[h]);
                }
            };
            auto prime = [&] {
                if (prof.TravelPrime != 0) {
                    extPos[h] += prof.TravelPrime;
                    mw.moveE(rFeed, extPos[h]);
                }
            };

            if (pl.segType == SegType::Travel) {
                if (vase.dropsTravels)
                    continue;
                if (far) {
                    retract();
                    if (mw.z() != liftHeight)
                        mw.moveZ(vFeed, liftHeight);
                    addFarTravelTime();
                } else if (mw.z() != z) {
                    mw.moveZ(vFeed, z);
                }
                V2f prevPos = hp;
                for (int k = 1; k < pl.count(); ++k) {
                    V2f P = printerPos(pl.p[k]);
                    if (k == 1)
                        mw.travelXY(P.x, P.y, travelFeed);
                    else
                        mw.travelXYNoFeed(P.x, P.y);
                    if (measuring && times.extrusion > 0)
                        times.travel += P.dist(prevPos) / travelSpeed;
                    prevPos = P;
                }
                if (far) {
                    if (mw.z() != z)
                        mw.moveZ(vFeed, z);
                    prime();
                    mw.freshLayer = false;
                    addFarTravelTime();
                }
                hp = printerPos(pl.p.back());
                continue;
            }

            if (int(pl.segType) != lastType) {
                mw.setSegType(int(pl.segType));
                lastType = int(pl.segType);
            }
            const V2f start = printerPos(pl.p.front());
            const float distance = start.dist(hp);
            const float targetZ = spiral ? climb.from : z;
            if (prof.FarTravel && far && distance > prof.TravelMinDist) {
                retract();
                // A spiral's paths end above the layer's top: its lift never takes the nozzle down.
                const float lift = spiral ? spiralTravelZ() : liftHeight;
                if (mw.z() != lift || mw.freshLayer)
                    mw.moveZ(vFeed, lift + (isRaft ? 2 : 0));
                addFarTravelTime();
                mw.travelXY(start.x, start.y, travelFeed);
                mw.moveZ(vFeed, targetZ);
                prime();
                addFarTravelTime();
                mw.freshLayer = false;
            } else {
                if (distance > 0.001f)
                    mw.travelXY(start.x, start.y, travelFeed);
                // A spiral path starts at its climb's own height, after the travel: so a wall starts on its own
                // wall below, not on the path before it. From the flat layer below a variable climb goes there
                // too; a climb of one height leaves the layer's first move to its first stroke, as it always has.
                if (!spiral || (mw.z() != targetZ && (variableClimb || mw.z() != MoveWriter::kUnknown)))
                    mw.moveZ(vFeed, targetZ);
                if (!spiral)
                    mw.freshLayer = false;
            }
            if (measuring && hp != kUnknownPos && times.extrusion > 0)
                times.travel += distance / travelSpeed;
            mw.setE(extPos[h]);
            mw.forgetFeed();

            const bool microTravels = prof.HShellMicroTravels && pl.segType == SegType::HShell && pl.anyStart;
            // The variable climb runs over the points drawn, so that it ends where the next layer starts.
            const float total = variableClimb ? polylines.len(pl.p) : spiral ? pl.len() : 0;
            float run = 0;
            V2f prevP = start;
            for (int k = 1; k < pl.count(); ++k) {
                const V2f P = printerPos(pl.p[k]);
                const float L = P.dist(prevP);
                const float w = pl.hasWidths() ? pl.w[k] : 1.0f;
                float zk = z;
                float segEPerMm = lineEPerMm;
                if (spiral) {
                    const float before = run;
                    run += pl.p[k].dist(pl.p[k - 1]);
                    zk = climb.at(run, total);
                    if (variableClimb)
                        segEPerMm = ePerMmOf(climb.laidAt((before + run) / 2 / total)) * pl.widthMult;
                }
                if (L == 0)
                    continue;
                const float oldE = extPos[h];
                const float newE = microTravels && k % 2 == 0 ? oldE : oldE + segEPerMm * L * w;
                extPos[h] = newE;
                if (newE != oldE) {
                    mw.extrudeXYZ(P.x, P.y, zk, int(lineFeed), newE);
                    laidZ = zk;
                    times.extrusion += L / (lineFeed / 60);
                } else {
                    mw.travelXYZ(P.x, P.y, zk, travelFeed);
                    if (measuring && times.extrusion > 0)
                        times.travel += L / travelSpeed;
                }
                headPrepTest(pl.p[k]);
                prevP = P;
            }
            hp = prevP;
        }

        // ---- Minimum island and layer times ----
        float totalSum[kHeads] = {}, travelSum[kHeads] = {}, extrusionSum[kHeads] = {};
        bool changed = false;
        const float minSpeedRatio = prof.MinLayerSpeed / prof.DrawSpeed;
        for (IslandTimes& it : islands.all()) {
            const int ih = it.head;
            const float total = it.extrusion + it.travel;
            totalSum[ih] += total;
            travelSum[ih] += it.travel;
            if (prof.MinIslandTime - 1.5f * total > 0 && it.registered && it.factor == 1.0f && !secondPass) {
                float f = std::max(minSpeedRatio, it.extrusion / (prof.MinIslandTime / 1.5f - it.travel));
                if (f < 1.0f) {
                    it.factor = f;
                    extrusionSum[ih] += f * it.extrusion;
                    changed = true;
                    continue;
                }
            }
            extrusionSum[ih] += it.extrusion;
        }
        for (int hh = 0; hh < kHeads; ++hh) {
            if (!(extrusionSum[hh] > 0))
                continue;
            const float deficit = prof.MinLayerTime - 1.5f * totalSum[hh];
            if (!(deficit > 0))
                continue;
            // Layer 0 and raft layers are never slowed, so a factor there would only cost a second pass.
            if (speedFactor[hh] == 1.0f && layerIndex > 0 && !secondPass) {
                float f = std::max(minSpeedRatio, extrusionSum[hh] / (prof.MinLayerTime / 1.5f - travelSum[hh]));
                if (f < 1.0f) {
                    speedFactor[hh] = f;
                    changed = true;
                }
            }
            if (deficit > 1 && hh == job.currentHead && layerIndex < layerCount - 1 && !prof.VaseMode) {
                mw.append(";min time wait\r\n");
                extPos[hh] -= 2;
                mw.moveE(rFeed, extPos[hh]);
                mw.moveZ(vFeed, z + prof.LayerHeight);
                mw.dwell(int(deficit));
                extPos[hh] += 2;
                mw.moveE(rFeed, extPos[hh]);
                mw.freshLayer = false;
            }
        }
        if (changed && !secondPass)
            continue;

        // A two-head layer that selected no head set none to its first-layer value.
        if (firstLayerTemp && tempOn(job.currentHead) && (!dual || job.currentHead >= 0))
            mw.append(firstLayerTempLine(false, job.currentHead, false));
        if (firstLayerTemp && copies && tempOn(1))
            mw.append(firstLayerTempLine(false, 1, true));
        mw.flush();
        mw.append(scriptFooter);
        return mw.text();
    }
}
