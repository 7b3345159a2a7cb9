#include "slicer/model/CutByPlane.h"

#include "slicer/model/Capping.h"
#include "slicer/model/Obj.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>

namespace {

using Crossing = TEdgeIntersection;
using CrossingMap = std::unordered_map<ptrPairKey, Crossing, ptrPairKeyHash>;

TNode* aEnd(const Crossing& c) { return c.side == 1 ? c.edge->N1 : c.edge->N0; }
TNode* bEnd(const Crossing& c) { return c.side == 1 ? c.edge->N0 : c.edge->N1; }
ptrPairKey keyOf(const Crossing& c) { return ptrPairKey(c.edge->N0, c.edge->N1); }

// 1: the point is exactly the A end's position, 2: the B end's, 0: neither.
int coincidence(const Crossing& c)
{
    if (c.p == *aEnd(c)->pos)
        return 1;
    if (c.p == *bEnd(c)->pos)
        return 2;
    return 0;
}

// The triangle that runs the crossed edge from its B end to its A end.
TTri* crossedTri(const Crossing& c) { return c.side == 0 ? c.edge->T1 : c.edge->T0; }

// The crossings of one cut contour in walking order; open when the walk ran into a border of the mesh.
struct Contour
{
    std::vector<Crossing> crossings;
    bool open = false;
};

using NodePairs = std::vector<std::pair<TNode*, TNode*>>;

// The working state of one cut. Until the halves are attached, A and B only list objects that the
// topology owns (plus the nodes, edges and triangles made for the rebuilt pieces); `scrub` frees
// every object exactly once whatever stage a failure interrupted.
struct CutJob
{
    TTopology& topo;
    TTopology* A = new TTopology;
    TTopology* B = new TTopology;
    std::vector<TNode*> newNodes;
    std::vector<TEdge*> crossedEdges;
    std::unordered_set<TTri*> removedTris; // taken out of the topology, not yet deleted
    std::unordered_map<TNode*, TNode*> copyInB; // B's node for an A node that lies in the plane
    NodePairs capPairsA, capPairsB; // node pairs along the cut face's borders
    float hairline = 0; // the width of an opening of the mesh that rounding leaves (mm)
    V3f normal; // the plane's, as given
    float distanceToPlane = 0; // of a node that lies in the plane, at most (scaled by |normal|)
    float distance(const V3f& p, const TarnPlaneT<float>& plane) const { return normal.dot(p) - plane.d; }
    std::vector<TNodeCycle> cyclesA, cyclesB;

    explicit CutJob(TTopology& t)
        : topo(t)
    {
    }
    ~CutJob()
    {
        // A half attached as a child belongs to the topology; any other is the job's to free.
        if (A && !topo.children.contains(A))
            delete A;
        if (B && !topo.children.contains(B))
            delete B;
    }

    TNode* newNode(const V3f& p)
    {
        newNodes.reserve(newNodes.size() + 1);
        auto* n = new TNode(p);
        newNodes.push_back(n);
        return n;
    }

    void add(TTopology& half, TNode* a, TNode* b, TNode* c)
    {
        // A rebuilt piece that the half cannot take would leave a hole that no cap closes.
        if (!half.addTri(a, b, c, false, false, false))
            topologyFail("A rebuilt triangle does not fit its half");
    }

    void classify(const TarnPlaneT<float>& plane, CrossingMap& crossings, std::vector<ptrPairKey>& border);
    std::vector<Contour> traceContours(CrossingMap& crossings, std::vector<ptrPairKey>& border);
    void rebuild(const Contour& contour);
    void dropFacesOnThePlaneFacingB(const TarnPlaneT<float>& plane);
    void rebuildPiece(const Crossing& prev, const Crossing& cur, TNode* PA, TNode* PB, TNode* QA, TNode* QB);
    std::vector<TNodeCycle> borderCycles(const TTopology& half, const NodePairs& pairs, const V3f& capNormal) const;
    void assemble();
    void scrub();
};

void CutJob::classify(const TarnPlaneT<float>& plane, CrossingMap& crossings, std::vector<ptrPairKey>& border)
{
    // n.p - d: the signed distance scaled by |n|, computed once per node, so that every edge of a node
    // sees it on the same side.
    normal = plane.normal();
    auto distance = [&](const V3f& p) { return this->distance(p, plane); };
    // A vertex meant to lie in the plane (a meridian of a sphere, a vertex of every slice of an extrusion)
    // misses it by the rounding of its coordinates and of d, a few float steps of the largest coordinate.
    // Such a vertex counts as lying in it: it belongs to A, and the edges from it to B are crossed exactly
    // at it, so that no sliver thinner than the rounding is cut off beside it.
    float extent = 1;
    for (const TNode* node : topo.nodes)
        extent = std::max({extent, std::fabs(node->pos->x), std::fabs(node->pos->y), std::fabs(node->pos->z)});
    hairline = extent * 1e-6f;
    distanceToPlane = normal.len() * hairline;
    const float onPlane = distanceToPlane;
    crossings.reserve(topo.edges.size() / 8 + 16);
    // Each half gets up to the whole mesh; growing the hash tables step by step costs more than
    // the classification itself.
    for (TTopology* half : {A, B}) {
        half->edges.reserve(topo.edges.size());
        half->nodes.reserve(topo.nodes.size());
        half->tris.reserve(topo.tris.size());
    }
    for (TNode* node : topo.nodes) {
        const float s = distance(*node->pos);
        if (!std::isfinite(s))
            topologyFail("A vertex of the mesh is not a finite point");
        (s >= -onPlane ? A : B)->nodes.insert(node);
    }
    for (const auto& entry : topo.edges) {
        TEdge* e = entry.second;
        if (!e)
            continue;
        const bool onA0 = A->nodes.count(e->N0) != 0;
        const bool onA1 = A->nodes.count(e->N1) != 0;
        if (onA0 == onA1) {
            (onA0 ? A : B)->edges.emplace(entry.first, e);
            continue;
        }
        Crossing c;
        c.edge = e;
        c.side = onA1 ? 1 : 0;
        const V3f& PA = *aEnd(c)->pos;
        const V3f& PB = *bEnd(c)->pos;
        const float sA = distance(PA);
        if (sA <= onPlane) {
            c.p = PA;
        } else {
            const float t = sA / (sA - distance(PB));
            c.p = PA + (PB - PA) * std::min(1.0f, std::max(0.0f, t));
        }
        crossings.emplace(entry.first, c);
        crossedEdges.push_back(e);
        if ((c.side == 0 && !e->T0) || (c.side == 1 && !e->T1))
            border.push_back(entry.first);
    }
}

std::vector<Contour> CutJob::traceContours(CrossingMap& crossings, std::vector<ptrPairKey>& border)
{
    std::vector<Contour> contours;
    size_t nextBorder = 0;
    while (!crossings.empty()) {
        // Open contours must start at their border crossing; a border crossing already used as
        // the end of another contour is passed over.
        auto startIt = crossings.end();
        while (nextBorder < border.size() && startIt == crossings.end())
            startIt = crossings.find(border[nextBorder++]);
        if (startIt == crossings.end())
            startIt = crossings.begin();
        const ptrPairKey startKey = startIt->first;
        Contour contour;
        Crossing cur = startIt->second;
        // Each turn removes one crossing from the map, so the walk ends on any input.
        while (true) {
            crossings.erase(keyOf(cur));
            contour.crossings.push_back(cur);
            TTri* J = crossedTri(cur);
            if (!J) {
                contour.open = true;
                break;
            }
            if (!topo.tris.erase(J))
                topologyFail("Crossed triangle met twice");
            removedTris.insert(J);
            J->unlink();
            const TEdge* e = cur.edge;
            const ptrPairKey k1 = J->nextEdgeKey(e->N0, e->N1);
            auto it = crossings.find(k1);
            if (it == crossings.end()) {
                const ptrPairKey k2 = J->prevEdgeKey(e->N0, e->N1);
                it = crossings.find(k2);
                if (it == crossings.end()) {
                    if (k1 == startKey || k2 == startKey)
                        break;
                    topologyFail("Tri with only 1 intersection???");
                }
            }
            cur = it->second;
        }
        for (const Crossing& c : contour.crossings) {
            TTri* J = crossedTri(c);
            if (!J)
                continue;
            topo.detachTriFromEdges(J);
            removedTris.erase(J);
            delete J;
        }
        contours.push_back(std::move(contour));
    }
    for (TTri* t : topo.tris)
        (A->nodes.count(t->N[0]) ? A : B)->tris.insert(t);
    topo.tris.clear();
    return contours;
}

void CutJob::rebuild(const Contour& contour)
{
    const std::vector<Crossing>& c = contour.crossings;
    const size_t n = c.size();
    if (n < 2)
        topologyFail("Cut contour of one crossing");
    // The nodes of each crossing. One point gets one A node and one B node along a run of crossings
    // there; a vertex in the plane is its own A node and has one B copy however often the cut passes
    // it, so that the pieces and the cap borders meet in shared nodes. A run that wraps from the end of
    // a closed contour to its start is numbered from its beginning.
    std::vector<TNode*> nodeA(n), nodeB(n);
    size_t first = 0;
    if (!contour.open)
        while (first < n && c[first].p == c[(first + n - 1) % n].p)
            ++first;
    if (first == n)
        first = 0; // the whole contour at one point: the plane touches the mesh at a vertex
    for (size_t i = 0; i < n; ++i) {
        const size_t k = (first + i) % n;
        const size_t before = (k + n - 1) % n;
        const Crossing& cur = c[k];
        const int code = coincidence(cur);
        if (code == 1) {
            TNode*& copy = copyInB[aEnd(cur)];
            if (!copy)
                copy = newNode(cur.p);
            nodeA[k] = aEnd(cur);
            nodeB[k] = copy;
        } else if (i > 0 && cur.p == c[before].p) {
            nodeA[k] = nodeA[before];
            nodeB[k] = nodeB[before];
        } else {
            // A point exactly at the B end: B keeps that node, A gets its own, so that the halves never
            // share a node.
            nodeA[k] = newNode(cur.p);
            nodeB[k] = code == 2 ? bEnd(cur) : newNode(cur.p);
        }
    }
    // Consecutive crossings lie on two edges of one deleted triangle; the last and the first of an
    // open contour lie on the mesh's border and share none.
    const size_t pieces = contour.open ? n - 1 : n;
    for (size_t i = 0; i < pieces; ++i) {
        const size_t p = contour.open ? i : (i + n - 1) % n;
        const size_t q = contour.open ? i + 1 : i;
        rebuildPiece(c[p], c[q], nodeA[p], nodeB[p], nodeA[q], nodeB[q]);
    }
}

// The deleted triangle between two consecutive crossings, rebuilt on both sides in its own
// counter-clockwise order: the tip alone on one side, the quadrilateral on the other split along the
// diagonal from the first cut node to the far corner. A crossing exactly at a corner makes no piece of
// zero area: the coincidence codes suppress exactly those.
void CutJob::rebuildPiece(const Crossing& prev, const Crossing& cur, TNode* PA, TNode* PB, TNode* QA, TNode* QB)
{
    const bool same = cur.p == prev.p;
    const int cp = coincidence(prev);
    const int cc = coincidence(cur);
    if (aEnd(prev) == aEnd(cur)) {
        TNode* tip = aEnd(cur);
        TNode* pb = bEnd(prev);
        TNode* qb = bEnd(cur);
        if (same || (cp == 1 && cc == 1)) {
            add(*B, pb, PB, qb);
            return;
        }
        if (!(cp == 1 || cc == 1))
            add(*A, PA, tip, QA);
        if (cp != 2)
            add(*B, pb, PB, qb);
        if (cc != 2)
            add(*B, PB, QB, qb);
    } else if (bEnd(prev) == bEnd(cur)) {
        TNode* tip = bEnd(cur);
        TNode* pa = aEnd(prev);
        TNode* qa = aEnd(cur);
        if (same || (cp == 2 && cc == 2)) {
            add(*A, PA, pa, qa);
            return;
        }
        if (cp != 1)
            add(*A, PA, pa, qa);
        if (cc != 1)
            add(*A, PA, qa, QA);
        if (!(cp == 2 || cc == 2))
            add(*B, PB, QB, tip);
    } else {
        topologyFail("Cut contour pair shares no end");
    }
    // A's pieces run the cut from QA to PA, B's from PB to QB.
    capPairsA.emplace_back(QA, PA);
    capPairsB.emplace_back(PB, QB);
}

// A face of A that lies in the plane and faces B is the top of B's material, flush with the cut (the
// step of a staircase cut at a tread): B's cap makes it again, and A keeps no zero-thick flap there. Its
// edges go to A's cap borders the way a face beside them runs them; where it touched A's other faces,
// they now end at the cut, and where it met the cut's own pieces, the two passes cancel.
void CutJob::dropFacesOnThePlaneFacingB(const TarnPlaneT<float>& plane)
{
    std::vector<TTri*> flush;
    for (TTri* t : A->tris) {
        bool inPlane = true;
        for (const TNode* corner : t->N)
            inPlane = inPlane && std::fabs(distance(*corner->pos, plane)) <= distanceToPlane;
        if (inPlane && (*t->N[1]->pos - *t->N[0]->pos).cross(*t->N[2]->pos - *t->N[0]->pos).dot(normal) > 0)
            flush.push_back(t);
    }
    for (TTri* t : flush) {
        A->tris.erase(t);
        A->detachTriFromEdges(t);
        t->unlink();
        for (int i = 0; i < 3; ++i)
            capPairsA.emplace_back(t->N[(i + 1) % 3], t->N[i]);
        delete t;
    }
}

// The borders of one half's cut face as closed node cycles for the capping. A border runs the way the
// half's piece beside it runs it (the pairs come in that direction). An edge along the cut with pieces on
// both of its sides on this half, or with none on either (the mesh touches the plane there from the other
// side, so the cut passes it both ways), bounds nothing. An edge with no piece that the cut passes one way
// only lies on an opening of the mesh: the cap still reaches it.
//
// Where several borders meet at a node (a vertex where the mesh touches the plane, or the face pinches),
// a cycle goes on along the border that turns tightest into the face, so that each cycle bounds one
// region without crossing another. Where a chain stops at an opening of the mesh narrower than rounding
// (the slits that a pole of separate points or an unwelded seam leaves), it goes on from the border that
// starts nearest, within the hairline: the cap closes over the slit, and the mesh's own slit stays as it
// was. A chain that stops at a wider opening is not capped.
std::vector<TNodeCycle> CutJob::borderCycles(const TTopology& half, const NodePairs& pairs, const V3f& capNormal) const
{
    std::unordered_map<ptrPairKey, int, ptrPairKeyHash> passes; // +1 for each pass low -> high, -1 high -> low
    for (const auto& pair : pairs)
        passes[ptrPairKey(pair.first, pair.second)] += quintptr(pair.first) < quintptr(pair.second) ? 1 : -1;
    NodePairs borders;
    std::unordered_map<const TNode*, std::vector<size_t>> leaving;
    for (const auto& pair : pairs) {
        auto it = passes.find(ptrPairKey(pair.first, pair.second));
        if (it == passes.end())
            continue; // taken already
        const TEdge* e = half.findEdge(pair.first, pair.second);
        const int triangles = e ? int(e->T0 != nullptr) + int(e->T1 != nullptr) : 0;
        const bool border = triangles == 1 || (triangles == 0 && it->second != 0);
        passes.erase(it);
        if (!border)
            continue;
        leaving[pair.first].push_back(borders.size());
        borders.push_back(pair);
    }

    // Border starts by cells of the hairline's size, made when a chain first stops.
    std::unordered_map<quint64, std::vector<size_t>> cells;
    auto cellKey = [&](const V3f& p, int dx, int dy, int dz) {
        const auto at = [&](float v, int d) { return quint64(qint64(std::floor(v / hairline)) + d); };
        return at(p.x, dx) * 0x9E3779B97F4A7C15ull ^ at(p.y, dy) * 0xC2B2AE3D27D4EB4Full ^ at(p.z, dz);
    };
    auto nearestStart = [&](const TNode* end, const std::vector<char>& used, size_t start) {
        if (cells.empty())
            for (size_t b = 0; b < borders.size(); ++b)
                cells[cellKey(*borders[b].first->pos, 0, 0, 0)].push_back(b);
        size_t best = borders.size();
        float bestDistance = hairline * hairline;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dz = -1; dz <= 1; ++dz) {
                    auto it = cells.find(cellKey(*end->pos, dx, dy, dz));
                    if (it == cells.end())
                        continue;
                    for (size_t b : it->second) {
                        const float d = (*borders[b].first->pos - *end->pos).len2();
                        if ((!used[b] || b == start) && d <= bestDistance) {
                            best = b;
                            bestDistance = d;
                        }
                    }
                }
        return best;
    };

    std::vector<char> used(borders.size(), 0);
    std::vector<TNodeCycle> cycles;
    for (size_t start = 0; start < borders.size(); ++start) {
        if (used[start])
            continue;
        used[start] = 1;
        TNodeCycle cycle {borders[start].first};
        TNode* from = borders[start].first;
        TNode* at = borders[start].second;
        bool closed = false;
        while (true) {
            size_t next = borders.size();
            float tightest = 0;
            for (size_t b : leaving[at]) {
                if (used[b] && b != start)
                    continue;
                AfmFrontNode corner;
                corner.node = at;
                corner.prev = from;
                corner.next = borders[b].second;
                corner.constNormal = capNormal;
                updateFrontNode(corner);
                const float angle = corner.angle > 0 ? corner.angle : 7.0f; // coincident points last
                if (next == borders.size() || angle < tightest) {
                    next = b;
                    tightest = angle;
                }
            }
            if (next == borders.size()) {
                // Across a slit: the next turn leaves from the border found, still seen from the node
                // before the slit.
                next = nearestStart(at, used, start);
                if (next == borders.size())
                    break;
                cycle.push_back(at);
                at = borders[next].first;
                continue;
            }
            if (next == start) {
                closed = true;
                break;
            }
            used[next] = 1;
            cycle.push_back(at);
            from = at;
            at = borders[next].second;
        }
        if (closed && cycle.size() >= 3)
            cycles.push_back(std::move(cycle));
    }
    return cycles;
}

void CutJob::assemble()
{
    // Everything the topology held now belongs to a half or is freed here.
    for (TNode* node : topo.nodes)
        if (!A->nodes.count(node) && !B->nodes.count(node))
            delete node;
    for (TNode* node : newNodes)
        if (!A->nodes.count(node) && !B->nodes.count(node))
            delete node;
    newNodes.clear();
    for (TEdge* e : crossedEdges)
        delete e;
    crossedEdges.clear();
    topo.nodes.clear();
    topo.edges.clear();
    topo.tris.clear();
    if (!A->tris.empty())
        topo.attachChild(A);
    if (!B->tris.empty())
        topo.attachChild(B);
}

void CutJob::scrub()
{
    std::unordered_set<TNode*> nodes;
    std::unordered_set<TEdge*> edges;
    std::unordered_set<TTri*> tris;
    std::vector<TTopology*> parts = {&topo};
    for (TTopology* t : {A, B})
        if (t)
            parts.push_back(t);
    for (TTopology* t : topo.children)
        if (t != A && t != B)
            parts.push_back(t);
    for (TTopology* t : parts) {
        nodes.insert(t->nodes.begin(), t->nodes.end());
        nodes.insert(t->looseNodes.begin(), t->looseNodes.end());
        for (auto& e : t->edges)
            if (e.second)
                edges.insert(e.second);
        tris.insert(t->tris.begin(), t->tris.end());
        tris.insert(t->rejectedTris.begin(), t->rejectedTris.end());
        t->nodes.clear();
        t->looseNodes.clear();
        t->edges.clear();
        t->tris.clear();
        t->rejectedTris.clear();
    }
    nodes.insert(newNodes.begin(), newNodes.end());
    edges.insert(crossedEdges.begin(), crossedEdges.end());
    tris.insert(removedTris.begin(), removedTris.end());
    newNodes.clear();
    crossedEdges.clear();
    removedTris.clear();
    for (TTri* t : tris)
        delete t;
    for (TEdge* e : edges)
        delete e;
    for (TNode* n : nodes)
        delete n;
    // The halves are empty now; the job frees them whether they were attached or not.
    for (TTopology* t : topo.children)
        if (t != A && t != B)
            delete t;
    topo.children.clear();
}

} // namespace

template <typename S, typename P> bool TarnTopologyT<S, P>::cut(const TarnPlaneT<S>& plane)
{
    CutJob job(*this);
    try {
        CrossingMap crossings;
        std::vector<ptrPairKey> border;
        job.classify(plane, crossings, border);
        const std::vector<Contour> contours = job.traceContours(crossings, border);
        for (const Contour& c : contours)
            job.rebuild(c);
        job.dropFacesOnThePlaneFacingB(plane);
        const V3f capNormalA = normalizedOrZero(-plane.normal());
        const V3f capNormalB = plane.normal();
        job.cyclesA = job.borderCycles(*job.A, job.capPairsA, capNormalA);
        job.cyclesB = job.borderCycles(*job.B, job.capPairsB, capNormalB);
        job.assemble();

        CapReport repA, repB;
        const bool closedA = capCycles(job.A, job.cyclesA, AfmConstNormal, capNormalA, &repA);
        const bool closedB = capCycles(job.B, job.cyclesB, AfmConstNormal, capNormalB, &repB);
        const float volA = job.A->volume();
        const float volB = job.B->volume();
        TTopology* keep = nullptr;
        if (volA < 0.01f && volB >= 0.01f)
            keep = job.B;
        else if (volB < 0.01f && volA >= 0.01f)
            keep = job.A;
        // Only a half that is kept must be closed: a flat sliver (a plane through a face of the
        // mesh) may fail to take a cap that doubles its face, and it is dropped anyway.
        const bool needA = keep ? keep == job.A : volA >= 0.01f;
        const bool needB = keep ? keep == job.B : volB >= 0.01f;
        if ((needA && !closedA) || (needB && !closedB))
            topologyFail("The cut face could not be closed");
        if (keep || (volA < 0.01f && volB < 0.01f)) {
            children.clear();
            if (keep)
                takeContents(*keep);
            delete job.A;
            delete job.B;
            job.A = job.B = nullptr;
        }
        return !nodes.empty();
    } catch (...) {
        job.scrub();
        throw;
    }
}

template bool TarnTopologyT<float, V3f>::cut(const TarnPlaneT<float>&);

QList<Faces> cutMeshByPlane(const Faces& mesh, const M44f& matrix, const TarnPlaneT<float>& plane, QString* error)
{
    auto ownMesh = [&]() {
        TTopology t;
        t.buildFromFaces(&mesh, matrix);
        return t.toFacesList();
    };
    QString failure;
    try {
        TTopology topology;
        topology.buildFromFaces(&mesh, matrix);
        const bool kept = topology.cut(plane);
        if (!kept && topology.children.isEmpty())
            return ownMesh(); // both halves too small
        return topology.toFacesList();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const QString& s) {
        failure = s;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("Unknown failure while cutting");
    }
    if (error)
        *error = failure;
    return ownMesh();
}

QList<Faces> Obj::cutByPlane(const TarnPlaneT<float>& plane, QString* error) const
{
    return cutMeshByPlane(*faces, matrix, plane, error);
}
