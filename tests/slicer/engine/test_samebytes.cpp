// Whole jobs over generated shapes, sliced on one thread and on eight: the G-code must come out byte for
// byte as the engine wrote it when these fingerprints were taken. A change that only makes the engine
// faster (buffers kept between calls, fewer allocations) must leave every fingerprint as it is; a change
// meant to alter the output updates them on purpose.

#include "bench/engine/meshfaces.h"
#include "bench/engine/scalescenes.h"
#include "bench/engine/speedshapes.h"
#include "enginetest.h"
#include "gcodehash.h"
#include "slicer/engine/Slicer.h"
#include "slicer/params/PrinterPreset.h"
#include "slicer/params/SlicerParams.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct Job
{
    SliceScene scene;
    std::vector<std::unique_ptr<Faces>> meshes; // outlive the scene's objects
    SlicerParams params = speedshapes::profile();
    PrinterPreset preset = scalescenes::tallBed(100);

    void add(const TestMesh& mesh, int head = 0, float dx = 0)
    {
        meshes.push_back(modelFaces(mesh));
        SceneObject o = sceneObject(meshes.back().get(), quint32(meshes.size()), head);
        o.matrix.e[12] = dx;
        scene.objects.append(o);
    }
};

// A wedge that tapers from 4 mm to nothing, and fins of 0.3 to 0.7 mm: the walls too thin for two
// perimeters that the outline engine rebuilds as single lines.
TestMesh thinWalls()
{
    TestMesh m;
    m.add(boxZUp(-12, -12, 0, 12, 12, 1));
    for (int i = 0; i < 5; ++i) {
        const float x = -10 + 4.0f * float(i), t = 0.3f + 0.1f * float(i);
        m.add(boxZUp(x, -8, 1, x + t, 8, 4));
    }
    // The wedge, a triangular prism on the plate.
    const float z0 = 1, z1 = 4;
    const TestMesh::P a0 {-10, 9, z0}, b0 {10, 10.5f, z0}, c0 {-10, 11.5f, z0};
    const TestMesh::P a1 {-10, 9, z1}, b1 {10, 10.5f, z1}, c1 {-10, 11.5f, z1};
    m.tri(a0, c0, b0);
    m.tri(a1, b1, c1);
    m.quad(a0, b0, b1, a1);
    m.quad(b0, c0, c1, b1);
    m.quad(c0, a0, a1, c1);
    return m;
}

struct SameBytesCase
{
    const char* name;
    std::function<void(Job&)> build;
    std::string sha1; // hex, of the whole G-code
};

// The ring block alone on a two-head printer in the given dual-head mode.
std::function<void(Job&)> ringOnTwoHeads(int mode, float dx = 0)
{
    return [mode, dx](Job& j) {
        j.preset.dualExtruder = true;
        j.preset.dualMode = mode;
        j.add(ringBlock(6, 3, 3, 32, false), 0, dx);
    };
}

std::vector<SameBytesCase> sameBytesCases()
{
    return {
        // The grid-of-holes block at a tenth of its plate size and height.
        {"holeGrid", [](Job& j) { j.add(holeGridBlock(30, 30, 4, 3, 3, 1.2f, 32)); },
            "a2f923dc6d404be98ec944fc9a142e1d2bf580ce"},
        // The twisted gear, small and short.
        {"twistedGear", [](Job& j) { j.add(twistedGear(12, 12, 14, 16, 6, 30, 90)); },
            "91d6e9ac89f5c207540e8074cd0f0d63918e5870"},
        // Fins and a wedge rebuilt as single lines.
        {"thinWalls", [](Job& j) { j.add(thinWalls()); }, "436980043e2ae0455907db789ce7d398b0478ed5"},
        // A plate on leaning support bars, with the default profile (skirt on).
        {"supportBars",
            [](Job& j) {
                j.params = SlicerParams();
                j.meshes.push_back(std::make_unique<Faces>());
                scalescenes::barPlate(j.scene, *j.meshes.back(), 4, true);
            },
            "b3e3dafac85d940da3b1457fda73163a15830676"},
        // Two heads, one object each, printing in the same layers: head changes and the prime pillar.
        {"twoHeads",
            [](Job& j) {
                j.preset.dualExtruder = true;
                j.preset.dualMode = 0;
                j.add(ringBlock(6, 3, 3, 32, false), 0, -15);
                j.add(ringBlock(6, 0, 3, 32, true), 1, 15);
            },
            "96d81879ab25648736e0faad3d2992a7bc1d77c2"},
        // Support mode: the plate on support bars, the bars' touching parts by head 1, the rest by head 2.
        {"supportModeBars",
            [](Job& j) {
                j.params = SlicerParams();
                j.preset.dualExtruder = true;
                j.preset.dualMode = 1;
                j.meshes.push_back(std::make_unique<Faces>());
                scalescenes::barPlate(j.scene, *j.meshes.back(), 3, true);
            },
            "145a9e41b3ef2597a6abef931b030fb279d2c470"},
        // Support mode without supports: head 2 alone prints the model.
        {"supportModeModelOnly", ringOnTwoHeads(1), "7c0d3d24714ba45ff6334ccd8375dac9a5887782"},
        // Parallel and backup modes, default heads and temperatures.
        {"parallelMode", ringOnTwoHeads(2, -40), "53293b643bff688f4d4decc50acf422f7587a401"},
        {"backupMode", ringOnTwoHeads(4), "4f0177ece0f0b85c87f6b3d109de9973e3703729"},
    };
}

std::string sliceSha1(const SameBytesCase& c, int threads)
{
    Job job;
    c.build(job);
    return gcodeSha1(job.scene, job.params, job.preset, threads).toStdString();
}

void PrintTo(const SameBytesCase& c, std::ostream* os) { *os << c.name; }

class SameBytes : public ::testing::TestWithParam<SameBytesCase>
{
};

TEST_P(SameBytes, OneAndEightThreadsWriteTheRecordedGCode)
{
    const SameBytesCase& c = GetParam();
    EXPECT_EQ(sliceSha1(c, 1), c.sha1);
    EXPECT_EQ(sliceSha1(c, 8), c.sha1);
}

// The window's jobs feed a preview, and there the calling thread only feeds and reports while the others
// run the tasks: the preview must get the same bytes.
TEST_P(SameBytes, APreviewsFeedGetsTheRecordedGCode)
{
    const SameBytesCase& c = GetParam();
    Job job;
    c.build(job);
    GCodeDocumentFeed feed;
    int reports = 0;
    EXPECT_EQ(
        gcodeSha1(job.scene, job.params, job.preset, 2, &feed, [&reports](int) { ++reports; }).toStdString(), c.sha1);
    EXPECT_GT(reports, 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SameBytes, ::testing::ValuesIn(sameBytesCases()),
    [](const ::testing::TestParamInfo<SameBytesCase>& info) { return std::string(info.param.name); });

// Loops and shells at ends of the slicing dialog's ranges where every stroke already laid plastic: a ring with a
// round hole, on one thread, keeps the G-code it was written with.
struct RangeEndCase
{
    const char* name;
    float density, width, overlap; // InnerLoopDensity, InnerLoopWidth, LoopInfillOverlap
    int shellType; // HShellType
    bool shells; // HShellEnabled
    std::string sha1;
};

void PrintTo(const RangeEndCase& c, std::ostream* os) { *os << c.name; }

class RangeEndsKeepTheirBytes : public ::testing::TestWithParam<RangeEndCase>
{
};

TEST_P(RangeEndsKeepTheirBytes, OneThreadWritesTheRecordedGCode)
{
    const RangeEndCase& c = GetParam();
    Job job;
    job.params.InnerLoopDensity = c.density;
    job.params.InnerLoopWidth = c.width;
    job.params.LoopInfillOverlap = c.overlap;
    job.params.HShellType = c.shellType;
    job.params.HShellEnabled = c.shells;
    job.add(ringBlock(6, 3, 3, 32, true));
    EXPECT_EQ(gcodeSha1(job.scene, job.params, job.preset, 1).toStdString(), c.sha1);
}

INSTANTIATE_TEST_SUITE_P(Loops, RangeEndsKeepTheirBytes,
    ::testing::Values(
        // The least loop density whose perimeter still laid plastic, and the other end.
        RangeEndCase {"Density51", 0.51f, 1, 0.1f, 0, true, "827b55b5ef0c4a41e4a0566a645b7705e4d993af"},
        RangeEndCase {"Density120_Width50", 1.2f, 0.5f, 0.1f, 0, true, "52f08bd1c858a78c083de4c1b084b075b56eb2ef"},
        // Parallel shells only bound their lines by the fill boundary: any overlap lays plastic.
        RangeEndCase {"Parallel_Overlap2", 1, 1, 2, 0, true, "392c431a92d99cf4c4b1c8ef9382e9b77cf213fc"},
        RangeEndCase {"Parallel_OverlapMinus2", 1, 1, -2, 0, true, "4822ba073b991361276fe6301fb9cd3f91daea5d"},
        // Concentric shells up to an overlap of half a loop.
        RangeEndCase {"Concentric_Overlap05", 1, 1, 0.5f, 1, true, "92741cc8c0c3a30d50df3e8f31f67ae2ab2b07df"},
        RangeEndCase {"Concentric_OverlapMinus2", 1, 1, -2, 1, true, "64cd56fbeac413f7bf76e1353298c0cbdd6f1a4b"},
        // Concentric shells switched off: their type is set, the boundary bounds the infill only.
        RangeEndCase {
            "ConcentricWithoutShells_Overlap2", 1, 1, 2, 1, false, "05bf916cd90e9df9265cad14ebe9ac16d8c394b5"}),
    [](const ::testing::TestParamInfo<RangeEndCase>& info) { return std::string(info.param.name); });

} // namespace
