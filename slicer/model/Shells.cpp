/*
 * Breaks a triangle mesh into connected groups by handing a topology's contents out to children.
 * decomposeMesh builds the topology from the mesh, has it split and reads the result back as one
 * mesh per group. The split takes any remaining node, flood-fills from it and moves the nodes,
 * triangles and edges it finds into a child, until no node is left. A lone group moves back into
 * the parent at the end.
 */
#include "slicer/model/Shells.h"

#include "slicer/model/Obj.h"

template <typename S, typename P>
std::unordered_set<TarnNodeT<S, P>*> floodFillNodes(
    std::unordered_set<TarnNodeT<S, P>*> frontier, std::unordered_set<TarnNodeT<S, P>*> reached)
{
    // Every node enters `next` at most once (only while not yet reached), so this ends on any input.
    while (!frontier.empty()) {
        std::unordered_set<TarnNodeT<S, P>*> next;
        for (TarnNodeT<S, P>* n : frontier) {
            for (TarnNodeT<S, P>* h : n->nextNodes()) {
                if (!frontier.count(h) && !reached.count(h))
                    next.insert(h);
                reached.insert(h);
            }
        }
        frontier = std::move(next);
    }
    return reached;
}

template <typename S, typename P> void TarnTopologyT<S, P>::splitIntoShells(int* droppedNodes)
{
    int dropped = 0;
    int made = 0;
    while (!nodes.empty()) {
        Node* seed = *nodes.begin();
        if (seed->tris.empty()) {
            // Such a node would never leave the set: drop it without a shell.
            nodes.erase(seed);
            delete seed;
            ++dropped;
            continue;
        }
        std::unordered_set<Node*> reached = floodFillNodes<S, P>({seed}, {});
        // The fill collects only nodes it arrives at from another one, so the seed is added in
        // case nothing led back to it.
        reached.insert(seed);
        auto* child = new TarnTopologyT;
        // Erasing the reached nodes is what lets the outer loop end. A triangle turns up once for
        // each of its corners; the set keeps it once.
        for (Node* n : reached) {
            nodes.erase(n);
            looseNodes.erase(n);
            for (Tri* t : n->tris)
                child->tris.insert(t);
        }
        child->nodes = std::move(reached);
        for (Tri* t : child->tris) {
            tris.erase(t);
            rejectedTris.erase(t);
            for (int i = 0; i < 3; ++i) {
                const ptrPairKey k = t->edgeKey(i);
                if (child->edges.count(k))
                    continue;
                auto it = edges.find(k);
                if (it == edges.end()) {
                    // No edge object is left under this key, so the child records the key with a
                    // null pointer; code walking a child's edges has to expect that.
                    child->edges.emplace(k, nullptr);
                } else {
                    child->edges.emplace(k, it->second);
                    edges.erase(it);
                }
            }
        }
        attachChild(child);
        ++made;
    }
    if (made == 1) {
        TarnTopologyT* only = children.takeLast();
        // Edges without triangles (none after a build) stay with this topology and are freed by it.
        EdgeMap rest = std::move(edges);
        takeContents(*only);
        for (auto& e : rest)
            if (!edges.count(e.first))
                edges.emplace(e.first, e.second);
            else
                delete e.second;
        delete only;
    }
    if (droppedNodes)
        *droppedNodes = dropped;
}

template std::unordered_set<TNode*> floodFillNodes<float, V3f>(std::unordered_set<TNode*>, std::unordered_set<TNode*>);
template void TarnTopologyT<float, V3f>::splitIntoShells(int*);

QList<Faces> decomposeMesh(const Faces& mesh, const M44f& matrix, int* droppedNodes)
{
    TTopology topology;
    topology.buildFromFaces(&mesh, matrix);
    topology.splitIntoShells(droppedNodes);
    return topology.toFacesList();
}

QList<Faces> Obj::decompose() const { return decomposeMesh(*faces, matrix); }
