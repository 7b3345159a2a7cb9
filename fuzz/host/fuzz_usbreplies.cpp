// The USB printer's reply rules on arbitrary bytes, cut into arbitrary reads: the lines found must not depend
// on where the reads were cut (while no line outgrows the tail limit), hold no line feed, and every match must
// carry what its rule promises.
#include "host/comm/usbreplies.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the read size, the rest is what the printer sent.
    const int step = 1 + data[0] % 17;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
    cReplyLines whole, pieces;
    const QVector<QString> once = whole.take(bytes);
    QVector<QString> split;
    for (int i = 0; i < bytes.size(); i += step)
        split += pieces.take(bytes.mid(i, step));
    if (bytes.size() < cReplyLines::kMaxTail && (once != split || whole.tail() != pieces.tail()))
        std::abort();
    for (const QString& line : once) {
        if (line.isEmpty() || line.contains('\n') || line.contains(QChar(0)))
            std::abort();
        const ReplyMatch m = matchReplyLine(line);
        if (m.rule < 0 || m.rule > 7)
            std::abort();
        for (int n : m.n) {
            if (n < 0)
                std::abort();
        }
        if (m.rule != 5 && m.rule != 7 && !m.text.isEmpty())
            std::abort();
        if (m.rule == 5 && !line.endsWith(m.text))
            std::abort();
    }
    return 0;
}
