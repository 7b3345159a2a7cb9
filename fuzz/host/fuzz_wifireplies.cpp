// A network printer's reply reading on arbitrary bytes cut into arbitrary reads: the lines hold no line feed,
// a state row has nine or twelve fields (and a twelve-field row also holds a nine-field one), the stick's
// files are never empty and never hold the list's separator, and a file cut into blocks is put back whole.
#include "host/comm/usbreplies.h"
#include "host/comm/wifireplies.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The first byte picks the read size, the second the upload's block size; the rest is what came in.
    const int step = 1 + data[0] % 29;
    const int blockSize = data[1];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 2), int(size - 2));
    cReplyLines reader;
    for (int i = 0; i < bytes.size(); i += step) {
        for (const QByteArray& line : reader.takeBytes(bytes.mid(i, step))) {
            if (line.isEmpty() || line.contains('\n') || line.contains('\0'))
                std::abort();
            const WifiStateRow row = readStateRow(line);
            if (row.fields != 0 && row.fields != 9 && row.fields != 12)
                std::abort();
            int nine[12];
            if (row.fields == 12 && !findStateRow(line, 9, nine))
                std::abort();
            for (int f = row.fields; f < 12; ++f)
                if (row.v[f] != 0)
                    std::abort();
            for (const QString& file : stickListFiles(QString::fromUtf8(line)))
                if (file.isEmpty() || file.contains(','))
                    std::abort();
        }
    }

    cBuffer upload;
    upload.mData = bytes;
    upload.mBlockSize = blockSize;
    QByteArray back;
    for (int blocks = 0; upload.nextBlockSize() > 0; ++blocks) {
        if (blocks > bytes.size())
            std::abort();
        back += upload.nextBlock();
    }
    if (back != bytes || (!bytes.isEmpty() && !upload.mEnd))
        std::abort();
    return 0;
}
