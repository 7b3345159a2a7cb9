#include "host/comm/esp8266image.h"

namespace {

constexpr int kHeaderBytes = 8;
constexpr int kSegmentHeaderBytes = 8;

uint32_t le32(const QByteArray& bytes, int at)
{
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData() + at);
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

QString hex(uint32_t value, int digits) { return "0x" + QString::number(value, 16).rightJustified(digits, '0'); }

// The flash size of the header's high nibble, in bytes; 0 for a code the module does not know.
int flashBytes(uint8_t code)
{
    switch (code) {
    case 0x0:
        return 512 << 10;
    case 0x1:
        return 256 << 10;
    case 0x2:
        return 1 << 20;
    case 0x3:
    case 0x5: // 2 MB with a 1 MB map
        return 2 << 20;
    case 0x4:
    case 0x6: // 4 MB with a 1 MB map
        return 4 << 20;
    case 0x8:
        return 8 << 20;
    case 0x9:
        return 16 << 20;
    default:
        return 0;
    }
}

bool knownFrequency(uint8_t code) { return code == 0x0 || code == 0x1 || code == 0x2 || code == 0xF; }

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

bool checkEsp8266Image(const QByteArray& bytes, QString* error, Esp8266ImageInfo* info)
{
    Esp8266ImageInfo local;
    Esp8266ImageInfo& out = info ? *info : local;
    out = {};
    const int size = bytes.size();
    if (size == 0)
        return fail(error, "the file is empty");
    const auto byteAt = [&](int i) { return uint8_t(bytes[i]); };
    if (byteAt(0) != kEsp8266ImageMagic)
        return fail(error,
            QString("bad magic: the first byte is %1, an ESP8266 image begins with 0xe9").arg(hex(byteAt(0), 2)));
    if (size < kHeaderBytes)
        return fail(error, QString("cut short: %1 bytes, less than the 8-byte header").arg(size));
    const int segments = byteAt(1);
    const uint8_t mode = byteAt(2);
    const uint8_t sizeFreq = byteAt(3);
    out.entry = le32(bytes, 4);
    if (segments == 0 || segments > kEsp8266MaxSegments)
        return fail(error,
            QString("the header names %1 segments (1 to %2 make an image)").arg(segments).arg(kEsp8266MaxSegments));
    if (mode > 3)
        return fail(error, QString("unknown flash mode %1 in the header").arg(mode));
    out.flashBytes = flashBytes(sizeFreq >> 4);
    if (out.flashBytes == 0)
        return fail(error, QString("unknown flash size code %1 in the header").arg(sizeFreq >> 4));
    if (!knownFrequency(sizeFreq & 0xF))
        return fail(error, QString("unknown flash frequency code %1 in the header").arg(sizeFreq & 0xF));

    uint8_t sum = kEsp8266ChecksumSeed;
    int at = kHeaderBytes;
    for (int n = 1; n <= segments; ++n) {
        if (size - at < kSegmentHeaderBytes)
            return fail(error, QString("cut short: segment %1 of %2 has no whole header").arg(n).arg(segments));
        const uint32_t address = le32(bytes, at);
        const uint32_t length = le32(bytes, at + 4);
        at += kSegmentHeaderBytes;
        // Compared as 64-bit numbers: a length near 4 GB must not wrap past the check.
        if (qint64(length) > qint64(size - at))
            return fail(error,
                QString("segment %1 of %2 (load address %3, %4 bytes) runs past the end of the file")
                    .arg(n)
                    .arg(segments)
                    .arg(hex(address, 8))
                    .arg(length));
        for (const char *p = bytes.constData() + at, *end = p + length; p != end; ++p)
            sum ^= uint8_t(*p);
        at += int(length);
        ++out.segments;
    }
    // The checksum byte ends the 16-byte block the segments end in (a full block of padding when they end on one).
    const int checksumAt = (at & ~15) + 15;
    if (checksumAt >= size)
        return fail(error,
            QString("cut short: the checksum byte belongs at offset %1, the file has %2 bytes")
                .arg(checksumAt)
                .arg(size));
    out.imageBytes = checksumAt + 1;
    if (byteAt(checksumAt) != sum)
        return fail(error,
            QString("checksum mismatch: the image says %1, its segments give %2")
                .arg(hex(byteAt(checksumAt), 2))
                .arg(hex(sum, 2)));
    if (size > out.flashBytes)
        return fail(error,
            QString("the file has %1 bytes, more than the %2 KB flash its header names")
                .arg(size)
                .arg(out.flashBytes >> 10));
    return true;
}
