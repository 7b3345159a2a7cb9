// Wavefront OBJ text: every face names vertices that exist.

#include "fuzzinit.h"
#include "slicer/model/meshimport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Faces m;
    try {
        importOBJ(m, QByteArray(reinterpret_cast<const char*>(data), int(size)));
        m.calcCrc();
    } catch (const QString&) {
    }
    return 0;
}
