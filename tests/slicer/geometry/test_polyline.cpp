/*
 * Checks polylines: measuring, walking by length, derived copies, byte forms, hit tests and the
 * shaping steps that thin, clean or cut them. Points sit in p with optional widths in w, so
 * several shaping tests watch that both change together. Hit tests build a cache of segment blocks
 * on first use; intersectCount is -1 while there is none and the point count once it exists.
 * translate, reversed, mid and smoothed do not carry a stale cache along, while code writing
 * through p has to call invalidateIntersectData itself.
 */
#include "slicer/geometry/PolyLine.h"
#include "slicer/geometry/SegGeom.h"
#include "tests/slicer/geometry/polylinefixture.h"
#include "tests/testutil.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace {

PolyLine unitSquare(bool closed) { return line({V2f(0, 0), V2f(1, 0), V2f(1, 1), V2f(0, 1)}, closed); }

void expectNear(const V2f& a, const V2f& b, float tol = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

// A regular polygon of n points.
PolyLine circle(int n, float r, V2f c = V2f())
{
    PolyLine pl;
    pl.closed = true;
    for (int i = 0; i < n; ++i) {
        const float a = 6.2831853f * float(i) / float(n);
        pl.p.push_back(c + V2f(std::cos(a), std::sin(a)) * r);
    }
    return pl;
}

} // namespace

TEST(PolyLine, Defaults)
{
    const PolyLine pl;
    EXPECT_EQ(pl.intersectCount, -1);
    EXPECT_EQ(pl.segType, SegType::Unknown);
    EXPECT_FALSE(pl.closed);
    EXPECT_TRUE(pl.reversible);
    EXPECT_EQ(pl.id, -1);
    EXPECT_EQ(pl.island, nullptr);
    EXPECT_EQ(pl.speedMult, 1.0f);
    EXPECT_EQ(pl.widthTol, 0.1f);
}

TEST(PolyLine, Measures)
{
    // area() is twice the signed area: the 1 x 1 square gives 2, positive for its
    // counter-clockwise order and negative when reversed.
    EXPECT_EQ(unitSquare(true).area(), 2.0f);
    EXPECT_EQ(unitSquare(false).area(), 2.0f); // the closing segment always counts
    EXPECT_EQ(unitSquare(true).reversed().area(), -2.0f);
    EXPECT_EQ(unitSquare(true).len(), 4.0f);
    EXPECT_EQ(unitSquare(false).len(), 3.0f);
    EXPECT_EQ(line({V2f(1, 1)}).len(), 0.0f);
    EXPECT_EQ(line({V2f(0, 0), V2f(1, 1)}).area(), 0.0f);

    EXPECT_TRUE(PolyLine().zeroLength());
    EXPECT_TRUE(line({V2f(2, 2), V2f(2, 2), V2f(2, 2)}).zeroLength());
    EXPECT_FALSE(line({V2f(2, 2), V2f(2, 3)}).zeroLength());

    // To the nearest vertex, not the segment.
    EXPECT_EQ(line({V2f(0, 0), V2f(10, 0)}).distanceFromPoint(V2f(5, 1)), std::sqrt(26.0f));
    EXPECT_EQ(PolyLine().distanceFromPoint(V2f(1, 1)), 1e30f);
}

struct AtLenCase
{
    const char* name;
    bool backwards;
    float l;
    V2f expect;
};

TEST(PolyLine, PointAtLen)
{
    const PolyLine sq = unitSquare(false);
    // pointAtLen starts at the first point and wraps over the perimeter of 4 even on an open line:
    // 5 is one lap plus 1, ending at (1, 0), and 401.5 is 100 laps plus 1.5. pointAtLenBackwards
    // starts at the last point (0, 1): 1.5 goes 1 to (1, 1) and 0.5 down to (1, 0.5). In the
    // forward walk a negative length wraps; the backward one runs straight on past (0, 1) to
    // (-0.5, 1).
    const AtLenCase cases[] = {
        {"zero", false, 0, V2f(0, 0)},
        {"first side", false, 0.25f, V2f(0.25f, 0)},
        {"walks through the closing segment", false, 5, V2f(1, 0)},
        {"negative walks backwards", false, -0.5f, V2f(0, 0.5f)},
        {"many laps", false, 4 * 100 + 1.5f, V2f(1, 0.5f)},
        {"backwards zero", true, 0, V2f(0, 1)},
        {"backwards", true, 1.5f, V2f(1, 0.5f)},
        {"backwards through the start", true, 3.5f, V2f(0, 0.5f)},
        {"backwards negative extrapolates", true, -0.5f, V2f(-0.5f, 1)},
    };
    for (const AtLenCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(c.backwards ? sq.pointAtLenBackwards(c.l) : sq.pointAtLen(c.l), c.expect, 1e-4f);
    }
    EXPECT_EQ(PolyLine().pointAtLen(3), V2f());
    EXPECT_EQ(PolyLine().pointAtLenBackwards(3), V2f());
    // All points coincide, so a lap has length 0 and walking it would never use up the requested
    // length; the point itself comes back.
    const PolyLine same = line({V2f(2, 2), V2f(2, 2)});
    EXPECT_EQ(same.pointAtLen(1), V2f(2, 2));
    EXPECT_EQ(same.pointAtLenBackwards(1), V2f(2, 2));
    // Not finite: no endless walk.
    EXPECT_EQ(sq.pointAtLen(INFINITY), V2f(0, 0));
    EXPECT_EQ(sq.pointAtLenBackwards(NAN), V2f(0, 1));
}

TEST(PolyLine, DerivedCopies)
{
    PolyLine src = line({V2f(0, 0), V2f(1, 0), V2f(2, 0), V2f(3, 0)});
    src.w = {1, 2, 3, 4};
    src.segType = SegType::Infill;
    src.head = 1;
    src.widthTol = 0.3f;
    src.makeIntersectData();
    ASSERT_EQ(src.intersectCount, 4);

    const PolyLine copy = src;
    EXPECT_EQ(copy.intersectCount, 4); // plain copies keep the cache

    // mid takes a start index and a count, with -1 for everything to the end. The result starts
    // without a cache because the source's blocks describe other points.
    const PolyLine m = src.mid(1, 2);
    EXPECT_EQ(m.p, (TarnDynamicArray<V2f> {V2f(1, 0), V2f(2, 0)}));
    EXPECT_EQ(m.w, (TarnDynamicArray<float> {2, 3}));
    EXPECT_EQ(m.intersectCount, -1);
    EXPECT_EQ(m.segType, SegType::Infill);
    EXPECT_EQ(m.head, 1);
    EXPECT_EQ(m.widthTol, 0.3f);
    EXPECT_EQ(src.mid(2, -1).count(), 2);

    const PolyLine r = src.reversed();
    EXPECT_EQ(r.p.front(), V2f(3, 0));
    EXPECT_EQ(r.w.front(), 4.0f);
    EXPECT_EQ(r.intersectCount, -1);

    const PolyLine rc = src.rotatedCopy(1, false);
    EXPECT_EQ(rc.p, (TarnDynamicArray<V2f> {V2f(1, 0), V2f(2, 0), V2f(3, 0), V2f(0, 0)}));
    const PolyLine rb = src.rotatedCopy(1, true);
    EXPECT_EQ(rb.p, (TarnDynamicArray<V2f> {V2f(1, 0), V2f(0, 0), V2f(3, 0), V2f(2, 0)}));
    EXPECT_EQ(rb.w, (TarnDynamicArray<float> {2, 1, 4, 3}));

    const PolyLine rot = line({V2f(1, 0)}).rotated(3.14159265f / 2); // clockwise
    expectNear(rot.p[0], V2f(0, -1));
}

TEST(PolyLine, AppendAndClose)
{
    PolyLine a = line({V2f(0, 0), V2f(3, 3)});
    // append leaves out the first point of the added line without comparing it: (0, 0) goes
    // although a ends at (3, 3).
    a.append(line({V2f(0, 0), V2f(5, 5)}));
    EXPECT_EQ(a.p, (TarnDynamicArray<V2f> {V2f(0, 0), V2f(3, 3), V2f(5, 5)}));
    a.append(line({V2f(0, 0)})); // only the shared first point: nothing
    EXPECT_EQ(a.count(), 3);
    a.append(line({V2f(7, 7), V2f(8, 8), V2f(9, 9)}), 1);
    EXPECT_EQ(a.p.back(), V2f(9, 9));
    EXPECT_EQ(a.count(), 5);
    a.append(line({V2f(7, 7)}), 1);
    EXPECT_EQ(a.count(), 5);

    PolyLine c = line({V2f(0, 0), V2f(1, 0), V2f(1, 1), V2f(0, 0)});
    c.close();
    EXPECT_TRUE(c.closed);
    EXPECT_EQ(c.count(), 3);
    PolyLine cw = line({V2f(0, 0), V2f(1, 0), V2f(1, 1), V2f(0, 0)});
    // The end points coincide but have widths 1 and 2, so dropping the last would lose a width; it
    // stays, and p and w keep four entries each.
    cw.w = {1, 1, 1, 2};
    cw.close();
    EXPECT_TRUE(cw.closed);
    EXPECT_EQ(cw.count(), 4);
    EXPECT_EQ(cw.w.count(), 4);

    PolyLine t = line({V2f(0, 0), V2f(1, 0), V2f(1, 1), V2f(0, 0.05f)});
    // The ends are 0.05 apart, beyond 0.01 but within 0.1. The result says whether this call
    // closed the line, hence false the third time.
    EXPECT_FALSE(t.close(0.01f));
    EXPECT_TRUE(t.close(0.1f));
    EXPECT_EQ(t.count(), 4); // not exactly equal: kept
    EXPECT_FALSE(t.close(0.1f)); // already closed

    PolyLine u = unitSquare(true);
    u.w = {1, 2, 3, 4};
    u.unClose();
    EXPECT_FALSE(u.closed);
    EXPECT_EQ(u.p.back(), V2f(0, 0));
    EXPECT_EQ(u.w.back(), 1.0f);
}

TEST(PolyLine, ByteForms)
{
    PolyLine pl = unitSquare(true);
    pl.w = {0.5f, 0.6f, 0.7f, 0.8f};
    pl.segType = SegType::Perimeter;
    pl.hole = true;
    pl.widthMult = 1.25f;
    const QByteArray b = pl;
    // 76 bytes in all: 4 of magic and 4 of point count come first, both little-endian, then 4
    // points of 8 bytes; the 16 is four widths of 4 bytes.
    ASSERT_EQ(b.size(), 4 + 4 + 32 + 4 + 16 + 12 + 4);
    EXPECT_EQ(qFromLittleEndian<quint32>(b.constData()), 0x2C54C2EFu);
    EXPECT_EQ(qFromLittleEndian<quint32>(b.constData() + 4), 4u);

    const PolyLine back = PolyLine::fromByteArray(b);
    EXPECT_EQ(back.p, pl.p);
    EXPECT_EQ(back.w, pl.w);
    EXPECT_EQ(back.segType, SegType::Perimeter);
    EXPECT_TRUE(back.closed);
    EXPECT_TRUE(back.hole);
    EXPECT_EQ(back.widthMult, 1.25f);
    EXPECT_EQ(QByteArray(back), b);

    // Bad data: a clear error, never a read past the end.
    EXPECT_EQ(thrownText([&] { PolyLine::fromByteArray(b.left(b.size() - 1)); }), "PolyLine data truncated");
    EXPECT_EQ(thrownText([&] { PolyLine::fromByteArray(b.left(10)); }), "PolyLine data truncated");
    QByteArray badMagic = b;
    badMagic[0] = 0;
    EXPECT_EQ(thrownText([&] { PolyLine::fromByteArray(badMagic); }), "PolyLine data: bad magic");
    QByteArray huge = b;
    // 2147483647 points of 8 bytes need about 16 GiB and overflow a 32-bit product, so the length
    // has to be checked without wrapping and before the points are read.
    qToLittleEndian<quint32>(0x7fffffff, huge.data() + 4);
    EXPECT_EQ(thrownText([&] { PolyLine::fromByteArray(huge); }), "PolyLine data truncated");

    const QByteArray segs = unitSquare(false).exportSegs();
    EXPECT_EQ(segs.size(), 3 * 16);
    EXPECT_EQ(unitSquare(true).exportSegs().size(), 4 * 16);
    EXPECT_TRUE(PolyLine().exportSegs().isEmpty());
    float last[4];
    // Offset 48 skips three segments of 16 bytes; the fourth is the closing one, present only when
    // closed. The temporary array lives until the end of the statement, long enough for the copy.
    std::memcpy(last, unitSquare(true).exportSegs().constData() + 48, 16);
    EXPECT_EQ(V2f(last[0], last[1]), V2f(0, 1));
    EXPECT_EQ(V2f(last[2], last[3]), V2f(0, 0));
}

TEST(PolyLine, Containment)
{
    const PolyLine open = unitSquare(false);
    EXPECT_TRUE(open.pointInside(V2f(0.5f, 0.5f))); // the closing segment counts
    const PolyLine tri = line({V2f(0, 0), V2f(4, 0), V2f(0, 4)}, true);
    EXPECT_TRUE(tri.pointInside(V2f(1, 1)));
    EXPECT_FALSE(tri.pointInside(V2f(3.5f, 3.5f))); // inside the box, outside the outline
    EXPECT_FALSE(tri.pointInside(V2f(5, 1)));
    EXPECT_FALSE(PolyLine().pointInside(V2f()));

    // A cache built before a move is dropped by the move itself.
    PolyLine moved = unitSquare(true);
    EXPECT_TRUE(moved.pointInside(V2f(0.5f, 0.5f)));
    moved.translate(10, 0);
    EXPECT_TRUE(moved.pointInside(V2f(10.5f, 0.5f)));
    EXPECT_FALSE(moved.pointInside(V2f(0.5f, 0.5f)));

    // Written through p: the caller drops the cache.
    PolyLine direct = unitSquare(true);
    EXPECT_TRUE(direct.pointInside(V2f(0.5f, 0.5f)));
    for (V2f& q : direct.p)
        q += V2f(0, 10);
    direct.invalidateIntersectData();
    EXPECT_TRUE(direct.pointInside(V2f(0.5f, 10.5f)));
}

struct HitCase
{
    const char* name;
    V2f a, b;
    int hits;
};

TEST(PolyLine, SegmentHits)
{
    // Diamond with vertices on the axes.
    const PolyLine d = line({V2f(0, -2), V2f(2, 0), V2f(0, 2), V2f(-2, 0)}, true);
    // The count keeps its parity: passing through a vertex to the other side is one crossing,
    // though two segments meet there, and touching a vertex from outside gives 2. An odd count
    // therefore means that the ends lie on different sides of the outline.
    const HitCase cases[] = {
        {"straight through two sides", V2f(-3, 0.5f), V2f(3, 0.5f), 2},
        {"through the vertex (2,0), neighbours on opposite sides", V2f(1, 0), V2f(3, 0), 1},
        {"through the vertex (2,0) from outside", V2f(3, 0), V2f(1, 0), 1},
        {"touching the vertex (0,2) from outside", V2f(-1, 2), V2f(1, 2), 2},
        {"missing", V2f(5, 5), V2f(6, 6), 0},
        {"ending inside", V2f(-3, 0.5f), V2f(0, 0.5f), 1},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        TarnDeque<SegmentHit> hits;
        d.collectSegmentHits(hits, c.a, c.b);
        EXPECT_EQ(int(hits.size()), c.hits);
        for (const SegmentHit& h : hits) {
            EXPECT_EQ(h.line, &d);
            EXPECT_FLOAT_EQ(h.dist, std::fabs(h.point.x - c.a.x) + std::fabs(h.point.y - c.a.y));
        }
        EXPECT_EQ(d.checkIntersection(c.a, c.b), c.hits > 0);
    }
    TarnDeque<SegmentHit> hits;
    d.collectSegmentHits(hits, V2f(-3, 0.5f), V2f(3, 0.5f));
    ASSERT_EQ(hits.size(), 2u);
    // Hits come in segment order, not by distance: segment 1 is met at x = 1.5, 4.5 away from a,
    // yet precedes segment 2 at x = -1.5, which is 1.5 away.
    EXPECT_EQ(hits[0].segment, 1); // (2,0)->(0,2)
    EXPECT_EQ(hits[1].segment, 2); // (0,2)->(-2,0)

    // The offset test: a→b itself misses, its copies one unit to either side hit.
    const PolyLine wall = line({V2f(5, 0.5f), V2f(5, 3)});
    EXPECT_FALSE(wall.checkIntersection(V2f(0, 0), V2f(10, 0)));
    // The copies run at y = 1 and y = -1, and only y = 1 meets the wall, which spans 0.5 to 3.
    // Reversing a and b swaps the sides, so both must be tried. At 0.2 neither copy reaches it.
    EXPECT_TRUE(wall.checkIntersection(V2f(0, 0), V2f(10, 0), 1));
    EXPECT_TRUE(wall.checkIntersection(V2f(10, 0), V2f(0, 0), 1));
    EXPECT_FALSE(wall.checkIntersection(V2f(0, 0), V2f(10, 0), 0.2f));
    EXPECT_EQ(d.checkIntersection(V2f(-3, 0.5f), V2f(3, 0.5f), 0), d.checkIntersection(V2f(-3, 0.5f), V2f(3, 0.5f)));
    EXPECT_FALSE(d.checkIntersection(V2f(1, 0), V2f(1, 0), 0)); // a = b: no normal, no crossing
}

TEST(PolyLine, BlockCacheMatchesBruteForce)
{
    // A wobbly 1000-point outline: the pruned query must find what a plain scan finds.
    PolyLine pl;
    pl.closed = true;
    for (int i = 0; i < 1000; ++i) {
        const float a = 6.2831853f * float(i) / 1000;
        const float r = 50 + 5 * std::sin(a * 17);
        pl.p.push_back(V2f(std::cos(a) * r, std::sin(a) * r));
    }
    const int n = pl.count();
    for (int k = 0; k < 200; ++k) {
        const float a = float(k) * 0.37f;
        const V2f from(std::cos(a) * 80, std::sin(a * 1.3f) * 80);
        const V2f to(std::sin(a * 0.7f) * 60, std::cos(a * 2.1f) * 60);
        int brute = 0;
        for (int i = 0; i < n; ++i) {
            V2f x;
            // A hit on p[i + 1] is left to the next segment, so a query through a shared vertex is
            // counted once and not twice.
            if (segmentSegmentIntersection(from, to, pl.p[(i + 1) % n], pl.p[i], x, true) && !(x == pl.p[(i + 1) % n]))
                ++brute;
        }
        TarnDeque<SegmentHit> hits;
        pl.collectSegmentHits(hits, from, to);
        EXPECT_EQ(int(hits.size()), brute) << k;
        EXPECT_EQ(pl.checkIntersection(from, to), brute > 0) << k;
    }
    EXPECT_EQ(pl.intersectBlocks.count(), (n + 7) / 8);
}

TEST(PolyLine, ConcurrentConstQueries)
{
    // Several threads hit a polyline whose cache is stale; all must agree with a single thread.
    PolyLine pl = circle(5000, 100);
    const PolyLine reference = pl;
    std::vector<int> counts(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            int c = 0;
            for (int k = 0; k < 200; ++k) {
                const V2f q(float(k - 100), float(t * 10 - 40));
                c += pl.pointInside(q) ? 1 : 0;
            }
            counts[t] = c;
        });
    }
    for (std::thread& th : threads)
        th.join();
    for (int t = 0; t < 8; ++t) {
        int c = 0;
        for (int k = 0; k < 200; ++k)
            c += reference.pointInside(V2f(float(k - 100), float(t * 10 - 40))) ? 1 : 0;
        EXPECT_EQ(counts[t], c) << t;
    }
    EXPECT_EQ(pl.intersectCount, 5000);
}

// ---- Shaping ----

TEST(PolyLineShaping, OptimizeEndWhileAppending)
{
    PolyLine pl;
    for (int i = 0; i < 4; ++i) {
        pl.p.push_back(V2f(float(i), 0));
        // The third call drops (1, 0). The fourth leaves (2, 0) although it lies on the line,
        // because a removal makes the next call skip, as skipOnce shows for optimizeStart below.
        pl.optimizeEnd(0.01f);
    }
    EXPECT_EQ(pl.p, (TarnDynamicArray<V2f> {V2f(0, 0), V2f(2, 0), V2f(3, 0)}));

    // The middle point B goes when it is close enough to the line and its width fits. The third
    // and fourth cases differ only in the last width: 0.6 keeps B, 0.45 lets it go under the
    // default widthTol of 0.1. With B exactly on the line, as in the fifth, even 0.9 does not save
    // it.
    struct
    {
        TarnDynamicArray<V2f> in;
        TarnDynamicArray<float> w;
        TarnDynamicArray<V2f> out;
    } cases[] = {
        {{V2f(0, 0), V2f(2, 0), V2f(1, 0)}, {}, {V2f(0, 0), V2f(2, 0)}}, // E between A and B goes
        {{V2f(0, 0), V2f(1, 0), V2f(2, 0)}, {}, {V2f(0, 0), V2f(2, 0)}},
        {{V2f(0, 0), V2f(1, 0.001f), V2f(2, 0)}, {0.5f, 0.4f, 0.6f}, {V2f(0, 0), V2f(1, 0.001f), V2f(2, 0)}},
        {{V2f(0, 0), V2f(1, 0.001f), V2f(2, 0)}, {0.5f, 0.4f, 0.45f}, {V2f(0, 0), V2f(2, 0)}},
        {{V2f(0, 0), V2f(1, 0), V2f(2, 0)}, {0.5f, 0.4f, 0.9f}, {V2f(0, 0), V2f(2, 0)}}, // cross 0
        {{V2f(0, 0), V2f(1, 1), V2f(2, 0)}, {}, {V2f(0, 0), V2f(1, 1), V2f(2, 0)}},
    };
    for (auto& c : cases) {
        PolyLine q;
        q.p = c.in;
        q.w = c.w;
        q.optimizeEnd(0.01f);
        EXPECT_EQ(q.p, c.out);
        if (!c.w.empty()) {
            EXPECT_EQ(q.w.count(), q.p.count());
        }
    }
}

TEST(PolyLineShaping, OptimizeStartCircularAndWhole)
{
    PolyLine s = line({V2f(1, 0), V2f(0, 0), V2f(2, 0)}); // A between B and E: A goes
    s.optimizeStart(0.01f);
    EXPECT_EQ(s.p, (TarnDynamicArray<V2f> {V2f(0, 0), V2f(2, 0)}));
    EXPECT_TRUE(s.skipOnce);
    PolyLine s2 = line({V2f(0, 0), V2f(1, 0), V2f(2, 0), V2f(3, 0)});
    s2.optimizeStart(0.01f);
    EXPECT_EQ(s2.count(), 3);
    s2.optimizeStart(0.01f); // only clears skipOnce
    EXPECT_EQ(s2.count(), 3);
    EXPECT_FALSE(s2.skipOnce);

    // The last point (0, 1) lies on the closing stretch from (0, 2) to (0, 0), so it is the one to
    // go.
    PolyLine c = line({V2f(0, 0), V2f(2, 0), V2f(2, 2), V2f(0, 2), V2f(0, 1)}, true);
    c.optimizeCircularEnd(0.01f);
    EXPECT_EQ(c.count(), 4);

    PolyLine three = line({V2f(0, 0), V2f(1, 0), V2f(2, 0)});
    three.optimize(0.01f);
    EXPECT_EQ(three.count(), 3);

    PolyLine dense;
    dense.segType = SegType::Loop;
    dense.id = 4;
    dense.head = 1;
    for (int i = 0; i <= 100; ++i)
        dense.p.push_back(V2f(float(i) * 0.1f, 0));
    dense.p.push_back(V2f(10, 5));
    // optimized() builds a new line and carries over segType and id but not head; optimize()
    // replaces the points in place and keeps head. The 102 points need just 3: the start, the
    // corner (10, 0) and the end.
    const PolyLine o = dense.optimized(0.01f);
    EXPECT_EQ(o.segType, SegType::Loop);
    EXPECT_EQ(o.id, 4);
    EXPECT_EQ(o.head, 0); // not copied
    EXPECT_LT(o.count(), dense.count());
    dense.optimize(0.01f);
    EXPECT_EQ(dense.p.front(), V2f(0, 0));
    EXPECT_EQ(dense.p.back(), V2f(10, 5));
    EXPECT_LE(dense.count(), 4);
    EXPECT_EQ(dense.head, 1); // other fields stay
}

TEST(PolyLineShaping, CleanTravels)
{
    PolyLine allTravel = unitSquare(true);
    // A width of 0 marks travel. When no point has a width the whole line is emptied, and segType
    // and closed return to their defaults.
    allTravel.w = {0, 0, 0, 0};
    allTravel.segType = SegType::Perimeter;
    allTravel.cleanTravelsFromEndBegin(false);
    EXPECT_EQ(allTravel.count(), 0);
    EXPECT_EQ(allTravel.segType, SegType::Unknown);
    EXPECT_FALSE(allTravel.closed);

    PolyLine oneWide = unitSquare(true);
    oneWide.w = {0, 1, 0, 0};
    oneWide.cleanTravelsFromEndBegin(false);
    EXPECT_EQ(oneWide.count(), 4);
    EXPECT_TRUE(oneWide.closed);

    PolyLine open = line({V2f(0, 0), V2f(1, 0), V2f(2, 0), V2f(3, 0), V2f(4, 0)});
    open.w = {0, 0, 1, 1, 0};
    open.cleanTravelsFromEndBegin(false);
    EXPECT_EQ(open.p, (TarnDynamicArray<V2f> {V2f(2, 0), V2f(3, 0)}));
    EXPECT_EQ(open.w, (TarnDynamicArray<float> {1, 1}));

    // A closed one opened at its travel start: the ring rolls round to the first printed point.
    PolyLine ring = unitSquare(true);
    ring.w = {0, 1, 1, 1};
    ring.cleanTravelsFromEndBegin(true);
    EXPECT_FALSE(ring.closed);
    EXPECT_EQ(ring.p, (TarnDynamicArray<V2f> {V2f(1, 0), V2f(1, 1), V2f(0, 1)}));
}

TEST(PolyLineShaping, SmoothTruncateSplit)
{
    const PolyLine v = line({V2f(0, 0), V2f(1, 1), V2f(2, 0)});
    // The window of 3 weighs 1, 2, 1, so y = 2 * 1 / 4 = 0.5, where a plain mean would give 0.33.
    // End points stay, and an even window has no middle point, so it is refused.
    EXPECT_EQ(v.smoothed(3).p, (TarnDynamicArray<V2f> {V2f(0, 0), V2f(1, 0.5f), V2f(2, 0)}));
    EXPECT_EQ(v.smoothed(1).p, v.p);
    EXPECT_EQ(thrownText([&] { v.smoothed(2); }), "PolyLine::smoothed() invalid parameter");
    EXPECT_EQ(thrownText([&] { unitSquare(true).smoothed(3); }),
        "PolyLine::smoothed() closed polygon smoothing not implemented.");
    PolyLine five = line({V2f(0, 0), V2f(1, 0), V2f(2, 16), V2f(3, 0), V2f(4, 0)});
    five.w = {1, 1, 1, 1, 1};
    // The window of 5 weighs 1, 4, 6, 4, 1 over 16, so p[2] gets 16 * 6 / 16 = 6. Point 1 has only
    // one neighbour to its left; its value 16 / 4 = 4 is what the window of 3 gives.
    const PolyLine s5 = five.smoothed(5);
    EXPECT_EQ(s5.p[1], V2f(1, 4));
    EXPECT_EQ(s5.p[2], V2f(2, 6));
    EXPECT_EQ(s5.w[2], 1.0f);
    // The copy's cache is not the source's.
    five.makeIntersectData();
    EXPECT_EQ(five.smoothed(5).intersectCount, -1);

    PolyLine t = line({V2f(0, 0), V2f(1, 0), V2f(2, 0), V2f(3, 0)});
    float walked = -1;
    // The cut adds an interpolated end point at 1.5, but walked is the length up to the last whole
    // vertex, 1.
    EXPECT_TRUE(t.truncate(1.5f, &walked));
    EXPECT_EQ(t.p, (TarnDynamicArray<V2f> {V2f(0, 0), V2f(1, 0), V2f(1.5f, 0)}));
    EXPECT_EQ(walked, 1.0f);
    PolyLine t2 = line({V2f(0, 0), V2f(1, 0), V2f(2, 0), V2f(3, 0)});
    t2.w = {1, 1, 3, 1};
    EXPECT_FALSE(PolyLine(t2).truncate(10, &walked));
    EXPECT_EQ(walked, 3.0f);
    EXPECT_TRUE(t2.truncate(1.5f));
    EXPECT_EQ(t2.w, (TarnDynamicArray<float> {1, 1, 2}));
    PolyLine t3 = line({V2f(0, 0), V2f(1, 0)});
    EXPECT_TRUE(t3.truncate(0));
    EXPECT_EQ(t3.count(), 1);
    EXPECT_EQ(thrownText([&] {
        PolyLine c = unitSquare(true);
        c.truncate(1);
    }),
        "PolyLine::truncate() invalid operation: closed polygon");
    PolyLine one = line({V2f(0, 0)});
    EXPECT_FALSE(one.truncate(1, &walked));
    EXPECT_EQ(walked, 0.0f);

    // 2.6 is split into 3 equal parts of 0.8667, whereas 1.5 below stays one piece: the argument
    // is a target length and not a strict maximum.
    const PolyLine split = line({V2f(0, 0), V2f(2.6f, 0)}).splitLongSegs(1);
    ASSERT_EQ(split.count(), 4);
    EXPECT_NEAR(split.p[1].x, 0.8666667f, 1e-5f);
    EXPECT_NEAR(split.p[2].x, 1.7333333f, 1e-5f);
    EXPECT_EQ(line({V2f(0, 0), V2f(1.5f, 0)}).splitLongSegs(1).count(), 2);
    PolyLine withW = line({V2f(0, 0), V2f(3, 0)});
    withW.w = {1, 1};
    EXPECT_EQ(thrownText([&] { withW.splitLongSegs(1); }), "PolyLine::splitLongSegs handling w[] is not implemented.");
    EXPECT_EQ(
        thrownText([&] { unitSquare(true).splitLongSegs(1); }), "PolyLine::splitLongSegs closed oikys not supported.");
}

TEST(PolyLineShaping, RemoveCircularAndInterlace)
{
    // w holds each point's original index, so the lists below show which points survive.
    auto numbered = [](int n) {
        PolyLine pl;
        for (int i = 0; i < n; ++i)
            pl.p.push_back(V2f(float(i), 0));
        pl.w.assign(size_t(n), 0);
        for (int i = 0; i < n; ++i)
            pl.w[i] = float(i);
        return pl;
    };
    PolyLine a = numbered(6);
    // Removes 3 points from index 4 on, wrapping round the end: 4, 5 and 0. A negative index
    // counts back from the end, so -1 is 5.
    a.remove_circular(4, 3);
    EXPECT_EQ(a.w, (TarnDynamicArray<float> {1, 2, 3}));
    PolyLine b = numbered(6);
    b.remove_circular(-1, 1);
    EXPECT_EQ(b.w, (TarnDynamicArray<float> {0, 1, 2, 3, 4}));
    PolyLine c = numbered(6);
    c.remove_circular(1, 0);
    EXPECT_EQ(c.count(), 6);

    const PolyLine eight = numbered(8);
    // Points are taken in pairs, each one segment. Pairs 0-1 and 4-5 are kept, the second
    // reversed, so the path zigzags 0, 1, 5, 4; pairs 2-3 and 6-7 are skipped. Six points
    // therefore give the same result, while an odd count does not divide into pairs.
    const PolyLine il = eight.interlacedSegs();
    EXPECT_EQ(il.p, (TarnDynamicArray<V2f> {V2f(0, 0), V2f(1, 0), V2f(5, 0), V2f(4, 0)}));
    EXPECT_TRUE(il.w.empty());
    EXPECT_EQ(numbered(6).interlacedSegs().p, il.p);
    EXPECT_EQ(thrownText([&] { numbered(5).interlacedSegs(); }), "PolyLine::interlacedSegs() invalid p.count()");
}

TEST(PolyLineShaping, Cornerize)
{
    // A square with its (10,10) corner chamfered by two short segments.
    PolyLine pl = line({V2f(0, 0), V2f(10, 0), V2f(10, 9), V2f(9.5f, 9.8f), V2f(9, 10), V2f(0, 10)}, true);
    // The two long sides are extended until they meet: (10, 9), (9.5, 9.8) and (9, 10) give way to
    // the single point (10, 10), leaving 6 - 3 + 1 = 4. The gap bridged is 1.41 wide, against 4.24
    // in the next case.
    pl.cornerize(5, 1, 0.1f);
    ASSERT_EQ(pl.count(), 4);
    expectNear(pl.p[2], V2f(10, 10));

    // A chamfer whose gap is too wide stays.
    PolyLine wide = line({V2f(0, 0), V2f(10, 0), V2f(10, 7), V2f(8.5f, 9), V2f(7, 10), V2f(0, 10)}, true);
    wide.cornerize(5, 1, 0.1f);
    EXPECT_EQ(wide.count(), 6);

    PolyLine few = line({V2f(0, 0), V2f(10, 0), V2f(10, 9), V2f(9, 10)}, true);
    few.cornerize(5, 1, 0.1f);
    EXPECT_EQ(few.count(), 4);
}
