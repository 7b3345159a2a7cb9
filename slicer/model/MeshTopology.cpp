/*
 * Turns a triangle soup into linked nodes, edges and triangles, and back again. buildFromFaces
 * merges corners at equal positions into one node, addTri makes the triangle, and attachTri hangs
 * it on its edges and links it with its neighbours. An edge takes at most two triangles, one per
 * direction; a triangle that would break this is kept apart in rejectedTris. A topology owns its
 * parts through raw pointers, so clear and takeContents decide who deletes them. Inconsistent
 * links raise a QString through topologyFail.
 */
#include "slicer/model/MeshTopology.h"

#include "slicer/model/Faces.h"

#include <algorithm>
#include <cmath>

// Must not return: edgeIndexOf has no value to give after calling it.
void topologyFail(const char* text) { throw QString(QLatin1String(text)); }

V3f normalizedOrZero(const V3f& v)
{
    // Written as a negation so that a NaN length gives the zero vector as well as a zero length.
    const float len = v.len();
    if (!(len > 0))
        return V3f();
    const float inv = 1.0f / len;
    // The limit is 2^-23, so a vector of length 8388608 or more also gives zero; a length so small
    // that its inverse overflows is caught by the finite check.
    if (!(inv > 1.1920929e-7f) || !std::isfinite(inv))
        return V3f();
    return v * inv;
}

// ---------------------------------------------------------------- node

template <typename S, typename P> void TarnNodeT<S, P>::removeTri(TarnTriT<S, P>* t)
{
    // The last entry fills the gap, so the order of tris changes: removing A from A, B, C leaves
    // C, B.
    auto it = std::find(tris.begin(), tris.end(), t);
    if (it == tris.end())
        topologyFail("This node does not contains the triangle");
    *it = tris.back();
    tris.pop_back();
}

template <typename S, typename P> std::vector<TarnNodeT<S, P>*> TarnNodeT<S, P>::nextNodes() const
{
    std::vector<TarnNodeT*> out;
    out.reserve(tris.size());
    for (const TarnTriT<S, P>* t : tris) {
        const int k = t->cornerIndex(this);
        if (k < 0)
            topologyFail("This tri does not contains the node");
        // Takes the corner that follows this node in each triangle. Around a closed fan this names
        // each neighbour once; in an open fan the neighbour at one end is missing.
        out.push_back(t->N[(k + 1) % 3]);
    }
    return out;
}

template <typename S, typename P> P TarnNodeT<S, P>::vertexNormal() const
{
    P sum;
    // Weighting by the corner angle keeps the result independent of how a flat area is cut: two 45
    // degree corners in one plane count as much as one of 90.
    for (const TarnTriT<S, P>* t : tris)
        sum += t->unitNormal() * t->angleAt(this);
    return normalizedOrZero(sum);
}

// ---------------------------------------------------------------- edge

template <typename S, typename P>
TarnEdgeT<S, P>::TarnEdgeT(TarnNodeT<S, P>* a, TarnNodeT<S, P>* b, TarnTriT<S, P>* t)
    : N0(a)
    , N1(b)
    , T0(t)
{
    // The triangle goes into T0 without a check of its direction, so the caller must pass a and b
    // in the order in which t runs through them.
    if (a == b)
        topologyFail("Degenerated Edge!!!");
    if (!t)
        topologyFail("Edge needs a triangle");
}

template <typename S, typename P> void TarnEdgeT<S, P>::addTri(TarnTriT<S, P>* t)
{
    const int k = t->cornerIndex(N0);
    if (k < 0)
        topologyFail("Edge does not contain this Tri");
    TarnTriT<S, P>** slot = nullptr;
    // T0 holds the triangle running from N0 to N1, T1 the one running back. For an edge A-B,
    // triangle (A, B, C) goes to T0 and (B, A, D) to T1.
    if (t->N[(k + 1) % 3] == N1)
        slot = &T0;
    else if (t->N[(k + 2) % 3] == N1)
        slot = &T1;
    else if (k == 0)
        topologyFail("Edge does not contain this Tri, only touch by e.N1-t.N[0]");
    else if (k == 1)
        topologyFail("Edge does not contain this Tri, only touch by e.N1-t.N[1]");
    else
        topologyFail("Edge does not contain this Tri, only touch by e.N1-t.N[2]");
    if (*slot)
        topologyFail("Manifold Edge");
    *slot = t;
}

template <typename S, typename P> TarnNodeT<S, P>* TarnEdgeT<S, P>::loopStart() const
{
    if (T0 && T1)
        topologyFail("Edge is not on contour");
    if (!T0 && !T1)
        topologyFail("Edge is lonely");
    // A contour edge has exactly one triangle, and its direction in that triangle decides: N0 to
    // N1 for T0, N1 to N0 for T1.
    return T0 ? N0 : N1;
}

template <typename S, typename P> TarnNodeT<S, P>* TarnEdgeT<S, P>::loopEnd() const
{
    return loopStart() == N0 ? N1 : N0;
}

// ---------------------------------------------------------------- triangle

template <typename S, typename P>
TarnTriT<S, P>::TarnTriT(TarnNodeT<S, P>* a, TarnNodeT<S, P>* b, TarnNodeT<S, P>* c)
    : N {a, b, c}
{
    // Both checks come before the triangle enters its nodes' lists, so a refused one leaves no
    // pointer behind.
    if (!a || !b || !c)
        topologyFail("Node cant't be null");
    if (a == b || b == c || c == a)
        topologyFail("Degenerated Triangle!!!");
    for (TarnNodeT<S, P>* n : N)
        n->tris.push_back(this);
}

template <typename S, typename P> int TarnTriT<S, P>::cornerIndex(const TarnNodeT<S, P>* n) const
{
    for (int i = 0; i < 3; ++i)
        if (N[i] == n)
            return i;
    return -1;
}

template <typename S, typename P> void TarnTriT<S, P>::setNeighbour(TarnTriT* other)
{
    // attachTri passes null when the far side of an edge is still empty.
    if (!other)
        return;
    if (N[0] == N[1] || N[1] == N[2] || N[2] == N[0])
        topologyFail("Degenerated Triangle!!!");
    for (int b = 0; b < 3; ++b) {
        const TarnNodeT<S, P>* s = N[b];
        const TarnNodeT<S, P>* e = N[(b + 1) % 3];
        for (int a = 0; a < 3; ++a) {
            // Neighbours with the same orientation run through their shared edge in opposite
            // directions, so the start of one is the end of the other. T[i] is the neighbour
            // across the edge from N[i] to N[i + 1].
            if (other->N[a] == e && other->N[(a + 1) % 3] == s) {
                // Linked on both sides or not at all; an existing neighbour is never replaced.
                if (!T[b] && !other->T[a]) {
                    T[b] = other;
                    other->T[a] = this;
                }
                return;
            }
        }
    }
}

template <typename S, typename P> ptrPairKey TarnTriT<S, P>::edgeKey(int i) const
{
    if (i < 0 || i > 2)
        topologyFail("indexOutOfRange");
    return ptrPairKey(N[i], N[(i + 1) % 3]);
}

namespace {

template <typename Tri, typename Node> int edgeIndexOf(const Tri* t, const Node* a, const Node* b)
{
    for (int i = 0; i < 3; ++i) {
        const Node* s = t->N[i];
        const Node* e = t->N[(i + 1) % 3];
        // Accepts the edge in either direction, so callers need not know which way this triangle
        // runs through it.
        if ((s == a && e == b) || (s == b && e == a))
            return i;
    }
    topologyFail("This tri does not contains the edge");
}

} // namespace

template <typename S, typename P>
ptrPairKey TarnTriT<S, P>::nextEdgeKey(const TarnNodeT<S, P>* a, const TarnNodeT<S, P>* b) const
{
    return edgeKey((edgeIndexOf(this, a, b) + 1) % 3);
}

template <typename S, typename P>
ptrPairKey TarnTriT<S, P>::prevEdgeKey(const TarnNodeT<S, P>* a, const TarnNodeT<S, P>* b) const
{
    // Adding 2 steps back by one without going negative: edge 0 gives 2.
    return edgeKey((edgeIndexOf(this, a, b) + 2) % 3);
}

template <typename S, typename P> void TarnTriT<S, P>::unlink()
{
    // Undoes the links to nodes and neighbours but not those from edges, which detachTriFromEdges
    // clears. The corners in N stay set, yet the nodes must still be alive here.
    for (TarnNodeT<S, P>* n : N)
        n->removeTri(this);
    for (TarnTriT* nb : T) {
        if (!nb)
            continue;
        bool found = false;
        for (TarnTriT*& back : nb->T) {
            if (back == this) {
                back = nullptr;
                found = true;
                break;
            }
        }
        if (!found)
            topologyFail("This tri does not next to the tri");
    }
    T[0] = T[1] = T[2] = nullptr;
}

template <typename S, typename P> float TarnTriT<S, P>::angleAt(const TarnNodeT<S, P>* n) const
{
    const int k = cornerIndex(n);
    if (k < 0)
        topologyFail("This tri does not contains the node");
    const P& v = *n->pos;
    const P a = *N[(k + 1) % 3]->pos - v;
    const P b = *N[(k + 2) % 3]->pos - v;
    // The angle in radians between the two sides that leave n.
    return std::acos(a.dot(b) / (a.len() * b.len()));
}

template <typename S, typename P> P TarnTriT<S, P>::unitNormal() const
{
    return normalizedOrZero((*N[1]->pos - *N[0]->pos).cross(*N[2]->pos - *N[0]->pos));
}

// ---------------------------------------------------------------- topology

template <typename S, typename P> TarnTopologyT<S, P>::~TarnTopologyT()
{
    // Child topologies are owned as well, and each deletes its own contents in turn.
    clear();
    for (TarnTopologyT* c : children)
        delete c;
}

template <typename S, typename P> void TarnTopologyT<S, P>::clear()
{
    // Triangles and edges only point at nodes; deleting them needs no node alive.
    for (Tri* t : tris)
        delete t;
    for (Tri* t : rejectedTris)
        delete t;
    for (auto& e : edges)
        delete e.second;
    for (Node* n : nodes)
        delete n;
    for (Node* n : looseNodes)
        delete n;
    tris.clear();
    rejectedTris.clear();
    edges.clear();
    nodes.clear();
    looseNodes.clear();
}

template <typename S, typename P> void TarnTopologyT<S, P>::buildFromFaces(const Faces* mesh, const M44f& m)
{
    if (!mesh)
        return;
    // A mirroring matrix, such as a scale of -1 in x, turns the triangles inside out. Swapping two
    // corners restores the outward order.
    const bool mirrored = m.determinant() < 0;
    PositionMap map;
    // A closed mesh has about half as many corners as faces and one and a half times as many
    // edges: a cube of 12 faces has 8 and 18. The map lives for this call only, so a second call
    // does not merge its corners with nodes of the first.
    map.reserve(size_t(mesh->faces.size()) / 2 + 16);
    nodes.reserve(nodes.size() + size_t(mesh->faces.size()) / 2 + 16);
    tris.reserve(tris.size() + size_t(mesh->faces.size()));
    edges.reserve(edges.size() + size_t(mesh->faces.size()) * 3 / 2 + 16);
    for (const Face& f : mesh->faces) {
        const P a = m.transformNoProj(f.p0);
        const P b = m.transformNoProj(f.p1);
        const P c = m.transformNoProj(f.p2);
        if (mirrored)
            addTriangle(map, a, c, b);
        else
            addTriangle(map, a, b, c);
    }
}

template <typename S, typename P>
bool TarnTopologyT<S, P>::addTriangle(PositionMap& map, const P& a, const P& b, const P& c)
{
    // Corners that coincide after the transform make no triangle, and nothing is created for them.
    if (a == b || b == c || c == a)
        return false;
    const P* pos[3] = {&a, &b, &c};
    Node* n[3];
    bool isNew[3];
    for (int i = 0; i < 3; ++i) {
        auto it = map.find(*pos[i]);
        isNew[i] = it == map.end();
        n[i] = isNew[i] ? new Node(*pos[i]) : it->second;
    }
    bool ok = false;
    try {
        ok = addTri(n[0], n[1], n[2], isNew[0], isNew[1], isNew[2]);
    } catch (...) {
        // addTri has already unlinked and deleted its triangle, so the new nodes are referenced by
        // nothing and still belong to this function.
        for (int i = 0; i < 3; ++i)
            if (isNew[i])
                delete n[i];
        throw;
    }
    for (int i = 0; i < 3; ++i) {
        if (!isNew[i])
            continue;
        // Only nodes of an accepted triangle enter the map. A later face at the position of a
        // loose node gets a fresh node.
        if (ok)
            map.emplace(*pos[i], n[i]);
        else
            looseNodes.insert(n[i]); // the rejected triangle still points at it
    }
    return ok;
}

template <typename S, typename P>
bool TarnTopologyT<S, P>::addTri(Node* a, Node* b, Node* c, bool newA, bool newB, bool newC)
{
    Tri* t = new Tri(a, b, c);
    bool ok = false;
    try {
        // An edge with a new end cannot exist yet, so the flags spare attachTri the lookup.
        ok = attachTri(t, newA || newB, newB || newC, newC || newA);
    } catch (...) {
        t->unlink();
        delete t;
        throw;
    }
    if (!ok) {
        // A refused triangle is kept, not deleted, and stays in the tris lists of its corner
        // nodes.
        rejectedTris.insert(t);
        return false;
    }
    nodes.insert(a);
    nodes.insert(b);
    nodes.insert(c);
    return true;
}

template <typename S, typename P> bool TarnTopologyT<S, P>::attachTri(Tri* t, bool e01New, bool e12New, bool e20New)
{
    const bool isNew[3] = {e01New, e12New, e20New};
    Edge* found[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (isNew[i] || edges.empty())
            continue;
        found[i] = findEdge(t->N[i], t->N[(i + 1) % 3]);
    }
    // Check every existing edge before anything is linked, so that a refusal changes nothing.
    for (int i = 0; i < 3; ++i) {
        const Edge* e = found[i];
        if (!e)
            continue;
        const Node* s = t->N[i];
        const Node* d = t->N[(i + 1) % 3];
        if (e->N0 == s && e->N1 == d) {
            // With (A, B, C) attached, (A, B, D) is refused because it runs from A to B again,
            // while (B, A, D) finds T1 free.
            if (e->T0)
                return false;
        } else if (e->N0 == d && e->N1 == s) {
            if (e->T1)
                return false;
        } else {
            return false;
        }
    }
    for (int i = 0; i < 3; ++i) {
        if (Edge* e = found[i]) {
            e->addTri(t);
            // Once t has its slot, the other slot holds the neighbour or null.
            t->setNeighbour(e->T0 == t ? e->T1 : e->T0);
        } else {
            addEdge(t->N[i], t->N[(i + 1) % 3], t);
        }
    }
    tris.insert(t);
    return true;
}

template <typename S, typename P> void TarnTopologyT<S, P>::addEdge(Node* a, Node* b, Tri* t)
{
    Edge* e = new Edge(a, b, t);
    // Replaces whatever pointer the key held, so the caller must know that no such edge exists.
    // The edge runs the way t does, as T0 requires.
    edges[ptrPairKey(a, b)] = e;
}

template <typename S, typename P> TarnEdgeT<S, P>* TarnTopologyT<S, P>::findEdge(const Node* a, const Node* b) const
{
    auto it = edges.find(ptrPairKey(a, b));
    return it == edges.end() ? nullptr : it->second;
}

template <typename S, typename P> void TarnTopologyT<S, P>::detachTriFromEdges(Tri* t, bool dropBareEdges)
{
    for (int i = 0; i < 3; ++i) {
        // The edges are found through the corners of t, so its N must still be unchanged.
        auto it = edges.find(t->edgeKey(i));
        Edge* e = it == edges.end() ? nullptr : it->second;
        if (e && e->T0 == t)
            e->T0 = nullptr;
        else if (e && e->T1 == t)
            e->T1 = nullptr;
        else
            topologyFail("Edge does not contain this Tri");
        // Without dropBareEdges an edge that has lost both triangles stays in the map, and
        // loopStart raises an error for it.
        if (dropBareEdges && !e->T0 && !e->T1) {
            edges.erase(it);
            delete e;
        }
    }
}

template <typename S, typename P> float TarnTopologyT<S, P>::volume()
{
    // With no nodes the previous bbox is left as it was; otherwise the loop below renews it as a
    // side effect.
    if (nodes.empty())
        return 0;
    auto it = nodes.begin();
    P lo = *(*it)->pos;
    P hi = lo;
    for (const Node* n : nodes) {
        const P& p = *n->pos;
        lo = P(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = P(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    bbox = TarnAABBox3(lo, hi);
    // Measuring from the centre of the box keeps the products small, which limits float rounding
    // for a model far from the origin.
    const P c = (lo + hi) * S(0.5);
    double sum = 0;
    for (const Tri* t : tris) {
        const P a = *t->N[0]->pos - c;
        const P b = *t->N[1]->pos - c;
        const P d = *t->N[2]->pos - c;
        // Signed volume of the tetrahedron between the centre and the triangle, positive when it
        // faces outwards. Each of the 12 triangles of a unit cube gives 1/12, together 1.
        sum += double(a.dot(b.cross(d)) / S(6));
    }
    return float(sum);
}

template <typename S, typename P> Faces TarnTopologyT<S, P>::toFaces() const
{
    Faces out;
    out.faces.reserve(int(tris.size()));
    // Rejected triangles are left out, and so are those of child topologies.
    for (const Tri* t : tris) {
        Face f;
        f.p0 = *t->N[0]->pos;
        f.p1 = *t->N[1]->pos;
        f.p2 = *t->N[2]->pos;
        f.normal = normalizedOrZero((f.p1 - f.p0).cross(f.p2 - f.p0));
        out.faces.append(f);
    }
    return out;
}

template <typename S, typename P> QList<Faces> TarnTopologyT<S, P>::toFacesList()
{
    QList<Faces> out;
    if (children.isEmpty()) {
        if (!tris.empty()) {
            out.append(toFaces());
            // A leaf is emptied once it is converted, so a second call returns nothing for it.
            clear();
        }
        return out;
    }
    // With children present only their triangles are returned, not those held here.
    for (TarnTopologyT* c : children)
        out.append(c->toFacesList());
    return out;
}

template <typename S, typename P> void TarnTopologyT<S, P>::takeContents(TarnTopologyT& other)
{
    // Pointers already held here are overwritten without being deleted, so this topology must be
    // empty. Children and bbox are not taken over.
    nodes = std::move(other.nodes);
    edges = std::move(other.edges);
    tris = std::move(other.tris);
    rejectedTris = std::move(other.rejectedTris);
    looseNodes = std::move(other.looseNodes);
    // A moved-from container need not be empty; clearing it keeps the destructor of other from
    // deleting what now belongs here.
    other.nodes.clear();
    other.edges.clear();
    other.tris.clear();
    other.rejectedTris.clear();
    other.looseNodes.clear();
}

template <typename S, typename P> void TarnTopologyT<S, P>::attachChild(TarnTopologyT* child)
{
    // Read before the append, so index is the child's place in children. From here on the
    // destructor of this topology deletes the child.
    child->index = children.size();
    child->parent = this;
    children.append(child);
}

// The member bodies are in this source file, so other sources can link only against the types
// instantiated here.
template struct TarnNodeT<float, V3f>;
template struct TarnEdgeT<float, V3f>;
template struct TarnTriT<float, V3f>;
template class TarnTopologyT<float, V3f>;
