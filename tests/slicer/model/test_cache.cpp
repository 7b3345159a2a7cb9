/*
 * Exercises the mesh cache and the stream format of Faces. The cache tests insert meshes and look
 * them up by the CRC that insert stores in its argument, including two different meshes made to
 * share one CRC. The stream tests check the byte layout, the round trip and the refusal of counts
 * the data cannot back.
 */
#include "meshfixtures.h"

#include "slicer/model/FacesCache.h"
#include "tests/testutil.h"

#include <QBuffer>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// One entry of the reflected CRC-32 table, computed bit by bit: the constant is folded in whenever
// a 1 is shifted out.
quint32 crcTable(int i)
{
    quint32 c = quint32(i);
    for (int k = 0; k < 8; ++k)
        c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    return c;
}

// Changes the last four corner bytes of the mesh so that its CRC becomes target: a different mesh
// with an equal CRC, the collision the cache must survive.
void forceCrc(Faces& m, quint32 target)
{
    Face& last = m.faces.last();
    last.p2.z = 0;
    // Covers every corner byte but the last four: 36 per face, and 32 for the last one, which
    // leaves out p2.z.
    quint32 prefix = 0;
    for (int i = 0; i < m.faces.size(); ++i)
        crc32(prefix, &m.faces[i], i + 1 < m.faces.size() ? 36 : 32);
    // Undoes the final inversion, then steps the CRC register back over four zero bytes. After a
    // forward step the register's top byte comes from the table entry alone, and these top bytes
    // are all different, so exactly one idx below 256 matches.
    quint32 r = ~target;
    for (int k = 0; k < 4; ++k) {
        int idx = 0;
        while ((crcTable(idx) >> 24) != (r >> 24))
            ++idx;
        r = ((r ^ crcTable(idx)) << 8) | quint32(idx);
    }
    // The register after the prefix is ~prefix. XORing it with the one needed gives the four bytes
    // that lead to target, lowest byte first, as memcpy lays them out on a little-endian machine.
    const quint32 bytes = r ^ ~prefix;
    float z;
    std::memcpy(&z, &bytes, 4);
    last.p2.z = z;
}

QByteArray streamed(const Faces& m)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    s << m;
    return out;
}

} // namespace

TEST(FacesCache, SharesEqualGeometry)
{
    FacesCache cache;
    Faces a = boxMesh(V3f(0, 0, 0), V3f(1, 1, 1));
    Faces b = a;
    // Colour and normals now differ from those of a, yet insert must find the same entry, since
    // only corners count.
    b.color = Qt::red;
    for (Face& f : b.faces)
        f.normal = V3f(9, 9, 9);
    Faces* pa = cache.insert(a);
    Faces* pb = cache.insert(b);
    EXPECT_EQ(pa, pb);
    EXPECT_EQ(cache.count(), 1);
    EXPECT_EQ(a.crc, a.calcCrc());
    EXPECT_EQ(b.crc, a.crc);
    EXPECT_EQ(b.color, QColor(Qt::red)); // the argument keeps everything but its CRC field
    EXPECT_EQ(pa->crc, a.crc);
    EXPECT_EQ(cache.get(a.crc), pa);

    // An empty mesh has CRC 0, so 0 is an ordinary key and not a mark for "none".
    Faces empty;
    Faces* pe = cache.insert(empty);
    EXPECT_EQ(empty.crc, 0u);
    EXPECT_EQ(cache.get(0), pe);

    EXPECT_EQ(thrownText([&] { cache.get(0x12345678); }), "FacesCache: FATAL error, hash not found.");
    EXPECT_EQ(cache.count(), 2);
    cache.reset();
    EXPECT_EQ(cache.count(), 0);
    EXPECT_EQ(thrownText([&] { cache.get(a.crc); }), "FacesCache: FATAL error, hash not found.");
}

TEST(FacesCache, CrcCollisionKeepsBothMeshes)
{
    Faces a = boxMesh(V3f(0, 0, 0), V3f(1, 1, 1));
    Faces b = boxMesh(V3f(5, 0, 0), V3f(6, 2, 1));
    forceCrc(b, a.calcCrc());
    ASSERT_EQ(b.calcCrc(), a.calcCrc());
    ASSERT_FALSE(sameCorners(a, b));

    FacesCache cache;
    Faces* pa = cache.insert(a);
    Faces* pb = cache.insert(b);
    EXPECT_NE(pa, pb);
    // After a collision b.crc is a key handed out by the cache, no longer the computed CRC of b.
    EXPECT_NE(a.crc, b.crc);
    EXPECT_TRUE(sameCorners(*cache.get(a.crc), a));
    EXPECT_TRUE(sameCorners(*cache.get(b.crc), b));
    // Inserting either again finds its own mesh.
    Faces b2 = b;
    EXPECT_EQ(cache.insert(b2), pb);
    EXPECT_EQ(b2.crc, b.crc);
    Faces a2 = a;
    EXPECT_EQ(cache.insert(a2), pa);
}

TEST(FaceStream, RoundTrip)
{
    Faces m = boxMesh(V3f(-1, 0, 2), V3f(3, 4, 5));
    // Deliberately not what the corners give: normals are not streamed, so reading must work them
    // out again.
    for (Face& f : m.faces)
        f.normal = V3f(7, 7, 7);
    const QByteArray data = streamed(m);
    // A 4-byte count, then 12 faces of nine floats each: 436 bytes.
    ASSERT_EQ(data.size(), 4 + 36 * 12);
    EXPECT_EQ(qFromLittleEndian<qint32>(data.constData()), 12);
    EXPECT_EQ(std::memcmp(data.constData() + 4, &m.faces[0], 36), 0);

    QDataStream in(data);
    in.setByteOrder(QDataStream::LittleEndian);
    Faces back;
    in >> back;
    EXPECT_EQ(in.status(), QDataStream::Ok);
    ASSERT_EQ(back.faces.size(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(std::memcmp(&back.faces[i], &m.faces[i], 36), 0);
        EXPECT_EQ(back.faces[i].normal, faceNormal(m.faces[i].p0, m.faces[i].p1, m.faces[i].p2));
    }

    Face f = m.faces[3];
    QByteArray one;
    QDataStream fo(&one, QIODevice::WriteOnly);
    fo << f;
    EXPECT_EQ(one.size(), 36);
    Face g;
    // Reading a single Face leaves its normal alone, unlike reading a whole Faces.
    g.normal = V3f(1, 2, 3);
    QDataStream fi(one);
    fi >> g;
    EXPECT_EQ(g.p2, f.p2);
    EXPECT_EQ(g.normal, V3f(1, 2, 3));
}

TEST(FaceStream, BadCountsAreRefused)
{
    struct Case
    {
        const char* what;
        qint32 count;
        int bytes; // corner bytes that follow
        bool ok;
        int faces;
    };
    // A face takes 36 bytes, so 72 bytes back a count of 2 but not 3. The huge count times 36
    // would also overflow a 32-bit size.
    const Case cases[] = {
        {"zero", 0, 0, true, 0},
        {"negative", -1, 36, false, 0},
        {"more than the data holds", 3, 72, false, 0},
        {"huge", 0x7fffffff, 36, false, 0},
        {"exact", 2, 72, true, 2},
    };
    for (const Case& c : cases) {
        QByteArray data(4, '\0');
        qToLittleEndian(c.count, data.data());
        data += QByteArray(c.bytes, '\x01');
        for (bool sequential : {false, true}) {
            // Starts with 12 faces, so a refused read must also empty the mesh.
            Faces m = boxMesh(V3f(0, 0, 0), V3f(1, 1, 1));
            QBuffer buf(&data);
            buf.open(QIODevice::ReadOnly);
            // Presents the same bytes as a sequential device, which cannot tell its total size, so
            // a bad count has to be caught without relying on that.
            struct Seq : QIODevice
            {
                QBuffer* b;
                explicit Seq(QBuffer* b_)
                    : b(b_)
                {
                    open(ReadOnly);
                }
                bool isSequential() const override { return true; }
                qint64 readData(char* d, qint64 n) override { return b->read(d, n); }
                qint64 writeData(const char*, qint64) override { return -1; }
            } seq(&buf);
            QDataStream in(sequential ? static_cast<QIODevice*>(&seq) : &buf);
            in.setByteOrder(QDataStream::LittleEndian);
            in >> m;
            EXPECT_EQ(in.status() == QDataStream::Ok, c.ok) << c.what << sequential;
            EXPECT_EQ(m.faces.size(), c.faces) << c.what << sequential;
        }
    }
}
