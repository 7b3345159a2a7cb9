/*
 * Clips segments against 2D boxes, turns such boxes into corner and edge lists, and grows, scales
 * or pads 3D boxes. The edge list is built from the corner list, so one flag gives both the same
 * winding. Clipping and adjustSize change their points or box in place, whereas scaled and
 * adjustForDivision leave the box alone and return a new one.
 */
#include "common/TarnAABBox.h"

#include "common/utils.h"

// Swaps the ends of each segment as well as their order, so a chain a-b, b-c becomes c-b, b-a and
// stays connected.
Seg2fVect Seg2fVect::reversed() const
{
    Seg2fVect r;
    r.reserve(size());
    for (int i = size() - 1; i >= 0; --i)
        r.append(Seg2f(at(i).b, at(i).a));
    return r;
}

// Cohen-Sutherland clipping: each pass moves one outside end onto a side of the box. In a box from
// 0 to 10, (-5, 5)-(15, 10) becomes (0, 6.25)-(10, 8.75). On false the points may already have
// been moved, so they no longer hold the input.
bool TarnAABBox2::lineClip(V2f& p0, V2f& p1) const
{
    uint8_t c0 = computeOutCode(p0);
    uint8_t c1 = computeOutCode(p1);
    if ((c0 | c1) == 0)
        return true;
    // A segment parallel to a side it must be clipped against never gets here: both codes then
    // carry that side's bit and the loop ends before dividing by its zero extent.
    while ((c0 & c1) == 0) {
        const uint8_t out = c0 ? c0 : c1;
        float x, y;
        if (out & Top) {
            y = max.y;
            x = p0.x + (p1.x - p0.x) * (max.y - p0.y) / (p1.y - p0.y);
        } else if (out & Bottom) {
            y = min.y;
            x = p0.x + (p1.x - p0.x) * (min.y - p0.y) / (p1.y - p0.y);
        } else {
            x = (out & Right) ? max.x : min.x;
            y = p0.y + (p1.y - p0.y) * (x - p0.x) / (p1.x - p0.x);
        }
        if (out == c0) {
            p0 = V2f(x, y);
            c0 = computeOutCode(p0);
        } else {
            p1 = V2f(x, y);
            c1 = computeOutCode(p1);
        }
        if ((c0 | c1) == 0)
            return true;
    }
    return false;
}

TarnDynamicArray<V2f> TarnAABBox2::toVects(bool ccw) const
{
    if (ccw)
        return {V2f(min.x, min.y), V2f(max.x, min.y), V2f(max.x, max.y), V2f(min.x, max.y)};
    return {V2f(min.x, max.y), V2f(max.x, max.y), V2f(max.x, min.y), V2f(min.x, min.y)};
}

Seg2fVect TarnAABBox2::toSegs(bool ccw) const
{
    const TarnDynamicArray<V2f> c = toVects(ccw);
    Seg2fVect r;
    r.reserve(4);
    for (int i = 0; i < 4; ++i)
        r.append(Seg2f(c[i], c[(i + 1) & 3]));
    return r;
}

// Only max moves. An axis that is too small gets the whole minimum added, then the factor applies
// to the new size: size 0.5 with minimum 1 and factor 0.1 gives 1.5, then 1.65.
void TarnAABBox3::adjustSize(float minimumSize, float factor)
{
    for (int a = 0; a < 3; ++a) {
        float size = max[a] - min[a];
        if (size < minimumSize) {
            max[a] += minimumSize;
            size = max[a] - min[a];
        }
        max[a] += size * factor;
    }
}

TarnAABBox3 TarnAABBox3::scaled(const V3f& f) const
{
    const V3f c = (min + max) * 0.5f;
    const V3f h((max.x - min.x) * 0.5f * f.x, (max.y - min.y) * 0.5f * f.y, (max.z - min.z) * 0.5f * f.z);
    return {c - h, c + h};
}

// Pads the box by the fewest whole cells, half on each side, that keep its old extent strictly
// below n after scaling. Size 10 with n = k = 10 has cells of 0.1 and becomes 10.1 wide with scale
// 10 / 10.1. A flat axis uses a cell of 1. The scale is written only on success.
TarnAABBox3 TarnAABBox3::adjustForDivision(int n, int k, V3f* scale) const
{
    const V3f s = max - min;
    V3f cell;
    for (int a = 0; a < 3; ++a) {
        cell[a] = s[a] / (float(n) * float(k));
        if (cell[a] <= 0) // a NaN stays NaN and fails below
            cell[a] = 1;
    }
    const float fn = float(n);
    static const int axisOrder[3] = {2, 0, 1};
    for (int i = 1; i <= 999; ++i) {
        V3f sizeNew;
        bool ok = true;
        for (int a : axisOrder) {
            sizeNew[a] = s[a] + float(i) * cell[a];
            // In exact arithmetic one cell would do; the test is made in float because a tiny cell
            // can be lost to rounding, and then a larger i is tried.
            if (!(s[a] * (fn / sizeNew[a]) < fn)) {
                ok = false;
                break;
            }
        }
        if (!ok)
            continue;
        const V3f margin(float(i) * cell.x / 2, float(i) * cell.y / 2, float(i) * cell.z / 2);
        if (scale)
            *scale = V3f(fn / sizeNew.x, fn / sizeNew.y, fn / sizeNew.z);
        return {min - margin, max + margin};
    }
    raiseError("TarnAABBox3::adjustForDivision() failed");
}
