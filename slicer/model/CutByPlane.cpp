#include "slicer/model/CutByPlane.h"

#include "slicer/model/Capping.h"
#include "slicer/model/Obj.h"

#include <cmath>
#include <exception>
#include <limits>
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
    std::vector<TEdgeLoop> loopsA, loopsB;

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

    // The A-side node of a crossing: the A end itself when the point is exactly its position. A point
    // equal to the B end's position gets a fresh node, so that the halves never share a node.
    TNode* intersectionNode(const Crossing& c) { return c.p == *aEnd(c)->pos ? aEnd(c) : newNode(c.p); }

    void add(TTopology& half, TNode* a, TNode* b, TNode* c)
    {
        // A rebuilt piece that the half cannot take would leave a hole that no cap closes.
        if (!half.addTri(a, b, c, false, false, false))
            topologyFail("A rebuilt triangle does not fit its half");
    }

    void classify(const TarnPlaneT<float>& plane, CrossingMap& crossings, std::vector<ptrPairKey>& border);
    std::vector<std::vector<Crossing>> traceContours(CrossingMap& crossings, std::vector<ptrPairKey>& border);
    void rebuild(const std::vector<Crossing>& c);
    static void finishCapList(TTopology& half, TEdgeLoop& list);
    void assemble();
    void scrub();
};

void CutJob::classify(const TarnPlaneT<float>& plane, CrossingMap& crossings, std::vector<ptrPairKey>& border)
{
    const V3f n = plane.normal();
    const float d = plane.d;
    crossings.reserve(topo.edges.size() / 8 + 16);
    // Each half gets up to the whole mesh; growing the hash tables step by step costs more than
    // the classification itself.
    for (TTopology* half : {A, B}) {
        half->edges.reserve(topo.edges.size());
        half->nodes.reserve(topo.nodes.size());
        half->tris.reserve(topo.tris.size());
    }
    for (const auto& entry : topo.edges) {
        TEdge* e = entry.second;
        if (!e)
            continue;
        const V3f& P0 = *e->N0->pos;
        const V3f& P1 = *e->N1->pos;
        const float u = n.dot(P1 - P0);
        float t;
        bool parallelOnA = false;
        if (std::fabs(u) < 1e-6f) {
            // n.P0 - d: the signed distance scaled by |n|. (P0 - d n).n, which equals it for a unit
            // normal, would put on-plane edges on the wrong side for any other length.
            const float s = n.dot(P0) - d;
            parallelOnA = s > 0 || std::fabs(s) < 1e-6f;
            t = -std::numeric_limits<float>::max();
        } else {
            t = (d - n.dot(P0)) / u;
            if (std::fabs(t) < 1e-6f && u > 0)
                t -= 0.001f;
            if (std::fabs(t - 1) < 1e-6f && u <= 0)
                t += 0.001f;
        }
        TTopology* whole = nullptr;
        if (t < 0) {
            const bool onA = std::fabs(u) < 1e-6f ? parallelOnA : u > 0;
            whole = onA ? A : B;
        } else if (t > 1) {
            whole = u > 0 ? B : A;
        } else if (t != t) {
            topologyFail("Edge cannot be classified"); // non-finite coordinates
        }
        if (whole) {
            whole->edges.emplace(entry.first, e);
            whole->nodes.insert(e->N0);
            whole->nodes.insert(e->N1);
            continue;
        }
        Crossing c;
        c.edge = e;
        c.p = P0 + (P1 - P0) * t;
        c.side = u > 0 ? 1 : 0;
        crossings.emplace(entry.first, c);
        crossedEdges.push_back(e);
        if ((c.side == 0 && !e->T0) || (c.side == 1 && !e->T1))
            border.push_back(entry.first);
        A->nodes.insert(aEnd(c));
        B->nodes.insert(bEnd(c));
    }
    // A node seen on both sides (rounding between its edges) would end up owned by both halves.
    const auto& small = A->nodes.size() < B->nodes.size() ? A->nodes : B->nodes;
    const auto& large = A->nodes.size() < B->nodes.size() ? B->nodes : A->nodes;
    for (TNode* node : small)
        if (large.count(node))
            topologyFail("Node on both sides of the cut");
}

std::vector<std::vector<Crossing>> CutJob::traceContours(CrossingMap& crossings, std::vector<ptrPairKey>& border)
{
    std::vector<std::vector<Crossing>> contours;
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
        std::vector<Crossing> contour;
        Crossing cur = startIt->second;
        // Each turn removes one crossing from the map, so the walk ends on any input.
        while (true) {
            crossings.erase(keyOf(cur));
            contour.push_back(cur);
            TTri* J = crossedTri(cur);
            if (!J)
                break;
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
        for (const Crossing& c : contour) {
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

void CutJob::rebuild(const std::vector<Crossing>& c)
{
    const size_t n = c.size();
    if (n < 2)
        topologyFail("Cut contour of one crossing");
    TEdgeLoop capA, capB;
    const Crossing* prev = &c[n - 1];
    TNode* prevA = intersectionNode(*prev);
    TNode* prevB = newNode(prev->p);
    TNode* const firstA = prevA;
    TNode* const firstB = prevB;
    const ptrPairKey lastKey = keyOf(c[n - 1]);
    for (const Crossing& cur : c) {
        const bool last = keyOf(cur) == lastKey || cur.p == c[n - 1].p;
        const bool same = cur.p == prev->p;
        TNode* QA = last ? firstA : same ? prevA : intersectionNode(cur);
        TNode* QB = last ? firstB : same ? prevB : newNode(cur.p);
        TNode* PA = prevA;
        TNode* PB = prevB;
        const int cp = coincidence(*prev);
        const int cc = coincidence(cur);
        if (aEnd(*prev) == aEnd(cur)) {
            TNode* tip = aEnd(cur);
            TNode* pb = bEnd(*prev);
            TNode* qb = bEnd(cur);
            if (same || (cp == 1 && cc == 1)) {
                add(*B, pb, PB, qb);
            } else {
                if (!(cp == 1 || cc == 1))
                    add(*A, PA, tip, QA);
                capA.push_back(A->findEdge(PA, QA));
                if (cp != 2)
                    add(*B, pb, PB, qb);
                if (cc != 2)
                    add(*B, PB, QB, qb);
                capB.push_back(B->findEdge(PB, QB));
            }
        } else if (bEnd(*prev) == bEnd(cur)) {
            TNode* tip = bEnd(cur);
            TNode* pa = aEnd(*prev);
            TNode* qa = aEnd(cur);
            if (same || (cp == 2 && cc == 2)) {
                add(*A, PA, pa, qa);
            } else {
                if (cp != 1)
                    add(*A, PA, pa, qa);
                if (cc != 1)
                    add(*A, PA, qa, QA);
                capA.push_back(A->findEdge(PA, QA));
                if (!(cp == 2 || cc == 2))
                    add(*B, PB, QB, tip);
                capB.push_back(B->findEdge(PB, QB));
            }
        } else if (PA != firstA) {
            topologyFail("Cut contour pair shares no end");
        }
        prev = &cur;
        prevA = QA;
        prevB = QB;
    }
    std::reverse(capA.begin(), capA.end());
    finishCapList(*A, capA);
    finishCapList(*B, capB);
    loopsA.push_back(std::move(capA));
    loopsB.push_back(std::move(capB));
}

void CutJob::finishCapList(TTopology& half, TEdgeLoop& list)
{
    const int n = int(list.size());
    for (int i = 0; i < n; ++i) {
        if (list[size_t(i)])
            continue;
        const TEdge* before = list[size_t((i - 1 + n) % n)];
        const TEdge* after = list[size_t((i + 1) % n)];
        if (before && after)
            list[size_t(i)] = half.findEdge(before->loopEnd(), after->loopStart());
    }
    for (const TEdge* e : list)
        if (!e)
            topologyFail("Cut contour has a gap");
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
        const std::vector<std::vector<Crossing>> contours = job.traceContours(crossings, border);
        for (const std::vector<Crossing>& c : contours)
            job.rebuild(c);
        job.assemble();

        CapReport repA, repB;
        const bool closedA = capLoops(job.A, job.loopsA, AfmConstNormal, normalizedOrZero(-plane.normal()), &repA);
        const bool closedB = capLoops(job.B, job.loopsB, AfmConstNormal, plane.normal(), &repB);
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
