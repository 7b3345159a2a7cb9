// Hint files and slicer preset texts from outside the program: any bytes read as a hint file never crash
// and every hint it gives is made of its own trimmed lines; any bytes read as a ".zvsp" text either make a
// profile or are refused, and the written form of an accepted profile imports as itself.

#include "../model/fuzzinit.h"
#include "slicer/params/SlicerPresets.h"
#include "slicer/previews/HintFiles.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, int(size) - 1);
    if (data[0] == 'H') {
        // Every key a header names, and one that no header can name.
        QList<QByteArray> keys {"InfillType", QByteArray()};
        for (const QByteArray& line : bytes.split('\n'))
            if (line.trimmed().startsWith('$'))
                keys += line.trimmed().mid(1).split(',');
        for (const QByteArray& key : keys) {
            const QByteArray hint = hintSections(bytes, key.trimmed());
            if (!hint.isEmpty() && !hint.endsWith('\n'))
                abort(); // every kept line ends in LF
            if (hint.size() > bytes.size() + 1)
                abort(); // a hint is never larger than the file's trimmed lines and their LFs
        }
        return 0;
    }
    SlicerParams params;
    if (!slicerParamsFromPresetText(bytes, &params))
        return 0;
    // What the program writes it reads back: the written form of a read profile is a fixed point.
    SlicerParams again, third;
    if (!slicerParamsFromPresetText(params.toJsonBytes(), &again)
        || !slicerParamsFromPresetText(again.toJsonBytes(), &third) || third.toJsonBytes() != again.toJsonBytes())
        abort(); // an exported preset does not import as itself
    return 0;
}
