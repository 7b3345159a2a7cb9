// The driver under hostile files: special output paths, inputs that are not regular files, non-finite
// geometry and models that print nothing. Each refusal is one error line and exit code 1, quickly, with
// no output file and an existing one untouched; the sane neighbour of each case still slices.

#include "common/filenamecodec.h"
#include "driver.h"
#include "meshes.h"
#include "slicer/model/Project.h"
#include "tests/slicer/model/lib3mfwriter.h"
#include "tests/testutil.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A refusal comes within seconds; a run still going after this has hung.
constexpr int hangMs = 20000;

const float nan = std::numeric_limits<float>::quiet_NaN();
const float inf = std::numeric_limits<float>::infinity();

TestMesh cube() { return boxZUp(-5, -5, 0, 5, 5, 2); }

QString put(const QString& dir, const QString& name, const QByteArray& data)
{
    const QString path = dir + "/" + name;
    writeFile(path, data);
    return path;
}

QString fifo(const QString& dir, const QString& name)
{
    const QString path = dir + "/" + name;
    EXPECT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    return path;
}

mode_t nodeType(const QString& path)
{
    struct stat st = {};
    return lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// ---- Meshes with a non-finite corner, in each format ----

TestMesh cubeWith(float bad)
{
    TestMesh m = cube();
    m.tris[3][1][2] = bad;
    return m;
}

QByteArray asciiStl(const TestMesh& m)
{
    QByteArray r = "solid t\n";
    for (const auto& t : m.tris) {
        r += "facet normal 0 0 0\nouter loop\n";
        for (const auto& p : t)
            r += "vertex " + QByteArray::number(p[0]) + " " + QByteArray::number(p[1]) + " " + QByteArray::number(p[2])
                + "\n";
        r += "endloop\nendfacet\n";
    }
    return r + "endsolid t\n";
}

// 3MF is read unchanged (y up); the numbers are written by hand, as the library would not write a NaN.
QString put3mf(const QString& dir, const TestMesh& m, const QByteArray& badVertex = QByteArray())
{
    QByteArray vertices, triangles;
    int n = 0;
    for (const auto& t : m.tris) {
        for (const auto& p : t)
            vertices += "<vertex x=\"" + QByteArray::number(p[0]) + "\" y=\"" + QByteArray::number(p[2]) + "\" z=\""
                + QByteArray::number(-p[1]) + "\"/>";
        triangles += "<triangle v1=\"" + QByteArray::number(n) + "\" v2=\"" + QByteArray::number(n + 1) + "\" v3=\""
            + QByteArray::number(n + 2) + "\"/>";
        n += 3;
    }
    if (!badVertex.isEmpty())
        vertices.replace(vertices.indexOf("<vertex x=\"5\""), 13, "<vertex x=\"" + badVertex + "\"");
    const QString path = dir + "/model.3mf";
    EXPECT_TRUE(writeRaw3MF(path, model3MF(vertices, triangles)));
    return path;
}

// ---- Projects ----

// A cube on the bed centre with one support bar under it; change() spoils what the case needs.
template <class Change> QString putProject(const QString& dir, Change change)
{
    Project p;
    Faces mesh;
    for (const auto& t : cube().tris) {
        auto m = [](const TestMesh::P& q) { return V3f(q[0], q[2], -q[1]); };
        mesh.faces.append(makeFace(m(t[0]), m(t[1]), m(t[2])));
    }
    p.addObj(mesh, "cube", false);
    QList<Obj>::const_iterator owner = p.objects.constBegin();
    p.addSupportBar(V3f(20, 0, 0), V3f(20, 5, 0), 1, owner);
    change(p);
    const QString path = dir + "/plate.zvprj";
    QString error;
    EXPECT_TRUE(p.saveToFile(path, &error)) << qPrintable(error);
    return path;
}

// The project image with the first stored copy of the float `marker` replaced by `value`: meshes
// cannot be built with a NaN corner, their packing refuses it.
QString putPatchedProject(const QString& dir, float marker, float value)
{
    const QString path = putProject(dir, [marker](Project& p) {
        Faces m = *p.objects[0].faces;
        m.faces[0].p0.x = marker;
        p.objects[0].faces = p.facesCache.insert(m);
    });
    QByteArray image = readFile(path);
    const QByteArray from(reinterpret_cast<const char*>(&marker), 4), to(reinterpret_cast<const char*>(&value), 4);
    const int at = image.indexOf(from);
    EXPECT_GE(at, 0);
    image.replace(at, 4, to);
    writeFile(path, image);
    return path;
}

// ---- Refusals ----

struct Hostile
{
    const char* name;
    const char* expect; // part of the error line
    // Writes the case's files into the folder and gives the arguments; "-o <out>" is added unless they
    // name an output themselves.
    QStringList (*make)(const QString& dir);
    // Checks of what the run must leave as it was (special outputs); null for the usual output file.
    void (*after)(const QString& dir) = nullptr;
    bool readsAsRoot = false; // the fault is a permission, which root does not have: run as another user
};

class HostileFiles : public ::testing::TestWithParam<Hostile>
{
};

DriverRun runRefused(const QStringList& args, bool unprivileged = false)
{
    const DriverRun run = runDriver(QStringList {"-q"} + args, hangMs, unprivileged);
    expectOneErrorLine(run);
    return run;
}

TEST_P(HostileFiles, RefusedWithOneErrorLineAndNothingWritten)
{
    const Hostile& h = GetParam();
    QTemporaryDir dir;
    if (h.readsAsRoot) // the driver then runs as another user, who must reach the folder
        QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
    QStringList args = h.make(dir.path());
    const bool ownOutput = args.contains("-o");
    const QString out = dir.filePath("out.gcode");
    if (!ownOutput)
        args = QStringList {"-o", out} + args;
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);

    const DriverRun run = runRefused(args, h.readsAsRoot);
    EXPECT_TRUE(run.err.contains(h.expect)) << run.err.constData();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), before)
        << "a file was written or left behind";
    if (h.after)
        h.after(dir.path());
    if (ownOutput)
        return;

    // An earlier output stays as it was.
    writeFile(out, "; an earlier print\r\n");
    const DriverRun again = runRefused(args, h.readsAsRoot);
    EXPECT_TRUE(again.err.contains(h.expect)) << again.err.constData();
    EXPECT_EQ(readFile(out), QByteArray("; an earlier print\r\n"));
}

void stillCharDevice(const QString& path) { EXPECT_EQ(nodeType(path), mode_t(S_IFCHR)) << qPrintable(path); }

INSTANTIATE_TEST_SUITE_P(Driver, HostileFiles,
    ::testing::Values(
        // ---- Special outputs: never replaced by a regular file ----
        Hostile {"DevNullOutput", "cannot write /dev/null: it is not a regular file",
            [](const QString& d) {
                return QStringList {"-o", "/dev/null", put(d, "model.stl", cube().stl())};
            },
            [](const QString&) { stillCharDevice("/dev/null"); }},
        Hostile {"DevFullOutput", "cannot write /dev/full: it is not a regular file",
            [](const QString& d) {
                return QStringList {"-o", "/dev/full", put(d, "model.stl", cube().stl())};
            },
            [](const QString&) { stillCharDevice("/dev/full"); }},
        Hostile {"FifoOutput", "it is not a regular file",
            [](const QString& d) {
                return QStringList {"-o", fifo(d, "pipe.gcode"), put(d, "model.stl", cube().stl())};
            },
            [](const QString& d) { EXPECT_EQ(nodeType(d + "/pipe.gcode"), mode_t(S_IFIFO)); }},
        Hostile {"FolderOutput", "it is a folder",
            [](const QString& d) {
                QDir(d).mkdir("out.gcode");
                return QStringList {"-o", d + "/out.gcode", put(d, "model.stl", cube().stl())};
            }},
        // The model would be overwritten with G-code; also when named through a link.
        Hostile {"OutputIsTheInput", "it is the input",
            [](const QString& d) {
                const QString m = put(d, "model.stl", cube().stl());
                return QStringList {"-o", m, m};
            },
            [](const QString& d) { EXPECT_EQ(readFile(d + "/model.stl"), cube().stl()); }},
        Hostile {"OutputLinksToTheInput", "it is the input",
            [](const QString& d) {
                const QString m = put(d, "model.stl", cube().stl());
                QFile::link(m, d + "/link.gcode");
                return QStringList {"-o", d + "/link.gcode", m};
            },
            [](const QString& d) { EXPECT_EQ(readFile(d + "/model.stl"), cube().stl()); }},
        Hostile {"OutputIsTheProfile", "it is the input",
            [](const QString& d) {
                const QString p = put(d, "p.zvsp", "{}");
                return QStringList {"-o", p, "-p", p, put(d, "model.stl", cube().stl())};
            },
            [](const QString& d) { EXPECT_EQ(readFile(d + "/p.zvsp"), QByteArray("{}")); }},
        // ---- Inputs that are not regular files: a pipe would block for ever ----
        Hostile {"FifoProfile", "cannot read profile",
            [](const QString& d) {
                return QStringList {"-p", fifo(d, "p.zvsp"), put(d, "model.stl", cube().stl())};
            }},
        Hostile {
            "FifoModel", "it is not a regular file", [](const QString& d) { return QStringList {fifo(d, "m.stl")}; }},
        Hostile {"FolderProfile", "it is a folder",
            [](const QString& d) {
                QDir(d).mkdir("p.zvsp");
                return QStringList {"-p", d + "/p.zvsp", put(d, "model.stl", cube().stl())};
            }},
        Hostile {"FolderModel", "it is a folder",
            [](const QString& d) {
                QDir(d).mkdir("m.stl");
                return QStringList {d + "/m.stl"};
            }},
        Hostile {"UnreadableProfile", "ermission denied",
            [](const QString& d) {
                const QString p = put(d, "p.zvsp", "{}");
                QFile::setPermissions(p, QFileDevice::Permissions());
                return QStringList {"-p", p, put(d, "model.stl", cube().stl())};
            },
            nullptr, true},
        Hostile {"UnreadableModel", "ermission denied",
            [](const QString& d) {
                const QString m = put(d, "model.stl", cube().stl());
                QFile::setPermissions(m, QFileDevice::Permissions());
                return QStringList {m};
            },
            nullptr, true},
        // ---- Non-finite geometry: refused at import ----
        Hostile {"NanInAsciiStl", "is not a finite number",
            [](const QString& d) { return QStringList {put(d, "m.stl", asciiStl(cubeWith(nan)))}; }},
        Hostile {"InfInAsciiStl", "is not a finite number",
            [](const QString& d) { return QStringList {put(d, "m.stl", asciiStl(cubeWith(-inf)))}; }},
        Hostile {"NanInBinaryStl", "is not a finite number",
            [](const QString& d) { return QStringList {put(d, "m.stl", cubeWith(nan).stl())}; }},
        Hostile {"InfInBinaryStl", "is not a finite number",
            [](const QString& d) { return QStringList {put(d, "m.stl", cubeWith(inf).stl())}; }},
        Hostile {"NanInObj", "is not a finite number",
            [](const QString& d) { return QStringList {put(d, "m.obj", cubeWith(nan).obj())}; }},
        // The library refuses these itself; its reason reaches the user.
        Hostile {"InfIn3mf", "Invalid Model Coordinates",
            [](const QString& d) { return QStringList {put3mf(d, cube(), "INF")}; }},
        Hostile {"NanIn3mf", "Invalid Model Coordinates",
            [](const QString& d) { return QStringList {put3mf(d, cube(), "NaN")}; }},
        Hostile {"OverflowIn3mf", "Invalid Model Coordinates",
            [](const QString& d) { return QStringList {put3mf(d, cube(), "1e39")}; }},
        // ---- Project files holding what no scene holds: refused as damaged files ----
        Hostile {"NanProjectMatrix", "The file is truncated or damaged.",
            [](const QString& d) {
                return QStringList {putProject(d, [](Project& p) { p.objects[0].matrix.e[5] = nan; })};
            }},
        Hostile {"NanProjectTranslation", "The file is truncated or damaged.",
            [](const QString& d) {
                return QStringList {putProject(d, [](Project& p) { p.objects[0].matrix.e[12] = nan; })};
            }},
        Hostile {"InfProjectTranslation", "The file is truncated or damaged.",
            [](const QString& d) {
                return QStringList {putProject(d, [](Project& p) { p.objects[0].matrix.e[13] = inf; })};
            }},
        Hostile {"NanProjectVertex", "The file is truncated or damaged.",
            [](const QString& d) { return QStringList {putPatchedProject(d, 1234.5f, nan)}; }},
        Hostile {"InfProjectVertex", "The file is truncated or damaged.",
            [](const QString& d) { return QStringList {putPatchedProject(d, 1234.5f, -inf)}; }},
        Hostile {"NanBarEnd", "The file is truncated or damaged.",
            [](const QString& d) {
                return QStringList {putProject(d, [](Project& p) { p.supportBars[0].b.y = nan; })};
            }},
        Hostile {"InfBarEnd", "The file is truncated or damaged.",
            [](const QString& d) {
                return QStringList {putProject(d, [](Project& p) { p.supportBars[0].a.x = inf; })};
            }},
        Hostile {"BarAt1e30", "The file is truncated or damaged.",
            [](const QString& d) {
                return QStringList {putProject(d, [](Project& p) { p.supportBars[0].b.y = 1e30f; })};
            }},
        // ---- Support bars count in the bed check ----
        Hostile {"BarAboveTheBed", "do not fit",
            [](const QString& d) {
                return QStringList {putProject(d, [](Project& p) { p.supportBars[0].b.y = 250; })};
            }},
        Hostile {"BarBesideTheBed", "the models lie off the bed: ",
            [](const QString& d) {
                return QStringList {putProject(d, [](Project& p) {
                    p.supportBars[0].a.x = 150;
                    p.supportBars[0].b.x = 150;
                })};
            }},
        // ---- Models that would fit, moved off the default printer's 250 x 200 mm bed: where they stand out ----
        Hostile {"ModelBesideTheBed",
            "the models lie off the bed: 30.0 mm beyond its right edge (the 250 x 200 mm bed)",
            [](const QString& d) {
                return QStringList {putProject(d, [](Project& p) { p.objects[0].matrix.e[12] = 150; })};
            }},
        Hostile {"ModelBehindAndLeftOfTheBed",
            "the models lie off the bed: 10.0 mm beyond its left edge, 25.0 mm beyond its back edge",
            [](const QString& d) {
                return QStringList {putProject(d, [](Project& p) {
                    p.objects[0].matrix.e[12] = -130;
                    p.objects[0].matrix.e[14] = -120;
                    p.supportBars.clear();
                })};
            }},
        // ---- Models that print nothing ----
        Hostile {"ObjFacesAllSkipped", "no triangles",
            [](const QString& d) { return QStringList {put(d, "m.obj", "f 1 2 3\nv 0 0 0\nv 10 0 0\nv 0 0 -10\n")}; }},
        Hostile {"OneTriangle", "nothing to print",
            [](const QString& d) {
                TestMesh m;
                m.tri({0, 0, 0}, {10, 0, 0}, {0, 10, 3});
                return QStringList {put(d, "m.stl", m.stl())};
            }},
        Hostile {"Needle", "nothing to print",
            [](const QString& d) { return QStringList {put(d, "m.stl", boxZUp(0, 0, 0, 0.01f, 0.01f, 5).stl())}; }},
        // Front and back walls turned inside out: every layer's outline falls apart.
        Hostile {"MixedWinding", "nothing to print",
            [](const QString& d) {
                TestMesh m = boxZUp(0, 0, 0, 10, 10, 2);
                for (int i = 4; i < 8; ++i)
                    std::swap(m.tris[i][1], m.tris[i][2]);
                return QStringList {put(d, "m.stl", m.stl())};
            }}),
    [](const ::testing::TestParamInfo<Hostile>& info) { return info.param.name; });

// ---- Sane neighbours: the same paths and formats with sound content slice ----

struct Sane
{
    const char* name;
    QStringList (*make)(const QString& dir); // as for Hostile; "-o <dir>/out.gcode" is added
};

class SaneNeighbours : public ::testing::TestWithParam<Sane>
{
};

TEST_P(SaneNeighbours, Slice)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("out.gcode");
    const DriverRun run = runDriver(QStringList {"-q", "-o", out} + GetParam().make(dir.path()), hangMs);
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.constData();
    EXPECT_TRUE(readFile(out).contains(";segType:Perimeter"));
}

INSTANTIATE_TEST_SUITE_P(Driver, SaneNeighbours,
    ::testing::Values(
        Sane {"AsciiStl", [](const QString& d) { return QStringList {put(d, "m.stl", asciiStl(cube()))}; }},
        Sane {"BinaryStl", [](const QString& d) { return QStringList {put(d, "m.stl", cube().stl())}; }},
        Sane {"Obj", [](const QString& d) { return QStringList {put(d, "m.obj", cube().obj())}; }},
        Sane {"ThreeMf", [](const QString& d) { return QStringList {put3mf(d, cube())}; }},
        Sane {"ProjectWithABar", [](const QString& d) { return QStringList {putProject(d, [](Project&) {})}; }},
        Sane {"ProjectVertex", [](const QString& d) { return QStringList {putPatchedProject(d, 1234.5f, -5)}; }},
        // On the default printer's bed (125 mm each side of its centre), not on a 200 mm one; with its skirt.
        Sane {"ProjectNearTheRightEdge",
            [](const QString& d) {
                return QStringList {putProject(d, [](Project& p) { p.objects[0].matrix.e[12] = 110; })};
            }},
        Sane {"BarUpToTheTop",
            [](const QString& d) {
                return QStringList {putProject(d, [](Project& p) { p.supportBars[0].b.y = 12; })};
            }},
        // A thin but printable wall next to the needle.
        Sane {"ThinWall",
            [](const QString& d) { return QStringList {put(d, "m.stl", boxZUp(0, 0, 0, 10, 1, 2).stl())}; }},
        Sane {"ProfileFile",
            [](const QString& d) {
                return QStringList {"-p", put(d, "p.zvsp", "{}"), put(d, "model.stl", cube().stl())};
            }}),
    [](const ::testing::TestParamInfo<Sane>& info) { return info.param.name; });

// ---- Output paths used as given ----

TEST(HostileOutputs, LinkToARegularFileIsWrittenThrough)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("target.gcode");
    writeFile(target, "; an earlier print\r\n");
    const QString link = dir.filePath("link.gcode");
    ASSERT_TRUE(QFile::link(target, link));
    const DriverRun run = runDriver({"-q", "-o", link, put(dir.path(), "m.stl", cube().stl())}, hangMs);
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(nodeType(link), mode_t(S_IFLNK));
    EXPECT_TRUE(readFile(target).contains(";segType:Perimeter"));
}

TEST(HostileOutputs, LinkToADeviceIsRefused)
{
    QTemporaryDir dir;
    const QString link = dir.filePath("null.gcode");
    ASSERT_TRUE(QFile::link("/dev/null", link));
    const DriverRun run = runDriver({"-q", "-o", link, put(dir.path(), "m.stl", cube().stl())}, hangMs);
    expectOneErrorLine(run);
    EXPECT_EQ(nodeType(link), mode_t(S_IFLNK));
    EXPECT_EQ(nodeType("/dev/null"), mode_t(S_IFCHR));
}

// "C:/x.gcode" is a folder "C:" in the working folder, not the program's data folder.
TEST(HostileOutputs, DrivePathIsRelativeToTheWorkingFolder)
{
    QTemporaryDir dir;
    const QString model = put(dir.path(), "m.stl", cube().stl());
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const DriverRun run = runDriver({"-q", "-o", "C:/x.gcode", model}, hangMs);
    QDir::setCurrent(saved);
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_TRUE(readFile(dir.filePath("C:/x.gcode")).contains(";segType:Perimeter"));
}

// Names are bytes: a Latin-1 name is no valid UTF-8 and must still open and be written.
TEST(HostileOutputs, NamesThatAreNotUtf8)
{
    installLosslessFileNameCodec(); // so that this process passes the bytes on unchanged
    QTemporaryDir dir;
    const QString model = dir.path() + "/" + decodeFileNameBytes("W\xfcrfel.stl");
    const QString out = dir.path() + "/" + decodeFileNameBytes("r\xe9sultat.gcode");
    ASSERT_EQ(QFile::encodeName(model), QFile::encodeName(dir.path()) + "/W\xfcrfel.stl");
    writeFile(model, cube().stl());
    const DriverRun run = runDriver({"-o", out, model}, hangMs);
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_TRUE(readFile(out).contains(";segType:Perimeter"));
    EXPECT_TRUE(run.out.contains("/r\xe9sultat.gcode")) << run.out.constData(); // the name as it is on disk

    const DriverRun missing = runDriver({"-q", "-o", out, dir.path() + "/" + decodeFileNameBytes("\xff.stl")}, hangMs);
    expectOneErrorLine(missing);
    EXPECT_TRUE(missing.err.contains("/\xff.stl: no such file")) << missing.err.constData();
}

} // namespace
