#include "slicer/engine/BedCheck.h"

#include "common/SegType.h"
#include "common/gcode.h"
#include "slicer/engine/Pillar.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

void PlanHull::keep(const V2f& p)
{
    // A printed move starts where the one before it ended.
    if (!pts.empty() && pts.back() == p)
        return;
    pts.push_back(p);
    if (pts.size() < std::max<size_t>(1024, 2 * hullSize))
        return;
    // Andrew's monotone chain over the finite points; one point with a NaN stays (it lies nowhere on the bed).
    const auto finiteEnd
        = std::partition(pts.begin(), pts.end(), [](const V2f& q) { return !std::isnan(q.x) && !std::isnan(q.y); });
    const bool hasNaN = finiteEnd != pts.end();
    std::sort(
        pts.begin(), finiteEnd, [](const V2f& a, const V2f& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    const size_t n = size_t(finiteEnd - pts.begin());
    auto cross = [](const V2f& o, const V2f& a, const V2f& b) {
        return double(a.x - o.x) * (b.y - o.y) - double(a.y - o.y) * (b.x - o.x);
    };
    std::vector<V2f> hull;
    if (n < 3) {
        hull.assign(pts.begin(), finiteEnd);
    } else {
        hull.resize(2 * n);
        size_t k = 0;
        for (size_t i = 0; i < n; ++i) {
            while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0)
                --k;
            hull[k++] = pts[i];
        }
        for (size_t i = n - 1, t = k + 1; i-- > 0;) {
            while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0)
                --k;
            hull[k++] = pts[i];
        }
        hull.resize(k - 1); // the last point is the first again
    }
    // The corners' mean lies inside them; the circle around it reaches the nearest edge, less a margin far above the
    // rounding of its centre to floats and of the test in add. Corners in a line, or at infinity, leave no circle.
    const size_t ring = hull.size();
    double cx = 0, cy = 0;
    for (const V2f& q : hull) {
        cx += q.x;
        cy += q.y;
    }
    cx /= double(ring);
    cy /= double(ring);
    double nearest2 = ring >= 3 ? INFINITY : 0;
    for (size_t i = 0; i < ring && nearest2 > 0; ++i) {
        const V2f& a = hull[i];
        const V2f& b = hull[(i + 1) % ring];
        const double ex = double(b.x) - a.x, ey = double(b.y) - a.y;
        const double c = ex * (cy - a.y) - ey * (cx - a.x);
        nearest2 = c > 0 ? std::min(nearest2, c * c / (ex * ex + ey * ey)) : 0;
    }
    const double inner = std::sqrt(nearest2) * (1 - 1e-3) - 1e-5 * (std::fabs(cx) + std::fabs(cy));
    innerX = float(cx);
    innerY = float(cy);
    inner2 = inner > 0 && std::isfinite(inner) ? float(inner * inner) : 0;
    if (hasNaN)
        hull.push_back(*finiteEnd);
    pts = std::move(hull);
    hullSize = pts.size();
}

PrintedExtents::PrintedExtents(const PrinterPreset& preset)
    : gathersPlan(preset.circularPlatform)
    , gathersPieces(parallelShift(preset) > 0)
{
}

void PrintedExtents::add(int segType, const V3f& q, int head)
{
    const int t = segType >= 0 && segType < typeCount ? segType : 0;
    const float p[3] = {q.x, q.y, q.z};
    auto grow = [&](bool& had, float* b) {
        for (int a = 0; a < 3; ++a) {
            b[a] = had ? std::min(b[a], p[a]) : p[a];
            b[a + 3] = had ? std::max(b[a + 3], p[a]) : p[a];
        }
        had = true;
    };
    grow(has[t], box[t]);
    if (gathersPlan)
        plan[t].add(q.x, q.z);
    if (head >= 0 && head < headCount)
        grow(headHas[head][t], headBox[head][t]);
}

void PrintedExtents::addPiece(int segType, float x0, float y0, float x1, float y1)
{
    const SegType t = SegType(segType);
    if (t == SegType::Pillar || std::isnan(x0) || std::isnan(y0) || std::isnan(x1) || std::isnan(y1))
        return;
    const int k = t == SegType::Skirt ? 1 : t == SegType::Raft ? 2 : 0;
    const float b[4] = {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    float(*p)[4] = pieces[k];
    int& n = pieceCount[k];
    auto grow = [&](float* q) {
        q[0] = std::min(q[0], b[0]);
        q[1] = std::min(q[1], b[1]);
        q[2] = std::max(q[2], b[2]);
        q[3] = std::max(q[3], b[3]);
    };
    // A move mostly continues the one before it, so the pieces are tried from the latest grown.
    for (int i = 0; i < n; ++i)
        if (b[0] <= p[i][2] && p[i][0] <= b[2] && b[1] <= p[i][3] && p[i][1] <= b[3]) {
            grow(p[i]);
            if (i > 0)
                std::swap_ranges(p[i], p[i] + 4, p[0]);
            return;
        }
    if (n < pieceLimit) {
        std::copy(b, b + 4, p[n]);
        std::swap_ranges(p[n], p[n] + 4, p[0]);
        ++n;
        return;
    }
    int best = 0;
    float bestGrowth = INFINITY;
    for (int i = 0; i < n; ++i) {
        const float growth = std::max(p[i][2], b[2]) - std::min(p[i][0], b[0]) + std::max(p[i][3], b[3])
            - std::min(p[i][1], b[1]) - (p[i][2] - p[i][0] + p[i][3] - p[i][1]);
        if (growth < bestGrowth) {
            bestGrowth = growth;
            best = i;
        }
    }
    grow(p[best]);
}

namespace {
// forEachLine with the callee inlined: the bed rule's pass calls it for every line of a job.
template <class F> void simulateLines(const GCode& gcode, F&& f)
{
    GCodeSim s;
    s.setIgnoreUnknownGCode(true);
    for (const auto& c : gcode.chunks) {
        c->setWindow(s);
        const char* cursor = c->text.constData();
        while (*cursor) {
            const GCodeState before = s.state;
            s.processGCodeLine(cursor);
            f(before, s.state);
        }
    }
}

PrintedExtents gathered(const GCode& gcode, PrintedExtents out)
{
    simulateLines(gcode, [&out](const GCodeState& before, const GCodeState& after) {
        out.reachTo(after);
        if (isPrintedMove(before, after))
            out.addMove(before, after);
    });
    return out;
}
} // namespace

void forEachLine(const GCode& gcode, const std::function<void(const GCodeState& before, const GCodeState& after)>& f)
{
    simulateLines(gcode, f);
}

PrintedExtents printedExtents(const GCode& gcode) { return gathered(gcode, PrintedExtents()); }

PrintedExtents printedExtents(const GCode& gcode, const PrinterPreset& preset)
{
    return gathered(gcode, PrintedExtents(preset));
}

TarnAABBox3 printableBox(const PrinterPreset& preset)
{
    return headsWorkApart(preset) ? preset.getUnionBB() : preset.getClippingBB(0);
}

bool headsWorkApart(const PrinterPreset& preset)
{
    return preset.dualExtruder
        && (preset.dualMode == PrinterPreset::DualExtruderMode || preset.dualMode == PrinterPreset::SupportMode);
}

TarnAABBox3 headReach(const PrinterPreset& preset, int head)
{
    return headsWorkApart(preset) && (head == 0 || head == 1) ? preset.getSingleBB(head) : printableBox(preset);
}

TarnAABBox3 pillarRegion(const PrinterPreset& preset)
{
    return headsWorkApart(preset) ? preset.getIntersectionBB() : printableBox(preset);
}

namespace {
// The texts' context in the catalogues.
struct BedCheck
{
    Q_DECLARE_TR_FUNCTIONS(BedCheck)
};
QString tr(const char* text) { return BedCheck::tr(text); }

// Tenths of a millimetre, rounded up: moving the models by the distance said is enough.
QString mm(float v) { return QString::number(std::ceil(double(v) * 10 - 1e-3) / 10, 'f', 1); }

enum Part { Models, Skirt, Brim, Raft, PrimePillar, PartCount };

Part partOf(int segType, const SlicerParams& p)
{
    switch (SegType(segType)) {
    case SegType::Skirt:
        return !p.SkirtEnable && p.BrimEnable ? Brim : Skirt;
    case SegType::Raft:
        return Raft;
    case SegType::Pillar:
        return PrimePillar;
    default:
        return Models;
    }
}

// A world-frame box as two corners indexed by axis (0 x rightwards, 1 up, 2 z frontwards).
struct Box
{
    bool any = false;
    float lo[3] = {}, hi[3] = {};

    void unite(const Box& o)
    {
        for (int a = 0; a < 3 && o.any; ++a) {
            lo[a] = any ? std::min(lo[a], o.lo[a]) : o.lo[a];
            hi[a] = any ? std::max(hi[a], o.hi[a]) : o.hi[a];
        }
        any = any || o.any;
    }
};

Box boxOf(const V3f& u, const V3f& v)
{
    Box out;
    out.any = true;
    const float su[3] = {u.x, u.y, u.z}, sv[3] = {v.x, v.y, v.z};
    for (int a = 0; a < 3; ++a) {
        out.lo[a] = std::min(su[a], sv[a]);
        out.hi[a] = std::max(su[a], sv[a]);
    }
    return out;
}

Box boxOf(const TarnAABBox3& b) { return boxOf(b.min, b.max); }

// A box of printer coordinates (X, Z, Y) in the world frame.
Box worldBox(const float* b, const M44f& m)
{
    return boxOf(m.transformProj(V3f(b[0], b[1], b[2])), m.transformProj(V3f(b[3], b[4], b[5])));
}

// Edges: left, right, back, front, the top and the bed's surface; the axis each bounds and whether from above.
constexpr int edgeAxis[6] = {0, 0, 2, 2, 1, 1};
constexpr bool edgeIsMax[6] = {false, true, false, true, true, false};

// How far a box reaches beyond a region's edge (positive: beyond it; NaN: it lies nowhere).
float beyondEdge(const Box& b, const Box& region, int e)
{
    const int a = edgeAxis[e];
    return edgeIsMax[e] ? b.hi[a] - region.hi[a] : region.lo[a] - b.lo[a];
}

// The shifts along X and Z (world frame) that keep a set of boxes inside their regions: per axis, the interval
// that every box allows; empty (lo > hi) where no shift keeps them all.
struct Shifts
{
    float lo[3] = {-INFINITY, 0, -INFINITY}, hi[3] = {INFINITY, 0, INFINITY};

    void keep(const Box& b, const Box& region)
    {
        for (int a : {0, 2}) {
            const float l = region.lo[a] - b.lo[a], h = region.hi[a] - b.hi[a];
            // A NaN allows no shift at all.
            lo[a] = std::isnan(l) ? INFINITY : std::max(lo[a], l);
            hi[a] = std::isnan(h) ? -INFINITY : std::min(hi[a], h);
        }
    }
    bool possible(int a) const { return lo[a] <= hi[a] + 1e-4f; }
    bool possible() const { return possible(0) && possible(2); }
    bool allowsNone() const { return lo[0] <= 0 && hi[0] >= 0 && lo[2] <= 0 && hi[2] >= 0; }
    // The shortest shift along an axis; 0 where none is needed.
    float along(int a) const { return std::clamp(0.0f, lo[a], std::max(lo[a], hi[a])); }
};

// The edge that a shift along an axis moves the models away from: a shift to the right leaves the left edge.
int edgeLeftBehind(int axis, float shift) { return (axis == 0 ? 0 : 2) + (shift < 0 ? 1 : 0); }

QString moveTheModels(const QStringList& moves)
{
    return BedCheck::tr("move the models %1").arg(moves.join(BedCheck::tr(" and ")));
}

QString awayFrom(float by, int edge)
{
    static const char* const edgeNames[4]
        = {QT_TRANSLATE_NOOP("BedCheck", "left"), QT_TRANSLATE_NOOP("BedCheck", "right"),
            QT_TRANSLATE_NOOP("BedCheck", "back"), QT_TRANSLATE_NOOP("BedCheck", "front")};
    return BedCheck::tr("%1 mm away from the %2 edge").arg(mm(by), tr(edgeNames[edge]));
}

// Slot 0 is the whole print on the bed; slots 1 and 2 each head's moves within its reach, where the heads work
// apart.
constexpr int slotCount = 1 + PrintedExtents::headCount;

struct Layout
{
    Box region[slotCount];
    Box where[slotCount][PartCount];
    // The shifts of the models that bring everything but the pillar (which is placed anew beside them) where it
    // must lie.
    Shifts shifts;

    // A pillar that fits nowhere beside the models: the shift that makes room for it on the side that needs the
    // least (it stands as far from their edge there as it does now where it is), or the words that no side can.
    QString pillarAdvice(const Box& pillarRegion, const SlicerParams& params) const
    {
        const Box& models = where[0][Models];
        const Box& pillar = where[0][PrimePillar];
        if (!models.any || !pillar.any)
            return QString();
        Box outer = pillar;
        for (Part p : {Skirt, Brim, Raft})
            outer.unite(where[0][p]);
        int side = -1;
        for (int e = 0; e < 4 && side < 0; ++e) {
            const int a = edgeAxis[e];
            if (edgeIsMax[e] ? pillar.lo[a] >= models.hi[a] : pillar.hi[a] <= models.lo[a])
                side = e;
        }
        if (side < 0)
            return QString();
        // How far the pillar and what surrounds it reach beyond the models' edge, and how wide they are along it.
        const int sa = edgeAxis[side];
        // The slicer places it by its own reckoning of the aid around it, from the objects' outline (up to a line
        // width beyond the printed edge): it needs at least that much room wherever it goes. The models alone make
        // the shortest way around, so the most skirt loops.
        const TarnAABBox2 around(V2f(models.lo[0], models.lo[2]), V2f(models.hi[0], models.hi[2]));
        const float line = std::isfinite(params.ExtrusionWidth) ? params.ExtrusionWidth : 0;
        const float depth = std::max(edgeIsMax[side] ? outer.hi[sa] - models.hi[sa] : models.lo[sa] - outer.lo[sa],
            line + ::Pillar::standOff(params, around));
        const float aid = std::max(edgeIsMax[side] ? outer.hi[sa] - pillar.hi[sa] : pillar.lo[sa] - outer.lo[sa],
            ::Pillar::aidMargin(params, around));
        const int across = sa == 0 ? 2 : 0;
        const float width = pillar.hi[across] - pillar.lo[across] + 2 * aid;
        float best = INFINITY;
        int bestEdge = -1;
        for (int k = 0; k < 4; ++k) {
            const int e = (side + k) % 4; // where it stands first: a tie keeps it there
            const int a = edgeAxis[e], other = a == 0 ? 2 : 0;
            const float room = edgeIsMax[e] ? pillarRegion.hi[a] - models.hi[a] : models.lo[a] - pillarRegion.lo[a];
            const float need = depth - room;
            if (!(need > 0) || !(width <= pillarRegion.hi[other] - pillarRegion.lo[other]) || !shifts.possible(other))
                continue;
            // Away from edge e, at least as far as the rest needs, and no further than it allows.
            const float v = edgeIsMax[e] ? std::min(-need, shifts.hi[a]) : std::max(need, shifts.lo[a]);
            if (v < shifts.lo[a] - 1e-4f || v > shifts.hi[a] + 1e-4f || !(std::fabs(v) < best))
                continue;
            best = std::fabs(v);
            bestEdge = e;
        }
        if (bestEdge < 0)
            return BedCheck::tr("no side of the models has room for it, so make them smaller or fewer");
        return moveTheModels({awayFrom(best, bestEdge)});
    }
};

// A round bed: per part, how far its printed moves reach beyond the bed's round edge, named as the square edges are;
// with a shift (Parallel Mode), how far head 2's copy of them reaches beyond it, that far to the right. The models'
// advice: a shift that keeps a square inside a circle depends on every other part, so only the way; a copy comes in
// only with smaller or fewer models (moving them moves it too).
QStringList roundEdgeSentences(const PrintedExtents& x, const PrinterPreset& preset, const SlicerParams& params,
    const M44f& m, const char* const* offTheBed, const char* const* advice, float shift = 0)
{
    if (!preset.circularPlatform)
        return {};
    Q_ASSERT(x.gathersPlan); // else gathered for another printer
    float beyond[PartCount] = {};
    bool off[PartCount] = {};
    for (int t = 0; t < PrintedExtents::typeCount; ++t) {
        const Part part = partOf(t, params);
        for (const V2f& q : x.plan[t].points()) {
            const V3f w = m.transformProj(V3f(q.x, 0, q.y));
            const float by = preset.beyondRoundEdge(w.x + shift, w.z);
            // A NaN lies nowhere on the bed, and stays.
            if (std::isnan(by) || (by > 0 && !std::isnan(beyond[part]))) {
                beyond[part] = std::isnan(by) ? by : std::max(beyond[part], by);
                off[part] = true;
            }
        }
    }
    QStringList out;
    for (int part = 0; part < PartCount; ++part) {
        if (!off[part])
            continue;
        QString what;
        if (advice[part])
            what = tr(advice[part]);
        else if (shift != 0)
            what = BedCheck::tr("make the models smaller or fewer");
        else
            what = BedCheck::tr("move them towards the bed's centre, scale them down or print fewer copies");
        QString who = tr(offTheBed[part]);
        if (shift != 0)
            who = who.arg(QString::number(double(shift)));
        out.append(who + ": " + BedCheck::tr("%1 mm beyond its round edge").arg(mm(beyond[part])) + " (" + what + ")");
    }
    return out;
}

// No move may rise above the printer's height: the models' top must leave room for the lifts above it, the
// travels' and the printer's end block's. A raft that lifts the models too high is named.
QStringList heightSentences(const PrintedExtents& x, const PrinterPreset& preset, bool raft, const M44f& m)
{
    bool any = false;
    float printedTop = 0;
    for (int t = 0; t < PrintedExtents::typeCount; ++t)
        if (x.has[t]) {
            printedTop = any ? std::max(printedTop, x.box[t][4]) : x.box[t][4];
            any = true;
        }
    if (!any)
        return {};
    auto worldY = [&](float z) { return m.transformProj(V3f(0, z, 0)).y; };
    const float height = printableBox(preset).max.y;
    const float top = worldY(printedTop);
    if (top > height + 1e-3f) {
        // Without a raft the bed rule names the models above the printer's height.
        if (!raft)
            return {};
        return {BedCheck::tr("the raft lifts the models %1 mm above the printer's height (switch the raft off "
                             "(RaftEnable) or make the models lower)")
                    .arg(mm(top - height))};
    }
    if (!x.hasTop || !(worldY(x.top) > height + 1e-3f))
        return {};
    // Tenths of a millimetre, rounded down: the room there is.
    const QString room = QString::number(std::max(0.0, std::floor(double(height - top) * 10 + 1e-3) / 10));
    QString sentence = raft ? BedCheck::tr("the top of the models on the raft leaves %1 mm above it for the lift at "
                                           "the end: the printer is %2 mm tall")
                            : BedCheck::tr("the top of the models leaves %1 mm above it for the lift at the end: the "
                                           "printer is %2 mm tall");
    sentence = sentence.arg(room).arg(preset.height) + " ("
        + BedCheck::tr("the head rises to %1 mm; make the models lower").arg(mm(worldY(x.top)));
    if (raft)
        sentence
            += BedCheck::tr(", or ") + tr("switch the raft off (RaftEnable) or give it a smaller offset (RaftOffset)");
    return {sentence + ")"};
}
} // namespace

float parallelShift(const PrinterPreset& preset)
{
    if (!preset.dualExtruder || preset.dualMode != PrinterPreset::ParallelMode)
        return 0;
    return preset.parallelDistance != 0 ? preset.parallelDistance : preset.width / 2;
}

namespace {
// Where the dual-head mode leaves head 1 no part of the bed, or Parallel Mode's copy stands nearer than the heads do:
// which, and what to change; else empty. No print can be made so, whatever is printed.
QString headOnePartReason(const PrinterPreset& preset)
{
    // Each mode's words for a part of the bed that the heads' offset (or Parallel Mode's distance) leaves empty.
    static const char* const noPart[5] = {
        QT_TRANSLATE_NOOP("BedCheck", "head 1 reaches no part of the bed: the heads stand %1 mm apart"),
        QT_TRANSLATE_NOOP("BedCheck", "head 1 reaches no part of the bed: the heads stand %1 mm apart"),
        QT_TRANSLATE_NOOP("BedCheck",
            "Parallel Mode leaves head 1 no part of the bed to print in: head 2 prints its copy %1 mm to the right"),
        QT_TRANSLATE_NOOP(
            "BedCheck", "Mirror mode leaves head 1 no part of the bed to print in: the heads stand %1 mm apart"),
        QT_TRANSLATE_NOOP(
            "BedCheck", "Backup Mode leaves head 1 no part of the bed to print in: the heads stand %1 mm apart")};
    QString sentence, what;
    if (preset.headOneHasNoPart()) {
        const bool parallel = preset.dualMode == PrinterPreset::ParallelMode;
        sentence = BedCheck::tr(noPart[std::clamp(preset.dualMode, 0, 4)])
                       .arg(QString::number(double(parallel ? parallelShift(preset) : preset.headOffsetX)));
        what = BedCheck::tr("set a Custom Parallel Distance below %1 mm").arg(preset.width);
    } else if (preset.parallelCopyTooNear()) {
        sentence
            = BedCheck::tr("head 2 cannot print its copy %1 mm to the right: the heads stand %2 mm apart")
                  .arg(QString::number(double(parallelShift(preset))), QString::number(double(preset.headOffsetX)));
        what = BedCheck::tr("set a Custom Parallel Distance of at least %1 mm").arg(mm(preset.headOffsetX));
    } else {
        return QString();
    }
    // Parallel Mode's distance, from the heads' offset up to less than the bed's width, leaves head 1 a part where
    // the offset is less than the width; else only another mode helps.
    if (preset.dualMode != PrinterPreset::ParallelMode || !(preset.headOffsetX < preset.width))
        what = BedCheck::tr("choose another dual-head mode");
    return sentence + " (" + what + ")";
}

// What always helps an aid that leaves the bed.
const char* const switchOff[PartCount] = {nullptr, QT_TRANSLATE_NOOP("BedCheck", "switch the skirt off (SkirtEnable)"),
    QT_TRANSLATE_NOOP("BedCheck", "switch the brim off (BrimEnable)"),
    QT_TRANSLATE_NOOP("BedCheck", "switch the raft off (RaftEnable)"),
    QT_TRANSLATE_NOOP("BedCheck", "switch the pillar off (HasPillar)")};

// Head 1's print against head 2's copy of it in Parallel Mode: the sentence that names what the copy meets, with
// what helps, or nothing where every copied piece keeps its gap from every piece of head 1's print.
QString copyMeets(const PrintedExtents& extents, const PrinterPreset& preset, const SlicerParams& params, const M44f& m)
{
    static const char* const meets[PartCount]
        = {QT_TRANSLATE_NOOP("BedCheck", "the copy %1 mm to the right meets head 1's models"),
            QT_TRANSLATE_NOOP("BedCheck", "the copy %1 mm to the right meets head 1's skirt"),
            QT_TRANSLATE_NOOP("BedCheck", "the copy %1 mm to the right meets head 1's brim"),
            QT_TRANSLATE_NOOP("BedCheck", "the copy %1 mm to the right meets head 1's raft"), nullptr};
    const float shift = parallelShift(preset);
    if (!(shift > 0))
        return QString();
    Q_ASSERT(extents.gathersPieces); // else gathered for another printer
    // Lines closer than one extrusion width lie on each other.
    const float gap = std::isfinite(params.ExtrusionWidth) && params.ExtrusionWidth > 0 ? params.ExtrusionWidth : 0;
    struct Piece
    {
        Box box;
        Part part;
    };
    std::vector<Piece> all;
    for (int k = 0; k < PrintedExtents::pieceKinds; ++k)
        for (int i = 0; i < extents.pieceCount[k]; ++i) {
            const float* q = extents.pieces[k][i];
            const Part part = k == 0 ? Models : k == 2 ? Raft : partOf(int(SegType::Skirt), params);
            all.push_back({boxOf(m.transformProj(V3f(q[0], 0, q[1])), m.transformProj(V3f(q[2], 0, q[3]))), part});
        }
    bool hit[PartCount] = {}, hitsItself[PartCount] = {};
    bool modelsMeet = false, any = false;
    bool involved[PartCount] = {};
    float apartFrom = 0; // from this distance on every copy keeps its gap
    Box span;
    for (const Piece& a : all) {
        span.unite(a.box);
        for (const Piece& b : all) {
            if (!(a.box.lo[2] < b.box.hi[2] + gap && b.box.lo[2] < a.box.hi[2] + gap))
                continue;
            apartFrom = std::max(apartFrom, b.box.hi[0] - a.box.lo[0] + gap);
            if (a.box.lo[0] + shift < b.box.hi[0] + gap && b.box.lo[0] < a.box.hi[0] + shift + gap) {
                any = true;
                hit[b.part] = true;
                hitsItself[b.part] = hitsItself[b.part] || a.part == b.part;
                involved[a.part] = involved[b.part] = true;
                modelsMeet = modelsMeet || (a.part == Models && b.part == Models);
            }
        }
    }
    if (!any)
        return QString();
    QStringList what;
    // The window centres the print in what a larger distance leaves head 1: it must fit there.
    const float distance = std::max(apartFrom, preset.headOffsetX);
    if (distance + (span.hi[0] - span.lo[0]) <= preset.width)
        what.append(BedCheck::tr("set a Custom Parallel Distance of at least %1 mm").arg(mm(distance)));
    if (modelsMeet) {
        what.append(BedCheck::tr("make the models smaller or fewer"));
    } else {
        // The models keep their gap: the first-layer aids that meet can go.
        for (int part : {Skirt, Brim, Raft})
            if (involved[part])
                what.append(tr(switchOff[part]));
    }
    // A box around a skirt covers what it surrounds: a part that meets its own copy is named before one that only
    // meets another's.
    int named = Models;
    while (named < PrimePillar && !hitsItself[named])
        ++named;
    if (named == PrimePillar)
        for (named = Models; !hit[named];)
            ++named;
    QString sentence = BedCheck::tr(meets[named]).arg(QString::number(double(shift)));
    if (!what.isEmpty())
        sentence += " (" + what.join(BedCheck::tr(", or ")) + ")";
    return sentence;
}

// How close to the models a first-layer aid can come at the least its settings allow (one loop at the smallest
// offset): shrinking it helps only where the models lie at least that far inside.
float leastAidReach(Part part, const SlicerParams& p)
{
    const float w = std::isfinite(p.ExtrusionWidth) ? p.ExtrusionWidth : 0;
    switch (part) {
    case Skirt:
        return float(SlicerParams::row("SkirtOffset")->min) + w;
    case Raft:
        return float(SlicerParams::row("RaftOffset")->min) + w;
    default:
        return w;
    }
}
} // namespace

QString offTheBedReason(const PrintedExtents& extents, const PrinterPreset& preset, const SlicerParams& params)
{
    static const char* const edges[6] = {QT_TRANSLATE_NOOP("BedCheck", "beyond its left edge"),
        QT_TRANSLATE_NOOP("BedCheck", "beyond its right edge"), QT_TRANSLATE_NOOP("BedCheck", "beyond its back edge"),
        QT_TRANSLATE_NOOP("BedCheck", "beyond its front edge"),
        QT_TRANSLATE_NOOP("BedCheck", "above the printer's height"),
        QT_TRANSLATE_NOOP("BedCheck", "below the bed's surface")};
    static const char* const offTheBed[PartCount] = {QT_TRANSLATE_NOOP("BedCheck", "the models lie off the bed"),
        QT_TRANSLATE_NOOP("BedCheck", "the skirt lies off the bed"),
        QT_TRANSLATE_NOOP("BedCheck", "the brim lies off the bed"),
        QT_TRANSLATE_NOOP("BedCheck", "the raft lies off the bed"),
        QT_TRANSLATE_NOOP("BedCheck", "the prime pillar lies off the bed")};
    // Parallel, Mirror and Backup Mode leave head 1 a part of the bed.
    static const char* const outsideThePart[PartCount]
        = {QT_TRANSLATE_NOOP("BedCheck", "the models lie outside the part of the bed head 1 prints in"),
            QT_TRANSLATE_NOOP("BedCheck", "the skirt lies outside the part of the bed head 1 prints in"),
            QT_TRANSLATE_NOOP("BedCheck", "the brim lies outside the part of the bed head 1 prints in"),
            QT_TRANSLATE_NOOP("BedCheck", "the raft lies outside the part of the bed head 1 prints in"),
            QT_TRANSLATE_NOOP("BedCheck", "the prime pillar lies outside the part of the bed head 1 prints in")};
    static const char* const outOfReach[PartCount]
        = {QT_TRANSLATE_NOOP("BedCheck", "head %1's models lie beyond its reach"),
            QT_TRANSLATE_NOOP("BedCheck", "head %1's skirt lies beyond its reach"),
            QT_TRANSLATE_NOOP("BedCheck", "head %1's brim lies beyond its reach"),
            QT_TRANSLATE_NOOP("BedCheck", "head %1's raft lies beyond its reach"),
            QT_TRANSLATE_NOOP("BedCheck", "head %1's moves on the prime pillar lie beyond its reach")};
    static const char* const otherHead[PartCount] = {QT_TRANSLATE_NOOP("BedCheck", "give them to head %1"),
        QT_TRANSLATE_NOOP("BedCheck", "let head %1 print it (SkirtHead)"),
        QT_TRANSLATE_NOOP("BedCheck", "let head %1 print it (BrimHead)"),
        QT_TRANSLATE_NOOP("BedCheck", "let head %1 print it (RaftHead)"), nullptr};
    static const char* const advice[PartCount] = {nullptr,
        QT_TRANSLATE_NOOP("BedCheck",
            "switch the skirt off (SkirtEnable), or give it fewer loops (SkirtMinCount, "
            "SkirtMinLength) or a smaller offset (SkirtOffset)"),
        QT_TRANSLATE_NOOP("BedCheck", "switch the brim off (BrimEnable) or give it fewer loops (BrimCount)"),
        QT_TRANSLATE_NOOP("BedCheck", "switch the raft off (RaftEnable) or give it a smaller offset (RaftOffset)"),
        QT_TRANSLATE_NOOP("BedCheck", "switch the pillar off (HasPillar)")};

    // Head 2's copy in Parallel Mode, beyond a round bed's edge.
    static const char* const copyOffTheBed[PartCount]
        = {QT_TRANSLATE_NOOP("BedCheck", "the models' copy %1 mm to the right lies off the bed"),
            QT_TRANSLATE_NOOP("BedCheck", "the skirt's copy %1 mm to the right lies off the bed"),
            QT_TRANSLATE_NOOP("BedCheck", "the brim's copy %1 mm to the right lies off the bed"),
            QT_TRANSLATE_NOOP("BedCheck", "the raft's copy %1 mm to the right lies off the bed"),
            QT_TRANSLATE_NOOP("BedCheck", "the prime pillar's copy %1 mm to the right lies off the bed")};

    const QString badMode = headOnePartReason(preset);
    // Without a part of the bed to print in there is nothing to measure against.
    if (preset.headOneHasNoPart())
        return BedCheck::tr("%1; on the %2 x %3 mm bed").arg(badMode).arg(preset.width).arg(preset.depth);
    const bool apart = headsWorkApart(preset);
    const int partMode = preset.dualExtruder && preset.dualMode >= PrinterPreset::ParallelMode
            && preset.dualMode <= PrinterPreset::BackupMode
        ? preset.dualMode
        : -1;
    const M44f m = preset.getMatrix(0);
    const bool round = preset.circularPlatform;
    const bool raft = extents.has[int(SegType::Raft)];
    Layout l;
    l.region[0] = boxOf(printableBox(preset));
    for (int slot = 0; slot < slotCount; ++slot) {
        if (slot > 0 && !apart)
            break;
        if (slot > 0)
            l.region[slot] = boxOf(headReach(preset, slot - 1));
        for (int t = 0; t < PrintedExtents::typeCount; ++t) {
            const bool has = slot ? extents.headHas[slot - 1][t] : extents.has[t];
            if (has)
                l.where[slot][partOf(t, params)].unite(
                    worldBox(slot ? extents.headBox[slot - 1][t] : extents.box[t], m));
        }
    }

    // Per slot and part, how far it reaches beyond each edge. A head's reach, and on a round bed the part of the bed
    // a mode leaves head 1, are checked only along the edges that lie inside the bed: the bed's own edges are the bed
    // rule's, and a round bed's is its circle (roundEdgeSentences).
    float beyond[slotCount][PartCount][6] = {};
    bool off[slotCount][PartCount] = {};
    // In Dual Extruder Mode each head's models may move on their own: the shifts that keep each head's parts in its
    // reach.
    Shifts headShifts[PrintedExtents::headCount];
    const Box bed = boxOf(preset.getUnionBB());
    auto insideTheBed = [&](const Box& region, int e) {
        return e < 4 && beyondEdge(region, bed, e) < -1e-3f
            && preset.crossesRoundBed(edgeIsMax[e] ? region.hi[edgeAxis[e]] : region.lo[edgeAxis[e]]);
    };
    for (int slot = 0; slot < slotCount; ++slot)
        for (int part = 0; part < PartCount; ++part) {
            const Box& b = l.where[slot][part];
            if (!b.any)
                continue;
            if (part != PrimePillar)
                l.shifts.keep(b, l.region[slot]);
            if (part != PrimePillar && slot > 0)
                headShifts[slot - 1].keep(b, l.region[slot]);
            for (int e = 0; e < 6; ++e) {
                if ((slot > 0 || (round && e < 4)) && !insideTheBed(l.region[slot], e))
                    continue;
                if (slot == 0 && e == 4 && part == Models && raft)
                    continue; // a raft that lifts the models is named apart
                const float by = beyondEdge(b, l.region[slot], e);
                // A NaN lies nowhere on the bed.
                if (by > 0 || std::isnan(by)) {
                    beyond[slot][part][e] = std::isnan(by) ? by : std::max(beyond[slot][part][e], by);
                    off[slot][part] = true;
                }
            }
        }
    const bool eachHeadMoves = apart && preset.dualMode == PrinterPreset::DualExtruderMode && !l.shifts.possible()
        && headShifts[0].possible() && headShifts[1].possible();
    // The move of one head's models, where it needs one.
    auto moveHeadsModels = [&](int head) {
        QStringList moves;
        for (int a : {0, 2})
            if (const float v = headShifts[head].along(a); v != 0)
                moves.append(awayFrom(std::fabs(v), edgeLeftBehind(a, v)));
        return moves.isEmpty()
            ? QString()
            : BedCheck::tr("move head %1's models %2").arg(head + 1).arg(moves.join(BedCheck::tr(" and ")));
    };

    QStringList sentences;
    if (!badMode.isEmpty())
        sentences.append(badMode);
    bool outOfAReach = false;
    for (int slot = 0; slot < slotCount; ++slot)
        for (int part = 0; part < PartCount; ++part) {
            if (!off[slot][part])
                continue;
            const float* by = beyond[slot][part];
            QStringList at;
            for (int e = 0; e < 6; ++e)
                if (by[e] > 0 || std::isnan(by[e]))
                    at.append(BedCheck::tr("%1 mm %2").arg(mm(by[e]), tr(edges[e])));
            QStringList what;
            if (part == PrimePillar) {
                if (const QString move = l.pillarAdvice(boxOf(pillarRegion(preset)), params); !move.isEmpty())
                    what.append(move);
            } else if (l.shifts.possible()) {
                // One shift brings everything inside: the part's share of it.
                QStringList moves;
                for (int a : {0, 2}) {
                    const float v = l.shifts.along(a);
                    const int e = edgeLeftBehind(a, v);
                    if (v != 0 && by[e] > 0)
                        moves.append(awayFrom(std::fabs(v), e));
                }
                if (!moves.isEmpty())
                    what.append(moveTheModels(moves));
            } else if (part == Models && eachHeadMoves) {
                for (int head = 0; head < PrintedExtents::headCount; ++head)
                    if (slot == 0 || slot == head + 1)
                        if (const QString move = moveHeadsModels(head); !move.isEmpty())
                            what.append(move);
            } else if (part == Models) {
                what.append(BedCheck::tr("no shift of the models helps: scale them down, print fewer copies or use a "
                                         "printer with a larger bed"));
            }
            // The other head, where it reaches all of the part; Support Mode gives models no head of their own.
            const int other = slot == 1 ? 2 : 1;
            if (slot > 0 && otherHead[part] && !(part == Models && preset.dualMode == PrinterPreset::SupportMode)) {
                Shifts fits;
                fits.keep(l.where[slot][part], l.region[other]);
                if (fits.allowsNone())
                    what.append(BedCheck::tr(otherHead[part]).arg(other));
            }
            if (advice[part]) {
                // Fewer loops or a smaller offset bring an aid no nearer than its least reach to the models.
                bool shrinks = true;
                const Box& models = l.where[0][Models];
                for (int e = 0; e < 4 && part != PrimePillar; ++e)
                    if ((by[e] > 0 || std::isnan(by[e]))
                        && !(models.any
                            && beyondEdge(models, l.region[slot], e) + leastAidReach(Part(part), params) <= 0))
                        shrinks = false;
                what.append(tr(shrinks ? advice[part] : switchOff[part]));
            }
            const char* const* offTheRegion = partMode >= 0 ? outsideThePart : offTheBed;
            QString sentence
                = (slot ? BedCheck::tr(outOfReach[part]).arg(slot) : tr(offTheRegion[part])) + ": " + at.join(", ");
            if (!what.isEmpty())
                sentence += " (" + what.join(BedCheck::tr(", or ")) + ")";
            sentences.append(sentence);
            outOfAReach = outOfAReach || slot > 0;
        }
    if (const QString copy = copyMeets(extents, preset, params, m); !copy.isEmpty())
        sentences.append(copy);
    sentences += roundEdgeSentences(extents, preset, params, m, offTheBed, advice);
    if (const float shift = parallelShift(preset); shift != 0)
        sentences += roundEdgeSentences(extents, preset, params, m, copyOffTheBed, advice, shift);
    // The head must not go below the bed's surface on a travel either; where a printed part already goes there,
    // its sentence says so.
    bool printedBelow = false;
    for (int slot = 0; slot < slotCount; ++slot)
        for (int part = 0; part < PartCount; ++part)
            printedBelow = printedBelow || beyond[slot][part][5] > 0 || std::isnan(beyond[slot][part][5]);
    if (extents.hasBottom && !printedBelow) {
        const float below = printableBox(preset).min.y - m.transformProj(V3f(0, extents.bottom, 0)).y;
        if (below > 1e-3f) {
            QString sentence = BedCheck::tr("the head moves %1 mm %2").arg(mm(below), tr(edges[5]));
            if (params.ZAdjust < 0)
                sentence += " (" + BedCheck::tr("raise ZAdjust, now %1 mm").arg(QString::number(double(params.ZAdjust)))
                    + ")";
            sentences.append(sentence);
        }
    }
    const QStringList height = heightSentences(extents, preset, raft, m);
    if (sentences.isEmpty())
        return height.join("; ");
    QString out
        = BedCheck::tr("%1; on the %2 x %3 mm bed").arg(sentences.join("; ")).arg(preset.width).arg(preset.depth);
    // Regions in G-code X, as the printer's own table gives them.
    auto gcodeX = [&](float x) { return std::round(double((x - m.e[12]) / m.e[0]) * 10) / 10; };
    double from[slotCount] = {}, to[slotCount] = {};
    for (int slot = 0; slot < slotCount; ++slot) {
        const double a = gcodeX(l.region[slot].lo[0]), b = gcodeX(l.region[slot].hi[0]);
        from[slot] = std::min(a, b);
        to[slot] = std::max(a, b);
    }
    if (outOfAReach) {
        out = BedCheck::tr("%1, where head 1 reaches X %2 to %3 and head 2 X %4 to %5")
                  .arg(out)
                  .arg(from[1])
                  .arg(to[1])
                  .arg(from[2])
                  .arg(to[2]);
    } else if (partMode == PrinterPreset::ParallelMode) {
        out = BedCheck::tr("%1, where Parallel Mode lets head 1 print in X %2 to %3 and head 2 prints its copy %4 mm "
                           "to the right")
                  .arg(out)
                  .arg(from[0])
                  .arg(to[0])
                  .arg(double(parallelShift(preset)));
    } else if (partMode == PrinterPreset::MirrorMode) {
        out = BedCheck::tr("%1, where Mirror mode lets head 1 print in X %2 to %3, so that head 2, printing the "
                           "mirrored copy, stays at least %4 mm away")
                  .arg(out)
                  .arg(from[0])
                  .arg(to[0])
                  .arg(double(preset.headOffsetX));
    } else if (partMode == PrinterPreset::BackupMode) {
        out = BedCheck::tr("%1, where Backup Mode lets head 1 print in X %2 to %3, which head 2 reaches as well")
                  .arg(out)
                  .arg(from[0])
                  .arg(to[0]);
    }
    if (!height.isEmpty())
        out += "; " + height.join("; ");
    return out;
}
