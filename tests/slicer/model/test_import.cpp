/*
 * These tests feed STL, OBJ and 3MF data, sound and damaged, to the importers and check the
 * resulting faces and the exact error texts. The format importers are called directly for parsing
 * details, and Faces::importFile for what it adds: choosing by extension, refusing non-finite
 * corners, turning inside-out meshes and centring. Errors arrive as exceptions, which thrownText
 * turns into text, with "<no error>" when nothing was thrown. A rule that returns throughout is
 * that a failed import leaves the target mesh as it was. Files are written to a temporary folder
 * that lasts as long as its test.
 */
#include "lib3mfwriter.h"
#include "meshfixtures.h"

#include "common/utils.h"
#include "slicer/model/meshimport.h"
#include "tests/testutil.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Corners as they stand in the file, before any exchange of axes. The first triangle has a
// different value on each axis of a corner, so a swapped axis cannot go unnoticed.
const QVector<Face> fileTris
    = {makeFace(V3f(1, 2, 3), V3f(4, 5, 6), V3f(7, 8, 10)), makeFace(V3f(-1, 0, 0), V3f(0, -1, 0), V3f(0, 0, -1))};

Faces stl(const QByteArray& data)
{
    Faces m;
    importSTL(m, data);
    return m;
}

Faces obj(const QByteArray& data)
{
    Faces m;
    importOBJ(m, data);
    return m;
}

// The file goes away with dir, so the path must not outlive it.
QString writeTemp(const QTemporaryDir& dir, const QString& name, const QByteArray& data)
{
    const QString path = dir.path() + "/" + name;
    fileWrite(path, data);
    return path;
}

} // namespace

TEST(StlImport, BinaryAxesFollowTheHeader)
{
    const Faces m = stl(binaryStl("made by a tool", fileTris));
    ASSERT_EQ(m.faces.size(), 2);
    EXPECT_EQ(m.faces[0].p0, V3f(1, 3, -2)); // (x, z, -y)
    EXPECT_EQ(m.faces[0].p2, V3f(7, 10, -8));
    // The normal has to fit the corners after the exchange, not those in the file.
    EXPECT_EQ(m.faces[0].normal, faceNormal(V3f(1, 3, -2), V3f(4, 6, -5), V3f(7, 10, -8)));
    // A binary header that reads "solid" after leading blanks switches the exchange off. ASCII
    // files follow the opposite rule: there "solid " at the start switches it on.
    const Faces solid = stl(binaryStl("  solid name", fileTris));
    EXPECT_EQ(solid.faces[0].p0, V3f(1, 2, 3));
}

TEST(StlImport, BinaryCountAgainstSize)
{
    struct Case
    {
        const char* what;
        QByteArray data;
        QString error;
        int faces;
    };
    QByteArray extra = binaryStl("x", fileTris);
    extra += "trailing bytes are ignored";
    QByteArray negative = binaryStl("x", {}, -1);
    const QString corrupt = "The STL file is truncated or damaged: it is too short for the triangles it announces.";
    // The data needs 84 bytes plus 50 for each announced face; the short case has 183 of 184. The
    // huge count is 150,994,944, which calls for 7,549,747,200 bytes. That does not fit in 32
    // bits, so the size must be worked out in a wider type or a wrapped value could pass the
    // check.
    const Case cases[] = {
        {"84 bytes, count 0", binaryStl("x", {}), "<no error>", 0},
        {"84 bytes, count 1", binaryStl("x", {}, 1), corrupt, 0},
        {"one record short", binaryStl("x", fileTris).left(84 + 50 + 49), corrupt, 0},
        {"huge count", binaryStl("x", fileTris, 0x09000000), corrupt, 0},
        {"negative count", negative, "<no error>", 0},
        {"extra bytes", extra, "<no error>", 2},
    };
    for (const Case& c : cases) {
        Faces m;
        EXPECT_EQ(thrownText([&] { importSTL(m, c.data); }), c.error) << c.what;
        EXPECT_EQ(m.faces.size(), c.faces) << c.what;
    }
    QVector<Face> f;
    // One byte less than the 80 of the header and the 4 of the count.
    EXPECT_EQ(
        thrownText([&] { importBinarySTL(f, QByteArray(83, 'x')); }), "The STL file is too short for its header.");
    EXPECT_EQ(thrownText([&] { stl(QByteArray()); }), "The file is empty.");
    // The text of the error is also left in this file, and it is the file's whole content,
    // although earlier cases failed with other messages.
    EXPECT_EQ(fileRead(appPath() + "Zyvane.err"), "The file is empty.");
}

TEST(StlImport, Ascii)
{
    // The text mixes line endings, a tab as indent and an exponent (1e1 is 10). Its second loop
    // has four corners, and the third has a corner with a bad y and no z.
    const QByteArray text = "solid cube\n"
                            "  facet normal 0 0 0\n"
                            "    outer loop\n"
                            "      vertex 1 2 3\n"
                            "      vertex 4 5 6\r\n"
                            "\tvertex 7 8 1e1\n"
                            "    endloop\n"
                            "  endfacet\n"
                            "  facet normal 0 0 0\n    outer loop\n"
                            "      vertex 1 2 3\n      vertex 4 5 6\n      vertex 7 8 9\n      vertex 1 1 1\n"
                            "    endloop\n  endfacet\n"
                            "  facet normal 0 0 0\n    outer loop\n"
                            "      vertex 1 x\n      vertex 4 5 6\n      vertex 7 8 9\n"
                            "    endloop\n  endfacet\n"
                            "endsolid cube\n";
    const Faces m = stl(text);
    ASSERT_EQ(m.faces.size(), 2); // the loop of four corners gives none
    EXPECT_EQ(m.faces[0].p0, V3f(1, 3, -2));
    EXPECT_EQ(m.faces[0].p2, V3f(7, 10, -8));
    // (1, 0, 0) becomes (1, 0, -0.0) through the exchange; the comparison treats both zeros as
    // equal.
    EXPECT_EQ(m.faces[1].p0, V3f(1, 0, -0.0f)); // malformed and missing numbers read as 0

    QByteArray plain = text;
    // The test for "solid " is case-sensitive, yet the text is still read as ASCII.
    plain.replace("solid cube", "SOLID");
    EXPECT_EQ(stl(plain).faces[0].p0, V3f(1, 2, 3)); // no "solid " at the start: no exchange

    // Byte 83 from 0 to 9 makes a text file look binary; then the size test refuses it.
    QByteArray tabbed = text;
    // Byte 83 is the highest byte of the little-endian face count, so a tab (9) announces at least
    // 0x09000000 faces. A line feed is 10 and lies just outside the range.
    tabbed[83] = '\t';
    EXPECT_TRUE(thrownText([&] { stl(tabbed); }).startsWith("The STL file is truncated or damaged"));
}

TEST(ObjImport, FaceLines)
{
    // A unit square in the plane z = 0, numbered counter-clockwise, so the faces expected below
    // share the normal (0, 0, 1).
    const QByteArray verts = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";
    struct Case
    {
        const char* line;
        QVector<QVector<int>> faces; // 1-based vertex numbers
    };
    // A polygon is split as a fan from its first corner: 1 2 3 4 gives 1 2 3 and 1 3 4. Negative
    // numbers count back from the last vertex read, so with four vertices -3 means vertex 2, while
    // -5 falls before the first. A number that names no vertex drops the face without an error.
    const Case cases[] = {
        {"f 1 2 3 4", {{1, 2, 3}, {1, 3, 4}}},
        {"f -3 -2 -1", {{2, 3, 4}}},
        {"f 0 1 2", {}},
        {"f 1 2 9", {}},
        {"f 1 2", {}},
        {"f 1/5/7 2//8 3", {{1, 2, 3}}},
        {"f a b c", {}},
        {"F 1 2 3", {}},
        {"f 1 2 -5", {}},
        {"  f   1  2   3  ", {{1, 2, 3}}},
    };
    const Faces all = obj(verts);
    for (const Case& c : cases) {
        const Faces m = obj(verts + c.line + "\n");
        // A wrong count stops the test here, before the loop could index past the end.
        ASSERT_EQ(m.faces.size(), c.faces.size()) << c.line;
        const QVector<V3f> v = {V3f(0, 0, 0), V3f(1, 0, 0), V3f(1, 1, 0), V3f(0, 1, 0)};
        for (int i = 0; i < c.faces.size(); ++i) {
            EXPECT_EQ(m.faces[i].p0, v[c.faces[i][0] - 1]) << c.line;
            EXPECT_EQ(m.faces[i].p1, v[c.faces[i][1] - 1]) << c.line;
            EXPECT_EQ(m.faces[i].p2, v[c.faces[i][2] - 1]) << c.line;
            EXPECT_EQ(m.faces[i].normal, V3f(0, 0, 1)) << c.line;
        }
    }
    // Vertices without a face line give an empty mesh and no error.
    EXPECT_TRUE(all.faces.isEmpty());
}

TEST(ObjImport, VerticesAndTokens)
{
    // The three values after the coordinates are ignored, and the vn line does not use up a vertex
    // number, so "f 1 2 3" names the three v lines.
    const Faces m = obj("# comment\nv 1 2 3 0.5 0.5 0.5\nvn 0 0 1\nv 1.5 x 2\nv 0 0 1\nf 1 2 3\n");
    ASSERT_EQ(m.faces.size(), 1);
    EXPECT_EQ(m.faces[0].p0, V3f(1, 2, 3));
    EXPECT_EQ(m.faces[0].p1, V3f(1.5f, 0, 2));
    // A NUL byte ends the line; a face naming a later vertex is skipped.
    EXPECT_EQ(obj(QByteArray("v 1 1 1\nv 2 2 2\nv 3 3 5\0 junk\nf 1 2 3\n", 38)).faces.size(), 1);
    EXPECT_EQ(obj("f 1 2 3\nv 0 0 0\nv 1 0 0\nv 0 1 0\n").faces.size(), 0);

    // The result is a zero-based index and whatever follows the first slash is ignored, so "7/3/5"
    // gives 6.
    EXPECT_EQ(OBJgetId("7/3/5", 10), 6);
    EXPECT_EQ(OBJgetId("7//5", 10), 6);
    // A negative number is added to the vertex count: 10 - 1 = 9.
    EXPECT_EQ(OBJgetId("-1", 10), 9);
    // 0 gives the count itself, one past the last index, so the caller's range check drops the
    // face.
    EXPECT_EQ(OBJgetId("0", 10), 10);
    EXPECT_EQ(OBJgetId("x", 10), INT_MIN);
    // Adding the count to the smallest int cannot overflow, and the result is still far below
    // zero, so it is refused like other bad indices.
    EXPECT_EQ(OBJgetId("-2147483648", 10), INT_MIN + 10);
}

TEST(ThreeMFImport, ReadsWhatLib3mfWrote)
{
    QTemporaryDir dir;
    // A non-Latin-1 name: the library must open this very file.
    const QString path = dir.path() + "/модель 模型.3mf";
    // Four faces here and one in the next object make the five expected. Triangle indices start
    // again at 0 for each object, so an importer that mixed up the vertex lists would return wrong
    // corners.
    const Object3MF a {
        {V3f(0, 0, 0), V3f(1, 0, 0), V3f(0, 1, 0), V3f(0, 0, 1)}, {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}}};
    const Object3MF b {{V3f(5, 5, 5), V3f(6, 5, 5), V3f(5, 6, 5)}, {{0, 1, 2}}};
    ASSERT_TRUE(write3MF(path, {a, b}));
    Faces m;
    import3MF(m, path);
    ASSERT_EQ(m.faces.size(), 5);
    for (int i = 0; i < 4; ++i) {
        // The corners come back as written: 3MF gets no exchange of axes.
        EXPECT_EQ(m.faces[i].p0, a.vertices[a.triangles[i][0]]);
        EXPECT_EQ(m.faces[i].p1, a.vertices[a.triangles[i][1]]);
        EXPECT_EQ(m.faces[i].p2, a.vertices[a.triangles[i][2]]);
    }
    EXPECT_EQ(m.faces[4].p1, V3f(6, 5, 5));
    EXPECT_EQ(m.faces[4].normal, V3f(0, 0, 1));
    EXPECT_TRUE(check3MFVersion());
}

TEST(ThreeMFImport, BadFilesGiveErrors)
{
    QTemporaryDir dir;
    const QString badIndex = dir.path() + "/badindex.3mf";
    // The triangle names vertex 7, but only 0 to 2 exist.
    ASSERT_TRUE(writeRaw3MF(badIndex,
        model3MF("<vertex x=\"0\" y=\"0\" z=\"0\"/><vertex x=\"1\" y=\"0\" z=\"0\"/>"
                 "<vertex x=\"0\" y=\"1\" z=\"0\"/>",
            "<triangle v1=\"0\" v2=\"1\" v3=\"7\"/>")));
    // The same package with a valid index has to load. This shows that the one above fails because
    // of its index and not because of how it was packed.
    const QString good = dir.path() + "/good.3mf";
    ASSERT_TRUE(writeRaw3MF(good,
        model3MF("<vertex x=\"0\" y=\"0\" z=\"0\"/><vertex x=\"1\" y=\"0\" z=\"0\"/>"
                 "<vertex x=\"0\" y=\"1\" z=\"0\"/>",
            "<triangle v1=\"0\" v2=\"1\" v3=\"2\"/>")));
    Faces ok;
    import3MF(ok, good);
    EXPECT_EQ(ok.faces.size(), 1);

    const QString notZip = writeTemp(dir, "junk.3mf", "this is not a package");
    for (const QString& path : {badIndex, notZip, dir.path() + "/missing.3mf"}) {
        // The mesh starts with the 12 faces of a box, so a loader that cleared or filled it before
        // failing would be noticed.
        Faces m = boxMesh(V3f(0, 0, 0), V3f(1, 1, 1));
        const QString err = thrownText([&] { m.importFile(path, false); });
        EXPECT_TRUE(err.startsWith("3MF loader error") || err.startsWith("File not found")) << err.toStdString();
        EXPECT_EQ(m.faces.size(), 12) << "the mesh keeps its faces";
    }
}

// A NaN or infinite corner escapes every box and bed check later on: each format refuses it, and the
// mesh keeps what it had.
TEST(ImportFile, NonFiniteCornersAreRefused)
{
    QTemporaryDir dir;
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const QByteArray ascii = "solid x\nfacet normal 0 0 0\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 {}\n"
                             "endloop\nendfacet\nendsolid x\n";
    const QByteArray objText = "v 0 0 0\nv 1 0 0\nv 0 1 {}\nf 1 2 3\n";
    // The message shows the corner after the exchange of axes. The ASCII corner (0, 1, nan) is
    // reported as (0, nan, -1), whereas OBJ corners appear as they stand in the file.
    const struct
    {
        const char* what;
        QString name;
        QByteArray data;
        QString corner; // as the message shows it
    } cases[] = {
        {"ASCII STL nan", "a.stl", QByteArray(ascii).replace("{}", "nan"), "(0, nan, -1)"}, // z up in the file
        {"ASCII STL -inf", "b.stl", QByteArray(ascii).replace("{}", "-inf"), "(0, -inf, -1)"},
        {"binary STL nan", "c.stl", binaryStl("x", {fileTris[0], makeFace(V3f(0, 0, 0), V3f(nan, 0, 0), V3f(0, 1, 0))}),
            "(nan, 0, 0)"},
        {"binary STL inf", "d.stl", binaryStl("x", {makeFace(V3f(0, 0, inf), V3f(1, 0, 0), V3f(0, 1, 0))}),
            "(0, inf, 0)"},
        {"OBJ nan", "e.obj", QByteArray(objText).replace("{}", "nan"), "(0, 1, nan)"},
        {"OBJ inf", "f.obj", QByteArray(objText).replace("{}", "inf"), "(0, 1, inf)"},
    };
    for (const auto& c : cases) {
        Faces m = boxMesh(V3f(0, 0, 0), V3f(1, 1, 1));
        const QString err = thrownText([&] { m.importFile(writeTemp(dir, c.name, c.data), false); });
        EXPECT_TRUE(err.startsWith("corner " + c.corner + " of face ")) << c.what << ": " << err.toStdString();
        EXPECT_TRUE(err.endsWith(" is not a finite number")) << c.what << ": " << err.toStdString();
        EXPECT_EQ(m.faces.size(), 12) << c.what;
    }
    // Huge but finite corners are read: placing the model in a scene refuses them.
    Faces m;
    // 1e30 is finite as a float, so the check for NaN and infinity lets it through.
    m.importFile(
        writeTemp(dir, "big.stl", binaryStl("x", {makeFace(V3f(0, 0, 0), V3f(1e30f, 0, 0), V3f(0, 1, 0))})), false);
    EXPECT_EQ(m.faces.size(), 1);
}

// Whatever fails inside the library reaches the message with the library's reason; nothing is
// printed on the standard output, which may carry a program's result.
TEST(ThreeMFImport, ErrorsGiveTheReasonAndPrintNothing)
{
    QTemporaryDir dir;
    const QString junk = writeTemp(dir, "junk.3mf", "this is not a package");
    const QString nanVertex = dir.path() + "/nan.3mf";
    ASSERT_TRUE(writeRaw3MF(nanVertex,
        model3MF("<vertex x=\"0\" y=\"0\" z=\"0\"/><vertex x=\"NaN\" y=\"0\" z=\"0\"/>"
                 "<vertex x=\"0\" y=\"1\" z=\"0\"/>",
            "<triangle v1=\"0\" v2=\"1\" v3=\"2\"/>")));

    // Text still in the buffer would otherwise end up in the captured file and look like output of
    // the library.
    fflush(stdout);
    const QString captured = dir.path() + "/stdout.txt";
    // Output is caught at descriptor 1 itself, so it does not matter which stream the library
    // would print through. The copy keeps the real output for later.
    const int saved = dup(1);
    const int fd = open(QFile::encodeName(captured).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Checked before descriptor 1 is replaced, so leaving the test here does not redirect the rest
    // of the run.
    ASSERT_GE(fd, 0);
    dup2(fd, 1);
    close(fd);
    // The errors are only stored while the output is redirected and are checked afterwards; a
    // failure reported in between would be printed into the captured file.
    QString junkError, nanError;
    Faces m;
    junkError = thrownText([&] { import3MF(m, junk); });
    nanError = thrownText([&] { import3MF(m, nanVertex); });
    // This flush has to come before the switch back, or buffered text would go to the real output
    // and the check below would miss it.
    fflush(stdout);
    dup2(saved, 1);
    close(saved);

    EXPECT_EQ(fileRead(captured), QByteArray());
    EXPECT_TRUE(junkError.startsWith("3MF loader error: could not read file (")) << junkError.toStdString();
    // Longer than the same message with empty brackets, so some reason is given without fixing its
    // wording.
    EXPECT_GT(junkError.size(), QString("3MF loader error: could not read file ()").size());
    EXPECT_EQ(nanError, "3MF loader error: could not read file (Invalid Model Coordinates)");
    // A folder is no file: the shared reader says so before the library sees anything.
    EXPECT_EQ(thrownText([&] { import3MF(m, dir.path()); }), "Cannot read file \"" + dir.path() + "\": it is a folder");
    EXPECT_TRUE(m.faces.isEmpty());
}

TEST(ImportFile, Dispatch)
{
    QTemporaryDir dir;
    const QByteArray binary = binaryStl("x", fileTris);
    const QString upper = writeTemp(dir, "PART.STL", binary);
    Faces m;
    m.importFile(upper, false);
    EXPECT_EQ(m.faces.size(), 2);

    // The same bytes loaded well as .STL: the extension decides the format, not the content.
    const QString bak = writeTemp(dir, "part.bak", binary);
    EXPECT_EQ(
        thrownText([&] { m.importFile(bak, false); }), "The file type \".bak\" is not a mesh format that can be read.");
    EXPECT_EQ(m.faces.size(), 2);
    const QString missing = dir.path() + "/none.stl";
    EXPECT_EQ(thrownText([&] { m.importFile(missing, false); }), "File not found \"" + missing + "\"");
    // Five faces are announced and none follow.
    const QString corrupt = writeTemp(dir, "bad.stl", binaryStl("x", {}, 5));
    EXPECT_NE(thrownText([&] { m.importFile(corrupt, false); }), "<no error>");
    EXPECT_EQ(m.faces.size(), 2) << "a failed import loses nothing";

    const QString objPath = writeTemp(dir, "quad.Obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n");
    m.importFile(objPath, false);
    // A successful import replaces the old faces: the quad gives two, and adding them to the two
    // already there would have made four.
    EXPECT_EQ(m.faces.size(), 2);
}

// A binary STL file is read in pieces straight into the faces: what it gives, and every error, must be what
// the same bytes give in memory, also for a file of several pieces with a short last one.
TEST(ImportFile, BinarySTLFromTheFileMatchesTheSameBytesInMemory)
{
    QTemporaryDir dir;
    QVector<Face> many;
    for (int i = 0; i < 150001; ++i) {
        // Each i has its own pair of x and y, so a record that is lost, repeated or out of place
        // between two pieces changes the result.
        const float x = float(i % 389), y = float(i / 389), z = float(i % 7);
        many.append(makeFace(V3f(x, y, z), V3f(x + 1, y, z + 0.5f), V3f(x, y + 1, z + 0.25f)));
    }
    QByteArray extra = binaryStl("x", fileTris);
    extra += "trailing bytes are ignored";
    const struct
    {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"two faces", binaryStl("x", fileTris)},
        {"header of a solid", binaryStl("  solid name", fileTris)},
        {"three pieces, the last short", binaryStl("x", many)},
        {"count 0", binaryStl("x", {})},
        {"negative count", binaryStl("x", {}, -1)},
        {"extra bytes", extra},
        {"one record short", binaryStl("x", fileTris).left(84 + 50 + 49)},
        {"count beyond the file", binaryStl("x", many, 150002)},
        {"empty", QByteArray()},
        {"header only, cut", binaryStl("x", {}).left(83)},
    };
    for (const auto& c : cases) {
        const QString path = writeTemp(dir, "m.stl", c.data);
        Faces fromFile, inMemory;
        const QString fileError = thrownText([&] { fromFile.importFile(path, false); });
        const QString memoryError = thrownText([&] {
            importSTL(inMemory, c.data);
            // importFile turns inside-out meshes and importSTL does not, so the same step is done
            // here by hand to make both sides comparable.
            if (!inMemory.winding())
                inMemory.flipFaces();
        });
        EXPECT_EQ(fileError, memoryError) << c.what;
        ASSERT_EQ(fromFile.faces.size(), fileError == "<no error>" ? inMemory.faces.size() : 0) << c.what;
        // The checksum covers all three corners, including p1, which the loop below leaves out;
        // the loop names the first face that differs and also compares the normals.
        EXPECT_EQ(fromFile.calcCrc(), inMemory.calcCrc()) << c.what;
        for (int i = 0; i < fromFile.faces.size(); ++i)
            ASSERT_TRUE(fromFile.faces[i].p0 == inMemory.faces[i].p0 && fromFile.faces[i].p2 == inMemory.faces[i].p2
                && fromFile.faces[i].normal == inMemory.faces[i].normal)
                << c.what << ", face " << i;
    }
}

// The checksum that names a mesh is the same whether a large mesh is checked in parts or in one pass.
TEST(ImportFile, LargeMeshChecksumIsTheOnePassValue)
{
    Faces m;
    // The corners change with i, so parts combined in the wrong order would give another value.
    for (int i = 0; i < 200003; ++i)
        m.faces.append(makeFace(V3f(float(i), 1, 2), V3f(float(i) + 0.5f, 3, 4), V3f(5, float(i) * 0.25f, 6)));
    quint32 running = 0;
    // Each call continues from the value so far, over the 36 corner bytes of one face.
    for (const Face& f : m.faces)
        crc32(running, &f, 36);
    EXPECT_EQ(m.calcCrc(), running);
}

TEST(ImportFile, CentresAndTurnsInsideOutMeshes)
{
    QTemporaryDir dir;
    Faces inward = boxMesh(V3f(2, 3, 4), V3f(4, 7, 5));
    inward.flipFaces();
    // Vertices and faces are collected apart and joined with the vertices first, because a face
    // line that names a later vertex is skipped.
    QByteArray text;
    QByteArray faceText;
    for (const Face& f : inward.faces) {
        for (const V3f* p : {&f.p0, &f.p1, &f.p2})
            text += "v " + QByteArray::number(p->x) + " " + QByteArray::number(p->y) + " " + QByteArray::number(p->z)
                + "\n";
    }
    // No vertices are shared: face 0 uses 1 2 3, face 1 uses 4 5 6, and so on.
    for (int i = 0; i < inward.faces.size(); ++i)
        faceText += "f " + QByteArray::number(3 * i + 1) + " " + QByteArray::number(3 * i + 2) + " "
            + QByteArray::number(3 * i + 3) + "\n";
    const QString path = writeTemp(dir, "inward.obj", text + faceText);

    Faces m;
    m.importFile(path, true);
    EXPECT_TRUE(m.winding());
    // x and z are centred on 0 while y starts at 0, so the mesh stands on the plane y = 0: x from
    // 2..4 to -1..1, y from 3..7 to 0..4, z from 4..5 to -0.5..0.5.
    EXPECT_EQ(m.AABB(), TarnAABBox3(V3f(-1, 0, -0.5f), V3f(1, 4, 0.5f)));
    Faces raw;
    raw.importFile(path, false);
    EXPECT_EQ(raw.AABB(), TarnAABBox3(V3f(2, 3, 4), V3f(4, 7, 5)));
    // With false the mesh keeps its place but is still turned outwards.
    EXPECT_TRUE(raw.winding());
}
