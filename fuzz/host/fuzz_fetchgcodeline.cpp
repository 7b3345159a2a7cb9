// The serial thread's line reader on arbitrary bytes: it must stop at the zero byte, never read past it,
// advance on every call that returns a command, and count no more line ends than the text holds.
#include "host/comm/ccomthread.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy with its terminator, so the address sanitizer sees any read past the end.
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    const char* end = text.data() + std::strlen(text.data());
    const char* cursor = text.data();
    int lineEnds = 0;
    for (;;) {
        const char* before = cursor;
        const QByteArray cmd = fetchGCodeLine(cursor, &lineEnds);
        if (cursor < before || cursor > end)
            std::abort();
        if (cmd.isEmpty())
            break;
        if (cursor == before || !cmd.endsWith('\n') || cmd.size() < 2)
            std::abort();
    }
    if (cursor != end || lineEnds > int(end - text.data()))
        std::abort();
    return 0;
}
