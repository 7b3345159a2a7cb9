// Arbitrary bytes through the preview's slicer feed, cut into chunks where the input says, then every query
// over the result: no crash, no hang, no unbounded memory.

#include "slicer/viewer/GCodeDrawer.h"

#include <QCoreApplication>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static int n = *argc;
    static QCoreApplication app(n, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static GCodeDrawer d("fuzz");
    if (size < 1)
        return 0;
    // The first byte: acceleration on or off and the second head's parking place.
    AccelSettings accel;
    accel.enabled = data[0] & 1;
    d.document().sim.parkingX[1] = float(data[0] >> 1);
    const QByteArray all(reinterpret_cast<const char*>(data + 1), int(size - 1));
    try {
        d.slicerStart(accel, [] {});
        // A 0x01 byte ends a chunk, as a finished layer would.
        int tag = 0;
        for (const QByteArray& chunk : all.split('\x01')) {
            d.document().append_tsafe(chunk, tag++);
            d.slicerWorker();
        }
        d.slicerEOF();
        while (d.slicerIncomplete())
            d.slicerWorker();
        d.slicerFinish();
    } catch (const QString&) {
        return 0; // texture memory refusing an absurd block is a clean error
    }
    const int layers = d.layerCount();
    for (int l = -1; l <= layers; ++l) {
        LayerInfo info;
        d.layerInfo(l, info);
        int first, last;
        d.layerLineRange(l, first, last);
    }
    const int lines = d.lineCount();
    for (int line : {-1, 0, 1, lines / 2, lines - 1, lines, lines + 5}) {
        d.headInfoAtLine(line);
        d.timeAtLine(line);
        d.layerAtLine(line);
        QByteArray text = d.textAtLine(line, 3, 3);
        applyGCodeSyntaxHighlight(text);
        d.lineToStateIndex(line);
        d.stateToLineIndex(line);
    }
    d.statistics(false, "PLA=20;x");
    return 0;
}
