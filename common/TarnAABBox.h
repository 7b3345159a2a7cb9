#pragma once
// Axis-aligned float boxes in 2D and 3D, the 2D segment and the segment list. Plain value types.
// A box is the closed set min <= p <= max per axis; nothing here normalises a box whose min
// exceeds its max.

#include "common/TarnVector.h"

#include <QVector>

#include <algorithm>
#include <cstdint>

struct Seg2f
{
    V2f a; // start
    V2f b; // end

    constexpr Seg2f() = default;
    constexpr Seg2f(const V2f& a_, const V2f& b_)
        : a(a_)
        , b(b_)
    {
    }
    constexpr bool operator==(const Seg2f& o) const { return a == o.a && b == o.b; }
    constexpr bool operator!=(const Seg2f& o) const { return !(*this == o); }
};

Q_DECLARE_TYPEINFO(Seg2f, Q_PRIMITIVE_TYPE);

// A closed contour is a run of segments in which each end equals the next start.
class Seg2fVect : public QVector<Seg2f>
{
public:
    using QVector<Seg2f>::QVector;
    Seg2fVect() = default;
    Seg2fVect(const QVector<Seg2f>& v)
        : QVector<Seg2f>(v)
    {
    }

    // Reverse order, each segment turned round: a closed contour runs the other way.
    Seg2fVect reversed() const;
};

struct TarnAABBox2
{
    V2f min;
    V2f max;

    // Cohen-Sutherland out-code bits.
    enum : uint8_t { Left = 1, Right = 2, Bottom = 4, Top = 8 };

    constexpr TarnAABBox2() = default;
    constexpr TarnAABBox2(const V2f& mn, const V2f& mx)
        : min(mn)
        , max(mx)
    {
    }
    constexpr bool operator==(const TarnAABBox2& o) const { return min == o.min && max == o.max; }

    // 0 for a point inside or on the boundary.
    uint8_t computeOutCode(const V2f& p) const
    {
        uint8_t c = 0;
        if (p.x < min.x)
            c |= Left;
        else if (p.x > max.x)
            c |= Right;
        if (p.y < min.y)
            c |= Bottom;
        else if (p.y > max.y)
            c |= Top;
        return c;
    }

    // Clips p0-p1 to the box in place; false when no part lies in it (the points may have moved
    // by then).
    bool lineClip(V2f& p0, V2f& p1) const;

    // Grown to hold p.
    void extend(const V2f& p)
    {
        min.x = std::min(min.x, p.x);
        min.y = std::min(min.y, p.y);
        max.x = std::max(max.x, p.x);
        max.y = std::max(max.y, p.y);
    }
    // The smallest box holding both.
    TarnAABBox2 united(const TarnAABBox2& o) const
    {
        return {V2f(std::min(min.x, o.min.x), std::min(min.y, o.min.y)),
            V2f(std::max(max.x, o.max.x), std::max(max.y, o.max.y))};
    }

    V2f snapInside(const V2f& p) const
    {
        return {std::min(std::max(p.x, min.x), max.x), std::min(std::max(p.y, min.y), max.y)};
    }

    // Corners counter-clockwise in a y-up frame from (min x, min y) when ccw, else that order
    // reversed (starting at (min x, max y)).
    TarnDynamicArray<V2f> toVects(bool ccw) const;
    // The four sides as a closed contour over the corners of toVects(ccw).
    Seg2fVect toSegs(bool ccw) const;
};

struct TarnAABBox3
{
    V3f min;
    V3f max;

    constexpr TarnAABBox3() = default;
    constexpr TarnAABBox3(const V3f& mn, const V3f& mx)
        : min(mn)
        , max(mx)
    {
    }
    constexpr bool operator==(const TarnAABBox3& o) const { return min == o.min && max == o.max; }

    // Per axis: a size below minimumSize first grows by minimumSize, then the size times factor is
    // added; only the max side moves.
    void adjustSize(float minimumSize, float factor);
    TarnAABBox3 translated(const V3f& offset) const { return {min + offset, max + offset}; }
    // The smallest box holding both.
    TarnAABBox3 united(const TarnAABBox3& o) const
    {
        return {V3f(std::min(min.x, o.min.x), std::min(min.y, o.min.y), std::min(min.z, o.min.z)),
            V3f(std::max(max.x, o.max.x), std::max(max.y, o.max.y), std::max(max.z, o.max.z))};
    }
    // About the centre; a negative factor leaves min above max on that axis.
    TarnAABBox3 scaled(const V3f& factors) const;
    // Grown symmetrically so that it splits into n cells per axis with a margin of about one
    // sub-cell (size / (n * k)) on every side; writes n / new size per axis to scale when given.
    // Raises "TarnAABBox3::adjustForDivision() failed" when no growth works (n <= 0, say).
    TarnAABBox3 adjustForDivision(int n, int k, V3f* scale = nullptr) const;
};

static_assert(sizeof(Seg2f) == 16, "Seg2f is four floats");
static_assert(sizeof(TarnAABBox2) == 16, "TarnAABBox2 is four floats");
static_assert(sizeof(TarnAABBox3) == 24, "TarnAABBox3 is six floats");

Q_DECLARE_TYPEINFO(TarnAABBox2, Q_PRIMITIVE_TYPE);
Q_DECLARE_TYPEINFO(TarnAABBox3, Q_PRIMITIVE_TYPE);
