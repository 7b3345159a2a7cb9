// Welding of joints closer than a distance, collapsing of short single segments, and the repair of
// terminal joints.

#include "slicer/polygon/StripeGraph.h"

#include "common/utils.h"

#include <algorithm>
#include <cmath>

namespace {
inline float l1(const V2f& a, const V2f& b) { return std::fabs(a.x - b.x) + std::fabs(a.y - b.y); }

inline void extend(TarnAABBox2& b, const V2f& p)
{
    b.min.x = std::min(b.min.x, p.x);
    b.min.y = std::min(b.min.y, p.y);
    b.max.x = std::max(b.max.x, p.x);
    b.max.y = std::max(b.max.y, p.y);
}

// Cells with fewer joints are scanned whole: sorting them would cost more than it saves.
constexpr int sortedCellMin = 32;

// The joints of a cell by ascending x (their cell indices), for finding the few within dist of a point
// among thousands. A pair within dist (L1) is within dist on x, and a float difference grows with its
// operand, so the partners of x are one run of this order. Joints at NaN never qualify and are left out.
struct CellByX
{
    std::vector<int> order;
    std::vector<float> xs; // x of order[k]

    void build(const StableList<Joint>& cell)
    {
        order.clear();
        for (int i = 0; i < cell.count(); ++i)
            if (cell[i].pos.x == cell[i].pos.x && cell[i].pos.y == cell[i].pos.y)
                order.push_back(i);
        std::sort(order.begin(), order.end(), [&](int a, int b) { return cell[a].pos.x < cell[b].pos.x; });
        xs.resize(order.size());
        for (size_t k = 0; k < order.size(); ++k)
            xs[k] = cell[order[k]].pos.x;
    }
    // Appends to out the cell indices of the joints whose x lies less than dist from x.
    void near(float x, float dist, std::vector<int>& out) const
    {
        size_t k = size_t(std::partition_point(xs.begin(), xs.end(), [&](float v) { return v - x <= -dist; })
            - xs.begin());
        for (; k < xs.size() && xs[k] - x < dist; ++k)
            out.push_back(order[k]);
    }
};
} // namespace

bool Stripe::mustWeld(float weldDist) const
{
    return points.size() == 2 && joints[0] && joints[1] && joints[0] != joints[1] && weldDist > l1(first, last);
}

void StripeGraph::weldStripe(Stripe* S)
{
    Joint* j0 = S->joints[0];
    Joint* j1 = S->joints[1];
    if (!j0 || !j1 || j0 == j1)
        return;
    Joint* kept = j1->refs.count() > j0->refs.count() ? j1 : j0;
    Joint* dropped = kept == j0 ? j1 : j0;
    for (int i = kept->refs.count() - 1; i >= 0; --i)
        if (kept->refs[size_t(i)].stripe == S) {
            kept->refs.removeAt(i);
            break;
        }
    for (const JointStripeRef& r : dropped->refs) {
        Stripe* T = r.stripe;
        if (T == S)
            continue;
        kept->refs.append(r);
        if (T->joints[0] == dropped) {
            T->joints[0] = kept;
            T->first = kept->pos;
            if (!T->points.isEmpty())
                T->points.front() = kept->pos;
        }
        if (T->joints[1] == dropped) {
            T->joints[1] = kept;
            T->last = kept->pos;
            if (!T->points.isEmpty())
                T->points.back() = kept->pos;
        }
    }
    removeJoint(dropped);
    kept->recalculateAndSortStripeAngles(true);
    S->makeEmpty();
    S->joints[0] = nullptr;
    S->joints[1] = nullptr;
}

void StripeGraph::weldJoints(Joint& K, Joint& D, bool remove)
{
    if (&K == &D)
        return;
    for (const JointStripeRef& r : D.refs) {
        Stripe* T = r.stripe;
        if (r.rev) {
            T->last = K.pos;
            if (!T->points.isEmpty())
                T->points.back() = K.pos;
            T->joints[1] = &K;
        } else {
            T->first = K.pos;
            if (!T->points.isEmpty())
                T->points.front() = K.pos;
            T->joints[0] = &K;
        }
        extend(T->bounds, K.pos);
        K.refs.append(r);
    }
    if (remove)
        removeJoint(&D);
    else
        D.refs.clear();
    K.recalculateAndSortStripeAngles(true);
}

bool StripeGraph::weldQualifies(const Joint& a, const Joint& b, float dist, bool samePolyOnly)
{
    return dist > l1(a.pos, b.pos) && (!samePolyOnly || a.samePolyId(b));
}

void StripeGraph::weldShortStripesAndCells(float dist, bool samePolyOnly)
{
    // Phase 1: short single segments. Every collapse empties a stripe, so the passes end; the cap
    // only guards against a fault.
    bool anyCollapsed = false;
    for (int pass = 0, maxPasses = stripes.count() + 1;; ++pass) {
        if (pass > maxPasses)
            raiseError("StripeGraph::weldJoints(): short stripes do not converge");
        bool collapsed = false;
        for (int i = 0; i < stripes.count(); ++i) {
            Stripe& s = stripes[i];
            if (s.mustWeld(dist)) {
                weldStripe(&s);
                collapsed = true;
            }
        }
        if (!collapsed)
            break;
        anyCollapsed = true;
    }
    if (anyCollapsed)
        compactStripeList(true);

    // Phase 2: joints within one cell; the later one survives. Each merge removes a joint. The pair
    // merged is the one of the last joint with a partner before it, and its last such partner.
    CellByX byX;
    std::vector<int> near;
    for (auto& cell : jointGrid) {
        for (;;) {
            const int n = cell.count();
            bool merged = false;
            if (n < sortedCellMin) {
                for (int a = n - 1; a >= 1 && !merged; --a)
                    for (int b = a - 1; b >= 0; --b)
                        if (weldQualifies(cell[a], cell[b], dist, samePolyOnly)) {
                            weldJoints(cell[a], cell[b], true);
                            merged = true;
                            break;
                        }
            } else {
                byX.build(cell);
                for (int a = n - 1; a >= 1 && !merged; --a) {
                    near.clear();
                    byX.near(cell[a].pos.x, dist, near);
                    int partner = -1;
                    for (int b : near)
                        if (b < a && b > partner && weldQualifies(cell[a], cell[b], dist, samePolyOnly))
                            partner = b;
                    if (partner >= 0) {
                        weldJoints(cell[a], cell[partner], true);
                        merged = true;
                    }
                }
            }
            if (!merged)
                break;
        }
    }
}

void StripeGraph::removeJointsWithoutRefs()
{
    for (auto& cell : jointGrid)
        for (int i = cell.count() - 1; i >= 0; --i)
            if (cell[i].refs.isEmpty())
                cell.removeAt(i);
}

void StripeGraph::weldJoints(float dist, bool samePolyOnly)
{
    weldShortStripesAndCells(dist, samePolyOnly);

    // Phase 3: every joint against the joints of all later cells, in cell order, the earlier one
    // kept, the dropped one left in place without references. Joints never move here, so a pair
    // can only qualify when each lies within dist of the other on both axes: the later cells that
    // can hold a partner are those of that square, and visiting them in ascending order meets
    // the partners in the same order as a scan over all later cells.
    // No joint moves or leaves a cell here, so crowded cells are sorted once; their candidates are met
    // in cell order all the same.
    std::vector<CellByX> byX(GridCells);
    for (int c = 0; c < GridCells; ++c)
        if (jointGrid[size_t(c)].count() >= sortedCellMin)
            byX[size_t(c)].build(jointGrid[size_t(c)]);
    std::vector<int> near;
    bool anyMerged = false;
    for (int c = 0; c < GridCells; ++c) {
        StableList<Joint>& cell = jointGrid[size_t(c)];
        for (int ji = 0; ji < cell.count(); ++ji) {
            Joint& J = cell[ji];
            const V2f lo(std::nextafter(J.pos.x - dist, -INFINITY), std::nextafter(J.pos.y - dist, -INFINITY));
            const V2f hi(std::nextafter(J.pos.x + dist, INFINITY), std::nextafter(J.pos.y + dist, INFINITY));
            const int c0 = sgId(lo), c1 = sgId(hi);
            const int x0 = c0 % GridSide, y0 = c0 / GridSide, x1 = c1 % GridSide, y1 = c1 / GridSide;
            for (int y = std::max(y0, c / GridSide); y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    const int e = x + GridSide * y;
                    if (e <= c)
                        continue;
                    StableList<Joint>& other = jointGrid[size_t(e)];
                    if (other.count() < sortedCellMin) {
                        for (Joint& K : other)
                            if (weldQualifies(J, K, dist, samePolyOnly)) {
                                weldJoints(J, K, false);
                                anyMerged = true;
                            }
                        continue;
                    }
                    near.clear();
                    byX[size_t(e)].near(J.pos.x, dist, near);
                    std::sort(near.begin(), near.end());
                    for (int k : near)
                        if (weldQualifies(J, other[k], dist, samePolyOnly)) {
                            weldJoints(J, other[k], false);
                            anyMerged = true;
                        }
                }
            }
        }
    }

    // Phase 4: the joints that phase 3 emptied (and any other without references) go.
    if (anyMerged)
        removeJointsWithoutRefs();
}

void StripeGraph::weldJointsSimple(float dist, bool samePolyOnly)
{
    weldShortStripesAndCells(dist, samePolyOnly);

    // Only joints within dist of a cell border can have a partner in another cell: sort those into
    // bands along the cell borders (65 per direction) and compare within each band.
    const float cw = 1.0f / gridScale.x, ch = 1.0f / gridScale.y;
    const float mx = (cw - 2 * dist) / 2, my = (ch - 2 * dist) / 2;
    std::vector<std::vector<Joint*>> vertical(GridSide + 1), horizontal(GridSide + 1);
    for (int idx = 0; idx < GridCells; ++idx) {
        const int column = idx % GridSide, row = idx / GridSide;
        const float cx = (float(column) + 0.5f) * cw + gridOrigin.x;
        const float cy = (float(row) + 0.5f) * ch + gridOrigin.y;
        for (Joint& j : jointGrid[size_t(idx)]) {
            if (j.pos.x <= cx - mx)
                vertical[size_t(column)].push_back(&j);
            else if (j.pos.x >= cx + mx)
                vertical[size_t(column + 1)].push_back(&j);
            if (j.pos.y <= cy - my)
                horizontal[size_t(row)].push_back(&j);
            else if (j.pos.y >= cy + my)
                horizontal[size_t(row + 1)].push_back(&j);
        }
    }
    bool anyMerged = false;
    for (const auto* bands : {&vertical, &horizontal})
        for (const std::vector<Joint*>& band : *bands) {
            if (band.size() < 2)
                continue;
            for (size_t a = 0; a < band.size(); ++a) {
                if (band[a]->refs.isEmpty())
                    continue;
                for (size_t b = a + 1; b < band.size(); ++b)
                    if (!band[b]->refs.isEmpty() && weldQualifies(*band[a], *band[b], dist, samePolyOnly)) {
                        weldJoints(*band[a], *band[b], false);
                        anyMerged = true;
                    }
            }
        }
    if (anyMerged)
        removeJointsWithoutRefs();
}

void StripeGraph::repairJoints()
{
    for (int pass = 0;; ++pass) {
        std::vector<Joint*> terminal;
        for (auto& cell : jointGrid)
            for (Joint& j : cell)
                if (j.w % 2 != 0)
                    terminal.push_back(&j);
        if (terminal.empty())
            return;
        if (pass == 1)
            raiseError(
                "StripeGraph::repairJoints(): Maximum no of passes reached, and there are still terminal joints.");
        for (Joint* j : terminal) {
            if (std::abs(j->w) != 1)
                raiseError("StripeGraph::repairJoints(): Fatal error");
            if (!j->refs.isEmpty()) {
                const JointStripeRef r = j->refs.last();
                j->refs.removeLast();
                Stripe* s = r.stripe;
                Joint* other = s->joints[r.rev ? 0 : 1];
                if (other)
                    other->removeStripeRef(s, !r.rev);
                releaseStripe(*s);
            }
            if (j->refs.isEmpty())
                removeJoint(j);
        }
        compactStripeList(false);
    }
}
