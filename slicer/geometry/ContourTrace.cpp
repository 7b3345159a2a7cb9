#include "slicer/geometry/ContourTrace.h"

#include "common/rasterkernels.h"
#include "slicer/geometry/Workers.h"

#include <omp.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

// The top-left pixel of the cell entered from a crossing in direction m.
inline void cellOf(int x, int y, bool horizontal, int m, int& cx, int& cy)
{
    cx = x;
    cy = y;
    if (m < 0) {
        if (horizontal)
            --cy;
        else
            --cx;
    }
}

inline bool cellInside(const Plane8& raster, int cx, int cy)
{
    return cx >= 0 && cy >= 0 && cx <= raster.width - 2 && cy <= raster.height - 2;
}

inline unsigned char* visitedByte(Plane1& visited, int cx, int cy, unsigned char& bit)
{
    const int i = cy * visited.width + cx;
    bit = (unsigned char)(1u << (i & 7));
    return visited.data + (i >> 3);
}

// The visited byte and bit of the cell entered from a crossing in direction m.
inline unsigned char* visitedCell(Plane1& visited, int x, int y, bool horizontal, int m, unsigned char& bit)
{
    int cx, cy;
    cellOf(x, y, horizontal, m, cx, cy);
    return visitedByte(visited, cx, cy, bit);
}

// The 16 visited bits of pixels x .. x + 15 of row y (x a multiple of 16, width a multiple of 16).
inline unsigned visitedBits16(const Plane1& visited, int x, int y)
{
    const int i = y * visited.width + x;
    const unsigned char* b = visited.data + (i >> 3);
    const unsigned lo = __atomic_load_n(b, __ATOMIC_RELAXED);
    const unsigned hi = __atomic_load_n(b + 1, __ATOMIC_RELAXED);
    return lo | (hi << 8);
}

} // namespace

bool checkAndSetVisited(Plane1& visited, int x, int y, bool horizontal, int m)
{
    unsigned char bit;
    unsigned char* b = visitedCell(visited, x, y, horizontal, m, bit);
    return !(__atomic_fetch_or(b, bit, __ATOMIC_RELAXED) & bit);
}

void clearVisited(Plane1& visited, int x, int y, bool horizontal, int m)
{
    unsigned char bit;
    unsigned char* b = visitedCell(visited, x, y, horizontal, m, bit);
    __atomic_fetch_and(b, (unsigned char)~bit, __ATOMIC_RELAXED);
}

PolyLine contourRobot(Plane8& raster, Plane1& visited, int x0, int y0, bool horizontal0, float tol)
{
    PolyLine pl;
    int s = 0;
    const int w = raster.width;
    const unsigned char* px = raster.data;
    auto high = [px, w](int x, int y) { return px[y * w + x] >= 128; };
    // A contour enters every crossing at most once in each direction, so this bounds any walk.
    const qint64 maxSteps = 4 * qint64(raster.width) * raster.height + 4;
    bool stop = false;
    bool loopClosed = false;
    for (int pass = 0; pass < 2 && !stop; ++pass) {
        const int mStart = pass == 0 ? 1 : -1;
        int m = mStart;
        if (pass == 1) {
            std::reverse(pl.p.begin(), pl.p.end());
            s = -s;
            if (loopClosed)
                break; // pass 1 came back to the seed: nothing is left the other way
        }
        int x = x0, y = y0;
        bool hor = horizontal0;
        for (qint64 step = 0; step < maxSteps; ++step) {
            if (step > 0 && x == x0 && y == y0 && hor == horizontal0 && m == mStart) {
                loopClosed = true;
                break;
            }
            int cx, cy;
            cellOf(x, y, hor, m, cx, cy);
            if (!cellInside(raster, cx, cy) || cx >= visited.width || cy >= visited.height)
                break; // would leave the raster: only a raster without its low border gets here
            const int K = px[y * w + x];
            const int J = hor ? px[y * w + x + 1] : px[(y + 1) * w + x];
            const bool kHigh = K >= 128, jHigh = J >= 128;
            if (kHigh == jHigh) {
                stop = true; // the seed is not a crossing; its cell stays unmarked
                break;
            }
            const bool oHigh = hor ? high(x, y + m) : high(x + m, y);
            const bool uHigh = hor ? high(x + 1, y + m) : high(x + m, y + 1);
            // Two contours pass through a saddle cell, one on each diagonal: a visited saddle does not
            // end the walk, the return to the seed does.
            const bool saddle = oHigh == jHigh && uHigh == kHigh;
            if (!checkAndSetVisited(visited, x, y, hor, m) && !saddle)
                break;
            if (s == 0)
                s = kHigh ? m : -m;
            const float t = float(128 - K) / float(J - K);
            pl.p.append(hor ? V2f(float(x) + t, float(y)) : V2f(float(x), float(y) + t));
            pl.optimizeEnd(tol);
            if (oHigh == kHigh && uHigh == jHigh) {
                if (hor)
                    y += m;
                else
                    x += m;
                continue;
            }
            const bool leavesKo = ((oHigh && uHigh) != kHigh);
            const int shift = m < 0 ? -1 : 0;
            if (hor) {
                x += leavesKo ? 0 : 1;
                y += shift;
            } else {
                x += shift;
                y += leavesKo ? 0 : 1;
            }
            hor = !hor;
            m = leavesKo ? -1 : 1;
        }
    }
    const int n = pl.p.count();
    if (n > 2 && pl.p[0].dist2(pl.p[n - 1]) < 2.0f) {
        pl.closed = true;
        pl.p.removeLast();
    }
    if (s == -1)
        std::reverse(pl.p.begin(), pl.p.end());
    pl.invalidateIntersectData();
    return pl;
}

void cd3_floodFill(BlockLists& lists, Plane8& minimap, int x, int y, int label)
{
    const int w = minimap.width, h = minimap.height;
    unsigned char* mm = minimap.data;
    if (x < 0 || y < 0 || x >= w || y >= h)
        return;
    while (lists.size() < label)
        lists.append(QVector<int>());
    QVector<int>& list = lists[label - 1];

    // One frame per span: the widened span, the neighbour row being visited (0 above, 1 below) and
    // the next column to look at. Visiting frames in this order reproduces a recursive fill.
    struct Frame
    {
        int a, b, y, phase, next;
    };
    std::vector<Frame> stack;
    auto fillSpan = [&](int sx, int sy) {
        int xl = sx, xr = sx;
        while (xl > 0 && mm[sy * w + xl - 1] == 128)
            --xl;
        while (xr < w - 1 && mm[sy * w + xr + 1] == 128)
            ++xr;
        for (int i = xl; i <= xr; ++i) {
            mm[sy * w + i] = (unsigned char)label;
            list.append((sy << 16) + i);
        }
        const int a = std::max(xl - 1, 0), b = std::min(xr + 1, w - 1);
        stack.push_back({a, b, sy, 0, a});
    };
    fillSpan(x, y);
    while (!stack.empty()) {
        Frame& f = stack.back();
        const int ny = f.phase == 0 ? f.y - 1 : f.y + 1;
        bool pushed = false;
        if (ny >= 0 && ny < h) {
            while (f.next <= f.b) {
                const int cx = f.next++;
                if (mm[ny * w + cx] == 128) {
                    fillSpan(cx, ny); // may reallocate the stack: f is not used after this
                    pushed = true;
                    break;
                }
            }
        }
        if (pushed)
            continue;
        if (f.phase == 0) {
            f.phase = 1;
            f.next = f.a;
        } else {
            stack.pop_back();
        }
    }
}

BlockLists cd3_searchMacroBlocks(Plane8& minimap)
{
    BlockLists lists;
    int label = 1;
    const int w = minimap.width, h = minimap.height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char& v = minimap.data[y * w + x];
            if (v == 128) {
                cd3_floodFill(lists, minimap, x, y, label);
                label = label == 127 ? 1 : label + 1;
            } else if (v == 255) {
                v = 0;
            }
        }
    return lists;
}

namespace {

// Groups the block lists so that no contour, and no saddle cell shared by two contours, reaches seeds
// of two groups. A contour leaves the mixed blocks only along the border between a full and a clear
// block, so the blocks that can carry a crossing are the mixed ones and the uniform ones with a
// 4-neighbour of the other kind; consecutive crossings share a 2x2 cell, so one contour stays inside one
// 8-connected set of such blocks. Blocks the minimap does not cover count as able to carry crossings.
// Each group is its lists in increasing order; the groups are ordered by their first list.
QVector<QVector<int>> cd3_contourGroups(const Plane8& minimap, const BlockLists& lists, int rasterW, int rasterH)
{
    const int mw = minimap.width, mh = minimap.height;
    const int gw = std::max(mw, (rasterW + 15) / 16), gh = std::max(mh, (rasterH + 15) / 16);
    auto kind = [&](int bx, int by) -> int { return bx < mw && by < mh ? minimap.data[by * mw + bx] : 128; };
    std::vector<int> comp(size_t(gw) * gh, -1); // -1: carries no crossing, -2: carries, not yet labelled
    for (int by = 0; by < gh; ++by)
        for (int bx = 0; bx < gw; ++bx) {
            const int k = kind(bx, by);
            bool carries = k != 0 && k != 255;
            static const int d4[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (int n = 0; n < 4 && !carries; ++n) {
                const int nx = bx + d4[n][0], ny = by + d4[n][1];
                if (nx >= 0 && ny >= 0 && nx < gw && ny < gh) {
                    carries = kind(nx, ny) == 255 - k; // a crossing on the border with the other kind
                }
            }
            if (carries)
                comp[size_t(by) * gw + bx] = -2;
        }
    int comps = 0;
    std::vector<int> stack;
    for (size_t i = 0; i < comp.size(); ++i) {
        if (comp[i] != -2)
            continue;
        comp[i] = comps;
        stack.assign(1, int(i));
        while (!stack.empty()) {
            const int c = stack.back();
            stack.pop_back();
            const int cx = c % gw, cy = c / gw;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = cx + dx, ny = cy + dy;
                    if (nx < 0 || ny < 0 || nx >= gw || ny >= gh)
                        continue;
                    int& v = comp[size_t(ny) * gw + nx];
                    if (v == -2) {
                        v = comps;
                        stack.push_back(ny * gw + nx);
                    }
                }
        }
        ++comps;
    }
    // Union of the lists through their components (a list can hold several regions after label 127).
    std::vector<int> parent(size_t(lists.size()));
    for (int i = 0; i < lists.size(); ++i)
        parent[size_t(i)] = i;
    auto find = [&parent](int i) {
        while (parent[size_t(i)] != i)
            i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
        return i;
    };
    std::vector<int> firstList(size_t(comps), -1);
    for (int li = 0; li < lists.size(); ++li)
        for (int block : lists[li]) {
            const int bx = block & 0xFFFF, by = block >> 16;
            const int c = comp[size_t(by) * gw + bx];
            if (c < 0)
                continue; // cannot happen for a mixed block
            int& f = firstList[size_t(c)];
            if (f < 0) {
                f = li;
            } else {
                const int a = find(f), b = find(li);
                if (a != b)
                    parent[size_t(std::max(a, b))] = std::min(a, b);
            }
        }
    QVector<QVector<int>> groups;
    std::vector<int> groupOf(size_t(lists.size()), -1);
    for (int li = 0; li < lists.size(); ++li) {
        const int root = find(li); // the lowest list of the group, so groups appear in order
        if (groupOf[size_t(root)] < 0) {
            groupOf[size_t(root)] = groups.size();
            groups.append(QVector<int>());
        }
        groups[groupOf[size_t(root)]].append(li);
    }
    return groups;
}

} // namespace

PolyLines contourDetect3(Plane8& raster, Plane8& minimap, Plane1& visited, SegType type, float tol)
{
    visited.alloc({raster.width, raster.height});
    SSE_fastMemset16_SYSV(visited.data, 0, visited.size);
    const int T = std::max(1, omp_get_max_threads());

    Plane8 blocks;
    blocks.fromPlane8(minimap, false);
    BlockLists lists = cd3_searchMacroBlocks(blocks);
    // A contour that reached seeds on two threads would be claimed by whichever got there first, and
    // two walks meeting on it would each stop at the other's cells, splitting it. Lists that can share
    // a contour therefore run on one thread, in list order, and every list keeps its own results: the
    // outlines, their start points and their order are those of a single thread, whatever the timing.
    QVector<QVector<int>> groups;
    if (T > 1) {
        groups = cd3_contourGroups(minimap, lists, raster.width, raster.height);
    } else if (!lists.isEmpty()) {
        groups.append(QVector<int>(lists.size()));
        std::iota(groups[0].begin(), groups[0].end(), 0);
    }
    QVector<PolyLines> results(lists.size());
    const RangeList ranges = parallelDistribute(T, groups.size(), [&lists, &groups](int g) {
        int n = 0;
        for (int li : groups[g])
            n += lists[li].size();
        return std::max(1, n);
    });

    // Only blocks that lie wholly inside the raster are searched, whatever size the minimap has.
    const int bw = std::min(blocks.width, raster.width / 16);
    const int bh = std::min(blocks.height, raster.height / 16);
    const int w = raster.width;
    ParallelFailure failure;
#pragma omp parallel for schedule(static)
    for (int r = 0; r < T; ++r) {
        failure.capture([&] {
            for (int g = r < ranges.size() ? ranges[r].first : 0; r < ranges.size() && g < ranges[r].second; ++g)
                for (int li : groups[g]) {
                    PolyLines& out = results[li];
                    for (int block : lists[li]) {
                        const int bx = block & 0xFFFF, by = block >> 16;
                        if (bx >= bw || by >= bh)
                            continue;
                        for (int j = 0; j < 16; ++j) {
                            const int y = 16 * by + j;
                            const unsigned char* row = raster.data + size_t(y) * w + 16 * bx;
                            const int down = std::min(y + 2, raster.height - 1);
                            unsigned P = unsigned(SSE_Diff16ByteSigns_prefetch_SYSV(
                                row, 16 * (bx + 1) >= w ? 1 : 0, raster.data + size_t(down) * w + 16 * bx));
                            P &= ~visitedBits16(visited, 16 * bx, y > 0 ? y - 1 : y);
                            for (int i = 0; i < 16 && P; ++i) {
                                if (!(P & (1u << i)))
                                    continue;
                                PolyLine pl = contourRobot(raster, visited, 16 * bx + i, y, true, tol);
                                if (pl.p.count() >= 4) {
                                    pl.segType = type;
                                    pl.optimize(tol);
                                    out.append(std::move(pl));
                                }
                            }
                        }
                    }
                }
        });
    }
    failure.rethrow();
    PolyLines all;
    for (PolyLines& part : results)
        for (PolyLine& pl : part)
            all.append(std::move(pl));
    return all;
}
