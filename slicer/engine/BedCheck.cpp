#include "slicer/engine/BedCheck.h"

#include "common/SegType.h"
#include "common/gcode.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>

void PrintedExtents::add(int segType, const V3f& q)
{
    const int t = segType >= 0 && segType < typeCount ? segType : 0;
    const float p[3] = {q.x, q.y, q.z};
    float* b = box[t];
    for (int a = 0; a < 3; ++a) {
        b[a] = has[t] ? std::min(b[a], p[a]) : p[a];
        b[a + 3] = has[t] ? std::max(b[a + 3], p[a]) : p[a];
    }
    has[t] = true;
}

PrintedExtents printedExtents(const GCode& gcode)
{
    PrintedExtents out;
    GCodeSim s;
    s.setIgnoreUnknownGCode(true);
    for (const auto& c : gcode.chunks) {
        c->setWindow(s);
        const char* cursor = c->text.constData();
        while (*cursor) {
            const GCodeState before = s.state;
            s.processGCodeLine(cursor);
            if (isPrintedMove(before, s.state))
                out.addMove(before, s.state);
        }
    }
    return out;
}

TarnAABBox3 printableBox(const PrinterPreset& preset)
{
    return preset.dualExtruder && (preset.dualMode == 0 || preset.dualMode == 1) ? preset.getUnionBB()
                                                                                 : preset.getClippingBB(0);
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

enum Part { Models, Skirt, Brim, Raft, Pillar, PartCount };

Part partOf(int segType, const SlicerParams& p)
{
    switch (SegType(segType)) {
    case SegType::Skirt:
        return !p.SkirtEnable && p.BrimEnable ? Brim : Skirt;
    case SegType::Raft:
        return Raft;
    case SegType::Pillar:
        return Pillar;
    default:
        return Models;
    }
}
} // namespace

QString offTheBedReason(const PrintedExtents& extents, const PrinterPreset& preset, const SlicerParams& params)
{
    // Per part, how far it reaches beyond each edge: left, right, back, front (world x and z), the top and the bed's
    // surface.
    float beyond[PartCount][6] = {};
    bool off[PartCount] = {};
    const TarnAABBox3 bed = printableBox(preset);
    const M44f m = preset.getMatrix(0);
    for (int t = 0; t < PrintedExtents::typeCount; ++t) {
        if (!extents.has[t])
            continue;
        const float* b = extents.box[t];
        const V3f u = m.transformProj(V3f(b[0], b[1], b[2]));
        const V3f v = m.transformProj(V3f(b[3], b[4], b[5]));
        const V3f lo(std::min(u.x, v.x), std::min(u.y, v.y), std::min(u.z, v.z));
        const V3f hi(std::max(u.x, v.x), std::max(u.y, v.y), std::max(u.z, v.z));
        const float by[6] = {
            bed.min.x - lo.x, hi.x - bed.max.x, bed.min.z - lo.z, hi.z - bed.max.z, hi.y - bed.max.y, bed.min.y - lo.y};
        const Part part = partOf(t, params);
        for (int e = 0; e < 6; ++e) {
            // A NaN lies nowhere on the bed.
            const bool out = by[e] > 0 || std::isnan(by[e]);
            if (out) {
                beyond[part][e] = std::isnan(by[e]) ? by[e] : std::max(beyond[part][e], by[e]);
                off[part] = true;
            }
        }
    }
    static const char* const edges[6] = {QT_TRANSLATE_NOOP("BedCheck", "beyond its left edge"),
        QT_TRANSLATE_NOOP("BedCheck", "beyond its right edge"), QT_TRANSLATE_NOOP("BedCheck", "beyond its back edge"),
        QT_TRANSLATE_NOOP("BedCheck", "beyond its front edge"),
        QT_TRANSLATE_NOOP("BedCheck", "above the printer's height"),
        QT_TRANSLATE_NOOP("BedCheck", "below the bed's surface")};
    static const char* const edgeNames[4]
        = {QT_TRANSLATE_NOOP("BedCheck", "left"), QT_TRANSLATE_NOOP("BedCheck", "right"),
            QT_TRANSLATE_NOOP("BedCheck", "back"), QT_TRANSLATE_NOOP("BedCheck", "front")};
    static const char* const offTheBed[PartCount] = {QT_TRANSLATE_NOOP("BedCheck", "the models lie off the bed"),
        QT_TRANSLATE_NOOP("BedCheck", "the skirt lies off the bed"),
        QT_TRANSLATE_NOOP("BedCheck", "the brim lies off the bed"),
        QT_TRANSLATE_NOOP("BedCheck", "the raft lies off the bed"),
        QT_TRANSLATE_NOOP("BedCheck", "the prime pillar lies off the bed")};
    static const char* const advice[PartCount] = {nullptr,
        QT_TRANSLATE_NOOP("BedCheck",
            "switch the skirt off (SkirtEnable), or give it fewer loops (SkirtMinCount, "
            "SkirtMinLength) or a smaller offset (SkirtOffset)"),
        QT_TRANSLATE_NOOP("BedCheck", "switch the brim off (BrimEnable) or give it fewer loops (BrimCount)"),
        QT_TRANSLATE_NOOP("BedCheck", "switch the raft off (RaftEnable) or give it a smaller offset (RaftOffset)"),
        QT_TRANSLATE_NOOP("BedCheck", "switch the pillar off (HasPillar)")};

    QStringList parts;
    for (int part = 0; part < PartCount; ++part) {
        if (!off[part])
            continue;
        QStringList where, moves;
        for (int e = 0; e < 6; ++e)
            if (beyond[part][e] > 0 || std::isnan(beyond[part][e]))
                where.append(BedCheck::tr("%1 mm %2").arg(mm(beyond[part][e]), tr(edges[e])));
        // Moving the models helps only across an edge whose opposite edge the part keeps clear of.
        for (int e = 0; e < 4; ++e) {
            const float by = beyond[part][e], opposite = beyond[part][e ^ 1];
            if (by > 0 && !(opposite > 0) && !std::isnan(opposite))
                moves.append(BedCheck::tr("%1 mm away from the %2 edge").arg(mm(by), tr(edgeNames[e])));
        }
        QStringList what;
        if (!moves.isEmpty())
            what.append(BedCheck::tr("move the models %1").arg(moves.join(BedCheck::tr(" and "))));
        if (advice[part])
            what.append(tr(advice[part]));
        QString sentence = tr(offTheBed[part]) + ": " + where.join(", ");
        if (!what.isEmpty())
            sentence += " (" + what.join(BedCheck::tr(", or ")) + ")";
        parts.append(sentence);
    }
    if (parts.isEmpty())
        return QString();
    return BedCheck::tr("%1; on the %2 x %3 mm bed").arg(parts.join("; ")).arg(preset.width).arg(preset.depth);
}
