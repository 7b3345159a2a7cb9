/*
 * Turns a binary job that starts with "ZCode" into G-code text and hands other input back
 * unchanged. The walk starts at byte 128 and goes from record to record: a length byte, a type
 * byte, then flags and 32-bit values that are scaled to mm or written as integers. A damaged
 * record ends the walk, but the text built so far and the finishing move are still returned.
 */
#include "common/gcodexcode.h"

#include "common/commonlog.h"
#include "common/strnum.h"
#include "common/utils.h"
#include "common/values.h"

#include <cstring>

namespace {

const char* pathCodeName(int code)
{
    switch (code) {
    case 0:
        return "Perimeter";
    case 1:
    case 14:
    case 15:
    case 18:
        return "HShell";
    case 2:
    case 17:
    case 19:
        return "Loop";
    case 3:
        return "Infill";
    case 4:
    case 5:
    case 9:
    case 13:
        return "Support";
    case 7:
        return "SoftSupport";
    case 10:
    case 11:
    case 12:
        return "Raft";
    default:
        return "Skirt"; // 6, 8, 16, 20..127
    }
}

// Builds the value low byte first, so neither the host's byte order nor the unaligned position of
// a record matters.
inline int32_t readInt32(const char* p)
{
    uint8_t b[4];
    std::memcpy(b, p, 4);
    return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

// Only logs: the caller writes the value all the same. E values pass through here too.
void reportRange(float mm, char axis)
{
    if (mm < -1 || mm > 150)
        qCDebug(lcCommon) << "processXCode: value out of range" << axis << mm;
}

} // namespace

QString xcodeScaleFilePath() { return appDataPath() + "escale"; }

QByteArray processXCode(const QByteArray& bytes)
{
    if (!bytes.startsWith("ZCode"))
        return bytes;

    // Text that is not a number reads as 0, which falls outside 10..1000 and becomes 100.
    int s = fileRead(xcodeScaleFilePath(), false).trimmed().toInt();
    if (s < 10 || s > 1000)
        s = 100;
    // Raw units to mm: an X of 6400 gives 10 mm. With s = 120 the E factor is 1.2 / 1200 = 0.001.
    const float factor[4] = {0.0015625f, 0.0015625f, 0.00125f, (float(s) / 100.0f) / 1200.0f};
    const char letters[4] = {'X', 'Y', 'Z', 'E'};

    QByteArray out;
    out.reserve(bytes.size() * 3);
    const char* d = bytes.constData();
    const int size = bytes.size();
    // No code byte equals -1, so the first move record counts as a change of code.
    int lastCode = -1;
    int at = 128;
    while (at < size) {
        const int n = int(static_cast<signed char>(d[at]));
        if (n < 0)
            break; // a negative length would walk backwards
        // The length byte does not count itself, so even n = 0 advances by one byte and the loop
        // ends.
        const int end = at + n + 1;
        if (end > size)
            break;
        const char* rec = d + at;
        const int recLen = n + 1;
        at = end;
        if (recLen < 2)
            continue;
        const int type = uint8_t(rec[1]);
        if (type == 1) {
            if (recLen < 4)
                continue;
            const int code = uint8_t(rec[2]);
            const int mask = uint8_t(rec[3]);
            const int count = countBits(mask & 0xF);
            // Mask 0x23 means X, Y and fan: 4 + 8 + 4 = 16 bytes.
            const int need = 4 + 4 * count + ((mask & 0x20) ? 4 : 0);
            if (need > recLen)
                break; // the values would run past the record: damaged input
            const char* values = rec + 4;
            if (count > 0) {
                if (code != lastCode) {
                    if (code < 128)
                        out += QByteArray(";segType:") + pathCodeName(code) + "\r\n";
                    if (code >= 20 && code < 128) // codes without a kind of their own
                        qCDebug(lcCommon) << "processXCode: path code" << code << "written as Skirt";
                    // Also set for codes from 128 up, which write no comment: 3, 200, 3 names
                    // Infill twice.
                    lastCode = code;
                }
                // A negative first value, whichever axis it belongs to, drops the whole move.
                if (readInt32(values) >= 0) {
                    out += "G1";
                    // Values are packed without gaps, so k counts those present: with mask 5, Z is
                    // value 1.
                    int k = 0;
                    for (int b = 0; b < 4; ++b) {
                        if (!((mask >> b) & 1))
                            continue;
                        float mm = float(readInt32(values + 4 * k)) * factor[b];
                        reportRange(mm, letters[b]);
                        out += letters[b];
                        appendFloat3(out, mm);
                        ++k;
                    }
                    out += "\r\n";
                }
            }
            if (mask & 0x20) {
                // The fan value follows the move values, whether or not the move was written.
                out += "M106S";
                appendInt(out, readInt32(values + 4 * count));
                out += "\r\n";
            }
        } else if (type == 2) {
            if (recLen < 6)
                break;
            out += "G1F";
            appendInt(out, readInt32(rec + 2));
            out += "\r\n";
        } else if (type == 4) {
            if (recLen < 3)
                break;
            const int mask = uint8_t(rec[2]);
            const int count = countBits(mask & 7);
            // Homing values are never read, but they shift E: mask 9 puts it at byte 7.
            const int need = 3 + 4 * count + ((mask & 8) ? 4 : 0);
            if (need > recLen)
                break;
            if (mask & 7) {
                out += "G28";
                for (int b = 0; b < 3; ++b)
                    if ((mask >> b) & 1) {
                        out += letters[b];
                        out += '0';
                    }
                out += "\r\n";
            }
            if (mask & 8) {
                out += "G92E";
                appendFloat3(out, float(readInt32(rec + 3 + 4 * count)) * factor[3]);
                out += "\r\n";
            }
        } else {
            qCDebug(lcCommon) << "processXCode: record of unknown type" << type;
        }
    }
    out += "G1X0F5000 ;finishing move\r\n";
    return out;
}
