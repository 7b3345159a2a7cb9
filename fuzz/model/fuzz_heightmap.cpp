// Picture data read as a relief. The first byte chooses the form: odd, the data is the picture
// file itself (bad or oversized pictures are refused before they are decoded); even, the next two
// bytes give a size up to 64 x 64 and the rest the grey values of a PNG made here, which reaches
// the meshing with pictures of every shape.

#include "fuzzinit.h"
#include "slicer/model/meshimport.h"

#include <QBuffer>
#include <QImage>

#include <cstddef>
#include <cstdint>

namespace {

QByteArray pngOf(const uint8_t* data, size_t size)
{
    const int w = data[1] % 64 + 1;
    const int h = data[2] % 64 + 1;
    QImage img(w, h, QImage::Format_Grayscale8);
    size_t k = 3;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, ++k)
            img.scanLine(y)[x] = k < size ? data[k] : 0;
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const QByteArray picture
        = (data[0] & 1) ? QByteArray(reinterpret_cast<const char*>(data) + 1, int(size - 1)) : pngOf(data, size);
    Faces m;
    try {
        importHeightMap(m, picture);
        if (m.faces.size() != 2 * (m.faces.size() / 2))
            __builtin_trap(); // a relief is made of face pairs
    } catch (const QString&) {
    }
    return 0;
}
