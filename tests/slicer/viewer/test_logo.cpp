// The emblem mesh: two open bands of fixed shape.

#include "slicer/viewer/Logo.h"

#include <QVector3D>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

namespace {

QVector3D position(const Logo& logo, int vertex)
{
    const float* v = logo.data.constData() + vertex * 6;
    return {v[0], v[1], v[2]};
}

QVector3D normal(const Logo& logo, int vertex)
{
    const float* v = logo.data.constData() + vertex * 6;
    return {v[3], v[4], v[5]};
}

} // namespace

TEST(Logo, FillsItsFixedShapeAndLeavesTheRestZero)
{
    const Logo logo;
    ASSERT_EQ(logo.data.size(), 30000);
    EXPECT_EQ(logo.count, 21600);
    for (int i = logo.count; i < logo.data.size(); ++i)
        ASSERT_EQ(logo.data[i], 0.0f) << "float " << i;

    // The first vertex: the outer point at 0.4 pi + 1 on the front face.
    const double a = 40 * M_PI / 100 + 1;
    EXPECT_NEAR(position(logo, 0).x(), 0.35 * std::sin(a), 1e-6);
    EXPECT_NEAR(position(logo, 0).y(), 0.35 * std::cos(a), 1e-6);
    EXPECT_FLOAT_EQ(position(logo, 0).z(), -0.05f);
    EXPECT_EQ(normal(logo, 0), QVector3D(0, 0, -1));
}

TEST(Logo, StaysWithinItsBoundsWithUnitNormals)
{
    const Logo logo;
    for (int v = 0; v < logo.count / 6; ++v) {
        const QVector3D p = position(logo, v);
        ASSERT_LE(std::hypot(p.x(), p.y()), 0.35f + 1e-6f) << "vertex " << v;
        ASSERT_LE(std::fabs(p.z()), 0.05f + 1e-7f) << "vertex " << v;
        ASSERT_NEAR(normal(logo, v).length(), 1.0f, 1e-5f) << "vertex " << v;
    }
}

// Flat faces point along z, walls point radially: inward on a band's inner radius, outward on its outer one.
TEST(Logo, FacesAndWallsPointOutOfTheBand)
{
    const Logo logo;
    for (int t = 0; t < logo.count / 18; ++t) {
        const QVector3D n = normal(logo, t * 3);
        QVector3D centre;
        for (int k = 0; k < 3; ++k)
            centre += position(logo, t * 3 + k) / 3;
        if (std::fabs(n.z()) > 0.5f) {
            ASSERT_FLOAT_EQ(n.z(), centre.z() > 0 ? 1.0f : -1.0f) << "triangle " << t;
            continue;
        }
        const QVector3D radial = QVector3D(centre.x(), centre.y(), 0).normalized();
        const float r = std::hypot(centre.x(), centre.y());
        const bool innerWall = std::fabs(r - 0.25f) < 0.01f || std::fabs(r - 0.1f) < 0.01f;
        ASSERT_GT(QVector3D::dotProduct(n, innerWall ? -radial : radial), 0.99f) << "triangle " << t << " at r " << r;
    }
}

// Every edge of a closed end cap would run across the band (radially). The only radial edges are the
// diagonals of the flat faces: an end is open when no triangle spans it from z = -0.05 to +0.05 radially.
TEST(Logo, LeavesTheArcEndsOpen)
{
    const Logo logo;
    for (int t = 0; t < logo.count / 18; ++t) {
        const QVector3D n = normal(logo, t * 3);
        if (std::fabs(n.z()) > 0.5f)
            continue;
        // A wall's normal is radial: its plane holds the z axis direction only at one radius.
        const QVector3D a = position(logo, t * 3), b = position(logo, t * 3 + 1), c = position(logo, t * 3 + 2);
        const float ra = std::hypot(a.x(), a.y()), rb = std::hypot(b.x(), b.y()), rc = std::hypot(c.x(), c.y());
        ASSERT_NEAR(ra, rb, 1e-5f) << "triangle " << t << " spans radii";
        ASSERT_NEAR(ra, rc, 1e-5f) << "triangle " << t << " spans radii";
    }
}
