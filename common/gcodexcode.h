#pragma once
// Conversion of a G-code program stored as binary move records (a 128-byte header starting with
// "ZCode", then length-prefixed records) into G-code text with ";segType:" comments. Bytes without the
// signature come back unchanged. The walk never reads past the input: a record that would end beyond
// it, or one with a negative length, ends the conversion, which still closes with the finishing move.

#include <QByteArray>
#include <QString>

// Extruder scale file, read for the E factor: a whole number 10..1000 (100 otherwise).
QString xcodeScaleFilePath(); // appDataPath() + "escale"

QByteArray processXCode(const QByteArray& bytes);
