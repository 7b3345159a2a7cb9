// Developer aids of the stripe graph: a debug drawing as G-code text and tab-separated tables of
// stripes, joints, joint references and polygons. Nothing on the road of slicing calls them.

#include "slicer/polygon/StripeGraph.h"

#include "common/utils.h"
#include "slicer/geometry/SegGeom.h"

#include <cmath>
#include <cstdint>
#include <mutex>

// Each drawing call appends to this text and nothing here empties it, so successive drawings pile
// up in one picture. It is changed only while gcodeMutex is held.
QByteArray gcode;

namespace {
// The drawing text and its pen position are process-wide; the lock keeps them whole when a
// developer draws from several threads.
std::recursive_mutex gcodeMutex;
// The pen position is kept in graph coordinates, before toDrawing. It starts at the origin, so a
// first move to (0,0) writes nothing.
V2f gLast(0, 0);

// The array size and the upper limit 14 in _gsegtype belong together; a new name needs both
// changed.
const char* const kSegTypeNames[15] = {"Unknown", "Grayed", "Perimeter", "Loop", "HShell", "Infill", "Support",
    "SoftSupport", "SupportTouch", "Skirt", "Raft", "OuterHair", "InnerHair", "Pillar", "Travel"};

// Fixed notation keeps exponents out of the coordinates, and QByteArray::number writes a decimal
// point whatever the locale.
QByteArray f6(float v) { return QByteArray::number(double(v), 'f', 6); }
QByteArray f8(double v) { return QByteArray::number(v, 'f', 8); }
QByteArray g6(double v) { return QByteArray::number(v, 'g', 6); }
// The address serves as a row key: JointAz and StripeAz in one table match Az in another. It holds
// only while the objects stay where they are.
QByteArray addr(const void* p) { return QByteArray::number(qulonglong(reinterpret_cast<uintptr_t>(p))); }

// The drawing is twice as large, with y turned over and the origin at (125, 100): (10, 20) lands
// on (145, 60).
V2f toDrawing(const V2f& p) { return V2f(2 * p.x + 125, 100 - 2 * p.y); }

void g1(const V2f& to, float width)
{
    const V2f d = toDrawing(to);
    // E is the amount for this stroke alone, not a running total. The factor 2 matches the drawing
    // scale, as gLast and the target are in graph units: width 0.005 over length 10 gives 0.1.
    gcode += "G1X" + f6(d.x) + "Y" + f6(d.y) + "E" + f8(2.0 * width * gLast.dist(to)) + "\n";
    gLast = to;
}
} // namespace

void _gcomment(const QString& text)
{
    // The mutex is recursive because drawing functions that already hold it call this one and
    // _gmove.
    std::lock_guard<std::recursive_mutex> lock(gcodeMutex);
    gcode += ";" + text.toUtf8() + "\n";
}

void _gsegtype(int index)
{
    // An index outside the table is clamped, so -2 is labelled Unknown and 20 Travel.
    index = std::min(std::max(index, 0), 14);
    _gcomment(QString("segType:") + kSegTypeNames[index]);
}

void _gmove(const V2f& p, float w, bool marked)
{
    std::lock_guard<std::recursive_mutex> lock(gcodeMutex);
    // A move to the current position writes nothing. Chained stripes rely on this, since the end
    // of one and the start of the next are the same point.
    if (p == gLast)
        return;
    // Zero width means travel, written as G0 without E. This is tested before marked, so a marked
    // travel move is still a plain one.
    if (w == 0) {
        const V2f d = toDrawing(p);
        gcode += "G0X" + f6(d.x) + "Y" + f6(d.y) + "\n";
        gLast = p;
        return;
    }
    if (!marked) {
        g1(p, w);
        return;
    }
    // A marked line runs 0.1 drawing units beside the true line, with a tick at each division.
    const V2f from = gLast;
    const float len = from.dist(p);
    // One division for about every two units, but at least two, so that there is at least one
    // tick: length 7 gives 4 pieces, length 1 gives 2.
    const int pieces = std::max(2, int(std::lround(len / 2)));
    const V2f dir = len > 0 ? (p - from) / len : V2f(1, 0);
    const V2f side = V2f(dir.y, -dir.x) * 0.05f; // 0.1 drawing units: the drawing scales by 2
    for (int i = 1; i <= pieces; ++i) {
        const V2f q = from + (p - from) * (float(i) / float(pieces)) + side;
        g1(q, w);
        // The tick goes out by twice the side offset and back, so its tip lies three offsets from
        // the true line. The last division ends the line and gets none.
        if (i < pieces) {
            g1(q + side * 2.0f, w);
            g1(q, w);
        }
    }
    // The pen is set back to the true end without writing a move, so the offset does not add up
    // from one marked line to the next.
    gLast = p;
}

void _gline(const V2f& p, float w, bool marked) { _gmove(p, w, marked); }

void _gplot(const V2f& p, float w)
{
    std::lock_guard<std::recursive_mutex> lock(gcodeMutex);
    // Two diagonals form a cross 0.2 units wide and high around p; the zero-width moves keep them
    // from being connected.
    _gmove(p + V2f(-0.1f, -0.1f), 0, false);
    _gline(p + V2f(0.1f, 0.1f), w, false);
    _gmove(p + V2f(-0.1f, 0.1f), 0, false);
    _gline(p + V2f(0.1f, -0.1f), w, false);
}

void _garrowhead(const V2f& p, const V2f& dir, float offset)
{
    std::lock_guard<std::recursive_mutex> lock(gcodeMutex);
    const float l = dir.len();
    // Written this way, the test also stops a length that is not a number, before the division.
    if (!(l > 0))
        return;
    const V2f u = dir / l;
    const V2f n(-u.y, u.x);
    // offset counts in arrowhead lengths of 0.45. Stripe::_draw passes 0, -1, -2, which puts the
    // tips 0, 0.45 and 0.9 behind the end, so that several heads stay countable.
    const V2f tip = p + u * (offset * 0.45f);
    const V2f back = tip - u * 0.45f;
    _gmove(tip, 0, false);
    _gline(back + n * 0.09f, 0.005f, false);
    _gmove(tip, 0, false);
    _gline(back - n * 0.09f, 0.005f, false);
    // The pen returns to p, so the caller can go on from there.
    _gmove(p, 0, false);
}

void _grect(TarnAABBox2 b, float w)
{
    std::lock_guard<std::recursive_mutex> lock(gcodeMutex);
    _gmove(b.min, 0, false);
    _gline(V2f(b.max.x, b.min.y), w, false);
    _gline(b.max, w, false);
    _gline(V2f(b.min.x, b.max.y), w, false);
    _gline(b.min, w, false);
}

QByteArray StripeGraph::debug_gcode()
{
    std::lock_guard<std::recursive_mutex> lock(gcodeMutex);
    // The copy is made while the lock is still held, so other threads can go on drawing without
    // changing what the caller received.
    return gcode;
}

void Stripe::_draw(const V2f& o) const
{
    const int n = logicalCount();
    // Both end directions below need a neighbouring point.
    if (n < 2)
        return;
    std::lock_guard<std::recursive_mutex> lock(gcodeMutex);
    _gmove(logicalPoint(0) + o, 0, false);
    for (int i = 1; i < n; ++i)
        _gline(logicalPoint(i) + o, 0.005f, false);
    const V2f endDir = logicalPoint(n - 1) - logicalPoint(n - 2);
    // Forward passes show as arrowheads at the end, reverse passes as arrowheads at the start
    // pointing outwards: counts 2 and 1 give two heads at the end and one at the start. The cap of
    // 64 keeps large counts drawable.
    for (int k = 0; k < fwdCnt && k < 64; ++k)
        _garrowhead(logicalPoint(n - 1), endDir, -float(k));
    const V2f startDir = logicalPoint(0) - logicalPoint(1);
    for (int k = 0; k < revCnt && k < 64; ++k)
        _garrowhead(logicalPoint(0), startDir, -float(k));
    _gplot(last, 0.005f);
    _gplot(first, 0.005f);
}

void StripePoly::_draw(bool, bool withHoles, bool marked) const
{
    std::lock_guard<std::recursive_mutex> lock(gcodeMutex);
    // The height tells the sign of the area: positive polygons lie at 0.18, negative and zero ones
    // at 0.07.
    gcode += area > 0 ? "GZ0.18\n" : "GZ0.07\n";
    auto one = [&](const StripePoly& p) {
        // The segment type stands in for the winding number: 0 shows as Loop, 1 as HShell, -1 as
        // Perimeter. Windings beyond the table share its end entries.
        _gsegtype(p.winding + 3);
        bool firstPoint = true;
        for (const JointStripeRef* r : p.refs) {
            const V2fArray& pts = r->stripe->points;
            const int n = pts.count();
            for (int k = 0; k < n; ++k) {
                // A reversed reference reads its stripe from the back, so that the stripes follow
                // one another around the polygon.
                const V2f& q = pts[size_t(r->rev ? n - 1 - k : k)];
                if (firstPoint)
                    _gmove(q, 0, marked);
                else
                    _gline(q, 0.005f, marked);
                firstPoint = false;
            }
        }
    };
    one(*this);
    // Only the direct holes are drawn; holes of a hole are not followed.
    if (withHoles)
        for (const StripePoly* h : holes)
            one(*h);
}

QByteArray Stripe::dumpIntersections() const
{
    QByteArray r;
    for (const StripeIntersection& x : intersections)
        r += "(" + f8(double(x.param)) + ", " + f8(double(x.pos.x)) + ", " + f8(double(x.pos.y)) + ") ";
    return r;
}

// ---- tables ----

QByteArray StripeGraph::exportStripes() const
{
    // Header and rows are written separately, so a new column has to go into both at the same
    // position. The same holds for the other tables.
    QByteArray r = "Az%\tFwdCnt%\tRevCnt%\tpCnt%\tLen!\tArea!\tIntersections\tData\r\n";
    for (const Stripe& s : stripes) {
        r += addr(&s) + "\t" + QByteArray::number(s.fwdCnt) + "\t" + QByteArray::number(s.revCnt) + "\t"
            + QByteArray::number(s.points.count()) + "\t" + g6(double(s.polyLength())) + "\t"
            + g6(std::fabs(double(s.shoelaceSum()))) + "\t" + s.dumpIntersections() + "\t" + toStr(s.points) + "\r\n";
    }
    return r;
}

QByteArray StripeGraph::exportJoints() const
{
    QByteArray r = "Az%\tW%\tSCnt%\tProblematic%\tPosX!\tPosY!\r\n";
    for (const auto& cell : jointGrid)
        for (const Joint& j : cell)
            r += addr(&j) + "\t" + QByteArray::number(j.w) + "\t" + QByteArray::number(j.refs.count()) + "\t"
                + (j.hasProblematicStripe() ? "1" : "0") + "\t" + f8(double(j.pos.x)) + "\t" + f8(double(j.pos.y))
                + "\r\n";
    return r;
}

QByteArray StripeGraph::exportJointStripes() const
{
    QByteArray r = "Az%\tJointAz%\tStripeAz%\tIdx%\tAngle!\tRev%\tProblematic%\tDirX!\tDirY!\r\n";
    for (const auto& cell : jointGrid)
        for (const Joint& j : cell)
            for (int i = 0; i < j.refs.count(); ++i) {
                // Idx is the place in the joint's list. It can disagree with the sequence of the
                // angles, because resolveWeldedIntersectionsAtJoints swaps neighbours without
                // changing their angles.
                const JointStripeRef& x = j.refs[size_t(i)];
                r += addr(&x) + "\t" + addr(&j) + "\t" + addr(x.stripe) + "\t" + QByteArray::number(i) + "\t"
                    + f8(double(x.angle)) + "\t" + (x.rev ? "1" : "0") + "\t" + (x.problematic ? "1" : "0") + "\t"
                    + f8(double(x.dir.x)) + "\t" + f8(double(x.dir.y)) + "\r\n";
            }
    return r;
}

QByteArray StripeGraph::exportPolys()
{
    QByteArray r
        = "Az%\tIdx%\tParentAz%\tSCnt%\tW%\tArea!\tHasBadJoint%\toutlineDirMask%\tisOutside%\tHoleCnt%\tDebugVal%"
          "\tData\r\n";
    for (int i = 0; i < polys.count(); ++i) {
        StripePoly& p = polys[i];
        // The parent is searched anew for each row, so the cost grows with the square of the
        // polygon count. 0 marks a polygon that is nobody's hole.
        StripePoly* parent = parentOf(&p);
        r += addr(&p) + "\t" + QByteArray::number(i) + "\t" + (parent ? addr(parent) : QByteArray("0")) + "\t"
            + QByteArray::number(p.refs.count()) + "\t" + QByteArray::number(p.winding) + "\t" + g6(p.area) + "\t"
            + (p.hasBadJoint() ? "1" : "0") + "\t" + QByteArray::number(p.outlineDirMask()) + "\t"
            + (p.isOutside ? "1" : "0") + "\t" + QByteArray::number(p.holes.count()) + "\t"
            + QByteArray::number(p.debugVal) + "\t" + toStr(p.points(true, false)) + "\r\n";
    }
    return r;
}

QByteArray StripePoly::exportPoints() const { return toStr(points(true, false)); }

StripePoly* StripeGraph::parentOf(StripePoly* p)
{
    // Polygons know their holes but parentOf has to search the other way; the first polygon
    // listing p wins, and null means that none does.
    for (int i = 0; i < polys.count(); ++i)
        if (polys[i].holes.contains(p))
            return polys.ptr(i);
    return nullptr;
}

void StripeGraph::dumpJoints()
{
    const QString dir = stripeGraphDumpFolder();
    // The four tables are written in one go from the same state, so the addresses in them can be
    // matched against each other.
    fileWrite(dir + "stripe.txt", exportStripes());
    fileWrite(dir + "joint.txt", exportJoints());
    fileWrite(dir + "jointstripe.txt", exportJointStripes());
    fileWrite(dir + "poly.txt", exportPolys());
}

bool Joint::hasProblematicStripe() const
{
    for (const JointStripeRef& r : refs)
        if (r.problematic)
            return true;
    return false;
}

void StripeGraph::visualizeJoints() const
{
    std::lock_guard<std::recursive_mutex> lock(gcodeMutex);
    for (const auto& cell : jointGrid)
        for (const Joint& j : cell) {
            // tips.front() below needs at least one reference.
            if (j.refs.isEmpty())
                raiseError("StripeGraph::visualizeJoints() joint without stripes");
            _gplot(j.pos, 0.005f);
            std::vector<V2f> tips;
            for (const JointStripeRef& r : j.refs) {
                const float l = r.dir.len();
                // All spokes are 0.6 long whatever the length of the first segment, which keeps
                // short ones visible. A zero direction leaves the tip on the joint itself.
                tips.push_back(l > 0 ? j.pos + r.dir * (0.6f / l) : j.pos);
            }
            // The tips are joined in list order and the last is not linked back to the first, so
            // the picture shows where the order starts and whether it jumps across.
            _gmove(tips.front(), 0, false);
            for (size_t i = 1; i < tips.size(); ++i)
                _gline(tips[i], 0.005f, false);
            for (const V2f& t : tips) {
                _gmove(j.pos, 0, false);
                _gline(t, 0.005f, false);
            }
        }
}

// ---- drawing of polygon lists and stripes ----

void draw(QVector<StripePoly*> polys)
{
    for (const StripePoly* p : polys)
        p->_draw(false, false, false);
}

void drawStripePolys(QVector<StripePoly*> polys, bool, bool withHoles, bool marked)
{
    for (const StripePoly* p : polys)
        p->_draw(false, withHoles, marked);
}

void drawStripePolys(QList<StripePoly> polys, bool withHoles, bool)
{
    for (const StripePoly& p : polys)
        p._draw(false, withHoles, false);
}

void StripeGraph::drawStripes() const
{
    for (const Stripe& s : stripes)
        s._draw(V2f(0, 0));
}

void StripeGraph::drawErronousJoints() const { }

void StripeGraph::drawPolys()
{
    std::lock_guard<std::recursive_mutex> lock(gcodeMutex);
    // Negative polygons are written first and the others after them, so the latter come later in
    // the text. The negated test below also takes areas that are zero or not a number.
    for (const StripePoly& p : polys)
        if (p.area < 0)
            p._draw(false, false, true);
    for (const StripePoly& p : polys)
        if (!(p.area < 0))
            p._draw(false, false, true);
    // The links from polygons to their holes get a height of their own, above both polygon levels.
    // That tells them apart from a polygon of winding 4, which has the same segment type 7.
    gcode += "GZ0.24\n";
    _gsegtype(7);
    for (const StripePoly& p : polys) {
        if (p.refs.isEmpty() || p.refs[0]->stripe->points.isEmpty())
            continue;
        // The link starts at the first stored point of the first stripe, whichever way the
        // reference runs; any point of the outline will do for showing the connection.
        const V2f from = p.refs[0]->stripe->points.front();
        for (const StripePoly* h : p.holes) {
            if (h->refs.isEmpty() || h->refs[0]->stripe->points.isEmpty())
                continue;
            const V2f to = h->refs[0]->stripe->points.front();
            _gmove(from, 0, false);
            _gline(to, 0.005f, false);
            const float l = from.dist(to);
            // When both points coincide there is no direction for an arrowhead.
            if (!(l > 0))
                continue;
            const V2f u = (to - from) / l;
            const V2f n(-u.y, u.x);
            // The pen already stands at the hole's point, so the first barb needs no move; the
            // second has to go back there first.
            _gline(to - u * 0.45f + n * 0.09f, 0.005f, false);
            _gmove(to, 0, false);
            _gline(to - u * 0.45f - n * 0.09f, 0.005f, false);
        }
    }
}
