#include "slicer/engine/SliceScene.h"

#include "common/progresspump.h"
#include "slicer/engine/Sectioning.h"
#include "slicer/geometry/Workers.h"
#include "slicer/model/Project.h"
#include "slicer/params/SlicerParams.h"

#include <QHash>
#include <QSet>

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

namespace {
constexpr int kChunk = 4096;

bool isPoint(const TarnAABBox3& b) { return b.min == b.max; }

void unite(TarnAABBox3& box, bool& any, const TarnAABBox3& b)
{
    if (!any) {
        box = b;
        any = true;
        return;
    }
    box.min = V3f(std::min(box.min.x, b.min.x), std::min(box.min.y, b.min.y), std::min(box.min.z, b.min.z));
    box.max = V3f(std::max(box.max.x, b.max.x), std::max(box.max.y, b.max.y), std::max(box.max.z, b.max.z));
}

// body(t) for every t in [0, runs), one run per thread of a team of runs. The pump's own thread, done with
// its run, keeps reporting until the others are done: the region's closing barrier would hold it.
template <class Body> void runEach(int runs, ProgressPump* pump, const Body& body)
{
    std::atomic<int> left {runs};
#pragma omp parallel num_threads(runs)
    {
        for (int t = omp_get_thread_num(); t < runs; t += omp_get_num_threads()) {
            body(t);
            --left;
        }
        if (pump && pump->onOwnThread())
            while (left.load() > 0) {
                pump->tick();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
    }
}
} // namespace

QVector<Face> SceneObject::transformedFaces(int chunk, int size) const
{
    const int n = faceCount();
    const qint64 a64 = qint64(chunk) * size;
    const int a = int(std::min<qint64>(std::max<qint64>(a64, 0), n));
    const int b = int(std::min<qint64>(std::max<qint64>(a64 + size, 0), n));
    QVector<Face> out;
    if (b <= a)
        return out;
    out.resize(b - a);
    const bool mirror = matrix.determinant() < 0;
    const Face* src = faces->faces.constData() + a;
    Face* dst = out.data();
    for (int i = 0; i < b - a; ++i) {
        Face f = src[i].transformed(matrix, false);
        if (mirror) {
            std::swap(f.p1, f.p2);
            f.normal = V3f(-f.normal.x, -f.normal.y, -f.normal.z);
        }
        dst[i] = f;
    }
    return out;
}

TarnAABBox3 SceneObject::worldBB() const
{
    const int n = faceCount();
    if (n == 0)
        return {};
    // The box of the transformed corners, in parallel: one box per chunk, united in chunk order.
    const int chunks = (n + kChunk - 1) / kChunk;
    QVector<TarnAABBox3> boxes(chunks);
    const Face* src = faces->faces.constData();
    // One chunk starts no team: a scene of many small objects asks for their boxes one after another, and
    // waking the team for each of them cost more than the boxes, the more so on a busy machine.
#pragma omp parallel for schedule(static) if (chunks > 1)
    for (int c = 0; c < chunks; ++c) {
        const int end = std::min(n, (c + 1) * kChunk);
        V3f lo = matrix.transformNoProj(src[c * kChunk].p0);
        V3f hi = lo;
        for (int i = c * kChunk; i < end; ++i)
            for (const V3f* v : {&src[i].p0, &src[i].p1, &src[i].p2}) {
                const V3f w = matrix.transformNoProj(*v);
                lo = V3f(std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z));
                hi = V3f(std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z));
            }
        boxes[c] = TarnAABBox3(lo, hi);
    }
    TarnAABBox3 box = boxes[0];
    bool any = true;
    for (const TarnAABBox3& b : boxes)
        unite(box, any, b);
    return box;
}

void SliceScene::assignFrom(const Project& project)
{
    objects.clear();
    objects.reserve(project.objects.size());
    for (const Obj& o : project.objects) {
        SceneObject so;
        so.id = quint32(o.uid);
        so.head = o.toolHead;
        so.faces = o.faces;
        so.matrix = o.matrix;
        objects.append(so);
    }
    supportBars.clear();
    supportBars.reserve(project.supportBars.size());
    for (const SupportBar& b : project.supportBars)
        supportBars.append(SceneSupportBar::of(b, quint32(b.ownerId)));
}

QVector<int> SliceScene::printedSupportBars(const QVector<int>& selection) const
{
    QSet<quint32> owners;
    for (int i : selection)
        if (i >= 0 && i < objects.count())
            owners.insert(objects[i].id);
    const auto bytes = [](const Faces& m) {
        return QByteArray::fromRawData(
            reinterpret_cast<const char*>(m.faces.constData()), m.faces.count() * int(sizeof(Face)));
    };
    const auto sameShape = [&](const SceneSupportBar& a, const SceneSupportBar& b) {
        return std::memcmp(&a.thickness, &b.thickness, sizeof(float)) == 0
            && std::memcmp(&a.end1, &b.end1, sizeof(V3f)) == 0
            && std::memcmp(a.footCorners, b.footCorners, sizeof(a.footCorners)) == 0
            && bytes(a.bodyMesh) == bytes(b.bodyMesh) && bytes(a.endMesh1) == bytes(b.endMesh1)
            && bytes(a.endMesh2) == bytes(b.endMesh2);
    };
    QVector<int> out;
    QHash<uint, QVector<int>> byHash; // candidates of equal shape, by a hash of their ends and meshes
    for (int i = 0; i < supportBars.count(); ++i) {
        const SceneSupportBar& bar = supportBars[i];
        if (!selection.isEmpty() && !owners.contains(bar.ownerId))
            continue;
        uint h = qHashBits(&bar.end1, sizeof(V3f), qHashBits(&bar.thickness, sizeof(float)));
        h = qHashBits(bar.footCorners, sizeof(bar.footCorners), h);
        for (const Faces* m : {&bar.bodyMesh, &bar.endMesh1, &bar.endMesh2})
            h = qHash(bytes(*m), h);
        QVector<int>& same = byHash[h];
        if (std::any_of(same.begin(), same.end(), [&](int k) { return sameShape(supportBars[k], bar); }))
            continue;
        same.append(i);
        out.append(i);
    }
    return out;
}

SceneSupportBar SceneSupportBar::of(const SupportBar& b, quint32 ownerId)
{
    SceneSupportBar sb;
    sb.ownerId = ownerId;
    sb.thickness = b.thickness;
    sb.end1 = b.a;
    for (int k = 0; k < 4; ++k)
        sb.footCorners[k] = b.footQuad[k];
    sb.bodyMesh = b.shaftMesh;
    sb.endMesh1 = b.footMesh;
    sb.endMesh2 = b.headMesh;
    return sb;
}

TarnAABBox3 SliceScene::calcBounds() const
{
    TarnAABBox3 box;
    bool any = false;
    for (const SceneObject& o : objects) {
        const TarnAABBox3 b = o.worldBB();
        if (!isPoint(b))
            unite(box, any, b);
    }
    return box;
}

float SliceScene::minSupportBarThickness() const
{
    if (supportBars.isEmpty())
        return 0;
    float m = supportBars.first().thickness;
    for (const SceneSupportBar& b : supportBars)
        m = std::min(m, b.thickness);
    return m;
}

void SliceScene::sliceFaces(
    const SlicerParams& params, const QVector<int>& selection, ProgressPump* pump, const QVector<int>& heightsAlsoOf)
{
    const auto going = [pump] { return !pump || pump->tick(); };
    const int res = params.variableLayerHeight() ? params.VLHResolution : 0;

    TarnAABBox3 box = calcBounds();
    for (const SceneSupportBar& bar : supportBars) {
        expandBounds(box, bar.endMesh1);
        expandBounds(box, bar.endMesh2);
        expandBounds(box, bar.bodyMesh);
    }
    sliceFootprint = TarnAABBox2(V2f(box.min.x, box.min.z), V2f(box.max.x, box.max.z));

    const float bottom = std::max(params.LayerRange_Bottom, box.min.y);
    const float top = std::min(params.LayerRange_Top, box.max.y);
    float h = params.LayerHeight;
    if (res >= 2)
        h = h / float(res);
    const float inv = 1.0f / h;
    const float span = (top - bottom) - params.FirstLayerHeight;
    const float countF = std::ceil(span * inv) + 1.0f;
    int count = 1;
    if (countF >= 1.0f && countF < float(INT_MAX))
        count = int(countF);

    layerStack.initialize(this, count, bottom, params.FirstLayerHeight, h);
    const int n = layerStack.count();

    // Objects pass: work items (object, chunk) in project order. Each thread takes one contiguous run of
    // items with a processor of its own; merging the processors in thread order keeps the work order.
    QVector<char> chosen(objects.count(), selection.isEmpty() ? 1 : 0);
    for (int i : selection)
        if (i >= 0 && i < objects.count())
            chosen[i] = 1;
    QVector<QPair<int, int>> items;
    for (int o = 0; o < objects.count(); ++o) {
        const int faces = objects[o].faceCount();
        if (!chosen[o] || faces <= 0)
            continue;
        for (int c = 0; c < (faces + kChunk - 1) / kChunk; ++c)
            items.append({o, c});
    }
    const bool steep = res > 1;
    const int threads = std::max(1, std::min(omp_get_max_threads(), int(items.count())));
    QVector<FaceProcessor> procs = FaceProcessor::makeProcessors(threads, &layerStack, steep);
    ParallelFailure failure; // the layers' segment arrays are sized inside the loops: an allocation can fail
    // Two passes over the same runs of items: the first counts each thread's segments per layer, the second
    // writes them straight to their place in the layer, after the segments of the threads before. The
    // layers get the segments in work order as one copy, without lists that grow and are merged.
    std::vector<int> counts(size_t(threads) * size_t(n), 0); // thread t, layer k at t * n + k
    std::vector<Seg2f*> layerEnds(size_t(threads) * size_t(n), nullptr);
    // Run t of `runs` even runs over count work items.
    auto runOf = [](int count, int t, int runs) {
        return QPair<int, int>(int(qint64(count) * t / runs), int(qint64(count) * (t + 1) / runs));
    };
    auto itemsOf = [&](int t) { return runOf(items.count(), t, threads); };
    runEach(threads, pump, [&](int t) {
        failure.capture([&] {
            int* c = counts.data() + size_t(t) * size_t(n);
            const QPair<int, int> run = itemsOf(t);
            for (int i = run.first; i < run.second && going(); ++i) {
                // The corners as transformedFaces makes them, in its order: the count must come out as the
                // writing pass's, whatever the heights (NaN included) are.
                const SceneObject& o = objects[items[i].first];
                const bool mirror = o.matrix.determinant() < 0;
                const int a = items[i].second * kChunk, b = std::min(a + kChunk, o.faceCount());
                const Face* f = o.faces->faces.constData();
                for (int k = a; k < b; ++k) {
                    const V3f p0 = o.matrix.transformNoProj(f[k].p0);
                    const V3f p1 = o.matrix.transformNoProj(f[k].p1);
                    const V3f p2 = o.matrix.transformNoProj(f[k].p2);
                    procs[t].countFace(p0, mirror ? p2 : p1, mirror ? p1 : p2, c);
                }
            }
        });
    });
    failure.rethrow();
    Layer* layers = layerStack.layers.data(); // detached once, before the threads
#pragma omp parallel for schedule(dynamic, 16)
    for (int k = 0; k < n; ++k) {
        if (!going())
            continue;
        failure.capture([&] {
            Seg2fVect& segs = layers[k].segs;
            qint64 total = segs.count();
            for (int t = 0; t < threads; ++t)
                total += counts[size_t(t) * size_t(n) + size_t(k)];
            if (total > INT_MAX)
                throw std::bad_alloc();
            qint64 at = segs.count();
            segs.resize(int(total));
            Seg2f* data = segs.data();
            for (int t = 0; t < threads; ++t) {
                layerEnds[size_t(t) * size_t(n) + size_t(k)] = data + at;
                at += counts[size_t(t) * size_t(n) + size_t(k)];
            }
        });
    }
    failure.rethrow();
    runEach(threads, pump, [&](int t) {
        failure.capture([&] {
            FaceProcessor& p = procs[t];
            p.layerEnds = layerEnds.data() + size_t(t) * size_t(n);
            const QPair<int, int> run = itemsOf(t);
            for (int i = run.first; i < run.second && going(); ++i) {
                const QVector<Face> faces = objects[items[i].first].transformedFaces(items[i].second, kChunk);
                for (const Face& f : faces)
                    p.processFace(f.p0, f.p1, f.p2);
            }
        });
    });
    failure.rethrow();
    // Surfaces that steer the layer heights without being cut here: the other head's models of a two-head print,
    // so that both heads' stacks come out as the whole print's.
    QVector<QPair<int, int>> steering;
    QVector<char> steers = chosen; // each object once, however often it is listed
    if (steep)
        for (int o : heightsAlsoOf) {
            if (o < 0 || o >= objects.count() || steers[o])
                continue;
            steers[o] = 1;
            for (int c = 0; c < (objects[o].faceCount() + kChunk - 1) / kChunk; ++c)
                steering.append({o, c});
        }
    if (!steering.isEmpty()) {
        const int steerThreads = std::max(1, std::min(omp_get_max_threads(), int(steering.count())));
        QVector<FaceProcessor> steerProcs = FaceProcessor::makeProcessors(steerThreads, &layerStack, true);
        runEach(steerThreads, pump, [&](int t) {
            failure.capture([&] {
                const QPair<int, int> run = runOf(steering.count(), t, steerThreads);
                for (int i = run.first; i < run.second && going(); ++i) {
                    const QVector<Face> faces = objects[steering[i].first].transformedFaces(steering[i].second, kChunk);
                    for (const Face& f : faces)
                        steerProcs[t].steepenFace(f.p0, f.p1, f.p2);
                }
            });
        });
        failure.rethrow();
        procs[0].mergeInto(steerProcs);
    }
    if (!going()) {
        // A stopped run leaves no half-written stack behind.
        layerStack.initialize(this, 0, bottom, params.FirstLayerHeight, h);
        return;
    }
    if (steep)
        for (int k = 0; k < n; ++k)
            for (int t = 0; t < threads; ++t)
                layers[k].steepness = std::max(layers[k].steepness, procs[t].steepness[k]);
    procs.clear();

    if (res >= 2)
        VLHSelectActiveLayers(layerStack, res, params.VLHMinLayerHeight, params.LayerHeight);

    // Support pass: bodies and ends apart, bars of unlisted objects and copies of a bar left out.
    QVector<FaceProcessor> body = FaceProcessor::makeProcessors(1, &layerStack, false);
    QVector<FaceProcessor> ends = FaceProcessor::makeProcessors(1, &layerStack, false);
    for (int b : printedSupportBars(selection)) {
        if (pump)
            pump->tick();
        const SceneSupportBar& bar = supportBars[b];
        const QVector<Face>& bf = bar.bodyMesh.faces;
        for (int i = 0; 4 * i + 2 < bf.count(); ++i) {
            const Face& f2 = bf[4 * i + 2];
            body[0].processFace(f2.p0, f2.p1, f2.p2);
            if (4 * i + 3 < bf.count()) {
                const Face& f3 = bf[4 * i + 3];
                body[0].processFace(f3.p0, f3.p1, f3.p2);
            }
        }
        for (const Face& f : bar.endMesh2.faces)
            ends[0].processFace(f.p0, f.p1, f.p2);
        for (const Face& f : bar.endMesh1.faces)
            ends[0].processFace(f.p0, f.p1, f.p2);
    }
    for (int k = 0; k < n; ++k) {
        layerStack.layers[k].supportSegs += body[0].segs[k];
        layerStack.layers[k].supportTouchSegs += ends[0].segs[k];
    }

    if (res >= 2)
        VLHRemoveIgnoredLayers(layerStack);
    layerStack.removeLastEmptyLayer();
}
