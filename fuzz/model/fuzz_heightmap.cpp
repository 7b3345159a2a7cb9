// Picture data read as a relief: bad or oversized pictures are refused before they are decoded.

#include "slicer/model/meshimport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Faces m;
    try {
        importHeightMap(m, QByteArray(reinterpret_cast<const char*>(data), int(size)));
    } catch (const QString&) {
    }
    return 0;
}
