#pragma once
// Projects built in code for the object, project, file, bar and placement tests.

#include "meshfixtures.h"

#include "slicer/model/Project.h"

// A cube of side s standing on the bed, centred on x = z = 0.
inline Faces cubeOnBed(float s) { return boxMesh(V3f(-s / 2, 0, -s / 2), V3f(s / 2, s, s / 2)); }

// An object of the mesh moved by at, as if it had been placed there (no gesture under way).
inline Obj& addMeshAt(Project& p, Faces mesh, const QString& name, const V3f& at)
{
    Obj* o = p.addObj(mesh, name, false);
    o->matrix = mTranslation(at);
    o->startMatrix = o->matrix;
    o->animMatrix = o->matrix;
    return *o;
}

inline Obj& addCube(Project& p, float side, const QString& name, const V3f& at = V3f())
{
    return addMeshAt(p, cubeOnBed(side), name, at);
}

inline bool sameMatrix(const M44f& a, const M44f& b) { return std::memcmp(a.e, b.e, sizeof a.e) == 0; }

// The box lo-hi with each side cut into n by n squares (12 n² faces), facing outwards: a mesh of some
// size, as a model read from a file has.
inline Faces finelyCutBox(const V3f& lo, const V3f& hi, int n)
{
    Faces m;
    for (int a = 0; a < 3; ++a) {
        // b x c points along +a, so the squares run counter-clockwise seen from outside the high side.
        const int b = (a + 1) % 3, c = (a + 2) % 3;
        for (int side = 0; side < 2; ++side) {
            auto at = [&](int i, int j) {
                V3f p;
                p[a] = side ? hi[a] : lo[a];
                p[b] = lo[b] + (hi[b] - lo[b]) * float(i) / float(n);
                p[c] = lo[c] + (hi[c] - lo[c]) * float(j) / float(n);
                return p;
            };
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    const V3f q[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
                    const int k = side ? 1 : 3; // the low side runs the other way round
                    m.faces.append(makeFace(q[0], q[k], q[2]));
                    m.faces.append(makeFace(q[0], q[2], q[4 - k]));
                }
        }
    }
    return m;
}

// Three objects of their own meshes side by side on the bed, as a user's plate: the project of the damaged
// file fixtures.
inline void addThreeParts(Project& p)
{
    const float sides[3] = {20, 30, 25};
    for (int i = 0; i < 3; ++i) {
        const float s = sides[i];
        addMeshAt(p, finelyCutBox(V3f(-s / 2, 0, -s / 2), V3f(s / 2, s, s / 2), 8), QString("part%1").arg(i + 1),
            V3f(float(i - 1) * 40, 0, 0));
    }
}

// Places in the image of addThreeParts: the face count of part1's mesh and its first corner.
constexpr int threePartsFaceCount0 = 8 + 4 + 2 * 5 + 64 + 2 + 8 + 4 + 4;
constexpr int threePartsCorner0 = threePartsFaceCount0 + 4;

// One byte in a thousand inverted from byte 200 on, as a failing disk or cable leaves a file.
inline QByteArray flipOneByteInAThousand(QByteArray bytes)
{
    for (int i = 200; i < bytes.size(); i += 1000)
        bytes[i] = char(~bytes[i]);
    return bytes;
}
