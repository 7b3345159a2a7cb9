#pragma once
// Firmware containers for the tests: built clear, checksummed and scrambled as the firmware server does.

#include "common/checksum.h"
#include "host/comm/FWUpdater.h"

#include <QByteArray>

#include <array>

namespace fwtest {

inline void putInt32(QByteArray& bytes, int offset, qint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = char(quint32(value) >> (8 * i));
}

// A container holding the four sections one after another from offset 512; sections[k] may be empty.
inline QByteArray makeContainer(const std::array<QByteArray, 4>& sections)
{
    QByteArray file(FWUpdater::kHeaderSize, '\0');
    for (int i = 0; i < 68; ++i)
        file[i] = char(0xA0 + i); // header bytes the host does not read are covered all the same
    int at = FWUpdater::kHeaderSize;
    for (int k = 0; k < 4; ++k) {
        putInt32(file, 68 + 8 * k, at);
        putInt32(file, 72 + 8 * k, sections[k].size());
        file += sections[k];
        at += sections[k].size();
    }
    const quint32 crc = crc32(file);
    for (int i = 0; i < 4; ++i)
        file += char(crc >> (8 * i));
    FWUpdater::unscramble(file, at - FWUpdater::kHeaderSize);
    return file;
}

// Bytes that tell positions apart.
inline QByteArray pattern(int length, int seed)
{
    QByteArray out(length, '\0');
    for (int i = 0; i < length; ++i)
        out[i] = char((i * 7 + seed * 31 + (i >> 8)) & 0xFF);
    return out;
}

} // namespace fwtest
