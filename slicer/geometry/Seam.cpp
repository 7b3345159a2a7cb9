// Seam and lead moves of PolyLine: where an opened perimeter starts and ends.

#include "slicer/geometry/Island.h"
#include "slicer/geometry/PolyLine.h"
#include "slicer/geometry/SegGeom.h"

#include <cfloat>
#include <cmath>

namespace {

constexpr float twoPi = 6.2831855f;

V2f unitOf(const V2f& v) { return v / v.len(); } // may be non-finite; the caller checks

// A zero vector stays zero here instead of becoming NaN, so where no bisector exists the lead
// point falls on the line's own end.
V2f guardedUnit(const V2f& v)
{
    const float len = v.len();
    return len > 0 ? v / len : V2f(0, 0);
}

float turnFrom(const V2f& u, const V2f& x) // counter-clockwise turn from u to x, 0..2π
{
    float a = std::atan2(u.cross(x), u.dot(x));
    // atan2 answers in -π..π; the shift makes turns comparable by size: u = (1, 0) and x = (0, -1)
    // give -π/2, returned as 3π/2.
    if (a < 0)
        a += twoPi;
    return a;
}

V2f rot(const V2f& x, float phi)
{
    const float c = std::cos(phi), s = std::sin(phi);
    return {x.x * c - x.y * s, x.x * s + x.y * c};
}

} // namespace

// Expects a closed ring whose last point repeats the first, and moves that shared point towards
// target along the first or the last segment, whichever passes nearer. The ring B, E, ..., A, B
// becomes E, ..., A, B, E when the nearest point lies within d of E, or X1, E, ..., A, B, X1 when
// it is clear of both ends. A split therefore never leaves a piece shorter than d.
void PolyLine::refineOpening(const TarnVector2T<float, false>& target, float d)
{
    const int n = p.count();
    if (n < 3)
        return;
    const bool widths = w.count() == n;
    const V2f B = p[0], A = p[n - 2], E = p[1];
    if (target.dist(A) < d)
        return;
    const V2f X1 = pointSegmentClosestPoint(target, B, E);
    const V2f X2 = pointSegmentClosestPoint(target, A, B);
    if (target.dist(X1) < target.dist(X2)) {
        if (X1.dist(E) < d) {
            p.removeAt(0);
            p.append(E);
            if (widths) {
                w.removeAt(0);
                w.append(1.0f);
            }
        } else if (X1.dist(B) < d) {
            // The opening is already close enough; nothing has changed, so the crossing data stays
            // valid.
            return;
        } else {
            p[0] = X1;
            p.append(X1);
            if (widths)
                w.append(1.0f);
        }
    } else {
        if (X2.dist(A) < d) {
            p.insert(0, A);
            p.removeLast();
            if (widths) {
                w.insert(0, 1.0f);
                w.removeLast();
            }
        } else if (X2.dist(B) < d) {
            return;
        } else {
            p.insert(0, X2);
            p.last() = X2;
            if (widths)
                w.insert(0, 1.0f);
        }
    }
    invalidateIntersectData();
}

void PolyLine::makeLeadInOut(
    float trim, float leadIn, float leadOut, float wipe, float angle, bool mirrored, const Island* island, float margin)
{
    if (p.count() < 3)
        return;
    const bool widths = !w.empty() && w.count() == p.count();
    struct Invalidate
    { // every exit below leaves the crossing cache stale
        PolyLine* pl;
        ~Invalidate() { pl->invalidateIntersectData(); }
    } invalidate {this};

    const float S = std::fabs(area());
    const float T = (leadIn + leadOut) * (2 * margin * 10);
    if (S < T)
        leadIn = leadOut = 0;

    int n = p.count();
    // Both directions point from the seam into the line. They are taken before trimming, which may
    // remove the points they are measured from.
    const V2f u = unitOf(p[1] - p[0]);
    const V2f v = unitOf(p[n - 2] - p[n - 1]);

    const float h = trim / 2;
    if (h > 0) {
        if (p[1].dist(p[0]) == 0)
            return;
        for (float r = h;;) {
            const float s = p[1].dist(p[0]);
            if (s > r) {
                const float t = r / s;
                p[0] = p[0] + (p[1] - p[0]) * t;
                if (widths)
                    w[0] = w[0] + (w[1] - w[0]) * t;
                break;
            }
            if (p.count() < 3)
                return;
            p.removeAt(0);
            if (widths)
                w.removeAt(0);
            // A segment no longer than the remaining trim goes completely: with r = 0.3 and a
            // first segment of 0.2, the point is dropped and 0.1 is left to cut from the next one.
            r -= s;
            if (r <= 0)
                break;
            if (p[1].dist(p[0]) == 0)
                return;
        }
        for (float r = h;;) {
            n = p.count();
            const float s = p[n - 1].dist(p[n - 2]);
            if (s == 0)
                return;
            if (s > r) {
                const float t = r / s;
                p[n - 1] = p[n - 1] + (p[n - 2] - p[n - 1]) * t;
                if (widths)
                    w[n - 1] = w[n - 1] + (w[n - 2] - w[n - 1]) * t;
                break;
            }
            if (n < 3)
                return;
            r -= s;
            p.removeLast();
            if (widths)
                w.removeLast();
            if (!(r > 0))
                break;
        }
    }

    if (wipe <= 0 && leadIn <= 0 && leadOut <= 0)
        return;
    if (!std::isfinite(u.x) || !std::isfinite(v.x))
        return;

    const float c = u.cross(v);
    const float ang = turnFrom(u, v);
    const float sign = c < 0 ? 1.0f : (c > 0 ? -1.0f : 0.0f);
    // u + v points into the smaller angle of the corner; the sign turns it so that bis halves the
    // sector swept counter-clockwise from v to u, and mirrored selects the opposite sector.
    V2f bis = guardedUnit((u + v) * sign);
    if (mirrored) {
        bis = -bis;
        angle = -angle;
    }
    const float theta = angle * 0.0174533f;

    float li = leadIn, lo = leadOut;
    if ((!mirrored && (ang > 6.1831856f || ang < 0.01f)) || (mirrored && (ang < 0.1f || ang > twoPi - 0.01f)))
        li = lo = 0;

    V2f inC, outC;
    const float sinT = std::fabs(std::sin(theta));
    if ((!mirrored && c <= sinT) || (mirrored && c >= -sinT)) {
        inC = rot(v, theta);
        outC = rot(u, -theta);
    } else {
        inC = -u;
        outC = -v;
    }
    V2f inDir, outDir;
    // A candidate whose turn from u is smaller than ang lies on the wrong side of the line, so the
    // bisector replaces it. On a straight seam with u = (1, 0), v = (-1, 0) and 45 degrees, ang is
    // π and the lead-in turns 5π/4, so it is kept.
    if (!mirrored) {
        inDir = ang > turnFrom(u, inC) ? bis : inC;
        outDir = ang > turnFrom(u, outC) ? bis : outC;
    } else {
        inDir = turnFrom(u, inC) > ang ? bis : inC;
        outDir = turnFrom(u, outC) > ang ? bis : outC;
    }

    n = p.count();
    V2f I = p[0] + inDir * li;
    V2f O = p[n - 1] + outDir * lo;

    if (island && lo > 0) {
        island->clipSegment(p[n - 1], O, margin);
        if (!island->pointInsideIsland(O))
            O = p[n - 1];
    } else if (wipe > 0) {
        // Taken from the trimmed line, so it has to come before the lead points are added below.
        O = pointAtLen(wipe);
    }
    if (island && li > 0) {
        island->clipSegment(p[0], I, margin);
        if (!island->pointInsideIsland(I))
            I = p[0];
    }

    if (O != p.last()) {
        p.append(O);
        if (widths)
            w.append(FLT_MIN); // a lead-out point, not a travel point (width 0)
    }
    if (I != p.first()) {
        p.insert(0, I);
        if (widths) {
            const float first = w.first();
            w.insert(0, first);
        }
    }
}
