/*
 * Checks the developer dumps by drawing shapes into a VectorLogger, saving them to the dump folder
 * and decoding the raw bytes again. The fixture turns a global switch on before a case and off
 * after it, since saving depends on that switch. The text dumps are compared as exact strings, and
 * the last case turns the switch off midway to show that nothing more is written.
 */
#include "common/utils.h"
#include "slicer/engine/DebugDumps.h"
#include "slicer/geometry/PolyLines.h"
#include "slicer/polygon/PolySimplify.h"
#include "slicer/polygon/ThinWall.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// A file that can't be opened gives the same empty array as an empty file, so an empty result
// doesn't prove that the file exists.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A record is 20 bytes: four 32-bit floats, then a 32-bit colour. Nothing checks the range here,
// so callers assert the size of the array first.
VectorLogRecord recordAt(const QByteArray& bytes, int i)
{
    const char* p = bytes.constData() + 20 * i;
    VectorLogRecord r;
    float* f[4] = {&r.x1, &r.y1, &r.x2, &r.y2};
    for (int k = 0; k < 4; ++k) {
        // The float's bits are read as an integer to fix the byte order on any host, then copied
        // unchanged.
        const quint32 bits = qFromLittleEndian<quint32>(p + 4 * k);
        std::memcpy(f[k], &bits, 4);
    }
    r.colour = qFromLittleEndian<qint32>(p + 16);
    return r;
}

// Each case switches the developer dumps on for itself only.
class DebugDumps : public ::testing::Test
{
protected:
    void SetUp() override { setDebugDumpsEnabled(true); }
    void TearDown() override { setDebugDumpsEnabled(false); }
};

TEST_F(DebugDumps, CircleIsSixteenLittleEndianRecords)
{
    VectorLogger log;
    log.draw(V2f(1, 2), 0.5f, -1);
    ASSERT_EQ(log.records.count(), 16);
    const QString path = debugDumpFolder() + "circle.vlv";
    log.save(path);
    const QByteArray bytes = readAll(path);
    ASSERT_EQ(bytes.size(), 16 * 20);
    const VectorLogRecord first = recordAt(bytes, 0);
    EXPECT_FLOAT_EQ(first.x1, 1);
    // The circle starts straight above its centre: 2 + 0.5 = 2.5. The last record must end there
    // too, which closes it.
    EXPECT_FLOAT_EQ(first.y1, 2.5f);
    EXPECT_EQ(first.colour, 7); // the default colour
    const VectorLogRecord last = recordAt(bytes, 15);
    EXPECT_NEAR(last.x2, 1, 1e-5);
    EXPECT_NEAR(last.y2, 2.5f, 1e-5);
    EXPECT_EQ(recordAt(bytes, 1).x1, first.x2); // each from the earlier point to the later

    VectorLogger empty;
    empty.save(path);
    EXPECT_TRUE(readAll(path).isEmpty());
}

TEST_F(DebugDumps, PolylineBandAndColours)
{
    PolyLine pl;
    pl.p = {V2f(0, 0), V2f(10, 0)};
    VectorLogger log;
    log.draw(pl, 0.4f, 3);
    // two circles, two edges, four arrow strokes
    ASSERT_EQ(log.records.count(), 16 + 16 + 2 + 4);
    // Records 0 to 31 are the two circles, so 32 is the first edge.
    EXPECT_EQ(log.records[32].colour, 3);
    EXPECT_FLOAT_EQ(log.records[32].y1, 0.4f);
    pl.w = {1, 2};
    VectorLogger wide;
    wide.draw(pl, 0.4f, 3);
    EXPECT_EQ(wide.records[32].colour, 4); // edges of a band with widths
    // The offset scales with the point's width: 0.4 * 2 = 0.8 at the second point.
    EXPECT_FLOAT_EQ(wide.records[32].y2, 0.8f);

    PolyLines lines;
    lines.append(pl);
    lines.append(pl);
    const QString path = debugDumpFolder() + "lines.vlv";
    saveDebug(path, lines);
    const QByteArray bytes = readAll(path);
    ASSERT_EQ(bytes.size(), 2 * 38 * 20);
    EXPECT_EQ(recordAt(bytes, 0).colour, 1);
    // Each line takes 38 records, so the second line starts at record 38.
    EXPECT_EQ(recordAt(bytes, 38).colour, 2);
}

TEST_F(DebugDumps, TextLinesAreLocaleFreeAndSwitchedOff)
{
    OffsRec rec;
    rec.pt = V2f(1.5f, -2.25f);
    EXPECT_EQ(offsRecDumpLine(rec), "p:1.5000,-2.2500\r\n");
    LFPoint p;
    p.pt = V2f(1, 2);
    p.lineS = 3;
    p.index0 = 4;
    p.u = 5;
    EXPECT_EQ(lfPointDumpLine(p), "p:1.0000,2.0000,u:3.0000,y:4,lenSum:5.0000\r\n");

    const QString path = debugDumpFolder() + "note.txt";
    // Text saves append, so a file left by an earlier run would break the "ab" comparison.
    QFile::remove(path);
    saveDebug(path, QString("a"));
    saveDebug(path, QString("b"));
    EXPECT_EQ(readAll(path), "ab");
    setDebugDumpsEnabled(false);
    saveDebug(path, QString("c"));
    const QString off = debugDumpFolder() + "off.vlv";
    saveDebug(off, PolyLine());
    EXPECT_EQ(readAll(path), "ab");
    EXPECT_FALSE(QFile::exists(off));
    EXPECT_TRUE(debugDumpFolder().startsWith(appDataPath()));
}

} // namespace
