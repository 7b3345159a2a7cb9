/*
 * Checks the vector, plane and container templates against small values worked out by hand. Sizes
 * and copyability are tested at compile time, the rest at run time: float and integer arithmetic,
 * use as QHash keys, signed plane distance, and adding to and removing from the two containers.
 * The tests share no state.
 */
#include "slicer/geometry/TarnVector.h"

#include <QHash>

#include <gtest/gtest.h>

#include <type_traits>

TEST(Vectors, LayoutIsUnpadded)
{
    static_assert(sizeof(TarnVector2T<float, false>) == 2 * sizeof(float), "two floats");
    static_assert(sizeof(TarnVector3T<float, false>) == 3 * sizeof(float), "three floats");
    static_assert(sizeof(TarnVector2T<float, true>) == 2 * sizeof(float), "B changes nothing");
    static_assert(sizeof(TarnVector2T<double>) == 2 * sizeof(double), "two doubles");
    static_assert(std::is_trivially_copyable<V3f>::value, "copied as bytes");

    TarnDynamicArray<V2f> a(5);
    a[3] = V2f(7, 8);
    // Views the array as raw floats: at two floats per element, element 3 starts at float 3 * 2 =
    // 6, so f[6] and f[7] are its x and y.
    const float* f = reinterpret_cast<const float*>(a.data());
    EXPECT_EQ(f[6], 7.0f);
    EXPECT_EQ(f[7], 8.0f);
    EXPECT_EQ(reinterpret_cast<const char*>(&a[4]) - reinterpret_cast<const char*>(&a[0]), 4 * 8);
}

TEST(Vectors, Arithmetic)
{
    const V2f a(1, 2), b(3, -4);
    EXPECT_EQ(a + b, V2f(4, -2));
    EXPECT_EQ(a - b, V2f(-2, 6));
    EXPECT_EQ(-a, V2f(-1, -2));
    EXPECT_EQ(a * 2.0f, V2f(2, 4));
    EXPECT_EQ(2.0f * a, V2f(2, 4));
    EXPECT_EQ(b / 2.0f, V2f(1.5f, -2));
    EXPECT_EQ(a.dot(b), -5.0f);
    // In 2D the cross product is a scalar, a.x * b.y - a.y * b.x, here -4 - 6 = -10.
    EXPECT_EQ(a.cross(b), 1 * -4 - 2 * 3.0f);
    EXPECT_EQ(V2f(3, 4).len(), 5.0f);
    EXPECT_EQ(V2f(3, 4).len2(), 25.0f);
    EXPECT_EQ(V2f(0, 0).dist(V2f(3, 4)), 5.0f);
    EXPECT_FLOAT_EQ(V2f(3, 4).normalized().x, 0.6f);
    EXPECT_NE(a, b);

    const V3f x(1, 0, 0), y(0, 1, 0);
    EXPECT_EQ(x.cross(y), V3f(0, 0, 1));
    EXPECT_EQ(y.cross(x), V3f(0, 0, -1));
    EXPECT_EQ(V3f(1, 2, 3).cross(V3f(4, 5, 6)), V3f(2 * 6 - 3 * 5, 3 * 4 - 1 * 6, 1 * 5 - 2 * 4.0f));
    EXPECT_EQ(V3f(2, 3, 6).len(), 7.0f);
    EXPECT_EQ(V3f(1, 2, 3) * 2.0f - V3f(1, 1, 1), V3f(1, 3, 5));
    // No guard for a zero length.
    EXPECT_TRUE(std::isnan(V3f().normalized().x));

    const V2i s(32, 64);
    EXPECT_EQ(s * 2, V2i(64, 128));
}

TEST(Vectors, HashKeysShareHashButDiffer)
{
    const V3f a(1, 2, 3), b(1, 2, 4);
    EXPECT_NE(a, b);
    // The two keys differ only in z yet hash alike under one seed, so QHash has to tell them apart
    // by operator==.
    EXPECT_EQ(qHash(a, 17), qHash(b, 17));
    QHash<V3f, int> h;
    h.insert(a, 1);
    h.insert(b, 2);
    EXPECT_EQ(h.size(), 2);
    EXPECT_EQ(h.value(a), 1);
    EXPECT_EQ(h.value(b), 2);
    EXPECT_NE(qHash(V3f(1, 2, 3), 0), qHash(V3f(1, 5, 3), 0));
}

TEST(Vectors, Plane)
{
    // The plane z = 2. Distance is positive on the side the normal points to: z = 3 gives 1, z = 0
    // gives -2.
    const TarnPlaneT<float> p(2, V3f(0, 0, 1));
    EXPECT_EQ(p.signedDistance(V3f(0, 0, 2)), 0.0f);
    EXPECT_EQ(p.signedDistance(V3f(5, 5, 3)), 1.0f);
    EXPECT_EQ(p.signedDistance(V3f(5, 5, 0)), -2.0f);
    EXPECT_EQ(p.point(), V3f(0, 0, 2));
    static_assert(sizeof(TarnPlaneT<float>) == 16, "d then the normal");
}

TEST(Vectors, Containers)
{
    TarnDynamicArray<int> a;
    for (int i = 0; i < 5; ++i)
        a.append(i);
    // From 0 1 2 3 4 this leaves 0 2 3 4; the insert then shifts all of them up by one.
    a.removeAt(1);
    a.insert(0, 9);
    EXPECT_EQ(a, (TarnDynamicArray<int> {9, 0, 2, 3, 4}));
    EXPECT_EQ(a.count(), 5);
    EXPECT_EQ(a.last(), 4);

    TarnDeque<int> d;
    d.append(1);
    d.push_front(0);
    d.push_back(2);
    EXPECT_EQ(d.count(), 3);
    EXPECT_EQ(d.front(), 0);
    EXPECT_EQ(d.back(), 2);
}
