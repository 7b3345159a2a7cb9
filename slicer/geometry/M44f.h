#pragma once
// The 4x4 single-precision matrix of the slicer.
//
// Sixteen floats, column-major (element k in row k % 4, column k / 4), translation in e[12..14];
// points are column vectors. The layout equals QMatrix4x4's element array.
//
// Composition order: a * b maps a point by a first and then by b (the product is B·A in
// column-vector terms), the reverse of QMatrix4x4::operator*. A camera's clip transform is
// view * projection.
//
// Nothing is checked: inverting a singular matrix, normalising a zero axis or dividing by w = 0
// gives infinite or undefined elements; callers avoid such input. The all-zero matrix means
// "not set" to follow().

#include "common/TarnVector.h"

#include <QGenericMatrix>
#include <QMatrix4x4>
#include <QVector>

class QDataStream;

struct M44f
{
    float e[16] = {};

    QMatrix4x4 toQMatrix4x4() const;
    QMatrix3x3 toQMatrix3x3() const;
    void fromQMatrix(const QMatrix4x4& m);

    M44f transposed() const;
    float determinant() const;
    M44f inverted() const; // no singularity check
    // Re-orthogonalises the axis columns keeping Y's direction; unitScale drops the axis lengths,
    // otherwise they are kept. Zero-length axes count as length 1.
    void repairRotation(bool unitScale);
    bool isNull() const; // every element == 0 (so -0 counts)
    bool isIdentity() const; // exact, no tolerance

    M44f operator+(const M44f& o) const;
    M44f operator*(float s) const;
    M44f operator*(const M44f& b) const; // this first, then b
    bool operator==(const M44f& o) const;
    bool operator!=(const M44f& o) const { return !(*this == o); }

    V3f transformProj(const V3f& p) const; // divided by w unless w == 1 exactly
    V3f transformNoProj(const V3f& p) const; // affine part only
    V3f transformNormal(const V3f& v) const; // upper-left 3x3 only
    QVector<V3f> transformProj(const QVector<V3f>& pts) const;
    void transformProj(QVector<V3f>& pts) const;

    // Axis directions from other, axis lengths from this; translation kept.
    void setRotation(const M44f& other);
    void setScale(const V3f& s);

    // Qt's builders, applied to this matrix with Qt's semantics (the new transform acts first).
    void frustum(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    void ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    void lookAt(const V3f& eye, const V3f& center, const V3f& up);
};

static_assert(sizeof(M44f) == 64, "M44f is sixteen floats");
Q_DECLARE_TYPEINFO(M44f, Q_PRIMITIVE_TYPE);

M44f identityM44f();
M44f mTranslation(const V3f& t);
// X and Z turn right-handed about their axis; Y and the general axis turn the other way.
M44f mRotationX(float angle);
M44f mRotationY(float angle);
M44f mRotationZ(float angle);
M44f mRotation(const V3f& axis, float angle);
float mDistance(const M44f& a, const M44f& b); // sum of absolute element differences
M44f mLerp(const M44f& a, const M44f& b, float t, bool repair);
// One step of smooth following; true while not yet at the target. An all-zero m jumps to target.
bool follow(M44f& m, const M44f& target, float t, float tolerance, bool repair);
bool follow(V3f& v, const V3f& target, float t, float tolerance);

QDataStream& operator<<(QDataStream& s, const M44f& m);
QDataStream& operator>>(QDataStream& s, M44f& m);
