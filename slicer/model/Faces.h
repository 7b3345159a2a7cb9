#pragma once
// The one mesh type of the slicer: a triangle soup of Face records (no shared vertices, no topology),
// in millimetres in the model frame, y up. Beside the triangles a mesh carries caches that are built
// on first use: its bounding box, its face octree for picking and its packed GPU blocks.
//
// Copies share every container copy-on-write; the octree nodes are never changed in place once a
// tree is built (building or dropping one gives the mesh a fresh node array), so a copy's root stays
// valid whatever the source does afterwards.
//
// A mesh is used by one thread at a time: queries fill the caches and the ray-query state.

#include "common/TarnAABBox.h"
#include "common/TarnVector.h"
#include "slicer/geometry/Frustum.h"
#include "slicer/geometry/M44f.h"
#include "slicer/model/ComprMesh.h"

#include <QColor>
#include <QString>
#include <QVector>

// One triangle. The corner order fixes the outside by the right-hand rule. Files, streams and the
// CRC use only the nine corner floats (the first 36 bytes); normals are recomputed on reading.
struct Face
{
    V3f p0, p1, p2;
    V3f normal; // flat unit normal; (0, 0, 0) for a face of zero area

    // The corners mapped by m; with recalcNormal the normal is made from the new corners, otherwise
    // the old one is kept as it is (not rotated).
    Face transformed(const M44f& m, bool recalcNormal) const;
    // The ray from origin through `through`, two-sided, any parameter t >= 0 (no end at `through`).
    // side 1 takes the face only when seen from behind, side 0 only from the front, < 0 both.
    bool rayIntersectPoint(const V3f& origin, const V3f& through, V3f& hit, int side) const;
    void calcNormal();
};
static_assert(sizeof(Face) == 48, "Face is twelve floats, the layout the face kernels read");

// Non-finite coordinates (NaN, infinity) escape every box and bed check downstream (a box drops a NaN,
// a slice through it never ends), so models and projects are refused where they are read.
bool allFinite(const float* values, int n);
// How far from the origin, in millimetres, any point of a scene may lie: ten kilometres. No printer, print
// or model scaled for one comes near it (a bed is a metre at most, a building printer some tens of metres),
// and beyond 2^24 mm a float no longer holds whole millimetres. A corner past it is damage, as a damaged
// exponent (1e38) or a model in the wrong unit: a project file holding one is refused, and so is a model
// that its length unit would place there, so that every scene this program saves opens again.
constexpr float kFarthestCoordinate = 1e7f;
// How near to 0 a stored coordinate other than 0 may be, in millimetres. The rounding noise of a model is
// about 1e-7 of its size, far above this, while a 0 with one byte damaged reads as 2e-38 or less. The
// importers put 0 for anything nearer, so that every mesh this program saves passes.
constexpr float kNearestCoordinate = 1e-30f;
// True when every value is 0 or has a magnitude from kNearestCoordinate to kFarthestCoordinate (NaN and
// infinity have none): points of the scene, as the support bars store them.
bool allPlausible(const float* values, int n);
// True when every corner is finite and 0 or at least kNearestCoordinate from it. How far a mesh reaches is
// for its object's matrix to say (withinReach): a model in micrometres holds 1e7 for ten metres.
bool plausibleCorners(const QVector<Face>& faces);
void flushNearZero(QVector<Face>& faces); // corners nearer to 0 than kNearestCoordinate become 0
// True when the box, placed by the affine part of m, lies within reach on every axis: its eight corners
// span every point of the box.
bool withinReach(const TarnAABBox3& box, const M44f& m);
// The first face with a corner that is not finite, or -1.
int firstNonFiniteFace(const QVector<Face>& faces);
// Raises "<what>: corner (x, y, z) of face n is not a finite number" (faces counted from 1; without
// the prefix for an empty what) for the first such face; nothing for none.
void checkFiniteCorners(const QVector<Face>& faces, const QString& what);

// normalise((p1 - p0) x (p2 - p0)) with an exact square root and one division. A face of zero area
// (or with non-finite corners) gets the zero vector instead of a non-finite normal.
V3f faceNormal(const V3f& p0, const V3f& p1, const V3f& p2);
Face makeFace(const V3f& p0, const V3f& p1, const V3f& p2);

// One occupied cell of the face octree. Each face lives in exactly one node: the deepest cell that
// contains all three of its corners.
struct FaceOctTreeNode
{
    FaceOctTreeNode* children[8] = {}; // slot k: cell (2x + (k & 1), 2y + ((k >> 1) & 1), 2z + (k >> 2))
    QVector<int> faceIdx; // ascending face indices
    TarnAABBox3 box; // the cell's box
};

// Highlight style of a mesh drawing: 0 none, 1 an outline band around the silhouette; any other value
// makes only the stencil marking of the outline.
enum HLStyle : int { hlsNone = 0, hlsOutline = 1 };

class GLList;

class Faces
{
public:
    QVector<Face> faces;
    QColor color = QColor(0, 128, 0);
    quint32 crc = 0; // set by the mesh cache when the mesh enters it
    bool drawFlag = false;
    TarnAABBox3 box; // cached box; the zero box means "not computed"
    TarnAABBox3 octBox; // box of the octree; zero when there is none
    QVector<QVector<QVector<int>>> otCells; // per level, per cell: working lists of a build
    QVector<FaceOctTreeNode> otNodes;
    FaceOctTreeNode* otRoot = nullptr; // points into otNodes; null without a tree
    V3f rayStart, rayInvDir, rayEnd;
    int raySide = 0;
    QVector<int> rayHits;
    QVector<ComprMeshBlock> cmBlocks;
    V3f cmOrigin, cmDequant, cmQuant;
    HLStyle hlStyle = hlsNone; // set by the object drawing for the packed path; color is the outline colour

    explicit Faces(int n = 0);

    void append(const Faces& other);
    // Two faces for the quad a-b-c-d: (a, b, d), (d, b, c); flipped (d, b, a), (c, b, d).
    void appendQuad(const V3f& a, const V3f& b, const V3f& c, const V3f& d, bool flip);
    void flipFaces(); // swaps p1 and p2 and negates the normals; box and octree stay valid

    TarnAABBox3 calcAABB() const; // not cached; the zero box for no faces
    // The cached box, computed when it is the zero box or a single point (those recompute each call).
    TarnAABBox3 AABB();
    TarnAABBox3 calcTransformedBB(const M44f& m) const;
    // Moves the mesh so that the anchor point of its box lands on the origin: per axis -1 puts the
    // minimum at 0, 0 the centre, +1 the maximum.
    void centerize(const V3f& anchor);
    void translate(const V3f& d); // no effect at all for d == (0, 0, 0)

    quint32 calcCrc() const; // CRC-32 of the corner bytes, faces in order; 0 for no faces
    void calcFlatNormals();
    // One normal per face corner (3 per face): the unweighted sum of the normals of all corners
    // within an L1 distance of 0.01 of the first corner of their group, normalised. The argument
    // does not enter the computation.
    QVector<V3f> calcSmoothNormals(float unused) const;
    // True when the face with the leftmost corner looks away from the mesh (-x); true for no faces.
    bool winding() const;

    // Drops the box and the octree: after anything that moves or adds faces.
    void invalidate();

    // ---- Face octree (levels 0 to 4, built by the first query) ----
    void buildOctTreeIfNeeded();
    // Faces crossed by the ray from start through end (every t >= 0), filtered by side as in
    // Face::rayIntersectPoint; in node pre-order, ascending within a node.
    QVector<int> rayFindFaces(const V3f& start, const V3f& end, int side);
    // The nearest crossed face by L1 distance from start (the earlier on a tie), or -1 with the
    // outputs unchanged.
    int rayIntersect(const V3f& start, const V3f& end, V3f& hitPoint, V3f& hitNormal, int side);
    // Faces crossed, both sides, not counting skipFace.
    int rayIntersectCount(const V3f& start, const V3f& end, int skipFace);
    // True when every corner lies strictly inside the frustum; false for no faces.
    bool frustumCheck_allPointsInside(const Frustum& frustum);
    QVector<int>& OTTempCell(int level, int x, int y, int z);
    TarnAABBox3 OTCellBounds(int level, int x, int y, int z) const;
    void OT_buildNode(
        FaceOctTreeNode*& node, int level, int x, int y, int z, int& counter, const QVector<QVector<bool>>& occupancy);
    void OT_rayFindFaces(const FaceOctTreeNode* node);
    bool OT_frustumCheck_allPointsInside(const FaceOctTreeNode* node, const Frustum& frustum) const;
    static void OTDecodeIdx(int index, int level, int& x, int& y, int& z);
    // Boxes of the occupied cells of one level in cell-index order (a developer aid); read from the
    // nodes, since the working lists are gone after a build.
    QVector<TarnAABBox3> OTDebugBounds(int level);

    // ---- Packing into 16-bit blocks for texture storage ----
    void makeCmbListIfNeeded();
    QString comprMeshTextureName(int n) const; // "$CM" + crc as 8 hex digits + "$" + n

    // ---- Drawing (defined in the rendering library; GUI thread, drawing context current) ----
    // Nothing at glst.alpha 0. With allowPacked, outside OpenGL ES: packed once per fresh list (whose
    // element count then becomes 4 without buffers) and drawn by the object shader; otherwise the list is
    // filled once with the plain vertex and normal buffers and drawn.
    void draw(GLList& list, bool allowPacked);
    void drawCached(); // draw() through the mesh's entry of facesListCache, packed path allowed
    void prepare_new(); // packs when needed and uploads the blocks into the packed-mesh textures
    void draw_new(); // draws the uploaded blocks
    void prepareList_old(GLList& list);

    // ---- Files ----
    // Replaces the faces with those of a model file chosen by its extension (.stl, .obj, .3mf,
    // .png); with centre the mesh is centred in x and z with its lowest point on y = 0. A mesh whose
    // faces point inwards is flipped. A corner that is not finite is refused. Failures raise the message; the mesh is
    // then unchanged.
    void importFile(const QString& path, bool centre);
    void importData(const QByteArray& data, const QString& ext, bool centre); // does nothing
    // Writes the mesh as STL (binary or ASCII by the flag) or OBJ by the path's extension.
    void exportFile(const QString& path, bool binary) const;
    QByteArray exportData(const QString& extension, bool binary) const;
};

Faces& operator<<(Faces& a, const Faces& b);

// The slab test: false when the ray misses the box (a NaN makes it a hit).
bool _intersect_BB_Ray(const TarnAABBox3& box, const V3f& origin, const V3f& inverseDirection);

// True when the smallest x of a's corners is below that of b's.
bool sortFacesByX(const Face& a, const Face& b);

// The global empty mesh standing for a missing one.
extern Faces nullFaces;
