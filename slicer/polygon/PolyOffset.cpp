/*
 * Offsets closed outlines held as circular lists of vertices and repairs the outline where an
 * offset edge comes out reversed. add builds a ring, simplifies it and prepares its vertex data;
 * offset then places the offset points, marks bad edges and repairs one marked vertex at a time,
 * refreshing just the neighbourhood each repair touched. Rings hold plain pointers into the memory
 * blocks, so a head is usable only while its block lives. A repair may unlink several vertices,
 * and the removed list tells the caller which pointers it must no longer use.
 */
#include "slicer/polygon/PolyOffset.h"

#include "common/utils.h"
#include "slicer/geometry/PolyLine.h"
#include "slicer/geometry/SegGeom.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

PolyOffsetter::PolyOffsetter(float w)
{
    // For w = 10: eps 0.1, minArea 5, minLen 5, tol 0.625, tinyLen and tinyMove 1.25.
    eps = 0.01f * std::fabs(w);
    minArea = 0.049999997f * w * w; // 0.05 w² with 0.05 as 0.049999997 in single precision
    simplify.minLen = 0.5f * w;
    simplify.tol = 0.0625f * w;
    simplify.tinyLen = 0.125f * w;
    simplify.tinyMove = 0.125f * w;
}

PolyOffsetter::~PolyOffsetter()
{
    // These rings are marked inBlock, so freeAll only forgets the heads; the records go with
    // blocks.
    for (PolygonData& r : rings)
        r.freeAll();
}

void PolyOffsetter::calcVertexData(OffsRec* v)
{
    const OffsRec* p = v->prev;
    const OffsRec* n = v->next;
    // Twice the area of the triangle p, v, n: (0,0), (4,0), (4,3) give 12. minArea is compared
    // with this doubled value.
    v->area = std::fabs((v->pt.x - p->pt.x) * (v->pt.y - n->pt.y) - (v->pt.x - n->pt.x) * (v->pt.y - p->pt.y));
    v->cross = p->dir.x * v->dir.y - p->dir.y * v->dir.x;
    v->absCross = std::fabs(v->cross);
    // cross is the sine of the turn, so this catches straight-on vertices and exact reversals,
    // where the miter formula would divide by about zero. With area 0 recalcBS calls the vertex
    // small, and the repairs take it out early.
    if (v->absCross < 0.001f) {
        v->turn = 2;
        v->offsVec = V2f(-v->dir.y, v->dir.x);
        v->area = 0;
        return;
    }
    // Dividing by the part of f across the edge makes offsVec advance exactly 1 to the left of
    // both edges. Directions (1,0) then (0,1) give f = (-1,1), g = (-1,0) and offsVec (-1,1). In a
    // right turn f points to the right, hence the sign change below.
    const V2f f = v->dir - p->dir;
    const V2f g = f - v->dir * v->dir.dot(f);
    v->offsVec = f / g.len();
    if (v->cross < 0) {
        v->turn = 1;
        v->offsVec = -v->offsVec;
    } else {
        v->turn = 0;
    }
}

void PolyOffsetter::add(const PolyLine& line, bool reverse)
{
    const int n = line.count();
    if (!line.closed || n < 3)
        return;
    PolygonData ring;
    ring.inBlock = true;
    std::unique_ptr<OffsRec[]> block(new OffsRec[size_t(n)]);
    for (int k = 0; k < n; ++k) {
        OffsRec* r = &block[size_t(k)];
        r->pt = r->offsPt = line.p[reverse ? n - 1 - k : k];
        if (!ring.first) {
            r->prev = r->next = r;
            ring.first = r;
        } else {
            OffsRec* h = ring.first;
            r->next = h;
            r->prev = h->prev;
            h->prev->next = r;
            h->prev = r;
        }
    }
    // Edges wait until the ring is closed, because recalcEdge reads the next vertex.
    OffsRec* v = ring.first;
    do {
        v->recalcEdge();
        v = v->next;
    } while (v != ring.first);
    blocks.push_back(std::move(block));
    simplify.simplify(ring);
    if (!ring.first)
        return;
    v = ring.first;
    do {
        calcVertexData(v);
        v = v->next;
    } while (v != ring.first);
    rings.append(ring);
}

TarnDynamicArray<std::unique_ptr<OffsRec[]>> PolyOffsetter::takeRings()
{
    // Copy the heads out of rings before calling: they are dropped here, while the records live on
    // in the returned blocks.
    rings.clear();
    TarnDynamicArray<std::unique_ptr<OffsRec[]>> out;
    out.swap(blocks);
    return out;
}

void PolyOffsetter::offset(float D)
{
    // Repairs place moved vertices again with this distance. D has to be positive, since recalcBS
    // takes a left shift for granted; the reverse flag of add chooses the side.
    dist = D;
    long long total = 0;
    for (PolygonData& r : rings) {
        OffsRec* v = r.first;
        do {
            v->offsPt = v->pt + v->offsVec * D;
            v = v->next;
            ++total;
        } while (v != r.first);
    }
    // Needs its own pass: recalcBS compares a vertex with the offset point of the next one.
    for (PolygonData& r : rings) {
        OffsRec* v = r.first;
        do {
            recalcBS(v);
            v = v->next;
        } while (v != r.first);
    }
    // Every repair removes a vertex, clears a mark or moves one edge; a sound outline settles in a
    // few repairs per vertex. The bound only catches input that would cycle for ever.
    const long long limit = 64 * total + 1024;
    long long repairs = 0;
    for (;;) {
        OffsRec* best = nullptr;
        // Marks of 1 go before marks of 2 across the rings. The search starts afresh after each
        // repair, as a repair may change neighbouring marks or drop a ring.
        for (int want = 1; want <= 2 && !best; ++want) {
            float bestArea = FLT_MAX;
            for (PolygonData& r : rings) {
                OffsRec* v = r.first;
                do {
                    if (v->bad == want && v->area < bestArea) {
                        bestArea = v->area;
                        best = v;
                    }
                    v = v->next;
                } while (v != r.first);
            }
        }
        if (!best)
            break;
        if (++repairs > limit)
            raiseError("PolyOffsetter::offset() repair does not converge");
        repairBadPoint(best);
    }
    collapseInvalidTriangles();
}

void PolyOffsetter::recalcBS(OffsRec* v) const
{
    const OffsRec* n = v->next;
    v->small = minArea > v->area;
    if (v->small) {
        v->bad = 1;
        return;
    }
    // Tests whether the edge v to n kept its direction. On a square of side 10 from (0,0) to
    // (10,0), D = 1 gives m = (1,1), e = (8,0), c = -8: good. D = 6 gives m = (6,6), e = (-2,0), c
    // = 12: turned over.
    const V2f m = v->offsPt - v->pt;
    const V2f e = n->offsPt - v->offsPt;
    const float c = m.x * e.y - m.y * e.x;
    if (c < 0)
        v->bad = 0;
    else
        v->bad = (v->turn == 1 || n->turn == 1) ? 1 : 2;
}

void PolyOffsetter::recalcFrom(OffsRec* v, int edges) const
{
    // The passes widen because of what they read. With edges = 2, two edges change, three vertices
    // touch them, and four marks depend on those, starting at v->prev, whose test reads v's offset
    // point. Each pass needs the one before it finished. On a small ring the walk wraps and merely
    // repeats work.
    OffsRec* e = v;
    for (int k = 0; k < edges; ++k, e = e->next)
        e->recalcEdge();
    e = v;
    for (int k = 0; k <= edges; ++k, e = e->next)
        calcVertexData(e);
    e = v;
    for (int k = 0; k <= edges; ++k, e = e->next)
        e->offsPt = e->pt + e->offsVec * dist;
    e = v->prev;
    for (int k = 0; k <= edges + 1; ++k, e = e->next)
        recalcBS(e);
}

void PolyOffsetter::recalcSeg1(OffsRec* v) const { recalcFrom(v, 1); }
void PolyOffsetter::recalcSeg2(OffsRec* v) const { recalcFrom(v, 2); }
void PolyOffsetter::recalcSeg3(OffsRec* v) const { recalcFrom(v, 3); }

int PolyOffsetter::ringOfHead(const OffsRec* v) const
{
    for (int i = 0; i < rings.count(); ++i)
        if (rings[i].first == v)
            return i;
    return -1;
}

bool PolyOffsetter::wasRemoved(const OffsRec* v) const
{
    return std::find(removed.begin(), removed.end(), v) != removed.end();
}

void PolyOffsetter::unlink(OffsRec* v)
{
    // Looked up before relinking, since a ring whose head goes must get a new head or leave rings.
    const int ri = ringOfHead(v);
    removed.push_back(v);
    if (v->next == v) {
        if (ri >= 0)
            rings.removeAt(ri);
        return;
    }
    v->prev->next = v->next;
    v->next->prev = v->prev;
    if (ri >= 0)
        rings[ri].first = v->next;
}

void PolyOffsetter::removePoint(OffsRec* v)
{
    removed.clear();
    // Removing a vertex whose neighbours coincide removes the predecessor too, and so on: a loop,
    // not a recursion, bounded by the ring's size.
    for (;;) {
        const bool alone = v->next == v;
        OffsRec* p = v->prev;
        OffsRec* n = v->next;
        unlink(v);
        if (alone)
            return;
        // Coinciding neighbours merge (a ring left with one vertex is its own neighbour).
        if (p->pt == n->pt) {
            v = p;
            continue;
        }
        recalcSeg1(p);
        return;
    }
}

void PolyOffsetter::moveSeg(OffsRec* r, const V2f& a1, const V2f& a2)
{
    removed.clear();
    OffsRec* p = r->prev;
    OffsRec* n = r->next;
    OffsRec* nn = n->next;
    const bool nearP = (a1 - p->pt).len() < eps;
    const bool nearNN = (a2 - nn->pt).len() < eps;
    if (nearP && nearNN) {
        unlink(r);
        unlink(n);
    } else if (nearP || nearNN) {
        // Either way one vertex is left of the edge: r stays and takes whichever end did not merge
        // with its neighbour.
        unlink(n);
        if (!wasRemoved(r))
            r->pt = nearP ? a2 : a1;
    } else {
        r->pt = a1;
        n->pt = a2;
        recalcSeg3(p);
        return;
    }
    // On a ring of two vertices p is n itself and may be gone.
    if (!wasRemoved(p))
        recalcSeg2(p);
    else if (!wasRemoved(r))
        recalcSeg2(r);
}

void PolyOffsetter::movePoint(OffsRec* r, const V2f& x)
{
    if ((x - r->prev->pt).len() < eps || (x - r->next->pt).len() < eps) {
        removePoint(r);
        return;
    }
    r->pt = x;
    recalcSeg2(r->prev);
}

bool PolyOffsetter::findOffsetVectorIntersection(OffsRec* v)
{
    const Seg2f probe(v->pt, v->offsPt);
    for (OffsRec* u = v->next; u != v->prev && u != v; u = u->next)
        if (intersectSegs_falseParallel_prec(probe, Seg2f(u->pt, u->next->pt)))
            return true;
    return false;
}

void PolyOffsetter::repairBadPoint(OffsRec* r)
{
    OffsRec* n = r->next;
    OffsRec* p = r->prev;
    OffsRec* nn = n->next;
    OffsRec* nnn = nn->next;
    OffsRec* pp = p->prev;
    if (n->next == r) {
        // One or two vertices left: whatever the rule below picks, the ring collapses.
        removePoint(r);
        return;
    }
    // The smaller of the two areas goes, so when just one vertex is small it is that one; a tie
    // removes r.
    if (r->small || n->small) {
        removePoint(n->area >= r->area ? r : n);
        return;
    }
    const int k = (r->turn == 1 ? 1 : 0) + (n->turn == 1 ? 2 : 0);
    if (k == 3) {
        r->bad = 0;
        return;
    }
    if (k == 1 || k == 2) {
        // One end turns right. The edge beyond that end is extended across the bad edge until it
        // meets the edge on the other side, and the meeting point replaces r and n. By the
        // triangle inequality the two added lengths are reach enough.
        Seg2f probe, target;
        if (k == 1) {
            probe = Seg2f(r->pt, r->pt + p->dir * (r->len + n->len));
            target = Seg2f(n->pt, nn->pt);
        } else {
            probe = Seg2f(n->pt, n->pt - n->dir * (r->len + p->len));
            target = Seg2f(p->pt, r->pt);
        }
        V2f x;
        if (!intersectSegs_noParallel_prec(probe, target, x)) {
            r->bad = 0;
            return;
        }
        removePoint(n);
        if (wasRemoved(r))
            return;
        if ((r->prev->pt - x).len() < eps || (r->next->pt - x).len() < eps) {
            removePoint(r);
            return;
        }
        r->pt = x;
        recalcSeg2(r);
        return;
    }
    const V2f nv(-r->dir.y, r->dir.x);
    // Both ends turn left or run straight: the edge moves inwards by h, at most as far as the
    // nearer of p and nn. At that height moveSeg merges the two points.
    float h = std::min(nv.dot(p->pt - r->pt), nv.dot(nn->pt - r->pt));
    if (p->dir.x * n->dir.y - p->dir.y * n->dir.x >= 0.001f) {
        const Seg2f moved(r->pt + nv, n->pt + nv);
        const V2f x1 = intersectLines_noParallel_prec(moved, Seg2f(r->pt, p->pt));
        const V2f x2 = intersectLines_noParallel_prec(moved, Seg2f(n->pt, nn->pt));
        const float dl = (r->offsPt - n->offsPt).len();
        if (eps >= dl) {
            removePoint(r);
            return;
        }
        // The neighbours spread apart, so moving inwards lengthens the edge. w1 is its length
        // after a shift of 1. With r->len 2, w1 4 and an overlap dl of 2, h is 1.01 and the edge
        // grows by 2.02, just over the overlap.
        const float w1 = (x1 - x2).len();
        if (w1 / r->len < 100)
            h = std::min(h, 1.01f * dl / (w1 - r->len));
    }
    if (nn->turn != 1 && h > nv.dot(nnn->pt - r->pt)) {
        removePoint(r);
        return;
    }
    if (p->turn != 1 && h > nv.dot(pp->pt - r->pt)) {
        removePoint(r);
        return;
    }
    const V2f q1 = r->pt + nv * h;
    const Seg2f line(q1, q1 + r->dir);
    const V2f x1 = intersectLines_noParallel_prec(line, Seg2f(p->pt, r->pt));
    const V2f x2 = intersectLines_noParallel_prec(line, Seg2f(n->pt, nn->pt));
    moveSeg(r, x1, x2);
}

void PolyOffsetter::collapseInvalidTriangles()
{
    for (PolygonData& r : rings) {
        OffsRec* h = r.first;
        // Three steps return to the head in a ring of one vertex too; the last test excludes that.
        if (h && h->bad != 0 && h->next->next->next == h && h->next != h) {
            OffsRec* nx = h->next;
            h->prev->next = nx;
            nx->prev = h->prev;
            r.first = nx;
        }
    }
}
