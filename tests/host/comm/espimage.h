#pragma once
// ESP8266 application images for the tests, laid out as the SDK's tools write them (see host/comm/esp8266image.h).

#include <QByteArray>
#include <QList>

#include <cstdint>

namespace esptest {

struct Segment
{
    uint32_t address;
    QByteArray data;
};

// Bytes that differ from their neighbours and from one seed to the next.
inline QByteArray fill(int size, int seed)
{
    QByteArray out(size, '\0');
    uint32_t x = 2463534242u + uint32_t(seed) * 97u;
    for (int i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        out[i] = char(x);
    }
    return out;
}

inline void putLe32(QByteArray& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += char(v >> (8 * i));
}

// Header, segments, zero padding and the checksum byte; sizeFreq 0x40 is a 4 MB flash at 40 MHz.
inline QByteArray makeImage(const QList<Segment>& segments, uint32_t entry = 0x40100004, uint8_t sizeFreq = 0x40)
{
    QByteArray out;
    out += char(0xE9);
    out += char(segments.size());
    out += char(0); // QIO
    out += char(sizeFreq);
    putLe32(out, entry);
    uint8_t sum = 0xEF;
    for (const Segment& s : segments) {
        putLe32(out, s.address);
        putLe32(out, uint32_t(s.data.size()));
        out += s.data;
        for (char c : s.data)
            sum ^= uint8_t(c);
    }
    out += QByteArray(15 - out.size() % 16, '\0');
    out += char(sum);
    return out;
}

// A module firmware as the SDK ships it: the image the boot loader starts (code for the instruction RAM and data
// for the data RAM) and, from flash offset 0x10000, the code that runs from flash, 0xFF between. 200,000 bytes in
// all: 196 blocks of 1 KB for the boot loader.
inline QByteArray moduleFirmware()
{
    QByteArray out = makeImage({{0x40100000, fill(28000, 1)}, {0x3FFE8000, fill(2000, 2)}, {0x3FFE87D0, fill(400, 3)}});
    out += QByteArray(0x10000 - out.size(), char(0xFF));
    out += fill(200000 - out.size(), 4);
    return out;
}

} // namespace esptest
