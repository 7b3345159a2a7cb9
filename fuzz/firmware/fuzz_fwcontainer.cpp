// The firmware container loader on arbitrary bytes: any input is judged in bounded time and memory.
#include "../model/fuzzinit.h"

#include "host/comm/FWUpdater.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    FWUpdater f(bytes);
    // Sections are cut from the file: none can be longer than it, valid or not.
    for (int k = 0; k < FWUpdater::kSections; ++k)
        if (f.section(k).size() > bytes.size() || (!f.valid() && !f.section(k).isEmpty() && size < 100))
            __builtin_trap();
    return 0;
}
