// Slices meshes made here, and the shipped sample, with the zvslice driver and checks the G-code by simulating it.

#include "bench/engine/speedshapes.h"
#include "common/gcodesim.h"
#include "driver.h"
#include "meshes.h"
#include "skinstats.h"
#include "slicer/engine/LayerOutput.h"
#include "slicer/engine/Slice.h"
#include "slicer/engine/SliceScene.h"
#include "slicer/engine/Slicer.h"
#include "slicer/gcodegen/StartEndBlocks.h"
#include "slicer/model/Project.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"
#include "tests/testutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// What the simulation of a G-code file shows.
struct Simulated
{
    QVector<float> layerZ; // distinct heights of extruding moves, ascending
    double extruded = 0; // mm of filament on moves that go somewhere
    double extrudedModel = 0; // the part of it that builds the objects (no skirt, brim, raft, support, pillar)
    bool pillar = false; // a pillar was printed
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f; // extruding move ends
    // Homed by a G28 before the first move (any line that takes the head elsewhere than a home; a tool change
    // may carry one). A G28 naming no axis homes all three.
    bool homedX = false, homedY = false, homedZ = false;
    bool moved = false;
    float lastExtrusionZ = NAN; // the nozzle's height at the last extruding move
    float finalZ = NAN; // where the program leaves it
    QByteArray profile; // the trailer's profile JSON
    QString error;
};

Simulated simulate(const QByteArray& text)
{
    Simulated r;
    GCodeSim sim;
    sim.setIgnoreUnknownGCode(true);
    QByteArray buf = text;
    const char* cursor = buf.constData();
    sim.setTextWindow(cursor, cursor + buf.size(), 0);
    QSet<int> zs;
    while (*cursor) {
        const char* start = cursor;
        const GCodeState before = sim.state;
        sim.processGCodeLine(cursor);
        const GCodeState& s = sim.state;
        QByteArray line(start, int(cursor - start));
        if (line.indexOf(';') >= 0)
            line.truncate(line.indexOf(';'));
        line = line.trimmed().toUpper();
        const bool home = line.startsWith("G28") && (line.size() == 3 || !std::isdigit(uchar(line[3])));
        if (home && !r.moved) {
            const QByteArray words = line.mid(3);
            const bool all = !words.contains('X') && !words.contains('Y') && !words.contains('Z');
            r.homedX = r.homedX || all || words.contains('X');
            r.homedY = r.homedY || all || words.contains('Y');
            r.homedZ = r.homedZ || all || words.contains('Z');
        } else if (!home && (s.x != before.x || s.y != before.y || s.z != before.z)) {
            r.moved = true;
        }
        const bool moved = s.x != before.x || s.y != before.y;
        if (moved && s.e > before.e + 1e-6f) {
            r.lastExtrusionZ = s.z;
            r.extruded += s.e - before.e;
            const SegType t = SegType(s.segType);
            const bool aid = t == SegType::Skirt || t == SegType::Raft || t == SegType::Pillar || t == SegType::Support
                || t == SegType::SoftSupport || t == SegType::SupportTouch;
            if (!aid)
                r.extrudedModel += s.e - before.e;
            r.pillar = r.pillar || t == SegType::Pillar;
            zs.insert(int(std::lround(s.z * 1000)));
            r.minX = std::min(r.minX, s.x);
            r.maxX = std::max(r.maxX, s.x);
            r.minY = std::min(r.minY, s.y);
            r.maxY = std::max(r.maxY, s.y);
        }
    }
    for (int z : zs)
        r.layerZ.append(z / 1000.0f);
    std::sort(r.layerZ.begin(), r.layerZ.end());
    r.finalZ = sim.state.z;
    r.profile = sim.slicerParams();
    r.error = sim.firstError;
    return r;
}

struct Case
{
    const char* name;
    QVector<TestMesh> meshes; // one file each
    QVector<int> heads; // head per mesh
    int dualMode; // -1: one-head printer
    float height; // mm, of the tallest mesh
    bool obj; // write OBJ instead of STL
};

TestMesh overhang()
{
    TestMesh m = boxZUp(-3, -3, 0, 3, 3, 10);
    m.add(boxZUp(-10, -3, 10, 10, 3, 13)); // a slab sticking out 7 mm on both sides
    return m;
}

QVector<Case> cases()
{
    const TestMesh cube = boxZUp(-10, -10, 0, 10, 10, 20);
    const TestMesh small = boxZUp(-6, -6, 0, 6, 6, 8);
    QVector<Case> r = {
        {"cube", {cube}, {0}, -1, 20, false},
        {"cylinder", {ringBlock(10, 0, 10, 64, true)}, {0}, -1, 10, false},
        {"hole", {ringBlock(10, 4, 12, 32, false)}, {0}, -1, 12, true},
        {"overhang", {overhang()}, {0}, -1, 13, false},
        {"two_objects", {small, cube}, {0, 0}, -1, 20, false},
    };
    for (int mode = 0; mode <= 4; ++mode)
        r.append({"dual_mode", {small, small}, {0, 1}, mode, 8, false});
    return r;
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name << " (dual-head mode " << c.dualMode << ")"; }

class SliceEndToEnd : public ::testing::TestWithParam<Case>
{
protected:
    QTemporaryDir dir;
    SlicerParams params;
    PrinterPreset preset;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        params.InfillDensity = 1.0f; // solid, so the filament used follows the volume
        params.InfillWidth = 1.0f;
        preset = defaultPrinterPreset(); // the driver's, the window's first printer
    }
};

TEST_P(SliceEndToEnd, GCodeSimulatesAsTheModel)
{
    const Case& c = GetParam();
    const QString profile = dir.filePath("profile.zvsp");
    writeFile(profile, params.toJsonBytes());
    const QString out = dir.filePath("out.gcode");
    QStringList args {"-q", "-o", out, "-p", profile};
    if (c.dualMode >= 0) {
        args << "--dual-mode" << QString::number(c.dualMode);
        preset.dualExtruder = true;
        preset.dualMode = c.dualMode;
    }
    double volume = 0;
    Project placed; // the placement the driver makes, to know the footprint
    for (int i = 0; i < c.meshes.count(); ++i) {
        const QString path = dir.filePath(QString("m%1.%2").arg(i).arg(c.obj ? "obj" : "stl"));
        writeFile(path, c.obj ? c.meshes[i].obj() : c.meshes[i].stl());
        args << "--head" << QString::number(c.heads[i]) << path;
        volume += c.meshes[i].volume();
        placed.addObj(path, false, true);
    }
    if (c.dualMode >= 0)
        preset.headOffsetX = 0; // as the driver's printer
    placed.setWorkareaCenter(V2f(preset.workareaCenterX(), 0));
    placed.realignAll();

    const DriverRun run = runDriver(args);
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.constData();
    const QByteArray text = readFile(out);
    ASSERT_FALSE(text.isEmpty());

    // Start and end blocks of the heads in use; the trailer carries the profile as given.
    const bool twoHeads = c.dualMode >= 0 && c.dualMode <= 1;
    bool head0 = true, head1 = false;
    if (c.dualMode == 2 || c.dualMode == 3)
        head1 = true; // both heads print every layer
    else if (c.dualMode == 0)
        head1 = true;
    else if (c.dualMode == 1)
        head0 = false, head1 = true; // the objects go to the head that does not print supports (head 0)
    EXPECT_TRUE(text.startsWith(gcodeHeader(params, preset, head0, head1) + "\r\n"));
    EXPECT_TRUE(text.endsWith("\r\n" + gcodeFooter(params, preset, head0, head1) + "\r\n"));
    const Simulated sim = simulate(text);
    ASSERT_FALSE(sim.profile.isEmpty());
    EXPECT_TRUE(SlicerParams::equals(SlicerParams(sim.profile), params));

    // One extruding height per layer, 0.2 mm apart from the first layer's height.
    const int layers = int(std::lround(c.height / params.LayerHeight));
    ASSERT_EQ(sim.layerZ.count(), layers);
    for (int i = 0; i < layers; ++i)
        EXPECT_NEAR(sim.layerZ[i], params.FirstLayerHeight + i * params.LayerHeight + params.ZAdjust, 0.011) << i;

    // Inside the bed, and inside the footprint grown by the skirt (and the prime pillar of two heads). The bed's
    // front-left corner is at G-code (xOfs, yOfs); G-code X = world x + width / 2 + xOfs, G-code Y = depth / 2 -
    // world z + yOfs (Y to the back).
    const float x0 = preset.width / 2 + preset.xOfs, y0 = preset.depth / 2 + preset.yOfs;
    EXPECT_GE(sim.minX, preset.xOfs);
    EXPECT_GE(sim.minY, preset.yOfs);
    EXPECT_LE(sim.maxX, preset.width + preset.xOfs);
    EXPECT_LE(sim.maxY, preset.depth + preset.yOfs);
    const TarnAABBox3 bb = placed.calcBounds(2);
    float grow = params.SkirtOffset + 10 * params.ExtrusionWidth + 0.5f;
    if (twoHeads)
        grow += params.PillarSize + 3;
    EXPECT_GE(sim.minX, bb.min.x + x0 - grow);
    EXPECT_LE(sim.maxX, bb.max.x + x0 + grow);
    EXPECT_GE(sim.minY, y0 - bb.max.z - grow);
    EXPECT_LE(sim.maxY, y0 - bb.min.z + grow);

    // Filament used close to the volume over the filament's cross-section.
    const double area = 3.14159265 * params.FilamentDiameter * params.FilamentDiameter / 4;
    // The skirt is printed in every mode: in support mode without supports head 0 (the skirt's head) prints
    // nothing on the first layer, and the head that prints the models lays it.
    EXPECT_GT(sim.extruded, sim.extrudedModel);
    EXPECT_NEAR(sim.extrudedModel, volume / area, 0.3 * volume / area);
    // Two heads at work in one layer prime on a pillar.
    EXPECT_EQ(sim.pillar, c.dualMode == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, SliceEndToEnd, ::testing::ValuesIn(cases()), [](const ::testing::TestParamInfo<Case>& info) {
        std::string n = info.param.name;
        if (info.param.dualMode >= 0)
            n += std::to_string(info.param.dualMode);
        return n;
    });

// ---- Top and bottom skin ----

// Short shell lines side by side are joined into strokes whose width follows their length. A joined stroke lays
// the plastic of the short lines it replaces, so the skin carries what the same slice with the joining off
// (plain lines) carries, within 10 %; no stroke is wider than 2.5 line widths (1.0 mm at 0.4 mm), which a nozzle
// no longer flattens into the layer; and no travel leaves the printed area of its layer without a retraction.
struct SkinCase
{
    const char* name;
    TestMesh mesh;
    float joining; // line widths; above 2.5 some runs are laid as several strokes side by side
};

void PrintTo(const SkinCase& c, std::ostream* os) { *os << c.name; }

class SkinStrokes : public ::testing::TestWithParam<SkinCase>
{
};

TEST_P(SkinStrokes, LayThePlasticOfPlainLines)
{
    const SkinCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString mesh = dir.filePath("m.stl");
    writeFile(mesh, c.mesh.stl());
    SkinStats joined, plain;
    for (const bool on : {true, false}) {
        SlicerParams params = speedshapes::profile();
        params.HShellZigZagOptimization = on ? c.joining : 0.0f;
        const QString profile = dir.filePath("profile.zvsp"), out = dir.filePath("out.gcode");
        writeFile(profile, params.toJsonBytes());
        const DriverRun run = runDriver({"-q", "-o", out, "-p", profile, mesh});
        ASSERT_EQ(run.exitCode, 0) << run.err.constData();
        SkinStats& stats = on ? joined : plain;
        stats = measureSkin(readFile(out), params.FilamentDiameter, params.LayerHeight, params.ExtrusionWidth);
        ASSERT_TRUE(stats.error.isEmpty()) << qPrintable(stats.error);
    }
    const SlicerParams params = speedshapes::profile();
    ASSERT_GT(plain.skinFilament, 0);
    EXPECT_NEAR(joined.skinFilament / plain.skinFilament, 1.0, 0.1);
    // The G-code's three decimals leave the widths of short moves a little uncertain.
    EXPECT_LE(joined.widestMm, 2.5 * params.ExtrusionWidth * 1.01);
    EXPECT_EQ(joined.openAirTravels, 0) << joined.openAirMm << " mm, the longest " << joined.longestOpenAirMm;
    EXPECT_EQ(plain.openAirTravels, 0) << plain.openAirMm << " mm, the longest " << plain.longestOpenAirMm;
}

INSTANTIATE_TEST_SUITE_P(Meshes, SkinStrokes,
    ::testing::Values(
        // A ring 2.6 mm across under its top: between two walls on each side the skin is a band of about two lines.
        SkinCase {"ring", ringBlock(10, 7.4f, 2, 64, true), 2},
        // The small twisted gear: the skin along every tooth flank.
        SkinCase {"twistedGear", twistedGear(12, 12, 14, 16, 6, 30, 90), 2},
        // A small torus: skin on its shoulders, a travel across its hole; at the largest setting some runs are
        // laid as strokes side by side.
        SkinCase {"torus", torus(8, 3, 96, 48), 2},
        SkinCase {"torusLongestJoining", torus(8, 3, 96, 48), 3}),
    [](const ::testing::TestParamInfo<SkinCase>& info) { return std::string(info.param.name); });

// The job's own output over stand-in paths (each layer's contour box as one perimeter), in process: layer
// heights, placement and blocks of the real G-code road, whatever the path generation does.
TEST(SliceStandIn, LayerHeightsAndPlacementSurviveTheOutput)
{
    const SlicerHooks saved = defaultSlicerHooks();
    SlicerHooks& h = defaultSlicerHooks();
    h = SlicerHooks();
    h.output = outputLayer;
    h.generate = [](Slicer& s, int layer) {
        const Seg2fVect& segs = s.project->layerStack.layers[layer].segs;
        if (segs.isEmpty())
            return;
        V2f lo(1e30f, 1e30f), hi(-1e30f, -1e30f);
        for (const Seg2f& g : segs)
            for (const V2f& p : {g.a, g.b}) {
                lo = V2f(std::min(lo.x, p.x), std::min(lo.y, p.y));
                hi = V2f(std::max(hi.x, p.x), std::max(hi.y, p.y));
            }
        PolyLine pl;
        pl.segType = SegType::Perimeter;
        pl.closed = true;
        for (const V2f& c : {lo, V2f(hi.x, lo.y), hi, V2f(lo.x, hi.y)})
            pl.p.append((c - s.planeOrigin) / s.planeScale);
        s.LB(layer)->paths.push_back(pl);
    };

    Faces mesh;
    const TestMesh overhanging = overhang();
    for (const auto& t : overhanging.tris) {
        // z-up file frame to the model frame (y up, z to the front)
        auto m = [](const TestMesh::P& p) { return V3f(p[0], p[2], -p[1]); };
        Face f {m(t[0]), m(t[1]), m(t[2]), V3f(0, 0, 0)};
        mesh.faces.append(f);
    }
    SliceScene scene;
    SceneObject o;
    o.faces = &mesh;
    o.id = 1;
    o.matrix.e[12] = 30; // 30 mm right of the bed centre
    scene.objects.append(o);
    SlicerParams params;
    params.SkirtEnable = false;
    PrinterPreset preset;
    preset.width = preset.depth = preset.height = 200;
    preset.setOrigin(0, 0, 0, 0, 0, 0);
    GCodeChunks chunks;
    const bool done = slice(nullptr, &chunks, scene, params, preset, {}, AccelSettings());
    defaultSlicerHooks() = saved;
    ASSERT_TRUE(done);

    QByteArray text;
    for (const auto& c : chunks)
        text += c.second;
    const Simulated sim = simulate(text);
    EXPECT_TRUE(sim.error.isEmpty()) << qPrintable(sim.error);
    ASSERT_EQ(sim.layerZ.count(), 65); // 13 mm
    for (int i = 0; i < 65; ++i)
        EXPECT_NEAR(sim.layerZ[i], 0.2f * (i + 1), 0.011) << i;
    // The slab spans x -10..10 around x = 30, depth -3..3: G-code X 120..140, Y 97..103.
    EXPECT_NEAR(sim.minX, 120, 0.3);
    EXPECT_NEAR(sim.maxX, 140, 0.3);
    EXPECT_NEAR(sim.minY, 97, 0.3);
    EXPECT_NEAR(sim.maxY, 103, 0.3);
    EXPECT_TRUE(text.startsWith(gcodeHeader(params, preset, true, false) + "\r\n"));
    EXPECT_TRUE(text.endsWith("\r\n" + gcodeFooter(params, preset, true, false) + "\r\n"));
    EXPECT_TRUE(SlicerParams::equals(SlicerParams(sim.profile), params));
}

// ---- The printer the driver slices for ----

// Without --printer the driver's printer is the window's first one, the "Orvex": a 250 x 200 mm bed whose
// front-left corner is G-code (5, 0); the same project's G-code then lands where the window puts it. --printer
// gives that printer another bed.
struct PrinterCase
{
    const char* name;
    QStringList args; // before the model
    float centreX, centreY; // G-code of the bed's centre, where the model on it lands
};

class DriverPrinter : public ::testing::TestWithParam<PrinterCase>
{
};

TEST_P(DriverPrinter, PutsTheModelWhereTheBedsCentreIs)
{
    const PrinterCase& c = GetParam();
    QTemporaryDir dir;
    const QString model = dir.filePath("cube.stl");
    writeFile(model, boxZUp(-10, -10, 0, 10, 10, 4).stl());
    const QString out = dir.filePath("out.gcode");
    const DriverRun run = runDriver(QStringList {"-q", "-o", out} + c.args + QStringList {model});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const Simulated sim = simulate(readFile(out));
    // The model and its skirt lie evenly around the bed's centre.
    EXPECT_NEAR((sim.minX + sim.maxX) / 2, c.centreX, 0.5);
    EXPECT_NEAR((sim.minY + sim.maxY) / 2, c.centreY, 0.5);
    EXPECT_LT(sim.maxX - sim.minX, 40) << "more than the model and its skirt";
}

const PrinterCase kPrinterCases[] = {
    {"DefaultIsTheWindowsFirstPrinter", {}, 125 + 5, 100},
    {"PrinterOptionGivesTheBed", {"--printer", "300,220,150"}, 150 + 5, 110},
};
INSTANTIATE_TEST_SUITE_P(
    Driver, DriverPrinter, ::testing::ValuesIn(kPrinterCases), [](const auto& i) { return caseName(i.param.name); });

// ---- The shipped sample as scripts/run.sh slices it on a machine without a display ----

struct SampleCase
{
    const char* name;
    QStringList args; // before the output; "{sample}" stands for the shipped sample
};

class ShippedSample : public ::testing::TestWithParam<SampleCase>
{
};

TEST_P(ShippedSample, HomesBeforeItMovesAndLiftsTheNozzleAtTheEnd)
{
    const QString sample = QDir::cleanPath(TEST_DATA_DIR "/../../resources/res/samples/calibration-cube-hole.stl");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath("calibration-cube-hole.gcode");
    QStringList args {"-q", "-o", out};
    for (const QString& a : GetParam().args)
        args << (a == "{sample}" ? sample : a);
    const DriverRun run = runDriver(args);
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    const QByteArray text = readFile(out);
    ASSERT_FALSE(text.isEmpty());

    const Simulated sim = simulate(text);
    // Without a home the printer takes wherever its head stands for the origin.
    EXPECT_TRUE(sim.moved);
    EXPECT_TRUE(sim.homedX && sim.homedY && sim.homedZ) << "homed before the first move: " << (sim.homedX ? "X" : "")
                                                        << (sim.homedY ? "Y" : "") << (sim.homedZ ? "Z" : "");
    // The hot nozzle must not stay on the top of the print.
    ASSERT_TRUE(std::isfinite(sim.lastExtrusionZ));
    EXPECT_GT(sim.finalZ, sim.lastExtrusionZ + 0.5f) << "last extruding move at Z " << sim.lastExtrusionZ;
}

const SampleCase kSampleCases[] = {
    // what scripts/run.sh runs without a display
    {"OneHead", {"{sample}"}},
    // one copy on each head, both heads printing every layer they share
    {"TwoHeads", {"--dual-mode", "0", "{sample}", "--head", "1", "{sample}"}},
};
INSTANTIATE_TEST_SUITE_P(
    Driver, ShippedSample, ::testing::ValuesIn(kSampleCases), [](const auto& i) { return caseName(i.param.name); });

// ---- Failures: one error line, exit code not 0, no output file ----

struct BadInput
{
    const char* name;
    const char* file; // written into the temporary folder
    QByteArray data;
    QStringList extra; // more arguments
};

class DriverFailure : public ::testing::TestWithParam<BadInput>
{
};

TEST_P(DriverFailure, OneErrorLineAndNoOutput)
{
    const BadInput& b = GetParam();
    QTemporaryDir dir;
    const QString model = dir.filePath("model.stl");
    writeFile(model, boxZUp(0, 0, 0, 10, 10, 10).stl());
    const QString bad = dir.filePath(b.file);
    writeFile(bad, b.data);
    const QString out = dir.filePath("out.gcode");
    QStringList args {"-q", "-o", out};
    for (const QString& a : b.extra)
        args << QString(a).replace("{bad}", bad).replace("{model}", model);
    const DriverRun run = runDriver(args);
    expectOneErrorLine(run);
    EXPECT_FALSE(QFileInfo::exists(out));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).count(), 2) << "a temporary file was left behind";
}

QByteArray truncatedStl()
{
    QByteArray s = boxZUp(0, 0, 0, 10, 10, 10).stl();
    return s.left(84 + 50 * 5 + 17);
}

INSTANTIATE_TEST_SUITE_P(Inputs, DriverFailure,
    ::testing::Values(BadInput {"TruncatedStl", "bad.stl", truncatedStl(), {"{bad}"}},
        BadInput {"ObjWithoutFaces", "bad.obj", "v 1 2 3\nnot obj at all\n", {"{bad}"}},
        BadInput {"CorruptProject", "bad.zvprj", "ZVPRJ\x01garbage", {"{bad}"}},
        BadInput {"ProfileNotJson", "bad.zvsp", "{\"LayerHeight\": 0.2,", {"-p", "{bad}", "{model}"}},
        BadInput {"ProfileUnusable", "bad.zvsp", "{\"LayerHeight\": 0}", {"-p", "{bad}", "{model}"}},
        BadInput {"TooBigForTheBed", "unused.txt", "", {"--printer", "5,5,5", "{model}"}},
        BadInput {"MissingModel", "unused.txt", "", {"{bad}.missing.stl"}}),
    [](const ::testing::TestParamInfo<BadInput>& info) { return info.param.name; });

TEST(DriverFailure, EarlierOutputStaysWhole)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("out.gcode");
    writeFile(out, "; an earlier print\r\n");
    const QString bad = dir.filePath("bad.stl");
    writeFile(bad, truncatedStl());
    const DriverRun run = runDriver({"-q", "-o", out, bad});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(readFile(out), QByteArray("; an earlier print\r\n"));
}

TEST(DriverFailure, AJobThatPrintsNothingLeavesTheOutputAlone)
{
    // The layers are written while the job runs; a job that fails at its end must still leave the earlier
    // output whole and no temporary file behind.
    QTemporaryDir dir;
    const QString out = dir.filePath("out.gcode");
    writeFile(out, "; an earlier print\r\n");
    const QString wall = dir.filePath("wall.stl");
    writeFile(wall, boxZUp(0, 0, 0, 0.1f, 10, 10).stl());
    const DriverRun run = runDriver({"-q", "-o", out, wall});
    expectOneErrorLine(run);
    EXPECT_TRUE(run.err.contains("nothing to print")) << run.err.constData();
    EXPECT_EQ(readFile(out), QByteArray("; an earlier print\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).count(), 2) << "a temporary file was left behind";
}

TEST(Driver, WritesTheFileAndSaysWhere)
{
    QTemporaryDir dir;
    const QString model = dir.filePath("cube.stl");
    writeFile(model, boxZUp(-5, -5, 0, 5, 5, 2).stl());
    const QString out = dir.filePath("sub/cube.gcode");
    const DriverRun run = runDriver({"-o", out, "-j", "2", model});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_TRUE(QFileInfo::exists(out));
    EXPECT_TRUE(run.out.contains(QFileInfo(out).absoluteFilePath().toUtf8())) << run.out.constData();
    EXPECT_TRUE(run.out.startsWith("10 layers")) << run.out.constData();
}

} // namespace
