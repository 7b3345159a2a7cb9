#pragma once
// Raster planes: Plane8, one byte per pixel (coverage and 0/255 images), and Plane1, a one-bit mask of
// the same layout (grown, shrunk, combined and summarised as 16x16 block maps).
//
// Both keep their pixels 16-byte aligned in a buffer whose size is rounded up to 16 bytes, so that the
// raster kernels can work without tail handling. The slicer sizes every plane in multiples of 32 pixels;
// several operations require it and say so. Pixel contents after sizing are undefined until an
// operation writes them.
//
// No plane's pixels take more than maxPlaneBytes: sizes are computed in 64 bits, and sizing a plane beyond
// the limit raises "raster of <w> x <h> pixels (<n> bytes) is beyond the limit of 268435440 bytes" through
// raiseError (the plane keeps its former size and pixels). Callers that grow a raster by a setting check
// planeSizeAllowed first, so that the error can name the setting.
//
// A copy owns its own pixels: operations marked const may still write pixels through data (they never
// change the fields), and such a write must not show in a copy.

#include "common/TarnAABBox.h"
#include "common/TarnVector.h"
#include "common/rasterkernels.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <utility>

class Plane1;

// 256 MiB less 16 bytes: at most 2^28 - 16 pixels of a Plane8 and 2^31 - 128 of a Plane1, so that every
// pixel count and pixel index stays within int. The multisample fill's work plane takes 32 bits per pixel
// of its raster, so a layer raster holds at most about 8192 x 8192 pixels: a 1 m bed at a 0.4 mm extrusion
// width (a pixel a third of it).
constexpr qint64 maxPlaneBytes = (qint64(1) << 28) - 16;
// True when a plane of w x h pixels (each at least 0) of bitsPerPixel (1 or 8) stays within maxPlaneBytes.
bool planeSizeAllowed(qint64 w, qint64 h, int bitsPerPixel);

class Plane8
{
public:
    int size = 0; // bytes of the pixel area: width * height rounded up to 16
    int width = 0;
    int height = 0;
    QByteArray storage;
    unsigned char* data = nullptr; // 16-byte aligned, inside storage

    Plane8();
    Plane8(int w, int h);
    Plane8(const Plane8& o);
    Plane8(Plane8&& o) noexcept;
    Plane8& operator=(const Plane8& o);
    Plane8& operator=(Plane8&& o) noexcept;

    // Sizes the plane (negative sizes count as 0); the pixels are undefined.
    unsigned char* alloc(const TarnVector2T<int>& wh);

    unsigned char pix(int x, int y) const { return data[y * width + x]; }

    void fromPlane8(const Plane8& source, bool transposed);
    // Grey (11 R + 16 G + 5 B) >> 5 of each pixel.
    void fromImage(const QImage& image);
    QImage toImage() const; // 32-bit RGB, grey v * 0x010101

    // Multisample fill of closed outlines into 8-bit coverage (4x4 sub-samples per pixel) over box.
    // work receives the crossing marks. Returns true when a row ended with an unbalanced winding count,
    // the sign of an outline that is not closed. Outlines may leave the plane: what lies outside is
    // clipped, and crossings left of the plane still count for the rows they cross.
    bool fromSegs3(const Seg2fVect& segs, TarnAABBox2 box, Plane1& work, bool nonZero, bool stopAfterBadRow) const;
    // The even-odd twin; true when a row ended inside.
    bool fromSegs2(const Seg2fVect& segs, TarnAABBox2 box, Plane1& work, bool stopAfterBadRow) const;

    // Debug hatch (128) over the blocks that the minimap marks as mixed.
    void visualizeMiniMap(Plane8& minimap) const;
    // Marks with 128 the ends of runs of pixels equal to value, along rows and/or columns.
    void edgeReduce(int value, bool rows, bool columns) const;
    Plane8 resizeHalve() const; // pixel (x, y) = source (2x, 2y)
    Plane8 flippedHV() const; // transposed
};

class Plane1
{
public:
    int size = 0; // bytes of the pixel area: width * height / 8 (whole bytes) rounded up to 16
    int width = 0;
    int height = 0;
    QByteArray storage;
    unsigned char* data = nullptr; // 16-byte aligned, inside storage; bit i of the linear pixel order is
                                   // bit (i mod 8) of byte i / 8

    Plane1();
    Plane1(int w, int h);
    Plane1(const Plane1& o);
    Plane1(Plane1&& o) noexcept;
    Plane1& operator=(const Plane1& o);
    Plane1& operator=(Plane1&& o) noexcept;

    unsigned char* alloc(const TarnVector2T<int>& wh);

    void fromPlane1(const Plane1& source);
    // Bit i of the linear pixel order; indexes outside the buffer read 0 and are not written.
    int getPix(int i) const;
    void setPix(int i, int v) const;

    // Set where the grey of Plane8::fromImage would be at least 128.
    void fromImage(const QImage& image);
    // 8-bit grey: set bits black, clear bits white; only the pixels of whole bytes are written.
    QImage toImage() const;

    // Set where pixel >= threshold (< threshold when inverted). Converted in strips of 16 rows; rows
    // after the last whole strip are not written.
    void fromPlane8(const Plane8& source, int threshold, bool inverted);

    static bool isCompatible(const Plane1* a, const Plane1* b);
    // a := op(a, b, c). Ops 1, 4 and 8 first size a like b. Raises "Plane1::bitwiseOp() incompatible input
    // planes" or "Plane1::bitwiseOp() c operand is needed".
    static void bitwiseOp(BitwiseOp op, Plane1* a, Plane1* b, Plane1* c = nullptr);

    // 16x16 block map: 0 for a clear block, 255 for a full one, 128 for a mixed one.
    void makeMinimap(Plane8& out) const;
    Plane8 makeMinimap() const;

    // One morphological step into out: 'a'/'o' erode/dilate by the 4-neighbour cross, 'A'/'O' by the 3x3
    // square. Rows 0 and height - 1 are copied unchanged. The width must be a multiple of 32.
    void offset1(Plane1& out, char op) const;
    Plane1 offseted(int n, char op1, char op2);
    Plane1 offseted(int n); // n < 0 shrinks, n > 0 grows, about an octagon of |n| pixels
    Plane1 inverted();
    // Adds a 32-pixel border of fill's low byte on every side. Width and height must be multiples of 32.
    void inflate64(int fill);
    // The same with a border of margin pixels (a multiple of 32; 0 or less changes nothing) in one step.
    // A size beyond maxPlaneBytes raises the plane's size error; a margin beyond the int range is the
    // caller's to refuse (planeSizeAllowed).
    void inflate(int margin, int fill);
};

// The record of a line-by-line pass over a Plane8: the cost of one row (or column) for a cost-balanced
// split is its pixel count plus nine times its pixels equal to 128.
struct _TBlurFlipData
{
    const Plane8* plane = nullptr;
    bool columns = false;
    int calcCost(int line) const;
};

// ---- Developer dumps into "c:/!raster_qt/" ----
// "<folder><name><n + 9000, at least four digits>.<extension>"; n = -9999 leaves the number out.
QString _dumpFileName(const QString& name, int n, const QString& extension);
void dump(const QImage& image, const QString& name, int n);
void dump(const Plane1& plane, const QString& name, int n);
void dump(const Plane8& plane, const QString& name, int n);
// Anything with a toImage() const returning a QImage (the slicing layer's debug picture among them).
template <class T, class = decltype(QImage(std::declval<const T&>().toImage()))>
void dump(const T& object, const QString& name, int n)
{
    dump(QImage(object.toImage()), name, n);
}
