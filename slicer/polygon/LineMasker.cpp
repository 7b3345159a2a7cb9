#include "slicer/polygon/LineMasker.h"

#include "common/utils.h"
#include "slicer/geometry/PolyLines.h"
#include "slicer/polygon/RasterLineFill.h"

#include <QPainter>

#include <cmath>
#include <vector>

namespace {
bool setAt(const Plane1& mask, const V2f& p)
{
    // Tested in float before the conversion: any coordinate, NaN included, is safe.
    if (!(p.x >= 0) || !(p.y >= 0) || !(p.x < float(mask.width)) || !(p.y < float(mask.height)))
        return false;
    const int x = int(p.x), y = int(p.y);
    if (x >= mask.width || y >= mask.height)
        return false;
    return mask.getPix(y * mask.width + x) != 0;
}

bool finite(const V2f& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The raster's box grown by a pixel: clipping to it changes no segment that lies on the mask, and
// outside it every pixel reads clear anyway.
TarnAABBox2 walkBox(const Plane1& mask)
{
    return TarnAABBox2(V2f(-1, -1), V2f(float(mask.width) + 1, float(mask.height) + 1));
}

// The joining rule shared by both clipping forms.
struct PieceSink
{
    PolyLines& out;
    const PolyLine& src;
    float minLen;

    void run(const V2f& s, const V2f& e)
    {
        if (!(std::fabs(e.x - s.x) > minLen || std::fabs(e.y - s.y) > minLen))
            return;
        if (!out.empty()) {
            PolyLine& last = out.back();
            const V2f d = last.p.last() - s;
            if (std::fabs(d.x) + std::fabs(d.y) < minLen) {
                last.p.append(e);
                last.invalidateIntersectData();
                return;
            }
        }
        PolyLine l;
        l.segType = src.segType;
        l.p.append(s);
        l.p.append(e);
        out.append(std::move(l));
    }
};

// Both clipping forms: each finite segment of the line, cut to the raster's walk box, goes to
// walk(a, b, sink), which hands the set runs on to the sink in path order.
template <class Walk> PolyLines clipSegments(const PolyLine& line, const Plane1* mask, float minLen, Walk walk)
{
    PolyLines out;
    const int n = line.count();
    if (n <= 1 || !mask)
        return out;
    PieceSink sink {out, line, minLen};
    const TarnAABBox2 box = walkBox(*mask);
    for (int i = 0; i + 1 < n; ++i) {
        V2f a = line.p[i], b = line.p[i + 1];
        if (finite(a) && finite(b) && box.lineClip(a, b))
            walk(a, b, sink);
    }
    return out;
}
} // namespace

PolyLines LineMasker2::clipPolyLine(const PolyLine& line)
{
    if (miniMap)
        return clipPolyLine4(line);
    return clipSegments(line, mask, minLen, [this](const V2f& a, const V2f& b, PieceSink& sink) {
        const float cnt = std::round((b - a).len());
        if (!(cnt >= 1))
            return;
        const int k1 = int(cnt);
        const V2f step = (b - a) / cnt;
        bool on = false;
        V2f start;
        for (int k = 0; k < k1; ++k) {
            const V2f s = a + step * float(k);
            const bool v = setAt(*mask, s);
            if (v && !on)
                start = s;
            else if (!v && on)
                sink.run(start, s - step);
            on = v;
        }
        if (on)
            sink.run(start, a + step * float(k1 - 1) + step);
    });
}

PolyLines LineMasker2::clipPolyLine4(const PolyLine& line) const
{
    return clipSegments(line, mask, minLen, [this](const V2f& a, const V2f& b, PieceSink& sink) {
        // The walk runs from the end with the smaller major coordinate; the pieces must follow the
        // path, so the runs of a segment walked backwards are handed on in reverse.
        const bool xMajor = std::fabs(b.x - a.x) >= std::fabs(b.y - a.y);
        const bool backwards = xMajor ? b.x < a.x : b.y < a.y;
        if (!backwards) {
            lineWalk(*mask, miniMap, a, b, [&sink](const V2f& s, const V2f& e) { sink.run(s, e); });
            return;
        }
        std::vector<Seg2f> runs;
        lineWalk(*mask, miniMap, a, b, [&runs](const V2f& s, const V2f& e) { runs.push_back(Seg2f(s, e)); });
        for (auto it = runs.rbegin(); it != runs.rend(); ++it)
            sink.run(it->b, it->a);
    });
}

PolyLines LineMasker2::clipPolyLines(const PolyLines& lines)
{
    PolyLines out;
    for (const PolyLine& l : lines) {
        PolyLines part = clipPolyLine(l);
        for (PolyLine& p : part)
            out.append(std::move(p));
    }
    return out;
}

PolyLines LineMasker2::splitPolyLine(const PolyLine& line, SegType clearType) const
{
    PolyLines out;
    const int n = line.count();
    if (n == 0)
        return out;
    struct Split
    {
        float param;
        V2f pos;
    };
    TarnDynamicArray<Split> splits;
    int state = -1; // neither set nor clear before the first sample
    auto sample = [&](float param, const V2f& pos) {
        const int v = (mask && setAt(*mask, pos)) ? 1 : 0;
        if (v != state) {
            splits.append({param, pos});
            state = v;
        }
    };
    // A segment longer than this reaches outside any raster: only its samples near the mask can
    // differ from clear, and only those are taken (plus the first one on each side).
    const double longSeg = mask ? 4.0 * (double(mask->width) + mask->height) + 64 : 64;
    for (int s = 0; s + 1 < n; ++s) {
        const V2f A = line.p[s], B = line.p[s + 1];
        if (!finite(A) || !finite(B))
            continue;
        const double cnt = std::round(double((B - A).len() * 0.333f));
        if (!(cnt >= 1))
            continue;
        if (cnt <= longSeg) {
            const int k1 = int(cnt);
            const V2f step = (B - A) / float(k1);
            const float dt = 1.0f / float(k1);
            float t = float(s);
            for (int k = 0; k < k1; ++k, t += dt)
                sample(t, A + step * float(k));
            continue;
        }
        if (cnt > 1e15)
            continue; // no meaningful sample positions in single precision
        const int64_t k1 = int64_t(cnt);
        auto at = [&](int64_t k) { return A + (B - A) * float(double(k) / cnt); };
        auto param = [&](int64_t k) { return float(s + double(k) / cnt); };
        sample(param(0), at(0));
        V2f ca = A, cb = B;
        if (mask && walkBox(*mask).lineClip(ca, cb)) {
            const double len = double((B - A).len());
            const double ta = double((ca - A).len()) / len, tb = double((cb - A).len()) / len;
            const int64_t lo = std::max<int64_t>(1, int64_t(std::floor(std::min(ta, tb) * cnt)) - 1);
            const int64_t hi = std::min<int64_t>(k1 - 1, int64_t(std::ceil(std::max(ta, tb) * cnt)) + 2);
            for (int64_t k = lo; k <= hi; ++k)
                sample(param(k), at(k));
        }
    }
    if (splits.count() < 1)
        raiseError("LineMasker2::splitPolyLines fatal error");
    splits.append({float(n - 1), line.p[n - 1]});
    if (splits.count() < 2)
        raiseError("LineMasker2::splitPolyLines fatal error");
    bool set = false;
    {
        // The state of the first sample.
        set = mask && setAt(*mask, splits[0].pos);
    }
    for (int j = 0; j + 1 < splits.count(); ++j) {
        PolyLine l;
        l.segType = set ? line.segType : clearType;
        l.p.append(splits[j].pos);
        const int from = int(splits[j].param) + 1, to = int(splits[j + 1].param);
        for (int v = std::max(from, 0); v <= to && v < n; ++v) {
            l.p.append(line.p[v]);
            l.optimizeEnd(1.0f);
        }
        l.p.append(splits[j + 1].pos);
        l.optimizeEnd(1.0f);
        out.append(std::move(l));
        set = !set;
    }
    return out;
}

void LineMasker::makeMiniMap()
{
    if (miniMap || !mask)
        return;
    mask->makeMinimap(miniMapData);
    miniMap = &miniMapData;
}

void testDrawLineFast(QPainter& painter, Plane1* mask, Plane8* miniMap, float x0, float y0, float x1, float y1)
{
    if (!mask)
        return;
    V2f a(x0, y0), b(x1, y1);
    if (!walkBox(*mask).lineClip(a, b))
        return;
    painter.setPen(QColor(0xff0000));
    lineWalk(*mask, miniMap, a, b, [&painter](const V2f& s, const V2f& e) {
        painter.drawLine(QPointF(s.x, s.y), QPointF(e.x, e.y));
    });
}
