/*
 * Turns geometry into coloured segments or text and writes it out for a developer to look at. Each
 * saveDebug overload first reads one process-wide switch and does nothing when it is off. Those
 * that draw fill a VectorLogger of their own, whose draw overloads break circles and bands into
 * records, and save it at the end, replacing the file. Text dumps are appended, so they gather
 * over calls.
 */
#include "slicer/engine/DebugDumps.h"

#include "common/utils.h"
#include "slicer/gcodegen/ScanLineDir.h"
#include "slicer/gcodegen/ScanLineRange.h"
#include "slicer/geometry/PolyLines.h"
#include "slicer/polygon/PolySimplify.h"
#include "slicer/polygon/ThinWall.h"

#include <QtEndian>

#include <atomic>
#include <cmath>
#include <cstring>

VectorLogger vLog;

namespace {
// Atomic, so one thread may flip it while others slice; a dump reads it once on entry and then
// runs to its end.
std::atomic<bool> dumpsOn {false};

V2f unit(const V2f& v)
{
    const float l = std::sqrt(v.x * v.x + v.y * v.y);
    return l > 0 ? V2f(v.x / l, v.y / l) : V2f(0, 0);
}

QByteArray num(double v) { return QByteArray::number(v, 'f', 4); }
} // namespace

bool debugDumpsEnabled() { return dumpsOn.load(); }
void setDebugDumpsEnabled(bool on) { dumpsOn.store(on); }
QString debugDumpFolder() { return appDataPath() + "debug/"; }

void VectorLogger::draw(const V2f& a, const V2f& b, int colour)
{
    records.append({a.x, a.y, b.x, b.y, colour < 0 ? defaultColour : colour});
}

void VectorLogger::draw(const Seg2f& s, int colour) { draw(s.a, s.b, colour); }

void VectorLogger::draw(const V2f& centre, float radius, int colour)
{
    const float step = 0.3926991f;
    V2f prev = centre + V2f(0, radius);
    for (int k = 1; k <= 16; ++k) {
        const V2f next = centre + V2f(radius * std::sin(float(k) * step), radius * std::cos(float(k) * step));
        draw(prev, next, colour);
        prev = next;
    }
}

void VectorLogger::draw(const PolyLine& line, float factor, int colour)
{
    const int n = line.count();
    const bool widths = line.hasWidths();
    for (int i = 0; i < n; ++i) {
        int j = i + 1;
        if (j == n) {
            if (!line.closed)
                break;
            j = 0;
        }
        const V2f pi = line.p[i];
        const V2f pj = line.p[j];
        const float ri = widths ? factor * line.w[i] : factor;
        const float rj = widths ? factor * line.w[j] : factor;
        draw(pi, ri, colour);
        draw(pj, rj, colour);
        // Without a direction there is no band edge or arrow; the two circles still mark the
        // point.
        if (pi == pj)
            continue;
        const V2f d = unit(pj - pi);
        const V2f nrm(-d.y, d.x);
        V2f b;
        // The arrow points along the bisector of this segment and the next: directions (1, 0) and
        // (0, 1) give about (0.71, 0.71). The closing segment has j = 0 and looks on to point 1;
        // the end of an open line keeps its own direction.
        if (j + 1 < n)
            b = unit(d + unit(line.p[j + 1] - pj));
        else if (line.closed)
            b = unit(d + unit(line.p[0] - pj));
        else
            b = d;
        int edge;
        // A radius other than factor at either end shifts the edge colour by one: factor 0.4 and
        // width 1.5 give radius 0.6, so colour 3 draws its edges in 4.
        if (ri != factor || rj != factor)
            edge = colour < -1 ? defaultColour : colour + 1;
        else
            edge = colour < 0 ? defaultColour : colour;
        records.append({pi.x + ri * nrm.x, pi.y + ri * nrm.y, pj.x + rj * nrm.x, pj.y + rj * nrm.y, edge});
        records.append({pi.x - ri * nrm.x, pi.y - ri * nrm.y, pj.x - rj * nrm.x, pj.y - rj * nrm.y, edge});
        const V2f perp(-b.y, b.x);
        // For b = (1, 0) and rj = 1 the wings lie at about (-0.71, 0.71) and (-0.71, -0.71) from
        // pj and the tip at (1, 0), all on the point's circle.
        const V2f w1 = pj + unit(perp - b) * rj;
        const V2f w2 = pj + unit(V2f(-perp.x, -perp.y) - b) * rj;
        const V2f tip = pj + b * rj;
        draw(pj, w1, colour);
        draw(pj, w2, colour);
        draw(tip, w1, colour);
        draw(tip, w2, colour);
    }
}

QByteArray VectorLogger::toBytes() const
{
    QByteArray out(records.count() * 20, '\0');
    char* p = out.data();
    for (const VectorLogRecord& r : records) {
        const float f[4] = {r.x1, r.y1, r.x2, r.y2};
        for (float v : f) {
            // The float's bit pattern is copied unchanged, then put in little-endian order, so the
            // file does not depend on the machine's byte order.
            quint32 bits;
            std::memcpy(&bits, &v, 4);
            qToLittleEndian(bits, p);
            p += 4;
        }
        qToLittleEndian(qint32(r.colour), p);
        p += 4;
    }
    return out;
}

// The records stay, so a later save holds them again with whatever was drawn since.
void VectorLogger::save(const QString& path) const { fileWrite(path, toBytes()); }

// ---- saveDebug ----

QByteArray offsRecDumpLine(const OffsRec& rec) { return "p:" + num(rec.pt.x) + "," + num(rec.pt.y) + "\r\n"; }

// The labels are not the field names: u: carries lineS, y: carries index0 and lenSum: carries the
// field u.
QByteArray lfPointDumpLine(const LFPoint& p)
{
    return "p:" + num(p.pt.x) + "," + num(p.pt.y) + ",u:" + num(p.lineS) + ",y:" + QByteArray::number(p.index0)
        + ",lenSum:" + num(p.u) + "\r\n";
}

void saveDebug(const QString& path, const QString& text)
{
    if (debugDumpsEnabled())
        fileAppend(path, text.toUtf8());
}

void saveDebug(const OffsRec* rec)
{
    if (debugDumpsEnabled() && rec)
        fileAppend(debugDumpFolder() + "offsrec.txt", offsRecDumpLine(*rec));
}

void saveDebug(const LFPoint& point)
{
    if (debugDumpsEnabled())
        fileAppend(debugDumpFolder() + "lfpoints.txt", lfPointDumpLine(point));
}

void saveDebug(const LFPointList& list, const QString& name)
{
    if (!debugDumpsEnabled())
        return;
    VectorLogger log;
    QByteArray text;
    // The list is a ring whose head is its first point; count bounds the walk for a damaged ring.
    const LFPoint* p = list.first;
    for (uint64_t k = 0; p && k < list.count; ++k) {
        // The first flag that is set decides, so an exempt point of zero width is written as 3,
        // not 2.
        const int kind = p->exempt ? 3 : p->zeroWidth ? 2 : (p->hair ? 1 : 0);
        text += num(p->pt.x) + ";" + num(p->pt.y) + ";" + QByteArray::number(kind) + ";" + num(p->radius) + "\r\n";
        log.draw(p->pt, 0.4f, p->hair ? 4 : 3);
        const LFPoint* next = p->next;
        if (next && next != list.first)
            log.draw(p->pt, next->pt, p->ringId);
        p = next;
        if (p == list.first)
            break;
    }
    log.save(debugDumpFolder() + name + ".vlv");
    // Appended while the .vlv is replaced: after two calls with one name the .csv holds both
    // lists, the .vlv the second.
    fileAppend(debugDumpFolder() + name + ".csv", text);
}

namespace {
void drawRange(VectorLogger& log, const ScanLineRange& range, int colour)
{
    for (int k = 0; k < range.lineCount(); ++k) {
        const ScanLine& line = range.lines[size_t(k)];
        const int L = range.firstLine + k;
        // Entries are taken in pairs, the two ends of a span; an odd last one is skipped, so five
        // entries give two segments.
        for (size_t i = 0; i + 1 < line.size(); i += 2)
            log.draw(range.pointAt(L, line[i]), range.pointAt(L, line[i + 1]), colour);
    }
}
} // namespace

void saveDebug(const QString& path, const ScanLineRange& range)
{
    if (!debugDumpsEnabled())
        return;
    VectorLogger log;
    drawRange(log, range, 1);
    log.save(path);
}

void saveDebug(const QString& path, const ScanLineRange& a, const ScanLineRange& b)
{
    if (!debugDumpsEnabled())
        return;
    VectorLogger log;
    drawRange(log, a, 1);
    drawRange(log, b, 2);
    log.save(path);
}

void saveDebug(const QString& path, const PolyLines& lines)
{
    if (!debugDumpsEnabled())
        return;
    VectorLogger log;
    for (int i = 0; i < lines.count(); ++i)
        log.draw(lines[size_t(i)], 0.4f, (i + 1) % 9);
    log.save(path);
}

void saveDebug(const QString& path, const TarnDynamicArray<PolyLines>& lists)
{
    if (!debugDumpsEnabled())
        return;
    VectorLogger log;
    const int n = int(lists.size());
    for (int i = 0; i < n; ++i)
        for (const PolyLine& pl : lists[size_t(i)])
            log.draw(pl, 0.4f, i == n - 1 ? 3 : i == n - 2 ? 4 : 2);
    log.save(path);
}

void saveDebug(const QString& path, const PolyLine& line)
{
    if (!debugDumpsEnabled())
        return;
    VectorLogger log;
    log.draw(line, 0.4f, 3);
    log.save(path);
}

void saveDebug(const QString& path, const PolygonArray& polygons)
{
    if (!debugDumpsEnabled())
        return;
    VectorLogger log;
    for (int i = 0; i < polygons.count(); ++i) {
        const OffsRec* first = polygons[i];
        const OffsRec* r = first;
        // Takes a ring as well as a chain ending in null and draws the closing edge for both. The
        // chain must lead back to its first record or end, or the walk never stops.
        while (r) {
            const OffsRec* next = r->next ? r->next : first;
            log.draw(r->pt, next->pt, 3);
            r = r->next;
            if (r == first)
                break;
        }
    }
    log.save(path);
}
