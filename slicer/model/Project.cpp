/*
 * Keeps the scene's object list: adds, names, selects, measures, picks, removes and clones
 * objects. Both ways of adding share one routine that puts the object in the list, lets the caller
 * fill it and takes it out again when filling throws. Display names are worked out from the whole
 * list rather than per object. Picking and the saved selection speak in list positions, which
 * shift when an object is removed, while support bars find their owner by uid, so removing and
 * cloning have to handle the bars alongside the object.
 */
#include "slicer/model/Project.h"

#include "common/utils.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>

#include <climits>

namespace {

// Millimetres per unit of the length-unit question, in its order.
const float unitFactors[6] = {0.001f, 1.0f, 10.0f, 1000.0f, 25.4f, 304.8f};

bool isPoint(const TarnAABBox3& b) { return b.min == b.max; }

} // namespace

// ---- Adding and naming ----

template <class Fill> Obj* Project::appendObj(bool select, Fill fill)
{
    // The object joins the list before it is filled because the fill calls updateObjNames, which
    // only sees listed objects.
    objects.append(Obj(&facesCache));
    Obj& o = objects.last();
    try {
        fill(o);
        // Copied after the fill, which may have set a scale in matrix; the new object thus counts
        // as unmoved.
        o.startMatrix = o.matrix;
        o.animMatrix = o.matrix;
        if (select) {
            // Reached only once the fill has succeeded, so a failed import keeps the user's
            // selection.
            selectNone();
            o.selected = true;
        }
    } catch (...) {
        objects.removeLast();
        // The fill may already have turned an existing "part" into "part(1)"; renumbering without
        // the failed object gives it back its plain name.
        updateObjNames();
        throw;
    }
    return &o;
}

Obj* Project::addObj(const QString& path, bool select, bool centre)
{
    return appendObj(select, [&](Obj& o) {
        o.importFile(path, centre);
        // A damaged file can read as a mesh without faces: refused here, before the unit question, so
        // that no invisible object ever joins the scene.
        if (!o.faces || o.faces->faces.isEmpty())
            raiseError(QCoreApplication::translate("Project", "The file holds no triangles."));
        o.name = QFileInfo(path).completeBaseName();
        updateObjNames();
        const V3f size = o.box.max - o.box.min;
        const float extent = std::max(size.x, std::max(size.y, size.z));
        float factor = 1;
        // A model whose longest side reads 0.2 asks; answer 3 picks the factor 1000 and makes it
        // 200 mm. Sides of exactly 5 or 500 do not ask, and -1 leaves the factor at 1.
        if ((extent < 5 || extent > 500) && askLengthUnit) {
            const int unit = askLengthUnit();
            if (unit >= 0 && unit < 6)
                factor = unitFactors[unit];
        }
        // The scale goes into the matrix diagonal, replacing what the import left there; the mesh
        // itself keeps the file's numbers.
        o.matrix = identityM44f();
        o.matrix.e[0] *= factor;
        o.matrix.e[5] *= factor;
        o.matrix.e[10] *= factor;
        // What a project file may not hold, the scene does not take: every scene saved opens again.
        if (!withinReach(o.box, o.matrix))
            raiseError(
                QCoreApplication::translate("Project", "The model reaches farther than 10 km: no printer holds it."));
    });
}

Obj* Project::addObj(Faces& mesh, const QString& name, bool select)
{
    return appendObj(select, [&](Obj& o) {
        o.faces = facesCache.insert(mesh);
        o.invalidate();
        o.name = name;
        updateObjNames();
    });
}

void Project::updateObjNames()
{
    // First index and count of each name seen so far: linear in the number of objects.
    QHash<QString, QPair<int, int>> seen;
    // Names a, b, a, a come out as a(1), b, a(2), a(3). The first holder is renamed only when the
    // count reaches 2, through the index kept in seen.
    for (int i = 0; i < objects.size(); ++i) {
        Obj& o = objects[i];
        auto it = seen.find(o.name);
        if (it == seen.end()) {
            seen.insert(o.name, qMakePair(i, 1));
            o.displayName = o.name;
            continue;
        }
        const int e = ++it->second;
        o.displayName = QString("%1(%2)").arg(o.name).arg(e);
        if (e == 2)
            objects[it->first].displayName = o.name + "(1)";
    }
}

// ---- Selection ----

void Project::selectNone()
{
    for (Obj& o : objects)
        o.selected = false;
}

void Project::selectAll()
{
    for (Obj& o : objects)
        o.selected = true;
}

void Project::highlightNone()
{
    for (Obj& o : objects)
        o.highlighted = false;
}

QVector<QList<Obj>::iterator> Project::selection()
{
    QVector<QList<Obj>::iterator> r;
    for (auto it = objects.begin(); it != objects.end(); ++it)
        if (it->selected)
            r.append(it);
    return r;
}

QVector<int> Project::selectionIndices() const
{
    QVector<int> r;
    for (int i = 0; i < objects.size(); ++i)
        if (objects[i].selected)
            r.append(i);
    return r;
}

bool Project::hasSelection() const
{
    for (const Obj& o : objects)
        if (o.selected)
            return true;
    return false;
}

// Positions are saved, not objects: after object 0 is removed, a saved 2 selects the object that
// used to be 3.
void Project::saveSelection() { savedSelection = selectionIndices(); }

void Project::restoreSelection()
{
    selectNone();
    for (int i : savedSelection)
        if (i >= 0 && i < objects.size())
            objects[i].selected = true;
}

// ---- Bounds and counts ----

TarnAABBox3 Project::calcBounds(int mode)
{
    // Tells "nothing yet" from a real box. Uniting with the zero box would pull in the origin: a
    // lone object spanning 50 to 60 would come out as 0 to 60.
    bool any = false;
    TarnAABBox3 r;
    for (Obj& o : objects) {
        if ((mode == 0 && o.selected) || (mode == 1 && !o.selected))
            continue;
        const TarnAABBox3 b = o.worldBB();
        if (isPoint(b))
            continue;
        r = any ? r.united(b) : b;
        any = true;
    }
    return r;
}

TarnAABBox3 Project::supportBarBounds() const
{
    if (supportBars.isEmpty())
        return {};
    // Starts from a point of the first bar, so the origin does not enter the union.
    TarnAABBox3 r(supportBars.first().a, supportBars.first().a);
    for (const SupportBar& bar : supportBars) {
        for (const V3f& p : {bar.a, bar.b})
            r = r.united(TarnAABBox3(p, p));
        for (int k = 0; k < 4; ++k)
            for (const V3f& p : {bar.footQuad[k], bar.headQuad[k]})
                r = r.united(TarnAABBox3(p, p));
    }
    return r;
}

int Project::triangleCount() const
{
    int n = 0;
    for (const Obj& o : objects)
        n += o.faces->faces.size();
    return n;
}

void Project::refreshWorldBBs(float budget)
{
    double spent = 0;
    for (Obj& o : objects) {
        if (o.worldBBvalid())
            continue;
        QElapsedTimer t;
        t.start();
        o.worldBB();
        spent += double(t.nsecsElapsed()) * 1e-9;
        // Checked after the work, so each call refreshes at least one stale box even with a budget
        // of 0. With boxes taking 3 ms and a budget of 0.005, it stops after the second.
        if (spent >= budget)
            return;
    }
}

quint32 Project::objListViewCrc() const
{
    quint32 crc = 0;
    for (const Obj& o : objects) {
        // The running value passes through every object in turn, so the list order counts too.
        crc32(crc, o.displayName.toUtf8());
        crc32(crc, &o.color, 4);
        crc32(crc, &o.toolHead, 4);
        crc32(crc, &o.selected, 1);
        crc32(crc, &o.hidden, 1);
    }
    return crc;
}

Faces Project::transformedFaces(bool recomputeNormals, bool selectedOnly) const
{
    Faces out;
    int n = 0;
    for (const Obj& o : objects)
        if (!selectedOnly || o.selected)
            n += o.faces->faces.size();
    out.faces.reserve(n);
    for (const Obj& o : objects)
        if (!selectedOnly || o.selected)
            out.faces += o.transformedFaces(recomputeNormals, 0, o.faces->faces.size()).faces;
    return out;
}

// ---- Picking ----

int Project::rayIntersect(char what, const V3f& from, const V3f& to, V3f& hit, V3f& normal)
{
    if (what == 's') {
        // The face index found below is turned into a bar index, so the mesh must match the
        // current bars first.
        makeSupportFacesIfNeeded();
        V3f h, n;
        const int face = supportFaces.rayIntersect(from, to, h, n, -1);
        if (face < 0)
            return -1;
        hit = h;
        normal = n;
        return getSupportBarIndexFromFaceIndex(face);
    }
    int best = -1;
    float bestDistance = 1e30f;
    // Each test writes to its own h and n; hit and normal change only for a nearer object and stay
    // untouched on a miss.
    for (int i = 0; i < objects.size(); ++i) {
        V3f h, n;
        if (!objects[i].rayIntersect(what, from, to, h, n))
            continue;
        const float d = from.dist(h);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
            hit = h;
            normal = n;
        }
    }
    return best;
}

RayIntersection Project::rayIntersect(char what, const V3f& from, const V3f& to)
{
    RayIntersection r;
    r.index = rayIntersect(what, from, to, r.point, r.normal);
    if (r.index >= 0) {
        r.what = (what == 'p' || what == 'q') ? 'o' : what;
        r.distance = from.dist(r.point);
    }
    return r;
}

// ---- Removing and cloning ----

void Project::removeSelected()
{
    // Runs backwards, since a removal shifts only the positions already visited.
    for (int i = objects.size() - 1; i >= 0; --i) {
        if (!objects[i].selected)
            continue;
        // Must come before removeAt, while the object that identifies the bars still exists.
        removeSupportBars(objects[i]);
        objects.removeAt(i);
    }
}

int Project::cloneObj(int index, bool updateNames)
{
    Q_ASSERT(index >= 0 && index < objects.size());
    objects.append(Obj(&facesCache));
    objects.last().assign(objects[index]);
    if (updateNames)
        updateObjNames();
    return objects.size() - 1;
}

void Project::cloneSelectedForMove()
{
    // Clones land at the end of the list, so counting down neither visits them nor disturbs the
    // indices still to come.
    for (int i = objects.size() - 1; i >= 0; --i) {
        if (!objects[i].selected || objects[i].matrix == objects[i].startMatrix)
            continue;
        Obj& clone = objects[cloneObj(i, false)];
        Obj& src = objects[i];
        src.selected = false;
        src.matrix = src.startMatrix;
        src.animMatrix = src.startMatrix;
        clone.selected = true;

        // Copies keep the bars as they stood when dragged; the originals go back with their owner.
        QList<SupportBar> copies;
        for (const SupportBar& bar : supportBars) {
            if (bar.ownerId != src.uid)
                continue;
            SupportBar copy = bar;
            copy.ownerId = clone.uid;
            // updateSupportBars moves bars from ownerMatrix to the object's matrix; recording the
            // dragged pose means a later update applies only movement made after this.
            copy.ownerMatrix = clone.matrix;
            copies.append(copy);
        }
        // Has to follow the copying, because it moves the source's bars back to the matrix
        // restored above.
        updateSupportBars(src);
        supportBars += copies;
    }
    // Done once for all clones, which is why cloneObj was told not to.
    updateObjNames();
}
