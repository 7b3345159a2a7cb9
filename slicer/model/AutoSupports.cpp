/*
 * Turns each object's world-space faces into seeds for vertical support bars. The faces become a
 * triangle topology, which is cut down to the triangles that need support, and rays cast upwards
 * from a grid on the bed find the points on them. generateSupportBars runs this object by object
 * and passes each seed to addVerticalSupportBar. A pump that asks to stop makes step() throw
 * SupportsStopped from whatever depth the work has reached; generateSupportBars catches it, puts
 * the old bars back and returns false.
 */
#include "slicer/model/AutoSupports.h"

#include "common/progresspump.h"
#include "slicer/geometry/SegGeom.h"
#include "slicer/model/Project.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kBedTolerance = 0.01f;

// A tick of the pump every 4096th item (i counting from 0); the work stops here when it is asked to.
void step(ProgressPump* pump, size_t i)
{
    if (pump && !pump->tickEvery(i))
        throw SupportsStopped();
}

void step(ProgressPump* pump)
{
    if (pump && !pump->tick())
        throw SupportsStopped();
}

} // namespace

// A larger minimum narrows the cone around down: 30 gives 60 degrees, about 1.047.
float supportAngle(float minSteepness) { return (90.0f - minSteepness) * 0.017453292f; }

bool withinAngleOfDown(const V3f& unitDir, float phi)
{
    // Rounding can push |y| of a unit vector just past 1; acos would then give NaN and drop a face
    // that points straight down.
    const float c = std::max(-1.0f, std::min(1.0f, -unitDir.y));
    // The dot product with (0, -1, 0) is -y. A zero vector gives acos(0), 90 degrees, and so lies
    // outside the 85 degrees of kSupportWideAngle.
    return std::acos(c) < phi;
}

void addFacesToMesh(TTopology& topology, const Faces& faces, ProgressPump* pump)
{
    TTopology::PositionMap map;
    // A closed triangle mesh has about half as many vertices as faces.
    map.reserve(size_t(faces.faces.size()) / 2 + 16);
    size_t i = 0;
    for (const Face& f : faces.faces) {
        step(pump, i++);
        topology.addTriangle(map, f.p0, f.p1, f.p2);
    }
}

void removeTriangleEdges(TTopology& topology, TTri* t) { topology.detachTriFromEdges(t, true); }

void removeOrphanNodes(TTopology& topology, TTri* t)
{
    for (TNode* n : t->N) {
        if (!n->tris.empty())
            continue;
        // Erased from both sets before the delete, so that neither keeps a dangling pointer.
        topology.nodes.erase(n);
        topology.looseNodes.erase(n);
        delete n;
    }
}

void removeTriangle(TTopology& topology, TTri* t)
{
    topology.tris.erase(t);
    t->unlink();
    try {
        removeTriangleEdges(topology, t);
    } catch (...) {
        // Out of every set already: free it before the text goes up.
        removeOrphanNodes(topology, t);
        delete t;
        throw;
    }
    // Corners can be judged only now that t is unlinked, and t is freed after them because its N
    // is still read here.
    removeOrphanNodes(topology, t);
    delete t;
}

std::vector<TEdge*> allEdges(const TTopology& topology)
{
    // A copy of the pointers; one goes stale as soon as removeTriangle destroys its edge.
    std::vector<TEdge*> out;
    out.reserve(topology.edges.size());
    for (const auto& e : topology.edges)
        if (e.second)
            out.push_back(e.second);
    return out;
}

void selectSupportedTriangles(TTopology& topology, float alpha, float wideAngle, ProgressPump* pump)
{
    size_t steps = 0;
    const auto tick = [pump, &steps] { step(pump, steps++); };
    // Collected first, since a removal changes topology.tris, which must not happen while it is
    // walked. The bed triangles go before the selection so that the neighbours and vertex normals
    // asked for there no longer count them.
    std::vector<TTri*> onBed;
    for (TTri* t : topology.tris)
        if (tick(), t->N[0]->pos->y <= kBedTolerance && t->N[1]->pos->y <= kBedTolerance && t->N[2]->pos->y <= kBedTolerance)
            onBed.push_back(t);
    for (TTri* t : onBed) {
        tick();
        removeTriangle(topology, t);
    }

    std::unordered_set<TTri*> selected;
    for (TTri* t : topology.tris)
        if (tick(), withinAngleOfDown(t->unitNormal(), alpha))
            selected.insert(t);

    auto takeWide = [&](const TNode* n) {
        for (TTri* t : n->tris)
            if (withinAngleOfDown(t->unitNormal(), wideAngle))
                selected.insert(t);
    };
    for (const TNode* n : topology.nodes) {
        tick();
        const float y = n->pos->y;
        if (y <= kBedTolerance)
            continue;
        const std::vector<TNode*> next = n->nextNodes();
        // Equal height does not disqualify: a node at 5 with neighbours at 5 and 6 is a lowest
        // point, so each node of a flat underside counts.
        if (std::none_of(next.begin(), next.end(), [y](const TNode* h) { return h->pos->y < y; }))
            takeWide(n); // a lowest point
        if (withinAngleOfDown(n->vertexNormal(), alpha))
            takeWide(n); // a steep vertex
    }
    for (const TEdge* e : allEdges(topology)) {
        tick();
        if (!e->T0 || !e->T1)
            continue;
        const V3f n0 = e->T0->unitNormal();
        const V3f n1 = e->T1->unitNormal();
        // Two faces leaning 60 degrees from down to opposite sides have normals of about (0.87,
        // -0.5, 0) and (-0.87, -0.5, 0). Their mean points straight down, so both are taken as
        // within 85 degrees, though an alpha of 45 degrees would take neither by itself.
        if (!withinAngleOfDown(normalizedOrZero((n0 + n1) * 0.5f), alpha))
            continue;
        if (withinAngleOfDown(n0, wideAngle))
            selected.insert(e->T0);
        if (withinAngleOfDown(n1, wideAngle))
            selected.insert(e->T1);
    }

    std::vector<TTri*> drop;
    for (TTri* t : topology.tris)
        if (tick(), !selected.count(t))
            drop.push_back(t);
    for (TTri* t : drop) {
        tick();
        removeTriangle(topology, t);
    }
}

std::vector<SupportSeed> supportSeeds(
    const Faces& worldFaces, float thickness, float minSteepness, ProgressPump* pump)
{
    std::vector<SupportSeed> seeds;
    const float pitch = 2 * thickness;
    // Written as a negation so that a NaN thickness is turned away as well as zero and negative
    // ones.
    if (!(pitch > 0))
        return seeds;
    Faces supported;
    {
        // The block frees the topology before the ray casts, which need just the copied faces.
        TTopology topology;
        addFacesToMesh(topology, worldFaces, pump);
        selectSupportedTriangles(topology, supportAngle(minSteepness), kSupportWideAngle, pump);
        supported = topology.toFaces();
        step(pump);
    }
    const float inv = 1 / pitch;
    size_t i = 0;
    for (const Face& f : supported.faces) {
        step(pump, i++);
        if (!(std::max({f.p0.y, f.p1.y, f.p2.y}) > 0))
            continue;
        // The grid indexes around the triangle's bounding box: with pitch 2, x from 2.5 to 6.1
        // gives 1 to 4, the points 2, 4, 6 and 8. Points beside the triangle are sorted out by the
        // ray test.
        const int i0 = int(std::floor(std::min({f.p0.x, f.p1.x, f.p2.x}) * inv));
        const int i1 = int(std::ceil(std::max({f.p0.x, f.p1.x, f.p2.x}) * inv));
        const int k0 = int(std::floor(std::min({f.p0.z, f.p1.z, f.p2.z}) * inv));
        const int k1 = int(std::ceil(std::max({f.p0.z, f.p1.z, f.p2.z}) * inv));
        for (int i = i0; i <= i1; ++i) {
            for (int k = k0; k <= k1; ++k) {
                const V3f origin(float(i) * pitch, 0, float(k) * pitch);
                V3f hit;
                if (rayCastTriangleIntersect(origin, V3f(0, 1, 0), f.p0, f.p1, f.p2, hit))
                    seeds.push_back({V3f(origin.x, hit.y, origin.z), f.normal});
            }
        }
    }
    return seeds;
}

bool Project::generateSupportBars(float thickness, float minSteepness, const std::function<void()>& progress,
    const std::function<bool()>& stopRequested)
{
    // The caller's window shows that it works (and paints) by the clock, from every step: the seeds of a large
    // mesh take seconds, and so do many bars, each checked against all bars made before it.
    ProgressPump pump(progress, stopRequested);
    // The new set is built in place of the old one, which comes back if anything fails or stops on the way.
    QList<SupportBar> previous;
    // The swap leaves supportBars empty, so new bars are not compared with old ones, and the old
    // set is kept without a copy. Both handlers below swap it back and mark the support faces
    // invalid again, as they may have been built from the partial set.
    previous.swap(supportBars);
    supportFacesValid = false;
    try {
        for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
            step(&pump);
            const Faces world = it->transformedFaces(true, 0, it->faces->faces.size());
            const std::vector<SupportSeed> seeds = supportSeeds(world, thickness, minSteepness, &pump);
            for (const SupportSeed& seed : seeds) {
                step(&pump);
                addVerticalSupportBar(seed.point, seed.normal, thickness, it);
            }
        }
    } catch (const SupportsStopped&) {
        supportBars.swap(previous);
        supportFacesValid = false;
        return false;
    } catch (...) {
        supportBars.swap(previous);
        supportFacesValid = false;
        throw;
    }
    return true;
}
