#pragma once
// Helpers of the G-code preview tests: G-code text made here, a feed of chunks driven by hand, and the
// packed words of a drawer read back from its texture memory.

#include "slicer/viewer/GCodeDrawer.h"

#include <QByteArray>
#include <QStringList>

#include <vector>

// The statistics text as the view draws it, its rows joined by " | ", without the finish time (it follows the
// clock).
inline QString statisticsWithoutTheClock(
    const GCodeDrawer& d, const QString& prices = "PLA=1", const QString& languageId = QString())
{
    QStringList rows;
    for (const QString& row : d.statistics(false, prices, languageId).split("\r\n"))
        if (!row.startsWith("Finish"))
            rows << row;
    return rows.join(" | ");
}

// What the queries of the G-code screen answer, as one text: counts, layers, the box, the head, the time and text
// at a line, and the statistics. An emptied drawer answers as a fresh one.
inline std::string queryAnswers(GCodeDrawer& d)
{
    int first = 0, last = 0;
    const bool range = d.layerLineRange(0, first, last);
    float box[6];
    const bool printed = d.bounds(box);
    return QString("states %1, lines %2, end %3 s, layers %4, layer 0 %5..%6 %7, box %8 from %9, head %10, "
                   "time at 3: %11 s, text at 0: [%12]\n%13")
        .arg(d.stateCount())
        .arg(d.lineCount())
        .arg(double(d.endTime()))
        .arg(d.layerCount())
        .arg(first)
        .arg(last)
        .arg(range)
        .arg(printed)
        .arg(double(box[0]))
        .arg(d.currentToolHead())
        .arg(double(d.timeAtLine(3)))
        .arg(QString::fromUtf8(d.textAtLine(0, 1, 1)))
        .arg(statisticsWithoutTheClock(d))
        .toStdString();
}

// Feeds the chunks through the slicer feed on the calling thread, one worker pass per chunk, then finishes.
inline void feedChunks(GCodeDrawer& d, const QList<QByteArray>& chunks, AccelSettings accel = AccelSettings())
{
    d.slicerStart(accel, [] {});
    int tag = 0;
    for (const QByteArray& c : chunks) {
        d.slicerWorker();
        d.document().append_tsafe(c, tag++);
    }
    d.slicerEOF();
    while (d.slicerIncomplete())
        d.slicerWorker();
    d.slicerFinish();
}

// A print of square loops: layers of the given height, loops per layer, one line per corner; with two
// heads, a tool change at every layer.
inline QByteArray squarePrint(int layers, int loops, bool twoHeads = false)
{
    QByteArray t = "G21\nG90\nM82\nG92 E0\n";
    float e = 0;
    for (int l = 0; l < layers; ++l) {
        if (twoHeads)
            t += l % 2 ? "T1\n" : "T0\n";
        t += "G1 Z" + QByteArray::number(0.2 * (l + 1), 'f', 2) + " F600\n";
        for (int k = 0; k < loops; ++k) {
            const float s = 10 + (k % 40) * 0.5f;
            t += "G0 X" + QByteArray::number(100 - s, 'f', 3) + " Y" + QByteArray::number(100 - s, 'f', 3) + " F6000\n";
            const float cx[4] = {100 + s, 100 + s, 100 - s, 100 - s};
            const float cy[4] = {100 - s, 100 + s, 100 + s, 100 - s};
            for (int c = 0; c < 4; ++c) {
                e += s * 0.066f;
                t += "G1 X" + QByteArray::number(cx[c], 'f', 3) + " Y" + QByteArray::number(cy[c], 'f', 3) + " E"
                    + QByteArray::number(e, 'f', 5) + (c == 0 ? " F1800\n" : "\n");
            }
        }
    }
    return t;
}

// Layers of square loops, each layer a chunk of its own (as the slicer hands them over): with 4,200 loops a
// layer holds 21,000 moves, more than one draw call takes.
inline QList<QByteArray> layerChunks(int layers, int loops)
{
    const QList<QByteArray> lines = squarePrint(layers, loops).split('\n');
    QList<QByteArray> chunks {QByteArray()};
    for (const QByteArray& line : lines) {
        if (line.startsWith("G1 Z") && chunks.last().contains("G1 X"))
            chunks << QByteArray();
        if (!line.isEmpty())
            chunks.last() += line + '\n';
    }
    return chunks;
}

// Per block: its move count and its packed move words (4 values per record), in document order.
struct PackedBlock
{
    int moves = 0;
    std::vector<unsigned short> words;
    float extent[3] = {};
    float origin[3] = {};
};

inline std::vector<PackedBlock> packedBlocks(GCodeDrawer& d)
{
    std::vector<PackedBlock> out;
    d.forEachBlock([&](const VTSegBlock& b) {
        PackedBlock p;
        // A block's fields belong to its packing thread until the flag is up.
        if (b.packed.load(std::memory_order_acquire)) {
            p.moves = b.moveCount;
            std::copy(b.extent, b.extent + 3, p.extent);
            std::copy(b.origin, b.origin + 3, p.origin);
            const quint16* base = d.textureMemory().stagingOf(b.run.block) + size_t(b.run.offset) * 4;
            p.words.assign(base, base + size_t(b.moveCount + 1) * 4);
        }
        out.push_back(std::move(p));
    });
    return out;
}
