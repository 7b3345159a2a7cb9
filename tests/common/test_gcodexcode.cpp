/*
 * Builds binary input by hand, a 128-byte header followed by records with a length byte, and
 * checks the G-code text that processXCode makes of it. The converter also depends on a scale file
 * on disk, so the tests remove or write that file before they rely on a scale.
 */
#include "common/gcodexcode.h"
#include "common/utils.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QByteArray header()
{
    QByteArray h(128, '\0');
    h.replace(0, 5, "ZCode");
    return h;
}

// Writes the lowest byte first: 640, or 0x280, becomes 80 02 00 00. The unsigned cast keeps the
// shifts well defined for negative values.
void put32(QByteArray& b, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b += char((uint32_t(v) >> (8 * i)) & 0xFF);
}

// A record: its length byte counts the bytes after it.
QByteArray record(int type, const QByteArray& body)
{
    QByteArray r;
    // The type byte counts, the length byte does not: a move with two values has a body of 2 + 8
    // bytes and a length of 11.
    r += char(body.size() + 1);
    r += char(type);
    r += body;
    return r;
}

// The mask tells which values follow, lowest bit first: 1 is X, 2 is Y, 4 is Z, 8 is E and 0x20 is
// the fan.
QByteArray move(int code, int mask, std::initializer_list<int32_t> values)
{
    QByteArray b;
    b += char(code);
    b += char(mask);
    for (int32_t v : values)
        put32(b, v);
    return record(1, b);
}

const QByteArray kFinish = "G1X0F5000 ;finishing move\r\n";

struct XCase
{
    const char* name;
    QByteArray records;
    QByteArray expected;
};

TEST(XCode, Conversion)
{
    QFile::remove(xcodeScaleFilePath());
    QByteArray feed;
    put32(feed, 3000);
    QByteArray home;
    home += char(0x0B); // X, Y and E
    put32(home, 1);
    put32(home, 2);
    put32(home, 2400);
    QByteArray truncated = move(0, 3, {640, 1280});
    truncated.chop(2);
    // The size is given because the first byte is zero, where a plain string would end.
    QByteArray shortBody = record(1, QByteArray("\x00\x03", 2)); // says X and Y, carries neither
    // X and Y have 640 units to the millimetre, Z 800 and E 1200. A broken record ends the
    // conversion, so a good move after it is not written, but the finishing move still is.
    const XCase cases[] = {
        {"header alone", {}, kFinish},
        {"move and same code", move(0, 3, {640, 1280}) + move(0, 3, {6400, 0}),
            ";segType:Perimeter\r\nG1X1.000Y2.000\r\nG1X10.000Y0.000\r\n" + kFinish},
        {"code 200 writes no comment", move(200, 1, {640}) + move(0, 1, {640}),
            "G1X1.000\r\n;segType:Perimeter\r\nG1X1.000\r\n" + kFinish},
        {"z and e scales", move(3, 0x0C, {800, 1200}), ";segType:Infill\r\nG1Z1.000E1.000\r\n" + kFinish},
        {"negative x writes no move", move(10, 0x21, {-5, 128}), ";segType:Raft\r\nM106S128\r\n" + kFinish},
        {"fan only", move(0, 0x20, {255}), "M106S255\r\n" + kFinish},
        {"feed", record(2, feed), "G1F3000\r\n" + kFinish},
        {"home and set", record(4, home), "G28X0Y0\r\nG92E2.000\r\n" + kFinish},
        {"unknown type", record(9, "abc"), kFinish},
        {"skirt codes", move(21, 1, {0}), ";segType:Skirt\r\nG1X0.000\r\n" + kFinish},
        {"record past the end", move(0, 1, {640}) + truncated, ";segType:Perimeter\r\nG1X1.000\r\n" + kFinish},
        {"values past the record", shortBody + move(0, 1, {640}), kFinish},
        {"negative length", QByteArray(1, char(-3)) + move(0, 1, {640}), kFinish},
    };
    for (const XCase& c : cases)
        EXPECT_EQ(processXCode(header() + c.records), c.expected) << c.name;
}

TEST(XCode, OtherBytesAndScaleFile)
{
    EXPECT_EQ(processXCode("G1 X1\r\n"), "G1 X1\r\n");
    EXPECT_EQ(processXCode(""), "");

    // 200 percent halves the 1200 units of E, so 600 gives 1.000.
    fileWrite(xcodeScaleFilePath(), "200\n");
    EXPECT_EQ(processXCode(header() + move(3, 8, {600})), ";segType:Infill\r\nG1E1.000\r\n" + kFinish);
    fileWrite(xcodeScaleFilePath(), "5"); // out of range: 100
    EXPECT_EQ(processXCode(header() + move(3, 8, {1200})), ";segType:Infill\r\nG1E1.000\r\n" + kFinish);
    QFile::remove(xcodeScaleFilePath());
}

} // namespace
