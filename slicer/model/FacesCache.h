#pragma once
// The mesh cache of a project: every mesh under the CRC-32 of its corner bytes, so that a mesh read
// once is stored once, an undo snapshot can name meshes by their key alone and a copy of an object
// costs no mesh copy. The cache owns its meshes until reset or destruction.
//
// Keys: normally the mesh's CRC. Equal CRCs are checked against the corner bytes; a different mesh
// whose CRC is taken gets the next free key (CRC + 1, + 2, ...), written into its crc field like any
// key, so two different meshes never share one.
//
// Used on the GUI thread only; no lock.

#include "slicer/model/Faces.h"

#include <QDataStream>
#include <QHash>

class FacesCache
{
public:
    FacesCache() = default;
    FacesCache(const FacesCache&) = delete;
    FacesCache& operator=(const FacesCache&) = delete;
    ~FacesCache();

    // Stores a copy of mesh unless an equal mesh is cached; returns the cached mesh either way. The
    // key is written into mesh.crc; mesh is otherwise untouched.
    Faces* insert(Faces& mesh);
    // The mesh of a key; raises "FacesCache: FATAL error, hash not found." when there is none.
    Faces* get(unsigned crc) const;
    Faces* find(unsigned crc) const { return meshes.value(crc, nullptr); } // null when absent
    void reset(); // deletes every cached mesh, then calls facesCacheResetHook
    int count() const { return meshes.size(); }

private:
    QHash<quint32, Faces*> meshes;
};

// Called by FacesCache::reset after the meshes are gone: the drawing side empties its per-mesh render
// lists there (the model links no GL). Null when nothing draws.
extern void (*facesCacheResetHook)();

// True when both meshes have the same corner bytes, faces in order.
bool sameCorners(const Faces& a, const Faces& b);

// Nine raw little-endian corner floats (36 bytes); the normal is neither written nor read.
QDataStream& operator<<(QDataStream& s, const Face& f);
QDataStream& operator>>(QDataStream& s, Face& f);
// The face count (signed 32-bit, through the stream) and 36 raw corner bytes per face. Reading
// recomputes the normals. A negative count, or one the remaining data cannot hold, leaves the mesh
// empty and sets the stream's status to QDataStream::ReadCorruptData.
QDataStream& operator<<(QDataStream& s, const Faces& m);
QDataStream& operator>>(QDataStream& s, Faces& m);
