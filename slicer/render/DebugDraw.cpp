/*
 * Paints slicing geometry for inspection, either into a painter the caller supplies or into an
 * image made here and passed to dump. The painter functions set their own pen and leave it set,
 * and they draw in the painter's current coordinates, so scaling is up to the caller. The segment
 * grid drawing also consumes its input: it shows the stored segments first and then the order in
 * which a nearest-first search takes them out.
 */
#include "slicer/render/DebugDraw.h"

#include "common/utils.h"
#include "slicer/geometry/Plane.h"
#include "slicer/geometry/PolyLine.h"
#include "slicer/geometry/PolyLines.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/polygon/PolySimplify.h"
#include "slicer/polygon/RasterLineFill.h"
#include "slicer/polygon/ThinWall.h"

#include <QImage>
#include <QPainter>

namespace {

// Width 0 is Qt's cosmetic pen, one pixel wide under whatever scale the painter has. QColor
// ignores the alpha byte of a QRgb, so plain 0xRRGGBB values come out opaque.
QPen cosmeticPen(int color)
{
    return QPen(QBrush(QColor(QRgb(color))), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

QLineF qline(const V2f& a, const V2f& b) { return QLineF(a.x, a.y, b.x, b.y); }

} // namespace

void drawGrid(QPainter& painter, int width, int height, int step)
{
    // A step of 0 or less would keep the loops below from ending.
    if (step < 1)
        raiseError("drawGrid() step must be at least 1");
    painter.setPen(QPen(QBrush(QColor(QRgb(0x303030))), 0, Qt::DashLine, Qt::FlatCap, Qt::BevelJoin));
    // Width 25 and step 10 give lines at 0, 10 and 20. They run to 9999 and leave it to the
    // painter to clip them at the image edge.
    for (int x = 0; x < width; x += step)
        painter.drawLine(QLine(x, 0, x, 9999));
    for (int y = 0; y < height; y += step)
        painter.drawLine(QLine(0, y, 9999, y));
}

namespace {

void drawPolyLinePoints(QPainter& painter, const PolyLine& line)
{
    const int n = line.count();
    if (n < 2)
        return;
    for (int i = 0; i + 1 < n; ++i)
        painter.drawLine(qline(line.p[i], line.p[i + 1]));
    // With two points the closing line would only repeat the first one.
    if (line.closed && n >= 3)
        painter.drawLine(qline(line.p[n - 1], line.p[0]));
}

} // namespace

void drawPolyLine(QPainter& painter, const PolyLine& line, int color)
{
    painter.setPen(cosmeticPen(color));
    drawPolyLinePoints(painter, line);
}

void drawPolyLines(QPainter& painter, const QVector<PolyLine>& lines, int color)
{
    for (const PolyLine& line : lines) {
        // A pen that already has this colour is kept, along with its own width and style.
        if (painter.pen().color() != QColor(QRgb(color)))
            painter.setPen(cosmeticPen(color));
        drawPolyLinePoints(painter, line);
    }
}

void drawPolyLines(QPainter& painter, const PolyLines& lines, int color)
{
    for (const PolyLine& line : lines)
        drawPolyLine(painter, line, color);
}

void drawSegments(QPainter& painter, const Seg2fVect& segments)
{
    painter.setPen(cosmeticPen(0x800080));
    for (const Seg2f& s : segments)
        painter.drawLine(qline(s.a, s.b));
}

void drawOffsRects(QPainter& painter, const QVector<OffsRec>& records)
{
    painter.setPen(cosmeticPen(0xFFFF00));
    // A record at (2, 3) with direction (1, 0) and length 4 becomes the line from (2, 3) to (6,
    // 3).
    for (const OffsRec& r : records)
        painter.drawLine(qline(r.pt, r.pt + r.dir * r.len));
}

void drawLFPoints(QPainter& painter, const QVector<LFPoint>& points)
{
    for (const LFPoint& p : points) {
        painter.setPen(cosmeticPen(0x0000FF));
        // QRect includes both corners, so each mark spans two pixels. A point (10.5, 20.5) with u
        // = 14 gets a blue mark from (9, 19) to (10, 20) and a red one from (13, 19) to (14, 20):
        // u is plotted as an x position on the point's own row.
        const QRect position(
            QPoint(int(p.pt.x - 1), int(p.pt.y - 1)), QPoint(int(p.pt.x - 1) + 1, int(p.pt.y - 1) + 1));
        painter.drawRects(&position, 1);
        painter.setPen(cosmeticPen(0xFF0000));
        const int k = int(p.pt.y);
        const QRect parameter(QPoint(int(p.u - 1), k - 1), QPoint(int(p.u - 1) + 1, k));
        painter.drawRects(&parameter, 1);
    }
}

void drawLine(QPainter& painter, TarnVector2T<float, false> a, TarnVector2T<float, false> b, int color)
{
    // Setting a bare colour gives Qt's solid pen of width 1, not the cosmetic one used elsewhere
    // here.
    painter.setPen(QColor(QRgb(color)));
    painter.drawLine(QLineF(a.x, a.y, b.x, b.y));
}

void drawPolyLines(
    const PolyLines& lines, TarnVector2T<int, false> size, const char* name, int number, const Plane8* plane, int color)
{
    QImage image(size.x * 3, size.y * 3, QImage::Format_RGB888);
    image.fill(Qt::black);
    QPainter painter(&image);
    // Scaling comes before the plane is drawn, so plane and lines are enlarged together and stay
    // aligned, while the cosmetic lines remain one pixel wide.
    painter.scale(3, 3);
    if (plane)
        painter.drawImage(QPoint(0, 0), plane->toImage());
    drawPolyLines(painter, lines, color);
    painter.end();
    dump(image, name, number);
}

void drawSegGrid(SegBlock (&blocks)[1024], int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(Qt::black);
    QPainter painter(&image);
    for (int r = 0; r < 32; ++r) {
        for (int c = 0; c < 32; ++c) {
            for (const SegEnd& e : blocks[r * 32 + c].segs) {
                painter.setPen(cosmeticPen(int(clSegType[e.type & 0xF] & 0xFFFFFF)));
                painter.drawPoint(c, r);
                // The two ends of a segment share an id and may sit in different blocks; the mask
                // keeps the index inside the 1024 blocks.
                const SegBlock& other = blocks[e.otherBlock & 1023];
                const int index = other.findSegById(e.id);
                if (index < 0)
                    raiseError("drawSegGrid() segment end not found: " + QString::number(e.id));
                painter.drawLine(qline(e.pt, other.segs[index].pt));
            }
        }
    }
    V2f from(0, 0);
    for (int i = 0; i < 10000; ++i) {
        // This has to follow the pass above, because each call removes the chain it returns. The
        // search continues from the end of the last chain; magenta shows the jump to the next one,
        // red a straight line from its first to its last point. The loop count bounds the work if
        // chains keep coming.
        const PolyLine chain = findAndRemoveNearestSeg_test(blocks, from, width, height, 5);
        if (chain.count() == 0)
            break;
        painter.setPen(cosmeticPen(0xFF00FF));
        painter.drawLine(qline(from, chain.p[0]));
        painter.setPen(cosmeticPen(0xFF0000));
        painter.drawLine(qline(chain.p[0], chain.p[chain.count() - 1]));
        from = chain.p[chain.count() - 1];
    }
    painter.end();
    dump(image, "SegGrid", -9999);
}
