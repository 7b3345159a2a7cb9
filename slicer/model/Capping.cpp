/*
 * Fills closed openings of a mesh with triangles by an advancing front. Each ring of nodes becomes
 * a front, and afmStep repeatedly takes the sharpest corner and either cuts it off with one
 * triangle or ties one of its sides to a nearby node. Tying to a node of the same front splits
 * that front, tying to another front merges the two, which is how holes inside an outline are
 * joined in. Front entries cache neighbours, lengths, normal and angle, so a change to a ring must
 * be followed by updateFrontNode on the entries it touches. capCycles drives the steps and
 * attaches the triangles.
 */
#include "slicer/model/Capping.h"

#include "common/values.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr double kPi = 3.141592653589793;

// Makes a key that does not depend on the order of the corners. The addresses are compared as
// integers because < on unrelated pointers has no specified result.
std::array<const TNode*, 3> sortedCorners(const TNode* a, const TNode* b, const TNode* c)
{
    std::array<const TNode*, 3> corners {a, b, c};
    std::sort(corners.begin(), corners.end(), [](const TNode* x, const TNode* y) { return quintptr(x) < quintptr(y); });
    return corners;
}

} // namespace

bool loopIsClosed(const TEdgeLoop& loop)
{
    if (loop.empty())
        return false;
    // Entries must chain head to tail; a loop that does not is treated as open.
    for (size_t i = 0; i + 1 < loop.size(); ++i)
        if (loop[i]->loopEnd() != loop[i + 1]->loopStart())
            return false;
    return loop.back()->loopEnd() == loop.front()->loopStart();
}

// Takes just the start of each edge, so the last edge's end is lost unless the loop is closed;
// callers here test loopIsClosed first.
TNodeCycle cycleOf(const TEdgeLoop& loop)
{
    TNodeCycle cycle;
    cycle.reserve(loop.size());
    for (const TEdge* e : loop)
        cycle.push_back(e->loopStart());
    return cycle;
}

namespace {

// The area vector of the polygon of entries 0 .. count - 1, each from start(i) to end(i), about their starts'
// mean, normalised.
template <typename Start, typename End> V3f areaNormal(size_t count, const Start& start, const End& end)
{
    if (count == 0)
        return V3f();
    V3f c;
    for (size_t i = 0; i < count; ++i)
        c += start(i);
    c = c * (1.0f / float(count));
    V3f sum;
    // Each cross product is twice the area vector of a triangle from the mean to one side. In a
    // concave ring the parts that run backwards cancel out. Measuring from the mean keeps the
    // products small for a ring far from the origin.
    for (size_t i = 0; i < count; ++i)
        sum += (start(i) - c).cross(end(i) - c);
    return normalizedOrZero(sum);
}

} // namespace

V3f cycleNormal(const TNodeCycle& cycle)
{
    return areaNormal(
        cycle.size(), [&](size_t i) { return *cycle[i]->pos; },
        [&](size_t i) { return *cycle[(i + 1) % cycle.size()]->pos; });
}

// Unlike cycleNormal, which joins the last node to the first, this takes each edge's own end, so
// an open loop gets no closing side added.
V3f loopNormal(const TEdgeLoop& loop)
{
    return areaNormal(
        loop.size(), [&](size_t i) { return *loop[i]->loopStart()->pos; },
        [&](size_t i) { return *loop[i]->loopEnd()->pos; });
}

void updateFrontNode(AfmFrontNode& fn)
{
    const V3f& V = *fn.node->pos;
    const V3f dp = *fn.prev->pos - V;
    const V3f dn = *fn.next->pos - V;
    fn.lenPrev = dp.len();
    fn.lenNext = dn.len();
    const V3f c = dp.cross(dn);
    fn.planeNormal = normalizedOrZero(c);
    switch (fn.style) {
    case AfmConstNormal:
        fn.normal = fn.constNormal;
        break;
    case AfmCornerConst:
        fn.normal = fn.planeNormal.dot(fn.constNormal) < 0 ? -fn.planeNormal : fn.planeNormal;
        break;
    case AfmVertexNormal:
        fn.normal = fn.node->vertexNormal();
        break;
    case AfmCornerVertex: {
        const V3f vn = fn.node->vertexNormal();
        fn.normal = fn.planeNormal.dot(vn) < 0 ? -fn.planeNormal : fn.planeNormal;
        break;
    }
    default:
        topologyFail("not proper AfmStyle");
    }
    // atan2 gives 0 to pi; a normal against dp x dn means the corner is reflex. With dp = (1, 0,
    // 0) and dn = (0, 1, 0) the cross product is (0, 0, 1): a normal of (0, 0, 1) gives 90 degrees
    // and (0, 0, -1) gives 270.
    fn.angle = std::atan2(c.len(), dp.dot(dn));
    if (fn.normal.dot(c) < 0)
        fn.angle = kTwoPi - fn.angle;
    fn.planeD = fn.planeNormal.dot(V);
    // A corner refused earlier may be tried again once its neighbours have changed.
    fn.marked = false;
}

std::vector<AfmFront> prepareFronts(const std::vector<TNodeCycle>& cycles, int style, const V3f& normal)
{
    if (style < AfmConstNormal || style > AfmCornerVertex)
        topologyFail("not proper AfmStyle");
    std::vector<AfmFront> fronts;
    for (const TNodeCycle& cycle : cycles) {
        AfmFront f;
        f.style = style;
        f.constNormal = normal;
        // The ring's normal is negated so that convex corners measure below pi. In the square
        // (0,0), (1,0), (1,1), (0,1) the ring normal is +z, while at (1,0) dp = (-1, 0) and dn =
        // (0, 1) have a cross product along -z. The filling therefore faces against the ring's own
        // direction.
        if ((style == AfmConstNormal || style == AfmCornerConst) && normal == V3f())
            f.constNormal = normalizedOrZero(-cycleNormal(cycle));
        // Reached when no normal was given and the cycle has no area to derive one from. One such
        // cycle fails the whole call.
        if (f.constNormal == V3f() && style != AfmVertexNormal && style != AfmCornerVertex)
            topologyFail("this Afm Normal Style can't be used without proper constant Normal!!!");
        const int n = int(cycle.size());
        f.frontNodes.resize(size_t(n));
        for (int i = 0; i < n; ++i) {
            AfmFrontNode& fn = f.frontNodes[size_t(i)];
            fn.node = cycle[size_t(i)];
            fn.prev = cycle[size_t(wrapIndex(i - 1, n))];
            fn.next = cycle[size_t(wrapIndex(i + 1, n))];
            fn.level = 0;
            fn.constNormal = f.constNormal;
            fn.style = style;
            updateFrontNode(fn);
        }
        fronts.push_back(std::move(f));
    }
    return fronts;
}

std::vector<AfmFront> prepareFronts(const std::vector<TEdgeLoop>& loops, int style, const V3f& normal)
{
    std::vector<TNodeCycle> cycles;
    for (const TEdgeLoop& loop : loops)
        if (loopIsClosed(loop))
            cycles.push_back(cycleOf(loop));
    return prepareFronts(cycles, style, normal);
}

// Returns (front, position) of the smallest unmarked angle, the earlier one on ties, or (-1, -1)
// when nothing can be advanced.
std::pair<int, int> pickFrontNode(const std::vector<AfmFront>& fronts)
{
    std::pair<int, int> best(-1, -1);
    float bestAngle = 0;
    for (size_t f = 0; f < fronts.size(); ++f) {
        const auto& nodes = fronts[f].frontNodes;
        for (size_t i = 0; i < nodes.size(); ++i) {
            const AfmFrontNode& fn = nodes[i];
            // A NaN angle (coincident corners) fails every comparison and is never picked.
            if (fn.marked || !(fn.angle > 0))
                continue;
            if (best.first < 0 || fn.angle < bestAngle) {
                best = {int(f), int(i)};
                bestAngle = fn.angle;
            }
        }
    }
    // If even the smallest angle is above pi, only reflex corners are left. A straight corner
    // falls here too, as pi rounded to float lies just above the double kPi.
    if (best.first >= 0 && double(bestAngle) > kPi)
        return {-1, -1};
    return best;
}

// Tells whether w lies inside the corner's sector, near enough that cutting the corner off would
// pass it by. The distance test comes first because it is cheap and drops most nodes of a large
// front.
bool isCandidate(const AfmFrontNode& v, const TNode* w)
{
    if (w == v.node || w == v.prev || w == v.next)
        return false;
    const V3f& V = *v.node->pos;
    const V3f& W = *w->pos;
    const float d2 = (W - V).len2();
    const float longer = std::max(v.lenPrev, v.lenNext);
    if (d2 > longer * longer)
        return false;
    // Drops w onto the corner's plane, so that theta is measured in the same plane and sense as
    // v.angle, from the side towards prev.
    const V3f Wp = W - v.planeNormal * (v.planeNormal.dot(W) - v.planeD);
    const V3f dp = *v.prev->pos - V;
    const V3f e = dp.cross(Wp - V);
    float theta = std::atan2(e.len(), dp.dot(Wp - V));
    if (v.normal.dot(e) < 0)
        theta = kTwoPi - theta;
    // The negated form also rejects a NaN theta.
    if (!(theta >= 0 && theta <= v.angle))
        return false;
    // The reach changes evenly from one side's length to the other's: with sides 2 and 4, halfway
    // through the angle it is 3, so a node at 3.5 is no candidate although the longer side is 4.
    const float r = v.lenPrev + (v.lenNext - v.lenPrev) * theta / v.angle;
    return d2 < r * r;
}

// Gives positions rather than nodes, because a node can stand in several fronts, or twice in one,
// and the later split or merge depends on which occurrence is meant.
std::vector<std::pair<int, int>> findCandidates(const std::vector<AfmFront>& fronts, const AfmFrontNode& v)
{
    std::vector<std::pair<int, int>> out;
    for (size_t f = 0; f < fronts.size(); ++f) {
        const auto& nodes = fronts[f].frontNodes;
        for (size_t i = 0; i < nodes.size(); ++i)
            if (isCandidate(v, nodes[i].node))
                out.emplace_back(int(f), int(i));
    }
    return out;
}

void removeFrontNode(AfmFront& front, int position)
{
    auto& nodes = front.frontNodes;
    nodes.erase(nodes.begin() + position);
    const int n = int(nodes.size());
    if (n == 0)
        return;
    // After the erase the old successor stands at position itself. Removing position 4 of 5 leaves
    // n = 4, with before at 3 and after wrapping to 0.
    AfmFrontNode& before = nodes[size_t(wrapIndex(position - 1, n))];
    AfmFrontNode& after = nodes[size_t(wrapIndex(position, n))];
    before.next = after.node;
    after.prev = before.node;
    updateFrontNode(before);
    updateFrontNode(after);
}

void insertFrontNode(AfmFront& front, int position, AfmFrontNode fn)
{
    auto& nodes = front.frontNodes;
    const int n = int(nodes.size());
    // The position may equal n: the new entry then goes to the end, between the last and the first
    // node. All updates happen before the insert, which can move the storage and leave these
    // references dangling.
    AfmFrontNode& at = nodes[size_t(wrapIndex(position, n))];
    AfmFrontNode& before = nodes[size_t(wrapIndex(position - 1, n))];
    fn.prev = before.node;
    fn.next = at.node;
    at.prev = fn.node;
    before.next = fn.node;
    updateFrontNode(at);
    updateFrontNode(before);
    updateFrontNode(fn);
    nodes.insert(nodes.begin() + position, fn);
}

namespace {

void closeChain(AfmFront& f)
{
    auto& nodes = f.frontNodes;
    if (nodes.empty())
        return;
    nodes.back().next = nodes.front().node;
    nodes.front().prev = nodes.back().node;
    updateFrontNode(nodes.back());
    updateFrontNode(nodes.front());
}

} // namespace

// Cuts a ring at two positions that hold the same node, so each part keeps one copy of it. Six
// entries cut at 1 and 4 give 1 2 3 and 4 5 0. Inside each part the neighbours stay as they were,
// and closeChain mends the ends.
std::pair<AfmFront, AfmFront> splitFront(const AfmFront& front, int a, int b)
{
    const int lo = std::min(a, b);
    const int hi = std::max(a, b);
    const auto& src = front.frontNodes;
    AfmFront first, second;
    first.constNormal = second.constNormal = front.constNormal;
    first.style = second.style = front.style;
    first.frontNodes.assign(src.begin() + lo, src.begin() + hi);
    second.frontNodes.assign(src.begin() + hi, src.end());
    second.frontNodes.insert(second.frontNodes.end(), src.begin(), src.begin() + lo);
    closeChain(first);
    closeChain(second);
    return {std::move(first), std::move(second)};
}

// Joins two rings at a node they share: F from i round to i - 1, then G from j round to j - 1. Two
// rings of three with i = 1 and j = 2 give F1 F2 F0 G2 G0 G1. The shared node stays in the ring
// twice, once for each side of the bridge.
AfmFront mergeFronts(const AfmFront& f, int i, const AfmFront& g, int j)
{
    AfmFront m;
    m.constNormal = f.constNormal;
    m.style = f.style;
    auto& out = m.frontNodes;
    out.reserve(f.frontNodes.size() + g.frontNodes.size());
    out.insert(out.end(), f.frontNodes.begin() + i, f.frontNodes.end());
    out.insert(out.end(), f.frontNodes.begin(), f.frontNodes.begin() + i);
    const size_t seam = out.size();
    out.insert(out.end(), g.frontNodes.begin() + j, g.frontNodes.end());
    out.insert(out.end(), g.frontNodes.begin(), g.frontNodes.begin() + j);
    // F's last to G's first, and G's last back to F's first.
    AfmFrontNode& fLast = out[seam - 1];
    AfmFrontNode& gFirst = out[seam];
    fLast.next = gFirst.node;
    gFirst.prev = fLast.node;
    updateFrontNode(fLast);
    updateFrontNode(gFirst);
    closeChain(m);
    return m;
}

namespace {

// The triangle, or null after undoing it when it faces against the node's normal.
TTri* makeFacing(TNode* a, TNode* b, TNode* c, const V3f& normal)
{
    auto* t = new TTri(a, b, c);
    // The small tolerance lets through triangles that rounding leaves edge-on to the normal; a
    // clearly reversed one is undone.
    if (t->unitNormal().dot(normal) < -1e-6f) {
        t->unlink();
        delete t;
        return nullptr;
    }
    return t;
}

} // namespace

// Advances the fronts by one corner. An empty result means there is no corner left to pick, a null
// entry means the corner was refused and marked, and otherwise the caller receives one new
// triangle that is not yet attached. The fronts already count that triangle as placed.
std::vector<TTri*> afmStep(std::vector<AfmFront>& fronts)
{
    const std::pair<int, int> pick = pickFrontNode(fronts);
    if (pick.first < 0)
        return {};
    const int vf = pick.first;
    const int vi = pick.second;
    AfmFront& front = fronts[size_t(vf)];
    // A copy, because the front is changed below while the corner's data is still needed.
    const AfmFrontNode v = front.frontNodes[size_t(vi)];
    const std::vector<std::pair<int, int>> cands = findCandidates(fronts, v);

    if (cands.empty()) {
        // The last three nodes are closed without the facing test, and the front ends with them.
        if (front.frontNodes.size() == 3) {
            auto* t = new TTri(v.node, v.prev, v.next);
            fronts.erase(fronts.begin() + vf);
            return {t};
        }
        TTri* t = double(v.angle) >= kPi ? nullptr : makeFacing(v.node, v.prev, v.next, v.normal);
        if (!t) {
            front.frontNodes[size_t(vi)].marked = true;
            return {nullptr};
        }
        removeFrontNode(front, vi);
        return {t};
    }

    TNode* s;
    TNode* r;
    // The longer side of the corner becomes the triangle's base, with s before r in ring order; W
    // will be put between them.
    if (v.lenPrev > v.lenNext) {
        s = v.prev;
        r = v.node;
    } else {
        s = v.node;
        r = v.next;
    }
    if (s == r)
        topologyFail("Degenerated Edge!!!");
    const V3f S = *s->pos;
    const V3f dir = normalizedOrZero(S - *r->pos);
    std::pair<int, int> w = cands.front();
    float best = -1;
    // Picks the candidate nearest to the line through the base, by Pythagoras: an offset of (3, 4)
    // from S with the base along x has along = 3 and a squared distance of 25 - 9 = 16.
    for (const auto& c : cands) {
        const V3f d = *fronts[size_t(c.first)].frontNodes[size_t(c.second)].node->pos - S;
        const float along = d.dot(dir);
        const float dist2 = d.len2() - along * along;
        if (best < 0 || dist2 < best) {
            best = dist2;
            w = c;
        }
    }
    TNode* W = fronts[size_t(w.first)].frontNodes[size_t(w.second)].node;
    TTri* t = makeFacing(s, W, r, v.normal);
    if (!t) {
        front.frontNodes[size_t(vi)].marked = true;
        return {nullptr};
    }

    AfmFrontNode w2;
    w2.node = W;
    w2.prev = s;
    w2.next = r;
    w2.level = v.level + 1;
    w2.constNormal = front.constNormal;
    w2.style = front.style;
    // W goes between s and r: before v when the base is prev-v, after it when the base is v-next.
    // An occurrence of W at or behind that place in the same front moves up by one, which wPos
    // follows.
    const int at = s == v.prev ? vi : vi + 1;
    insertFrontNode(front, at, w2);
    int wPos = w.second;
    if (w.first == vf && wPos >= at)
        ++wPos;

    if (w.first == vf) {
        // W now stands twice in this ring, and the split separates the areas on either side of the
        // new triangle. With v at 3 and W at 1, one part is just W and prev: two nodes enclose
        // nothing, so it is dropped.
        std::pair<AfmFront, AfmFront> parts = splitFront(front, wPos, at);
        fronts.erase(fronts.begin() + vf);
        if (parts.first.frontNodes.size() > 2)
            fronts.push_back(std::move(parts.first));
        if (parts.second.frontNodes.size() > 2)
            fronts.push_back(std::move(parts.second));
    } else {
        AfmFront merged = mergeFronts(front, at, fronts[size_t(w.first)], wPos);
        // The merge has copied both fronts already. The higher index is erased first so that the
        // lower one stays valid.
        fronts.erase(fronts.begin() + std::max(vf, w.first));
        fronts.erase(fronts.begin() + std::min(vf, w.first));
        if (merged.frontNodes.size() > 2)
            fronts.push_back(std::move(merged));
    }
    return {t};
}

bool capLoops(TTopology* topology, const std::vector<TEdgeLoop>& loops, int style, const V3f& normal, CapReport* report)
{
    std::vector<TNodeCycle> cycles;
    int skipped = 0;
    for (const TEdgeLoop& loop : loops) {
        if (loopIsClosed(loop))
            cycles.push_back(cycleOf(loop));
        else
            ++skipped;
    }
    // capCycles overwrites the whole report, so the skipped count has to be set after it. Skipped
    // loops do not make the result false; they show in the report alone.
    const bool closed = capCycles(topology, cycles, style, normal, report);
    if (report)
        report->skippedLoops = skipped;
    return closed;
}

bool capCycles(
    TTopology* topology, const std::vector<TNodeCycle>& cycles, int style, const V3f& normal, CapReport* report)
{
    CapReport rep;
    rep.filledLoops = int(cycles.size());
    std::vector<AfmFront> fronts = prepareFronts(cycles, style, normal);
    std::set<std::array<const TNode*, 3>> givenTriangles; // openings of three nodes as they came
    for (const TNodeCycle& cycle : cycles)
        if (cycle.size() == 3)
            givenTriangles.insert(sortedCorners(cycle[0], cycle[1], cycle[2]));
    auto attach = [&](TTri* t) {
        for (TNode* n : t->N)
            topology->nodes.insert(n);
        // A refused triangle is freed, but its front has moved on already. The gap stays, and the
        // count makes the final result false.
        if (topology->attachTri(t, false, false, false)) {
            ++rep.triangles;
        } else {
            t->unlink();
            delete t;
            ++rep.rejectedTris;
        }
    };

    // Filling a loop of n vertices takes n - 2 triangles, and each hole joined adds two; anything
    // beyond this bound is a method going round in circles, which must not hang the caller.
    size_t totalNodes = 0;
    for (const AfmFront& f : fronts)
        totalNodes += f.frontNodes.size();
    // Rings of 8 and 4 nodes need 12 triangles and get a bound of 40.
    const size_t maxTriangles = 2 * totalNodes + 16;
    size_t made = 0;
    size_t refusedInARow = 0;
    while (true) {
        std::vector<TTri*> step = afmStep(fronts);
        if (step.empty())
            break;
        for (TTri* t : step) {
            if (!t) {
                ++refusedInARow;
                continue;
            }
            refusedInARow = 0;
            ++made;
            attach(t);
        }
        size_t frontNodes = 0;
        for (const AfmFront& f : fronts)
            frontNodes += f.frontNodes.size();
        // A refusal marks a node until a later triangle changes it: more refusals in a row than
        // front nodes cannot happen, but the bound costs nothing.
        if (made > maxTriangles || refusedInARow > frontNodes + 1)
            break;
    }
    // The last three nodes of a filling can lie so nearly in line (closely spaced points along a curved
    // cut) that rounding turns their triangle over and no corner can be picked: that triangle still
    // closes the opening. An opening that was three nodes from the start and faces the wrong way stays.
    for (auto f = fronts.begin(); f != fronts.end();) {
        const auto& nodes = f->frontNodes;
        if (nodes.size() != 3 || givenTriangles.count(sortedCorners(nodes[0].node, nodes[1].node, nodes[2].node))) {
            ++f;
            continue;
        }
        // The order 0, 2, 1 is node, previous, next, the same winding that afmStep gives its
        // triangles.
        attach(new TTri(nodes[0].node, nodes[2].node, nodes[1].node));
        f = fronts.erase(f);
    }
    rep.frontsLeft = int(fronts.size());
    if (report)
        *report = rep;
    return rep.frontsLeft == 0 && rep.rejectedTris == 0;
}
