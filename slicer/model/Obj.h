#pragma once
// One object on the build plate: a mesh of the project's cache placed by a matrix. An object never
// owns its mesh; objects are copied freely (the project's list stores copies), and a copy keeps the
// uid, which is how support bars name their owner across edits.
//
// Millimetres, y up, the bed is y = 0; a mesh point p lies at matrix.transformNoProj(p) in the world.
// Used on the GUI thread only; the slicing job reads objects while the GUI thread waits.

#include "common/TarnAABBox.h"
#include "common/TarnVector.h"
#include "slicer/geometry/M44f.h"
#include "slicer/model/Faces.h"

#include <QList>
#include <QString>

class FacesCache;

class Obj
{
public:
    FacesCache* cache = nullptr;
    Faces* faces = &nullFaces; // shared, owned by the cache
    QString name; // stored in the project file
    bool selected = false;
    bool hidden = false; // stored; nothing but the file sets it
    M44f matrix = identityM44f();
    M44f startMatrix; // the matrix at the start of the current edit
    M44f animMatrix; // the matrix as drawn; all zero snaps to matrix at the first animation step
    QString displayName; // unique name of the object list (Project::updateObjNames)
    TarnAABBox3 box; // the mesh's box in object coordinates
    qint32 toolHead = 0; // the print head, 0 or 1
    Faces boxMesh; // the 12 triangles of box: the coarse ray test
    bool highlighted = false;
    quint32 displayColor = 0xFFFFFFFF; // animated towards targetColor()
    quint32 color = 0x00CCCCCC;
    quint32 selectedColor = 0x003FBEF2;
    qint32 uid = 0;
    TarnAABBox3 worldBox; // cached world box
    M44f worldBoxMatrix; // the matrix worldBox was made for; all zero: none

    // The highlight style the drawing gives the mesh of a highlighted object; 0 for none. Non-zero
    // also keeps the highlighted colour unlightened.
    static int highLightStyle;
    static qint32 actUid; // the last uid handed out

    explicit Obj(FacesCache* cache);

    // Takes over mesh, name, flags, matrices, tool head and colours of other; keeps its own cache
    // and uid (a clone is a new object).
    void assign(const Obj& other);
    // After every change of faces: new box and box mesh, world box stale, packed blocks prepared.
    // Raises the mesh's error for a mesh whose box cannot be divided (non-finite corners).
    void invalidate();
    void makeAABB();

    bool worldBBvalid() const;
    TarnAABBox3 worldBB();

    // Reads a model file into the cache; on failure the error is passed on and the object stays as
    // it was.
    void importFile(const QString& path, bool centre);

    // The colour the drawing gives the mesh so that highlight marks stand out: black on a light
    // object; on a dark one (grey level below 145) green, or red when the object is greenish
    // (green byte 0x71 or more).
    quint32 contrastColor() const;

    // Nearest hit of the segment from-to: 'o' the mesh, 'p' only when selected, 'q' only when not
    // selected, 'a' the box. Another code raises "Obj::rayIntersect() invalid 'what' parameter" once
    // the box is hit. hit and normal are set only on a true result.
    bool rayIntersect(char what, const V3f& from, const V3f& to, V3f& hit, V3f& normal);
    // Inside the closed mesh: an odd number of faces crossed by the ray up from p.
    bool pointInside(const V3f& p) const;
    // Every vertex strictly inside the view volume of matrix * m.
    bool frustumCheck_allPointsInside(const M44f& m) const;
    // Faces [start, end) in world coordinates, start = clamp(chunk * chunkSize), end = clamp(start +
    // chunkSize); a mirroring matrix swaps corners 2 and 3 and negates the normal.
    Faces transformedFaces(bool recomputeNormals, int chunk, int chunkSize) const;
    // The target colour of the animation (the object's colour, its selection colour, each lightened
    // while highlighted).
    quint32 targetColor(bool ignoreSelection, bool ignoreHighlight) const;

    // ---- Drawing (defined in the rendering library; the caller sets the model matrix) ----
    // The shared mesh through its cached list, with the highlight style and contrast colour given to it.
    void draw() const;
    void drawAABB(); // the box mesh through the plain path

    // ---- Cutting and splitting (CutByPlane.cpp, Shells.cpp) ----
    // The mesh in world coordinates cut by the plane: A (n.p >= d) then B when both halves enclose
    // at least 0.01 mm^3, else one mesh; a failed cut gives the object's own mesh and its reason in
    // error. The object is not changed.
    QList<Faces> cutByPlane(const TarnPlaneT<float>& plane, QString* error = nullptr) const;
    // One world-space mesh per shell (order not fixed); none for a mesh without triangles.
    QList<Faces> decompose() const;

    // ---- Placement ----
    // matrix = startMatrix * m, unless the bottom centre would then lie 1000 or more from the
    // origin; then nothing changes.
    void transformWithRestriction(const M44f& m);
    // Moves the bottom centre (box centre x and z, box bottom y) to p; startMatrix follows.
    void reposition(const V3f& p);
    // Moves the bottom centre to (x, 0, z) through transformWithRestriction; startMatrix follows.
    void placeAt(float x, float z);
    V3f bottomCenter(); // of the world box
};

// The world boxes overlap, touching included.
bool objCollision(Obj& a, Obj& b);
