/*
 * Does the basic work on a 2D path: copying, measuring, testing segments and points against it,
 * turning it into bytes and back, and editing it in place. Crossing queries run through
 * visitCandidateSegments, which refreshes the box cache when it is stale, rules out blocks and
 * then segments by their boxes, and hands the rest to a visitor for the exact test. pointInside
 * takes the same route with a short ray out of the bounding box and counts the hits. Transforms
 * start from derivedEmpty, so they inherit attributes but no cache, while edits that change points
 * drop the cache.
 */
#include "slicer/geometry/PolyLine.h"

#include "common/utils.h"
#include "slicer/geometry/SegGeom.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace {

const quint32 kPolyLineMagic = 0x2C54C2EF;

// Cache rebuilds of one polyline are serialised through one of a few shared locks, so that a
// polyline costs no mutex of its own and stays cheap to copy.
std::mutex& buildLockFor(const void* obj)
{
    static std::mutex locks[64];
    // The shift drops the low address bits, which vary little between objects: address 0x1230
    // becomes 291 and picks lock 35. Two polylines may share a lock, which costs only waiting,
    // since a build works on one polyline and takes no second lock.
    return locks[(reinterpret_cast<quintptr>(obj) >> 4) % 64];
}

inline bool overlaps(const TarnAABBox2& a, const TarnAABBox2& b)
{
    // Touching boxes count as overlapping. The box of a horizontal segment has no height, so
    // strict comparisons would lose it.
    return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
}

inline TarnAABBox2 boxOf(const V2f& a, const V2f& b)
{
    return {V2f(std::min(a.x, b.x), std::min(a.y, b.y)), V2f(std::max(a.x, b.x), std::max(a.y, b.y))};
}

inline V2f lerp(const V2f& a, const V2f& b, float t) { return a * (1 - t) + b * t; }

// The serialised form is little-endian 32-bit words (counts, flags) and floats.
template <class T> void putLE(QByteArray& out, T v)
{
    static_assert(sizeof(T) == 4, "32-bit fields only");
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

template <class T> T takeLE(const QByteArray& data, int& pos)
{
    static_assert(sizeof(T) == 4, "32-bit fields only");
    // Subtracting pos instead of adding 4 to it keeps the test free of integer overflow.
    if (pos < 0 || data.size() - pos < 4)
        raiseError("PolyLine data truncated");
    const T v = qFromLittleEndian<T>(data.constData() + pos);
    pos += 4;
    return v;
}

// Length of the full ring, closing segment included.
float ringLength(const TarnDynamicArray<V2f>& p)
{
    const int n = p.count();
    float sum = p[n - 1].dist(p[0]);
    for (int i = 1; i < n; ++i)
        sum += p[i].dist(p[i - 1]);
    return sum;
}

// Arc lengths beyond one lap are folded back: the walk would otherwise take as many steps as laps
// (or never end once the running sum stops growing in float).
float foldLaps(float l, float ring) { return (l > ring && ring > 0) ? std::fmod(l, ring) : l; }

// The point target (at most one lap) along the ring from vertex i, forward or backward.
V2f walkRing(const TarnDynamicArray<V2f>& p, int i, bool forward, float target)
{
    const int n = p.count();
    float sum = 0;
    // Ends only when sum reaches target, so the ring must have some length and target must be
    // finite. The callers return early for zero-length lines and non-finite lengths.
    for (;;) {
        const int j = forward ? (i + 1 == n ? 0 : i + 1) : (i == 0 ? n - 1 : i - 1);
        const float s = p[j].dist(p[i]);
        sum += s;
        if (sum >= target) {
            // On a square of side 10 starting (0, 0), (10, 0), a target of 25 is reached on the
            // third side: sum is 30, t is (25 - 20) / 10 = 0.5 and the point is (5, 10). The test
            // on s avoids dividing by zero at repeated points.
            const float t = s == 0 ? 0 : (target - (sum - s)) / s;
            return lerp(p[i], p[j], t);
        }
        i = j;
    }
}

} // namespace

// ---- Copying ----

void PolyLine::copyAttributes(const PolyLine& o)
{
    // The atomic member rules out generated copy and move operations, so an attribute added to the
    // class must also be listed here. Otherwise copies, moves and derived lines silently fall back
    // to its old or default value.
    segType = o.segType;
    closed = o.closed;
    hole = o.hole;
    anyStart = o.anyStart;
    reversible = o.reversible;
    routed = o.routed;
    crossing = o.crossing;
    plainLead = o.plainLead;
    id = o.id;
    island = o.island;
    head = o.head;
    speedMult = o.speedMult;
    widthMult = o.widthMult;
    skipOnce = o.skipOnce;
    widthTol = o.widthTol;
}

void PolyLine::copyFrom(const PolyLine& o)
{
    p = o.p;
    w = o.w;
    // Only a valid cache is copied: a stale one may be under construction by a reader of o.
    const int c = o.intersectCount.load(std::memory_order_acquire);
    // The acquire load pairs with the release store in ensureIntersectData, so a matching count
    // means that box and blocks are complete. The count can be stored relaxed here, as no other
    // thread may use a line while it is being assigned.
    if (c >= 0 && c == o.p.count()) {
        intersectBox = o.intersectBox;
        intersectBlocks = o.intersectBlocks;
        intersectCount.store(c, std::memory_order_relaxed);
    } else {
        intersectBox = TarnAABBox2();
        intersectBlocks.clear();
        intersectCount.store(-1, std::memory_order_relaxed);
    }
    copyAttributes(o);
}

PolyLine::PolyLine(const PolyLine& o) { copyFrom(o); }

// The default member values are in place before the assignment runs, so it works on an ordinary
// empty line.
PolyLine::PolyLine(PolyLine&& o) noexcept { *this = std::move(o); }

PolyLine& PolyLine::operator=(const PolyLine& o)
{
    if (this != &o)
        copyFrom(o);
    return *this;
}

PolyLine& PolyLine::operator=(PolyLine&& o) noexcept
{
    if (this == &o)
        return *this;
    p = std::move(o.p);
    w = std::move(o.w);
    const int c = o.intersectCount.load(std::memory_order_acquire);
    // o.p has already been moved from, so the count is compared with the points that arrived here.
    if (c >= 0 && c == p.count()) {
        intersectBox = o.intersectBox;
        intersectBlocks = std::move(o.intersectBlocks);
        intersectCount.store(c, std::memory_order_relaxed);
    } else {
        intersectBox = TarnAABBox2();
        intersectBlocks.clear();
        intersectCount.store(-1, std::memory_order_relaxed);
    }
    // The source has given up its points, so its cache is reset too and cannot answer for them
    // later.
    o.intersectCount.store(-1, std::memory_order_relaxed);
    o.intersectBlocks.clear();
    copyAttributes(o);
    return *this;
}

PolyLine PolyLine::derivedEmpty() const
{
    PolyLine r;
    r.copyAttributes(*this);
    return r;
}

// ---- Measures ----

float PolyLine::len() const
{
    const int n = p.count();
    if (n < 2)
        return 0;
    const float sum = ringLength(p);
    // The ring sum includes the closing segment, which an open line must give back: three sides of
    // a square of side 10 yield 40 - 10 = 30.
    return closed ? sum : sum - p[n - 1].dist(p[0]);
}

float PolyLine::area() const
{
    const int n = p.count();
    if (n < 3)
        return 0;
    float sum = 0;
    // Starting with the last point brings in the closing segment. A counter-clockwise unit square
    // sums to 2.
    V2f prev = p[n - 1];
    for (const V2f& cur : p) {
        sum += prev.cross(cur);
        prev = cur;
    }
    return sum;
}

bool PolyLine::zeroLength() const
{
    const int n = p.count();
    if (n < 2)
        return true;
    const V2f last = p[n - 1];
    for (const V2f& q : p)
        if (q.dist(last) > 0)
            return false;
    return true;
}

float PolyLine::distanceFromPoint(const V2f& q) const
{
    float best = 1e30f;
    for (const V2f& v : p)
        best = std::min(best, v.dist(q));
    return best;
}

V2f PolyLine::pointAtLen(float l) const
{
    const int n = p.count();
    if (n == 0)
        return V2f();
    if (l == 0 || n == 1 || zeroLength() || !std::isfinite(l))
        return p[0];
    // With a ring of 40, l = 100 folds to 20 and l = -10 walks 10 back from p[0] along the closing
    // segment. Exactly one lap is not folded and ends at p[0] again.
    return walkRing(p, 0, l > 0, foldLaps(std::fabs(l), ringLength(p)));
}

V2f PolyLine::pointAtLenBackwards(float l) const
{
    const int n = p.count();
    if (n == 0)
        return V2f();
    if (l == 0 || n == 1 || zeroLength() || !std::isfinite(l))
        return p[n - 1];
    return walkRing(p, n - 1, false, foldLaps(l, ringLength(p)));
}

// ---- Crossing cache and queries ----

void PolyLine::buildIntersectData() const
{
    const int n = p.count();
    const int nb = (n + 7) / 8;
    intersectBlocks.clear();
    intersectBlocks.reserve(nb);
    // Point n stands for p[0], so the last block also covers the closing segment.
    for (int b = 0; b < nb; ++b) {
        // Neighbouring blocks share a point, so no segment falls between them. With n = 10, block
        // 0 spans points 0 to 8 for segments 0 to 7, and block 1 spans points 8, 9 and p[0] for
        // segments 8 and 9.
        const int last = std::min(8 * b + 8, n);
        TarnAABBox2 box(p[8 * b], p[8 * b]);
        for (int k = 8 * b + 1; k <= last; ++k)
            box.extend(p[k == n ? 0 : k]);
        intersectBlocks.push_back(box);
    }
    intersectBox = boundsOf(p);
}

void PolyLine::ensureIntersectData() const
{
    const int n = p.count();
    if (intersectCount.load(std::memory_order_acquire) == n)
        return;
    std::lock_guard<std::mutex> lock(buildLockFor(this));
    // Another thread may have finished the build while this one waited for the lock.
    if (intersectCount.load(std::memory_order_acquire) == n)
        return;
    buildIntersectData();
    // Stored last and with release, so that a thread which reads this count without taking the
    // lock also sees the finished box and blocks.
    intersectCount.store(n, std::memory_order_release);
}

void PolyLine::makeIntersectData() const
{
    std::lock_guard<std::mutex> lock(buildLockFor(this));
    buildIntersectData();
    intersectCount.store(p.count(), std::memory_order_release);
}

// Visits segments in rising index order and stops at the first visit that returns true, which is
// also the result. Boxes can only rule a segment out, so the visitor must still make the exact
// test.
template <typename Visit> bool PolyLine::visitCandidateSegments(const V2f& a, const V2f& b, Visit visit) const
{
    const int n = p.count();
    if (n == 0)
        return false;
    ensureIntersectData();
    const TarnAABBox2 q = boxOf(a, b);
    if (!overlaps(q, intersectBox))
        return false;
    const int nb = intersectBlocks.count();
    for (int blk = 0; blk < nb; ++blk) {
        if (!overlaps(intersectBlocks[blk], q))
            continue;
        const int end = std::min(8 * blk + 8, n);
        for (int i = 8 * blk; i < end; ++i) {
            const int j = i + 1 == n ? 0 : i + 1;
            if (!overlaps(boxOf(p[i], p[j]), q))
                continue;
            if (visit(i, j))
                return true;
        }
    }
    return false;
}

// Appends to hits without clearing or sorting, in segment order and not by distance. Each hit
// points back to this line, so it must not be used once the line has been moved or destroyed.
void PolyLine::collectSegmentHits(TarnDeque<SegmentHit>& hits, const V2f& a, const V2f& b) const
{
    const int n = p.count();
    visitCandidateSegments(a, b, [&](int i, int j) {
        V2f x;
        if (!segmentSegmentIntersection(a, b, p[j], p[i], x, true))
            return false;
        if (x == p[j]) {
            // Through the segment's end vertex: when its neighbours lie on different sides of the
            // query (or one on its line), the next segment counts it as its start vertex.
            const int k = j + 1 == n ? 0 : j + 1;
            const V2f bx = b - x;
            // Neighbours on opposite sides give a negative product, and the vertex is counted
            // once, by the next segment. Neighbours on the same side give a positive one, so both
            // segments count it: two hits leave the parity that pointInside needs unchanged when
            // the query merely touches a tip.
            if (bx.cross(p[k] - x) * bx.cross(p[i] - x) <= 0)
                return false;
        }
        hits.push_back(SegmentHit {x, this, i, std::fabs(x.x - a.x) + std::fabs(x.y - a.y)});
        return false;
    });
}

bool PolyLine::checkIntersection(const V2f& a, const V2f& b) const
{
    return visitCandidateSegments(a, b, [&](int i, int j) {
        V2f x;
        return segmentSegmentIntersection(a, b, p[i], p[j], x, true);
    });
}

bool PolyLine::checkIntersection(const V2f& a, const V2f& b, float d) const
{
    const V2f v = b - a;
    const float k = 1.0f / v.len();
    const V2f nrm = k > 1.1920929e-07f ? V2f(-v.y * k, v.x * k) : V2f(0, 0);
    const V2f off = nrm * d;
    return checkIntersection(a - off, b - off) || checkIntersection(a + off, b + off);
}

bool shortestExitFromBox(const TarnAABBox2& box, const V2f& q, V2f& r)
{
    if (q.x < box.min.x || q.x > box.max.x || q.y < box.min.y || q.y > box.max.y)
        return false;
    const float dx = std::min(q.x - box.min.x, box.max.x - q.x);
    const float dy = std::min(q.y - box.min.y, box.max.y - q.y);
    // In a box from (0, 0) to (10, 4) the point (3, 1) has dx = 3 and dy = 1, so the ray leaves
    // through the near bottom side and ends at (3, -1). The extra unit puts its end clear of the
    // outline.
    if (dy <= dx)
        r = q.y > (box.min.y + box.max.y) / 2 ? V2f(q.x, box.max.y + 1) : V2f(q.x, box.min.y - 1);
    else
        r = q.x > (box.min.x + box.max.x) / 2 ? V2f(box.max.x + 1, q.y) : V2f(box.min.x - 1, q.y);
    return true;
}

bool PolyLine::pointInside(const V2f& q) const
{
    if (p.empty())
        return false;
    ensureIntersectData();
    const TarnAABBox2& box = intersectBox;
    V2f r;
    if (!shortestExitFromBox(box, q, r))
        return false;
    TarnDeque<SegmentHit> hits;
    collectSegmentHits(hits, q, r);
    // The ray ends outside the outline, so an odd number of crossings means that it started
    // inside.
    return hits.size() % 2 == 1;
}

// ---- Byte forms ----

PolyLine::operator QByteArray() const
{
    QByteArray out;
    // The 28 bytes are the seven fixed words: magic, two counts, type, two flags and widthMult. A
    // triangle with widths takes 28 + 24 + 12 = 64.
    out.reserve(28 + 8 * p.count() + 4 * w.count());
    putLE<quint32>(out, kPolyLineMagic);
    putLE<quint32>(out, quint32(p.count()));
    for (const V2f& q : p) {
        putLE<float>(out, q.x);
        putLE<float>(out, q.y);
    }
    putLE<quint32>(out, quint32(w.count()));
    for (float v : w)
        putLE<float>(out, v);
    putLE<quint32>(out, quint32(segType));
    putLE<quint32>(out, quint32(closed));
    putLE<quint32>(out, quint32(hole));
    putLE<float>(out, widthMult);
    return out;
}

PolyLine PolyLine::readFrom(const QByteArray& data, int& pos)
{
    int at = pos;
    if (takeLE<quint32>(data, at) != kPolyLineMagic)
        raiseError("PolyLine data: bad magic");
    const quint32 n = takeLE<quint32>(data, at);
    // Checked before the resize, so a damaged count cannot ask for a huge allocation. Dividing the
    // remaining bytes avoids the overflow that n * 8 could have.
    if (n > quint32(data.size() - at) / 8)
        raiseError("PolyLine data truncated");
    PolyLine r;
    r.p.resize(n);
    for (V2f& q : r.p) {
        q.x = takeLE<float>(data, at);
        q.y = takeLE<float>(data, at);
    }
    const quint32 nw = takeLE<quint32>(data, at);
    if (nw != 0 && nw != n)
        raiseError("PolyLine data: width count differs from point count");
    if (nw > quint32(data.size() - at) / 4)
        raiseError("PolyLine data truncated");
    r.w.resize(nw);
    for (float& v : r.w)
        v = takeLE<float>(data, at);
    const quint32 st = takeLE<quint32>(data, at);
    if (st > quint32(SegType::Travel))
        raiseError("PolyLine data: bad segment type");
    r.segType = SegType(st);
    r.closed = takeLE<quint32>(data, at) != 0;
    r.hole = takeLE<quint32>(data, at) != 0;
    r.widthMult = takeLE<float>(data, at);
    // Moved only after everything was read, so the caller's position is unchanged when an error is
    // raised. Attributes that are not part of the byte form, such as id and island, keep their
    // defaults.
    pos = at;
    return r;
}

PolyLine PolyLine::fromByteArray(const QByteArray& data)
{
    int pos = 0;
    return readFrom(data, pos);
}

QByteArray PolyLine::exportSegs() const
{
    const int n = p.count();
    QByteArray out;
    if (n == 0)
        return out;
    // A closed square gives 4 segments and 64 bytes, the same points left open 3 segments and 48
    // bytes. A single open point gives none.
    const int segs = closed ? n : n - 1;
    out.reserve(16 * segs);
    for (int i = 0; i < segs; ++i) {
        const V2f& a = p[i];
        const V2f& b = p[i + 1 == n ? 0 : i + 1];
        putLE<float>(out, a.x);
        putLE<float>(out, a.y);
        putLE<float>(out, b.x);
        putLE<float>(out, b.y);
    }
    return out;
}

// ---- Copies and transforms ----

PolyLine PolyLine::mid(int index, int count) const
{
    PolyLine r = derivedEmpty();
    // Nothing is range-checked here: index and index + count must lie within the points.
    const int end = count == -1 ? p.count() : index + count;
    r.p.assign(p.begin() + index, p.begin() + end);
    if (!w.empty())
        r.w.assign(w.begin() + index, w.begin() + end);
    return r;
}

PolyLine PolyLine::reversed() const
{
    PolyLine r = derivedEmpty();
    r.p.assign(p.rbegin(), p.rend());
    r.w.assign(w.rbegin(), w.rend());
    return r;
}

PolyLine PolyLine::rotatedCopy(int start, bool backwards) const
{
    PolyLine r = derivedEmpty();
    const int n = p.count();
    r.p.resize(n);
    if (!w.empty())
        r.w.resize(n);
    for (int k = 0; k < n; ++k) {
        // The remainder can be negative when walking backwards: with n = 5, start = 1 and k = 3 it
        // is -2, which becomes point 3.
        int i = backwards ? (start - k) % n : (start + k) % n;
        if (i < 0)
            i += n;
        r.p[k] = p[i];
        if (!w.empty())
            r.w[k] = w[i];
    }
    return r;
}

PolyLine PolyLine::rotated(float angle) const
{
    PolyLine r = derivedEmpty();
    const float s = std::sin(angle), c = std::cos(angle);
    r.p.reserve(p.size());
    for (const V2f& q : p)
        r.p.push_back(V2f(q.x * c + q.y * s, q.y * c - q.x * s));
    r.w = w;
    return r;
}

// ---- In-place edits ----

void PolyLine::append(const PolyLine& other)
{
    if (other.p.empty())
        return;
    int from = 0;
    if (!p.empty() && other.p[0] == p[0]) {
        if (other.p.count() < 2)
            return;
        from = 1;
    }
    append(other, from);
}

void PolyLine::append(const PolyLine& other, int from)
{
    if (from < 0 || from >= other.p.count())
        return;
    p.insert(p.end(), other.p.begin() + from, other.p.end());
    // Points and widths are appended independently, so a non-empty line and the one added to it
    // must agree on having widths, or w no longer runs parallel to p.
    if (!other.w.empty())
        w.insert(w.end(), other.w.begin() + from, other.w.end());
    invalidateIntersectData();
}

void PolyLine::close()
{
    closed = true;
    const int n = p.count();
    // A last point that repeats the first would leave a zero-length closing segment, so it goes.
    // When the two widths differ both points stay, as dropping one would lose its width.
    if (n >= 2 && p[n - 1] == p[0]) {
        if (w.empty()) {
            p.pop_back();
        } else if (w.back() == w.front()) {
            p.pop_back();
            w.pop_back();
        }
    }
    invalidateIntersectData();
}

bool PolyLine::close(float tol)
{
    const int n = p.count();
    if (closed || n < 3 || p[0].dist(p[n - 1]) > tol)
        return false;
    // Only an exactly repeated end point is dropped there. A smaller gap within tol stays as a
    // short closing segment.
    close();
    return true;
}

void PolyLine::unClose()
{
    if (p.empty() || !closed)
        return;
    closed = false;
    // Repeating the start turns the implicit closing segment into a real one, so len() stays the
    // same.
    p.push_back(p[0]);
    if (!w.empty())
        w.push_back(w[0]);
    invalidateIntersectData();
}

void PolyLine::translate(float dx, float dy)
{
    const V2f d(dx, dy);
    for (V2f& q : p)
        q += d;
    // The number of points has not changed, so the count alone would not show that the cached
    // boxes are out of date.
    invalidateIntersectData();
}
