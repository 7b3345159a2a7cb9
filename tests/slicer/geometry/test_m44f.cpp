/*
 * Checks the 4x4 float matrix against hand-worked results and against Qt's QMatrix4x4. Products
 * read left to right, so a * b applies a first, and the sixteen floats in e are column-major with
 * the translation in e[12] to e[14]. The tests lean on that layout when they set single elements
 * or compare raw bytes. Most numeric results get a tolerance, while predicates, byte layouts and
 * snapped values are compared exactly.
 */
#include "slicer/geometry/M44f.h"

#include <QBuffer>
#include <QDataStream>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

const float kPi = 3.14159265358979f;

void expectNear(const V3f& a, const V3f& b, float tol = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

void expectNear(const M44f& a, const M44f& b, float tol)
{
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(a.e[k], b.e[k], tol) << "element " << k;
}

M44f scaleM(float x, float y, float z)
{
    M44f m = identityM44f();
    m.e[0] = x;
    m.e[5] = y;
    m.e[10] = z;
    return m;
}

} // namespace

TEST(M44f, ProductOrder)
{
    const M44f t = mTranslation(V3f(1, 0, 0));
    const M44f r = mRotationZ(kPi / 2);
    expectNear((t * r).transformProj(V3f()), V3f(0, 1, 0)); // translate, then rotate
    expectNear((r * t).transformProj(V3f()), V3f(1, 0, 0)); // rotate, then translate
    const M44f m = t * r * scaleM(2, 3, 4);
    EXPECT_EQ(m * identityM44f(), m);
    EXPECT_EQ(identityM44f() * m, m);
    // Ours is Qt's product with the operands swapped.
    const QMatrix4x4 q = r.toQMatrix4x4() * t.toQMatrix4x4();
    M44f fromQt;
    fromQt.fromQMatrix(q);
    expectNear(t * r, fromQt, 1e-6f);
}

struct RotCase
{
    const char* name;
    M44f m;
    V3f in, out;
};

TEST(M44f, RotationSenses)
{
    // The senses differ: mRotationY takes X to +Z, and mRotation about Z takes X to -Y where
    // mRotationZ takes it to +Y. The axis form therefore equals mRotationY at the same angle but
    // mRotationX and mRotationZ at the negated one, as the last three checks show.
    const RotCase cases[] = {
        {"Y quarter", mRotationY(kPi / 2), V3f(1, 0, 0), V3f(0, 0, 1)},
        {"X quarter", mRotationX(kPi / 2), V3f(0, 1, 0), V3f(0, 0, 1)},
        {"Z quarter", mRotationZ(kPi / 2), V3f(1, 0, 0), V3f(0, 1, 0)},
        {"axis Z quarter", mRotation(V3f(0, 0, 1), kPi / 2), V3f(1, 0, 0), V3f(0, -1, 0)},
        {"unnormalised axis", mRotation(V3f(0, 0, 5), kPi / 2), V3f(1, 0, 0), V3f(0, -1, 0)},
    };
    for (const RotCase& c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(c.m.transformProj(c.in), c.out);
    }
    expectNear(mRotation(V3f(0, 1, 0), 0.7f), mRotationY(0.7f), 1e-6f);
    expectNear(mRotation(V3f(1, 0, 0), 0.7f), mRotationX(-0.7f), 1e-6f);
    expectNear(mRotation(V3f(0, 0, 1), 0.7f), mRotationZ(-0.7f), 1e-6f);
}

TEST(M44f, InverseTimesMatrixIsIdentity)
{
    const M44f persp = [] {
        M44f m = identityM44f();
        m.frustum(-1, 1, -1, 1, 1, 100);
        return m;
    }();
    const M44f cases[] = {
        identityM44f(),
        mTranslation(V3f(3, -4, 5)),
        mRotationX(0.3f) * mRotationY(1.1f) * mRotationZ(-2.0f),
        scaleM(2, 0.5f, 7) * mTranslation(V3f(10, 20, 30)),
        mRotation(V3f(1, 2, 3), 0.8f) * scaleM(0.1f, 3, 1) * mTranslation(V3f(-1, 0, 2)),
        persp,
    };
    int i = 0;
    for (const M44f& m : cases) {
        SCOPED_TRACE(i++);
        expectNear(m.inverted() * m, identityM44f(), 1e-5f);
        expectNear(m * m.inverted(), identityM44f(), 1e-5f);
    }
    EXPECT_NEAR(scaleM(2, 3, 4).determinant(), 24.0f, 1e-6f);
    EXPECT_NEAR(mRotation(V3f(1, 1, 0), 0.4f).determinant(), 1.0f, 1e-6f);
    EXPECT_TRUE(std::isinf(M44f().inverted().e[0]) || std::isnan(M44f().inverted().e[0]));
}

TEST(M44f, ExactPredicates)
{
    M44f m = identityM44f();
    EXPECT_TRUE(m.isIdentity());
    // 1 + 2^-23 is the next float above 1, so isIdentity allows no tolerance.
    m.e[0] = 1.0f + std::ldexp(1.0f, -23);
    EXPECT_FALSE(m.isIdentity());
    // -0.0f equals 0 but has its sign bit set, so isNull has to compare values, not bytes.
    M44f z;
    for (float& v : z.e)
        v = -0.0f;
    EXPECT_TRUE(z.isNull());
    EXPECT_FALSE(identityM44f().isNull());
}

TEST(M44f, Transforms)
{
    M44f m = mRotationZ(0.5f) * mTranslation(V3f(1, 2, 3));
    const V3f p(4, 5, 6);
    M44f h = m;
    // With e[15] = 2 the w of a transformed point is 2, so transformProj halves the result while
    // transformNoProj leaves it undivided.
    h.e[15] = 2;
    expectNear(h.transformProj(p), m.transformProj(p) * 0.5f);
    expectNear(h.transformNoProj(p), m.transformProj(p));
    expectNear(m.transformNormal(V3f(1, 0, 0)), V3f(std::cos(0.5f), std::sin(0.5f), 0));

    const QVector<V3f> pts {V3f(1, 0, 0), V3f(0, 1, 0), V3f(4, 5, 6)};
    for (const M44f& mm : {m, h}) {
        const QVector<V3f> out = mm.transformProj(pts);
        ASSERT_EQ(out.size(), 3);
        for (int i = 0; i < 3; ++i)
            expectNear(out[i], mm.transformProj(pts[i]));
        QVector<V3f> inPlace = pts;
        mm.transformProj(inPlace);
        EXPECT_EQ(inPlace, out);
    }
    EXPECT_EQ(m.transposed().transposed(), m);
    EXPECT_EQ(m.transposed().e[1], m.e[4]);
}

TEST(M44f, RepairScaleAndRotation)
{
    const M44f s = scaleM(2, 3, 4);
    M44f r = s;
    r.repairRotation(false);
    EXPECT_EQ(r, s);
    r.repairRotation(true);
    expectNear(r, identityM44f(), 0);

    // A skewed X axis is straightened against Y; Y keeps its direction.
    M44f k = identityM44f();
    k.e[0] = 1;
    k.e[1] = 1;
    k.e[12] = 9;
    k.repairRotation(true);
    expectNear(V3f(k.e[4], k.e[5], k.e[6]), V3f(0, 1, 0));
    EXPECT_NEAR(k.e[1], 0, 1e-6f);
    EXPECT_EQ(k.e[12], 9.0f);

    M44f rot = mRotationZ(0.4f) * mTranslation(V3f(5, 6, 7));
    rot.setScale(V3f(2, 2, 2));
    const M44f expect = mRotationZ(0.4f) * scaleM(2, 2, 2);
    for (int k2 = 0; k2 < 12; ++k2)
        EXPECT_NEAR(rot.e[k2], expect.e[k2], 1e-6f);
    EXPECT_EQ(rot.e[12], 5.0f);

    M44f big = scaleM(2, 3, 4);
    // setRotation keeps the old axis lengths: X has length 2 and turns to Y, giving (0, 2, 0), and
    // Y has length 3 and turns to -X, giving (-3, 0, 0).
    big.setRotation(mRotationZ(kPi / 2));
    expectNear(big.transformNormal(V3f(1, 0, 0)), V3f(0, 2, 0));
    expectNear(big.transformNormal(V3f(0, 1, 0)), V3f(-3, 0, 0));
}

TEST(M44f, Follow)
{
    const M44f target = mRotationZ(1.0f) * mTranslation(V3f(1, 2, 3));
    M44f m;
    // From a default-constructed matrix the first call lands on the target at once instead of
    // going halfway, and still returns true.
    EXPECT_TRUE(follow(m, target, 0.5f, 0.01f, false));
    EXPECT_EQ(m, target);
    EXPECT_FALSE(follow(m, target, 0.5f, 0.01f, false));

    M44f a = identityM44f();
    int steps = 0;
    // The call that returns false leaves a exactly on the target, not just near it. The step cap
    // ends the loop should it fail to converge.
    while (follow(a, target, 0.5f, 0.001f, true) && steps < 100)
        ++steps;
    EXPECT_LT(steps, 100);
    EXPECT_EQ(a, target);

    V3f v(0, 0, 0);
    EXPECT_TRUE(follow(v, V3f(10, 0, 0), 0.5f, 1.0f));
    EXPECT_EQ(v, V3f(5, 0, 0));
    // The remaining 0.5 is under the threshold of 1.0, so v snaps to the target and the call
    // returns false.
    EXPECT_FALSE(follow(v, V3f(5.5f, 0, 0), 0.5f, 1.0f));
    EXPECT_EQ(v, V3f(5.5f, 0, 0));
    // Three diagonal elements differ by 1 each, so the distance is 3 and not the root 1.73.
    EXPECT_FLOAT_EQ(mDistance(identityM44f(), scaleM(2, 2, 2)), 3.0f);
}

TEST(M44f, StreamsAs64BytesColumnMajor)
{
    const M44f m = mRotationX(0.3f) * mTranslation(V3f(7, 8, 9));
    QByteArray bytes;
    {
        QDataStream s(&bytes, QIODevice::WriteOnly);
        // QDataStream defaults to big-endian and double precision, so floats streamed one by one
        // would take 128 bytes in the wrong order for the raw comparison. The reader below needs
        // the same two settings.
        s.setByteOrder(QDataStream::LittleEndian);
        s.setFloatingPointPrecision(QDataStream::SinglePrecision);
        s << m;
    }
    ASSERT_EQ(bytes.size(), 64);
    float raw[16];
    std::memcpy(raw, bytes.constData(), 64);
    EXPECT_EQ(raw[12], 7.0f);
    EXPECT_EQ(raw[13], 8.0f);
    EXPECT_EQ(raw[14], 9.0f);
    EXPECT_EQ(std::memcmp(raw, m.e, 64), 0);

    QDataStream in(bytes);
    in.setByteOrder(QDataStream::LittleEndian);
    in.setFloatingPointPrecision(QDataStream::SinglePrecision);
    M44f back;
    in >> back;
    EXPECT_EQ(back, m);
}

TEST(M44f, QtBuildersAndConversions)
{
    M44f m = identityM44f();
    m.lookAt(V3f(0, 0, 10), V3f(0, 0, 0), V3f(0, 1, 0));
    QMatrix4x4 q;
    q.lookAt(QVector3D(0, 0, 10), QVector3D(0, 0, 0), QVector3D(0, 1, 0));
    EXPECT_EQ(std::memcmp(m.e, q.constData(), 64), 0);
    expectNear(m.transformProj(V3f(0, 0, 0)), V3f(0, 0, -10));

    M44f o = identityM44f();
    o.ortho(-2, 2, -1, 1, 0, 10);
    expectNear(o.transformProj(V3f(2, 1, 0)), V3f(1, 1, -1));

    const M44f r = mRotationY(0.2f) * mTranslation(V3f(1, 2, 3));
    EXPECT_EQ(std::memcmp(r.toQMatrix4x4().constData(), r.e, 64), 0);
    const QMatrix3x3 r3 = r.toQMatrix3x3();
    // QMatrix3x3 is indexed by row, then column, so (0, 2) is e[2 * 4 + 0]. The two elements have
    // opposite signs in a Y rotation, which makes an accidental transpose visible.
    EXPECT_EQ(r3(0, 2), r.e[8]);
    EXPECT_EQ(r3(2, 0), r.e[2]);
}
