// The PolyLine members that change the shape of a path: point reduction, travel clean-up,
// smoothing, cutting, splitting, cyclic removal, corner sharpening and line interlacing.

#include "common/cmdline.h"
#include "common/utils.h"
#include "slicer/geometry/PolyLine.h"
#include "slicer/geometry/SegGeom.h"

#include <immintrin.h>

#include <cmath>

namespace {

// The unit vector by the fast reciprocal square root estimate: the straightness tests only need
// a few bits.
inline V2f unitFast(const V2f& v)
{
    // The estimate is good to roughly three to four decimal digits. A zero vector gives infinity
    // and then NaN components, so a "<" or ">" test on the result is false.
    const float k = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(v.len2())));
    return v * k;
}

} // namespace

void PolyLine::optimizeStart(float tol)
{
    // A removal makes the next call do nothing but clear the flag. Neighbouring points therefore
    // cannot all go in one sweep, which would let many small deviations add up along a gentle
    // curve.
    if (skipOnce) {
        skipOnce = false;
        return;
    }
    if (p.count() < 3)
        return;
    const V2f A = p[0], B = p[1], E = p[2];
    // The cross product is twice the area of the triangle A, B, E, so tol is an area and not a
    // distance or an angle. For (0, 0), (10, 0.01), (20, 0) it is 0.2.
    const float c = (E.y - B.y) * (A.x - B.x) - (E.x - B.x) * (A.y - B.y);
    // Written as a negated "<" so that a NaN coordinate also leaves the points alone.
    if (!(std::fabs(c) < tol))
        return;
    if (!w.empty() && c != 0 && !(std::fabs(w[0] - w[1]) < widthTol))
        return;
    // Normally B goes; when A lies between B and E (the path turned back) A goes instead.
    const int drop = B.dist2(E) <= A.dist2(E) ? 1 : 0;
    p.removeAt(drop);
    if (!w.empty())
        w.removeAt(drop);
    skipOnce = true;
    invalidateIntersectData();
}

void PolyLine::optimizeEnd(float tol)
{
    if (skipOnce) {
        skipOnce = false;
        return;
    }
    const int n = p.count();
    if (n < 3)
        return;
    const V2f A = p[n - 3], B = p[n - 2], E = p[n - 1];
    const float c = (B.y - A.y) * (B.x - E.x) - (B.x - A.x) * (B.y - E.y);
    if (!(std::fabs(c) < tol))
        return;
    if (!w.empty() && c != 0 && !(std::fabs(w[n - 2] - w[n - 1]) < widthTol))
        return;
    // Normally B goes; when E lies between A and B, E goes instead.
    const int drop = E.dist2(A) < B.dist2(A) ? n - 1 : n - 2;
    p.removeAt(drop);
    if (!w.empty())
        w.removeAt(drop);
    skipOnce = true;
    invalidateIntersectData();
}

void PolyLine::optimizeCircularEnd(float tol)
{
    const int n = p.count();
    if (!closed || n < 4)
        return;
    // Tests the last vertex against its neighbour across the implicit closing segment, which
    // optimizeEnd cannot see. The minimum of four points leaves a ring of at least three.
    const V2f L = p[n - 1], K = p[n - 2], F = p[0];
    const float c = (L.y - K.y) * (L.x - F.x) - (L.x - K.x) * (L.y - F.y);
    if (!(std::fabs(c) < tol))
        return;
    if (!w.empty() && c != 0 && !(std::fabs(w[n - 1] - w[0]) < widthTol))
        return;
    p.pop_back();
    if (!w.empty())
        w.pop_back();
    invalidateIntersectData();
}

PolyLine PolyLine::optimized(float tol) const
{
    PolyLine r;
    r.segType = segType;
    r.closed = closed;
    r.id = id;
    const bool widths = !w.empty();
    r.p.reserve(p.size());
    if (widths)
        r.w.reserve(w.size());
    for (int i = 0; i < p.count(); ++i) {
        r.p.push_back(p[i]);
        if (widths)
            r.w.push_back(w[i]);
        // Runs after each point, so only the newest three are compared and the first point is
        // never dropped. Nine evenly spaced points on a straight line come out as five, because
        // every second call is skipped.
        r.optimizeEnd(tol);
    }
    if (r.closed)
        r.optimizeCircularEnd(tol);
    r.invalidateIntersectData();
    return r;
}

void PolyLine::optimize(float tol)
{
    if (p.count() < 4)
        return;
    for (;;) {
        const int before = p.count();
        PolyLine o = optimized(tol);
        // Only points and widths are taken back, since optimized() carries over just a few
        // attributes and the others must survive in this line.
        p = std::move(o.p);
        w = std::move(o.w);
        invalidateIntersectData();
        const float ratio = float(p.count()) / float(before);
        // Repeats until a pass removes less than about a twentieth of the points. Nine evenly
        // spaced points on an open straight line go 9, 5, 3, 2, and the next pass removes nothing
        // and ends the loop.
        if (ratio > 0.95f)
            break;
    }
}

void PolyLine::cleanTravelsFromEndBegin(bool openClosed)
{
    if (w.empty())
        return;
    invalidateIntersectData();
    // A ring that may not be opened is either travel throughout and emptied, or left whole.
    if (closed && !openClosed) {
        for (float v : w)
            if (v != 0)
                return;
        p.clear();
        w.clear();
        segType = SegType::Unknown;
        closed = false;
        return;
    }
    while (!w.empty() && w[0] == 0) {
        // The ring is opened before its first point goes, with the start repeated at the end so
        // that the closing segment is kept. Widths 0, 1, 1 become 0, 1, 1, 0 and are then trimmed
        // at both ends to 1, 1.
        if (closed) {
            closed = false;
            p.push_back(p[0]);
            w.push_back(w[0]);
        }
        w.removeAt(0);
        p.removeAt(0);
    }
    while (!w.empty() && w.back() == 0) {
        if (closed) {
            closed = false;
            p.push_back(p[0]);
            w.push_back(w[0]);
        }
        w.pop_back();
        p.pop_back();
    }
}

PolyLine PolyLine::smoothed(int window) const
{
    if (closed)
        raiseError("PolyLine::smoothed() closed polygon smoothing not implemented.");
    if (window != 1 && window != 3 && window != 5)
        raiseError("PolyLine::smoothed() invalid parameter");
    PolyLine r(*this);
    // The copy may have brought a valid cache along, and smoothing moves points without changing
    // their number.
    r.invalidateIntersectData();
    const int n = p.count();
    if (window == 1 || n < 3)
        return r;
    const bool widths = !w.empty();
    auto three = [&](int i) {
        // Reads from p and writes to r, so points already smoothed do not feed into their
        // neighbours. Heights 0, 4, 0 give (0 + 8 + 0) / 4 = 2 in the middle, and the end points
        // stay fixed.
        r.p[i] = (p[i - 1] + p[i] * 2.0f + p[i + 1]) / 4.0f;
        if (widths)
            r.w[i] = (w[i - 1] + 2 * w[i] + w[i + 1]) / 4;
    };
    if (window == 3) {
        for (int i = 1; i <= n - 2; ++i)
            three(i);
        return r;
    }
    // The second point from each end has only one neighbour on its outer side, too few for five
    // weights. With n = 3 both calls hit the same point, which is harmless because they read the
    // untouched p.
    three(1);
    three(n - 2);
    if (n >= 5) {
        for (int i = 2; i <= n - 3; ++i) {
            r.p[i] = (p[i - 2] + p[i - 1] * 4.0f + p[i] * 6.0f + p[i + 1] * 4.0f + p[i + 2]) / 16.0f;
            if (widths)
                r.w[i] = (w[i - 2] + 4 * w[i - 1] + 6 * w[i] + 4 * w[i + 1] + w[i + 2]) / 16;
        }
    }
    return r;
}

bool PolyLine::truncate(float len, float* walked)
{
    if (closed)
        raiseError("PolyLine::truncate() invalid operation: closed polygon");
    const int n = p.count();
    if (n < 2) {
        if (walked)
            *walked = 0;
        return false;
    }
    const float L = std::max(len, 0.0f);
    float a = 0;
    for (int i = 1; i < n; ++i) {
        const float s = p[i].dist(p[i - 1]);
        if (a + s >= L) {
            // For points at x = 0, 10, 20 and len = 15 the cut falls in the second segment with a
            // = 10 and t = 0.5, giving x = 15. The lower bound on s avoids dividing by zero at
            // repeated points.
            float t = (L - a) / std::max(s, 0.001f);
            t = std::min(std::max(t, 0.0f), 1.0f);
            // Reports the length up to the start of the cut segment, 10 in that example, and not
            // the cut position.
            if (walked)
                *walked = a;
            const bool widths = !w.empty();
            // The cut lies on p[i - 1], which is already the last point kept, so adding x would
            // repeat it.
            if (t == 0) {
                p.resize(i);
                if (widths)
                    w.resize(i);
            } else {
                const V2f x = p[i - 1] * (1 - t) + p[i] * t;
                p.resize(i);
                p.push_back(x);
                if (widths) {
                    const float wx = w[i - 1] * (1 - t) + w[i] * t;
                    w.resize(i);
                    w.push_back(wx);
                }
            }
            invalidateIntersectData();
            return true;
        }
        a += s;
    }
    if (walked)
        *walked = a;
    return false;
}

PolyLine PolyLine::splitLongSegs(float maxLen) const
{
    if (!w.empty())
        raiseError("PolyLine::splitLongSegs handling w[] is not implemented.");
    if (closed)
        raiseError("PolyLine::splitLongSegs closed oikys not supported.");
    const int n = p.count();
    bool any = false;
    for (int i = 0; i + 1 < n && !any; ++i)
        any = p[i + 1].dist(p[i]) > 1.5f * maxLen;
    if (!any)
        return *this;
    PolyLine r = derivedEmpty();
    r.p.reserve(p.size());
    for (int i = 0; i < n; ++i) {
        r.p.push_back(p[i]);
        if (i + 1 == n)
            break;
        const V2f d = p[i + 1] - p[i];
        const float l = d.len();
        if (!(l > 1.5f * maxLen))
            continue;
        // A length above 1.5 * maxLen rounds to at least 2 pieces. With maxLen = 10, a segment of
        // 24 becomes two of 12 and one of 26 three of about 8.7, so pieces can be somewhat longer
        // than maxLen. It must be positive, as it divides here.
        const int k = int(std::round(l / maxLen));
        for (int j = 1; j < k; ++j)
            r.p.push_back(p[i] + d * (float(j) * (1.0f / float(k))));
    }
    return r;
}

void PolyLine::remove_circular(int start, int count)
{
    const int n = p.count();
    if (count <= 0 || n == 0)
        return;
    count = std::min(count, n);
    const int s = signedMod(start, n);
    const bool widths = !w.empty();
    if (s + count <= n) {
        p.erase(p.begin() + s, p.begin() + s + count);
        if (widths)
            w.erase(w.begin() + s, w.begin() + s + count);
    } else {
        // The tail goes first, because erasing the front would shift s. With n = 10, s = 8 and
        // count = 4, points 8 and 9 go, then 0 and 1, and the old point 2 becomes the first.
        const int wrapped = s + count - n;
        p.erase(p.begin() + s, p.end());
        p.erase(p.begin(), p.begin() + wrapped);
        if (widths) {
            w.erase(w.begin() + s, w.end());
            w.erase(w.begin(), w.begin() + wrapped);
        }
    }
    invalidateIntersectData();
}

void PolyLine::cornerize(float longLen, float shortLen, float sinTol)
{
    if (p.count() < 5)
        return;
    const float maxGap = 1.7f * shortLen;
    // Wraps by the current count, so indices stay valid after removals. The points are treated as
    // a ring whatever closed says.
    auto P = [&](int i) { return p[signedMod(i, p.count())]; };
    for (int i = 0; i + 1 < p.count(); ++i) {
        const V2f A = P(i), B = P(i + 1), d = B - A;
        const float dl = d.len();
        bool incoming = dl >= longLen;
        if (!incoming) {
            const V2f back = A - P(i - 1);
            const float bl = back.len();
            // Two nearly straight segments may together make up the long run that leads into the
            // corner.
            incoming = bl + dl > longLen && std::fabs(unitFast(back).cross(unitFast(d))) < sinTol;
        }
        if (!incoming)
            continue;

        V2f u = d / dl, Q = B, f, E;
        int k = 0, sign0 = 0;
        bool found = false;
        for (;;) {
            // Follows the short segments after B, which must all turn the same way, until a long
            // run Q to E starts. A nearly straight step, a change of turn, a medium length or too
            // many points ends the search.
            E = P(i + 2 + k);
            f = E - Q;
            const float fl = f.len();
            const float sk = unitFast(f).cross(u);
            if (std::fabs(sk) < sinTol)
                break;
            if (k == 0)
                sign0 = signum(sk);
            else if (signum(sk) != sign0)
                break;
            if (fl > longLen) {
                found = true;
                break;
            }
            const V2f G = P(i + 3 + k);
            if (E.dist(G) + fl > longLen && std::fabs(unitFast(Q - E).cross(unitFast(E - G))) < sinTol) {
                found = true;
                break;
            }
            if (k > 9)
                break;
            ++k;
            if (fl <= shortLen) {
                Q = E;
                u = f / fl;
            } else {
                break;
            }
        }
        // With k = 0 the two long runs already meet in B, so there is nothing to sharpen.
        if (!found || k == 0)
            continue;
        // The sine of the angle between the runs must exceed 0.2, about 11.5 degrees. Nearly
        // parallel runs would cross far away or nowhere.
        if (!(std::fabs(unitFast(d).cross(unitFast(f))) > 0.2f))
            continue;
        const float gap = B.dist(Q);
        if (!(gap < maxGap))
            continue;
        V2f X;
        if (!segmentSegmentIntersection(A, B, Q, E, X, false))
            continue;
        if (p.count() - k < 3)
            continue;
        // Keeps X near the chain it replaces. For A (0, 0), B (9, 0), Q (10, 1), E (10, 20) the
        // gap is 1.41 and X = (10, 0) lies 0.71 from the middle, so B moves to X and Q is removed.
        if (((B + Q) * 0.5f).dist(X) < gap) {
            // Written before the removal, because a removal that wraps past the end also shifts
            // the front indices. X takes over B's width.
            p[signedMod(i + 1, p.count())] = X;
            remove_circular(i + 2, k);
        }
    }
    invalidateIntersectData();
}

PolyLine PolyLine::interlacedSegs() const
{
    const int n = p.count();
    if (n % 2 != 0)
        raiseError("PolyLine::interlacedSegs() invalid p.count()");
    PolyLine r = derivedEmpty();
    // Takes the points in pairs, keeps every second pair and reverses every second one kept, so
    // the path runs to and fro: eight points give p[0], p[1], p[5], p[4]. Widths are not carried
    // over.
    for (int m = 0, j = 0; j < n; ++m, j += 4) {
        if (m % 2 == 0) {
            r.p.push_back(p[j]);
            r.p.push_back(p[j + 1]);
        } else {
            r.p.push_back(p[j + 1]);
            r.p.push_back(p[j]);
        }
    }
    return r;
}
