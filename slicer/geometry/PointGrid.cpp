/*
 * Bins points into square cells so that near neighbours are found without scanning every point,
 * then chains them into polylines. setup sizes and empties the grid and must come before add,
 * which refuses points while there are no cells. buildPolyLines removes points as it uses them, so
 * the grid is empty when it returns.
 */
#include "slicer/geometry/PointGrid.h"

#include <algorithm>
#include <climits>
#include <cmath>

int PointGrid::cellOf(float v)
{
    // Truncation towards zero, then an arithmetic shift; out-of-range values saturate instead of
    // overflowing the conversion.
    const float t = std::trunc(v);
    int i;
    // NaN is the one value unequal to itself; it is sent to cell 0.
    if (!(t == t))
        i = 0;
    else if (t >= 2147483520.0f)
        i = INT_MAX;
    else if (t <= -2147483648.0f)
        i = INT_MIN;
    else
        i = int(t);
    return i >> kCellShift;
}

void PointGrid::setup(int perRow, int rows)
{
    cellsPerRow = perRow;
    cells.assign(size_t(std::max(perRow, 0)) * size_t(std::max(rows, 0)), {});
}

bool PointGrid::add(const PointRec& rec)
{
    if (cells.empty())
        return false;
    const long long idx = (long long)cellOf(rec.x) + (long long)cellOf(rec.y) * cellsPerRow;
    // A point whose index falls outside the grid goes into the first or last cell instead of being
    // dropped.
    const long long clamped = std::min<long long>(std::max<long long>(idx, 0), (long long)cells.size() - 1);
    std::vector<PointRec>& cell = cells[size_t(clamped)];
    for (const PointRec& o : cell)
        if (std::max(std::fabs(o.x - rec.x), std::fabs(o.y - rec.y)) < 1)
            return false;
    cell.push_back(rec);
    return true;
}

bool PointGrid::takeNearest(const TarnVector2T<float>& p, float r, PointRec& out)
{
    const int row0 = cellOf(p.y - r), row1 = cellOf(p.y + r);
    const int col0 = cellOf(p.x - r), col1 = cellOf(p.x + r);
    if (row0 > row1 || col0 > col1)
        return false;
    const long long n = (long long)cells.size();
    float best = 1e30f;
    std::vector<PointRec>* bestCell = nullptr;
    size_t bestAt = 0;
    // The 64-bit counters can step past a saturated INT_MAX bound without overflowing.
    for (long long row = row0; row <= row1; ++row) {
        for (long long col = col0; col <= col1; ++col) {
            const long long idx = col + row * cellsPerRow;
            if (idx < 0 || idx >= n)
                continue;
            std::vector<PointRec>& cell = cells[size_t(idx)];
            for (size_t k = 0; k < cell.size(); ++k) {
                const float d = std::max(std::fabs(cell[k].x - p.x), std::fabs(cell[k].y - p.y));
                if (d < best) {
                    best = d;
                    bestCell = &cell;
                    bestAt = k;
                }
            }
        }
    }
    // A point at exactly r still counts. Distance is the larger of the x and y differences, so the
    // reach is a square.
    if (!bestCell || best > r)
        return false;
    out = (*bestCell)[bestAt];
    bestCell->erase(bestCell->begin() + long(bestAt));
    return true;
}

// Each chain grows from its start point at one end, is reversed so that the start becomes last,
// and then grows at the other: B C D turns into D C B and may gain A. Chains with a count() below
// 3 are discarded, and their points are gone from the grid too.
PolyLines PointGrid::buildPolyLines(SegType type, float r)
{
    const size_t n = cells.size();
    PolyLines result;
    for (;;) {
        PolyLine pl;
        pl.segType = type;
        size_t c = 0;
        while (c < n && cells[c].empty())
            ++c;
        if (c == n)
            break;
        PointRec rec = cells[c].back();
        cells[c].pop_back();
        pl.p.push_back(V2f(rec.x, rec.y));
        pl.w.push_back(rec.w);
        while (takeNearest(pl.p.last(), r, rec)) {
            pl.p.push_back(V2f(rec.x, rec.y));
            pl.w.push_back(rec.w);
        }
        pl = pl.reversed();
        while (takeNearest(pl.p.last(), r, rec)) {
            pl.p.push_back(V2f(rec.x, rec.y));
            pl.w.push_back(rec.w);
        }
        if (pl.count() >= 3)
            result.push_back(std::move(pl));
    }
    return result;
}
