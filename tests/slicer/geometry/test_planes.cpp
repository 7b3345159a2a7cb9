// Raster planes: sizes and alignment, copies, conversions, mask operations and their errors, dumps.

#include "slicer/geometry/Plane.h"

#include "common/utils.h"
#include "tests/testutil.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// Fills all m.size bytes, so with set the padding after the last pixel is 0xFF too; the 24 x 8
// copy check further down relies on that.
Plane1 maskOf(int w, int h, bool set)
{
    Plane1 m(w, h);
    std::memset(m.data, set ? 0xFF : 0, size_t(m.size));
    return m;
}

// Walks pixel indices, not bytes, so padding bits are not counted.
int countSet(const Plane1& m)
{
    int n = 0;
    for (int i = 0; i < m.width * m.height; ++i)
        n += m.getPix(i);
    return n;
}

} // namespace

TEST(Planes, SizesAreRoundedAndDataAligned)
{
    struct Case
    {
        int w, h, size8, size1;
    };
    // Bytes are rounded up to a multiple of 16: 3 x 3 needs 9 bytes at 8 bits and 2 at 1 bit, both
    // giving 16, and 17 x 1 gives 32 and 16. A negative side gives an empty plane rather than an
    // error.
    const Case cases[] = {{0, 0, 0, 0}, {3, 3, 16, 16}, {32, 32, 1024, 128}, {17, 1, 32, 16}, {-5, 4, 0, 0}};
    for (const Case& c : cases) {
        Plane8 p8(c.w, c.h);
        Plane1 p1(c.w, c.h);
        EXPECT_EQ(p8.size, c.size8) << c.w << "x" << c.h;
        EXPECT_EQ(p1.size, c.size1) << c.w << "x" << c.h;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p8.data) % 16, 0u);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p1.data) % 16, 0u);
        // The 15 spare bytes let data be moved up to a 16-byte boundary wherever the storage
        // starts; even an empty plane has them.
        EXPECT_GE(p8.storage.size(), p8.size + 15);
    }
    Plane8 def;
    EXPECT_EQ(def.size, 0);
    EXPECT_EQ(def.storage.size(), 15);
}

TEST(Planes, CopyNeverChangesWhenOriginalIsWritten)
{
    Plane8 a(32, 32);
    std::memset(a.data, 0, size_t(a.size));
    // b needs pixels of its own: if copies shared storage until a non-const call, the writes by
    // the const edgeReduce and through data would reach b as well. Its data pointer must also be
    // aligned afresh in the new buffer.
    Plane8 b = a;
    a.edgeReduce(0, true, false); // a const operation that writes pixels
    a.data[5] = 77;
    EXPECT_EQ(b.data[5], 0);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b.data) % 16, 0u);

    Plane1 m = maskOf(32, 32, false);
    Plane1 n;
    n = m;
    m.setPix(3, 1);
    EXPECT_EQ(n.getPix(3), 0);
    EXPECT_EQ(m.getPix(3), 1);
}

TEST(Planes, PixOutsideTheBufferIsIgnored)
{
    // 32 x 4 bits fill exactly 16 bytes, so 127 is the last valid index and m.size * 8 = 128 the
    // first one outside.
    Plane1 m = maskOf(32, 4, true);
    EXPECT_EQ(m.getPix(-1), 0);
    EXPECT_EQ(m.getPix(m.size * 8), 0);
    m.setPix(m.size * 8 + 100, 0); // no write, no crash
    EXPECT_EQ(m.getPix(127), 1);
}

TEST(Planes, ImagesRoundTrip)
{
    QImage grey(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            grey.setPixel(x, y, qRgb(x * 50 + y, x * 50 + y, x * 50 + y));
    Plane8 p;
    p.fromImage(grey);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(p.pix(x, y), x * 50 + y);
    QImage back = p.toImage();
    EXPECT_EQ(back.pixel(4, 2) & 0xFFFFFF, 0xCACACAu);

    Plane1 m = maskOf(16, 4, false);
    m.setPix(0, 1);
    m.setPix(17, 1);
    m.setPix(63, 1);
    // Set bits are drawn black, and reading takes bright pixels as set: the round trip complements.
    const QImage img = m.toImage();
    EXPECT_EQ(qGray(img.pixel(0, 0)), 0);
    EXPECT_EQ(qGray(img.pixel(1, 0)), 255);
    Plane1 r;
    r.fromImage(img);
    ASSERT_EQ(r.width, 16);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(r.getPix(i), 1 - m.getPix(i)) << i;
}

TEST(Planes, TransposeAndHalve)
{
    Plane8 p(3, 2);
    for (int i = 0; i < 6; ++i)
        p.data[i] = uint8_t(i);
    // flippedHV transposes: rows 0 1 2 and 3 4 5 become 0 3, 1 4 and 2 5. fromPlane8 with true
    // gives the same plane, compared over its 6 pixels only, without the padding.
    Plane8 t = p.flippedHV();
    ASSERT_EQ(t.width, 2);
    ASSERT_EQ(t.height, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(t.pix(x, y), p.pix(y, x));
    Plane8 f;
    f.fromPlane8(p, true);
    EXPECT_EQ(std::memcmp(f.data, t.data, 6), 0);

    Plane8 h = Plane8(4, 4).resizeHalve();
    EXPECT_EQ(h.width, 2);
    EXPECT_EQ(Plane8(1, 8).resizeHalve().width, 0);
    EXPECT_EQ(Plane8(1, 8).resizeHalve().size, 0);
}

TEST(Planes, EdgeReduceMarksRunEnds)
{
    struct Case
    {
        const char* what;
        int value;
        uint8_t in[6], out[6];
    };
    // Both ends of a run of value turn into 128, so a run of two becomes 128 twice. The left
    // border acts like a preceding 0: a run of 255 starting there is marked, a run of 0 is not. A
    // run still open at the right border keeps its last pixel.
    const Case cases[] = {
        {"run inside", 255, {0, 255, 255, 255, 0, 0}, {0, 128, 255, 128, 0, 0}},
        {"run at start and end", 255, {255, 255, 0, 255, 255, 255}, {128, 128, 0, 128, 255, 255}},
        {"zero runs", 0, {0, 0, 9, 9, 0, 0}, {0, 128, 9, 9, 128, 0}},
    };
    for (const Case& c : cases) {
        Plane8 p(6, 1);
        std::memcpy(p.data, c.in, 6);
        p.edgeReduce(c.value, true, true);
        EXPECT_EQ(std::memcmp(p.data, c.out, 6), 0) << c.what;
    }
}

TEST(Planes, FromPlane8Thresholds)
{
    Plane8 src(32, 16);
    // The 512 pixels hold each value from 0 to 255 twice, so the count of set bits is twice the
    // number of values that pass. A pixel passes at value >= threshold: 255 lets one value
    // through, hence 2. The inverted flag flips the result.
    for (int i = 0; i < 512; ++i)
        src.data[i] = uint8_t(i % 256);
    struct Case
    {
        int threshold;
        bool inverted;
        int expectSet;
    };
    const Case cases[] = {{0, false, 512}, {0, true, 0}, {255, false, 2}, {128, false, 256}, {128, true, 256}};
    for (const Case& c : cases) {
        Plane1 m;
        m.fromPlane8(src, c.threshold, c.inverted);
        EXPECT_EQ(countSet(m), c.expectSet) << c.threshold << c.inverted;
    }
    Plane1 m;
    m.fromPlane8(src, 128, false);
    EXPECT_EQ(m.getPix(127), 0);
    EXPECT_EQ(m.getPix(128), 1);
}

TEST(Planes, BitwiseOpResultsAndErrors)
{
    Plane1 a = maskOf(64, 32, false), b = maskOf(64, 32, true), c = maskOf(64, 32, false);
    c.setPix(10, 1);
    Plane1::bitwiseOp(BitwiseAndBC, &a, &b, &c);
    EXPECT_EQ(countSet(a), 1);
    Plane1::bitwiseOp(BitwiseOr, &a, &b);
    EXPECT_EQ(countSet(a), 64 * 32);

    Plane1 empty;
    Plane1::bitwiseOp(BitwiseNot, &empty, &c); // resizes a to b's size first
    EXPECT_EQ(empty.width, 64);
    EXPECT_EQ(countSet(empty), 64 * 32 - 1);

    Plane1 small = maskOf(32, 32, false);
    EXPECT_EQ(thrownText([&] { Plane1::bitwiseOp(BitwiseAnd, &small, &b); }),
        "Plane1::bitwiseOp() incompatible input planes");
    EXPECT_EQ(thrownText([&] { Plane1::bitwiseOp(BitwiseAnd, nullptr, &b); }),
        "Plane1::bitwiseOp() incompatible input planes");
    EXPECT_EQ(
        thrownText([&] { Plane1::bitwiseOp(BitwiseCAndNotAB, &a, &b); }), "Plane1::bitwiseOp() c operand is needed");
    EXPECT_EQ(thrownText([&] { Plane1::bitwiseOp(BitwiseAndBC, &a, &b, &small); }),
        "Plane1::bitwiseOp() incompatible input planes");

    // a size whose pixel bytes are not whole 32-byte steps: nothing past them is touched
    Plane1 odd = maskOf(24, 8, false), ones = maskOf(24, 8, true);
    // 24 x 8 bits are 24 bytes inside a size of 32, so the marker sits in byte 31. The plane ones
    // has 0xFF there, and a copy by whole 32-byte blocks would overwrite the marker.
    odd.data[odd.size - 1] = 0x5A; // a padding byte past the 24 pixel bytes
    Plane1::bitwiseOp(BitwiseCopy, &odd, &ones);
    EXPECT_EQ(countSet(odd), 24 * 8);
    EXPECT_EQ(odd.data[odd.size - 1], 0x5A);
}

TEST(Planes, MinimapBlocks)
{
    for (int w : {32, 256, 272}) { // below one kernel group, whole groups, groups plus words
        Plane1 m = maskOf(w, 32, false);
        Plane8 mm = m.makeMinimap();
        // One minimap pixel stands for 16 x 16 mask pixels: 0 when none is set, 255 when all are,
        // and 128 for the mixed block below.
        ASSERT_EQ(mm.width, w / 16);
        ASSERT_EQ(mm.height, 2);
        for (int i = 0; i < mm.width * 2; ++i)
            EXPECT_EQ(mm.data[i], 0);
        m = maskOf(w, 32, true);
        mm = m.makeMinimap();
        for (int i = 0; i < mm.width * 2; ++i)
            EXPECT_EQ(mm.data[i], 255);
        m = maskOf(w, 32, false);
        // Row 17 lies in block row 1 because 17 / 16 = 1; for w = 32 the block index is 2 * 2 - 1
        // = 3.
        m.setPix(17 * w + w - 1, 1); // block (last column, row 1)
        mm = m.makeMinimap();
        for (int i = 0; i < mm.width * 2; ++i)
            EXPECT_EQ(mm.data[i], i == 2 * mm.width - 1 ? 128 : 0) << w << " " << i;
    }
    // Eight rows do not fill a block, and an incomplete block row is dropped.
    Plane8 none = maskOf(32, 8, true).makeMinimap();
    EXPECT_EQ(none.height, 0);
}

TEST(Planes, Offset1Steps)
{
    const int w = 96, h = 8;
    const int cx = 48, cy = 4;
    struct Case
    {
        char op;
        int expectSet; // a single pixel grown or shrunk
    };
    // 'O' grows into all eight neighbours, 9 pixels in total, and 'o' only into the four beside,
    // above and below, 5 pixels. 'a' and 'A' shrink, so a lone pixel vanishes. The pixel sits in
    // row 4, well away from the outer rows, which take no part.
    const Case cases[] = {{'O', 9}, {'o', 5}, {'a', 0}, {'A', 0}};
    for (const Case& c : cases) {
        Plane1 m = maskOf(w, h, false);
        m.setPix(cy * w + cx, 1);
        Plane1 out;
        m.offset1(out, c.op);
        EXPECT_EQ(countSet(out), c.expectSet) << c.op;
        if (c.op == 'O') {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    EXPECT_EQ(out.getPix((cy + dy) * w + cx + dx), 1);
        }
        if (c.op == 'o') {
            EXPECT_EQ(out.getPix((cy + 1) * w + cx + 1), 0);
        }
    }
    for (char op : {'a', 'A'}) {
        Plane1 out;
        // Shrinking a full mask changes nothing, so the left and right borders must not count as
        // unset neighbours.
        maskOf(w, h, true).offset1(out, op);
        EXPECT_EQ(countSet(out), w * h) << op;
    }
    for (char op : {'o', 'O'}) {
        Plane1 out;
        maskOf(w, h, false).offset1(out, op);
        EXPECT_EQ(countSet(out), 0) << op;
    }
    // first and last rows are copied unchanged
    Plane1 edge = maskOf(w, h, false);
    edge.setPix(5, 1);
    Plane1 out;
    edge.offset1(out, 'O');
    EXPECT_EQ(out.getPix(4), 0);
    EXPECT_EQ(out.getPix(5), 1);

    Plane1 bad = maskOf(48, 8, false);
    EXPECT_EQ(thrownText([&] { bad.offset1(out, 'O'); }), "Plane1::offset1 width must be aigned to 32");
    EXPECT_EQ(thrownText([&] { edge.offset1(out, 'x'); }), "Plane1::offset1() invalid operation");
    // tiny masks stay inside their buffers
    for (int hh : {0, 1, 2, 3}) {
        // Up to two rows there is no inner row to work on, and three rows have just one; the full
        // mask must come out full.
        Plane1 tiny = maskOf(32, hh, true), o2;
        tiny.offset1(o2, 'A');
        EXPECT_EQ(countSet(o2), 32 * hh);
    }
}

TEST(Planes, OffsetedSequences)
{
    Plane1 m = maskOf(96, 16, false);
    m.setPix(8 * 96 + 48, 1);
    Plane1 same = m.offseted(0);
    EXPECT_EQ(std::memcmp(same.data, m.data, size_t(m.size)), 0);
    EXPECT_EQ(countSet(m.offseted(1)), 9); // 'O'
    EXPECT_EQ(countSet(m.offseted(2)), 21); // 'O' then 'o': 5x5 less the corners
    EXPECT_EQ(countSet(m.offseted(2, 'o', 0)), 13); // 'o' twice: a diamond
    Plane1 grown = m.offseted(2);
    EXPECT_EQ(countSet(grown.offseted(-2)), 1);
    Plane1 inv = m.inverted();
    EXPECT_EQ(countSet(inv), 96 * 16 - 1);
}

TEST(Planes, Inflate64)
{
    Plane1 m = maskOf(32, 32, false);
    m.setPix(0, 1);
    m.setPix(31 * 32 + 31, 1);
    // inflate64 adds 32 pixels on every side, 64 per dimension, so old pixel (x, y) moves to (x +
    // 32, y + 32). The new border takes the fill value: 9216 - 1024 set border pixels plus the 2
    // old ones make 8194.
    m.inflate64(255);
    ASSERT_EQ(m.width, 96);
    ASSERT_EQ(m.height, 96);
    EXPECT_EQ(m.getPix(32 * 96 + 32), 1);
    EXPECT_EQ(m.getPix(32 * 96 + 33), 0);
    EXPECT_EQ(m.getPix(63 * 96 + 63), 1);
    EXPECT_EQ(m.getPix(0), 1); // border
    EXPECT_EQ(m.getPix(95 * 96 + 95), 1);
    EXPECT_EQ(countSet(m), 96 * 96 - 32 * 32 + 2);

    Plane1 bad = maskOf(48, 32, false);
    EXPECT_EQ(thrownText([&] { bad.inflate64(0); }), "Plane1::inflate64() size must be aligned to 32");
}

// Growing by a margin in one step gives what as many 32-pixel steps give.
TEST(Planes, InflateByMarginMatchesRepeatedInflate64)
{
    Plane1 a = maskOf(64, 32, false);
    for (int i : {0, 5, 64 * 7 + 40, 64 * 32 - 1})
        a.setPix(i, 1);
    Plane1 b = a;
    a.inflate(96, 0);
    for (int k = 0; k < 3; ++k)
        b.inflate64(0);
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    EXPECT_EQ(std::memcmp(a.data, b.data, size_t((a.width * a.height) / 8)), 0);
    EXPECT_EQ(countSet(a), 4);

    Plane1 same = maskOf(32, 32, true);
    same.inflate(0, 0);
    EXPECT_EQ(same.width, 32);
    EXPECT_EQ(thrownText([&] { same.inflate(16, 0); }), "Plane1::inflate() size and margin must be aligned to 32");
}

// Sizes are computed in 64 bits: a raster whose pixel count overflows int, or that is beyond the limit, is
// refused with the size error and the plane keeps what it had.
TEST(Planes, RasterBeyondTheLimitIsRefused)
{
    EXPECT_TRUE(planeSizeAllowed(maxPlaneBytes, 1, 8));
    EXPECT_FALSE(planeSizeAllowed(maxPlaneBytes + 1, 1, 8));
    EXPECT_TRUE(planeSizeAllowed(maxPlaneBytes * 8, 1, 1));
    EXPECT_FALSE(planeSizeAllowed(maxPlaneBytes * 8 + 128, 1, 1));
    // 16383 squared is 268402689 bytes, under the limit of 268435440, while 16384 squared is
    // 268435456, 16 bytes over.
    EXPECT_TRUE(planeSizeAllowed(16383, 16383, 8));
    EXPECT_FALSE(planeSizeAllowed(16384, 16384, 8));
    EXPECT_FALSE(planeSizeAllowed(qint64(1) << 40, 0, 1)); // a side beyond the limit even without area
    EXPECT_FALSE(planeSizeAllowed(-1, 32, 1));

    struct Case
    {
        int w, h;
        const char* text8;
        const char* text1;
    };
    // The 1-bit byte counts are rounded up: 2147488281 / 8 = 268436035.1 is reported as 268436036.
    // In the 65536 x 65536 case an int product of 0 would pass for an empty plane.
    const char* const limit = "is beyond the limit of 268435440 bytes";
    const Case cases[] = {
        // w x h wraps int
        {46341, 46341, "raster of 46341 x 46341 pixels (2147488281 bytes) ",
            "raster of 46341 x 46341 pixels (268436036 bytes) "},
        // w x h wraps to 0
        {65536, 65536, "raster of 65536 x 65536 pixels (4294967296 bytes) ",
            "raster of 65536 x 65536 pixels (536870912 bytes) "},
        // the work plane of a 9024 x 9024 raster: 32 bits of each pixel
        {288768, 9024, "raster of 288768 x 9024 pixels (2605842432 bytes) ",
            "raster of 288768 x 9024 pixels (325730304 bytes) "},
    };
    for (const Case& c : cases) {
        // The planes start with a valid size, so the checks after the throw show that a refused
        // alloc leaves width and size as they were.
        Plane8 p8(64, 32);
        Plane1 p1(64, 32);
        EXPECT_EQ(thrownText([&] { p8.alloc({c.w, c.h}); }).toStdString(), c.text8 + std::string(limit));
        EXPECT_EQ(thrownText([&] { p1.alloc({c.w, c.h}); }).toStdString(), c.text1 + std::string(limit));
        EXPECT_EQ(p8.width, 64);
        EXPECT_EQ(p8.size, 64 * 32);
        EXPECT_EQ(p1.width, 64);
        EXPECT_EQ(p1.size, 64 * 32 / 8);
    }

    // Growing a mask past the limit, also by a margin beyond the int range of its sides.
    Plane1 m = maskOf(32, 32, false);
    // Each side would be 32 + 2 * 2^30 = 2147483680, just above the int maximum of 2147483647, so
    // the margin has to be added in 64 bits.
    EXPECT_EQ(thrownText([&] { m.inflate(1 << 30, 0); }).toStdString(),
        "raster of 2147483680 x 2147483680 pixels (5.76460769483e+17 bytes) " + std::string(limit));
    EXPECT_EQ(m.width, 32);

    // A long strip within the limit is sized exactly: 2^25 pixels of one bit.
    Plane1 strip(1 << 20, 32);
    EXPECT_EQ(strip.size, 1 << 22);
}

TEST(Planes, MiniMapHatchAndLineCost)
{
    Plane8 p(32, 16);
    std::memset(p.data, 0, size_t(p.size));
    Plane8 mm(2, 1);
    // Block 0, with 128, gets a hatch at pixels where (x + y) % 3 is 0: (0, 0) and (1, 2) are
    // drawn, (1, 0) is not. Block 1, with 255, starts at x = 16 and stays blank.
    mm.data[0] = 128;
    mm.data[1] = 255;
    p.visualizeMiniMap(mm);
    EXPECT_EQ(p.pix(0, 0), 128);
    EXPECT_EQ(p.pix(1, 2), 128);
    EXPECT_EQ(p.pix(1, 0), 0);
    EXPECT_EQ(p.pix(16, 0), 0);

    _TBlurFlipData rows {&p, false};
    EXPECT_EQ(rows.calcCost(0), 32 + 9 * 6); // (k + n) % 3 == 0 for n = 0, 3, ..., 15 in row 0
    // Column 20 lies in the blank block, so its cost is just its length of 16. Row 0 costs its
    // length plus 9 for each of its six drawn pixels, 32 + 54 = 86.
    _TBlurFlipData cols {&p, true};
    EXPECT_EQ(cols.calcCost(20), 16);
}

TEST(Planes, DumpNamesAndFiles)
{
    // The number is 9000 + n, padded to four digits: 7 gives 9007 and -8990 gives 0010. The value
    // -9999 leaves the number out.
    EXPECT_EQ(_dumpFileName("lay", 7, "bmp"), "c:/!raster_qt/lay9007.bmp");
    EXPECT_EQ(_dumpFileName("lay", -9999, "bmp"), "c:/!raster_qt/lay.bmp");
    EXPECT_EQ(_dumpFileName("lay", -8990, "bmp"), "c:/!raster_qt/lay0010.bmp");
    Plane8 p(8, 8);
    std::memset(p.data, 200, size_t(p.size));
    dump(p, "lay", 7);
    EXPECT_TRUE(QFileInfo::exists(devPath("c:/!raster_qt/lay9007.bmp")));
    Plane1 m = maskOf(32, 8, true);
    dump(m, "mask", -9999);
    EXPECT_TRUE(QFileInfo::exists(devPath("c:/!raster_qt/mask.bmp")));
    struct Layerish
    { // anything with a debug picture
        QImage toImage() const { return QImage(4, 4, QImage::Format_ARGB32); }
    };
    dump(Layerish(), "layer", 1);
    EXPECT_TRUE(QFileInfo::exists(devPath("c:/!raster_qt/layer9001.bmp")));
}
