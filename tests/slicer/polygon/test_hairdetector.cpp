// Hair detector, width filter, diagonal compensation and the developer override file.

#include "OffsetTestUtil.h"
#include "common/utils.h"
#include "slicer/geometry/PolyLines.h"
#include "slicer/polygon/HairDetector.h"
#include "tests/testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Checks hair detection from the runs of a scan up to finished polylines with a width per point.
// Small literal inputs are used, so that expected centres, widths and piece boundaries can be
// worked out by hand. The detector cases feed runs grouped in bands to pass0 and pass1, either
// inspecting the grid between the two or the lines pass1 returns. The override cases write a
// binary file and look at the global hdpPerim, so they depend on the fixture putting that global
// back and deleting the file.
PolyLine withWidths(std::vector<V2f> pts, std::vector<float> w)
{
    PolyLine l = openLine(pts);
    l.w.assign(w.begin(), w.end());
    return l;
}

struct FilterCase
{
    const char* name;
    std::vector<float> widths;
    // Both ends count as inside: widths 3 and 8 pass a window of 3 to 8.
    float lo, hi;
    std::vector<std::pair<int, int>> pieces; // first and last point index of each piece
};

void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class FilterWidth : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(FilterWidth, Pieces)
{
    const FilterCase& c = GetParam();
    std::vector<V2f> pts;
    // Point i sits at x = i, so the x of a piece's first point is also its index in the input.
    for (size_t i = 0; i < c.widths.size(); ++i)
        pts.push_back(V2f(float(i), 0));
    PolyLines in;
    in.append(withWidths(pts, c.widths));
    // Set on the input so that the loop below can tell whether each piece inherits the type of its
    // source line.
    in[0].segType = SegType::InnerHair;
    const PolyLines out = filterWidth(in, c.lo, c.hi);
    ASSERT_EQ(out.count(), int(c.pieces.size()));
    for (size_t k = 0; k < c.pieces.size(); ++k) {
        const PolyLine& p = out[k];
        EXPECT_EQ(p.segType, SegType::InnerHair);
        ASSERT_EQ(p.count(), c.pieces[k].second - c.pieces[k].first + 1) << k;
        EXPECT_EQ(p.p.first().x, float(c.pieces[k].first));
        EXPECT_EQ(p.w.count(), p.count());
    }
}

const FilterCase kFilterCases[] = {
    {"Mixed", {5, 2, 5, 5, 2, 2, 5}, 3, 8, {{0, 4}, {5, 6}}},
    {"AllInside", {4, 4, 4}, 3, 8, {{0, 2}}},
    {"AllOutside", {1, 9, 1, 9}, 3, 8, {}},
    {"StartsOnePointEarly", {1, 1, 5, 5, 1, 1}, 3, 8, {{1, 4}}},
    {"WindowEndsIncluded", {3, 8, 9, 9}, 3, 8, {{0, 2}}},
    {"OnePointLineIgnored", {5}, 3, 8, {}},
};

INSTANTIATE_TEST_SUITE_P(HairDetector, FilterWidth, ::testing::ValuesIn(kFilterCases),
    [](const ::testing::TestParamInfo<FilterCase>& i) { return std::string(i.param.name); });

TEST(HairDetector, DiagonalCompensation)
{
    PolyLine h = withWidths({V2f(0, 0), V2f(5, 0), V2f(10, 0)}, {4, 4, 4});
    compensateDiagonalSegs(h);
    for (float w : h.w)
        EXPECT_FLOAT_EQ(w, 4);
    // At 45 degrees the widths shrink by cos 45: 4 becomes about 2.83.
    PolyLine d = withWidths({V2f(0, 0), V2f(5, 5), V2f(10, 10)}, {4, 4, 4});
    compensateDiagonalSegs(d);
    for (float w : d.w)
        EXPECT_NEAR(w, 4 * 0.70710678f, 1e-5f);
    // The list form leaves the last polyline alone.
    PolyLines lines;
    lines.append(withWidths({V2f(0, 0), V2f(5, 5)}, {2, 2}));
    lines.append(withWidths({V2f(0, 0), V2f(5, 5)}, {2, 2}));
    compensateDiagonalSegs(lines);
    EXPECT_NEAR(lines[0].w[0], 1.4142135f, 1e-5f);
    EXPECT_EQ(lines[1].w[0], 2);
    // A list of one consists of its last polyline, so nothing in it is scaled.
    PolyLines one;
    one.append(withWidths({V2f(0, 0), V2f(5, 5)}, {2, 2}));
    compensateDiagonalSegs(one);
    EXPECT_EQ(one[0].w[0], 2);
    // Coincident points have no direction: their widths stay.
    PolyLine z = withWidths({V2f(1, 1), V2f(1, 1)}, {3, 3});
    compensateDiagonalSegs(z);
    EXPECT_EQ(z.w[0], 3);
}

HairDetector::Rec rec(int x, int w, int dy)
{
    HairDetector::Rec r;
    r.x = int16_t(x);
    r.w = int8_t(w);
    r.dy = int8_t(dy);
    return r;
}

TEST(HairDetector, CloseRunsInOneCellEnterOnce)
{
    HairDetector hd(hdpPerim, V2i(128, 128));
    HairDetector::Bands bands(1);
    bands[0] = {rec(20, 4, 3), rec(21, 5, 3)}; // points (18, 3.5) and (18.5, 3.5)
    hd.pass0(bands);
    int n = 0;
    for (const auto& c : hd.grid.cells)
        n += int(c.size());
    // The centres are half a pixel apart; the first run to arrive is kept, with its own width 4
    // rather than 5 or a mean.
    EXPECT_EQ(n, 1);
    EXPECT_EQ(hd.grid.cells[0][0].w, 4);
    EXPECT_FLOAT_EQ(hd.grid.cells[0][0].x, 18);
    EXPECT_FLOAT_EQ(hd.grid.cells[0][0].y, 3.5f);
}

TEST(HairDetector, VerticalHairBecomesACentreLine)
{
    // A wall 5 pixels wide at x 15..19 over rows 0..47: one run per row.
    HairDetector::Bands bands(3);
    // Each band holds 16 rows, so dy restarts at 0 in every band and three bands give the 48
    // points expected below.
    for (int r = 0; r < 3; ++r)
        for (int dy = 0; dy < 16; ++dy)
            bands[r].append(rec(20, 5, dy));
    for (const HairDetectorParams* params : {&hdpPerim, &hdpLoop}) {
        HairDetector hd(*params, V2i(64, 64));
        hd.pass0(bands);
        // No column runs are passed, so the lines come from what pass0 left in the grid.
        const PolyLines lines = hd.pass1({}, SegType::InnerHair);
        if (params == &hdpLoop) {
            EXPECT_TRUE(lines.empty()); // 5 lies outside 7.22 .. 9.99
            continue;
        }
        ASSERT_EQ(lines.count(), 1);
        EXPECT_EQ(lines[0].segType, SegType::InnerHair);
        EXPECT_EQ(lines[0].count(), 48);
        for (int i = 0; i < lines[0].count(); ++i) {
            EXPECT_FLOAT_EQ(lines[0].p[i].x, 17.5f);
            EXPECT_FLOAT_EQ(lines[0].w[i], 5);
        }
    }
}

TEST(HairDetector, Pass1ExchangesCoordinates)
{
    // Runs of column scans: the same wall found along columns lands transposed.
    HairDetector::Bands bands(3);
    for (int r = 0; r < 3; ++r)
        for (int dy = 0; dy < 16; ++dy)
            bands[r].append(rec(20, 5, dy));
    HairDetector hd(hdpPerim, V2i(64, 64));
    // pass0 is not called here, so the grid holds column runs alone and 17.5 turns up in y instead
    // of x.
    const PolyLines lines = hd.pass1(bands, SegType::OuterHair);
    ASSERT_EQ(lines.count(), 1);
    EXPECT_FLOAT_EQ(lines[0].p[0].y, 17.5f);
}

// The override file lives below the app data folder; each case restores hdpPerim and removes it.
class HdConsts : public ::testing::Test
{
protected:
    // Copied while the fixture is constructed, before a test body can change the global.
    HairDetectorParams saved = hdpPerim;
    QString path = devPath("c:/hdConsts.dat");

    // A file left behind by an aborted run would otherwise be read by the next case.
    void SetUp() override { fileDelete(path); }
    void TearDown() override
    {
        hdpPerim = saved;
        fileDelete(path);
    }
    // Writes the bits of each float lowest byte first whatever the host's byte order, and carries
    // a NaN through unchanged.
    static QByteArray floats(std::initializer_list<float> f)
    {
        QByteArray b;
        for (float v : f) {
            uint32_t u;
            std::memcpy(&u, &v, 4);
            for (int k = 0; k < 4; ++k)
                b.append(char((u >> (8 * k)) & 0xff));
        }
        return b;
    }
};

TEST_F(HdConsts, MissingFileChangesNothing)
{
    EXPECT_FALSE(checkReadHDConsts());
    EXPECT_FALSE(tryReadHDConsts());
    EXPECT_EQ(hdpPerim.minWidth, 3.91f);
}

TEST_F(HdConsts, ValidFileIsAppliedAndRemoved)
{
    // Six floats make the 24 bytes that are read; the tail shows that extra bytes are accepted.
    fileWrite(path, floats({40.9f, 70.2f, 5.5f, -0.4f, 2.5f, 6.5f}) + QByteArray("tail"));
    EXPECT_TRUE(path.startsWith(appDataPath()));
    // The check leaves the file in place, since the read after it still succeeds.
    EXPECT_TRUE(checkReadHDConsts());
    EXPECT_TRUE(tryReadHDConsts());
    // v0 drops its fraction, 40.9 giving 40, whereas v2 is rounded.
    EXPECT_EQ(hdpPerim.v0, 40);
    EXPECT_EQ(hdpPerim.v1, 70);
    EXPECT_EQ(hdpPerim.v2, 6); // halves away from zero
    EXPECT_EQ(hdpPerim.v3, 0);
    EXPECT_EQ(hdpPerim.minWidth, 2.5f);
    EXPECT_EQ(hdpPerim.maxWidth, 6.5f);
    EXPECT_FALSE(fileExists(path));
    EXPECT_EQ(hdpLoop.minWidth, 7.22f);
}

struct BadFile
{
    const char* name;
    QByteArray data;
    const char* message; // the part after the path
};

// HdConsts already brings in the Test base, so only the parameter interface is added. The
// parameter is an index because the table needs floats(), a protected member, and is therefore
// built inside the test body.
class HdConstsBad : public HdConsts, public ::testing::WithParamInterface<int>
{
};

TEST_P(HdConstsBad, LeftInPlaceWithBuiltInConstants)
{
    const float nan = std::nanf("");
    const BadFile cases[] = {
        {"short", floats({1, 2, 3, 4, 5}), ": 20 bytes, 24 needed; the built-in constants stay"},
        {"count", floats({1000, 2, 3, 4, 5, 6}), ": a count is not within 0..255; the built-in constants stay"},
        {"width", floats({1, 2, 3, 4, nan, 6}), ": a width is not a number; the built-in constants stay"},
    };
    const BadFile& c = cases[GetParam()];
    fileWrite(path, c.data);
    EXPECT_EQ(thrownText([] { tryReadHDConsts(); }), "Hair detector constants \"" + path + "\"" + c.message) << c.name;
    EXPECT_TRUE(fileExists(path));
    // In the width case the four counts are valid, yet v0 is still 45: nothing is assigned until
    // the whole file has passed.
    EXPECT_EQ(hdpPerim.v0, 45);
    EXPECT_EQ(hdpPerim.minWidth, 3.91f);
    EXPECT_EQ(hdpPerim.maxWidth, 7.62f);
}

// The upper bound is the number of rows in cases; a new row is not run until it is raised.
INSTANTIATE_TEST_SUITE_P(HairDetector, HdConstsBad, ::testing::Range(0, 3));

TEST(HairDetector, ParameterTables)
{
    EXPECT_EQ(hdpLoop.v2, 6);
    EXPECT_EQ(hdpLoop.v3, 14);
    EXPECT_EQ(hdpLoop.maxWidth, 9.99f);
    EXPECT_EQ(hdpNone.v0, 0);
    EXPECT_EQ(hdpNone.maxWidth, 0);
}

} // namespace
