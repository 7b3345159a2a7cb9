/*
 * Turns the set pixels of a mask into polylines in two ways, both built on one layout of parallel
 * scan lines and one line walk. The infill files both ends of each long enough run in a 32 x 32
 * grid, then drains the grid by taking the segment near an end of the polyline being built. The
 * shell fill keeps one scan line's runs in a list and joins them directly to the polylines still
 * open from the line before. The grid relies on a segment's two entries sharing an id and naming
 * each other's block, so they are filed and removed as a pair.
 */
#include "slicer/polygon/RasterLineFill.h"

#include "slicer/geometry/PolyLines.h"

#include <algorithm>
#include <cmath>

float fixMul = 65536.0f;
int blockSh = 4;
float fixMulInv = 1.0f / fixMul;
int blockSize = 1 << blockSh;
// As a two's complement mask this rounds down to a block start, for negative values too: 37 & -16
// is 32 and -5 & -16 is -16. The derived globals are computed once at start-up, so changing
// blockSh or fixMul later does not update them.
int blockMask = -blockSize;
int fixBlockSh = blockSh + 16;
int fixBlockMask = -blockSize * 65536;

SegBlock dummySegGrid[1024];

// ---- SegBlock ----

int SegBlock::findSegById(int id) const
{
    for (int k = 0; k < segs.size(); ++k)
        if (segs[k].id == id)
            return k;
    return -1;
}

// best is carried from block to block by the caller, so an index comes back only when this block
// beats all those searched before it. On a tie the entry met first stays.
int SegBlock::findNearestSeg(const V2f& pos, float& best) const
{
    int found = -1;
    for (int k = 0; k < segs.size(); ++k) {
        const float d = std::fabs(segs[k].pt.x - pos.x) + std::fabs(segs[k].pt.y - pos.y);
        if (d < best) {
            best = d;
            found = k;
        }
    }
    return found;
}

void SegBlock::removeSegById(int index)
{
    if (index < 0 || index >= segs.size())
        return;
    // Constant-time removal that gives up the order: an index held for the last entry is stale
    // afterwards.
    segs[index] = segs.last();
    segs.removeLast();
}

void LineFillState::ensureMiniMap()
{
    if (miniMap)
        return;
    // Built once per state, so the mask must not change between the first trace and the last.
    // miniMap then points into this very object, and a copied state would still point at the
    // original's data.
    mask->makeMinimap(miniMapData);
    miniMap = &miniMapData;
}

namespace {
int cellOf(float v)
{
    // Written as a negated test so that NaN also lands in cell 0. Both bounds are checked before
    // the cast, which keeps huge values out of the int conversion.
    if (!(v > 0))
        return 0;
    if (v >= 31)
        return 31;
    return int(v);
}

int blockOf(const V2f& p, const V2f& cellScale) { return cellOf(p.y * cellScale.y) * 32 + cellOf(p.x * cellScale.x); }

// Compares the extent along each axis, not the true length: with minLen 4 a 3 x 3 diagonal is
// dropped although it is about 4.24 long.
bool longEnough(const V2f& s, const V2f& e, float minLen)
{
    return std::fabs(e.x - s.x) > minLen || std::fabs(e.y - s.y) > minLen;
}

void lineFill_traceToGrid(LineFillState& st, const V2f& a, const V2f& b)
{
    st.ensureMiniMap();
    lineWalk(*st.mask, st.miniMap, a, b, [&st](const V2f& s, const V2f& e) {
        if (!longEnough(s, e, st.minLen))
            return;
        // The blocks come from the walk's own coordinates, before the half pixel is taken off the
        // stored points. With a 640 x 320 mask the scales are 0.05 and 0.1, so (110, 55) falls in
        // column 5, row 5, which is block 165.
        const int bs = blockOf(s, st.cellScale), be = blockOf(e, st.cellScale);
        const int16_t t = int16_t(uint8_t(st.type));
        SegEnd es;
        es.id = *st.idCounter;
        es.pt = s - V2f(0.5f, 0.5f);
        es.otherBlock = int16_t(be);
        es.type = t;
        st.grid[bs].segs.append(es);
        SegEnd ee = es;
        ee.pt = e - V2f(0.5f, 0.5f);
        ee.otherBlock = int16_t(bs);
        // When both ends fall in one block, that block receives two entries with the same id.
        st.grid[be].segs.append(ee);
        ++*st.idCounter;
    });
}

void lineFill_traceToSegs(LineFillState& st, const V2f& a, const V2f& b)
{
    st.ensureMiniMap();
    lineWalk(*st.mask, st.miniMap, a, b, [&st](const V2f& s, const V2f& e) {
        if (longEnough(s, e, st.minLen))
            st.segs.append(Seg2f(s, e));
    });
}

// The scan-line layout shared by both fills.
struct ScanLayout
{
    TarnAABBox2 box;
    V2f c;
    float R = 0;
    int n = 0;
};

bool scanLayout(const Plane1& mask, float spacing, ScanLayout& out)
{
    if (mask.width < 1 || mask.height < 1 || !(spacing > 0) || !std::isfinite(spacing))
        return false;
    out.box = TarnAABBox2(V2f(1, 1), V2f(float(mask.width - 1), float(mask.height - 1)));
    out.c = (out.box.max - out.box.min) * 0.5f;
    // Half the mask's diagonal serves both as half the length of a scan line and as the reach of
    // the lines to either side. A 300 x 400 mask gives R = 250; with spacing 4 that is 62.5, so n
    // = 63 and k runs from -63 to 62.
    out.R = float(std::sqrt(double(mask.width) * mask.width + double(mask.height) * mask.height) * 0.5);
    const double lines = std::ceil(double(out.R) / spacing);
    // Keeps the count within int range before the cast.
    if (!(lines <= 1e8))
        return false;
    out.n = int(lines);
    return true;
}
} // namespace

// Adds to the grid without clearing it. Several calls may fill one grid if they share idCounter,
// because ids are what pair the two ends again.
void lineFill_Infill(SegBlock (&grid)[1024], int& idCounter, Plane1& mask, SegType type, float spacing, float angle,
    int directions, float minLen, int lineCount, float lineSpacing)
{
    if (directions < 1)
        return;
    ScanLayout sl;
    if (!scanLayout(mask, spacing, sl))
        return;
    LineFillState st;
    st.grid = grid;
    st.idCounter = &idCounter;
    st.mask = &mask;
    st.type = type;
    st.minLen = minLen;
    st.cellScale = V2f(32.0f / mask.width, 32.0f / mask.height);
    st.ensureMiniMap();
    // The directions divide a half turn, since a line turned by 180 degrees covers the same
    // pixels: three directions lie 60 degrees apart.
    const float step = float(M_PI) / float(directions);
    float a = angle * 0.017453292f;
    for (int d = 0; d < directions; ++d, a += step) {
        const V2f dir(std::cos(a), std::sin(a));
        const V2f perp(-dir.y, dir.x);
        for (int k = -sl.n; k < sl.n; ++k) {
            const V2f la = sl.c - dir * sl.R + perp * (float(k) * spacing);
            const V2f lb = la + dir * (2 * sl.R);
            if (lineCount <= 1) {
                V2f p0 = la, p1 = lb;
                if (sl.box.lineClip(p0, p1))
                    lineFill_traceToGrid(st, p0, p1);
                continue;
            }
            for (int s = 0; s < lineCount; ++s) {
                // Spreads the copies evenly about the scan line: three lines with lineSpacing 2
                // sit at -2, 0 and 2, two lines at -1 and 1.
                const V2f sh = perp * ((float(s) - float(lineCount - 1) * 0.5f) * lineSpacing);
                V2f p0 = la + sh, p1 = lb + sh;
                if (sl.box.lineClip(p0, p1))
                    lineFill_traceToGrid(st, p0, p1);
            }
        }
    }
}

void lineFill_Infill(PolyLines& out, float joinDist, Plane1& mask, SegType type, float spacing, float angle,
    int directions, float minLen, int lineCount, float lineSpacing)
{
    if (directions < 1)
        return;
    SegBlock grid[1024];
    int idCounter = 0;
    lineFill_Infill(grid, idCounter, mask, type, spacing, angle, directions, minLen, lineCount, lineSpacing);
    optimizeSegGrid(joinDist, out, grid, V2i(mask.width, mask.height));
}

// Takes a segment near pos out of the grid and returns it as a two-point polyline, or an empty one
// if nothing found is closer than maxDist. The search is approximate: it stops at the first end
// within goodEnough, and otherwise compares only the cells of the window or of the first occupied
// ring.
PolyLine findAndRemoveNearestSeg(
    SegBlock (&grid)[1024], const V2f& pos, const V2f& cellScale, float goodEnough, float maxDist)
{
    const float L = goodEnough;
    const int c0 = cellOf((pos.x - 2 * L) * cellScale.x), c1 = cellOf((pos.x + 2 * L) * cellScale.x);
    const int r0 = cellOf((pos.y - 2 * L) * cellScale.y), r1 = cellOf((pos.y + 2 * L) * cellScale.y);
    float best = 1e30f * 10; // above any maxDist a caller passes
    int bestBlock = -1, bestIdx = -1;
    bool anyInWindow = false;
    bool done = false;
    auto visit = [&](int col, int row) {
        const SegBlock& b = grid[row * 32 + col];
        if (!b.segs.isEmpty())
            anyInWindow = true;
        const int k = b.findNearestSeg(pos, best);
        if (k >= 0) {
            bestBlock = row * 32 + col;
            bestIdx = k;
            return true;
        }
        return false;
    };
    for (int row = r0; row <= r1 && !done; ++row)
        for (int col = c0; col <= c1 && !done; ++col)
            if (visit(col, row) && best <= L)
                done = true;
    // Rings grow around the window's low corner, not around pos. As c0 and r0 lie in 0..31, ring
    // 31 reaches the farthest cell, so a segment anywhere in the grid can be found.
    if (!anyInWindow) {
        for (int j = 1; j <= 31 && !done; ++j) {
            bool ringHasAny = false;
            auto ringVisit = [&](int col, int row) {
                if (done || col < 0 || row < 0 || col > 31 || row > 31)
                    return;
                if (!grid[row * 32 + col].segs.isEmpty())
                    ringHasAny = true;
                visit(col, row);
                if (best <= L)
                    done = true;
            };
            for (int dc = -j; dc <= j; ++dc) {
                ringVisit(c0 + dc, r0 + j);
                ringVisit(c0 + dc, r0 - j);
            }
            // The corners were already visited with the top and bottom rows, so the sides leave
            // them out: ring 2 has two rows of 5 cells and two sides of 3.
            for (int dr = -(j - 1); dr <= j - 1; ++dr) {
                ringVisit(c0 + j, r0 + dr);
                ringVisit(c0 - j, r0 + dr);
            }
            if (ringHasAny)
                break;
        }
    }
    PolyLine r;
    if (bestBlock < 0 || !(best < maxDist))
        return r;
    SegBlock& b = grid[bestBlock];
    // A copy, because the removal below overwrites this slot. The entry must go before the partner
    // is looked up: with both ends in one block, the id search could otherwise return this same
    // entry.
    const SegEnd found = b.segs[bestIdx];
    b.removeSegById(bestIdx);
    V2f other = found.pt;
    const int ob = found.otherBlock;
    if (ob >= 0 && ob < 1024) {
        SegBlock& o = grid[ob];
        const int k = o.findSegById(found.id);
        if (k >= 0) {
            other = o.segs[k].pt;
            o.removeSegById(k);
        }
    }
    r.segType = SegType(uint8_t(found.type & 0xff));
    // The end nearer to the search position comes first, so callers can append the result directly
    // to the end they searched from.
    r.p.append(found.pt);
    r.p.append(other);
    return r;
}

PolyLine findAndRemoveNearestSeg_test(SegBlock (&grid)[1024], const V2f& pos, int width, int height, float goodEnough)
{
    const V2f cs(32.0f / float(std::max(width - 1, 1)), 32.0f / float(std::max(height - 1, 1)));
    return findAndRemoveNearestSeg(grid, pos, cs, goodEnough, 1e30f);
}

void optimizeSegGrid(float joinDist, PolyLines& out, SegBlock (&grid)[1024], const TarnVector2T<int, false>& size)
{
    // The lower limit of 1 avoids a division by zero for a side of one pixel.
    const V2f cs(32.0f / float(std::max(size.x - 1, 1)), 32.0f / float(std::max(size.y - 1, 1)));
    // With joinDist 10 an end within 19 is accepted at once, the window extends 38 each way, and a
    // segment is chained only if it is closer than 35.
    const float goodEnough = 1.9f * joinDist;
    const float reach = 3.5f * joinDist;
    // Every round takes one segment out of the grid, so the chaining ends.
    PolyLine seg = findAndRemoveNearestSeg(grid, V2f(-999, -999), cs, goodEnough, 1e30f);
    if (seg.count() == 0)
        return;
    out.append(seg);
    for (;;) {
        // Fetched anew each round, since appending to out may move its elements and changes which
        // polyline is last.
        PolyLine& P = out.back();
        PolyLine next = findAndRemoveNearestSeg(grid, P.p.last(), cs, goodEnough, reach);
        if (next.count() > 0) {
            P.append(next);
            continue;
        }
        // The tail has nothing in reach, so the head is tried with practically no distance limit.
        // The segment found has already left the grid and must be used: close enough, it extends
        // the reversed polyline; otherwise it starts a new one.
        next = findAndRemoveNearestSeg(grid, P.p.first(), cs, goodEnough, 1e30f);
        if (next.count() == 0)
            break;
        const V2f d = next.p.first() - P.p.first();
        if (std::fabs(d.x) + std::fabs(d.y) < reach) {
            P = P.reversed();
            P.append(next);
        } else {
            out.append(next);
        }
    }
}

void lineFill_HShell(PolyLines& out, Plane1& mask, SegType type, float spacing, float angle, float minLen, float joinDist)
{
    ScanLayout sl;
    if (!scanLayout(mask, spacing, sl))
        return;
    LineFillState st;
    st.grid = dummySegGrid;
    st.mask = &mask;
    st.type = type;
    st.minLen = minLen;
    st.cellScale = V2f(32.0f / mask.width, 32.0f / mask.height);
    const float a = angle * 0.017453292f;
    const V2f dir(std::cos(a), std::sin(a));
    const V2f perp(-dir.y, dir.x);
    // Open zig-zags by index into out; a plain loop over the scan lines (no chained recursion), so a
    // tall or finely spaced mask cannot exhaust the stack.
    struct Open
    {
        // An index rather than a pointer, because out grows while zig-zags are open.
        size_t index;
        bool extended;
    };
    std::vector<Open> open;
    for (int k = -sl.n; k < sl.n; ++k) {
        st.segs.clear();
        V2f p0 = sl.c - dir * sl.R + perp * (float(k) * spacing);
        V2f p1 = p0 + dir * (2 * sl.R);
        if (sl.box.lineClip(p0, p1))
            lineFill_traceToSegs(st, p0, p1);
        for (Open& o : open)
            o.extended = false;
        for (Seg2f s : st.segs) {
            // Turns the runs of every second scan line round, so that one line's end lies near the
            // next line's start. The test also holds for negative odd k.
            if (k & 1)
                std::swap(s.a, s.b);
            bool joined = false;
            // The first open zig-zag within joinDist wins, not the nearest, and each takes at most
            // one run per scan line.
            for (Open& o : open) {
                if (o.extended)
                    continue;
                PolyLine& l = out[o.index];
                const V2f d = l.p.last() - s.a;
                if (std::fabs(d.x) + std::fabs(d.y) < joinDist) {
                    l.p.append(s.a);
                    l.p.append(s.b);
                    l.invalidateIntersectData();
                    o.extended = true;
                    joined = true;
                    break;
                }
            }
            if (!joined) {
                PolyLine l;
                l.segType = type;
                l.anyStart = type == SegType::HShell;
                l.p.append(s.a);
                l.p.append(s.b);
                out.append(std::move(l));
                // Marked as extended so that a later run of this same line cannot join it and the
                // clean-up below keeps it.
                open.push_back({size_t(out.count() - 1), true});
            }
        }
        // A zig-zag that gained nothing on this line is closed for good; its points stay in out.
        open.erase(std::remove_if(open.begin(), open.end(), [](const Open& o) { return !o.extended; }), open.end());
    }
}

// Lists occupied blocks as column then row. A segment still in the grid shows up twice under one
// id, once for each end.
QString dumpSegGrid(SegBlock (&grid)[1024])
{
    QString s = "SegGrid\n";
    for (int row = 0; row < 32; ++row)
        for (int col = 0; col < 32; ++col) {
            const SegBlock& b = grid[row * 32 + col];
            if (b.segs.isEmpty())
                continue;
            s += "block: " + QString::number(col) + " " + QString::number(row) + "\n";
            for (const SegEnd& e : b.segs)
                s += "  " + QString::number(e.id) + " " + QString::number(double(e.pt.x), 'f', 2) + " "
                    + QString::number(double(e.pt.y), 'f', 2) + "\n";
        }
    return s;
}
