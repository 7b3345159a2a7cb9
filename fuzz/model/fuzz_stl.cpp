// Binary and ASCII STL data: a clear error or a mesh, never a crash.

#include "fuzzinit.h"
#include "slicer/model/meshimport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Faces m;
    try {
        importSTL(m, QByteArray(reinterpret_cast<const char*>(data), int(size)));
        m.AABB();
        m.winding();
    } catch (const QString&) {
    }
    return 0;
}
