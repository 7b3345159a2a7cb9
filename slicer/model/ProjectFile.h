#pragma once
// The project image: the ".zvprj" file, the undo snapshot and the scene handed to the previews.
// A Qt data stream of version 14 (Qt 5.1), little-endian, single-precision floats, no header beyond
// its signature and no compression.
//
//   uint32 signature          0xEEDAED98 + version; version 3 is written, 0 to 3 are read
//   int32 N, N objects        name (QString), matrix (16 floats), selected, hidden (bytes),
//                             colour, selection colour (uint32, from version 2), tool head (int32,
//                             version 3), mesh reference (uint32: 0 = a mesh record follows, else
//                             the key of a mesh stored earlier or cached), [mesh record], reserved 0
//   int32 M, M bar records    130 bytes each (28 in version 0: the end points and thickness)
//   int32 K, K owner indices  index of each bar's owner in this image, -1 for none (not in
//                             versions 0 and 2)
//   uint32 E, E map entries   QByteArray key and value, greatest key first (not in version 0)

#include <QDataStream>

class SupportBar;

constexpr quint32 projectSignature = 0xEEDAED9B; // version 3
constexpr quint32 projectSignatureBase = 0xEEDAED98; // version 0

// Version 14, little-endian, single precision.
void initDataStream(QDataStream& s);

// The 130-byte bar record: a, b, thickness, footQuad, headQuad, footContact, headContact,
// tipLength. Reading sets only these fields.
QDataStream& operator<<(QDataStream& s, const SupportBar& bar);
QDataStream& operator>>(QDataStream& s, SupportBar& bar);
