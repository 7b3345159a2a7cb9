// Pictures read as reliefs: a closed block whose top follows the grey values.

#include "slicer/model/meshimport.h"

#include "common/utils.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>

#include <cmath>

namespace {

// Distance between samples, not pixel width: 801 pixels in a row span 800 steps, 100 mm.
constexpr float gridStep = 0.125f; // mm between neighbouring pixels
// White, grey 255, stands 7.96875 mm high; black lies at 0, level with the floor.
constexpr float heightStep = 0.03125f; // mm per grey step

[[noreturn]] void pictureError() { raiseError(QCoreApplication::translate("Faces", "Error loading picture.")); }

} // namespace

void importHeightMap(Faces& mesh, const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The header tells the size: a picture too large to mesh is refused before it is decoded, so a
    // small file cannot make the decoder allocate gigabytes.
    const QSize announced = reader.size();
    // The product is taken in 64 bits, since two int sides can overflow an int. An invalid size
    // passes on to the check after decoding.
    if (announced.isValid() && qint64(announced.width()) * announced.height() > heightMapMaxPixels)
        raiseError(QCoreApplication::translate("Faces",
            "Error loading picture. %1 x %2 pixels is above the limit of %n pixels.", nullptr, int(heightMapMaxPixels))
                       .arg(announced.width())
                       .arg(announced.height()));
    QImage img;
    if (!reader.read(&img) || img.isNull())
        pictureError();

    // Formats that do not announce their size are scaled down after decoding.
    const qint64 pixels = qint64(img.width()) * img.height();
    // Smallest whole divisor for both sides that brings the picture within the limit. At five
    // times the limit the root is 2.24, so k is 3 and about 5/9 of the limit remains.
    const int k = int(std::ceil(std::sqrt(float(pixels) * (1.0f / float(heightMapMaxPixels)))));
    if (k > 1) {
        // A side shorter than k divides to 0, and scaling to an empty size gives a null image,
        // caught below.
        img = img.scaled(img.width() / k, img.height() / k, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (img.isNull())
            pictureError();
    }
    // The cast to QRgb below needs 32 bits per pixel, whatever format the file had.
    img = img.convertToFormat(QImage::Format_RGB32);
    const int W = img.width();
    const int H = img.height();

    QVector<float> h(W * H);
    for (int r = 0; r < H; ++r) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(r));
        for (int c = 0; c < W; ++c) {
            const QRgb p = line[c];
            // The weights add up to 32, so the shift by 5 brings the sum back to 0..255: white
            // gives 255, pure green 4080 >> 5 = 127.
            const int grey = (11 * qRed(p) + 16 * qGreen(p) + 5 * qBlue(p)) >> 5;
            h[r * W + c] = float(grey) * heightStep;
        }
    }

    auto x = [](int c) { return gridStep * float(c); };
    auto z = [](int r) { return gridStep * float(r); };
    auto P = [&](int r, int c) { return V3f(x(c), h[r * W + c], z(r)); };
    const float X = gridStep * float(W - 1);
    const float Z = gridStep * float(H - 1);
    QVector<Face>& f = mesh.faces;
    auto add = [&f](const V3f& a, const V3f& b, const V3f& c) { f.append(makeFace(a, b, c)); };

    f.reserve(f.size() + (W + 4) * (H + 4));
    // Each cell spans four neighbouring pixels, so there is one cell fewer than pixels each way.
    // Border cells also add their piece of side wall, built from the same heights as the top so
    // that no gap opens. By the right-hand rule all corner orders, floor included, turn inward;
    // keep them alike, because importFile can only flip the mesh as a whole after asking
    // winding().
    for (int r = 0; r + 1 < H; ++r) {
        for (int c = 0; c + 1 < W; ++c) {
            const V3f P00 = P(r, c), P01 = P(r, c + 1), P10 = P(r + 1, c), P11 = P(r + 1, c + 1);
            if (r == 0) {
                add(V3f(x(c), 0, 0), V3f(x(c + 1), 0, 0), P01);
                add(V3f(x(c), 0, 0), P01, P00);
            }
            if (c == 0) {
                add(V3f(0, 0, z(r)), P00, P10);
                add(V3f(0, 0, z(r)), P10, V3f(0, 0, z(r + 1)));
            }
            if (r == H - 2) {
                add(P10, P11, V3f(x(c + 1), 0, Z));
                add(P10, V3f(x(c + 1), 0, Z), V3f(x(c), 0, Z));
            }
            if (c == W - 2) {
                add(P01, V3f(X, 0, z(r)), V3f(X, 0, z(r + 1)));
                add(P01, V3f(X, 0, z(r + 1)), P11);
            }
            add(P00, P01, P10);
            add(P01, P11, P10);
        }
    }
    // The floor is flat at y = 0, so two triangles cover it at any pixel count.
    add(V3f(0, 0, 0), V3f(X, 0, Z), V3f(X, 0, 0));
    add(V3f(0, 0, 0), V3f(0, 0, Z), V3f(X, 0, Z));
}
