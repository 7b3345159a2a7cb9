/*
 * Intersects mesh triangles with the horizontal planes of a layer stack to get contour segments,
 * and thins the stack according to how flat the surface is at each layer. One helper picks the
 * plane range for counting, cutting and steepness alike, so the three agree on every triangle.
 * Each processor gathers into its own arrays, which a merge then joins. For thinning, the gathered
 * steepness must be in the stack's layers before the selection marks them, and the removal comes
 * last.
 */
#include "slicer/engine/Sectioning.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#define ZV_HAS_RSQRT 1
#endif

// Gives about 1 for a horizontal face, 0 for a vertical one and about 0.71 for a 45 degree slope;
// the winding does not matter because the sign of ny is dropped.
float faceSteepness(const V3f& P, const V3f& Q, const V3f& R)
{
    const V3f a = Q - P;
    const V3f b = R - P;
    const float nx = a.y * b.z - a.z * b.y;
    const float ny = a.z * b.x - a.x * b.z;
    const float nz = a.x * b.y - a.y * b.x;
    const float len2 = nx * nx + ny * ny + nz * nz;
#ifdef ZV_HAS_RSQRT
    // The estimate can land slightly above the true value, so a horizontal face may come out a
    // little over 1; VLHSelectActiveLayers clamps the share it derives from this.
    const float r = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(len2)));
#else
    const float r = 1.0f / std::sqrt(len2);
#endif
    return std::fabs(ny) * r;
}

// The processors share the caller's stack by pointer, so it must outlive them. A negative n gives
// an empty vector.
QVector<FaceProcessor> FaceProcessor::makeProcessors(int n, const Layers* layers, bool collectSteepness)
{
    QVector<FaceProcessor> r(std::max(n, 0));
    for (int i = 0; i < r.count(); ++i) {
        r[i].layers = layers;
        r[i].collectSteepness = collectSteepness;
        r[i].init(i);
    }
    return r;
}

void FaceProcessor::init(int id_)
{
    id = id_;
    const int n = layers ? layers->count() : 0;
    downPoints.resize(n);
    upPoints.resize(n);
    segs.resize(n);
    if (collectSteepness)
        steepness.fill(0.0f, n);
}

namespace {
// The section planes k with tlow < k <= thigh of a stack of n planes, tlow and thigh the lowest and highest
// plane coordinate t of the triangle's corners; false when the triangle reaches none of them.
bool cutPlanes(const Layers* layers, int n, const V3f* const pts[3], float t[3], int& kFirst, int& kLast)
{
    // Also covers a processor without a stack: init sizes its arrays to 0, so layers is not
    // dereferenced here.
    if (n == 0)
        return false;
    const float base = layers->bottom + layers->firstPlaneOffset;
    const float inv = layers->invLayerHeight;
    for (int i = 0; i < 3; ++i)
        t[i] = (pts[i]->y - base) * inv;
    const float tlow = std::min({t[0], t[1], t[2]});
    const float thigh = std::max({t[0], t[1], t[2]});
    // Nothing to cut: every plane k with tlow < k <= thigh lies outside [0, n).
    if (!(thigh >= 0.0f) || !(tlow < float(n)))
        return false;
    // With corners at t = 0.4, 1.2 and 2.0 this gives planes 1 to 2; a lowest corner exactly at
    // 1.0 starts at plane 2. Clamping happens in float, before the conversion, because converting
    // a float beyond the range of int is undefined.
    kFirst = int(std::max(std::floor(tlow) + 1.0f, 0.0f));
    kLast = int(std::min(std::floor(thigh), float(n - 1)));
    return kFirst <= kLast;
}
} // namespace

void FaceProcessor::countFace(const V3f& P, const V3f& Q, const V3f& R, int* counts) const
{
    const V3f* pts[3] = {&P, &Q, &R};
    float t[3];
    int kFirst = 0, kLast = -1;
    if (!cutPlanes(layers, segs.count(), pts, t, kFirst, kLast))
        return;
    for (int k = kFirst; k <= kLast; ++k)
        ++counts[k];
}

void FaceProcessor::steepenFace(const V3f& P, const V3f& Q, const V3f& R)
{
    const V3f* pts[3] = {&P, &Q, &R};
    float t[3];
    int kFirst = 0, kLast = -1;
    if (!collectSteepness || !cutPlanes(layers, segs.count(), pts, t, kFirst, kLast))
        return;
    const float steep = faceSteepness(P, Q, R);
    for (int k = kFirst; k <= kLast; ++k)
        steepness[k] = std::max(steepness[k], steep);
}

// Walking round the triangle, every plane in the range is crossed once by a rising and once by a
// falling edge, which fill up[k] and down[k]. The scratch arrays are not cleared between
// triangles, so only planes kFirst to kLast may be read afterwards.
void FaceProcessor::processFace(const V3f& P, const V3f& Q, const V3f& R)
{
    const int n = segs.count();
    const V3f* pts[3] = {&P, &Q, &R};
    float t[3];
    int kFirst = 0, kLast = -1;
    if (!cutPlanes(layers, n, pts, t, kFirst, kLast))
        return;

    V2f* down = downPoints.data();
    V2f* up = upPoints.data();
    for (int e = 0; e < 3; ++e) {
        const int i0 = e;
        const int i1 = (e + 1) % 3;
        const bool descends = pts[i0]->y > pts[i1]->y;
        const int lo = descends ? i1 : i0;
        const int hi = descends ? i0 : i1;
        const float tl = t[lo];
        const float tu = t[hi];
        // Level edges are skipped: the other two edges already supply both ends of a flat top
        // edge.
        if (!(tu > tl))
            continue;
        const V3f& lower = *pts[lo];
        const V3f& upper = *pts[hi];
        const float span = std::fabs(tu - tl);
        // An edge includes its lower end, unlike the triangle's range, so that a plane through the
        // middle corner is still met by both sides. What it writes for a plane through the lowest
        // corner goes unused.
        const float kStart = std::max(std::ceil(tl), 0.0f);
        if (!(kStart < float(n)) || kStart > tu)
            continue;
        int k = int(kStart);
        // s is the fraction of the way up the edge: from t = 0.4 to 2.0, plane 1 lies at 0.6 / 1.6
        // = 0.375, and each further plane adds 1 / 1.6.
        float s = std::fabs(kStart - tl) / span;
        const float ds = 1.0f / span;
        V2f* dst = descends ? down : up;
        for (; k < n && float(k) <= tu; ++k, s += ds)
            dst[k] = V2f(upper.x * s + lower.x * (1 - s), upper.z * s + lower.z * (1 - s));
    }

    float steep = 0;
    if (collectSteepness)
        steep = faceSteepness(P, Q, R);
    for (int k = kFirst; k <= kLast; ++k) {
        // Stores through the old pointer, then advances the entry in the caller's array.
        if (layerEnds)
            *layerEnds[k]++ = Seg2f(down[k], up[k]);
        else
            segs[k].append(Seg2f(down[k], up[k]));
        // A zero-area triangle can yield NaN (0 times infinity). With the old value as first
        // argument std::max then keeps it, so the argument order matters.
        if (collectSteepness)
            steepness[k] = std::max(steepness[k], steep);
    }
}

void FaceProcessor::mergeInto(const QVector<FaceProcessor>& processors)
{
    for (const FaceProcessor& p : processors) {
        const int n = std::min(p.segs.count(), segs.count());
        for (int k = 0; k < n; ++k)
            segs[k] += p.segs[k];
        if (collectSteepness && p.collectSteepness) {
            const int m = std::min(p.steepness.count(), steepness.count());
            for (int k = 0; k < m; ++k)
                steepness[k] = std::max(steepness[k], p.steepness[k]);
        }
    }
}

namespace {
template <class FaceList> void expandBy(TarnAABBox3& box, const FaceList& faces)
{
    if (faces.isEmpty())
        return;
    // Without this seed a box at the origin would keep that point: a mesh spanning 10 to 20 would
    // end up as 0 to 20.
    if (box.min == box.max)
        box.min = box.max = faces.first().p0;
    for (const Face& f : faces)
        for (const V3f* v : {&f.p0, &f.p1, &f.p2}) {
            box.min = V3f(std::min(box.min.x, v->x), std::min(box.min.y, v->y), std::min(box.min.z, v->z));
            box.max = V3f(std::max(box.max.x, v->x), std::max(box.max.y, v->y), std::max(box.max.z, v->z));
        }
}
} // namespace

void expandBounds(TarnAABBox3& box, const Faces& faces) { expandBy(box, faces.faces); }

void expandBounds(TarnAABBox3& box, const QVector<Face>& faces) { expandBy(box, faces); }

void VLHSelectActiveLayers(Layers& stack, int resolution, float minLayerHeight, float layerHeight)
{
    const float lo = 1.0f / float(resolution);
    // With resolution 4 and heights 0.2 over 0.1 the shares run from lo = 0.25 to hi = 0.5;
    // steepness 0.75 maps to 0.375, and 0.5 or less to lo. The share overwrites the steepness, so
    // a second run would start from different input.
    const float hi = std::min(std::max(layerHeight / minLayerHeight / float(resolution), lo), 1.0f);
    for (Layer& l : stack.layers) {
        const float share = 2.0f * (l.steepness - 0.5f) * (hi - lo) + lo;
        l.steepness = std::min(std::max(share, lo), hi);
        l.vlhIgnored = true;
    }
    // Starting at 1 keeps the first layer. A constant share of 0.25 then keeps layers 0, 3, 7 and
    // so on, about one in four.
    float acc = 1.0f;
    for (Layer& l : stack.layers) {
        acc += l.steepness;
        if (acc >= 1.0f) {
            l.vlhIgnored = false;
            acc -= 1.0f;
        }
    }
}

void VLHRemoveIgnoredLayers(Layers& stack)
{
    // Runs backwards so that a removal does not shift layers still to be visited.
    for (int i = stack.layers.count() - 1; i >= 0; --i)
        if (stack.layers[i].vlhIgnored)
            stack.layers.remove(i);
    for (int i = 0; i < stack.layers.count(); ++i)
        stack.layers[i].index = i;
}

void processVLHFaceSteepness_deprecated(Layers& stack, const Face& face)
{
    const float base = stack.bottom + stack.firstPlaneOffset;
    const float yLo = std::min({face.p0.y, face.p1.y, face.p2.y});
    const float yHi = std::max({face.p0.y, face.p1.y, face.p2.y});
    // Rounds outward, unlike cutPlanes: a face from t = 1.4 to 2.3 marks layers 1 to 3, not just
    // 2. An empty stack, or a face well below it, gives hi < lo and is left out.
    const int lo = int(std::max(std::floor((yLo - base) * stack.invLayerHeight), 0.0f));
    const float hiF = std::ceil((yHi - base) * stack.invLayerHeight);
    const int hi = int(std::min(hiF, float(stack.count() - 1)));
    if (lo > hi)
        return;
    const float s = faceSteepness(face.p0, face.p1, face.p2);
    for (int k = lo; k <= hi; ++k)
        stack.layers[k].steepness = std::max(stack.layers[k].steepness, s);
}
