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

// The module's memories that the boot loader copies segments into.
struct Region
{
    uint32_t begin, end; // end exclusive
    const char* name;
};
constexpr Region kInstructionRam {0x40100000u, 0x40108000u, "instruction RAM"};
constexpr Region kDataRam {0x3FFE8000u, 0x40000000u, "data RAM"};
constexpr Region kFlashMapped {0x40200000u, 0x40300000u, "flash-mapped region"};

bool inside(const Region& r, uint32_t address, uint32_t length)
{
    // 64-bit: an address near the top with a long length must not wrap into a region.
    return address >= r.begin && qint64(address) + qint64(length) <= qint64(r.end);
}

QString segmentName(int n, int segments, uint32_t address, uint32_t length)
{
    return QString("segment %1 of %2 (load address %3, %4 bytes)")
        .arg(n)
        .arg(segments)
        .arg(hex(address, 8))
        .arg(length);
}

QString regionText(const Region& r)
{
    return QString("%1 %2 to %3").arg(r.name, hex(r.begin, 8), hex(r.end, 8));
}

// Where the boot loader puts a segment: a region it lies in whole, else why not.
bool placeSegment(
    int n, int segments, uint32_t address, uint32_t length, const Region** region, QString* error)
{
    for (const Region* r : {&kInstructionRam, &kDataRam}) {
        if (inside(*r, address, length)) {
            *region = r;
            return true;
        }
    }
    const QString segment = segmentName(n, segments, address, length);
    // This format's code for the flash is the second part, at its own offset: a segment the boot loader would
    // copy there is no image for this module (an image of another chip of the family, or of the later format).
    if (address >= kFlashMapped.begin && address < kFlashMapped.end)
        return fail(error,
            segment + " lies in the " + regionText(kFlashMapped)
                + ", which the boot loader does not load from this image format");
    for (const Region* r : {&kInstructionRam, &kDataRam}) {
        if (address >= r->begin && address < r->end)
            return fail(error,
                segment + " runs past the end of the " + QString(r->name) + " (" + regionText(*r) + ")");
    }
    return fail(error,
        segment + " does not lie in the module's memory (" + regionText(kInstructionRam) + ", "
            + regionText(kDataRam) + ")");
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
    bool entryLoaded = false;
    QString placeError;
    for (int n = 1; n <= segments; ++n) {
        if (size - at < kSegmentHeaderBytes)
            return fail(error, QString("cut short: segment %1 of %2 has no whole header").arg(n).arg(segments));
        const uint32_t address = le32(bytes, at);
        const uint32_t length = le32(bytes, at + 4);
        at += kSegmentHeaderBytes;
        // Compared as 64-bit numbers: a length near 4 GB must not wrap past the check.
        if (qint64(length) > qint64(size - at))
            return fail(error, segmentName(n, segments, address, length) + " runs past the end of the file");
        for (const char *p = bytes.constData() + at, *end = p + length; p != end; ++p)
            sum ^= uint8_t(*p);
        at += int(length);
        ++out.segments;
        // Judged after the whole file has been read: a damaged or cut file is told as such first.
        const Region* region = nullptr;
        if (placeError.isEmpty() && placeSegment(n, segments, address, length, &region, &placeError)
            && region == &kInstructionRam && out.entry >= address && qint64(out.entry) < qint64(address) + length)
            entryLoaded = true;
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
    if (!placeError.isEmpty())
        return fail(error, placeError);
    if (!entryLoaded)
        return fail(error,
            QString("the entry point %1 lies in no segment loaded into the module's instruction RAM")
                .arg(hex(out.entry, 8)));
    return true;
}
