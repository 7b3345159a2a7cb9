/*
 * Operations on an ordered list of polylines: bulk edits, nearest-entry searches, an even-odd
 * inside test, cutting by path length and a binary form. The searches hand squared distances to
 * one small running-best helper, which also decides when to stop early. The warm-up search goes
 * further and changes the list: it cuts a region out of the polyline it picks and appends the
 * leftovers at the back. Callers get polylines back as indices, so an index holds only until an
 * edit adds or removes entries ahead of it.
 */
#include "slicer/geometry/PolyLines.h"

#include "common/utils.h"
#include "slicer/geometry/SegGeom.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

const quint32 kPolyLinesMagic = 0xAD44E11C;

// The running best of a nearest search with its early stop.
struct Nearest
{
    float best = 1e30f;
    // Squared like the distances it is compared with, which saves a square root per candidate:
    // dist 2 gives (1.5 × 2)² = 9.
    float stop;
    int index = -1;
    int start = -1;

    explicit Nearest(float dist)
        : stop((1.5f * dist) * (1.5f * dist))
    {
    }

    // True when the search may stop.
    bool offer(float d, int idx, int st)
    {
        // The strict test keeps the earlier of two equally near candidates, and its negated form
        // also turns away a NaN distance.
        if (!(d < best))
            return false;
        best = d;
        index = idx;
        start = st;
        return d <= stop;
    }
};

} // namespace

float PolyLines::len() const
{
    float sum = 0;
    for (const PolyLine& pl : *this)
        sum += pl.len();
    return sum;
}

float PolyLines::len(int from, int to) const
{
    if (empty())
        return 0;
    from = std::max(from, 0);
    // The cast turns a negative index into a huge unsigned one, so this single test sends both -1
    // and an index past the end to the last polyline.
    const int hi = unsigned(to) >= size() ? count() - 1 : to;
    float sum = 0;
    // A from beyond hi skips the loop and gives 0.
    for (int i = from; i <= hi; ++i)
        sum += at(i).len();
    return sum;
}

float PolyLines::len(const TarnDynamicArray<V2f>& pts) const
{
    float sum = 0;
    for (int i = 1; i < pts.count(); ++i)
        sum += pts[i].dist(pts[i - 1]);
    return sum;
}

void PolyLines::translate(float dx, float dy)
{
    for (PolyLine& pl : *this)
        pl.translate(dx, dy);
}

void PolyLines::setSpeedMult(float speed)
{
    for (PolyLine& pl : *this)
        pl.speedMult = speed;
}

void PolyLines::setWidthMult(float width)
{
    for (PolyLine& pl : *this)
        pl.widthMult = width;
}

void PolyLines::setSpeedWidthMult(float speed, float width)
{
    for (PolyLine& pl : *this) {
        pl.speedMult = speed;
        pl.widthMult = width;
    }
}

void PolyLines::setIslandRef(Island* island)
{
    for (PolyLine& pl : *this)
        pl.island = island;
}

void PolyLines::setIds(int id)
{
    for (PolyLine& pl : *this)
        pl.id = id;
}

void PolyLines::cleanTravels(bool openClosed)
{
    for (PolyLine& pl : *this)
        pl.cleanTravelsFromEndBegin(openClosed);
    // Runs after the stripping, which can leave a polyline too short to hold a segment. The erase
    // shifts indices and invalidates references into the list.
    erase(std::remove_if(begin(), end(), [](const PolyLine& pl) { return pl.count() < 2; }), end());
}

void PolyLines::setWinding(bool ccw)
{
    for (PolyLine& pl : *this) {
        // Zero area counts as counter-clockwise, so a degenerate polyline is reversed when ccw is
        // false.
        if ((pl.area() >= 0) != ccw)
            pl = pl.reversed();
        // Cleared after the possible reversal, because that assignment replaces the whole
        // polyline, flag included.
        pl.reversible = false;
    }
}

int PolyLines::findNearestPolyLine_holeFilter(float dist, const V2f& q, bool allowEnd, int& start, int filter) const
{
    Nearest n(dist);
    for (int idx = 0; idx < count(); ++idx) {
        const PolyLine& pl = at(idx);
        // With any filter other than 0 or 1 neither test applies, so holes and non-holes both take
        // part.
        if ((filter == 0 && pl.hole) || (filter == 1 && !pl.hole))
            continue;
        const int pc = pl.count();
        if (pc == 0)
            continue;
        bool done = false;
        if (!pl.closed) {
            done = n.offer(pl.p[0].dist2(q), idx, 0);
            // For a single-point polyline this offers the same point again, which the strict
            // comparison rejects.
            if (!done && allowEnd && pl.reversible)
                done = n.offer(pl.p[pc - 1].dist2(q), idx, pc - 1);
        } else {
            for (int v = 0; v < pc && !done; ++v)
                done = n.offer(pl.p[v].dist2(q), idx, v);
        }
        if (done)
            break;
    }
    if (n.index >= 0)
        start = n.start;
    return n.index;
}

int PolyLines::findNearestPolyLine(
    float dist, const V2f& q, bool allowEnd, int& start, bool preferKind, bool holesFirst) const
{
    if (!preferKind && !holesFirst)
        return findNearestPolyLine_holeFilter(dist, q, allowEnd, start, -1);
    // With only preferKind set, non-holes go first; holesFirst decides the order whenever it is
    // set.
    const int first = holesFirst ? 1 : 0;
    const int r = findNearestPolyLine_holeFilter(dist, q, allowEnd, start, first);
    // Any hit of the preferred kind wins whatever its distance: with holesFirst, a hole 50 away is
    // chosen over an outline 1 away.
    if (r >= 0)
        return r;
    return findNearestPolyLine_holeFilter(dist, q, allowEnd, start, 1 - first);
}

int PolyLines::findNearestClosedPolyLine(float dist, const V2f& q, int& vertex) const
{
    Nearest n(dist);
    for (int idx = 0; idx < count(); ++idx) {
        const PolyLine& pl = at(idx);
        if (!pl.closed)
            continue;
        bool done = false;
        for (int v = 0; v < pl.count() && !done; ++v)
            done = n.offer(pl.p[v].dist2(q), idx, v);
        if (done)
            break;
    }
    if (n.index >= 0)
        vertex = n.start;
    return n.index;
}

int PolyLines::findNearestPolyLine_warmup(float dist, const V2f& q, float maxDist, bool& reversed, float regionLen)
{
    Nearest n(dist);
    const float limit = maxDist * maxDist;
    for (int idx = 0; idx < count(); ++idx) {
        const PolyLine& pl = at(idx);
        const int pc = pl.count();
        if (pl.closed || pc == 0)
            continue;
        auto offer = [&](int v) {
            const float d = pl.p[v].dist2(q);
            // The limit is tested before the offer, so a point out of range can neither become the
            // best nor end the search.
            return d < limit && n.offer(d, idx, v);
        };
        bool done = false;
        if (pl.anyStart) {
            for (int v = 0; v < pc && !done; ++v)
                done = offer(v);
        } else {
            // The last point is not tried when the first already lies within the stop distance.
            done = offer(0) || offer(pc - 1);
        }
        if (done)
            break;
    }
    if (n.index < 0)
        return -1;
    if (at(n.index).anyStart) {
        // Must run while n.start still refers to the uncut polyline. The region stays at n.index
        // and the leftovers go to the back, so the returned index remains right.
        extractHShellRegion(n.index, n.start, regionLen);
        reversed = false;
    } else {
        reversed = n.start != 0;
    }
    return n.index;
}

void PolyLines::extractHShellRegion(int index, int s, float len)
{
    PolyLine& L = at(index);
    const int n = L.count();
    // Points are taken in pairs, (0,1), (2,3) and so on, each pair being one line. An even start
    // walks towards the end, an odd one towards the beginning, so the line containing s is always
    // covered first.
    const bool forward = s % 2 == 0;
    int i = s;
    for (;;) {
        const int next = forward ? i + 2 : i - 2;
        // i may land one step outside the points, on n or -1, which means the last line in that
        // direction was used up; the next step then ends the walk.
        if (next < -1 || next > n)
            break;
        // Only the lines themselves use up len; the connecting moves between pairs are not
        // counted.
        len -= L.p[i].dist(L.p[forward ? i + 1 : i - 1]);
        i = next;
        if (len <= 0)
            break;
    }
    // Steps back from the next unused line to the last point of the region. With 8 points, s = 4
    // and a len that one line covers, i ends at 6 and b is 5: the region is points 4 to 5, before
    // takes 0 to 3 and after takes 6 to 7.
    const int b = forward ? i - 1 : i + 1;
    const int lo = std::min(b, s), hi = std::max(b, s);
    // The pieces before and after the region; push_back keeps L's reference valid.
    PolyLine before, after;
    const bool hasBefore = lo > 0, hasAfter = hi < n - 1;
    if (hasBefore) {
        before = L.mid(0, lo);
        before.w.clear();
    }
    if (hasAfter) {
        after = L.mid(hi + 1, n - 1 - hi);
        after.w.clear();
    }
    // Both leftovers have to be copied before this, since it overwrites their source.
    L = L.mid(lo, hi - lo + 1);
    // An odd start is the region's highest point, so reversing puts s first.
    if (s % 2 != 0)
        L = L.reversed();
    if (hasBefore)
        push_back(std::move(before));
    if (hasAfter)
        push_back(std::move(after));
}

TarnAABBox2 PolyLines::unionBox() const
{
    // Starts inverted so that the first union replaces both corners. An empty list returns this
    // inverted box as it is.
    TarnAABBox2 box(V2f(3.4028235e+38f, 3.4028235e+38f), V2f(-3.4028235e+38f, -3.4028235e+38f));
    for (const PolyLine& pl : *this) {
        const TarnAABBox2 b = boundsOf(pl.p); // an empty polyline gives the box of (0, 0)
        box = box.united(b);
    }
    return box;
}

TarnAABBox2 PolyLines::unionCrossingBox() const
{
    TarnAABBox2 box(V2f(3.4028235e+38f, 3.4028235e+38f), V2f(-3.4028235e+38f, -3.4028235e+38f));
    for (const PolyLine& pl : *this)
        box = box.united(pl.p.empty() ? boundsOf(pl.p) : pl.crossingBox());
    return box;
}

bool PolyLines::pointInside(const V2f& q) const { return pointInside(q, unionBox()); }

bool PolyLines::pointInside(const V2f& q, const TarnAABBox2& box) const
{
    V2f r;
    if (!shortestExitFromBox(box, q, r))
        return false;
    TarnDeque<SegmentHit> hits;
    for (const PolyLine& pl : *this)
        pl.collectSegmentHits(hits, q, r);
    // Crossings are counted over all polylines together, so one through an outline and one through
    // a hole inside it make 2, which is outside.
    return hits.size() % 2 == 1;
}

// Walks backwards from the end of the list, subtracting each segment's cost from budget until one
// overdraws it, and splits that segment. Travels, polylines with fewer than two points and, with
// skipWidths, those carrying widths are passed over at no cost.
template <typename Cost> V2f PolyLines::insertHeadPrep(float budget, bool skipWidths, Cost cost)
{
    if (empty())
        return V2f();
    const int h = back().head;
    int earliest = count() - 1;
    for (int idx = count() - 1; idx >= 0; --idx) {
        PolyLine& pl = at(idx);
        if (pl.head != h)
            break;
        earliest = idx;
        if (pl.segType == SegType::Travel || pl.count() < 2 || (skipWidths && pl.hasWidths()))
            continue;
        for (int k = pl.count() - 1; k >= 1; --k) {
            const float c = cost(pl, k);
            const float r = budget;
            budget -= c;
            // A budget used up exactly goes on to the next segment with a cost, where the point
            // then falls on p[k]. A zero-cost segment cannot overdraw a budget that is not
            // negative, so the division by c below is not reached for it.
            if (!(budget < 0))
                continue;
            // r is what was left before this segment. With a budget of 3 and segments costing 2
            // and then 4 from the end, r is 1 and the point lies a quarter of the way from p[k] to
            // p[k - 1].
            const V2f x = pl.p[k] + (pl.p[k - 1] - pl.p[k]) * (r / c);
            // HShell points are read in pairs, so two copies go in to keep the pairs after the
            // split aligned.
            const int copies = pl.segType == SegType::HShell ? 2 : 1;
            const bool widths = pl.hasWidths();
            // w[k - 1] belongs to the segment from k - 1 to k; repeating it gives both halves the
            // same width.
            const float wk = widths ? pl.w[k - 1] : 0;
            for (int m = 0; m < copies; ++m) {
                pl.p.insert(k, x);
                if (widths)
                    pl.w.insert(k, wk);
            }
            pl.invalidateIntersectData();
            return x;
        }
    }
    // The run is shorter than the budget: nothing is inserted and the start of its earliest
    // polyline is returned.
    const PolyLine& first = at(earliest);
    return first.p.empty() ? V2f() : first.p[0];
}

V2f PolyLines::insertHeadPrepPoint(float amount)
{
    return insertHeadPrep(amount, false, [](const PolyLine& pl, int k) {
        float c = pl.p[k].dist(pl.p[k - 1]) * pl.widthMult;
        if (pl.hasWidths())
            c *= pl.w[k - 1];
        return c;
    });
}

V2f PolyLines::insertHeadPrepPoint(float time, float speed)
{
    return insertHeadPrep(2 * time, true,
        [speed](const PolyLine& pl, int k) { return pl.p[k].dist(pl.p[k - 1]) / (pl.speedMult * speed); });
}

void PolyLines::prependBoundingRect(float margin, bool ccw)
{
    TarnAABBox2 box = unionBox();
    box.min -= V2f(margin, margin);
    box.max += V2f(margin, margin);
    PolyLine r;
    r.closed = true;
    r.p = box.toVects(ccw);
    push_front(std::move(r));
}

void PolyLines::removeBoundingRect()
{
    // Finds the rectangle by its reach, not its position: with a positive margin it extends
    // further left than the polylines it was built around, so reordering the list in between does
    // no harm. On a tie the earlier polyline is removed.
    float best = 1e30f;
    int found = -1;
    for (int idx = 0; idx < count(); ++idx) {
        const PolyLine& pl = at(idx);
        float mx = pl.p.empty() ? 0 : 1e30f;
        for (const V2f& q : pl.p)
            mx = std::min(mx, q.x);
        if (mx < best) {
            best = mx;
            found = idx;
        }
    }
    if (found >= 0)
        erase(begin() + found);
}

void PolyLines::removeStartingTravels()
{
    while (!empty() && front().segType == SegType::Travel)
        pop_front();
}

void PolyLines::removeEndingTravels()
{
    while (!empty() && back().segType == SegType::Travel)
        pop_back();
}

PolyLines PolyLines::getHeadPolylines(int head) const
{
    PolyLines r;
    for (const PolyLine& pl : *this)
        if (pl.head == head)
            r.push_back(pl);
    return r;
}

bool PolyLines::truncate(float len, float* walked)
{
    float remaining = len, sum = 0;
    for (int idx = 0; idx < count(); ++idx) {
        PolyLine& pl = at(idx);
        // Travels neither use up length nor count in walked; those ahead of the cut stay in the
        // list.
        if (pl.segType == SegType::Travel)
            continue;
        float cut = 0;
        const bool done = pl.truncate(remaining, &cut);
        sum += cut;
        if (done) {
            while (count() > idx + 1)
                pop_back();
            if (walked)
                *walked = sum;
            return true;
        }
        // With len 10 and polylines of 4 and 8, the first leaves 6, the second is cut at 6 and
        // walked becomes 10.
        remaining -= cut;
    }
    if (walked)
        *walked = sum;
    return false;
}

PolyLines::operator QByteArray() const
{
    QByteArray out;
    char b[4];
    qToLittleEndian(kPolyLinesMagic, b);
    out.append(b, 4);
    qToLittleEndian(quint32(size()), b);
    out.append(b, 4);
    for (const PolyLine& pl : *this)
        out += QByteArray(pl);
    return out;
}

PolyLines PolyLines::fromByteArray(const QByteArray& data)
{
    // The header must be complete before its two 4-byte fields are read.
    if (data.size() < 8)
        raiseError("PolyLines data truncated");
    if (qFromLittleEndian<quint32>(data.constData()) != kPolyLinesMagic)
        raiseError("PolyLines data: bad magic");
    const quint32 n = qFromLittleEndian<quint32>(data.constData() + 4);
    PolyLines r;
    int pos = 8;
    for (quint32 i = 0; i < n; ++i) {
        // Stops a count larger than the data can hold. Bytes after the last counted polyline are
        // ignored.
        if (pos >= data.size())
            raiseError("PolyLines data truncated");
        r.push_back(PolyLine::readFrom(data, pos));
    }
    return r;
}
