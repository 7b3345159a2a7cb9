// Texture-fetch drawing: packing and uploading meshes, allocating and uploading G-code moves, and one
// frame of a million moves per variant and of a million packed or plain faces. Run under an X server with
// GL: xvfb-run -a bench/render/render_bench --benchmark_filter=VTF

#include "benchcontext.h"
#include "slicer/render/FacesDraw.h"
#include "slicer/render/GLListVTF.h"
#include "slicer/render/TexMem.h"
#include "tests/slicer/render/meshhelpers.h"
#include "tests/slicer/render/movepacker.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Main publishes the pointer even when creating the context failed, so the pointer and its ok flag
// are both tested. On false the benchmark is already marked as skipped, and the caller has to
// return before it touches GL.
bool haveContext(benchmark::State& state)
{
    if (benchContext && benchContext->ok)
        return true;
    state.SkipWithError("no GL context (run under an X server)");
    return false;
}

// A wavy height field of about a million triangles in a 100 mm square.
const Faces& millionFaces()
{
    // Built by the first caller and kept for the whole process; both users take a copy, which they
    // can then pack without changing this one.
    static Faces mesh = [] {
        Faces m;
        const int n = 708; // 2 x 707 x 707 = 999 698 triangles
        auto at = [&](int i, int j) {
            const float x = i * 100.0f / n, z = j * 100.0f / n;
            return V3f(x, 5 + 3 * std::sin(x * 0.3f) * std::cos(z * 0.2f), z);
        };
        m.faces.reserve(2 * (n - 1) * (n - 1));
        for (int i = 0; i + 1 < n; ++i)
            for (int j = 0; j + 1 < n; ++j) {
                m.faces.append(makeFace(at(i, j), at(i, j + 1), at(i + 1, j)));
                m.faces.append(makeFace(at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)));
            }
        m.crc = m.calcCrc();
        return m;
    }();
    return mesh;
}

// A million moves zig-zagging over a 100 mm square in 50 layers.
std::vector<MoveState> millionMoves()
{
    std::vector<MoveState> states;
    const int count = 1000000;
    // A move joins two neighbouring states, so a million moves take count + 1 states; the loop
    // below runs to count inclusive for that reason.
    states.reserve(count + 1);
    for (int i = 0; i <= count; ++i) {
        // Odd rows run backwards so that the path does not jump between rows: state 99 closes row
        // 0 with k = 99 and x = 49, and state 100 opens row 1 with k = 0 and x = 99 - 0 - 50 = 49.
        // A layer is 200 rows of 100 states; only the very last state, i = 1000000, gets layer 50.
        const int layer = i / 20000, row = (i / 100) % 200, k = i % 100;
        const float x = (row % 2 ? 99 - k : k) - 50.0f;
        states.push_back({x * 0.04f, layer * 0.004f, (row - 100) * 0.02f, 0, i % 7 == 0 ? 14 : 5, 0.01f, 3000});
    }
    return states;
}

void setView() { setLookAtCamera(V3f(0, 3, 5), V3f(0, 0, 0), 50); }

void BM_VTF_PackAndUploadFaces(benchmark::State& state)
{
    if (!haveContext(state))
        return;
    Faces mesh = millionFaces();
    mesh.buildOctTreeIfNeeded(); // the octree is the mesh's, built once
    for (auto _ : state) {
        // Emptied so that each pass packs from scratch instead of finding the blocks of the pass
        // before; glFinish then holds the clock until GL has completed the upload.
        mesh.cmBlocks.clear();
        mesh.prepare_new();
        glst.functions->glFinish();
    }
    state.SetItemsProcessed(state.iterations() * mesh.faces.size());
}
BENCHMARK(BM_VTF_PackAndUploadFaces)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_VTF_AllocAndUploadMoves(benchmark::State& state)
{
    if (!haveContext(state))
        return;
    const std::vector<MoveState> states = millionMoves();
    ZVTexMemManager tm("bench");
    const int perRun = 1000; // the loader packs a block of moves per run
    qint64 bytes = 0;
    for (auto _ : state) {
        tm.reset();
        // Neighbouring runs share a state: the first takes states 0 to 1000, the next 1000 to
        // 2000, so the move across the seam is kept. The condition ends the loop at first =
        // 1000000, where one state would be left and no move.
        for (size_t first = 0; first + 1 < states.size(); first += perRun) {
            const size_t end = std::min(states.size(), first + perRun + 1);
            packMoves(tm, std::vector<MoveState>(states.begin() + first, states.begin() + end));
        }
        tm.finish();
        glst.functions->glFinish();
        bytes += qint64(tm.totalAllocatedBytes()) * 8; // units of 8 bytes
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_VTF_AllocAndUploadMoves)->Unit(benchmark::kMillisecond)->Iterations(3);

void moveFrame(benchmark::State& state, const char* name)
{
    if (!haveContext(state))
        return;
    const std::vector<MoveState> states = millionMoves();
    ZVTexMemManager tm("frame");
    tm.reset();
    const PackedRun run = packMoves(tm, states);
    tm.finish();
    GLList_GCodeVTF list;
    fillCornerStream(list);
    setView();
    const QByteArray palette = "vec4 palette_SegType(float i) { return vec4(1.0, 0.5, 0.0, 1.0); }\n"
                               "vec4 palette_ToolHead(float i) { return vec4(0.0, 1.0, 0.0, 1.0); }\n"
                               "vec4 palette_ExtrusionRate(float i) { return vec4(0.0); }\n"
                               "vec4 palette_FeedRate(float i) { return vec4(0.0); }\n";
    for (auto _ : state) {
        glst.functions->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        list.drawBegin(name, palette, 2048, {1, 0, 0, 0, 0}, kFrAdd, kFrMul, 0, true, false, 0);
        list.setClipPlane(false, V3f(1, 0, 0), V3f());
        const int o = tm.bind(run.ptr);
        // A million moves go out in 62 draws: 61 of 16384 moves and a last one of 576, which
        // std::min cuts to size.
        for (int first = 0; first < run.moves; first += 16384) {
            const int m = std::min(16384, run.moves - first);
            // Four corners are drawn per move. The two offsets differ in unit: o counts entries of
            // 8 bytes, while the second counts bytes and starts behind the run's moves + 1
            // entries, at 2 bytes per move. With o = 0 and first = 16384 they are 16384 and
            // 8000008 + 32768 = 8032776.
            list.draw(4 * m, o + first, 8 * (o + run.moves + 1) + 2 * first, run.scale, run.shift);
        }
        list.drawEnd();
        // GL may queue the draws, so without this wait the loop could time little more than the
        // issuing of commands.
        glst.functions->glFinish();
    }
    state.SetItemsProcessed(state.iterations() * run.moves);
}
BENCHMARK_CAPTURE(moveFrame, capsules, "GCodeVTF")->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(moveFrame, ribbons, "GCodeVTF/simple")->Unit(benchmark::kMillisecond)->MinTime(2);

void faceFrame(benchmark::State& state, bool packed)
{
    if (!haveContext(state))
        return;
    Faces mesh = millionFaces();
    GLList_Phong list;
    setView();
    glst.m = mTranslation(V3f(-50, -5, -50)) * glst.m;
    glst.m.e[0] = glst.m.e[5] = glst.m.e[10] = 0.04f;
    glst.blendMode = 1;
    mesh.draw(list, packed); // packs and uploads, or fills the list, outside the measurement
    for (auto _ : state) {
        glst.functions->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        mesh.draw(list, packed);
        glst.functions->glFinish();
    }
    state.SetItemsProcessed(state.iterations() * mesh.faces.size());
}
BENCHMARK_CAPTURE(faceFrame, packed, true)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK_CAPTURE(faceFrame, plain, false)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace
