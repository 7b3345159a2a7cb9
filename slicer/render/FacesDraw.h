#pragma once
// The render lists of the model's meshes, kept on the rendering side so that the model stays free of GL:
// one list per mesh CRC through which placed objects draw (Faces::drawCached), and the packed meshes'
// object list of each context. GUI thread only.

#include "slicer/render/GLList.h"

#include <QVector>

#include <map>

class GLList_ObjectVTF;
class QOpenGLContext;

// Mesh CRC to its list, shared by every object of every project whose mesh has that CRC. Lists are held in
// place and never copied.
extern std::map<quint32, GLList_Phong> facesListCache;

// Removes the lists of every CRC not in keep, with their GL buffers. Emptying the project's mesh cache
// (FacesCache::reset) empties it through the model's hook.
void updateFacesListCache(const QVector<unsigned>& keep);

// The packed meshes' list of the current context, filled with the corner stream of 131 072 faces on first
// use and dropped with its context.
GLList_ObjectVTF& objectVTFList();

// Drops the lists of the project drawing (object boxes, support meshes); they are made again at the next
// draw. For a context that goes away.
void dropModelDrawLists();
