#pragma once
// The connected form of a triangle mesh: equal corner positions welded into shared nodes, every edge
// kept once with at most one triangle per direction, every triangle linked to its neighbours.
// A short-lived working structure: an operation builds one from a mesh, walks and edits it, turns
// the result back into meshes and destroys it. Used by one thread at a time.
//
// The consistency checks throw their message text as a QString (no log, no error file); whoever
// called the topology decides what to do with it.
//
// Two kinds of input are refused silently and reported by results only: a triangle with two equal
// positions is skipped, and a triangle that an existing edge cannot take (a third triangle on an
// edge, or one that runs a shared edge the same way as its neighbour) is rejected. A rejected
// triangle stays in its corners' `tris` lists (the shell split reaches it through them) and is held
// by the topology in `rejectedTris`, so it is freed with the topology; nodes made only for rejected
// triangles are held in `looseNodes` the same way.
//
// The containers are hash containers keyed by pointer: their iteration order is unspecified, and so
// is the order of every result that follows it.

#include "common/TarnAABBox.h"
#include "common/TarnVector.h"
#include "slicer/geometry/M44f.h"

#include <QList>
#include <QString>

#include <cstring>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class Faces;

template <typename S, typename P> struct TarnTriT;
template <typename S, typename P> struct TarnEdgeT;

// The key of an edge: its two end nodes, the numerically smaller pointer first, so that an edge is
// found from its ends in either order.
struct ptrPairKey
{
    const void* a = nullptr;
    const void* b = nullptr;

    ptrPairKey() = default;
    ptrPairKey(const void* p, const void* q)
        : a(quintptr(p) < quintptr(q) ? p : q)
        , b(quintptr(p) < quintptr(q) ? q : p)
    {
    }
    bool operator==(const ptrPairKey& o) const { return a == o.a && b == o.b; }
    bool operator!=(const ptrPairKey& o) const { return !(*this == o); }
};

struct ptrPairKeyHash
{
    size_t operator()(const ptrPairKey& k) const
    {
        // Node addresses share their low bits (allocation alignment) and often their high bits;
        // mix both words fully.
        quint64 h = quint64(quintptr(k.a)) * 0x9E3779B97F4A7C15ull;
        h ^= quint64(quintptr(k.b)) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 32;
        return size_t(h);
    }
};

// The map from a position to its welded node while building. Its hash covers x and y only; equality
// compares all three coordinates exactly.
template <typename P> struct PositionHashXY
{
    size_t operator()(const P& p) const
    {
        quint64 bits = 0;
        std::memcpy(&bits, &p, 8);
        bits *= 0x9E3779B97F4A7C15ull;
        return size_t(bits ^ (bits >> 31));
    }
};

template <typename S, typename P> struct TarnNodeT
{
    std::vector<TarnTriT<S, P>*> tris; // every triangle constructed on this node, attached or not
    P* pos; // owned

    explicit TarnNodeT(const P& p)
        : pos(new P(p))
    {
    }
    ~TarnNodeT() { delete pos; }
    TarnNodeT(const TarnNodeT&) = delete;
    TarnNodeT& operator=(const TarnNodeT&) = delete;

    // Moves the last entry into t's place; t absent throws.
    void removeTri(TarnTriT<S, P>* t);
    // Per entry of `tris`, the corner that follows this node in that triangle.
    std::vector<TarnNodeT*> nextNodes() const;
    // The unit normals of this node's triangles weighted by their corner angles here, summed and
    // normalised; zero when the sum vanishes.
    P vertexNormal() const;
};

template <typename S, typename P> struct TarnEdgeT
{
    TarnNodeT<S, P>* N0;
    TarnNodeT<S, P>* N1;
    TarnTriT<S, P>* T0; // runs N0 -> N1
    TarnTriT<S, P>* T1 = nullptr; // runs N1 -> N0

    TarnEdgeT(TarnNodeT<S, P>* a, TarnNodeT<S, P>* b, TarnTriT<S, P>* t);
    // Puts t into the slot of the direction in which it runs along this edge.
    void addTri(TarnTriT<S, P>* t);
    // Start and end along the edge's one triangle; throws "Edge is not on contour" with both slots
    // set and "Edge is lonely" with neither.
    TarnNodeT<S, P>* loopStart() const;
    TarnNodeT<S, P>* loopEnd() const;
};

template <typename S, typename P> struct TarnTriT
{
    TarnNodeT<S, P>* N[3]; // edge i runs N[i] -> N[(i + 1) % 3]
    TarnTriT* T[3] = {}; // T[i]: the neighbour across edge i

    // Enters itself into the corners' `tris`.
    TarnTriT(TarnNodeT<S, P>* a, TarnNodeT<S, P>* b, TarnNodeT<S, P>* c);
    TarnTriT(const TarnTriT&) = delete;
    TarnTriT& operator=(const TarnTriT&) = delete;

    void setNeighbour(TarnTriT* other);
    ptrPairKey edgeKey(int i) const;
    ptrPairKey nextEdgeKey(const TarnNodeT<S, P>* a, const TarnNodeT<S, P>* b) const;
    ptrPairKey prevEdgeKey(const TarnNodeT<S, P>* a, const TarnNodeT<S, P>* b) const;
    // Leaves the corners' `tris` and the neighbours' links.
    void unlink();
    float angleAt(const TarnNodeT<S, P>* n) const;
    P unitNormal() const; // of (N1 - N0) x (N2 - N0); zero when degenerate
    int cornerIndex(const TarnNodeT<S, P>* n) const; // -1 when n is no corner
};

// The crossing of an edge with a cutting plane.
template <typename S, typename P> struct TarnEdgeIntersectionT
{
    TarnEdgeT<S, P>* edge = nullptr;
    P p;
    quint8 side = 0; // 1: N1 on the positive side, 0: N0 on it
};

template <typename S, typename P> class TarnTopologyT
{
public:
    using Node = TarnNodeT<S, P>;
    using Edge = TarnEdgeT<S, P>;
    using Tri = TarnTriT<S, P>;
    using PositionMap = std::unordered_map<P, Node*, PositionHashXY<P>>;
    using EdgeMap = std::unordered_map<ptrPairKey, Edge*, ptrPairKeyHash>;

    TarnAABBox3 bbox; // box of the node positions; zero until volume() computes it
    M44f matrix = identityM44f(); // carried, read by nothing here
    QString name;
    qint32 index = 0; // position in the parent's children
    std::unordered_set<Node*> nodes;
    EdgeMap edges; // may map a key to null in a shell (an edge of a rejected triangle)
    std::unordered_set<Tri*> tris;
    TarnTopologyT* parent = nullptr;
    QList<TarnTopologyT*> children; // owned

    // Owned leftovers of refused input (see the file comment).
    std::unordered_set<Tri*> rejectedTris;
    std::unordered_set<Node*> looseNodes;

    TarnTopologyT() = default;
    ~TarnTopologyT();
    TarnTopologyT(const TarnTopologyT&) = delete;
    TarnTopologyT& operator=(const TarnTopologyT&) = delete;

    // Adds every face of the mesh mapped by m, with one fresh position map; a mirroring matrix swaps
    // the last two corners so that the topology stays outward-oriented. Does not empty it first.
    void buildFromFaces(const Faces* mesh, const M44f& m);
    bool addTriangle(PositionMap& map, const P& a, const P& b, const P& c);
    bool addTri(Node* a, Node* b, Node* c, bool newA, bool newB, bool newC);
    bool attachTri(Tri* t, bool e01New, bool e12New, bool e20New);
    void addEdge(Node* a, Node* b, Tri* t);
    // Clears t from its three edges; with dropBareEdges an edge left without a triangle is removed and
    // freed. Throws when an edge is missing or does not hold t (edges before it are already changed).
    void detachTriFromEdges(Tri* t, bool dropBareEdges = false);
    Edge* findEdge(const Node* a, const Node* b) const; // null when absent

    float volume(); // recomputes bbox
    void clear(); // deletes nodes, edges, triangles and leftovers; children stay
    Faces toFaces() const;
    QList<Faces> toFacesList();

    // Moves every container (and the leftovers) of other into this topology, which must be empty.
    void takeContents(TarnTopologyT& other);
    void attachChild(TarnTopologyT* child);

    // ---- Cut (CutByPlane.cpp) ----
    // Splits the topology along the plane into the closed halves A (n.p >= d, points on the plane
    // within rounding included; see cutMeshByPlane) and B, attached as children in this order; a half that encloses
    // less than 0.01 is dropped and the other one moved back into this topology. True when this topology still holds
    // nodes afterwards (one half kept), false after a cut into two children and when both halves
    // are too small. Failures throw their text; the topology is then left empty (every node, edge
    // and triangle freed), since a half-made cut is of no use to anyone.
    bool cut(const TarnPlaneT<S>& plane);

    // ---- Shells (Shells.cpp) ----
    // One child per shell, or everything left in place when there is only one. Nodes without any
    // triangle are dropped without a shell; their count goes to droppedNodes when given.
    void splitIntoShells(int* droppedNodes = nullptr);
};

template <typename S, typename P>
std::unordered_set<TarnNodeT<S, P>*> floodFillNodes(
    std::unordered_set<TarnNodeT<S, P>*> frontier, std::unordered_set<TarnNodeT<S, P>*> reached);

using TNode = TarnNodeT<float, V3f>;
using TEdge = TarnEdgeT<float, V3f>;
using TTri = TarnTriT<float, V3f>;
using TEdgeIntersection = TarnEdgeIntersectionT<float, V3f>;
using TTopology = TarnTopologyT<float, V3f>;

// Throws text as a QString, as the topology, capping and cutting code report their failures (without
// raiseError's error file).
[[noreturn]] void topologyFail(const char* text);

// The normalisation of the vector types with the house threshold: zero when 1/length is not above
// 2^-23.
V3f normalizedOrZero(const V3f& v);
