/*
 * Sizes, copies and converts byte and bit rasters, and derives eroded, dilated, combined,
 * inverted, bordered and block-summarised planes from them. Both classes go through allocBuffer,
 * copyPlane and movePlane, which keep data at the first aligned address inside the plane's own
 * storage. A Plane8 can be thresholded into a Plane1, whose makeMinimap gives the kind of block
 * map that visualizeMiniMap reads. Pixels follow each other without row padding, so whether a mask
 * row starts on a byte or word boundary depends on the width; operations on whole words test it
 * first and raise or take a slower path.
 */
#include "slicer/geometry/Plane.h"

#include "common/utils.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Whole bytes of w x h pixels at bitsPerPixel, rounded up to 16; -1 beyond any plane.
qint64 planeBytes(qint64 w, qint64 h, int bitsPerPixel)
{
    // The division test comes before the multiplication, so w * h stays at or below limit and the
    // product with bitsPerPixel cannot overflow 64 bits.
    const qint64 limit = maxPlaneBytes * 8;
    if (w < 0 || h < 0 || w > limit || h > limit || (h > 0 && w > limit / h))
        return -1;
    // Rounds bits up to bytes, then bytes up to 16: a 33 x 1 mask has 33 bits, so 5 bytes, so 16;
    // 100 x 3 byte pixels give 300, then 304.
    return ((w * h * bitsPerPixel + 7) / 8 + 15) / 16 * 16;
}

[[noreturn]] void raiseSizeError(qint64 w, qint64 h, int bitsPerPixel)
{
    // Computed in double because a refused w * h may not fit 64 bits.
    const double bytes = std::ceil(double(w) * double(h) * bitsPerPixel / 8);
    raiseError(QString("raster of %1 x %2 pixels (%3 bytes) is beyond the limit of %4 bytes")
                   .arg(w)
                   .arg(h)
                   .arg(QString::number(bytes, 'g', 12))
                   .arg(maxPlaneBytes));
}

// Sizes one plane's buffer of w x h pixels at bitsPerPixel: size + 15 bytes, data the first 16-byte
// aligned address in it. Negative sizes count as 0; sizes beyond the limit are refused before anything
// changes.
template <class P> unsigned char* allocBuffer(P& plane, const TarnVector2T<int>& wh, int bitsPerPixel)
{
    const qint64 w = std::max(0, wh.x), h = std::max(0, wh.y);
    if (!planeSizeAllowed(w, h, bitsPerPixel))
        raiseSizeError(w, h, bitsPerPixel);
    // Rounded up to whole bytes, so that every pixel lies inside the buffer for any size.
    const qint64 size = planeBytes(w, h, bitsPerPixel);
    // The 15 spare bytes let the start move forward to an aligned address and still leave size
    // bytes after it. resize may move the buffer, so data must be derived again afterwards.
    plane.storage.resize(int(size + 15));
    plane.width = int(w);
    plane.height = int(h);
    plane.size = int(size);
    plane.data = reinterpret_cast<unsigned char*>(alignUp16(plane.storage.data()));
    return plane.data;
}

// Builds a fresh buffer instead of assigning storage: QByteArray shares its bytes until one side
// detaches, and writes through the raw data pointer never detach, so they would show in both
// planes.
template <class P> void copyPlane(P& to, const P& from)
{
    to.width = from.width;
    to.height = from.height;
    to.size = from.size;
    to.storage = QByteArray(from.size + 15, Qt::Uninitialized);
    to.data = reinterpret_cast<unsigned char*>(alignUp16(to.storage.data()));
    // Copies between the aligned addresses, since the two buffers can need different offsets to
    // reach alignment.
    if (from.size > 0 && from.data)
        std::memcpy(to.data, from.data, size_t(from.size));
}

template <class P> void movePlane(P& to, P& from)
{
    to.width = from.width;
    to.height = from.height;
    to.size = from.size;
    to.storage = std::move(from.storage);
    to.data = from.data; // the buffer moved with storage, so the aligned address is unchanged
    // The source becomes a valid empty plane with a small buffer of its own, so its data still
    // points into its storage and it can be sized again.
    from.width = from.height = from.size = 0;
    from.storage = QByteArray(15, Qt::Uninitialized);
    from.data = reinterpret_cast<unsigned char*>(alignUp16(from.storage.data()));
}

// The weights add up to 32, so the result runs from 0 to 8160 (255 * 32); callers shift it down by
// 5 or compare it with a threshold scaled by 32.
int greyOf(QRgb v)
{
    const int r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
    return 11 * r + 16 * g + 5 * b;
}

} // namespace

bool planeSizeAllowed(qint64 w, qint64 h, int bitsPerPixel)
{
    // planeBytes answers -1 for negative or huge sizes, which becomes false here; an empty plane
    // needs 0 bytes and is allowed.
    const qint64 bytes = planeBytes(w, h, bitsPerPixel);
    return bytes >= 0 && bytes <= maxPlaneBytes;
}

// ---- Plane8 ----

Plane8::Plane8()
    : storage(15, Qt::Uninitialized)
{
    data = reinterpret_cast<unsigned char*>(alignUp16(storage.data()));
}

Plane8::Plane8(int w, int h)
    : Plane8()
{
    alloc({w, h});
}
Plane8::Plane8(const Plane8& o) { copyPlane(*this, o); }
Plane8::Plane8(Plane8&& o) noexcept { movePlane(*this, o); }

Plane8& Plane8::operator=(const Plane8& o)
{
    if (this != &o)
        copyPlane(*this, o);
    return *this;
}

Plane8& Plane8::operator=(Plane8&& o) noexcept
{
    // Without the self test, movePlane's reset of the source would wipe this plane.
    if (this != &o)
        movePlane(*this, o);
    return *this;
}

unsigned char* Plane8::alloc(const TarnVector2T<int>& wh) { return allocBuffer(*this, wh, 8); }

// The transposed pixels are built in a temporary plane and then moved in, so source may be this
// plane itself.
void Plane8::fromPlane8(const Plane8& source, bool transposed)
{
    if (!transposed) {
        if (this != &source)
            *this = source;
        return;
    }
    *this = source.flippedHV();
}

void Plane8::fromImage(const QImage& image)
{
    alloc({image.width(), image.height()});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            data[y * width + x] = uint8_t(greyOf(image.pixel(x, y)) >> 5);
}

QImage Plane8::toImage() const
{
    QImage img(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = 0xFF000000u | (uint32_t(data[y * width + x]) * 0x010101u);
    }
    return img;
}

void Plane8::visualizeMiniMap(Plane8& minimap) const
{
    // Only blocks lying wholly inside both planes are visited; a partial block at the right or
    // bottom edge gets no hatch.
    const int bw = std::min(minimap.width, width / 16), bh = std::min(minimap.height, height / 16);
    for (int by = 0; by < bh; ++by)
        for (int bx = 0; bx < bw; ++bx) {
            const uint8_t v = minimap.data[by * minimap.width + bx];
            if (v == 0 || v == 255)
                continue;
            // The sum test draws diagonals: row 0 of a block sets columns 0, 3, ... 15 and row 1
            // sets columns 2, 5, ... 14.
            for (int k = 0; k < 16; ++k)
                for (int n = 0; n < 16; ++n)
                    if ((k + n) % 3 == 0)
                        data[(16 * by + k) * width + 16 * bx + n] = 128;
        }
}

void Plane8::edgeReduce(int value, bool rows, bool columns) const
{
    // One line of count pixels at p with the given stride. Inside-ness is taken from the values before
    // this line's marks, so a mark never hides the change next to it.
    auto line = [value](unsigned char* p, int count, int stride) {
        if (count < 2)
            return;
        // For a value other than 0, a run that begins at the line's first pixel is marked there
        // too; runs of 0 are marked only where the value changes within the line.
        const bool zeroRuns = value == 0;
        bool prevInside = p[0] == value;
        if (!zeroRuns && prevInside)
            p[0] = 128;
        for (int i = 1; i < count; ++i) {
            unsigned char& cur = p[i * stride];
            const bool inside = cur == value;
            if (inside != prevInside) {
                unsigned char& prev = p[(i - 1) * stride];
                (prevInside ? prev : cur) = 128;
            }
            prevInside = inside;
        }
    };
    if (rows)
        for (int y = 0; y < height; ++y)
            line(data + y * width, width, 1);
    // The column pass works on the result of the row pass, so unless value is 128, pixels already
    // marked there count as outside the run.
    if (columns)
        for (int x = 0; x < width; ++x)
            line(data + x, height, width);
}

Plane8 Plane8::resizeHalve() const
{
    Plane8 r;
    if (width <= 1 || height <= 1)
        return r;
    // An odd last column or row is dropped: width 5 gives two pixels per row, from columns 0 and
    // 2. Picking pixels instead of averaging them brings in no new grey values.
    r.alloc({width / 2, height / 2});
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            r.data[y * r.width + x] = data[2 * y * width + 2 * x];
    return r;
}

// The result is height wide and width high; its pixel (x, y) comes from row x, column y of this
// plane.
Plane8 Plane8::flippedHV() const
{
    Plane8 r;
    r.alloc({height, width});
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            r.data[y * r.width + x] = data[x * width + y];
    return r;
}

int _TBlurFlipData::calcCost(int line) const
{
    if (!plane)
        return 0;
    const int count = columns ? plane->height : plane->width;
    const int lines = columns ? plane->width : plane->height;
    if (line < 0 || line >= lines)
        return 0;
    int mids = 0;
    for (int i = 0; i < count; ++i) {
        const int idx = columns ? i * plane->width + line : line * plane->width + i;
        mids += plane->data[idx] == 128;
    }
    // A plain pixel costs 1 and a 128 pixel costs 10, so a row of 100 pixels with four at 128
    // costs 136.
    return count + 9 * mids;
}

// ---- Plane1 ----

Plane1::Plane1()
    : storage(15, Qt::Uninitialized)
{
    data = reinterpret_cast<unsigned char*>(alignUp16(storage.data()));
}

Plane1::Plane1(int w, int h)
    : Plane1()
{
    alloc({w, h});
}
Plane1::Plane1(const Plane1& o) { copyPlane(*this, o); }
Plane1::Plane1(Plane1&& o) noexcept { movePlane(*this, o); }

Plane1& Plane1::operator=(const Plane1& o)
{
    if (this != &o)
        copyPlane(*this, o);
    return *this;
}

Plane1& Plane1::operator=(Plane1&& o) noexcept
{
    if (this != &o)
        movePlane(*this, o);
    return *this;
}

// Rows are packed bit after bit: with width 20, row 1 starts at bit 4 of byte 2.
unsigned char* Plane1::alloc(const TarnVector2T<int>& wh) { return allocBuffer(*this, wh, 1); }

void Plane1::fromPlane1(const Plane1& source)
{
    if (this == &source)
        return;
    alloc({source.width, source.height});
    std::memcpy(data, source.data, size_t(width * height / 8));
}

// Index 13 is bit 5 of byte 1. The bound is the buffer size, not the pixel count, so an index in
// the rounding bytes after the last pixel reads whatever is stored there.
int Plane1::getPix(int i) const
{
    if (i < 0 || (i >> 3) >= size)
        return 0;
    return (data[i >> 3] >> (i & 7)) & 1;
}

// Rewrites a whole byte, so two threads must not set pixels that share one. Only the lowest bit of
// v counts: 2 clears the pixel.
void Plane1::setPix(int i, int v) const
{
    if (i < 0 || (i >> 3) >= size)
        return;
    const uint8_t bit = uint8_t(1 << (i & 7));
    if (v & 1)
        data[i >> 3] |= bit;
    else
        data[i >> 3] &= uint8_t(~bit);
}

void Plane1::fromImage(const QImage& image)
{
    alloc({image.width(), image.height()});
    // alloc leaves the bits undefined and the loop below only switches bits on, so they must be
    // cleared first.
    std::memset(data, 0, size_t(size));
    // The limit 4096 is 128 * 32, because greyOf is used here without the shift by 5.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (greyOf(image.pixel(x, y)) >= 4096)
                setPix(y * width + x, 1);
}

QImage Plane1::toImage() const
{
    QImage img(width, height, QImage::Format_Grayscale8);
    // Gives pixels after the last whole byte a defined value, since the loop does not reach them.
    img.fill(255);
    const int pixels = width * height / 8 * 8;
    for (int i = 0; i < pixels; ++i)
        img.scanLine(i / width)[i % width] = getPix(i) ? 0 : 255;
    return img;
}

void Plane1::fromPlane8(const Plane8& source, int threshold, bool inverted)
{
    alloc({source.width, source.height});
    // Turns pixel >= threshold into pixel + q >= 255. Threshold 128 gives q = 127: pixel 128 sums
    // to 255 and passes, 127 sums to 254 and does not. This holds for thresholds 0 to 255; others
    // wrap, so 256 acts like 0.
    const uint32_t q = uint32_t((255 - threshold) & 0xFF);
    const uint32_t pattern = q * 0x01010101u;
    const int strips = height / 16;
    const int w = width;
    if (w % 2 != 0) {
        // A strip of an odd width is not whole 32-pixel groups: convert pixel by pixel.
        for (int i = 0; i < strips * 16 * w; ++i) {
            const bool set = int(source.data[i]) + int(q) >= 255;
            setPix(i, set != inverted);
        }
        return;
    }
    // A strip of 16 rows takes 16 * w source bytes and fills 2 * w mask bytes, so strips write
    // separate bytes and can run in parallel.
    const unsigned char* src = source.data;
    unsigned char* dst = data;
#pragma omp parallel for schedule(static)
    for (int s = 0; s < strips; ++s)
        SSE_Plane1FromPlane8_SYSV(
            src + size_t(16) * w * s, dst + size_t(2) * w * s, 16 * w, pattern, uint8_t(inverted));
}

// A null plane is never compatible, which lets bitwiseOp refuse a null a or b with the same test.
bool Plane1::isCompatible(const Plane1* a, const Plane1* b)
{
    return a && b && a->width == b->width && a->height == b->height;
}

void Plane1::bitwiseOp(BitwiseOp op, Plane1* a, Plane1* b, Plane1* c)
{
    // Sizing must precede the compatibility check, which would otherwise refuse a destination of
    // another size. inverted() relies on it, as it passes an empty result plane.
    if (a && b && (op == BitwiseCopy || op == BitwiseAndBC || op == BitwiseNot)
        && (a->width != b->width || a->height != b->height))
        a->alloc({b->width, b->height});
    if (!isCompatible(a, b))
        raiseError("Plane1::bitwiseOp() incompatible input planes");
    const bool needsC = op == BitwiseAndBC || op == BitwiseCAndNotAB;
    if (!c && needsC)
        raiseError("Plane1::bitwiseOp() c operand is needed");
    if (c && !isCompatible(a, c))
        raiseError("Plane1::bitwiseOp() incompatible input planes");
    const unsigned bytes = unsigned(a->width * a->height / 8);
    // The kernel covers whole 32-byte steps; a smaller remainder (never met at the slicer's sizes) is
    // done here, so that nothing past the pixel bytes is touched.
    const unsigned whole = bytes & ~31u;
    const uint8_t* cd = c ? c->data : nullptr;
    // With 100 mask bytes, whole is 96 and the loop below does the last four. Where an op works
    // without c and none is given, the loop passes 0 in its place.
    SSE_Plane1BitwiseOp_SYSV(op, a->data, b->data, cd, whole);
    for (unsigned i = whole; i < bytes; ++i)
        a->data[i] = bitwiseByte(op, a->data[i], b->data[i], cd ? cd[i] : 0);
}

void Plane1::makeMinimap(Plane8& out) const
{
    out.alloc({width / 16, height / 16});
    if (height < 16)
        return;
    const int bw = width / 16, bh = height / 16;
    if (width % 16 != 0) {
        // Rows are not whole 16-bit words: summarise bit by bit.
        for (int by = 0; by < bh; ++by)
            for (int bx = 0; bx < bw; ++bx) {
                int set = 0;
                for (int k = 0; k < 16; ++k)
                    for (int n = 0; n < 16; ++n)
                        set += getPix((16 * by + k) * width + 16 * bx + n);
                out.data[by * bw + bx] = set == 0 ? 0 : (set == 256 ? 255 : 128);
            }
        return;
    }
    const int rowBytes = width / 8;
    // A group is eight blocks of 16 pixels; the loop after the kernel call takes the blocks left
    // over. A width of 160 has 10 blocks: one group, then j = 8 and 9.
    const int groups = width / 128;
    for (int s = 0; s < bh; ++s) {
        const unsigned char* src = data + size_t(16) * s * rowBytes;
        unsigned char* dst = out.data + size_t(s) * bw;
        SSE_Plane1MakeMinimap_8x1_SYSV(src, dst, rowBytes, unsigned(groups));
        for (int j = 8 * groups; j < bw; ++j) {
            // Over the 16 row words of a block, OR stays 0 only if no pixel is set and AND stays
            // 0xFFFF only if all are, so nothing has to be counted.
            uint16_t orw = 0, andw = 0xFFFF;
            for (int r = 0; r < 16; ++r) {
                uint16_t w;
                std::memcpy(&w, src + size_t(r) * rowBytes + 2 * j, 2);
                orw |= w;
                andw &= w;
            }
            dst[j] = orw == 0 ? 0 : (andw == 0xFFFF ? 255 : 128);
        }
    }
}

Plane8 Plane1::makeMinimap() const
{
    Plane8 r;
    makeMinimap(r);
    return r;
}

void Plane1::offset1(Plane1& out, char op) const
{
    if (width % 32 != 0)
        raiseError("Plane1::offset1 width must be aigned to 32");
    // Each word is computed from unmodified neighbours, so working in place needs a temporary
    // plane.
    if (&out == this) {
        Plane1 tmp;
        offset1(tmp, op);
        out = std::move(tmp);
        return;
    }
    out.alloc({width, height});
    const int W = width / 32;
    const uint32_t* m = reinterpret_cast<const uint32_t*>(data);
    uint32_t* o = reinterpret_cast<uint32_t*>(out.data);
    if (height >= 1)
        std::memcpy(o, m, size_t(W) * 4);
    if (op != 'a' && op != 'o' && op != 'A' && op != 'O')
        raiseError("Plane1::offset1() invalid operation");
    if (height >= 2)
        std::memcpy(o + size_t(W) * (height - 1), m + size_t(W) * (height - 1), size_t(W) * 4);
    // Leaving out the first and last row keeps the reads of k - W, k + W, k - 1 and k + 1 inside
    // the buffer. With two rows or fewer there is no inner word.
    const int first = W, end = W * (height - 1); // inner words [first, end)
    if (end <= first)
        return;
    const bool erode = op == 'a' || op == 'A';
    const bool square = op == 'A' || op == 'O';
    // Bit 0 is the leftmost pixel of a word, so a left shift puts each pixel's left neighbour in
    // its place, and the end bit of the adjacent word is carried in. For the word 0b0100 the
    // shifts give 0b1000 and 0b0010, and OR with the word itself gives 0b1110.
    auto leftOf = [m](int k) { return (m[k] << 1) | (m[k - 1] >> 31); };
    auto rightOf = [m](int k) { return (m[k] >> 1) | (m[k + 1] << 31); };
    for (int k = first; k < end; ++k) {
        uint32_t v;
        const uint32_t up = m[k - W], down = m[k + W];
        if (erode)
            v = m[k] & leftOf(k) & rightOf(k) & up & down;
        else
            v = m[k] | leftOf(k) | rightOf(k) | up | down;
        // The first and last inner word have no diagonal neighbour word outside the buffer to read:
        // they keep the cross rule.
        if (square && k != first && k != end - 1) {
            const uint32_t diag[4] = {leftOf(k - W), rightOf(k - W), leftOf(k + W), rightOf(k + W)};
            for (uint32_t d : diag)
                v = erode ? (v & d) : (v | d);
        }
        o[k] = v;
    }
}

Plane1 Plane1::offseted(int n, char op1, char op2)
{
    // Odd steps use op1 and even steps op2; an op2 of 0 means op1 throughout. With n at 0 or
    // below, the copy is returned as it is.
    Plane1 cur(*this);
    for (int i = 1; i <= n; ++i) {
        const char op = (i % 2 == 1 || op2 == 0) ? op1 : op2;
        Plane1 next;
        cur.offset1(next, op);
        cur = std::move(next);
    }
    return cur;
}

// Squares and crosses alternate, beginning with the square: n = -3 runs 'A', 'a', 'A'.
Plane1 Plane1::offseted(int n) { return n < 0 ? offseted(-n, 'A', 'a') : offseted(n, 'O', 'o'); }

Plane1 Plane1::inverted()
{
    Plane1 r;
    bitwiseOp(BitwiseNot, &r, this, nullptr);
    return r;
}

void Plane1::inflate64(int fill)
{
    if (width % 32 != 0 || height % 32 != 0)
        raiseError("Plane1::inflate64() size must be aligned to 32");
    // 32 pixels on either side make 64 in each direction: 256 x 256 becomes 320 x 320.
    inflate(32, fill);
}

void Plane1::inflate(int margin, int fill)
{
    if (width % 32 != 0 || height % 32 != 0 || margin % 32 != 0)
        raiseError("Plane1::inflate() size and margin must be aligned to 32");
    // The alignment test comes first, so a margin of -32 does nothing while -5 raises.
    if (margin <= 0)
        return;
    // The sums are 64-bit and checked before they are narrowed to int, so a refused margin leaves
    // this plane as it was.
    const qint64 w = width + 2 * qint64(margin), h = height + 2 * qint64(margin);
    if (!planeSizeAllowed(w, h, 1))
        raiseSizeError(w, h, 1);
    Plane1 big;
    big.alloc({int(w), int(h)});
    SSE_fastMemset16_SYSV(big.data, fill, big.size);
    // Sizes in multiples of 32 put rows and margin on byte boundaries, so old rows can be copied
    // as bytes over the filled buffer. From width 64 with margin 32, row 0 lands at byte 32 * 16 +
    // 4 = 516.
    const int oldRow = width / 8, newRow = big.width / 8;
    for (int r = 0; r < height; ++r)
        std::memcpy(big.data + size_t(r + margin) * size_t(newRow) + size_t(margin / 8), data + size_t(r) * oldRow,
            size_t(oldRow));
    *this = std::move(big);
}

// ---- Developer dumps ----

QString _dumpFileName(const QString& name, int n, const QString& extension)
{
    const QString folder = "c:/!raster_qt/";
    if (n == -9999)
        return folder + name + "." + extension;
    // n = 3 gives 9003 and n = -9005 gives -0005; from -9000 to 999 the names have four digits and
    // sort by number.
    const int v = n + 9000;
    QString digits = QString::number(qAbs(qint64(v))).rightJustified(4, '0');
    return folder + name + (v < 0 ? "-" : "") + digits + "." + extension;
}

void dump(const QImage& image, const QString& name, int n)
{
    const QString path = devPath(_dumpFileName(name, n, "bmp"));
    // The folder must exist first, since QImage::save does not create it.
    fileCreateDirFor(path);
    image.save(path);
}

void dump(const Plane1& plane, const QString& name, int n) { dump(plane.toImage(), name, n); }

void dump(const Plane8& plane, const QString& name, int n) { dump(plane.toImage(), name, n); }
