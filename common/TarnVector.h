#pragma once
// The small value templates every geometric part of the slicer is written in: 2D and 3D vectors,
// a growable array, a double-ended queue and a 3D plane. All inline, no virtuals, no padding:
// an array of TarnVector2T<float> is a plain run of (x, y) float pairs that kernels and byte forms
// read directly.
//
// The bool parameter B changes neither layout nor behaviour; it only lets a caller give a second,
// distinct type to the same vector (lead-in placement uses it for its unit directions).

#include <QHash>
#include <QtGlobal>

#include <cmath>
#include <deque>
#include <vector>

template <typename T, bool B = false> struct TarnVector2T
{
    T x {}, y {};

    constexpr TarnVector2T() = default;
    constexpr TarnVector2T(T x_, T y_)
        : x(x_)
        , y(y_)
    {
    }

    constexpr T& operator[](int i) { return i == 0 ? x : y; }
    constexpr T operator[](int i) const { return i == 0 ? x : y; }

    constexpr TarnVector2T operator+(const TarnVector2T& o) const { return {x + o.x, y + o.y}; }
    constexpr TarnVector2T operator-(const TarnVector2T& o) const { return {x - o.x, y - o.y}; }
    constexpr TarnVector2T operator-() const { return {-x, -y}; }
    constexpr TarnVector2T operator*(T s) const { return {x * s, y * s}; }
    constexpr TarnVector2T operator/(T s) const { return {x / s, y / s}; }
    TarnVector2T& operator+=(const TarnVector2T& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    TarnVector2T& operator-=(const TarnVector2T& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    TarnVector2T& operator*=(T s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    TarnVector2T& operator/=(T s)
    {
        x /= s;
        y /= s;
        return *this;
    }

    constexpr bool operator==(const TarnVector2T& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const TarnVector2T& o) const { return !(*this == o); }

    constexpr T dot(const TarnVector2T& o) const { return x * o.x + y * o.y; }
    // Scalar cross product: twice the signed area of the triangle (0, this, o).
    constexpr T cross(const TarnVector2T& o) const { return x * o.y - y * o.x; }
    constexpr T len2() const { return x * x + y * y; }
    T len() const { return std::sqrt(len2()); }
    T dist(const TarnVector2T& o) const { return (*this - o).len(); }
    constexpr T dist2(const TarnVector2T& o) const { return (*this - o).len2(); }
    // No guard for a zero length: callers that may meet one check first.
    TarnVector2T normalized() const { return *this / len(); }
};

template <typename T, bool B> constexpr TarnVector2T<T, B> operator*(T s, const TarnVector2T<T, B>& v) { return v * s; }

template <typename T, bool B = false> struct TarnVector3T
{
    T x {}, y {}, z {};

    constexpr TarnVector3T() = default;
    constexpr TarnVector3T(T x_, T y_, T z_)
        : x(x_)
        , y(y_)
        , z(z_)
    {
    }

    constexpr T& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr T operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    constexpr TarnVector3T operator+(const TarnVector3T& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr TarnVector3T operator-(const TarnVector3T& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr TarnVector3T operator-() const { return {-x, -y, -z}; }
    constexpr TarnVector3T operator*(T s) const { return {x * s, y * s, z * s}; }
    constexpr TarnVector3T operator/(T s) const { return {x / s, y / s, z / s}; }
    TarnVector3T& operator+=(const TarnVector3T& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    TarnVector3T& operator-=(const TarnVector3T& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    TarnVector3T& operator*=(T s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    TarnVector3T& operator/=(T s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    constexpr bool operator==(const TarnVector3T& o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool operator!=(const TarnVector3T& o) const { return !(*this == o); }

    constexpr T dot(const TarnVector3T& o) const { return x * o.x + y * o.y + z * o.z; }
    constexpr TarnVector3T cross(const TarnVector3T& o) const
    {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    constexpr T len2() const { return x * x + y * y + z * z; }
    T len() const { return std::sqrt(len2()); }
    T dist(const TarnVector3T& o) const { return (*this - o).len(); }
    constexpr T dist2(const TarnVector3T& o) const { return (*this - o).len2(); }
    // The sum of the distances along the axes (Manhattan distance): the cheap nearness test.
    T manhattan(const TarnVector3T& o) const { return std::abs(x - o.x) + std::abs(y - o.y) + std::abs(z - o.z); }
    TarnVector3T normalized() const { return *this / len(); }
};

template <typename T, bool B> constexpr TarnVector3T<T, B> operator*(T s, const TarnVector3T<T, B>& v) { return v * s; }

// Mesh topology keys hash x and y only (the first 8 bytes): vectors that differ only in z share a
// bucket, and equality then tells them apart exactly.
inline uint qHash(const TarnVector3T<float, false>& v, uint seed = 0) { return qHashBits(&v, 8, seed); }

// A growable contiguous array: exactly one std::vector, with a few Qt-style names beside the
// standard ones because most of the slicer is written against Qt containers.
template <typename T> class TarnDynamicArray : public std::vector<T>
{
public:
    using std::vector<T>::vector;
    TarnDynamicArray() = default;

    int count() const { return int(this->size()); }
    bool isEmpty() const { return this->empty(); }
    void append(const T& v) { this->push_back(v); }
    void append(T&& v) { this->push_back(std::move(v)); }
    T& last() { return this->back(); }
    const T& last() const { return this->back(); }
    T& first() { return this->front(); }
    const T& first() const { return this->front(); }
    void removeLast() { this->pop_back(); }
    void removeAt(int i) { this->erase(this->begin() + i); }
    void insert(int i, const T& v) { std::vector<T>::insert(this->begin() + i, v); }
    using std::vector<T>::insert;
};

// A double-ended queue: exactly one std::deque.
template <typename T> class TarnDeque : public std::deque<T>
{
public:
    using std::deque<T>::deque;
    TarnDeque() = default;

    int count() const { return int(this->size()); }
    bool isEmpty() const { return this->empty(); }
    void append(const T& v) { this->push_back(v); }
};

// The plane {p : n·p = d} for a unit normal n; n·d is its point nearest the origin.
template <typename T> struct TarnPlaneT
{
    T d {}, nx {}, ny {}, nz {};

    constexpr TarnPlaneT() = default;
    constexpr TarnPlaneT(T d_, const TarnVector3T<T>& n)
        : d(d_)
        , nx(n.x)
        , ny(n.y)
        , nz(n.z)
    {
    }

    constexpr TarnVector3T<T> normal() const { return {nx, ny, nz}; }
    constexpr TarnVector3T<T> point() const { return normal() * d; }
    // Positive on the side the normal points to.
    constexpr T signedDistance(const TarnVector3T<T>& q) const { return nx * q.x + ny * q.y + nz * q.z - d; }
};

using V2f = TarnVector2T<float, false>;
using V2i = TarnVector2T<int, false>;
using V2d = TarnVector2T<double, false>;
using V3f = TarnVector3T<float, false>;
using V2fArray = TarnDynamicArray<V2f>;

// Plain data for Qt's containers (QVector<V3f> lists of mesh points are moved with memcpy).
Q_DECLARE_TYPEINFO(V2f, Q_PRIMITIVE_TYPE);
Q_DECLARE_TYPEINFO(V2i, Q_PRIMITIVE_TYPE);
Q_DECLARE_TYPEINFO(V2d, Q_PRIMITIVE_TYPE);
Q_DECLARE_TYPEINFO(V3f, Q_PRIMITIVE_TYPE);
