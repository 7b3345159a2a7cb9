#pragma once
// Small named meshes and file images shared by the model tests.

#include "common/checksum.h"
#include "slicer/model/Faces.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <cstring>

inline Faces meshOf(std::initializer_list<Face> fs)
{
    Faces m;
    for (const Face& f : fs)
        m.faces.append(f);
    return m;
}

// The box lo-hi as 12 outward-facing triangles.
inline Faces boxMesh(const V3f& lo, const V3f& hi)
{
    Faces m;
    const V3f c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
        {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    // Quads listed counter-clockwise seen from outside.
    const int q[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 7, 6, 2}, {0, 4, 7, 3}, {1, 2, 6, 5}};
    for (const auto& k : q) {
        m.faces.append(makeFace(c[k[0]], c[k[1]], c[k[2]]));
        m.faces.append(makeFace(c[k[0]], c[k[2]], c[k[3]]));
    }
    return m;
}

inline void putF32(QByteArray& b, float f)
{
    char t[4];
    std::memcpy(t, &f, 4); // x86-64: little-endian already
    b.append(t, 4);
}

inline void putU32(QByteArray& b, quint32 v)
{
    char t[4];
    std::memcpy(t, &v, 4);
    b.append(t, 4);
}

// A binary STL of the given corners (file frame), header padded to 80 bytes.
inline QByteArray binaryStl(const QByteArray& header, const QVector<Face>& faces, int count = -1)
{
    QByteArray b = header.left(80);
    b.append(QByteArray(80 - b.size(), ' '));
    putU32(b, quint32(count < 0 ? faces.size() : count));
    for (const Face& f : faces) {
        for (int k = 0; k < 3; ++k)
            putF32(b, 0);
        for (const V3f* p : {&f.p0, &f.p1, &f.p2}) {
            putF32(b, p->x);
            putF32(b, p->y);
            putF32(b, p->z);
        }
        b.append(2, '\0');
    }
    return b;
}

inline bool sameBits(const V3f& a, const V3f& b) { return std::memcmp(&a, &b, sizeof(V3f)) == 0; }

#include <ostream>

// Readable failure messages for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
