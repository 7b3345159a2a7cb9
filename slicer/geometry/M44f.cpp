/*
 * Implements 4x4 float matrices stored by columns, the layout QMatrix4x4 also uses, so conversion
 * is a plain memory copy. Points are treated as column vectors, with the translation in e[12] to
 * e[14] and the projective row in e[3], e[7], e[11] and e[15]. Determinant and inverse share one
 * set of 2x2 minors. The animation helpers build on each other: follow blends with mLerp, which
 * can square up the axes through repairRotation, and then measures the remaining gap with
 * mDistance.
 */
#include "slicer/geometry/M44f.h"

#include <QDataStream>

#include <immintrin.h>

#include <cmath>
#include <cstring>

namespace {

// Element of row r, column c.
inline float at(const M44f& m, int r, int c) { return m.e[4 * c + r]; }

inline V3f column(const M44f& m, int c) { return {m.e[4 * c], m.e[4 * c + 1], m.e[4 * c + 2]}; }

inline void setColumn(M44f& m, int c, const V3f& v)
{
    m.e[4 * c] = v.x;
    m.e[4 * c + 1] = v.y;
    m.e[4 * c + 2] = v.z;
}

} // namespace

QMatrix4x4 M44f::toQMatrix4x4() const
{
    QMatrix4x4 m;
    std::memcpy(m.data(), e, sizeof e); // data() marks the matrix "general"
    return m;
}

QMatrix3x3 M44f::toQMatrix3x3() const
{
    QMatrix3x3 m;
    float* d = m.data(); // column-major like ours
    // The upper-left 3x3 part; indices 3 and 7 are skipped because they belong to the projective
    // row.
    const int src[9] = {0, 1, 2, 4, 5, 6, 8, 9, 10};
    for (int i = 0; i < 9; ++i)
        d[i] = e[src[i]];
    return m;
}

void M44f::fromQMatrix(const QMatrix4x4& m) { std::memcpy(e, m.constData(), sizeof e); }

M44f M44f::transposed() const
{
    M44f r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            r.e[4 * c + row] = e[4 * row + c];
    return r;
}

// Both the determinant and the inverse expand along pairs of rows: the 2x2 minors of rows 0-1 (s)
// and of rows 2-3 (c) are computed once and shared, with no branches.
namespace {
struct Minors
{
    // Both arrays run over the column pairs 01, 02, 03, 12, 13, 23.
    float s[6], c[6];
};

inline Minors minorsOf(const M44f& m)
{
    auto a = [&](int r, int c) { return at(m, r, c); };
    Minors k;
    k.s[0] = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    k.s[1] = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    k.s[2] = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    k.s[3] = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    k.s[4] = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    k.s[5] = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    k.c[5] = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    k.c[4] = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    k.c[3] = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    k.c[2] = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    k.c[1] = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    k.c[0] = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    return k;
}

inline float detOf(const Minors& k)
{
    // Each minor of the upper rows meets the one below on the two other columns: s[0] uses columns
    // 0 and 1, c[5] columns 2 and 3. The signs alternate with the column permutation.
    return k.s[0] * k.c[5] - k.s[1] * k.c[4] + k.s[2] * k.c[3] + k.s[3] * k.c[2] - k.s[4] * k.c[1] + k.s[5] * k.c[0];
}
} // namespace

float M44f::determinant() const { return detOf(minorsOf(*this)); }

M44f M44f::inverted() const
{
    const Minors k = minorsOf(*this);
    const float* s = k.s;
    const float* c = k.c;
    // The matrix must be invertible: a zero determinant is not caught and leaves infinite or NaN
    // elements.
    const float inv = 1.0f / detOf(k);
    auto a = [&](int r, int col) { return at(*this, r, col); };
    M44f r;
    auto set = [&](int row, int col, float v) { r.e[4 * col + row] = v * inv; };
    set(0, 0, a(1, 1) * c[5] - a(1, 2) * c[4] + a(1, 3) * c[3]);
    set(0, 1, -a(0, 1) * c[5] + a(0, 2) * c[4] - a(0, 3) * c[3]);
    set(0, 2, a(3, 1) * s[5] - a(3, 2) * s[4] + a(3, 3) * s[3]);
    set(0, 3, -a(2, 1) * s[5] + a(2, 2) * s[4] - a(2, 3) * s[3]);
    set(1, 0, -a(1, 0) * c[5] + a(1, 2) * c[2] - a(1, 3) * c[1]);
    set(1, 1, a(0, 0) * c[5] - a(0, 2) * c[2] + a(0, 3) * c[1]);
    set(1, 2, -a(3, 0) * s[5] + a(3, 2) * s[2] - a(3, 3) * s[1]);
    set(1, 3, a(2, 0) * s[5] - a(2, 2) * s[2] + a(2, 3) * s[1]);
    set(2, 0, a(1, 0) * c[4] - a(1, 1) * c[2] + a(1, 3) * c[0]);
    set(2, 1, -a(0, 0) * c[4] + a(0, 1) * c[2] - a(0, 3) * c[0]);
    set(2, 2, a(3, 0) * s[4] - a(3, 1) * s[2] + a(3, 3) * s[0]);
    set(2, 3, -a(2, 0) * s[4] + a(2, 1) * s[2] - a(2, 3) * s[0]);
    set(3, 0, -a(1, 0) * c[3] + a(1, 1) * c[1] - a(1, 2) * c[0]);
    set(3, 1, a(0, 0) * c[3] - a(0, 1) * c[1] + a(0, 2) * c[0]);
    set(3, 2, -a(3, 0) * s[3] + a(3, 1) * s[1] - a(3, 2) * s[0]);
    set(3, 3, a(2, 0) * s[3] - a(2, 1) * s[1] + a(2, 2) * s[0]);
    return r;
}

// Makes the three axes perpendicular while keeping the direction of Y. Z is rebuilt from X and Y,
// so the old Z contributes only its length, and a mirrored matrix comes back right-handed.
// Translation and projective row are untouched.
void M44f::repairRotation(bool unitScale)
{
    float l[3];
    V3f axis[3];
    for (int i = 0; i < 3; ++i) {
        axis[i] = column(*this, i);
        l[i] = axis[i].len();
        // Avoids dividing by zero; a zero axis stays zero.
        if (l[i] == 0)
            l[i] = 1;
    }
    const V3f xh = axis[0] / l[0];
    const V3f yh = axis[1] / l[1];
    // Not normalised again: for non-perpendicular input Z' and X' come out shorter than 1.
    const V3f z = xh.cross(yh);
    // With X = (1, 0, 0) and Y = (0.6, 0.8, 0), z is (0, 0, 0.8) and x is (0.64, -0.48, 0), of
    // length 0.8.
    const V3f x = yh.cross(z);
    if (unitScale) {
        setColumn(*this, 0, x);
        setColumn(*this, 1, yh);
        setColumn(*this, 2, z);
    } else {
        setColumn(*this, 0, x * l[0]);
        setColumn(*this, 1, yh * l[1]);
        setColumn(*this, 2, z * l[2]);
    }
}

bool M44f::isNull() const
{
    for (float v : e)
        if (v != 0)
            return false;
    return true;
}

bool M44f::isIdentity() const
{
    for (int k = 0; k < 16; ++k)
        if (e[k] != ((k % 5 == 0) ? 1.0f : 0.0f))
            return false;
    return true;
}

bool M44f::operator==(const M44f& o) const
{
    // Exact comparison without tolerance: 0 equals -0, and a matrix holding a NaN differs even
    // from itself.
    for (int k = 0; k < 16; ++k)
        if (e[k] != o.e[k])
            return false;
    return true;
}

M44f M44f::operator+(const M44f& o) const
{
    M44f r;
    // The unaligned load and store put no alignment demand on e.
    for (int k = 0; k < 16; k += 4)
        _mm_storeu_ps(r.e + k, _mm_add_ps(_mm_loadu_ps(e + k), _mm_loadu_ps(o.e + k)));
    return r;
}

M44f M44f::operator*(float s) const
{
    M44f r;
    const __m128 f = _mm_set1_ps(s);
    for (int k = 0; k < 16; k += 4)
        _mm_storeu_ps(r.e + k, _mm_mul_ps(_mm_loadu_ps(e + k), f));
    return r;
}

// For points, a * b applies a first and b second, the reverse of the usual column-vector notation.
// A translation by (1, 0, 0) times a scaling by 2 takes the origin to (2, 0, 0).
M44f M44f::operator*(const M44f& b) const
{
    // Column j of the result: sum over k of this[4j + k] times column k of b.
    const __m128 b0 = _mm_loadu_ps(b.e), b1 = _mm_loadu_ps(b.e + 4), b2 = _mm_loadu_ps(b.e + 8),
                 b3 = _mm_loadu_ps(b.e + 12);
    M44f r;
    for (int j = 0; j < 4; ++j) {
        const float* a = e + 4 * j;
        __m128 col = _mm_mul_ps(_mm_set1_ps(a[0]), b0);
        col = _mm_add_ps(col, _mm_mul_ps(_mm_set1_ps(a[1]), b1));
        col = _mm_add_ps(col, _mm_mul_ps(_mm_set1_ps(a[2]), b2));
        col = _mm_add_ps(col, _mm_mul_ps(_mm_set1_ps(a[3]), b3));
        _mm_storeu_ps(r.e + 4 * j, col);
    }
    return r;
}

V3f M44f::transformNoProj(const V3f& p) const
{
    return {e[0] * p.x + e[4] * p.y + e[8] * p.z + e[12], e[1] * p.x + e[5] * p.y + e[9] * p.z + e[13],
        e[2] * p.x + e[6] * p.y + e[10] * p.z + e[14]};
}

V3f M44f::transformProj(const V3f& p) const
{
    V3f r = transformNoProj(p);
    const float w = e[3] * p.x + e[7] * p.y + e[11] * p.z + e[15];
    if (!(w == 1.0f)) // a NaN counts as "not 1"
        r /= w;
    return r;
}

V3f M44f::transformNormal(const V3f& v) const
{
    // Uses the 3x3 part only, so translation has no effect. The result carries the matrix's scale
    // and is not normalised.
    return {e[0] * v.x + e[4] * v.y + e[8] * v.z, e[1] * v.x + e[5] * v.y + e[9] * v.z,
        e[2] * v.x + e[6] * v.y + e[10] * v.z};
}

void M44f::transformProj(QVector<V3f>& pts) const
{
    // Checked once for the whole array: with this bottom row w is 1 for finite points, so the
    // cheaper transform gives the same result.
    const bool affine = e[3] == 0 && e[7] == 0 && e[11] == 0 && e[15] == 1;
    V3f* p = pts.data();
    const int n = pts.size();
    if (affine) {
        for (int i = 0; i < n; ++i)
            p[i] = transformNoProj(p[i]);
    } else {
        for (int i = 0; i < n; ++i)
            p[i] = transformProj(p[i]);
    }
}

QVector<V3f> M44f::transformProj(const QVector<V3f>& pts) const
{
    QVector<V3f> r = pts;
    // r shares its data with pts until data() in the in-place overload detaches it, so pts stays
    // unchanged.
    transformProj(r);
    return r;
}

void M44f::setRotation(const M44f& other)
{
    for (int i = 0; i < 3; ++i) {
        const V3f o = column(other, i);
        // Takes the direction from other and the length from this matrix, so the scale and
        // translation here survive. The columns of other must not have zero length.
        setColumn(*this, i, o / o.len() * column(*this, i).len());
        e[4 * i + 3] = 0;
    }
}

void M44f::setScale(const V3f& s)
{
    for (int i = 0; i < 3; ++i) {
        const V3f c = column(*this, i);
        // Replaces the scale instead of multiplying it: a column of length 3 with s = 2 ends with
        // length 2. A zero column has no direction to keep, so it must not occur.
        setColumn(*this, i, c / c.len() * s[i]);
        e[4 * i + 3] = 0;
    }
}

void M44f::frustum(float left, float right, float bottom, float top, float nearPlane, float farPlane)
{
    QMatrix4x4 m = toQMatrix4x4();
    // Qt multiplies on the right, so the projection acts on a point before what the matrix already
    // held; ortho and lookAt compose the same way.
    m.frustum(left, right, bottom, top, nearPlane, farPlane);
    fromQMatrix(m);
}

void M44f::ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane)
{
    QMatrix4x4 m = toQMatrix4x4();
    m.ortho(left, right, bottom, top, nearPlane, farPlane);
    fromQMatrix(m);
}

void M44f::lookAt(const V3f& eye, const V3f& center, const V3f& up)
{
    QMatrix4x4 m = toQMatrix4x4();
    m.lookAt(QVector3D(eye.x, eye.y, eye.z), QVector3D(center.x, center.y, center.z), QVector3D(up.x, up.y, up.z));
    fromQMatrix(m);
}

M44f identityM44f()
{
    M44f m;
    m.e[0] = m.e[5] = m.e[10] = m.e[15] = 1;
    return m;
}

M44f mTranslation(const V3f& t)
{
    M44f m = identityM44f();
    m.e[12] = t.x;
    m.e[13] = t.y;
    m.e[14] = t.z;
    return m;
}

namespace {

// A rotation turning axis i towards axis j by angle, the third axis fixed.
M44f planeRotation(float angle, int i, int j)
{
    const float c = std::cos(angle), s = std::sin(angle);
    // Only the four elements in the i-j plane change; the third axis and the translation stay
    // those of the identity.
    M44f m = identityM44f();
    m.e[4 * i + i] = c;
    m.e[4 * i + j] = s;
    m.e[4 * j + i] = -s;
    m.e[4 * j + j] = c;
    return m;
}

} // namespace

M44f mRotationX(float angle) { return planeRotation(angle, 1, 2); }

// Turns x towards z: at 90 degrees (1, 0, 0) goes to (0, 0, 1).
M44f mRotationY(float angle) { return planeRotation(angle, 0, 2); }

M44f mRotationZ(float angle) { return planeRotation(angle, 0, 1); }

M44f mRotation(const V3f& axis, float angle)
{
    // The axis may have any length but zero.
    const V3f a = axis * (1.0f / axis.len());
    const float x = a.x, y = a.y, z = a.z;
    const float c = std::cos(angle), s = std::sin(angle), g = 1 - c;
    M44f m;
    m.e[0] = x * x * g + c;
    m.e[1] = x * y * g - z * s;
    // This sign sets the sense of the turn: 90 degrees about z takes (1, 0, 0) to (0, -1, 0),
    // while mRotationZ gives (0, 1, 0).
    m.e[2] = x * z * g + y * s;
    m.e[4] = x * y * g + z * s;
    m.e[5] = y * y * g + c;
    m.e[6] = y * z * g - x * s;
    m.e[8] = x * z * g - y * s;
    m.e[9] = y * z * g + x * s;
    m.e[10] = z * z * g + c;
    m.e[15] = 1;
    return m;
}

float mDistance(const M44f& a, const M44f& b)
{
    float d = 0;
    for (int k = 0; k < 16; ++k)
        d += std::fabs(a.e[k] - b.e[k]);
    return d;
}

M44f mLerp(const M44f& a, const M44f& b, float t, bool repair)
{
    M44f r;
    // Blending element by element shortens rotated axes: halfway between 0 and 90 degrees about z,
    // X is (0.5, 0.5, 0), of length 0.707. The repair below restores right angles but keeps such
    // lengths.
    for (int k = 0; k < 16; ++k)
        r.e[k] = a.e[k] * (1 - t) + b.e[k] * t;
    if (repair)
        r.repairRotation(false);
    return r;
}

bool follow(M44f& m, const M44f& target, float t, float tolerance, bool repair)
{
    // An all-zero matrix means "not set yet": it jumps straight to the target and still reports a
    // change.
    if (m.isNull()) {
        m = target;
        return true;
    }
    m = mLerp(m, target, t, repair);
    if (mDistance(target, m) > tolerance)
        return true;
    // Snapping to the exact target ends the approach, which would otherwise only creep closer by a
    // fraction each call.
    m = target;
    return false;
}

bool follow(V3f& v, const V3f& target, float t, float tolerance)
{
    v = v * (1 - t) + target * t;
    // Measured after the step. From 0 to 8 with t = 0.5 and tolerance 1, v goes to 4, then 6, then
    // 7, where the gap is no longer above 1, so it becomes 8 and the call returns false.
    const bool far = target.dist(v) > tolerance;
    if (!far)
        v = target;
    return far;
}

QDataStream& operator<<(QDataStream& s, const M44f& m)
{
    // Sixteen values in storage order, with no header. Their width follows the stream's
    // floating-point precision, so reader and writer must use the same setting.
    for (float v : m.e)
        s << v;
    return s;
}

QDataStream& operator>>(QDataStream& s, M44f& m)
{
    for (float& v : m.e)
        s >> v;
    return s;
}
