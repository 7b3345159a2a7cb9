#include "jobfixture.h"
#include "slicer/engine/Slice.h"
#include "slicer/gcodegen/KOpt.h"
#include "slicer/model/SupportBar.h"
#include "tests/testutil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <random>

namespace {

// A job whose plane pixels are millimetres: support contours go in unchanged.
struct PixelJob : JobFixture
{
    PixelJob(int layers = 5)
    {
        job = std::make_unique<Slicer>(nullptr, scene, params, preset, std::function<void(int)>(), AccelSettings());
        scene.layerStack.initialize(&scene, layers, 0, 0.2f, 0.2f);
        job->layerCount = layers;
        job->planeScale = 1;
        job->planeOrigin = V2f(0, 0);
        job->planeSize = V2i(64, 64);
        job->planeBox = TarnAABBox2(V2f(0, 0), V2f(64, 64));
        job->widthInPixels = 3;
        job->extrusionWidth = 3;
        job->minSupportBarThickness = 3; // body join 4.5, touch join 3
        job->initBuffers();
    }
    Layer& layer(int j) { return scene.layerStack.layers[j]; }
    // The outline graph of a model block x in [lo, hi], y in [20, 40] on layer j.
    void modelSquare(int j, float lo, float hi)
    {
        Seg2fVect segs = {
            Seg2f({lo, 20}, {hi, 20}), Seg2f({hi, 20}, {hi, 40}), Seg2f({hi, 40}, {lo, 40}), Seg2f({lo, 40}, {lo, 20})};
        job->LB(j)->graph = job->graphContext.StripeGraph_Create(
            "test", segs, TarnAABBox2(V2f(0, 0), V2f(64, 64)), 3, RepairLevel1, true, 0, 0);
    }
};

Seg2fVect square(float lo, float hi)
{
    return {Seg2f({lo, lo}, {hi, lo}), Seg2f({hi, lo}, {hi, hi}), Seg2f({hi, hi}, {lo, hi}), Seg2f({lo, hi}, {lo, lo})};
}

TEST(SupportChains, TouchRingClosesAndStops)
{
    PixelJob s;
    Seg2fVect ring = square(10, 12); // sides 2 < touch join 3
    ring.append(Seg2f({10.5f, 10}, {11, 9})); // near, but the ring is finished first
    s.layer(1).supportTouchSegs = ring;
    const PolyLines out = s.job->prepareTouchSupportPath(s.layer(1));
    ASSERT_EQ(out.count(), 2);
    EXPECT_TRUE(out[0].closed);
    EXPECT_EQ(out[0].count(), 4);
    EXPECT_EQ(out[0].segType, SegType::SupportTouch);
    EXPECT_FALSE(out[1].closed);
}

TEST(SupportChains, BodySquareStaysFourSegmentsAndDiagonalsStayAlone)
{
    PixelJob s;
    s.layer(1).supportSegs = square(10, 20); // side 10 > join 4.5 / 3 across
    PolyLines out = s.job->prepareSupportPath(s.layer(1));
    ASSERT_EQ(out.count(), 4);
    for (const PolyLine& pl : out) {
        EXPECT_EQ(pl.count(), 2);
        EXPECT_EQ(pl.segType, SegType::Support);
    }
    s.layer(2).supportSegs = {Seg2f({0, 0}, {3, 3}), Seg2f({3, 3}, {6, 6})};
    out = s.job->prepareSupportPath(s.layer(2));
    EXPECT_EQ(out.count(), 2);
    // collinear horizontal pieces chain into one
    s.layer(3).supportSegs = {Seg2f({0, 5}, {4, 5}), Seg2f({4, 5}, {9, 5}), Seg2f({9, 5}, {12, 5})};
    out = s.job->prepareSupportPath(s.layer(3));
    ASSERT_EQ(out.count(), 1);
    EXPECT_NEAR(out[0].len(), 12, 1e-4);
}

TEST(SupportChains, ContoursAreConvertedToPixels)
{
    PixelJob s;
    s.job->planeScale = 0.5f;
    s.job->planeOrigin = V2f(-10, -10);
    s.layer(0).supportSegs = {Seg2f({-10, -10}, {0, -10})};
    s.job->prepareSupportPath(s.layer(0));
    EXPECT_EQ(s.layer(0).supportSegs[0].b, V2f(20, 0));
}

TEST(SupportClip, ModelNearbyRemovesOrSoftens)
{
    PixelJob s;
    s.modelSquare(1, 40, 60); // directly above layer 0: removed
    s.modelSquare(2, 20, 35); // two layers above: soft
    PolyLines line;
    PolyLine pl;
    pl.segType = SegType::Support;
    pl.p = {V2f(5, 30), V2f(58, 30)};
    line.append(pl);
    const PolyLines out = s.job->clipSupportPath(line, 0, nullptr, false);
    float soft = 0, plain = 0;
    for (const PolyLine& r : out) {
        for (const V2f& q : r.p)
            EXPECT_LE(q.x, 40.01f); // nothing left inside the model above
        (r.segType == SegType::SoftSupport ? soft : plain) += r.len();
        if (r.segType == SegType::SoftSupport) {
            for (const V2f& q : r.p)
                EXPECT_GE(q.x, 19.99f);
        }
    }
    EXPECT_NEAR(soft, 15, 0.5);
    EXPECT_NEAR(plain, 20, 0.5);
}

TEST(SupportClip, HeadsAndFactorsInSupportMode)
{
    PixelJob s;
    s.preset.dualExtruder = true;
    s.preset.dualMode = 1;
    s.params.DualHeadSupportStrategy = 0;
    s.params.DualHeadSupportHead = 1;
    s.modelSquare(0, 50, 60);
    PolyLines bodies, touches;
    Slicer::appendSegsToPolyLines(bodies, {Seg2f({5, 5}, {20, 5})}, SegType::Support);
    Slicer::appendSegsToPolyLines(touches, {Seg2f({5, 10}, {20, 10})}, SegType::SupportTouch);
    const PolyLines out = s.job->generateSupportPath(s.layer(0), bodies, touches);
    ASSERT_EQ(out.count(), 2);
    EXPECT_EQ(out[0].segType, SegType::Support);
    EXPECT_EQ(out[0].head, 0);
    EXPECT_FLOAT_EQ(out[0].widthMult, s.params.SupportWidth);
    EXPECT_EQ(out[1].segType, SegType::SupportTouch);
    EXPECT_EQ(out[1].head, 1);
    EXPECT_FLOAT_EQ(out[1].speedMult, s.params.SupportSpeedMult);
    PolyLines none;
    EXPECT_TRUE(s.job->generateSupportPath(s.layer(0), none, none).isEmpty());
}

// End to end: a slab overhanging a column, propped by one bar under the overhang.
TEST(SupportJob, SupportsOnlyUnderTheOverhang)
{
    const Faces column = boxMesh({-5, 0, -5}, {5, 6, 5});
    const Faces slab = boxMesh({-5, 6, -5}, {15, 8, 5});
    JobFixture f; // with the default skirt
    f.scene.objects.append(sceneObject(&column, 1));
    f.scene.objects.append(sceneObject(&slab, 2));
    const SupportBar real(V3f(10, 0, 0), V3f(10, 6, 0), QList<Obj>::const_iterator(), 2, 0.4f);
    f.scene.supportBars.append(SceneSupportBar::of(real, 2));

    std::mutex m;
    QMap<int, PolyLines> supports; // per layer, in mm
    QMap<int, float> heights;
    int skirtRings = 0;
    const SavedSlicerHooks savedHooks;
    defaultSlicerHooks() = engineSlicerHooks();
    defaultSlicerHooks().output = [&](Slicer& s, int layer) {
        PolyLines mine;
        for (const PolyLine& pl : s.LB(layer)->paths)
            if (pl.segType == SegType::Support || pl.segType == SegType::SoftSupport
                || pl.segType == SegType::SupportTouch) {
                PolyLine c = pl;
                for (V2f& q : c.p)
                    q = s.planeOrigin + q * s.planeScale;
                mine.append(c);
            }
        {
            std::lock_guard<std::mutex> lock(m);
            supports[layer] = mine;
            if (layer == 0)
                skirtRings = countOf(s.skirtLines, SegType::Skirt);
            heights[layer] = s.project->layerStack.layers[layer].z;
        }
        s.LB(layer)->gcode = "G1\r\n";
        s.LB(layer)->gcodeReady.store(true, std::memory_order_release);
    };
    GCodeChunks chunks;
    const bool ok = slice(nullptr, &chunks, f.scene, f.params, f.preset, {}, AccelSettings());
    ASSERT_TRUE(ok);
    ASSERT_EQ(heights.count(), chunks.count());
    int supported = 0;
    for (auto it = supports.begin(); it != supports.end(); ++it) {
        const float z = heights[it.key()];
        for (const PolyLine& pl : it.value())
            for (const V2f& q : pl.p) {
                EXPECT_GE(q.x, 8.9f) << z; // only at the bar
                EXPECT_LE(q.x, 11.1f) << z;
            }
        if (z > 1.0f && z < 5.0f) {
            EXPECT_GT(lengthOf(it.value(), SegType::Support), 3.5f) << z; // the bar's sectioned sides
            ++supported;
        }
        if (z > 6.0f) {
            EXPECT_TRUE(it.value().isEmpty()) << z;
        }
    }
    EXPECT_GT(supported, 15);
    EXPECT_GE(skirtRings, 1);
}

} // namespace

namespace {

TEST(SupportMask, LayersInsideASupportOnlyRaftGetNoLinesButPixelContours)
{
    PixelJob s;
    s.job->planeOrigin = V2f(-10, -10);
    s.params.RaftOnlyUnderSupport = true;
    s.job->zBase = s.layer(2).z;
    for (int j : {2, 3}) {
        s.layer(j).supportSegs = {Seg2f({0, 0}, {5, 0})};
        s.job->maskTask(j);
    }
    EXPECT_TRUE(s.job->LB(2)->paths.isEmpty());
    EXPECT_EQ(s.layer(2).supportSegs[0].b, V2f(15, 10)); // in pixels all the same
    ASSERT_EQ(s.job->LB(3)->paths.count(), 1);
    EXPECT_EQ(s.job->LB(3)->paths[0].segType, SegType::Support);
}

TEST(SupportMask, PixelsOfOneJobInAnothersPlane)
{
    PixelJob a, b;
    a.job->planeOrigin = V2f(-10, -10);
    a.job->planeScale = 0.5f;
    b.job->planeOrigin = V2f(-20, 0);
    b.job->planeScale = 0.25f;
    const Seg2fVect out = a.job->pixelsToPlaneOf(*b.job, {Seg2f({0, 0}, {20, 40})}); // mm (-10,-10) to (0, 10)
    ASSERT_EQ(out.count(), 1);
    EXPECT_EQ(out[0].a, V2f(40, -40));
    EXPECT_EQ(out[0].b, V2f(80, 40));
}

} // namespace

namespace {

// The chaining as first written, by a full search of the pool and removal from its middle: the reference
// the indexed search must match bit for bit, ties and odd join distances included.
namespace reference {

constexpr float kExactHit = 1e-6f;
constexpr float kAxisTol = 0.01f;

float dist2(const V2f& a, const V2f& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

bool isHorizontal(const Seg2f& s) { return std::fabs(s.a.y - s.b.y) < kAxisTol; }
bool isVertical(const Seg2f& s) { return std::fabs(s.a.x - s.b.x) < kAxisTol; }

struct Join
{
    int seg = -1;
    bool fromFirst = false;
    bool atEnd = false;
};

void attach(PolyLine& pl, const Seg2f& s, const Join& j, float smooth)
{
    const V2f near = j.fromFirst ? s.a : s.b;
    const V2f far = j.fromFirst ? s.b : s.a;
    if (j.atEnd) {
        pl.p.push_back(near);
        pl.optimizeEnd(smooth);
        pl.p.push_back(far);
        pl.optimizeEnd(smooth);
    } else {
        pl.p.insert(pl.p.begin(), near);
        pl.optimizeStart(smooth);
        pl.p.insert(pl.p.begin(), far);
        pl.optimizeStart(smooth);
    }
    pl.invalidateIntersectData();
}

PolyLine startPolyLine(const Seg2f& s, SegType type)
{
    PolyLine pl;
    pl.segType = type;
    pl.p.push_back(s.a);
    pl.p.push_back(s.b);
    return pl;
}

PolyLines bodies(QVector<Seg2f> pool, float e)
{
    const float cross = e / 3;
    const float smooth = 0.03f * e;
    PolyLines out;
    while (!pool.isEmpty()) {
        const Seg2f first = pool.takeFirst();
        const bool horizontal = isHorizontal(first);
        const bool vertical = isVertical(first);
        PolyLine pl = startPolyLine(first, SegType::Support);
        if (horizontal || vertical) {
            for (;;) {
                float best = e * e;
                Join found;
                const V2f end = pl.p.back();
                const V2f start = pl.p.front();
                for (int i = 0; i < pool.count(); ++i) {
                    const Seg2f& s = pool[i];
                    const bool segH = isHorizontal(s);
                    const bool segV = isVertical(s);
                    const struct
                    {
                        V2f q, target;
                        bool fromFirst, atEnd;
                    } joins[4] = {{s.a, end, true, true}, {s.a, start, true, false}, {s.b, end, false, true},
                        {s.b, start, false, false}};
                    for (const auto& jn : joins) {
                        const float dx = std::fabs(jn.q.x - jn.target.x);
                        const float dy = std::fabs(jn.q.y - jn.target.y);
                        bool ok = false;
                        if (horizontal) {
                            ok = segH && dy < cross;
                            if (!ok && vertical)
                                ok = segV && dx < cross;
                        } else {
                            ok = segV && dx < cross;
                        }
                        if (!ok)
                            continue;
                        const float d = dist2(jn.q, jn.target);
                        if (d < best) {
                            best = d;
                            found = {i, jn.fromFirst, jn.atEnd};
                            if (d < kExactHit)
                                break;
                        }
                    }
                }
                if (found.seg < 0)
                    break;
                attach(pl, pool[found.seg], found, smooth);
                pool.removeAt(found.seg);
            }
        }
        out.append(std::move(pl));
    }
    kOpt(out, 32, 32, 0, V2f(0, 0), true);
    return out;
}

PolyLines touches(QVector<Seg2f> pool, float e)
{
    const float smooth = 0.03f * e;
    PolyLines out;
    while (!pool.isEmpty()) {
        PolyLine pl = startPolyLine(pool.takeFirst(), SegType::SupportTouch);
        for (;;) {
            float best = e * e;
            Join found;
            const V2f end = pl.p.back();
            const V2f start = pl.p.front();
            for (int i = 0; i < pool.count(); ++i) {
                const Seg2f& s = pool[i];
                const float toEnd = dist2(s.b, end);
                const float toStart = dist2(s.b, start);
                const struct
                {
                    float d;
                    bool fromFirst, atEnd;
                } joins[3] = {{dist2(s.a, end), true, true}, {dist2(s.a, start), true, false},
                    {std::min(toEnd, toStart), false, toEnd <= toStart}};
                for (const auto& jn : joins)
                    if (jn.d < best) {
                        best = jn.d;
                        found = {i, jn.fromFirst, jn.atEnd};
                        if (jn.d < kExactHit)
                            break;
                    }
            }
            if (found.seg < 0)
                break;
            attach(pl, pool[found.seg], found, smooth);
            pool.removeAt(found.seg);
            if (pl.p.count() >= 3 && dist2(pl.p.back(), pl.p.front()) < kExactHit) {
                pl.p.back() = pl.p.front();
                pl.close();
                break;
            }
        }
        out.append(std::move(pl));
    }
    return out;
}

} // namespace reference

// Bar-like contour soups: rectangle sides cut into pieces, on a coarse grid so that many joins tie, with
// jitter around the axis tolerance, stray diagonals, zero-length pieces, a few non-finite points, all
// shuffled and partly reversed.
Seg2fVect soup(quint32 seed, int bars)
{
    std::mt19937 rng(seed);
    auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    auto pick = [&](int n) { return int(rng() % quint32(n)); };
    const float span = std::sqrt(float(bars)) * 6;
    auto snap = [](float v) { return std::round(v * 2) / 2; };
    Seg2fVect segs;
    for (int b = 0; b < bars; ++b) {
        const float x0 = snap(uni(0, span)), y0 = snap(uni(0, span));
        const float w = snap(uni(0.5f, 4)), h = snap(uni(0.5f, 4));
        const V2f c[4] = {V2f(x0, y0), V2f(x0 + w, y0), V2f(x0 + w, y0 + h), V2f(x0, y0 + h)};
        for (int k = 0; k < 4; ++k) {
            const int pieces = 1 + pick(3);
            for (int q = 0; q < pieces; ++q) {
                const float t0 = float(q) / float(pieces), t1 = float(q + 1) / float(pieces);
                V2f a = c[k] + (c[(k + 1) % 4] - c[k]) * t0;
                V2f e = c[k] + (c[(k + 1) % 4] - c[k]) * t1;
                if (pick(8) == 0)
                    e = e + V2f(uni(-0.02f, 0.02f), uni(-0.02f, 0.02f)); // near the axis tolerance
                segs.append(pick(2) ? Seg2f(a, e) : Seg2f(e, a));
            }
        }
        if (pick(6) == 0)
            segs.append(Seg2f(V2f(x0, y0), V2f(x0 + w, y0 + h))); // diagonal
        if (pick(10) == 0)
            segs.append(Seg2f(V2f(x0, y0), V2f(x0, y0))); // no length
    }
    const float odd[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e30f};
    for (int k = 0; k < 3 && !segs.isEmpty(); ++k)
        segs[pick(segs.count())].b.x = odd[k];
    std::shuffle(segs.begin(), segs.end(), rng);
    return segs;
}

// Bars stacked at one spot, as repeated clicks on one place leave them: copies of one 2 x 3 rectangle,
// either the same to the bit (spread 0) or each moved by up to spread, so that thousands of points crowd
// into a join distance, with sides in list order or shuffled.
Seg2fVect spotSoup(quint32 seed, int bars, float spread)
{
    std::mt19937 rng(seed);
    auto uni = [&](float v) { return std::uniform_real_distribution<float>(-v, v)(rng); };
    Seg2fVect segs;
    for (int b = 0; b < bars; ++b) {
        const float x0 = 20 + (spread > 0 ? uni(spread) : 0), y0 = 20 + (spread > 0 ? uni(spread) : 0);
        const V2f c[4] = {V2f(x0, y0), V2f(x0 + 2, y0), V2f(x0 + 2, y0 + 3), V2f(x0, y0 + 3)};
        for (int k = 0; k < 4; ++k)
            segs.append(Seg2f(c[k], c[(k + 1) % 4]));
    }
    if (seed % 2)
        std::shuffle(segs.begin(), segs.end(), rng);
    return segs;
}

QByteArray bytes(const PolyLines& lines) { return QByteArray(lines); }

struct ChainCase
{
    const char* name;
    quint32 seed;
    int bars;
    float thickness; // minSupportBarThickness: body join 1.5 x, touch join 1 x
    float spot = -1; // >= 0: the bars of spotSoup with this spread instead of the scattered soup
};

class SupportChainCrossCheck : public ::testing::TestWithParam<ChainCase>
{
};

TEST_P(SupportChainCrossCheck, IndexedSearchChainsLikeTheFullSearch)
{
    const ChainCase& c = GetParam();
    PixelJob s; // pixels are millimetres: the conversion leaves the soup as it is
    s.job->minSupportBarThickness = c.thickness;
    const Seg2fVect segs = c.spot >= 0 ? spotSoup(c.seed, c.bars, c.spot) : soup(c.seed, c.bars);
    s.layer(1).supportSegs = segs;
    s.layer(1).supportTouchSegs = segs;
    const PolyLines body = s.job->prepareSupportPath(s.layer(1));
    const PolyLines touch = s.job->prepareTouchSupportPath(s.layer(1));
    const PolyLines refBody = reference::bodies(segs, 1.5f * c.thickness);
    const PolyLines refTouch = reference::touches(segs, c.thickness);
    EXPECT_EQ(body.size(), refBody.size());
    EXPECT_EQ(touch.size(), refTouch.size());
    EXPECT_TRUE(bytes(body) == bytes(refBody));
    EXPECT_TRUE(bytes(touch) == bytes(refTouch));
}

INSTANTIATE_TEST_SUITE_P(Soups, SupportChainCrossCheck,
    ::testing::Values(
        // typical bar thickness over a few bars, then many
        ChainCase {"few", 1, 8, 3}, ChainCase {"some", 2, 60, 3}, ChainCase {"many", 3, 300, 3},
        // joins longer than most pieces: long chains, many ties
        ChainCase {"wideJoin", 4, 120, 9},
        // tiny join: nearly nothing but exact hits
        ChainCase {"tinyJoin", 5, 120, 1e-3f},
        // no bar: a join distance of 0 joins nothing
        ChainCase {"zeroJoin", 6, 40, 0},
        // join distances the grid cannot size: negative, NaN, infinite, underflowing, overflowing
        ChainCase {"negativeJoin", 7, 40, -3}, ChainCase {"nanJoin", 8, 40, std::numeric_limits<float>::quiet_NaN()},
        ChainCase {"infiniteJoin", 9, 20, std::numeric_limits<float>::infinity()},
        ChainCase {"underflowJoin", 10, 40, 1e-30f}, ChainCase {"overflowJoin", 11, 20, 1e25f},
        // bars at one spot: the same bar over and over, in list order and shuffled, then bars crowded
        // within a join distance of one another and within a tenth of it
        ChainCase {"sameSpot", 12, 300, 3, 0}, ChainCase {"sameSpotShuffled", 13, 300, 3, 0},
        ChainCase {"crowdedSpot", 14, 300, 3, 2}, ChainCase {"crowdedSpotShuffled", 15, 300, 3, 2},
        ChainCase {"tightSpot", 16, 300, 3, 0.3f}, ChainCase {"tightSpotShuffled", 17, 300, 3, 0.3f}),
    [](const ::testing::TestParamInfo<ChainCase>& info) { return std::string(info.param.name); });

// A real job: a plate on a grid of 400 bars, sectioned; every layer's contours chain as the full search
// chains them.
TEST(SupportChainCrossCheck, SectionedBarGridMatchesTheFullSearch)
{
    const Faces plate = boxMesh({-30, 4, -30}, {30, 5, 30});
    JobFixture f;
    f.scene.objects.append(sceneObject(&plate, 1));
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j) {
            const float x = -28.5f + 3 * float(i), z = -28.5f + 3 * float(j);
            const V3f foot(x, 0, z), head(x + 0.2f * float(i % 3), 4, z); // some lean: sides off the axes
            f.scene.supportBars.append(SceneSupportBar::of(SupportBar(foot, head, {}, 1, 0.4f), 1));
        }
    Slicer& job = f.start();
    int checked = 0, chains = 0;
    for (int j = 0; j < job.layerCount; ++j) {
        Layer& layer = f.scene.layerStack.layers[j];
        if (layer.supportSegs.isEmpty() && layer.supportTouchSegs.isEmpty())
            continue;
        Layer copy = layer;
        job.supportSegsToPixels(copy);
        const PolyLines body = job.prepareSupportPath(layer);
        const PolyLines touch = job.prepareTouchSupportPath(layer);
        EXPECT_TRUE(bytes(body)
            == bytes(reference::bodies(copy.supportSegs, 1.5f * job.minSupportBarThickness / job.planeScale)))
            << j;
        EXPECT_TRUE(bytes(touch)
            == bytes(reference::touches(copy.supportTouchSegs, job.minSupportBarThickness / job.planeScale)))
            << j;
        chains += int(body.size() + touch.size());
        ++checked;
    }
    EXPECT_GT(checked, 15);
    EXPECT_GE(chains, 400 * checked); // every bar leaves its own chains on every layer it crosses
}

} // namespace
