#pragma once
// The simulated machine state after one G-code line, and a stream of them (one per simulated line).

#include <QString>
#include <QVector>

#include <cstdint>

struct GCodeState
{
    float x = 0, y = 0, z = 0; // head position, mm
    float e = 0; // extruder position, mm of filament
    float f = 0; // feed rate, mm/min
    float time = 0; // seconds since the last reset
    int32_t line = -1; // -1 after a reset, +1 for every line terminator read
    uint8_t segType = 0; // SegType named by the last type comment
    uint8_t fan = 0; // 0..255
    uint8_t tool = 0; // selected head
    uint8_t spare = 0;
    // Document-wide byte offset of the terminator of the last line read (64-bit: documents may exceed
    // 2 GiB). Kept last so that the record packs into 40 bytes.
    int64_t textPos = 0;

    QString dump() const; // "%8d %8.3f %8.3f %8.3f %8.0f %8.3f" of line, x, y, z, f, e
};

using GCodeStream = QVector<GCodeState>;
