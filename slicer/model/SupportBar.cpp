/*
 * Shapes the support bars and keeps the project's list of them. A bar is defined by its two ends,
 * a quad of four corners at each end, its thickness and its contacts; rebuild derives the foot,
 * shaft and head meshes from these and has to run after any of them changes. The project joins the
 * bar meshes into one support mesh only on demand, and the changes made here to the list or to a
 * bar's shape clear supportFacesValid so that it is built again.
 */
#include "slicer/model/SupportBar.h"

#include "slicer/model/Project.h"

#include <algorithm>
#include <cmath>

namespace {

// The point at height h on the line p-q. A level line has no such point but its start.
V3f atHeight(const V3f& p, const V3f& q, float h)
{
    const float dy = q.y - p.y;
    if (dy == 0)
        return p;
    // For p.y = 0, q.y = 10 and h = 2.5, t is 0.25. Heights beyond the two points extend the line,
    // as t is not clamped.
    const float t = (h - p.y) / dy;
    return p + (q - p) * t;
}

bool pairwiseDifferent(const V3f& p, const V3f& q, const V3f& r) { return p != q && q != r && p != r; }

} // namespace

void SupportBar::squareQuad(const V3f& p, float thickness, V3f quad[4])
{
    const float h = thickness / 2;
    // Foot and head use the same corner order, because rebuild joins corner i of one to corner i
    // of the other.
    quad[0] = V3f(p.x + h, p.y, p.z + h);
    quad[1] = V3f(p.x + h, p.y, p.z - h);
    quad[2] = V3f(p.x - h, p.y, p.z - h);
    quad[3] = V3f(p.x - h, p.y, p.z + h);
}

void SupportBar::setOwner(QList<Obj>::const_iterator owner)
{
    // A default-constructed iterator stands for no owner. Otherwise the matrix is kept as the
    // placement the bar belongs to, from which updateSupportBars works out later moves.
    if (owner != QList<Obj>::const_iterator()) {
        ownerId = owner->uid;
        ownerMatrix = owner->matrix;
    } else {
        ownerId = -1;
        ownerMatrix = identityM44f();
    }
}

SupportBar::SupportBar(
    const V3f& a_, const V3f& b_, QList<Obj>::const_iterator owner, float thickness_, float tipLength_)
    : thickness(thickness_)
    , a(a_)
    , b(b_)
    , tipLength(tipLength_)
{
    setOwner(owner);
    squareQuad(a, thickness, footQuad);
    squareQuad(b, thickness, headQuad);
    rebuild();
}

SupportBar::SupportBar(const V3f& a_, const V3f& b_, const V3f footQuad_[4], const V3f headQuad_[4],
    QList<Obj>::const_iterator owner, bool footContact_, float thickness_, float tipLength_, bool headContact_)
    : thickness(thickness_)
    , a(a_)
    , b(b_)
    , headContact(headContact_)
    , footContact(footContact_)
    , tipLength(tipLength_)
{
    setOwner(owner);
    std::copy(footQuad_, footQuad_ + 4, footQuad);
    std::copy(headQuad_, headQuad_ + 4, headQuad);
    rebuild();
}

// Besides the meshes this can change its own input: stray quad corners are moved, and a contact
// flag is cleared when its end lies on the bed.
void SupportBar::rebuild()
{
    shaftMesh = Faces();
    footMesh = Faces();
    headMesh = Faces();

    footTop = a.y;
    headBottom = b.y;
    for (int k = 0; k < 4; ++k) {
        if (footContact)
            footTop = std::max(footTop, footQuad[k].y);
        if (headContact)
            headBottom = std::min(headBottom, headQuad[k].y);
    }
    // Judged before stray corners are pulled in, so a foot with such a corner still counts as
    // sloped.
    bool footFlat = true;
    for (int k = 0; k < 4; ++k)
        footFlat = footFlat && footQuad[k].y == a.y;

    // A contact corner far below (above) the rest found a different surface: it is pulled to the end.
    for (int k = 0; k < 4; ++k) {
        if (footQuad[k].y < footTop - 3)
            footQuad[k].y = a.y;
        if (headQuad[k].y > headBottom + 3)
            headQuad[k].y = b.y;
    }

    const float gap = tipLength != 0 ? 0.1f : 0.0f;
    if (footTop <= 0.001f) {
        footTop = 0;
        footContact = false;
    } else if (footContact) {
        // With a tip length of 0.4, a sloped foot whose highest corner is at 10 gets footTop 10.5,
        // and a head whose lowest corner is at 20 gets headBottom 19.5.
        footTop += gap;
        if (!footFlat)
            footTop += tipLength;
    }
    if (headBottom <= 0.001f) {
        headBottom = 0;
        headContact = false;
    }
    if (headContact) {
        headBottom -= gap + tipLength;
        if (headBottom < 0)
            headBottom = 0;
    }
    // The bar is too short for both tips. With contacts at both ends, footTop 10.5 and headBottom
    // 9.9 both become 10.2; the rings then coincide and the checks below leave the shaft empty.
    if (headBottom <= footTop) {
        const float mid = (headBottom + footTop) / 2;
        if (footContact)
            footTop = mid;
        headBottom = footTop;
        if (headContact)
            footTop = mid;
    }

    for (int i = 0; i < 4; ++i) {
        // Cutting each corner line at one height gives a level ring, however uneven the contact
        // corners are.
        lowerRing[i] = footContact ? atHeight(footQuad[i], headQuad[i], footTop) : footQuad[i];
        upperRing[i] = headContact ? atHeight(footQuad[i], headQuad[i], headBottom) : headQuad[i];
    }

    auto add = [](Faces& m, const V3f& p, const V3f& q, const V3f& r) { m.faces.append(makeFace(p, q, r)); };

    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        // These two points are the diagonal shared by both triangles of the side; if they
        // coincide, neither triangle has any area.
        if (upperRing[i] == lowerRing[j])
            continue;
        if (pairwiseDifferent(lowerRing[i], lowerRing[j], upperRing[i]))
            add(shaftMesh, lowerRing[i], lowerRing[j], upperRing[i]);
        if (lowerRing[j] != upperRing[j] && upperRing[j] != upperRing[i])
            add(shaftMesh, lowerRing[j], upperRing[j], upperRing[i]);
    }

    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        if (headContact) {
            // The tip ends one gap below the contact corners, but never below the ring it starts
            // from.
            auto lowered = [&](V3f p) {
                p.y = std::max(headBottom, p.y - gap);
                return p;
            };
            const V3f qi = lowered(headQuad[i]), qj = lowered(headQuad[j]), bb = lowered(b);
            add(headMesh, upperRing[i], upperRing[j], qi);
            add(headMesh, upperRing[j], qj, qi);
            add(headMesh, bb, qi, qj);
        } else {
            // A head without contact is closed by a pyramid: thickness 2 puts its apex 1 above b.
            add(headMesh, b + V3f(0, thickness / 2, 0), headQuad[i], headQuad[j]);
        }
    }

    const float footGap = footFlat ? 0.0f : gap;
    for (int c = 0; c < 4; ++c) {
        const int n = (c + 1) % 4;
        if (footTop <= 0) {
            add(footMesh, a, footQuad[n], footQuad[c]);
        } else if (footContact) {
            auto raised = [&](V3f p) {
                p.y = std::min(footTop, p.y + footGap);
                return p;
            };
            const V3f pc = raised(footQuad[c]), pn = raised(footQuad[n]), aa = raised(a);
            if (!footFlat) {
                add(footMesh, pc, pn, lowerRing[c]);
                add(footMesh, pn, lowerRing[n], lowerRing[c]);
            }
            // The foot's caps take the corners in the opposite order to the head's, so that they
            // face down.
            add(footMesh, aa, pn, pc);
        } else if (a.y - thickness / 2 > 0) {
            // The pyramid points down only if its apex stays above the bed: with thickness 2, a
            // foot at 3 gets its apex at 2, while one at 0.5 is closed flat.
            add(footMesh, a - V3f(0, thickness / 2, 0), footQuad[n], footQuad[c]);
        } else {
            add(footMesh, a, footQuad[n], footQuad[c]);
        }
    }

    // Horizontal run over height: 3 and 4 across with 10 up gives 0.5. An upright bar has 0, a
    // level one infinity.
    slope = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.z - a.z) * (b.z - a.z)) / std::fabs(b.y - a.y);
}

// ---- The project's bars ----

void Project::makeSupportFacesIfNeeded()
{
    if (supportFacesValid)
        return;
    supportFaces = Faces();
    int n = 0;
    for (const SupportBar& bar : supportBars)
        n += bar.triangleCount();
    supportFaces.faces.reserve(n);
    // Bars go in by list order, which getSupportBarIndexFromFaceIndex relies on to find the bar of
    // a face.
    for (const SupportBar& bar : supportBars) {
        supportFaces.faces += bar.footMesh.faces;
        supportFaces.faces += bar.headMesh.faces;
        supportFaces.faces += bar.shaftMesh.faces;
    }
    supportFacesValid = true;
}

int Project::getSupportBarIndexFromFaceIndex(int face) const
{
    if (face < 0)
        return -1;
    qint64 sum = 0;
    for (int i = 0; i < supportBars.size(); ++i) {
        // With bars of 20 and 18 triangles, face 25 is not below 20 but below 38, so it belongs to
        // bar 1. A face past the end gives -1.
        sum += supportBars[i].triangleCount();
        if (face < sum)
            return i;
    }
    return -1;
}

void Project::addSupportBar(const V3f& a, const V3f& b, float thickness, QList<Obj>::const_iterator& owner)
{
    supportBars.append(SupportBar(a, b, owner, thickness, 0.4f));
    supportFacesValid = false;
}

int Project::findSupportBar(const V3f& p, float tolerance) const
{
    // The first bar in list order wins, not the nearest. The comparison is strict, so a tolerance
    // of 0 finds nothing.
    for (int i = 0; i < supportBars.size(); ++i)
        if (supportBars[i].a.manhattan(p) < tolerance || supportBars[i].b.manhattan(p) < tolerance)
            return i;
    return -1;
}

int Project::findSupportBar(const V3f& p, const V3f& q, float tolerance) const
{
    for (int i = 0; i < supportBars.size(); ++i) {
        const SupportBar& s = supportBars[i];
        // The ends may be given in either order.
        if ((s.a.manhattan(p) < tolerance && s.b.manhattan(q) < tolerance)
            || (s.a.manhattan(q) < tolerance && s.b.manhattan(p) < tolerance))
            return i;
    }
    return -1;
}

namespace {

// Removes the bars drop picks; the support mesh goes stale when any goes.
template <class Drop> void removeBarsIf(QList<SupportBar>& bars, bool& facesValid, Drop drop)
{
    // Going backwards, a removal shifts only bars that have already been tested.
    for (int i = bars.size() - 1; i >= 0; --i) {
        if (drop(bars[i])) {
            bars.removeAt(i);
            facesValid = false;
        }
    }
}

} // namespace

void Project::removeSupportBars(const Obj& obj)
{
    removeBarsIf(supportBars, supportFacesValid, [&](const SupportBar& bar) { return bar.ownerId == obj.uid; });
}

void Project::updateSupportBars(const Obj& obj)
{
    for (SupportBar& bar : supportBars) {
        if (bar.ownerId != obj.uid)
            continue;
        if (bar.ownerMatrix != obj.matrix) {
            // Undoes the old placement, then applies the new one: an object moved from x = 10 to x
            // = 15 shifts its bars by 5. The quads must move along with the ends, since rebuild
            // starts from them.
            const M44f m = bar.ownerMatrix.inverted() * obj.matrix;
            bar.a = m.transformNoProj(bar.a);
            bar.b = m.transformNoProj(bar.b);
            for (int k = 0; k < 4; ++k) {
                bar.footQuad[k] = m.transformNoProj(bar.footQuad[k]);
                bar.headQuad[k] = m.transformNoProj(bar.headQuad[k]);
            }
            // Without this the next call would apply the same move again.
            bar.ownerMatrix = obj.matrix;
        }
        bar.rebuild();
        supportFacesValid = false;
    }
}

void Project::removeSupportBarsFromModel()
{
    // Goes by the foot alone: a bar that starts on the bed stays, even if its head touches the
    // model.
    removeBarsIf(supportBars, supportFacesValid, [](const SupportBar& bar) { return bar.a.y > 1.1920929e-7f; });
}

float Project::avgSupportBarThickess() const
{
    if (supportBars.isEmpty())
        return 0;
    float sum = 0;
    for (const SupportBar& s : supportBars)
        sum += s.thickness;
    return sum / supportBars.size();
}

float Project::minSupportBarThickess() const
{
    if (supportBars.isEmpty())
        return 0;
    // Starts above any real thickness, so the first bar replaces it; an empty list has already
    // returned 0.
    float m = 1e30f;
    for (const SupportBar& s : supportBars)
        m = std::min(m, s.thickness);
    return m;
}
