#include "common/checksum.h"

#include "common/utils.h"

#include <QtEndian>

#include <array>

namespace {

// Table of the reflected polynomial 0xEDB88320, built at compile time.
constexpr std::array<quint32, 256> makeCrcTable()
{
    std::array<quint32, 256> t {};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}

constexpr std::array<quint32, 256> crcTable = makeCrcTable();
static_assert(crcTable[1] == 0x77073096u && crcTable[255] == 0x2D02EF8Du, "CRC-32 table");

// Tables for eight bytes a step: sliceTables[k][b] is the register's change from byte b followed by k zero
// bytes. A large mesh's checksum took a tenth of a second one byte at a time.
constexpr std::array<std::array<quint32, 256>, 8> makeSliceTables()
{
    std::array<std::array<quint32, 256>, 8> t {};
    t[0] = makeCrcTable();
    for (int k = 1; k < 8; ++k)
        for (int i = 0; i < 256; ++i)
            t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
}

constexpr std::array<std::array<quint32, 256>, 8> sliceTables = makeSliceTables();

quint32 crcUpdate(quint32 reg, const void* data, int length)
{
    const auto* p = static_cast<const unsigned char*>(data);
    const auto& t = sliceTables;
    for (; length >= 8; p += 8, length -= 8) {
        const quint32 lo = qFromLittleEndian<quint32>(p) ^ reg;
        const quint32 hi = qFromLittleEndian<quint32>(p + 4);
        reg = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24]
            ^ t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
    }
    for (int i = 0; i < length; ++i)
        reg = (reg >> 8) ^ crcTable[(reg ^ p[i]) & 0xFF];
    return reg;
}

const char hexDigits[] = "0123456789abcdef";

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

quint32 crc32(const void* data, int length)
{
    if (length < 1)
        return 0;
    return ~crcUpdate(0xFFFFFFFFu, data, length);
}

quint32 crc32TableEntry(quint8 index) { return crcTable[index]; }

quint32 crc32(QByteArray bytes) { return crc32(bytes.constData(), bytes.size()); }

quint32 crc32(quint32& running, const void* data, int length)
{
    if (length < 1)
        return running;
    running = ~crcUpdate(~running, data, length);
    return running;
}

quint32 crc32(quint32& running, QByteArray bytes) { return crc32(running, bytes.constData(), bytes.size()); }

namespace {

// Polynomials over GF(2) modulo the CRC's, in the CRC's reflected bit order (x^0 is the top bit).
quint32 multiplyModP(quint32 a, quint32 b)
{
    quint32 product = 0;
    for (quint32 bit = 0x80000000u; bit != 0; bit >>= 1) {
        if (a & bit)
            product ^= b;
        b = (b & 1) ? (b >> 1) ^ 0xEDB88320u : b >> 1;
    }
    return product;
}

// x^(2^k) modulo the polynomial, k = 0..63.
std::array<quint32, 64> makePowersOfTwo()
{
    std::array<quint32, 64> t {};
    t[0] = 0x40000000u; // x^1
    for (int k = 1; k < 64; ++k)
        t[k] = multiplyModP(t[k - 1], t[k - 1]);
    return t;
}

} // namespace

quint32 crc32Combine(quint32 first, quint32 second, qint64 secondLength)
{
    if (secondLength <= 0)
        return first;
    static const std::array<quint32, 64> powers = makePowersOfTwo();
    // Appending n bytes multiplies A's register by x^(8n): the register of A then enters B's CRC as if B
    // had started from it, and the CRC is linear in its start.
    quint32 shift = 0x80000000u; // x^0
    quint64 bits = quint64(secondLength) * 8;
    for (int k = 0; bits != 0; bits >>= 1, ++k)
        if (bits & 1)
            shift = multiplyModP(powers[size_t(k)], shift);
    return multiplyModP(shift, first) ^ second;
}

quint32 bswap32(quint32 value)
{
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

QByteArray binToHex(const void* data, int length)
{
    if (length < 1)
        return {};
    const auto* p = static_cast<const unsigned char*>(data);
    QByteArray out(2 * length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i) {
        out[2 * i] = hexDigits[p[i] >> 4];
        out[2 * i + 1] = hexDigits[p[i] & 0xF];
    }
    return out;
}

QByteArray binToHex(const QByteArray& bytes) { return binToHex(bytes.constData(), bytes.size()); }

QByteArray hexToBin(const QByteArray& hex)
{
    if (hex.size() % 2 != 0)
        raiseError("hexToBin() input hex length is odd.");
    QByteArray out;
    out.reserve(hex.size() / 2);
    for (int i = 0; i < hex.size(); i += 2) {
        // Digits only: a general integer conversion would also take signs and blanks ("-1", " f").
        int hi = hexValue(hex[i]);
        int lo = hexValue(hex[i + 1]);
        if (hi < 0 || lo < 0)
            raiseError("hexToBin() invalid hex input");
        out.append(char(hi << 4 | lo));
    }
    return out;
}

QByteArray reverse(const QByteArray& bytes)
{
    QByteArray out(bytes.size(), Qt::Uninitialized);
    std::copy(bytes.crbegin(), bytes.crend(), out.begin());
    return out;
}

QString toHex(int value, int width) { return QString::number(quint32(value), 16).rightJustified(width, '0'); }

QString toHex(const void* data, int length)
{
    if (!data)
        return {};
    const auto* p = static_cast<const unsigned char*>(data);
    QString s = "[";
    for (int i = 0; i < length; ++i) {
        if (i > 0)
            s += ' ';
        s += toHex(p[i], 2);
    }
    return s + "]";
}
