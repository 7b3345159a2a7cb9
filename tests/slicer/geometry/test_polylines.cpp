/*
 * Checks the polyline list (lengths, searches, cutting, byte form) and the point grid that chains
 * loose points into polylines, using shapes small enough to work out by hand. A test builds its
 * input from line(), square(), zigzag() or grid(), runs an operation that often edits the list in
 * place, then compares points, indices and counts. Floats are compared exactly, which works
 * because the measured lengths come out as whole numbers. Operations that change a list are run on
 * a copy where several cases share one input. The tests share no state, so they can run in any
 * order.
 */
#include "slicer/geometry/PointGrid.h"
#include "slicer/geometry/PolyLines.h"
#include "tests/slicer/geometry/polylinefixture.h"
#include "tests/testutil.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Corners run counter-clockwise with y up, so the signed area is positive, and index 2 is the
// corner opposite (x0, y0). The winding, containment and vertex-index checks depend on this order.
PolyLine square(float x0, float y0, float s, bool closed = true)
{
    return line({V2f(x0, y0), V2f(x0 + s, y0), V2f(x0 + s, y0 + s), V2f(x0, y0 + s)}, closed);
}

// A zig-zag shell path of n points: lines (0,1), (2,3), ... each 10 long, 1 apart.
PolyLine zigzag(int n)
{
    PolyLine pl;
    pl.anyStart = true;
    pl.segType = SegType::HShell;
    for (int i = 0; i < n; ++i) {
        const int line = i / 2;
        // Odd lines run backwards, so consecutive lines join at the same x. Points 0 to 4 are
        // (0,0), (10,0), (10,1), (0,1), (0,2): an even index enters a line and the next odd index
        // leaves it.
        const bool atStart = (i % 2 == 0) == (line % 2 == 0);
        pl.p.push_back(V2f(atStart ? 0.0f : 10.0f, float(line)));
    }
    return pl;
}

} // namespace

TEST(PolyLines, LengthsAndSetters)
{
    PolyLines l;
    // The length of 4 includes the closing edge; an open polyline through the same corners would
    // measure 3.
    l.append(square(0, 0, 1)); // 4
    l.append(line({V2f(0, 0), V2f(3, 0)})); // 3
    l.append(line({V2f(0, 0), V2f(0, 2)})); // 2
    EXPECT_EQ(l.len(), 9.0f);
    EXPECT_EQ(l.len(2, -1), 2.0f);
    EXPECT_EQ(l.len(1, 1), 3.0f);
    // A negative first index acts as 0, giving 4 + 3. A last index of -1, as above, means up to
    // the end, and a range whose first index exceeds its last measures 0.
    EXPECT_EQ(l.len(-5, 1), 7.0f);
    EXPECT_EQ(l.len(2, 1), 0.0f);
    EXPECT_EQ(PolyLines().len(0, 5), 0.0f);
    // A bare point list is measured as an open path: 5 + 4 = 9, without the 3 back to the start.
    EXPECT_EQ(l.len({V2f(0, 0), V2f(3, 4), V2f(3, 0)}), 9.0f);
    EXPECT_EQ(l.len({V2f(1, 1)}), 0.0f);

    l.setIds(7);
    l.setSpeedWidthMult(0.5f, 2);
    for (const PolyLine& pl : l) {
        EXPECT_EQ(pl.id, 7);
        EXPECT_EQ(pl.speedMult, 0.5f);
        EXPECT_EQ(pl.widthMult, 2.0f);
    }
    l.translate(1, 1);
    EXPECT_EQ(l[1].p[0], V2f(1, 1));
}

TEST(PolyLines, CleanTravelsAndWinding)
{
    PolyLines l;
    PolyLine travel = line({V2f(0, 0), V2f(1, 0)});
    travel.w = {0, 0};
    PolyLine printed = line({V2f(0, 0), V2f(1, 0), V2f(2, 0)});
    printed.w = {0, 1, 1};
    l.append(travel);
    l.append(printed);
    // A polyline whose widths are all zero disappears, while one with a single zero width among
    // three loses just one point.
    l.cleanTravels(false);
    ASSERT_EQ(l.count(), 1);
    EXPECT_EQ(l[0].count(), 2);

    PolyLines w;
    w.append(square(0, 0, 1));
    w.append(square(0, 0, 1).reversed());
    w.append(line({V2f(0, 0), V2f(1, 0)})); // area 0 counts as counter-clockwise
    w.setWinding(false);
    for (const PolyLine& pl : w) {
        EXPECT_FALSE(pl.reversible);
    }
    // The first square had to be flipped and the second already ran clockwise, so both the
    // changing and the unchanged case are covered.
    EXPECT_LT(w[0].area(), 0);
    EXPECT_LT(w[1].area(), 0);
    EXPECT_EQ(w[2].p[0], V2f(1, 0));
    w.setWinding(true);
    EXPECT_GT(w[0].area(), 0);
}

TEST(PolyLines, NearestSearches)
{
    const V2f q(0, 0);
    PolyLines l;
    // With dist 1 the early-stop limit is 1.5, so 1.4 is good enough although 1.0 follows. With
    // dist 0.1 the limit is 0.15, which neither meets, so the true nearest wins.
    l.append(line({V2f(1.4f, 0), V2f(5, 0)}));
    l.append(line({V2f(1.0f, 0), V2f(5, 5)}));
    int start = -5;
    // 1.4 lies within 1.5 x dist: the search stops at the first polyline.
    EXPECT_EQ(l.findNearestPolyLine(1, q, false, start, false, false), 0);
    EXPECT_EQ(start, 0);
    // With a smaller dist it goes on to the nearer one.
    EXPECT_EQ(l.findNearestPolyLine(0.1f, q, false, start, false, false), 1);

    // Entering at the end needs allowEnd and `reversible`.
    PolyLines e;
    e.append(line({V2f(9, 0), V2f(0.5f, 0)}));
    EXPECT_EQ(e.findNearestPolyLine(0.1f, q, true, start, false, false), 0);
    EXPECT_EQ(start, 1);
    // Once the polyline may not be reversed, only its first point counts, even though that lies 9
    // away and the end only 0.5.
    e[0].reversible = false;
    EXPECT_EQ(e.findNearestPolyLine(0.1f, q, true, start, false, false), 0);
    EXPECT_EQ(start, 0);

    // Closed polylines offer every vertex.
    PolyLines c;
    c.append(square(3, 3, 1));
    c.append(square(-2, -2, 1));
    start = -1;
    // The result is a vertex in the middle of the list although allowEnd is false: that switch
    // limits open polylines, not closed ones.
    EXPECT_EQ(c.findNearestPolyLine(0.1f, q, false, start, false, false), 1);
    EXPECT_EQ(start, 2); // (-1, -1)
    int vertex = -1;
    EXPECT_EQ(c.findNearestClosedPolyLine(0.1f, q, vertex), 1);
    EXPECT_EQ(vertex, 2);

    // Hole preference, with the fallback to the other kind.
    PolyLines h;
    h.append(line({V2f(1, 0), V2f(2, 0)}));
    h.append(line({V2f(5, 0), V2f(6, 0)}));
    h[1].hole = true;
    // The first flag turns the preference on and the second picks holes or non-holes. The hole at
    // 5 therefore beats the nearer polyline at 1.
    EXPECT_EQ(h.findNearestPolyLine(0.1f, q, false, start, true, true), 1);
    EXPECT_EQ(h.findNearestPolyLine(0.1f, q, false, start, true, false), 0);
    EXPECT_EQ(h.findNearestPolyLine_holeFilter(0.1f, q, false, start, 1), 1);
    h[1].hole = false;
    EXPECT_EQ(h.findNearestPolyLine(0.1f, q, false, start, true, true), 0); // no holes: falls back

    // A search that finds nothing returns -1 and leaves the caller's start index as it was, so the
    // index has to be tested before start is used.
    start = 42;
    EXPECT_EQ(PolyLines().findNearestPolyLine(1, q, true, start, false, false), -1);
    EXPECT_EQ(start, 42);
}

TEST(PolyLines, WarmupSearch)
{
    PolyLines l;
    l.append(square(0.5f, 0, 1)); // closed: never a candidate
    l.append(line({V2f(9, 0), V2f(3, 0)})); // its end at 3
    l.append(line({V2f(5, 0), V2f(6, 0)}));
    bool reversed = false;
    EXPECT_EQ(l.findNearestPolyLine_warmup(0.1f, V2f(0, 0), 3, reversed, 1), -1); // 3 is not below 3
    // The end at x = 3 beats the start at x = 5, so polyline 1 is chosen and entered from its end,
    // which sets reversed.
    EXPECT_EQ(l.findNearestPolyLine_warmup(0.1f, V2f(0, 0), 3.5f, reversed, 1), 1);
    EXPECT_TRUE(reversed);
    l[1].reversible = false; // ignored by this search
    EXPECT_EQ(l.findNearestPolyLine_warmup(0.1f, V2f(0, 0), 3.5f, reversed, 1), 1);

    // A zig-zag path entered at one of its vertices gets its warm-up region cut out.
    PolyLines z;
    z.append(zigzag(10));
    // Set to true beforehand to show that the search clears the flag itself: after the cut the
    // path already begins at the entry point.
    reversed = true;
    EXPECT_EQ(z.findNearestPolyLine_warmup(0.1f, z[0].p[4], 100, reversed, 1), 0);
    EXPECT_FALSE(reversed);
    // Entry at point 4 with length 1 keeps the whole line of points 4 and 5. Points 0 to 3 and 6
    // to 9 become two further polylines, so indices taken before the call may no longer match.
    EXPECT_EQ(z.count(), 3);
    EXPECT_EQ(z[0].count(), 2);
}

// One cut of a ten-point zig-zag: start vertex s, wanted length len, and the source indices
// expected in the kept part and in the two remainders.
struct RegionCase
{
    const char* name;
    int s;
    float len;
    std::vector<int> kept; // point indices of the source, in the order the path now runs
    std::vector<int> before, after;
};

TEST(PolyLines, ExtractHShellRegion)
{
    const RegionCase cases[] = {
        {"forward, one line", 4, 5, {4, 5}, {0, 1, 2, 3}, {6, 7, 8, 9}},
        {"backward, one line", 5, 5, {5, 4}, {0, 1, 2, 3}, {6, 7, 8, 9}},
        {"forward, two lines", 4, 15, {4, 5, 6, 7}, {0, 1, 2, 3}, {8, 9}},
        {"backward to the start", 3, 100, {3, 2, 1, 0}, {}, {4, 5, 6, 7, 8, 9}},
        {"forward past the end", 6, 100, {6, 7, 8, 9}, {0, 1, 2, 3, 4, 5}, {}},
    };
    const PolyLine src = zigzag(10);
    for (const RegionCase& c : cases) {
        SCOPED_TRACE(c.name);
        PolyLines l;
        l.append(src);
        l.extractHShellRegion(0, c.s, c.len);
        auto pts = [&](const std::vector<int>& idx) {
            TarnDynamicArray<V2f> r;
            for (int i : idx)
                r.push_back(src.p[i]);
            return r;
        };
        EXPECT_EQ(l[0].p, pts(c.kept));
        // The kept part stays at index 0 and the remainders follow, first the one before it, then
        // the one after. An empty remainder adds no polyline, so k advances only for those
        // expected and the final count catches extras.
        int k = 1;
        if (!c.before.empty()) {
            ASSERT_GT(l.count(), k);
            EXPECT_EQ(l[k].p, pts(c.before));
            EXPECT_TRUE(l[k].anyStart);
            EXPECT_EQ(l[k].segType, SegType::HShell);
            ++k;
        }
        if (!c.after.empty()) {
            ASSERT_GT(l.count(), k);
            EXPECT_EQ(l[k].p, pts(c.after));
            ++k;
        }
        EXPECT_EQ(l.count(), k);
    }
}

TEST(PolyLines, Containment)
{
    PolyLines l;
    l.append(square(0, 0, 10));
    l.append(square(3, 3, 4).reversed()); // a hole
    EXPECT_TRUE(l.pointInside(V2f(1, 1)));
    // (5, 5) lies in both the outer square and the reversed one spanning 3 to 7, so the hole
    // cancels the outer square.
    EXPECT_FALSE(l.pointInside(V2f(5, 5)));
    EXPECT_FALSE(l.pointInside(V2f(11, 5)));
    EXPECT_FALSE(PolyLines().pointInside(V2f()));
}

TEST(PolyLines, HeadPreparation)
{
    // Head 0 first, then two head-1 polylines; the search walks back over head 1 only.
    PolyLines l;
    PolyLine h0 = line({V2f(0, 0), V2f(100, 0)});
    PolyLine a = line({V2f(0, 10), V2f(10, 10)});
    a.head = 1;
    PolyLine travel = line({V2f(10, 10), V2f(10, 20)});
    travel.head = 1;
    travel.segType = SegType::Travel;
    PolyLine b = line({V2f(10, 20), V2f(20, 20)});
    b.head = 1;
    l.append(h0);
    l.append(a);
    l.append(travel);
    l.append(b);

    PolyLines byAmount = l;
    // The 10 long travel between a and b costs nothing; if it counted, the walk would end on the
    // travel. The point is inserted into a, which stays one polyline.
    const V2f x = byAmount.insertHeadPrepPoint(14.0f); // 10 on b, then 4 back from a's end
    EXPECT_EQ(x, V2f(6, 10));
    EXPECT_EQ(byAmount[1].p, (TarnDynamicArray<V2f> {V2f(0, 10), V2f(6, 10), V2f(10, 10)}));

    PolyLines tooFar = l;
    // Head 1 offers only 20 of the 1000, so the walk stops at its first polyline and returns an
    // existing point without inserting one. It does not go on into the 100 long line of head 0.
    EXPECT_EQ(tooFar.insertHeadPrepPoint(1000.0f), V2f(0, 10)); // first point of the run
    EXPECT_EQ(tooFar[1].count(), 2);

    // By time: budget 2·time, cost length / (speedMult·speed); HShell gets the point twice.
    PolyLines byTime;
    PolyLine hs = line({V2f(0, 0), V2f(10, 0)});
    hs.segType = SegType::HShell;
    byTime.append(hs);
    // The budget is 2 x 1 = 2 and a unit of length costs 1, so the point lies 2 back from x = 10.
    EXPECT_EQ(byTime.insertHeadPrepPoint(1.0f, 1.0f), V2f(8, 0));
    EXPECT_EQ(byTime[0].p, (TarnDynamicArray<V2f> {V2f(0, 0), V2f(8, 0), V2f(8, 0), V2f(10, 0)}));

    // Widths weigh the amount and are copied to the new point.
    PolyLines wide;
    PolyLine ww = line({V2f(0, 0), V2f(10, 0)});
    ww.w = {0.5f, 0.5f};
    wide.append(ww);
    // At width 0.5 an amount of 2 takes a length of 4, which leads from x = 10 back to 6. The
    // width list must grow with the points to stay aligned with them.
    EXPECT_EQ(wide.insertHeadPrepPoint(2.0f), V2f(6, 0));
    EXPECT_EQ(wide[0].w, (TarnDynamicArray<float> {0.5f, 0.5f, 0.5f}));

    EXPECT_EQ(PolyLines().insertHeadPrepPoint(1.0f), V2f());
}

TEST(PolyLines, BoundingRectTravelsHeadsTruncate)
{
    PolyLines l;
    l.append(square(0, 0, 2));
    l.append(line({V2f(5, 5), V2f(6, 6)}));
    l.prependBoundingRect(1, true);
    ASSERT_EQ(l.count(), 3);
    EXPECT_TRUE(l[0].closed);
    // The contents span 0 to 6 in both axes, and the margin of 1 widens this to -1 to 7. The
    // rectangle goes in at index 0, which shifts the other polylines by one until it is removed.
    EXPECT_EQ(l[0].p, (TarnDynamicArray<V2f> {V2f(-1, -1), V2f(7, -1), V2f(7, 7), V2f(-1, 7)}));
    l.removeBoundingRect();
    ASSERT_EQ(l.count(), 2);
    EXPECT_EQ(l[0].p[0], V2f(0, 0));

    PolyLines t;
    PolyLine tr = line({V2f(0, 0), V2f(1, 0)});
    tr.segType = SegType::Travel;
    t.append(tr);
    t.append(line({V2f(0, 0), V2f(1, 0)}));
    t.append(tr);
    t.removeStartingTravels();
    t.removeEndingTravels();
    EXPECT_EQ(t.count(), 1);

    PolyLines heads;
    PolyLine h1 = line({V2f(0, 0), V2f(1, 0)});
    h1.head = 1;
    heads.append(h1);
    heads.append(line({V2f(0, 0), V2f(2, 0)}));
    heads.append(h1);
    // The polylines of a head are gathered from the whole list, even when another head's polyline
    // lies between them.
    EXPECT_EQ(heads.getHeadPolylines(1).count(), 2);
    EXPECT_EQ(heads.getHeadPolylines(0).count(), 1);

    PolyLines cut;
    cut.append(tr);
    cut.append(line({V2f(0, 0), V2f(2, 0)}));
    cut.append(line({V2f(0, 1), V2f(4, 1)}));
    cut.append(line({V2f(0, 2), V2f(4, 2)}));
    PolyLines zero = cut;
    float walked = -1;
    EXPECT_TRUE(zero.truncate(0, &walked));
    // Cutting at 0 keeps the leading travel and a single point of the first printed polyline, so
    // code that follows must cope with a one-point polyline.
    ASSERT_EQ(zero.count(), 2);
    EXPECT_EQ(zero[1].count(), 1);
    EXPECT_EQ(walked, 0.0f);
    PolyLines three = cut;
    EXPECT_TRUE(three.truncate(3, &walked));
    ASSERT_EQ(three.count(), 3);
    EXPECT_EQ(three[2].p.back(), V2f(1, 1));
    // The walked length counts only whole polylines before the cut: 2 here, not 3, as the last 1
    // falls inside the polyline being cut. Travel is left out, which is also why the full walk
    // below gives 2 + 4 + 4 = 10.
    EXPECT_EQ(walked, 2.0f);
    PolyLines all = cut;
    EXPECT_FALSE(all.truncate(100, &walked));
    EXPECT_EQ(walked, 10.0f);
    EXPECT_EQ(all.count(), 4);
    PolyLines closedOne;
    closedOne.append(square(0, 0, 1));
    EXPECT_EQ(thrownText([&] { closedOne.truncate(1); }), "PolyLine::truncate() invalid operation: closed polygon");
}

TEST(PolyLines, ByteFormRoundTrip)
{
    PolyLines l;
    l.append(square(0, 0, 2));
    PolyLine w = line({V2f(1, 2), V2f(3, 4)});
    w.w = {0.4f, 0.5f};
    w.segType = SegType::Infill;
    l.append(w);
    // An empty polyline must survive the round trip as an entry of its own, so it counts towards
    // the 3 in the header.
    l.append(PolyLine());
    const QByteArray b = l;
    // The header is eight bytes, both values little-endian: the magic number, then the polyline
    // count. The polylines follow it.
    EXPECT_EQ(qFromLittleEndian<quint32>(b.constData()), 0xAD44E11Cu);
    EXPECT_EQ(qFromLittleEndian<quint32>(b.constData() + 4), 3u);
    const PolyLines back = PolyLines::fromByteArray(b);
    ASSERT_EQ(back.count(), 3);
    EXPECT_EQ(back[1].p, w.p);
    EXPECT_EQ(back[1].w, w.w);
    EXPECT_EQ(back[1].segType, SegType::Infill);
    EXPECT_TRUE(back[0].closed);
    // Writing the result again and comparing bytes also covers stored fields that are not checked
    // one by one above.
    EXPECT_EQ(QByteArray(back), b);

    // The message tells where the data ran out: inside a polyline, or in the list around it, as
    // with a header cut to 6 bytes or a count of 4 with data for 3.
    EXPECT_EQ(thrownText([&] { PolyLines::fromByteArray(b.left(b.size() - 3)); }), "PolyLine data truncated");
    EXPECT_EQ(thrownText([&] { PolyLines::fromByteArray(b.left(6)); }), "PolyLines data truncated");
    QByteArray more = b;
    qToLittleEndian<quint32>(4, more.data() + 4);
    EXPECT_EQ(thrownText([&] { PolyLines::fromByteArray(more); }), "PolyLines data truncated");
    QByteArray bad = b;
    bad[1] = 0;
    EXPECT_EQ(thrownText([&] { PolyLines::fromByteArray(bad); }), "PolyLines data: bad magic");
}

// ---- Point grid ----

namespace {
// The result of add() is dropped here, so a record too close to an earlier one would silently go
// missing. Keep the given points at least 1 apart.
PointGrid grid(std::initializer_list<PointRec> recs)
{
    PointGrid g;
    g.setup(4, 4);
    for (const PointRec& r : recs)
        g.add(r);
    return g;
}
} // namespace

TEST(PointGrid, ChainsThroughTheSeed)
{
    // a, c, b in one cell: the seed is b (the last record); forward takes a, backward adds c.
    PointGrid g = grid({{0, 0, 0.1f}, {3, 0, 0.3f}, {1, 0, 0.2f}});
    // From b at x = 1, a is 1 away and c exactly 2. Forward takes a and stops, since c is 3 from
    // there; backward then starts at b again and adds c. The seed ends up in the middle, and each
    // width stays with its point.
    const PolyLines r = g.buildPolyLines(SegType::InnerHair, 2);
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r[0].p, (TarnDynamicArray<V2f> {V2f(0, 0), V2f(1, 0), V2f(3, 0)}));
    EXPECT_EQ(r[0].w, (TarnDynamicArray<float> {0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(r[0].segType, SegType::InnerHair);
    for (const auto& cell : g.cells)
        EXPECT_TRUE(cell.empty());
}

TEST(PointGrid, EdgeCases)
{
    EXPECT_TRUE(grid({}).buildPolyLines(SegType::Infill, 2).empty());

    PointGrid two = grid({{0, 0, 1}, {1.5f, 0, 1}});
    // The two points are 1.5 apart and would chain, but a chain of two is too short to be
    // returned, whereas the chain of three below is.
    EXPECT_TRUE(two.buildPolyLines(SegType::Infill, 2).empty());
    for (const auto& cell : two.cells)
        EXPECT_TRUE(cell.empty()); // consumed all the same

    // Exactly r apart chains, slightly more does not; across cell borders too.
    PointGrid exact = grid({{30, 5, 1}, {32, 5, 1}, {34, 5, 1}});
    EXPECT_EQ(exact.buildPolyLines(SegType::Infill, 2).count(), 1);
    PointGrid apart = grid({{30, 5, 1}, {32.01f, 5, 1}, {34.02f, 5, 1}});
    EXPECT_TRUE(apart.buildPolyLines(SegType::Infill, 2).empty());

    // Near-duplicates are not filed; far-away points are clamped into the grid.
    PointGrid d;
    d.setup(2, 2);
    EXPECT_TRUE(d.add({5, 5, 1}));
    EXPECT_FALSE(d.add({5.5f, 5.9f, 1}));
    EXPECT_TRUE(d.add({1000, 1000, 1}));
    // A 2 x 2 grid has four cells, so index 3 is the last one, where the point at (1000, 1000)
    // ends up.
    EXPECT_EQ(d.cells[3].size(), 1u);
}

TEST(PointGrid, TakeNearestTieOrder)
{
    // Two candidates at Chebyshev distance 1 from (32, 32): one in row 0, one in row 1.
    PointGrid g = grid({{33, 33, 2}, {31, 31, 1}});
    PointRec out;
    EXPECT_TRUE(g.takeNearest(V2f(32, 32), 2, out));
    EXPECT_EQ(out.w, 1.0f); // earlier row wins
    EXPECT_TRUE(g.takeNearest(V2f(32, 32), 2, out));
    EXPECT_EQ(out.w, 2.0f);
    EXPECT_FALSE(g.takeNearest(V2f(32, 32), 2, out));

    PointGrid same = grid({{5, 6, 1}, {7, 4, 2}}); // same cell, equal distance 1 from (6, 5)
    // Both points are 1 away in x and in y. The radius of 1 is inclusive and measured per axis; a
    // straight-line distance of about 1.41 would rule both out.
    EXPECT_TRUE(same.takeNearest(V2f(6, 5), 1, out));
    EXPECT_EQ(out.w, 1.0f); // earlier in its cell
    EXPECT_FALSE(same.takeNearest(V2f(20, 20), 1, out));
}
