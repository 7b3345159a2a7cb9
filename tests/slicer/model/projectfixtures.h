#pragma once
// Projects built in code for the object, project, file, bar and placement tests.

#include "meshfixtures.h"

#include "slicer/model/Project.h"

// A cube of side s standing on the bed, centred on x = z = 0.
inline Faces cubeOnBed(float s) { return boxMesh(V3f(-s / 2, 0, -s / 2), V3f(s / 2, s, s / 2)); }

inline Obj& addCube(Project& p, float side, const QString& name, const V3f& at = V3f())
{
    Faces m = cubeOnBed(side);
    Obj* o = p.addObj(m, name, false);
    o->matrix = mTranslation(at);
    o->startMatrix = o->matrix;
    o->animMatrix = o->matrix;
    return *o;
}

inline bool sameMatrix(const M44f& a, const M44f& b) { return std::memcmp(a.e, b.e, sizeof a.e) == 0; }
