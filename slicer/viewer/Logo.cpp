#include "slicer/viewer/Logo.h"

#include <QVector3D>

#include <cmath>
#include <initializer_list>

namespace {

constexpr int kCapacity = 30000; // floats
constexpr float kHalfThickness = 0.05f;

// One arc of segments between even steps first..last (inclusive) of pi / 100 each, starting at angle
// offset; the band runs from innerRadius to outerRadius.
void addArc(Logo& logo, int first, int last, float offset, float outerRadius, float innerRadius)
{
    for (int k = first; k <= last; k += 2) {
        // The angles are computed in double, as the shape was designed, and only then narrowed.
        const float a = float(k * M_PI / 100 + offset);
        const float b = float((k + 2) * M_PI / 100 + offset);
        const float sa = std::sin(a), ca = std::cos(a), sb = std::sin(b), cb = std::cos(b);
        const float o1x = outerRadius * sa, o1y = outerRadius * ca, o2x = outerRadius * sb, o2y = outerRadius * cb;
        const float i1x = innerRadius * sa, i1y = innerRadius * ca, i2x = innerRadius * sb, i2y = innerRadius * cb;
        logo.quad(o1x, o1y, i1x, i1y, i2x, i2y, o2x, o2y);
        logo.extrude(i1x, i1y, i2x, i2y); // inner wall, facing the centre
        logo.extrude(o2x, o2y, o1x, o1y); // outer wall, facing away
    }
}

// Two triangles' corners, moved by shift, all with the normal n.
void addFace(Logo& logo, const QVector3D& shift, const QVector3D& n, std::initializer_list<QVector3D> corners)
{
    for (const QVector3D& corner : corners)
        logo.add(corner + shift, n);
}

} // namespace

Logo::Logo()
    : data(kCapacity, 0.0f)
{
    addArc(*this, 40, 198, 1.0f, 0.35f, 0.25f);
    addArc(*this, 60, 198, 2.2f, 0.2f, 0.1f);
}

void Logo::quad(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4)
{
    const QVector3D p1(x1, y1, 0), p2(x2, y2, 0), p3(x3, y3, 0), p4(x4, y4, 0);
    addFace(*this, QVector3D(0, 0, -kHalfThickness), QVector3D::normal(p4 - p1, p2 - p1), {p1, p4, p2, p3, p2, p4});
    addFace(*this, QVector3D(0, 0, kHalfThickness), QVector3D::normal(p1 - p4, p2 - p4), {p4, p1, p2, p2, p3, p4});
}

void Logo::extrude(float x1, float y1, float x2, float y2)
{
    const QVector3D n = QVector3D::normal(QVector3D(0, 0, -0.1f), QVector3D(x2 - x1, y2 - y1, 0));
    const QVector3D p1top(x1, y1, kHalfThickness), p1bottom(x1, y1, -kHalfThickness);
    const QVector3D p2top(x2, y2, kHalfThickness), p2bottom(x2, y2, -kHalfThickness);
    addFace(*this, QVector3D(), n, {p1top, p1bottom, p2top, p2bottom, p2top, p1bottom});
}

void Logo::add(const QVector3D& position, const QVector3D& normal)
{
    float* out = data.data() + count;
    out[0] = position.x();
    out[1] = position.y();
    out[2] = position.z();
    out[3] = normal.x();
    out[4] = normal.y();
    out[5] = normal.z();
    count += 6;
}
