// The drawing members of the model's mesh: the plain vertex list and the packed textures.

#include "slicer/render/FacesDraw.h"

#include "slicer/model/FacesCache.h"
#include "slicer/render/GLListVTF.h"
#include "slicer/render/GLState.h"

#include <QHash>
#include <QOpenGLContext>

#include <cstring>
#include <memory>

std::map<quint32, GLList_Phong> facesListCache;

namespace {

constexpr int kPackedTexSize = 2048;
constexpr int kPackedRowBytes = kPackedTexSize * 4;
constexpr int kPackedTexBytes = kPackedRowBytes * kPackedTexSize;
constexpr int kMaxPlainFaces = 160000000;

// Installed with the cache, in the unit that any mesh drawing links.
const bool hookInstalled = (
    facesCacheResetHook = [] { updateFacesListCache({}); }, true);

} // namespace

void updateFacesListCache(const QVector<unsigned>& keep)
{
    for (auto it = facesListCache.begin(); it != facesListCache.end();) {
        if (keep.contains(it->first))
            ++it;
        else
            it = facesListCache.erase(it);
    }
}

GLList_ObjectVTF& objectVTFList()
{
    static QHash<QOpenGLContext*, std::shared_ptr<GLList_ObjectVTF>> lists;
    (void)hookInstalled;
    QOpenGLContext* context = QOpenGLContext::currentContext();
    std::shared_ptr<GLList_ObjectVTF>& list = lists[context];
    if (!list) {
        list = std::make_shared<GLList_ObjectVTF>();
        // The buffers die with their context; a later context at the same address makes its own list.
        QObject::connect(context, &QOpenGLContext::aboutToBeDestroyed, [context] { lists.remove(context); });
    }
    if (list->mode == 0) {
        std::vector<float> corners;
        corners.reserve(cmMaxTriangles * 3);
        for (int f = 0; f < cmMaxTriangles; ++f)
            for (float c : {0.0f, 0.25f, 0.5f})
                corners.push_back(f + c);
        list->clear();
        list->mode = GL_TRIANGLES;
        list->setBuffer('v', {int(corners.size()), 1, GL_FLOAT, corners.data()});
    }
    return *list;
}

void Faces::draw(GLList& list, bool allowPacked)
{
    if (glst.alpha == 0)
        return;
    if (allowPacked && !_GLST::forcedGLES) {
        // A list is shared by every mesh of its CRC, in every project: a mesh of another project that has
        // never been uploaded (it still holds its CPU blocks) uploads through an already prepared list.
        const bool notUploaded = cmBlocks.isEmpty() || !cmBlocks.first().triangles.isEmpty();
        if (list.elementCount == 0 || notUploaded) {
            prepare_new();
            list.elementCount = 4; // prepared: the mesh lives in its textures, the list holds no buffers
        }
        draw_new();
        return;
    }
    if (list.elementCount == 0)
        prepareList_old(list);
    list.draw();
}

void Faces::drawCached() { draw(facesListCache[crc], true); }

void Faces::prepare_new()
{
    // Uploaded blocks keep no CPU copy. A fresh list after a purge of the list cache must not upload the
    // emptied blocks (a mesh without vertices): the mesh is packed again from its faces.
    for (const ComprMeshBlock& b : qAsConst(cmBlocks)) {
        if (b.triangleCount > 0 && b.triangles.isEmpty()) {
            cmBlocks.clear();
            break;
        }
    }
    makeCmbListIfNeeded();
    int offset = kPackedTexBytes; // as if a texture were full: the first block opens texture 0
    int texture = -1;
    for (ComprMeshBlock& b : cmBlocks) {
        if (b.vertices.size() % 2 != 0)
            b.vertices.append(ComprVertex());
        b.vertexCount = b.vertices.size();
        b.triangleCount = b.triangles.size();
        const int vertexBytes = 6 * b.vertexCount;
        const int size = 4 * b.triangleCount + vertexBytes;
        offset = (offset + kPackedRowBytes - 1) / kPackedRowBytes * kPackedRowBytes;
        if (kPackedTexBytes - offset < size) {
            ++texture;
            glst.createCustomTex(1, comprMeshTextureName(texture), kPackedTexSize, kPackedTexSize, "RGBA", nullptr);
            offset = 0;
        } else {
            glst.bindTex(1, comprMeshTextureName(texture), false, false, GL_REPEAT);
        }
        b.texture = texture;
        b.firstRow = offset / kPackedRowBytes;
        b.rowCount = (size + kPackedRowBytes - 1) / kPackedRowBytes;
        b.vertexTexel = b.firstRow * kPackedTexSize;
        b.triangleTexel = b.vertexTexel + b.vertexCount * 6 / 4;

        // Both arrays are little-endian in the image, as they are in memory on the supported platforms.
        QByteArray image(b.rowCount * kPackedRowBytes, 0);
        std::memcpy(image.data(), b.vertices.constData(), size_t(vertexBytes));
        std::memcpy(image.data() + vertexBytes, b.triangles.constData(), size_t(4 * b.triangleCount));
        GL_CHECKED(glTexSubImage2D, GL_TEXTURE_2D, 0, 0, b.firstRow, kPackedTexSize, b.rowCount, GL_RGBA,
            GL_UNSIGNED_BYTE, image.constData());

        b.vertices = QVector<ComprVertex>();
        b.triangles = QVector<quint32>();
        offset += b.rowCount * kPackedRowBytes;
    }
}

void Faces::draw_new()
{
    if (cmBlocks.isEmpty())
        return;
    GLList_ObjectVTF& list = objectVTFList();
    list.drawBegin("ObjectVTF", hlStyle);
    list.cScale = cmDequant;
    list.cShift = cmOrigin;
    int bound = -1;
    for (const ComprMeshBlock& b : qAsConst(cmBlocks)) {
        if (b.texture != bound) {
            glst.bindTex(1, comprMeshTextureName(b.texture), false, false, GL_REPEAT);
            bound = b.texture;
        }
        list.draw(3 * b.triangleCount, float(b.vertexTexel), float(b.triangleTexel), 1.0f / kPackedTexSize,
            1.0f / kPackedTexSize, hlStyle, color);
    }
    list.drawEnd();
}

void Faces::prepareList_old(GLList& list)
{
    const int n = std::min(faces.size(), kMaxPlainFaces);
    std::vector<float> vertices, normals;
    vertices.reserve(size_t(n) * 9);
    normals.reserve(size_t(n) * 9);
    for (int i = 0; i < n; ++i) {
        const Face& f = faces[i];
        for (const V3f* p : {&f.p0, &f.p1, &f.p2}) {
            vertices.insert(vertices.end(), {p->x, p->y, p->z});
            normals.insert(normals.end(), {f.normal.x, f.normal.y, f.normal.z});
        }
    }
    list.clear();
    list.elementCount = 0; // a list prepared for the packed path holds a count but no buffers
    list.mode = GL_TRIANGLES;
    list.setBuffer('v', {3 * n, 3, GL_FLOAT, vertices.data()});
    list.setBuffer('n', {3 * n, 3, GL_FLOAT, normals.data()});
}
