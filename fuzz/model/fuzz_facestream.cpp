// Mesh records of a project stream: counts never size an allocation the data cannot fill; what
// is read goes through the mesh cache and the picking tree.

#include "fuzzinit.h"
#include "slicer/model/FacesCache.h"

#include <QDataStream>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    QDataStream in(bytes);
    in.setByteOrder(QDataStream::LittleEndian);
    FacesCache cache;
    try {
        while (in.status() == QDataStream::Ok && !in.atEnd()) {
            Faces m;
            in >> m;
            Faces* cached = cache.insert(m);
            V3f hit, normal;
            cached->rayIntersect(V3f(0, 0, 0), V3f(1, 1, 1), hit, normal, -1);
        }
    } catch (const QString&) {
        // Non-finite corners make no octree box: an error, not a crash.
    }
    return 0;
}
