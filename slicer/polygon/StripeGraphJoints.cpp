// Joints: cutting stripes at their crossings, references with their directions and pseudo-angles,
// the angle sort, merging of coincident single segments and spike removal.

#include "slicer/polygon/StripeGraph.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// ---- pseudo-angles ----

float pseudoAngle(V2f d)
{
    // The value grows clockwise from +y without trigonometry: (0,1) gives 0, (1,0) about 1.571,
    // (0,-1) about 3.142 and (-1,0) about 4.712. It jumps at the diagonals but keeps its order, so
    // it serves for sorting and not as a real angle. The range starts near -0.707, just clockwise
    // of the upper left diagonal, and d must have a length.
    const V2f n = d * (1.0f / std::sqrt(d.x * d.x + d.y * d.y));
    if (std::fabs(n.y) > std::fabs(n.x))
        return n.y > 0 ? n.x : 3.1415927f - n.x;
    return n.x > 0 ? 1.5707964f - n.y : n.y + 4.712389f;
}

double pseudoAngleD(V2d d)
{
    const V2d n = d * (1.0 / std::sqrt(d.x * d.x + d.y * d.y));
    if (std::fabs(n.y) > std::fabs(n.x))
        return n.y > 0 ? n.x : 3.14159265359 - n.x;
    return n.x > 0 ? 1.57079632679 - n.y : n.y + 4.71238898038;
}

void _qsort_angle(JointStripeRef* refs, int first, int last)
{
    // Descending clockwise values put the references in counterclockwise order. Both first and
    // last are inclusive.
    quickSortRange(
        refs, first, last, [](const JointStripeRef& a, const JointStripeRef& b) { return a.angle > b.angle; });
}

// ---- stripe directions ----

V2f Stripe::dirFromReversed(bool rev) const
{
    const size_t n = points.size();
    if (n < 2)
        return V2f();
    // The direction points from the chosen end into the stripe, so a reversed reference looks from
    // last back to the vertex before it.
    return rev ? points[n - 2] - last : points[1] - first;
}

V2d Stripe::dirFromReversedD(bool rev) const
{
    const size_t n = points.size();
    if (n < 2)
        return V2d();
    const V2f& a = rev ? points[n - 2] : points[1];
    const V2f& b = rev ? last : first;
    // The coordinates are widened before subtracting, so the difference is not rounded to float.
    return V2d(double(a.x) - b.x, double(a.y) - b.y);
}

// A position that is not exactly first counts as the far end, even if it lies on neither end.
V2f Stripe::dirFromPos(const V2f& pos) const { return dirFromReversed(!(pos == first)); }

// Returns 1 for the same segment in the same direction, -1 for the opposite direction and 0
// otherwise. Ends must match exactly, and stripes with more than two points give 0.
int Stripe::isEqualSegs(const Stripe& o) const
{
    if (points.size() != 2 || o.points.size() != 2)
        return 0;
    if (first == o.first && last == o.last)
        return 1;
    if (first == o.last && last == o.first)
        return -1;
    return 0;
}

// ---- references ----

JointStripeRef::JointStripeRef(Stripe* s, bool r)
    : stripe(s)
    , rev(r)
{
    recalculateAngle();
}

void JointStripeRef::recalculateAngle()
{
    // dir and angle are cached copies, so they must be recalculated after the stripe's end points
    // move and before sorting.
    dir = stripe->dirFromReversed(rev);
    angle = pseudoAngle(dir);
}

void JointStripeRef::recalculateAngleD()
{
    const V2d d = stripe->dirFromReversedD(rev);
    dir = V2f(float(d.x), float(d.y));
    // Rounding to float comes last, after the difference and the angle were taken in double.
    angle = float(pseudoAngleD(d));
}

// For a closed stripe both ends are the same joint, so j itself comes back. Null means that the
// stripe does not touch j.
Joint* JointStripeRef::otherJoint(Joint* j) const
{
    if (stripe->joints[0] == j)
        return stripe->joints[1];
    if (stripe->joints[1] == j)
        return stripe->joints[0];
    return nullptr;
}

// ---- joints ----

void Joint::appendStripe(Stripe& s, bool rev)
{
    refs.append(JointStripeRef(&s, rev));
    // w counts starting stripes minus ending ones; a closed stripe appended at both ends adds 1
    // and takes 1 away.
    w += rev ? -1 : 1;
}

static void recalcAndSort(Joint& j)
{
    for (JointStripeRef& r : j.refs)
        r.recalculateAngle();
    // Two references have the same cyclic order either way round, so sorting starts at three.
    if (j.refs.count() > 2)
        _qsort_angle(j.refs.data(), 0, j.refs.count() - 1);
}

void Joint::recalculateAndSortStripeAngles(bool alsoNeighbours)
{
    recalcAndSort(*this);
    if (!alsoNeighbours)
        return;
    // A single segment's direction at its far end depends on this joint's position.
    for (int i = 0; i < refs.count(); ++i) {
        const Stripe* s = refs[size_t(i)].stripe;
        if (s->points.size() != 2)
            continue;
        Joint* other = s->joints[0] != this ? s->joints[0] : s->joints[1];
        if (other && other != this)
            recalcAndSort(*other);
    }
}

void Joint::sortStripes()
{
    if (refs.count() > 2)
        _qsort_angle(refs.data(), 0, refs.count() - 1);
}

static void removeRef(Joint* j, const Stripe* s, bool rev)
{
    if (!j)
        return;
    // Stripe and rev must both match, because a closed stripe hangs two references on one joint.
    for (int i = 0; i < j->refs.count(); ++i)
        if (j->refs[size_t(i)].stripe == s && j->refs[size_t(i)].rev == rev) {
            j->refs.removeAt(i);
            return;
        }
}

void Joint::removeStripeRef(Stripe* s, bool rev) { removeRef(this, s, rev); }

// Folds runs of coincident single segments into the first stripe of each run. The references must
// be sorted first, since equal segments are looked for among neighbours in the list.
void Joint::summarizeStripes()
{
    std::vector<Stripe*> removed;
    const int n = refs.count();
    int e = 0;
    while (n - e >= 2) {
        Stripe* P = refs[size_t(e)].stripe;
        int k = e + 1;
        while (k < n && P->points.size() == 2 && refs[size_t(k)].stripe->points.size() == 2) {
            Stripe* Q = refs[size_t(k)].stripe;
            if (Q == P)
                break;
            const int eq = P->isEqualSegs(*Q);
            if (eq == 1) {
                P->fwdCnt += Q->fwdCnt;
                P->revCnt += Q->revCnt;
            } else if (eq == -1) {
                // An opposite segment adds its counts crosswise: if P and Q both have fwdCnt 1 and
                // revCnt 0, P ends with 1 and 1.
                P->fwdCnt += Q->revCnt;
                P->revCnt += Q->fwdCnt;
            } else {
                break;
            }
            Q->fwdCnt = 0;
            Q->revCnt = 0;
            removed.push_back(Q);
            ++k;
        }
        e = k;
    }
    // Removal waits until the scan is done, because it shortens the refs being indexed. The
    // forward reference sits at joints[0] and the reversed one at joints[1]; dropping both keeps
    // the far joint from merging Q again.
    for (Stripe* Q : removed) {
        removeRef(Q->joints[0], Q, false);
        removeRef(Q->joints[1], Q, true);
        Q->makeEmpty();
    }
}

bool Joint::removeJointSpikes()
{
    std::vector<Stripe*> spikes;
    // Going backwards keeps the indices still to be visited valid after removeAt.
    for (int i = refs.count() - 1; i >= 0; --i) {
        Stripe* s = refs[size_t(i)].stripe;
        if (s->logicalCount() <= 3 && s->joints[0] == this && s->joints[1] == this) {
            refs.removeAt(i);
            spikes.push_back(s);
        }
    }
    // Clearing waits for the loop to end because a spike has two references here: once the joints
    // were null, the second would fail the test above and stay. The stripe may therefore be listed
    // twice.
    for (Stripe* s : spikes) {
        s->makeEmpty();
        s->joints[0] = nullptr;
        s->joints[1] = nullptr;
    }
    return !spikes.empty();
}

int Joint::originalPolyId() const { return refs.isEmpty() ? 0 : refs[0].stripe->originalPolyId; }

bool Joint::checkForSameAngles() const
{
    bool any = false;
    const int n = refs.count();
    // Neighbours are compared cyclically, the last with the first, which relies on sorted refs.
    // The n > 1 condition keeps a lone reference from matching itself.
    for (int i = 0; i < n && n > 1; ++i)
        if (refs[size_t(i)].angle == refs[size_t((i + 1) % n)].angle)
            any = true;
    return any;
}

// ---- the joint grid ----

namespace {
// The same key for positions that compare equal; none for NaN, which equals nothing.
inline bool jointKey(const V2f& p, uint64_t& key)
{
    if (p.x != p.x || p.y != p.y)
        return false;
    // Negative and positive zero compare equal but differ in their bits, so both are folded into
    // positive zero before the bits become the key.
    const float x = p.x == 0 ? 0.0f : p.x, y = p.y == 0 ? 0.0f : p.y;
    uint32_t bx, by;
    std::memcpy(&bx, &x, sizeof bx);
    std::memcpy(&by, &y, sizeof by);
    key = (uint64_t(bx) << 32) | by;
    return true;
}
} // namespace

// Finds the slot of a key by linear probing, or claims a free one. The returned reference holds
// only until the next call, which may grow the table.
Joint*& StripeGraph::jointIndexSlot(uint64_t key)
{
    // At most half the slots are filled, so a probe always meets a free one. With 64 slots, a call
    // made with 32 entries grows the table to 128. Sizes must stay powers of two for the mask
    // below.
    if (2 * (jointIndexCount_ + 1) > jointIndex_.size()) {
        std::vector<JointSlot> old(std::max<size_t>(64, 2 * jointIndex_.size()));
        old.swap(jointIndex_);
        jointIndexCount_ = 0;
        for (const JointSlot& e : old)
            if (e.joint)
                jointIndexSlot(e.key) = e.joint;
    }
    const size_t mask = jointIndex_.size() - 1;
    size_t i = size_t((key * 0x9E3779B97F4A7C15ull) >> 20) & mask;
    while (jointIndex_[i].joint && jointIndex_[i].key != key)
        i = (i + 1) & mask;
    JointSlot& e = jointIndex_[i];
    if (!e.joint) {
        // Claimed by the caller, who sets the joint at once.
        e.key = key;
        ++jointIndexCount_;
    }
    return e.joint;
}

void StripeGraph::jointIndexOn(size_t expected)
{
    size_t slots = 64;
    // Leaves room for the present and the expected joints without growing: 20 joints and 100
    // expected need 242, which gives 256 slots.
    while (slots < 2 * (expected + size_t(jointCount())) + 2)
        slots *= 2;
    jointIndex_.assign(slots, JointSlot());
    jointIndexCount_ = 0;
    // Cells in order, each in its order: of equal positions the index keeps the one a scan finds first.
    for (auto& cell : jointGrid)
        for (Joint& j : cell) {
            uint64_t key;
            if (jointKey(j.pos, key)) {
                Joint*& slot = jointIndexSlot(key);
                if (!slot)
                    slot = &j;
            }
        }
    jointIndexed_ = true;
}

void StripeGraph::jointIndexOff()
{
    jointIndexed_ = false;
    jointIndexCount_ = 0;
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<JointSlot>().swap(jointIndex_);
}

Joint* StripeGraph::findAddJoint(const V2f& p)
{
    StableList<Joint>& cell = jointGrid[size_t(sgId(p))];
    uint64_t key;
    // A NaN position has no key and goes on to the scan, where it equals nothing, so each such
    // call adds a new joint.
    if (jointIndexed_ && jointKey(p, key)) {
        Joint*& slot = jointIndexSlot(key);
        if (!slot) {
            slot = &cell.appendNew();
            slot->pos = p;
        }
        return slot;
    }
    for (Joint& j : cell)
        if (j.pos == p)
            return &j;
    // Stripes and the index keep the address of this joint, so the cell must not move its elements
    // when it grows.
    Joint& j = cell.appendNew();
    j.pos = p;
    return &j;
}

Joint* StripeGraph::findJoint(const V2f& p)
{
    for (Joint& j : jointGrid[size_t(sgId(p))])
        if (j.pos == p)
            return &j;
    return nullptr;
}

// The cell is found from the current pos, so pos must still map to the cell the joint was added
// to. The index is not updated here, so joints may be removed only while it is off.
void StripeGraph::removeJoint(Joint* j)
{
    StableList<Joint>& cell = jointGrid[size_t(sgId(j->pos))];
    const int i = cell.indexOf(j);
    if (i >= 0)
        cell.removeAt(i);
}

void StripeGraph::jgClear()
{
    for (auto& cell : jointGrid)
        cell.clear();
}

int StripeGraph::jointCount() const
{
    int n = 0;
    for (const auto& cell : jointGrid)
        n += cell.count();
    return n;
}

bool StripeGraph::checkForSameAngles() const
{
    bool any = false;
    for (const auto& cell : jointGrid)
        for (const Joint& j : cell)
            any |= j.checkForSameAngles();
    return any;
}

void StripeGraph::initJointGridFromStripeGrid()
{
    // The count is fixed before the loop because splitting may append pieces, which are already on
    // their joints by then.
    const int n = stripes.count();
    for (int i = 0; i < n; ++i)
        jgAddStripe(stripes[i]);
    compactStripeList(false);
}

Stripe* StripeGraph::newStripe()
{
    if (!freeStripes.isEmpty()) {
        // Nothing is reset here, so the caller must set or clear the fields it relies on.
        Stripe* s = freeStripes.last();
        freeStripes.removeLast();
        return s;
    }
    return &stripes.appendNew();
}

void StripeGraph::jgAddStripe(Stripe& s)
{
    // An emptied or single-point stripe has no direction to hang on a joint.
    if (s.points.size() < 2)
        return;
    if (!s.intersections.isEmpty()) {
        // The pieces come back to jgAddStripe with no intersections, so this goes one level deep.
        jgSplitAndAddStripe(s);
        return;
    }
    const bool closed = s.isClosed();
    Joint* j0 = findAddJoint(s.first);
    j0->appendStripe(s, false);
    s.joints[0] = j0;
    Joint* j1 = closed ? j0 : findAddJoint(s.last);
    j1->appendStripe(s, true);
    s.joints[1] = j1;
}

namespace {
// A crossing parameter as a vertex index inside 0 .. n - 1.
inline int clampIndex(float v, int n)
{
    // Written as a negation so that NaN also gives 0; converting NaN or an out-of-range float to
    // int is undefined.
    if (!(v >= 0))
        return 0;
    if (v >= float(n - 1))
        return n - 1;
    return int(v);
}
} // namespace

// Cuts s at its crossings, which must be sorted by param, a vertex index plus a fraction. With
// four points and crossings at 0.5 and 2, the pieces span 0 to 0.5, 0.5 to 2 and 2 to 3.
void StripeGraph::jgSplitAndAddStripe(Stripe& s)
{
    const int n = s.points.count();
    auto& xs = s.intersections;
    const int c = xs.count();
    const float lastParam = float(n - 1);
    // A crossing at the end parameter but not at the end position is moved just below it.
    // Otherwise the last piece would have equal parameters and be skipped, leaving a gap up to
    // s.last.
    if (c > 0 && xs.last().param >= lastParam && xs.last().pos != s.last)
        xs.last().param = std::nextafter(lastParam, 0.0f);
    for (int i = 0; i <= c; ++i) {
        const float f = i == 0 ? 0.0f : xs[size_t(i - 1)].param;
        const float g = i == c ? lastParam : xs[size_t(i)].param;
        if (g == f)
            continue;
        const V2f pFirst = i == 0 ? s.first : xs[size_t(i - 1)].pos;
        const V2f pLast = i == c ? s.last : xs[size_t(i)].pos;
        Stripe* piece = newStripe();
        piece->originalPolyId = s.originalPolyId;
        piece->first = pFirst;
        piece->last = pLast;
        piece->points.clear();
        piece->prependedPoints.clear();
        piece->intersections.clear();
        const float cf = std::ceil(f);
        int k0 = clampIndex(cf, n);
        // Vertices that coincide with a cut are left out, as the crossing position stands for
        // them. From 0.5 to 2 this gives k0 = 1 and k1 = 1, so only vertex 1 lies between the
        // ends.
        if (cf == f)
            ++k0;
        const float fg = std::floor(g);
        int k1 = clampIndex(fg, n);
        if (fg == g)
            --k1;
        // Sized once: a layer of many crossing outlines cuts millions of pieces.
        piece->points.reserve(size_t(std::max(k1 - k0 + 1, 0)) + 2);
        piece->points.append(pFirst);
        for (int k = k0; k <= k1; ++k)
            piece->points.append(s.points[size_t(k)]);
        piece->points.append(pLast);
        // Comparing the two ends would not do: a loop that returns to its start is a valid piece.
        bool degenerate = true;
        for (const V2f& p : piece->points)
            if (p != pFirst) {
                degenerate = false;
                break;
            }
        if (degenerate) {
            releaseStripe(*piece);
            continue;
        }
        piece->buildSubStripes_calcBB();
        jgAddStripe(*piece);
    }
    releaseStripe(s);
}

void StripeGraph::recalculateAndSortStripeAngles()
{
    for (auto& cell : jointGrid)
        for (Joint& j : cell)
            j.recalculateAndSortStripeAngles(false);
}

void StripeGraph::sortAndSummarizeJointStripes()
{
    for (auto& cell : jointGrid)
        for (Joint& j : cell) {
            // Sorting comes first because merging looks at neighbours only. It uses the cached
            // angles, so those must be up to date.
            j.sortStripes();
            j.summarizeStripes();
        }
    compactStripeList(true);
}

bool StripeGraph::removeJointSpikes()
{
    bool any = false;
    for (auto& cell : jointGrid)
        for (Joint& j : cell)
            any |= j.removeJointSpikes();
    compactStripeList(any);
    return any;
}

// ---- points of a walked polygon ----

V2fArray StripePoly::points(bool closed, bool reversed) const
{
    V2fArray out;
    if (refs.isEmpty())
        return out;
    // A single reference is a closed stripe whose own point list is already the outline in the
    // wanted direction.
    if (refs.count() == 1 && refs[0]->rev == reversed) {
        out = refs[0]->stripe->points;
        if (!closed && !out.isEmpty())
            out.pop_back();
        return out;
    }
    const int nr = refs.count();
    for (int q = 0; q < nr; ++q) {
        // Reversal takes the references from last to first and also turns each stripe round.
        const JointStripeRef* r = refs[size_t(reversed ? nr - 1 - q : q)];
        const V2fArray& pts = r->stripe->points;
        const int n = pts.count();
        if (n < 2)
            continue;
        // Each stripe leaves out its final point, since the next one starts there. Three two-point
        // stripes give 3 points, or 4 when closed.
        if (r->rev == reversed) {
            for (int k = 0; k <= n - 2; ++k)
                out.push_back(pts[size_t(k)]);
        } else {
            for (int k = n - 1; k >= 1; --k)
                out.push_back(pts[size_t(k)]);
        }
    }
    if (closed && !out.isEmpty())
        out.push_back(out.front());
    return out;
}
