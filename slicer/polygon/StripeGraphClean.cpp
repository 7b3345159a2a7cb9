// Stripe clean-up inside the build's repeat loop: turning and removing stripes, dissolving joints
// that only connect two stripes, dropping thin closed stripes, merging nearly coincident stripes and
// repairing the angle order where two stripes leave a joint almost together.

#include "slicer/polygon/StripeGraph.h"

#include "common/utils.h"
#include "slicer/geometry/SegGeom.h"

#include <algorithm>
#include <cmath>

// ---- points counted from a reference's joint ----

const V2f& JointStripeRef::p(int i) const
{
    // The result is a reference, so the fallback for a missing stripe or an empty point list has
    // to outlive the call.
    static const V2f zero;
    const int n = stripe ? stripe->points.count() : 0;
    if (n == 0)
        return zero;
    // Indexes past either end are clamped to the nearest point instead of failing. With three
    // points and rev set, i = 5 becomes 2 and reads points[0], the end farthest from the joint.
    i = std::min(std::max(i, 0), n - 1);
    return stripe->points[size_t(rev ? n - 1 - i : i)];
}

int JointStripeRef::pCount() const { return stripe ? stripe->points.count() : 0; }

void JointStripeRef::pRemove(int i) const
{
    // Unlike p(), an index out of range is ignored here rather than clamped, so no wrong point is
    // lost. A null stripe counts 0 points and therefore also returns before it is dereferenced.
    const int n = pCount();
    if (i < 0 || i >= n)
        return;
    stripe->points.removeAt(rev ? n - 1 - i : i);
}

bool similarNum(float a, float b, float tolerance)
{
    // The comparison is relative: 10 and 10.5 at tolerance 0.1 give 1.05 and pass. A smaller value
    // of zero has no ratio and yields false, even when both numbers are zero.
    const float m = std::min(a, b);
    if (m == 0)
        return false;
    return std::max(a, b) / m <= 1 + tolerance;
}

// ---- turning and removing ----

void StripeGraph::flipStripe(Stripe& s)
{
    // A stripe with both ends at one joint, or attached to none, is left as it is. Callers cannot
    // take the turn for granted; removeTrivialJoints checks rev again afterwards.
    if (s.joints[0] == s.joints[1])
        return;
    if (Joint* j0 = s.joints[0])
        for (JointStripeRef& r : j0->refs)
            if (r.stripe == &s && !r.rev) {
                // rev marks a reference whose joint sits at the stripe's end. Flag and point order
                // turn together, so p(0), p(1) and so on, seen from this joint, stay the same
                // points.
                r.rev = true;
                break;
            }
    if (Joint* j1 = s.joints[1])
        for (JointStripeRef& r : j1->refs)
            if (r.stripe == &s && r.rev) {
                r.rev = false;
                break;
            }
    s.compact();
    std::reverse(s.points.begin(), s.points.end());
    // Passes along the old direction now run against the new one: counts 2 and 0 become 0 and 2,
    // and the net winding changes sign.
    std::swap(s.fwdCnt, s.revCnt);
    std::swap(s.first, s.last);
    std::swap(s.joints[0], s.joints[1]);
    std::swap(s.sidePoly[0], s.sidePoly[1]);
}

void StripeGraph::removeStripe(Stripe& s)
{
    // The flag tells the start reference (false) from the end reference (true). Both must leave
    // their joints before the stripe is released, or a joint would go on pointing at it.
    if (s.joints[0])
        s.joints[0]->removeStripeRef(&s, false);
    if (s.joints[1])
        s.joints[1]->removeStripeRef(&s, true);
    s.joints[0] = nullptr;
    s.joints[1] = nullptr;
    releaseStripe(s);
}

void StripeGraph::removeWinding0Stripes()
{
    for (int i = 0; i < stripes.count(); ++i) {
        Stripe& s = stripes[i];
        // As many passes forward as backward cancel out, so such a stripe separates nothing. The
        // list is compacted only after the loop, which keeps the index valid during removal.
        if (!s.points.isEmpty() && s.fwdCnt == s.revCnt)
            removeStripe(s);
    }
    compactStripeList(false);
}

void StripeGraph::removeTooSmallClosedStripes(float x)
{
    for (int i = 0; i < stripes.count(); ++i) {
        Stripe& s = stripes[i];
        if (s.points.isEmpty() || !(s.first == s.last))
            continue;
        // Sum against length measures thinness: a sum of 0.5 on a length of 20 with x = 0.05 gives
        // 0.5 < 1, and the stripe goes. The test is strict, so x = 0 removes nothing.
        if (std::fabs(s.shoelaceSum()) < s.polyLength() * x)
            removeStripe(s);
    }
    compactStripeList(false);
}

// ---- trivial joints ----

bool StripeGraph::removeTrivialJoints(float x)
{
    bool any = false;
    for (auto& cell : jointGrid) {
        // Joints are removed from the cell during the walk; going backwards keeps the indexes
        // still to be visited valid.
        for (int ji = cell.count() - 1; ji >= 0; --ji) {
            Joint& J = cell[ji];
            if (J.refs.count() != 2 || J.refs[0].stripe == J.refs[1].stripe)
                continue;
            // Both stripes start here or both end here, so one is turned to make a continuous run.
            // Either choice leaves refs[0] as the arriving stripe.
            if (J.refs[0].rev == J.refs[1].rev)
                flipStripe(J.refs[0].rev ? *J.refs[1].stripe : *J.refs[0].stripe);
            // From here on refs[0] is the stripe that ends at the joint and refs[1] the one that
            // starts there.
            if (!J.refs[0].rev)
                std::swap(J.refs[0], J.refs[1]);
            Stripe* E = J.refs[0].stripe;
            Stripe* T = J.refs[1].stripe;
            // A stripe flipped at a joint it does not end at leaves the pair unusable.
            if (!J.refs[0].rev || J.refs[1].rev || E->points.count() < 2 || T->points.count() < 2)
                continue;
            // Only equal net windings may join, and they are compared after the turn because
            // flipping swaps the counts. 2/1 and 1/0 both net 1 and join, E keeping 2/1; 1/0 and
            // 0/1 do not.
            if (E->fwdCnt - E->revCnt != T->fwdCnt - T->revCnt)
                continue;
            E->compact();
            T->compact();
            const V2f jp = E->points.back();
            // Both stripes hold the joint's point. E gives up its copy, and T's copy is inserted
            // below unless the point is dropped altogether.
            E->points.pop_back();
            const V2f q = E->points.back();
            const V2f t = T->points[1];
            // The cross product is twice the area of the triangle q, jp, t. For (0,0), (1,0.01),
            // (2,0) it is 0.02, so the point goes when x is larger. With x = 0 even a point on a
            // straight line stays.
            const bool dropJ = x > std::fabs((jp - q).cross(jp - t));
            // These note single-segment stripes, taken after the pop for E and before any change
            // for T. For them the joint's point was also the neighbour seen from the far joint.
            const bool eShort = E->points.count() == 1;
            const bool tShort = T->points.count() == 2;
            E->points.insert(E->points.end(), T->points.begin() + (dropJ ? 1 : 0), T->points.end());
            E->last = T->last;
            E->joints[1] = T->joints[1];
            E->bounds = E->bounds.united(T->bounds);
            // The far joint keeps its reference at the same place in its order; only the stripe
            // behind it changes from T to E.
            if (Joint* K = T->joints[1])
                for (JointStripeRef& r : K->refs)
                    if (r.stripe == T && r.rev) {
                        r.stripe = E;
                        break;
                    }
            // T is released directly, not through removeStripe, because its end reference now
            // serves E and its start reference goes with J.
            T->joints[0] = nullptr;
            T->joints[1] = nullptr;
            releaseStripe(*T);
            cell.removeAt(ji);
            any = true;
            // Dropping the point gave the far joint a new neighbour point, so its directions are
            // stale. With longer stripes the first segment there is unchanged.
            if (dropJ && eShort && E->joints[0])
                E->joints[0]->recalculateAndSortStripeAngles(false);
            if (dropJ && tShort && E->joints[1])
                E->joints[1]->recalculateAndSortStripeAngles(false);
        }
    }
    compactStripeList(false);
    return any;
}

// ---- nearly coincident stripes ----

bool StripeGraph::mergeSimilarStripes(float x)
{
    bool any = false;
    for (auto& cell : jointGrid) {
        for (Joint& J : cell) {
            // Each merge removes a stripe from J, so the restarts end.
            for (int k = 0; k < J.refs.count();) {
                const int n = J.refs.count();
                if (n < 2)
                    break;
                JointStripeRef& a = J.refs[size_t(k)];
                // Only neighbours in the joint's order are compared, the last one with the first.
                JointStripeRef& b = J.refs[size_t((k + 1) % n)];
                Stripe* S2 = a.stripe;
                Stripe* S = b.stripe;
                bool merged = false;
                if (S2 != S && a.farJoint() == b.farJoint() && S2->joints[0] != S2->joints[1]) {
                    const float l2 = S2->polyLength(), l = S->polyLength();
                    const bool sameStart = S2->joints[0] == S->joints[0];
                    // Stripes running the same way enclose the difference of their sums, opposite
                    // ones the total. Sums of 5 and 4.9 from the same start leave 0.1 between
                    // them.
                    const float sign = sameStart ? -1.0f : 1.0f;
                    if (l2 != 0 && l != 0 && std::max(l, l2) <= 1.1f * std::min(l, l2)
                        && x * 0.125f * l2 > std::fabs(S2->shoelaceSum() + sign * S->shoelaceSum())) {
                        if (sameStart) {
                            // S2 keeps its shape and takes over the passes of S, crosswise when
                            // the two run in opposite directions.
                            S2->fwdCnt += S->fwdCnt;
                            S2->revCnt += S->revCnt;
                        } else {
                            S2->fwdCnt += S->revCnt;
                            S2->revCnt += S->fwdCnt;
                        }
                        removeStripe(*S);
                        merged = true;
                        any = true;
                    }
                }
                // The removal shifted J's references, so the scan starts over instead of trusting
                // k.
                k = merged ? 0 : k + 1;
            }
        }
    }
    compactStripeList(false);
    return any;
}

// ---- stripes leaving a joint almost together ----

void StripeGraph::resolveWeldedIntersectionsAtJoints()
{
    for (auto& cell : jointGrid)
        for (Joint& J : cell) {
            const int n = J.refs.count();
            if (n < 2)
                continue;
            for (int k = 0; k < n; ++k)
                resolveWeldedIntersectionsAtJoints(J.refs[size_t(k)], J.refs[size_t((k + 1) % n)]);
        }
}

void StripeGraph::resolveWeldedIntersectionsAtJoints(JointStripeRef& A, JointStripeRef& B)
{
    const float delta = A.angle - B.angle;
    if (std::fabs(delta) > 0.3f)
        return;
    // X is the stripe with the shorter first segment, A on a tie. It is the one that bends away
    // first, so its second segment is tested against Y.
    const bool aShorter = A.dir.len2() <= B.dir.len2();
    JointStripeRef& X = aShorter ? A : B;
    JointStripeRef& Y = aShorter ? B : A;
    if (delta == 0) {
        // The first segments lie on each other. Removing X's second point sends it straight to its
        // third and gives it a new angle; with two references the cyclic order cannot change, so
        // no sort is needed.
        if (X.pCount() >= 3) {
            X.pRemove(1);
            X.recalculateAngleD();
            Joint* J = X.nearJoint();
            if (J && J->refs.count() > 2)
                J->sortStripes();
        } else if (X.pCount() == 2) {
            // A single segment has no inner point to give up. It is queued for arrangeStripes,
            // which finds the stripe by its end points and welds it.
            weldSegs.append(Seg2f(X.p(0), X.p(1)));
        }
        return;
    }
    if (X.pCount() < 3 || Y.p(1) == X.p(2))
        return;
    V2f hit;
    if (!segmentSegmentIntersectionD(Y.p(0), Y.p(1), X.p(1), X.p(2), hit, true))
        return;
    // Crossing Y's second segment as well brings X back to the side it started on, so the order at
    // the joint already holds.
    if (Y.pCount() >= 3 && Y.p(2) != X.p(2) && segmentSegmentIntersectionD(Y.p(1), Y.p(2), X.p(1), X.p(2), hit, true))
        return;
    // A and B refer into the joint's own list, so this exchanges their places. Sorting by angle
    // afterwards would undo it.
    std::swap(A, B);
}

// ---- declared, never built ----

void StripeGraph::weldJointAngle(Joint&) const { raiseError("NOT IMPL"); }
void StripeGraph::weldJointAngles_notImpl() { raiseError("NOT IMPL"); }
void StripeGraph::resolveSimilarAngles_notImpl(JointStripeRef&, JointStripeRef&) const { raiseError("NOT IMPL"); }
void StripeGraph::resolveSimilarAngles_notImpl() const { raiseError("NOT IMPL"); }
