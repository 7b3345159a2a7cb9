// The file-type guess over any bytes and any claimed size: an extension or "", never a crash or a read
// past the bytes given. The first eight bytes give the claimed file size.

#include "slicer/app/FileTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qint64 claimed = qint64(size);
    if (size >= 8) {
        std::memcpy(&claimed, data, 8);
        data += 8;
        size -= 8;
    }
    const QByteArray head(reinterpret_cast<const char*>(data), int(size < 2048 ? size : 2048));
    const QString ext = detectFileExtByData(head, claimed);
    if (!ext.isEmpty() && !ext.startsWith('.'))
        __builtin_trap();
    return 0;
}
