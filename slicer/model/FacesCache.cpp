/*
 * Stores meshes by key, compares them byte for byte and moves them through data streams. An insert
 * probes upwards from the CRC until it meets an equal mesh or a free key, and only in the second
 * case copies the mesh. The stream operators carry corners alone, so a mesh that has been read
 * gets its normals computed at the end.
 */
#include "slicer/model/FacesCache.h"

#include "common/utils.h"

#include <cstring>

bool sameCorners(const Faces& a, const Faces& b)
{
    if (a.faces.size() != b.faces.size())
        return false;
    const Face* fa = a.faces.constData();
    const Face* fb = b.faces.constData();
    // Compares bytes, not float values, as the CRC does: 0 and -0 count as different, while
    // normals play no part.
    for (int i = 0; i < a.faces.size(); ++i)
        if (std::memcmp(&fa[i], &fb[i], 36) != 0)
            return false;
    return true;
}

FacesCache::~FacesCache() { qDeleteAll(meshes); }

Faces* FacesCache::insert(Faces& mesh)
{
    quint32 key = mesh.calcCrc();
    for (;;) {
        Faces* cached = meshes.value(key, nullptr);
        if (!cached)
            break;
        if (sameCorners(*cached, mesh)) {
            mesh.crc = key;
            return cached;
        }
        // With key 5 held by another mesh, 6 is tried next. Meshes leave only all together in
        // reset, so no gap can open in such a chain and hide an equal mesh behind it.
        ++key; // a CRC collision: the other mesh keeps its key
    }
    // Set before the copy, so that the stored mesh carries its key too.
    mesh.crc = key;
    Faces* stored = new Faces;
    *stored = mesh;
    meshes.insert(key, stored);
    return stored;
}

Faces* FacesCache::get(unsigned crc) const
{
    Faces* m = meshes.value(crc, nullptr);
    if (!m)
        raiseError("FacesCache: FATAL error, hash not found.");
    return m;
}

void (*facesCacheResetHook)() = nullptr;

void FacesCache::reset()
{
    qDeleteAll(meshes);
    meshes.clear();
    if (facesCacheResetHook)
        facesCacheResetHook();
}

QDataStream& operator<<(QDataStream& s, const Face& f)
{
    s.writeRawData(reinterpret_cast<const char*>(&f), 36);
    return s;
}

QDataStream& operator>>(QDataStream& s, Face& f)
{
    s.readRawData(reinterpret_cast<char*>(&f), 36);
    return s;
}

QDataStream& operator<<(QDataStream& s, const Faces& m)
{
    s << qint32(m.faces.size());
    for (const Face& f : m.faces)
        s.writeRawData(reinterpret_cast<const char*>(&f), 36);
    return s;
}

QDataStream& operator>>(QDataStream& s, Faces& m)
{
    qint32 n = 0;
    s >> n;
    m.faces.clear();
    m.invalidate();
    if (s.status() != QDataStream::Ok)
        return s;
    QIODevice* dev = s.device();
    if (n < 0 || (dev && !dev->isSequential() && qint64(n) * 36 > dev->bytesAvailable())) {
        s.setStatus(QDataStream::ReadCorruptData);
        return s;
    }
    // Grown in steps as the data arrives: a count read from a sequential device is not trusted to
    // size one allocation.
    constexpr int step = 1 << 16;
    for (qint32 done = 0; done < n;) {
        const int chunk = int(std::min<qint64>(step, n - done));
        m.faces.resize(done + chunk);
        char* dst = reinterpret_cast<char*>(m.faces.data() + done);
        for (int i = 0; i < chunk; ++i) {
            // Faces lie 48 bytes apart but only 36 are read; the last 12, the normal, wait for
            // calcFlatNormals.
            if (s.readRawData(dst + 48 * size_t(i), 36) != 36) {
                m.faces.clear();
                s.setStatus(QDataStream::ReadCorruptData);
                return s;
            }
        }
        done += chunk;
    }
    m.calcFlatNormals();
    return s;
}
