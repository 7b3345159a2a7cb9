#include "meshfixtures.h"

#include "common/utils.h"
#include "slicer/model/meshimport.h"
#include "tests/testutil.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

QByteArray encoded(const QImage& img, const char* format = "PNG")
{
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    img.save(&b, format);
    return out;
}

QByteArray picture(int w, int h, QRgb colour)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return encoded(img);
}

Faces relief(const QByteArray& data)
{
    Faces m;
    importHeightMap(m, data);
    return m;
}

void appendBigEndian(QByteArray& out, quint32 v)
{
    char be[4];
    qToBigEndian(v, be);
    out.append(be, 4);
}

// A PNG chunk: the length of its data, then type and data, then the CRC of type and data.
void appendChunk(QByteArray& png, const QByteArray& typeAndData)
{
    appendBigEndian(png, quint32(typeAndData.size() - 4));
    png += typeAndData;
    appendBigEndian(png, crc32(typeAndData));
}

// A PNG whose header announces w x h pixels, followed by a few bytes of image data.
QByteArray pngHeaderOnly(quint32 w, quint32 h)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr("IHDR");
    appendBigEndian(ihdr, w);
    appendBigEndian(ihdr, h);
    ihdr.append("\x08\x02\x00\x00\x00", 5);
    appendChunk(png, ihdr);
    appendChunk(png, QByteArray("IDAT") + QByteArray::fromHex("789c636000000002000180"));
    png.append("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    return png;
}

} // namespace

TEST(HeightMap, TwoByTwoWhite)
{
    const Faces m = relief(picture(2, 2, qRgb(255, 255, 255)));
    ASSERT_EQ(m.faces.size(), 12);
    const TarnAABBox3 b = m.calcAABB();
    EXPECT_EQ(b, TarnAABBox3(V3f(0, 0, 0), V3f(0.125f, 7.96875f, 0.125f)));
    // Every face of the block points inwards; importFile turns the whole relief outwards.
    Faces turned = m;
    EXPECT_FALSE(turned.winding());
    // Top faces first meet the walls in the order of the cell loop: front, left, back, right, top.
    EXPECT_EQ(m.faces[8].p0, V3f(0, 7.96875f, 0));
    EXPECT_EQ(m.faces[8].normal, V3f(0, -1, 0));
    EXPECT_EQ(m.faces[11].normal, V3f(0, 1, 0)); // the bottom looks up, into the block
}

TEST(HeightMap, SizesAndGreys)
{
    struct Case
    {
        const char* what;
        int w, h;
        QRgb colour;
        int faces;
        float height;
    };
    const Case cases[] = {
        {"black: flat block", 3, 2, qRgb(0, 0, 0), 2 * 2 * 1 + 4 * 2 + 4 * 1 + 2, 0},
        {"grey weights 11:16:5", 2, 3, qRgb(32, 64, 96), 2 * 1 * 2 + 4 * 1 + 4 * 2 + 2,
            float((11 * 32 + 16 * 64 + 5 * 96) >> 5) / 32},
        {"one pixel wide: bottom only", 1, 5, qRgb(255, 255, 255), 2, 0},
        {"one pixel", 1, 1, qRgb(255, 255, 255), 2, 0},
        {"exactly 2^20 pixels", 1024, 1024, qRgb(10, 10, 10), 2 * 1023 * 1023 + 8 * 1023 + 2, 10.0f / 32},
    };
    for (const Case& c : cases) {
        const Faces m = relief(picture(c.w, c.h, c.colour));
        EXPECT_EQ(m.faces.size(), c.faces) << c.what;
        EXPECT_EQ(m.calcAABB().max.y, c.height) << c.what;
        EXPECT_EQ(m.calcAABB().max.x, 0.125f * float(c.w - 1)) << c.what;
        for (const Face& f : m.faces)
            ASSERT_TRUE(std::isfinite(f.normal.x) && std::isfinite(f.normal.y) && std::isfinite(f.normal.z)) << c.what;
    }
}

TEST(HeightMap, BadAndOversizedPictures)
{
    const QString bad = "Error loading picture.";
    EXPECT_EQ(thrownText([] { relief("not a picture at all"); }), bad);
    EXPECT_EQ(thrownText([] { relief(QByteArray()); }), bad);
    EXPECT_EQ(thrownText([] { relief(picture(4, 4, 0).left(60)); }), bad);
    // Refused from the header alone: decoding this would need 40 GB.
    const QString big = thrownText([] { relief(pngHeaderOnly(100000, 100000)); });
    EXPECT_TRUE(big.startsWith(bad + " 100000 x 100000 pixels")) << big.toStdString();
    EXPECT_TRUE(thrownText([] { relief(picture(1025, 1024, 0)); }).startsWith(bad + " 1025 x 1024"));
    Faces m = boxMesh(V3f(0, 0, 0), V3f(1, 1, 1));
    EXPECT_NE(thrownText([&] { importHeightMap(m, "junk"); }), "<no error>");
    EXPECT_EQ(m.faces.size(), 12);
}

TEST(HeightMap, ThroughImportFile)
{
    QTemporaryDir dir;
    QImage img(3, 3, QImage::Format_RGB32);
    img.fill(qRgb(255, 255, 255));
    // A JPEG under a .png name is decoded by its content.
    const QString path = dir.path() + "/relief.png";
    fileWrite(path, encoded(img, "JPG"));
    Faces m;
    m.importFile(path, true);
    EXPECT_TRUE(m.winding());
    const TarnAABBox3 b = m.AABB();
    EXPECT_EQ(b.min.y, 0);
    EXPECT_EQ(b.min.x, -0.125f);
    EXPECT_EQ(b.max.z, 0.125f);
    EXPECT_NEAR(b.max.y, 7.96875f, 0.1f);
}
