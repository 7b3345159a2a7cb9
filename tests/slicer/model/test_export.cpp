/*
 * These tests fix the exact bytes and text that STL and OBJ export produce, then read the output
 * back through the importers to show that the geometry survives. Small meshes go into exportSTL
 * and exportOBJ directly, while the last test goes through exportData and exportFile, which pick
 * the writer from the file extension. STL swaps axes on the way out and the importer swaps them
 * back, so a change on one side breaks the round trips.
 */
#include "meshfixtures.h"

#include "common/utils.h"
#include "slicer/model/meshexport.h"
#include "slicer/model/meshimport.h"
#include "tests/testutil.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <clocale>

TEST(StlExport, BinaryLayout)
{
    Faces m = meshOf({makeFace(V3f(1, 2, 3), V3f(4, 5, 6), V3f(7, 8, 10))});
    const QByteArray b = exportSTL("", STLBinary, m);
    // 80 bytes of header, 4 bytes of face count, then 50 bytes for the single face.
    ASSERT_EQ(b.size(), 84 + 50);
    // "STL export " takes 11 characters, so 69 spaces fill the header up to 80.
    EXPECT_EQ(b.left(80), "STL export " + QByteArray(69, ' '));
    EXPECT_EQ(qFromLittleEndian<quint32>(b.constData() + 80), 1u);
    // The 48 bytes are twelve floats: normal in 0 to 2, then the corners from 3, 6 and 9. So v[11]
    // is the last value of the third corner, its original y of 8.
    float v[12];
    std::memcpy(v, b.constData() + 84, 48);
    // (x, y, z) is written as (x, -z, y), normal first.
    EXPECT_EQ(v[3], 1);
    EXPECT_EQ(v[4], -3);
    EXPECT_EQ(v[5], 2);
    EXPECT_EQ(v[11], 8);
    EXPECT_EQ(v[1], -m.faces[0].normal.z);
    EXPECT_EQ(b.right(2), QByteArray(2, '\0'));
    EXPECT_EQ(exportSTL("part", STLBinary, m).left(16), "STL export part ");
    // A name longer than the header is cut; otherwise it would push the face count away from
    // offset 80.
    EXPECT_EQ(exportSTL(QByteArray(200, 'n').constData(), STLBinary, m).size(), 84 + 50);
    EXPECT_TRUE(exportSTL("", STLFormat(7), m).isEmpty());
}

TEST(StlExport, BinaryRoundTripIsBitExact)
{
    // The box reaches further left than the extra face, so its outward faces decide the winding
    // and the import leaves the corner order alone.
    Faces m = boxMesh(V3f(-1.1f, 0.3f, 2.7f), V3f(3.3f, 4.4f, 5.5f));
    m.faces.append(makeFace(V3f(-0.0f, 1e-30f, 0), V3f(0, -0.0f, 1e30f), V3f(1.0f / 3, -2.5f, 0)));
    QTemporaryDir dir;
    // Nothing here creates the folder "out", so the export has to.
    const QString path = dir.path() + "/out/part.STL";
    m.exportFile(path, true);
    Faces back;
    back.importFile(path, false);
    ASSERT_EQ(back.faces.size(), m.faces.size());
    for (int i = 0; i < m.faces.size(); ++i) {
        // Bits are compared because -0.0 == 0.0 would hide a lost sign.
        EXPECT_TRUE(sameBits(back.faces[i].p0, m.faces[i].p0)) << i;
        EXPECT_TRUE(sameBits(back.faces[i].p1, m.faces[i].p1)) << i;
        EXPECT_TRUE(sameBits(back.faces[i].p2, m.faces[i].p2)) << i;
    }
}

TEST(StlExport, Ascii)
{
    EXPECT_EQ(exportSTL("", STLAscii, Faces()), "solid \nendsolid\n");
    Faces m = meshOf({makeFace(V3f(0.5f, 0, 10000000), V3f(1, 0, 0), V3f(0, 1, 1e-9f))});
    // This normal does not fit the corners. The expected "0 0 1" therefore shows that the writer
    // takes the stored normal, turned like the corners, and does not work out a new one.
    m.faces[0].normal = V3f(0, 1, 0);
    const QByteArray text = exportSTL("obj", STLAscii, m);
    EXPECT_EQ(text,
        "solid obj\n"
        "facet normal 0 0 1\n"
        "  outer loop\n"
        "    vertex 0.5 -1e+07 0\n"
        "    vertex 1 0 0\n"
        "    vertex 0 -1e-09 1\n"
        "  endloop\n"
        "endfacet\n"
        "endsolid\n");
    // Read back: "solid " at the start brings the exchange back.
    Faces back;
    importSTL(back, text);
    ASSERT_EQ(back.faces.size(), 1);
    EXPECT_EQ(back.faces[0].p0, m.faces[0].p0);
}

TEST(ObjExport, SharedVerticesAndNumbers)
{
    // Six corners become four vertices: -0.0 merges with 0, so the second face starts at vertex 3.
    Faces m = meshOf({makeFace(V3f(0, 0, 0), V3f(1.23456f, 0, 0), V3f(0, 1, 0)),
        makeFace(V3f(-0.0f, 1, 0), V3f(1.23456f, 0, 0), V3f(1, 1, -2.5f))});
    const QByteArray text = exportOBJ(m);
    EXPECT_EQ(text,
        "v 0.000 0.000 0.000\r\n"
        "v 1.235 0.000 0.000\r\n"
        "v 0.000 1.000 0.000\r\n"
        "v 1.000 1.000 -2.500\r\n"
        "f 1 2 3\r\n"
        "f 3 2 4\r\n");
    EXPECT_TRUE(exportOBJ(Faces()).isEmpty());
    // Read back: the same corners (to three decimals) in the same faces.
    Faces back;
    importOBJ(back, text);
    ASSERT_EQ(back.faces.size(), 2);
    EXPECT_EQ(back.faces[1].p2, V3f(1, 1, -2.5f));
}

TEST(ObjExport, NumbersIgnoreTheLocale)
{
    const char* old = std::setlocale(LC_ALL, nullptr);
    // The text is copied because a later setlocale call may overwrite the returned string.
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no de_DE locale";
    QLocale::setDefault(QLocale(QLocale::German));
    Faces m = meshOf({makeFace(V3f(0.5f, 0, 0), V3f(1, 0, 0), V3f(0, 1.25f, 0))});
    const QByteArray obj = exportOBJ(m);
    const QByteArray stl = exportSTL("", STLAscii, m);
    std::setlocale(LC_ALL, saved.c_str());
    QLocale::setDefault(QLocale::c());
    EXPECT_TRUE(obj.startsWith("v 0.500 0.000 0.000\r\n"));
    EXPECT_TRUE(stl.contains("vertex 0.5 0 0\n"));
}

TEST(MeshExport, Dispatch)
{
    QTemporaryDir dir;
    Faces m = boxMesh(V3f(0, 0, 0), V3f(1, 1, 1));
    // The extension is matched in any case, and the flag chooses between binary and ASCII for STL;
    // OBJ stays text even with true.
    EXPECT_EQ(m.exportData(".StL", false).left(6), "solid ");
    EXPECT_EQ(m.exportData(".stl", true).left(11), "STL export ");
    EXPECT_TRUE(m.exportData(".OBJ", true).startsWith("v "));
    const QString ply = dir.path() + "/part.ply";
    EXPECT_EQ(thrownText([&] { m.exportFile(ply, true); }), "Faces::exportFata() unsupported extension: .ply");
    // The refusal has to come before the file is opened, or an empty file would stay behind.
    EXPECT_FALSE(fileExists(ply));
    const QString objPath = dir.path() + "/part.obj";
    m.exportFile(objPath, true);
    EXPECT_EQ(fileRead(objPath), exportOBJ(m));
}
