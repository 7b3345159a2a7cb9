/*
 * Thins a ring of vertices before offsetting, in three passes that edit the linked list in place.
 * Runs of short edges are found first, each run is reduced to the points that matter within a
 * tolerance, and tiny edges left over are then merged into a corner or cut back. The passes hand
 * on pointers to records, so their order matters, and a vertex is removed only where no later step
 * still refers to it. Length and direction belong to the vertex an edge starts from and must be
 * refreshed after a change at either end.
 */
#include "slicer/polygon/PolySimplify.h"

#include "slicer/geometry/SegGeom.h"

#include <cmath>
#include <utility>
#include <vector>

void OffsRec::recalcEdge()
{
    const V2f a = next->pt - pt;
    len = a.len();
    dir = unitOrZero(a);
}

int PolygonData::count() const
{
    if (!first)
        return 0;
    int n = 0;
    const OffsRec* v = first;
    do {
        ++n;
        v = v->next;
    } while (v != first);
    return n;
}

void PolygonData::freeAll()
{
    if (!first || inBlock) {
        first = nullptr;
        return;
    }
    OffsRec* v = first;
    do {
        OffsRec* n = v->next;
        delete v;
        v = n;
    } while (v != first);
    first = nullptr;
}

// Returns the predecessor, or null once the ring is empty. The predecessor's edge data is stale
// afterwards; the caller must call recalcEdge.
OffsRec* PolygonData::unlinkAndFree(OffsRec* v)
{
    if (v->next == v) {
        if (!inBlock)
            delete v;
        first = nullptr;
        return nullptr;
    }
    OffsRec* p = v->prev;
    OffsRec* n = v->next;
    p->next = n;
    n->prev = p;
    if (first == v)
        first = n;
    if (!inBlock)
        delete v;
    return p;
}

void PolySimplify::simplify(PolygonData& ring) const
{
    TarnDynamicArray<OffsRecInterval> intervals = collectSmallIntervals(ring, minLen);
    const TarnDynamicArray<OffsRec*> tiny = collectTinySegs(ring, intervals);
    resolveTinySegs(ring, tiny, tinyMove);
}

TarnDynamicArray<PolySimplify::OffsRecInterval> PolySimplify::collectSmallIntervals(PolygonData& ring, float minLen)
{
    TarnDynamicArray<OffsRecInterval> out;
    OffsRec* head = ring.first;
    if (!head)
        return out;
    const int n = ring.count();
    int steps = n + 1; // the head is visited again at the end
    bool restarted = false;
    bool prevShort = false;
    OffsRec* pending = nullptr;
    OffsRec* v = head;
    for (int i = 0; i < steps; ++i, v = v->next) {
        // A run goes from its first short edge to the vertex that starts the next long one. With
        // minLen 5, lengths 9, 2, 3, 8 give the interval from vertex 1 to vertex 3.
        const bool isShort = v->len <= minLen;
        if (i > 0) {
            if (isShort && !prevShort) {
                pending = v;
            } else if (!isShort && prevShort) {
                if (pending) {
                    out.append({pending, v});
                    pending = nullptr;
                } else if (!restarted) {
                    // The run began before the head: walk once more around from here so that it
                    // comes out whole.
                    restarted = true;
                    // Lengths 2, 9, 9, 3 come here at i = 1 and steps becomes 6; the extra lap
                    // then yields the run from vertex 3 across the head to vertex 1.
                    steps = i + n + 1;
                }
            }
        }
        prevShort = isShort;
    }
    // No run ended although the head is short, so the whole ring is short. Equal ends mark this
    // case for collectTinySegs.
    if (out.isEmpty() && head->len <= minLen) {
        OffsRec* l = findLeftmostPoint(head);
        out.append({l, l});
    }
    return out;
}

OffsRec* PolySimplify::findLeftmostPoint(OffsRec* start)
{
    OffsRec* best = start;
    for (OffsRec* v = start->next; v != start; v = v->next)
        if (v->pt.x < best->pt.x)
            best = v;
    return best;
}

void PolySimplify::simplifyChain(PolygonData& ring, OffsRec* s, OffsRec* e) const
{
    // The recursion on the near half runs on an explicit stack: a long run of short edges on a
    // curve would otherwise recurse once per vertex.
    const int bound = ring.count() + 1;
    std::vector<std::pair<OffsRec*, OffsRec*>> stack;
    stack.emplace_back(s, e);
    while (!stack.empty()) {
        OffsRec* S = stack.back().first;
        OffsRec* E = stack.back().second;
        stack.pop_back();
        if (!ring.first || S->next == E)
            continue;
        const V2f c = E->pt - S->pt;
        const float cl = c.len();
        float maxDist = 0;
        OffsRec* far = nullptr;
        int guard = 0;
        bool reached = false;
        for (OffsRec* v = S->next; guard < bound; v = v->next, ++guard) {
            if (v == E) {
                reached = true;
                break;
            }
            // Distance from the chord: (5,1) against (0,0) to (10,0) is 1. With tol 0.625 the
            // chain splits there; otherwise its inner vertices go and both ends stay.
            const float d = std::fabs(c.cross(v->pt - S->pt)) / cl;
            if (d > maxDist) {
                maxDist = d;
                far = v;
            }
        }
        if (!reached)
            continue; // e does not follow s in this ring: nothing to thin
        if (far && maxDist > tol) {
            stack.emplace_back(far, E);
            stack.emplace_back(S, far);
            continue;
        }
        for (OffsRec* v = S->next; v != E;) {
            OffsRec* nx = v->next;
            ring.unlinkAndFree(v);
            S->recalcEdge();
            v = nx;
        }
    }
}

TarnDynamicArray<OffsRec*> PolySimplify::collectTinySegs(
    PolygonData& ring, TarnDynamicArray<OffsRecInterval>& intervals) const
{
    TarnDynamicArray<OffsRec*> tiny;
    for (const OffsRecInterval& iv : intervals) {
        if (!ring.first)
            break;
        if (iv.first != iv.last) {
            simplifyChain(ring, iv.first, iv.last);
            if (iv.first->next == iv.last && iv.first->len <= tinyLen)
                tiny.append(iv.first);
        } else {
            OffsRec* l = iv.first;
            OffsRec* v = l->prev;
            // Thins the ring from the leftmost point round to its predecessor. Both were fixed
            // ends, so the second call spans the joint and can drop them as well.
            simplifyChain(ring, l, v);
            if (ring.first && ring.count() > 2)
                simplifyChain(ring, v->prev, l->next);
        }
    }
    if (!ring.first || ring.count() <= 2) {
        // Two vertices enclose nothing. tiny has to be emptied along with the ring, or it would
        // keep pointers to records no longer in it.
        ring.freeAll();
        tiny.clear();
    }
    return tiny;
}

void PolySimplify::resolveTinySegs(PolygonData& ring, const TarnDynamicArray<OffsRec*>& tiny, float maxMove) const
{
    int left = ring.count();
    for (OffsRec* t : tiny) {
        if (!ring.first || left < 3)
            return;
        OffsRec* p = t->prev;
        OffsRec* n = t->next;
        OffsRec* nn = n->next;
        // Sine of the angle between the neighbouring edges; near a right angle the merge into one
        // corner is not tried.
        const float s = std::fabs(p->dir.cross(n->dir));
        if (s <= 0.99f) {
            const V2f x = intersectLines_noParallel_prec(Seg2f(p->pt, t->pt), Seg2f(n->pt, nn->pt));
            const V2f m = (t->pt + n->pt) * 0.5f;
            if ((x - m).len() < maxMove) {
                t->pt = x;
                p->recalcEdge();
                t->recalcEdge();
                // n ends a short run and so starts a long edge, which means it is not in tiny
                // itself; later entries stay valid. t now leads to nn, hence the second
                // recalcEdge.
                ring.unlinkAndFree(n);
                --left;
                t->recalcEdge();
                continue;
            }
        }
        const float l = t->len;
        const V2f t2 = t->pt - p->dir * (0.7f * l);
        const V2f n2 = n->pt + n->dir * (0.7f * l);
        // Both ends retreat along their neighbours, accepted only if the edge gets shorter. Each
        // neighbour gives up 0.7 l, so the 1.4 l limit leaves it over half its length.
        if ((t2 - n2).len() < l && p->len > 1.4f * l && n->len > 1.4f * l) {
            t->pt = t2;
            p->recalcEdge();
            t->recalcEdge();
            n->pt = n2;
            t->recalcEdge();
            n->recalcEdge();
        }
    }
}
