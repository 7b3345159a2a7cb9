#pragma once
// The crossing test of two float segments, decided in double precision: the stripe graph's crossing
// search and its clip both take their crossings from here, so that a pair crosses (or not) alike in both.

#include "slicer/geometry/TarnVector.h"

#include <algorithm>
#include <cmath>

struct SegmentCrossing
{
    enum Kind {
        kNone, // apart, or parallel on distinct lines
        kPoint, // one crossing point (end points count)
        kCollinear, // on one line (the determinant is exactly 0): their overlap is the caller's to find
    };
    Kind kind = kNone;
    double t = 0; // kPoint: the crossing's fraction along [p, p1], in [0, 1]
    double s = 0; // kPoint: the same along [q, q1]
    V2f x; // kPoint: the crossing; exactly an end point where t or s is exactly 0 or 1
};

// Segment [p, p1] against [q, q1]. Zero-length segments are collinear with anything through them.
inline SegmentCrossing crossSegments(const V2f& p, const V2f& p1, const V2f& q, const V2f& q1)
{
    SegmentCrossing c;
    const double dAx = double(p1.x) - p.x, dAy = double(p1.y) - p.y;
    const double dBx = double(q1.x) - q.x, dBy = double(q1.y) - q.y;
    const double wx = double(q.x) - p.x, wy = double(q.y) - p.y;
    const double D = dBx * dAy - dBy * dAx;
    const double r = dBx * wy - dBy * wx;
    const double sp = wy * dAx - wx * dAy;
    if (D == 0) {
        if (r == 0)
            c.kind = SegmentCrossing::kCollinear;
        return c;
    }
    const double lo = std::min(0.0, D), hi = std::max(0.0, D);
    if (!(r >= lo && r <= hi && sp >= lo && sp <= hi))
        return c;
    const double invD = 1.0 / D;
    const double t = r == D ? 1.0 : r * invD;
    const double s = sp == D ? 1.0 : sp * invD;
    V2f X;
    if (t == 0)
        X = p;
    else if (t == 1)
        X = p1;
    else if (s == 0)
        X = q;
    else if (s == 1)
        X = q1;
    else
        X = V2f(p.x + float(dAx * t), p.y + float(dAy * t));
    // For nearly parallel segments the determinant can be a rounding residue, and the parameters then
    // name points that lie on one segment but far from the other: a crossing must be on both.
    const double yx = q.x + dBx * s - X.x, yy = q.y + dBy * s - X.y;
    const double scale = std::fabs(double(p.x)) + std::fabs(double(p.y)) + std::fabs(double(q.x))
        + std::fabs(double(q.y)) + std::fabs(dAx) + std::fabs(dAy) + std::fabs(dBx) + std::fabs(dBy);
    const double tol = scale * 0x1p-16;
    if (yx * yx + yy * yy > tol * tol)
        return c;
    c.kind = SegmentCrossing::kPoint;
    c.t = t;
    c.s = s;
    c.x = X;
    return c;
}
