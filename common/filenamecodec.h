#pragma once
// File names are bytes on Linux, and a name that is not valid UTF-8 (an old Latin-1 name, say) must
// still open: Qt's UTF-8 codec turns each bad byte into U+FFFD, so such a name can neither be opened
// nor written. The codec installed here reads UTF-8 and keeps every byte of an invalid sequence as the
// lone surrogate U+DC80 + (byte - 0x80), which it writes back as that byte: decoding and encoding a
// name give the same bytes, and valid names read as before.

#include <QByteArray>
#include <QString>

// Makes the codec the locale's for the whole process, so QCoreApplication::arguments(),
// QFile::decodeName and QFile::encodeName are lossless. For programs that run in a UTF-8 (or C)
// locale, such as the command-line slicer; call it before reading the arguments.
void installLosslessFileNameCodec();

// The codec's two directions, also without installing it.
QString decodeFileNameBytes(const QByteArray& bytes);
QByteArray encodeFileNameBytes(const QString& name);
