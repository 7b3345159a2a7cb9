#pragma once
// CRC-32 and hexadecimal text. The CRC is the standard one (zlib, PNG, Ethernet): it identifies meshes,
// project objects and downloaded texts; it does not guard against tampering.
//
// A running CRC always holds a finished value, so 0 stands for "no bytes yet" and feeding blocks one after
// another gives the CRC of their concatenation.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

quint32 crc32(const void* data, int length); // 0 for a length below 1
quint32 crc32(QByteArray bytes);
// Continues running over the block, stores the new value in running and returns it. A length below 1
// leaves the value unchanged.
quint32 crc32(quint32& running, const void* data, int length);
quint32 crc32(quint32& running, QByteArray bytes);
// The CRC of A followed by B from crc32(A), crc32(B) and B's length in bytes, without B's bytes: blocks
// checked apart (on several threads) give the CRC of the whole.
quint32 crc32Combine(quint32 first, quint32 second, qint64 secondLength);

// Entry i of the table that drives the CRC above (reflected polynomial 0xEDB88320): keys derived from it.
quint32 crc32TableEntry(quint8 index);

quint32 bswap32(quint32 value); // 0x11223344 gives 0x44332211

// Two lower-case digits per byte, high nibble first; empty for a length below 1.
QByteArray binToHex(const void* data, int length);
QByteArray binToHex(const QByteArray& bytes);
// Reads hexadecimal text of either case back into bytes. Raises "hexToBin() input hex length is odd." or
// "hexToBin() invalid hex input" through raiseError.
QByteArray hexToBin(const QByteArray& hex);

QByteArray reverse(const QByteArray& bytes); // the bytes in reverse order

// The value taken as unsigned 32-bit, lower-case hexadecimal padded with "0" to width, never cut.
QString toHex(int value, int width);
// "[01 fe]": each byte as two digits, separated by blanks; "[]" for a length below 1, "" for a null pointer.
QString toHex(const void* data, int length);
