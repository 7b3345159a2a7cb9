#pragma once
// The slicer's scene document: the objects on the build plate, their support bars, the mesh cache
// the meshes live in and the extra data that travels with a project file.
//
// Objects are held by value in a QList (each element on the heap, so iterators stay valid while
// other objects are appended); the list order is the file order, the order shown to the user and
// the index space of picking. Bars name their owner by uid only.
//
// No lock: the GUI thread changes a project; the slicing job reads it while its owner waits.

#include "common/TarnAABBox.h"
#include "common/TarnVector.h"
#include "slicer/model/Faces.h"
#include "slicer/model/FacesCache.h"
#include "slicer/model/Obj.h"
#include "slicer/model/SupportBar.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QVector>

#include <functional>

// The nearest hit of a pick.
struct RayIntersection
{
    int index = -1; // object (or bar, for 's') index; -1 for none
    V3f point; // hit point
    V3f normal = V3f(1, 0, 0);
    char what = 0; // the code that hit ('p' and 'q' reported as 'o'); 0 for none
    float distance = 1e30f; // from the ray start
};

struct PrinterPreset;

// The blend style of a project drawing, the blend modes of the render lists: 0 unchanged, 1 opaque, 2 alpha,
// 3 alpha overlay, 4 additive constant alpha, 5 constant alpha, 6 two-sided alpha, 7 ghost (three passes),
// 8 overlay, 9 additive, 10 additive smooth.
enum DrawStyle : int {
    dsUnchanged,
    dsOpaque,
    dsAlpha,
    dsAlphaOverlay,
    dsAddConstAlpha,
    dsConstAlpha,
    dsAlphaTwoSided,
    dsGhost,
    dsOverlay,
    dsAdditive,
    dsAdditiveSmooth
};

class Project
{
public:
    FacesCache facesCache;
    QList<Obj> objects;
    QMap<QByteArray, QByteArray> extraData;
    std::function<void()> loadedCallback = [] {};
    bool showBackFaces = false;
    bool ghostPass = false;
    QVector<int> savedSelection;
    QList<SupportBar> supportBars;
    Faces supportFaces;
    V2f workareaCenter; // bed centre: x, and z in the second component
    bool supportFacesValid = false;

    // Asks which length unit a model was drawn in, as an index into "micron", "mm", "cm", "m",
    // "inch", "foot", or -1 when the question was cancelled. The window's document installs its dialog
    // in the scene's project (it leaves drag-and-drop mode first); without one, models stay in millimetres.
    std::function<int()> askLengthUnit;

    Project() = default;
    Project(const Project&) = delete;
    Project& operator=(const Project&) = delete;

    // ---- Adding and naming ----
    // Imports a model file as a new object named after the file's complete base name; a model whose
    // largest side is below 5 or above 500 asks for its length unit and is scaled. A file that reads as
    // no triangles fails without asking. On failure the project is as before and the error is passed on.
    Obj* addObj(const QString& path, bool select, bool centre);
    // A new object for a mesh made by an operation (cut, split).
    Obj* addObj(Faces& mesh, const QString& name, bool select);
    // Unique display names: a second equal name turns the first into name(1) and itself into
    // name(2), and so on; name itself never changes.
    void updateObjNames();

    // ---- Selection ----
    void selectNone();
    void selectAll();
    void highlightNone();
    QVector<QList<Obj>::iterator> selection();
    QVector<int> selectionIndices() const;
    bool hasSelection() const;
    void saveSelection();
    void restoreSelection(); // indices beyond the list are skipped

    // ---- Bounds and counts ----
    // Union of world boxes of the unselected (0), selected (1) or all (other) objects, skipping
    // single-point boxes; the zero box when none is left.
    TarnAABBox3 calcBounds(int mode);
    TarnAABBox3 selectionBounds() { return calcBounds(1); }
    // Box of every support bar's ends and end quads; the zero box without bars. calcBounds leaves
    // bars out (placement arranges objects alone), but what is printed includes them.
    TarnAABBox3 supportBarBounds() const;
    int triangleCount() const; // a shared mesh counts once per object
    // Refreshes stale world boxes in list order, stopping once budget seconds are spent.
    void refreshWorldBBs(float budget);
    // CRC over what the object list shows: display name, colour, tool head, selected, hidden.
    quint32 objListViewCrc() const;

    Faces transformedFaces(bool recomputeNormals, bool selectedOnly) const;

    // ---- Picking ----
    // Codes 'o', 'p', 'q', 'a' test objects (see Obj::rayIntersect); 's' the support mesh, giving
    // the bar index. Ties keep the earlier object. -1 when nothing is hit.
    int rayIntersect(char what, const V3f& from, const V3f& to, V3f& hit, V3f& normal);
    RayIntersection rayIntersect(char what, const V3f& from, const V3f& to);

    // ---- Removing and cloning ----
    void removeSelected(); // with the objects' bars; meshes stay in the cache
    int cloneObj(int index, bool updateNames); // the clone's index; bars are not copied
    // Turns a drag of the selection into a copy: moved objects go back to startMatrix and clones
    // stand where they were dragged, each with copies of its source's bars.
    void cloneSelectedForMove();

    // ---- Drawing (defined in the rendering library; GUI thread, drawing context current) ----
    // One animation step of dt seconds of the drawn matrices and colours; true while anything moves.
    bool animate_colors(float dt, bool ignoreSelection, bool barEditing, bool ignoreHighlight);
    // what: 'o' all objects, 'p' selected, 'q' unselected, 'a' their boxes, 's' the support bars; hidden
    // objects never. Another code raises "Project::draw() invalid 'what' parameter" at the first object
    // that passes the filters.
    void draw(char what, DrawStyle style, float alpha);
    void drawTransformed(const M44f& m); // all objects as a ghost, each animMatrix followed by m
    // The objects not wholly inside their head's printable box, with the outside marking; on a round bed beyond its
    // circle, or beyond an edge of that box that crosses the circle. Marked all over: in parallel mode the objects
    // whose copy meets a part (copyMeetsAPart) or leaves a round bed's circle, and every object where the mode leaves
    // head 1 no part of the bed or the copy stands nearer than the heads (PrinterPreset::headOneHasNoPart,
    // parallelCopyTooNear).
    void drawOutside(const PrinterPreset& preset, float markWidth, float remainingAlpha);
    // In parallel mode, whether head 2's copy of the object would meet a part of head 1's print: the footprint of
    // any visible object, its own too (PrinterPreset::parallelCopyMeets). False for hidden objects, which are not
    // printed, and in the other modes.
    bool copyMeetsAPart(int index, const PrinterPreset& preset);

    // ---- Support bars ----
    void makeSupportFacesIfNeeded();
    int getSupportBarIndexFromFaceIndex(int face) const;
    void addSupportBar(const V3f& a, const V3f& b, float thickness, QList<Obj>::const_iterator& owner);
    int findSupportBar(const V3f& p, float tolerance) const; // Manhattan distance to either end
    int findSupportBar(const V3f& p, const V3f& q, float tolerance) const; // both ends, either order
    void removeSupportBars(const Obj& obj);
    // Moves the object's bars rigidly from their ownerMatrix to the object's matrix and rebuilds them.
    void updateSupportBars(const Obj& obj);
    void removeSupportBarsFromModel(); // every bar not standing on the bed
    float avgSupportBarThickess() const;
    float minSupportBarThickess() const;

    // ---- Casting support bars (SupportCasting.cpp) ----
    // A bar straight down (dir.y < 0) to the bed or the model below, or up to the model above.
    // bar.ownerId must name the owner of a bar that goes to the bed. False for a refusal: bar is
    // then untouched, except ownerId and ownerMatrix after a hit.
    bool castVerticalSupportBar(const V3f& point, const V3f& dir, float thickness, SupportBar& bar);
    // A bar between two points with contacts where the model is within 0.01 of an end; always
    // fills bar, false when its contacts spread more than 15 in height or the foot's reach above
    // the head's.
    bool castSupportBar(const V3f& p, const V3f& q, float thickness, SupportBar& bar, bool forceContacts);
    // Casts a vertical bar for owner (a default iterator for none) and appends it unless an end of
    // it lies nearer than the thickness (Manhattan) to an end of an existing bar.
    bool addVerticalSupportBar(const V3f& point, const V3f& dir, float thickness, QList<Obj>::const_iterator owner);
    int pointInsideObj(const V3f& p) const; // the first object containing p, or -1

    // ---- Automatic supports (AutoSupports.cpp) ----
    // Replaces every bar by vertical bars under the parts of the objects that face down more steeply
    // than minSteepness (degrees) allows, on a grid of pitch 2 * thickness. When it fails partway
    // the bars are as before and the failure is passed on. progress (may be empty) is called on this thread
    // every 50 ms from every step (the first at once): it must not change the project. Once stopRequested
    // (may be empty) answers true, the work stops within a step of milliseconds, the bars are as before and
    // the result is false.
    bool generateSupportBars(float thickness, float minSteepness, const std::function<void()>& progress,
        const std::function<bool()>& stopRequested = {});

    // ---- Placement and arrangement (5 mm between arranged boxes) ----
    void centerAll();
    void centerSel();
    void setWorkareaCenter(const V2f& c);
    void realign(const QVector<QList<Obj>::iterator>& objs);
    void realignGrouped(const QVector<QList<Obj>::iterator>& objs);
    void realignAll();
    void realignLast();
    void realignSel();
    void realignSelGrouped();
    bool hasCollision(QList<Obj>::iterator obj, const QVector<QList<Obj>::iterator>& others);
    bool hasCollision(int index, int last);

    // ---- The project image (the ".zvprj" file and the undo snapshot) ----
    // The whole scene; crcOnly names meshes by their cache key only (undo snapshots).
    QByteArray saveToStr(bool crcOnly) const;
    // Replaces objects, bars and extra data with the image's. A bad signature, truncated or corrupt
    // image, or a mesh key the cache does not hold raises an error and leaves the project as it was.
    void loadFromStr(const QByteArray& image, bool crcOnly);
    // Writes the full image to a new file and renames it over path, so a failed save leaves the old
    // file whole. False, with a message in error when given, on failure.
    bool saveToFile(const QString& path, QString* error = nullptr) const;
    // Reads a project file with a fresh mesh cache; on any failure the error is raised and the
    // project (and its cache) stay as they were. A file has passed through disks, downloads and other
    // programs, so it is held to everything this program's own images always are (objects placed within
    // kFarthestCoordinate, no number nearer to 0 than kNearestCoordinate, flags of 0 or 1, zero reserved
    // words, owners of its own objects, meshes of its own, map keys in order, nothing after its end); what
    // fails is "The file is truncated or damaged.".
    void loadFromFile(const QString& path);
    // The same for a project file's bytes already read; without freshCache the meshes join the cache.
    void loadFromFileImage(const QByteArray& image, bool freshCache = true);

private:
    // Appends an object, lets fill load it, then sets its start pose and selection; a throwing fill
    // leaves the list as before.
    template <class Fill> Obj* appendObj(bool select, Fill fill);
    void loadImage(const QByteArray& image, bool crcOnly, bool fromFile, bool freshCache);
    void translateAll(const V3f& d, bool selectedOnly);
};
