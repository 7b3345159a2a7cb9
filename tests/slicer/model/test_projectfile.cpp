#include "projectfixtures.h"

#include "slicer/model/ProjectFile.h"
#include "tests/testutil.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

const QString badSignature = "The file is not a Zyvane project, or one of a newer version.";
const QString truncated = "The file is truncated or damaged.";
const QString hashNotFound = "FacesCache: FATAL error, hash not found.";

// A scene with everything the file holds: two objects sharing a mesh, a third with its own, bars
// with and without owner, extra data.
void buildScene(Project& p)
{
    Obj& a = addCube(p, 4, "a", V3f(1, 2, 3));
    a.selected = true;
    a.color = 0x112233;
    a.selectedColor = 0x445566;
    a.toolHead = 1;
    Obj& b = addCube(p, 4, "a", V3f(-10, 0, 0));
    b.hidden = true;
    b.matrix = mRotationY(0.3f) * mTranslation(V3f(-10, 0.5f, 7));
    Faces other = boxMesh(V3f(0, 0, 0), V3f(1, 2, 3));
    p.addObj(other, QString::fromUtf8("Ünïcode"), false);
    auto owner = p.objects.cbegin() + 1;
    V3f fq[4], hq[4];
    SupportBar::squareQuad(V3f(-10, 0, 0), 0.8f, fq);
    SupportBar::squareQuad(V3f(-10, 3.5f, 0), 0.8f, hq);
    hq[2].y = 3.25f;
    p.supportBars.append(SupportBar(V3f(-10, 0, 0), V3f(-10, 3.5f, 0), fq, hq, owner, false, 0.8f, 0.4f, true));
    p.supportBars.append(SupportBar(V3f(30, 2, 0), V3f(30, 8, 0), {}, 1.5f, 0));
    p.extraData.insert("zeta", "last");
    p.extraData.insert("alpha", QByteArray("\0\1\2", 3));
    p.extraData.insert("empty", QByteArray());
}

// Layout of the scene's image: header 8; object 0 "a" with a cube record (6 + 64 + 2 + 8 + 4 + 4 +
// 436 + 4 = 528); object 1 "a" naming it (92); object 2 with 7 characters and its own record (540);
// bars 4 + 2 * 130; owners 4 + 2 * 4; map 4 + ("alpha", 3 bytes) 16 + ("empty", null) 13 + ("zeta",
// "last") 16.
constexpr int sceneObject1 = 8 + 528;
constexpr int sceneBars = sceneObject1 + 92 + 540;
constexpr int sceneMap = sceneBars + 264 + 12;
constexpr int sceneSize = sceneMap + 49;

// A hand-written image of an older version: each object a cube of side 1 stored inline.
struct LegacyObj
{
    QString name;
    quint32 color, selectedColor;
};

QByteArray legacyImage(int version, const QVector<LegacyObj>& objs, int bars, bool withOwners, bool withMap)
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    initDataStream(s);
    s << quint32(projectSignatureBase + version) << qint32(objs.size());
    for (const LegacyObj& o : objs) {
        s << o.name << identityM44f() << false << false;
        if (version >= 2)
            s << o.color << o.selectedColor;
        if (version >= 3)
            s << qint32(1);
        s << quint32(0) << cubeOnBed(1) << quint32(0);
    }
    s << qint32(bars);
    for (int i = 0; i < bars; ++i) {
        if (version == 0) {
            s << 5.0f << 0.0f << 0.0f << 5.0f << 4.0f << 0.0f << 1.0f;
        } else {
            SupportBar bar(V3f(5, 0, 0), V3f(5, 4, 0), {}, 1, 0.4f);
            s << bar;
        }
    }
    if (withOwners)
        s << qint32(bars) << qint32(0);
    if (withMap)
        s << quint32(1) << QByteArray("key") << QByteArray("value");
    return out;
}

// What a project holds, uids aside: the image is a complete description of it.
struct Snapshot
{
    QByteArray image;
    QStringList displayNames;
    int cacheCount;
    QVector<int> uids;
    explicit Snapshot(const Project& p)
        : image(p.saveToStr(false))
        , cacheCount(p.facesCache.count())
    {
        for (const Obj& o : p.objects) {
            displayNames << o.displayName;
            uids << o.uid;
        }
    }
    bool operator==(const Snapshot& o) const
    {
        return image == o.image && displayNames == o.displayNames && cacheCount == o.cacheCount && uids == o.uids;
    }
};

} // namespace

TEST(ProjectFile, EmptyImage)
{
    Project p;
    const QByteArray expected = QByteArray::fromHex("9BEDDAEE") + QByteArray(16, '\0');
    EXPECT_EQ(p.saveToStr(false), expected);
    EXPECT_EQ(p.saveToStr(true), expected);
}

TEST(ProjectFile, Signatures)
{
    struct Case
    {
        quint32 signature;
        QByteArray rest;
        QString error;
    } cases[] = {
        {0xEEDAED97, QByteArray(16, '\0'), badSignature},
        {0xEEDAED98, QByteArray(8, '\0'), "<no error>"}, // version 0: objects, bars
        {0xEEDAED99, QByteArray(16, '\0'), "<no error>"}, // version 1: objects, bars, owners, map
        {0xEEDAED9A, QByteArray(12, '\0'), "<no error>"}, // version 2: objects, bars, map
        {0xEEDAED9B, QByteArray(16, '\0'), "<no error>"},
        {0xEEDAED9C, QByteArray(16, '\0'), badSignature},
        {0, QByteArray(16, '\0'), badSignature},
    };
    for (const Case& c : cases) {
        QByteArray image;
        QDataStream s(&image, QIODevice::WriteOnly);
        initDataStream(s);
        s << c.signature;
        image += c.rest;
        Project p;
        addCube(p, 1, "keep");
        EXPECT_EQ(thrownText([&] { p.loadFromStr(image, false); }), c.error) << std::hex << c.signature;
        EXPECT_EQ(p.objects.size(), c.error == "<no error>" ? 0 : 1);
    }
}

TEST(ProjectFile, RoundTripKeepsEverything)
{
    Project src;
    buildScene(src);
    const QByteArray image = src.saveToStr(false);

    // Object 0 stores the shared mesh; object 1 names it by its CRC right after its tool head.
    quint32 ref = 0;
    std::memcpy(&ref, image.constData() + sceneObject1 + 6 + 64 + 2 + 12, 4);
    EXPECT_EQ(ref, src.objects[0].faces->crc);
    EXPECT_NE(ref, 0u);
    EXPECT_EQ(image.size(), sceneSize) << "two mesh records, not three";

    Project dst;
    int loaded = 0;
    dst.loadedCallback = [&] { ++loaded; };
    dst.loadFromStr(image, false);
    EXPECT_EQ(loaded, 1);
    ASSERT_EQ(dst.objects.size(), 3);
    EXPECT_EQ(dst.objects[0].faces, dst.objects[1].faces) << "one cached mesh for both";
    EXPECT_EQ(dst.facesCache.count(), 2);
    for (int i = 0; i < 3; ++i) {
        const Obj &s = src.objects[i], &d = dst.objects[i];
        EXPECT_EQ(d.name, s.name);
        EXPECT_EQ(d.displayName, s.displayName);
        EXPECT_TRUE(sameMatrix(d.matrix, s.matrix));
        EXPECT_TRUE(sameMatrix(d.animMatrix, s.matrix));
        EXPECT_TRUE(sameMatrix(d.startMatrix, s.matrix));
        EXPECT_EQ(d.selected, s.selected);
        EXPECT_EQ(d.hidden, s.hidden);
        EXPECT_EQ(d.color, s.color);
        EXPECT_EQ(d.selectedColor, s.selectedColor);
        EXPECT_EQ(d.toolHead, s.toolHead);
        EXPECT_TRUE(sameCorners(*d.faces, *s.faces));
        EXPECT_EQ(d.box, s.box);
    }
    EXPECT_EQ(dst.objects[0].displayName, "a(1)");
    ASSERT_EQ(dst.supportBars.size(), 2);
    EXPECT_EQ(dst.supportBars[0].ownerId, dst.objects[1].uid);
    EXPECT_TRUE(sameMatrix(dst.supportBars[0].ownerMatrix, dst.objects[1].matrix));
    EXPECT_EQ(dst.supportBars[1].ownerId, -1);
    for (int k = 0; k < 2; ++k) {
        const SupportBar &s = src.supportBars[k], &d = dst.supportBars[k];
        EXPECT_EQ(d.a, s.a);
        EXPECT_EQ(d.b, s.b);
        EXPECT_EQ(d.thickness, s.thickness);
        EXPECT_EQ(d.tipLength, s.tipLength);
        EXPECT_EQ(d.headContact, s.headContact);
        EXPECT_EQ(d.footContact, s.footContact);
        EXPECT_EQ(d.headBottom, s.headBottom);
        EXPECT_TRUE(sameCorners(d.headMesh, s.headMesh));
        EXPECT_TRUE(sameCorners(d.shaftMesh, s.shaftMesh));
        EXPECT_TRUE(sameCorners(d.footMesh, s.footMesh));
    }
    EXPECT_EQ(dst.extraData, src.extraData);
    EXPECT_FALSE(dst.supportFacesValid);
    EXPECT_EQ(dst.saveToStr(false), image) << "the loaded scene writes the same image";

    // A bar whose owner was removed is written with owner -1.
    src.objects.removeAt(1);
    Project again;
    again.loadFromStr(src.saveToStr(false), false);
    EXPECT_EQ(again.supportBars[0].ownerId, -1);
}

TEST(ProjectFile, CrcOnlySnapshot)
{
    Project p;
    buildScene(p);
    p.objects.append(Obj(&p.facesCache)); // an object without a mesh
    const QByteArray snapshot = p.saveToStr(true);
    EXPECT_EQ(snapshot.size(), sceneSize - 2 * 436 + 90) << "no mesh records; the added object's record is 90";
    const QByteArray full = p.saveToStr(false);
    p.loadFromStr(snapshot, true);
    EXPECT_EQ(p.saveToStr(false), full);
    EXPECT_EQ(p.objects.last().faces, &nullFaces);

    const Snapshot before(p);
    Project other; // another cache: the keys name nothing there
    addCube(other, 1, "mine");
    const Snapshot otherBefore(other);
    EXPECT_EQ(thrownText([&] { other.loadFromStr(snapshot, true); }), hashNotFound);
    EXPECT_TRUE(Snapshot(other) == otherBefore);
    p.facesCache.reset();
    for (Obj& o : p.objects)
        o.faces = &nullFaces;
    EXPECT_EQ(thrownText([&] { p.loadFromStr(snapshot, true); }), hashNotFound);
}

TEST(ProjectFile, EveryTruncationIsRefusedAndChangesNothing)
{
    Project src;
    buildScene(src);
    const QByteArray image = src.saveToStr(false);

    Project p;
    addCube(p, 3, "current", V3f(4, 0, 0));
    p.supportBars.append(SupportBar(V3f(4, 0, 0), V3f(4, 2, 0), p.objects.cbegin(), 1, 0.4f));
    p.extraData.insert("k", "v");
    const Snapshot before(p);
    for (int len = 0; len < image.size(); ++len) {
        const QString e = thrownText([&] { p.loadFromStr(image.left(len), false); });
        ASSERT_EQ(e, truncated) << "length " << len;
        ASSERT_TRUE(Snapshot(p) == before) << "length " << len;
    }
    p.loadFromStr(image, false);
    EXPECT_EQ(p.objects.size(), 3);
}

TEST(ProjectFile, CorruptFieldsAreRefused)
{
    Project src;
    buildScene(src);
    const QByteArray image = src.saveToStr(false);
    auto patched = [&](int offset, quint32 value) {
        QByteArray b = image;
        std::memcpy(b.data() + offset, &value, 4);
        return b;
    };
    quint32 barCount = 0;
    std::memcpy(&barCount, image.constData() + sceneBars, 4);
    ASSERT_EQ(barCount, 2u);
    struct Case
    {
        const char* what;
        int offset;
        quint32 value;
        QString error;
    } cases[] = {
        {"negative object count", 4, 0xFFFFFFFF, truncated},
        {"object count beyond the data", 4, 1000000, truncated},
        {"tool head 2", 8 + 6 + 64 + 2 + 8, 2, truncated},
        {"face count beyond the data", 8 + 6 + 64 + 2 + 12 + 4, 100000, truncated},
        {"unknown mesh key", sceneObject1 + 6 + 64 + 2 + 12, 0x12345678, hashNotFound},
        {"odd name length", 8, 3, truncated},
        {"bar count beyond the data", sceneBars, 1000, truncated},
        {"negative bar count", sceneBars, 0x80000000, truncated},
        {"map count beyond the data", sceneMap, 0x7FFFFFFF, truncated},
    };
    for (const Case& c : cases) {
        Project p;
        addCube(p, 3, "current");
        const Snapshot before(p);
        EXPECT_EQ(thrownText([&] { p.loadFromStr(patched(c.offset, c.value), false); }), c.error) << c.what;
        EXPECT_TRUE(Snapshot(p) == before) << c.what;
    }
}

// A file names only meshes it holds: a damaged mesh key in a file is a damaged file to the user, while the
// same key in a snapshot, which names the cache's meshes, stays the program's own fault.
TEST(ProjectFile, AFileNamingAMeshItDoesNotHoldIsDamaged)
{
    Project src;
    buildScene(src);
    QByteArray image = src.saveToStr(false);
    const quint32 unknown = 0xFFFFFFFF;
    std::memcpy(image.data() + sceneObject1 + 6 + 64 + 2 + 12, &unknown, 4);
    Project p;
    addCube(p, 3, "current");
    const Snapshot before(p);
    EXPECT_EQ(thrownText([&] { p.loadFromFileImage(image); }), truncated);
    EXPECT_TRUE(Snapshot(p) == before);
    EXPECT_EQ(thrownText([&] { p.loadFromStr(image, false); }), hashNotFound);
}

// A NaN or infinite number in a matrix, a mesh corner or a support bar is refused with what holds it,
// and the project stays as it was.
TEST(ProjectFile, NonFiniteNumbersAreRefused)
{
    Project src;
    buildScene(src);
    const QByteArray image = src.saveToStr(false);
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const int matrix0 = 8 + 6; // after the signature, the count and the name "a"
    const int mesh0 = matrix0 + 64 + 2 + 8 + 4 + 4 + 4; // the first corner of the first face
    const int bar0 = sceneBars + 4;
    const QString object1 = "The matrix of object 1 (\"a\") holds a number that is not finite.";
    const struct
    {
        const char* what;
        int offset;
        float value;
        QString error; // its start
    } cases[] = {
        {"rotation part", matrix0 + 4 * 5, nan, object1},
        {"translation x", matrix0 + 4 * 12, nan, object1},
        {"translation y", matrix0 + 4 * 13, -inf, object1},
        {"projection row", matrix0 + 4 * 15, inf, object1},
        {"mesh corner", mesh0 + 4, nan, "The mesh of object 1 (\"a\"): corner (-2, nan, "},
        {"mesh corner of the third object", sceneObject1 + 92 + 4 + 14 + 64 + 2 + 8 + 4 + 4 + 4 + 36 + 8, inf,
            "The mesh of object 3 "},
        {"bar foot", bar0, inf, "Support bar 1 (from inf, 0, 0 to -10, 3.5, 0) holds"},
        {"bar head", bar0 + 16, nan, "Support bar 1 (from -10, 0, 0 to -10, nan, 0) holds"},
        {"bar thickness", bar0 + 24, nan, "Support bar 1 "},
        {"bar quad corner", bar0 + 28 + 12 * 5, inf, "Support bar 1 "},
        {"second bar's tip", bar0 + 130 + 126, nan, "Support bar 2 "},
    };
    for (const auto& c : cases) {
        QByteArray b = image;
        std::memcpy(b.data() + c.offset, &c.value, 4);
        Project p;
        addCube(p, 3, "current");
        const Snapshot before(p);
        const QString err = thrownText([&] { p.loadFromStr(b, false); });
        EXPECT_TRUE(err.startsWith(c.error)) << c.what << ": " << err.toStdString();
        EXPECT_TRUE(Snapshot(p) == before) << c.what;
    }
}

// Bars stand outside calcBounds, which arranges objects; what is printed includes them.
TEST(ProjectFile, SupportBarBoundsHoldEveryEnd)
{
    Project p;
    EXPECT_EQ(p.supportBarBounds(), TarnAABBox3());
    buildScene(p);
    const TarnAABBox3 b = p.supportBarBounds();
    EXPECT_EQ(b.min, V3f(-10.4f, 0, -0.75f));
    EXPECT_EQ(b.max, V3f(30.75f, 8, 0.75f));
    EXPECT_LT(p.calcBounds(2).max.x, 30);
}

TEST(ProjectFile, OwnerIndicesAreRangeChecked)
{
    struct Case
    {
        QVector<qint32> owners;
        int expectedOwner; // object index, or -1
    } cases[] = {
        {{1}, 1}, {{-1}, -1}, {{2}, -1}, // beyond the objects
        {{-7}, -1}, {{}, -1}, // owner list shorter than the bar list
        {{0, 1}, 0}, // longer: the extra index is ignored
    };
    for (const Case& c : cases) {
        QByteArray image;
        QDataStream s(&image, QIODevice::WriteOnly);
        initDataStream(s);
        s << projectSignature << qint32(2);
        for (int i = 0; i < 2; ++i)
            s << QString("o") << mTranslation(V3f(float(i), 0, 0)) << false << false << quint32(0) << quint32(0)
              << qint32(0) << quint32(0) << cubeOnBed(1) << quint32(0);
        s << qint32(1) << SupportBar(V3f(0, 0, 0), V3f(0, 1, 0), {}, 1, 0.4f);
        s << qint32(c.owners.size());
        for (qint32 k : c.owners)
            s << k;
        s << quint32(0);
        Project p;
        p.loadFromStr(image, false);
        ASSERT_EQ(p.supportBars.size(), 1);
        const SupportBar& bar = p.supportBars[0];
        if (c.expectedOwner < 0) {
            EXPECT_EQ(bar.ownerId, -1);
            EXPECT_TRUE(bar.ownerMatrix.isIdentity());
        } else {
            EXPECT_EQ(bar.ownerId, p.objects[c.expectedOwner].uid);
            EXPECT_TRUE(sameMatrix(bar.ownerMatrix, p.objects[c.expectedOwner].matrix));
        }
        EXPECT_EQ(bar.footMesh.faces.size(), 4) << "rebuilt";
    }
}

TEST(ProjectFile, OlderVersionsReadAsTheirLayoutsSay)
{
    const QVector<LegacyObj> objs = {{"x", 0x010203, 0x040506}, {"y", 0x070809, 0x0A0B0C}};
    struct Case
    {
        int version;
        bool owners, map;
    } cases[] = {{0, false, false}, {1, true, true}, {2, false, true}, {3, true, true}};
    for (const Case& c : cases) {
        const QByteArray image = legacyImage(c.version, objs, 1, c.owners, c.map);
        Project p;
        ASSERT_EQ(thrownText([&] { p.loadFromStr(image, false); }), "<no error>") << c.version;
        ASSERT_EQ(p.objects.size(), 2);
        EXPECT_EQ(p.objects[0].faces, p.objects[1].faces);
        const bool colours = c.version >= 2;
        EXPECT_EQ(p.objects[1].color, colours ? 0x070809u : 0x00CCCCCCu) << c.version;
        EXPECT_EQ(p.objects[1].selectedColor, colours ? 0x0A0B0Cu : 0x003FBEF2u);
        EXPECT_EQ(p.objects[1].toolHead, c.version == 3 ? 1 : 0);
        ASSERT_EQ(p.supportBars.size(), 1);
        EXPECT_EQ(p.supportBars[0].b, V3f(5, 4, 0));
        EXPECT_EQ(p.supportBars[0].ownerId, c.owners ? p.objects[0].uid : -1);
        EXPECT_FALSE(p.supportBars[0].shaftMesh.faces.isEmpty());
        EXPECT_EQ(p.extraData.value("key"), c.map ? QByteArray("value") : QByteArray()) << c.version;
        // Each truncation of the older layouts is refused as well.
        for (int len = 0; len < image.size(); ++len)
            ASSERT_NE(thrownText([&] { p.loadFromStr(image.left(len), false); }), "<no error>") << len;
    }
}

TEST(ProjectFile, FilesAreSavedWholeOrNotAtAll)
{
    QTemporaryDir dir;
    Project p;
    buildScene(p);
    const QString path = dir.filePath("scene.zvprj");
    QString error;
    ASSERT_TRUE(p.saveToFile(path, &error)) << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), p.saveToStr(false));
    f.close();

    // A folder in the way: the save fails, says so, and leaves nothing behind.
    EXPECT_FALSE(p.saveToFile(dir.path(), &error));
    EXPECT_TRUE(error.startsWith("Could not save the project")) << error.toStdString();
    EXPECT_FALSE(p.saveToFile(dir.filePath("missing/scene.zvprj"), &error));
    EXPECT_FALSE(QFile::exists(dir.filePath("missing/scene.zvprj")));

    Project q;
    q.loadFromFile(path);
    EXPECT_EQ(q.saveToStr(false), p.saveToStr(false));

    // A truncated file keeps the project and its cache.
    const QString cut = dir.filePath("cut.zvprj");
    QFile c(cut);
    c.open(QIODevice::WriteOnly);
    c.write(p.saveToStr(false).left(300));
    c.close();
    const Snapshot before(q);
    EXPECT_EQ(thrownText([&] { q.loadFromFile(cut); }), truncated);
    EXPECT_TRUE(Snapshot(q) == before);
    EXPECT_NE(thrownText([&] { q.loadFromFile(dir.filePath("absent.zvprj")); }), "<no error>");
    EXPECT_TRUE(Snapshot(q) == before);

    // A fresh cache on file loads: meshes of the old scene are gone afterwards.
    Project r;
    addCube(r, 7, "old");
    r.loadFromFile(path);
    EXPECT_EQ(r.facesCache.count(), 2);
}

// ---- Files that read back unsound ----

namespace {

constexpr float kNan = std::numeric_limits<float>::quiet_NaN(), kInf = std::numeric_limits<float>::infinity();

QByteArray withFloat(QByteArray b, int offset, float value)
{
    std::memcpy(b.data() + offset, &value, 4);
    return b;
}

QByteArray withWord(QByteArray b, int offset, quint32 value)
{
    std::memcpy(b.data() + offset, &value, 4);
    return b;
}

QByteArray withByte(QByteArray b, int offset, char value)
{
    b[offset] = value;
    return b;
}

// Places in the image of buildScene: object 0 ("a", at (1, 2, 3)) and its cube record, the first corner of
// object 2's own mesh (which no other object names, so that only the corner is damaged), the first bar, the
// owner list and the map's last key ("alpha").
constexpr int matrix0 = 8 + 6;
constexpr int hidden0 = matrix0 + 64 + 1;
constexpr int faceCount0 = matrix0 + 64 + 2 + 8 + 4 + 4;
constexpr int reserved0 = faceCount0 + 4 + 12 * 36;
constexpr int corner2 = sceneObject1 + 92 + 4 + 14 + 64 + 2 + 8 + 4 + 4 + 4; // (0, 0, 0), the matrix the identity
constexpr int bar0 = sceneBars + 4;
constexpr int owners = bar0 + 2 * 130;
constexpr int alphaKey = sceneMap + 4 + 16 + 13 + 4;

struct DamagedFileCase
{
    const char* name;
    QByteArray (*damage)(const QByteArray& sound); // of buildScene's image; addThreeParts' for the flip rows
    bool threeParts = false;
};

class DamagedFile : public ::testing::TestWithParam<DamagedFileCase>
{
};

} // namespace

// A file damaged anywhere is refused as a truncated one is, whichever check catches it, and the scene, its
// bars, its extra data and its mesh cache stay as they were.
TEST_P(DamagedFile, IsRefusedAndChangesNothing)
{
    const DamagedFileCase& c = GetParam();
    Project src;
    c.threeParts ? addThreeParts(src) : buildScene(src);
    const QByteArray sound = src.saveToStr(false);
    const QByteArray damaged = c.damage(sound);
    ASSERT_NE(damaged, sound);

    Project p;
    addCube(p, 3, "current", V3f(4, 0, 0)).selected = true;
    p.supportBars.append(SupportBar(V3f(4, 0, 0), V3f(4, 2, 0), p.objects.cbegin(), 1, 0.4f));
    p.extraData.insert("k", "v");
    const Snapshot before(p);
    EXPECT_EQ(thrownText([&] { p.loadFromFileImage(damaged); }), truncated);
    EXPECT_TRUE(Snapshot(p) == before);
    EXPECT_TRUE(p.objects[0].selected);
    // The sound file of the same scene opens.
    p.loadFromFileImage(sound);
    EXPECT_EQ(p.objects.size(), 3);
}

const DamagedFileCase kDamagedFiles[] = {
    // A plate of three parts with one byte in a thousand inverted from byte 200 on: most flips leave a
    // plausible number, those that hit a 0 leave a subnormal.
    {"OneByteInAThousandFlipped", [](const QByteArray& b) { return flipOneByteInAThousand(b); }, true},
    {"NanCorner", [](const QByteArray& b) { return withFloat(b, corner2 + 4, kNan); }},
    {"InfiniteCorner", [](const QByteArray& b) { return withFloat(b, corner2, -kInf); }},
    {"CornerAt1e30", [](const QByteArray& b) { return withFloat(b, corner2 + 8, 1e30f); }},
    {"CornerTwoMillimetresBeyondTenKm", [](const QByteArray& b) { return withFloat(b, corner2 + 4, 10000002); }},
    // A corner's 0 with its low byte inverted: a subnormal.
    {"CornerZeroWithAByteFlipped", [](const QByteArray& b) { return withByte(b, corner2 + 4, char(0xFF)); }},
    {"CornerAt2eMinus38", [](const QByteArray& b) { return withFloat(b, corner2 + 4, -2e-38f); }},
    {"TranslationFlippedTo1e38", [](const QByteArray& b) { return withWord(b, matrix0 + 4 * 12, 0xFF000000); }},
    {"ScaleAt1e30", [](const QByteArray& b) { return withFloat(b, matrix0 + 4 * 5, 1e30f); }},
    {"NanMatrix", [](const QByteArray& b) { return withFloat(b, matrix0 + 4 * 13, kNan); }},
    {"HiddenFlagByteFF", [](const QByteArray& b) { return withByte(b, hidden0, char(0xFF)); }},
    {"ReservedWordNotZero", [](const QByteArray& b) { return withWord(b, reserved0, 1); }},
    {"BarEndAt1e30", [](const QByteArray& b) { return withFloat(b, bar0 + 16, 1e30f); }},
    {"NanBarEnd", [](const QByteArray& b) { return withFloat(b, bar0, kNan); }},
    {"BarContactFlagByte2", [](const QByteArray& b) { return withByte(b, bar0 + 124, 2); }},
    // Bar 0 belongs to object 1 of 3.
    {"OwnerIndexPastTheObjects", [](const QByteArray& b) { return withWord(b, owners + 4, 3); }},
    {"OwnerIndexBelowNone", [](const QByteArray& b) { return withWord(b, owners + 4, quint32(-2)); }},
    // "alpha" read as "zlpha" comes after "zeta", which the map wrote first.
    {"MapKeysOutOfOrder", [](const QByteArray& b) { return withByte(b, alphaKey, 'z'); }},
    {"ByteAfterTheEnd", [](const QByteArray& b) { return b + QByteArray(1, '\0'); }},
    // Counts the file cannot hold: refused before anything of their size is made.
    {"FaceCountBeyondTheFile", [](const QByteArray& b) { return withWord(b, faceCount0, 0x7FFFFFFF); }},
    {"ObjectCountBeyondTheFile", [](const QByteArray& b) { return withWord(b, 4, 0x7FFFFFFF); }},
};
INSTANTIATE_TEST_SUITE_P(ProjectFile, DamagedFile, ::testing::ValuesIn(kDamagedFiles),
    [](const ::testing::TestParamInfo<DamagedFileCase>& i) { return std::string(i.param.name); });

// Whatever this program writes opens again: every version it reads, the shipped projects, and objects as
// large or as far as a real plate, a model in micrometres or the move and scale fields can make them.
TEST(ProjectFile, SoundFilesOpen)
{
    Project p;
    buildScene(p);
    const QByteArray scene = p.saveToStr(false);
    Project q;
    q.loadFromFileImage(scene);
    EXPECT_EQ(q.saveToStr(false), scene);

    const QVector<LegacyObj> objs = {{"x", 0x010203, 0x040506}};
    const bool withOwners[] = {false, true, false, true}, withMap[] = {false, true, true, true};
    for (int version = 0; version <= 3; ++version)
        EXPECT_EQ(thrownText([&] {
            q.loadFromFileImage(legacyImage(version, objs, 1, withOwners[version], withMap[version]));
        }),
            "<no error>")
            << version;

    const QDir res(QDir::cleanPath(TEST_DATA_DIR "/../../resources/res"));
    const QStringList shipped = res.entryList({"*.zvprj"});
    EXPECT_GE(shipped.size(), 6);
    for (const QString& name : shipped) {
        Project r;
        EXPECT_EQ(thrownText([&] { r.loadFromFile(res.filePath(name)); }), "<no error>") << name.toStdString();
        EXPECT_FALSE(r.objects.isEmpty()) << name.toStdString();
    }

    Project large;
    // Twenty metres in micrometres, placed by the unit's scale.
    addCube(large, 2e7f, "microns").matrix.setScale(V3f(0.001f, 0.001f, 0.001f));
    // Two metres, the size field's largest, at the move fields' farthest and scaled by their 10000 %.
    Obj& scaled = addCube(large, 2000, "scaled");
    scaled.matrix = mTranslation(V3f(1000, 1000, -10001));
    scaled.matrix.setScale(V3f(100, 100, 100));
    // A corner a metre within ten kilometres.
    addCube(large, 2, "far", V3f(1e7f - 1001, 0, 0));
    const QByteArray image = large.saveToStr(false);
    Project r;
    EXPECT_EQ(thrownText([&] { r.loadFromFileImage(image); }), "<no error>");
    EXPECT_EQ(r.saveToStr(false), image);
}
