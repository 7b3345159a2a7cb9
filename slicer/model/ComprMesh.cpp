#include "slicer/model/ComprMesh.h"

#include "common/checksum.h"
#include "common/geomkernels.h"
#include "slicer/model/Faces.h"
#include "slicer/geometry/Workers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

quint16 quantCoord(float v)
{
    const double r = std::round(double(v)); // half away from zero
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        return 0; // NaN or out of any integer range: a defined value instead of an invalid cast
    return quint16(uint32_t(int64_t(r)) & 0xffff);
}

} // namespace

quint32 packTriangle(int a, int b, int c)
{
    // Rotate, keeping the cyclic order, until the smallest index comes first.
    int i0 = a, i1 = b, i2 = c;
    if (b < a && b <= c) {
        i0 = b;
        i1 = c;
        i2 = a;
    } else if (c < a && c < b) {
        i0 = c;
        i1 = a;
        i2 = b;
    }
    return quint32(i0 & 0xffff) | (quint32((i1 - i0) & 0xff) << 16) | (quint32((i2 - i0) & 0xff) << 24);
}

int ComprMeshBlock::findAddVertex(const V3f& q)
{
    ComprVertex v;
    v.x = quantCoord(q.x);
    v.y = quantCoord(q.y);
    v.z = quantCoord(q.z);

    const int count = vertices.size();
    const int lo = std::max(0, count - cmLookBack);
    const ComprVertex* data = vertices.constData();
    MatchV3DsPatterns patterns;
    bool patternReady = false;
    int i = count - 1;
    while (i >= lo) {
        const int g = i - 15;
        if (g >= lo && (reinterpret_cast<uintptr_t>(data + g) & 15) == 0) {
            if (!patternReady) {
                SSE_matchV3Ds_init_SYSV(patterns, &v.x);
                patternReady = true;
            }
            // A zero mask proves that none of the sixteen matches; otherwise check them one by one.
            if (SSE_matchV3Ds2_SYSV(patterns, data + g) != 0) {
                for (int k = i; k >= g; --k)
                    if (data[k] == v)
                        return k;
            }
            i -= 16;
            continue;
        }
        if (data[i] == v)
            return i;
        --i;
    }
    vertices.append(v);
    return count;
}

namespace {

void quickSortByX(QVector<int>& idx, const QVector<Face>& faces, int l, int r)
{
    auto key = [&](int fi) {
        const Face& f = faces[fi];
        return std::min(f.p0.x, std::min(f.p1.x, f.p2.x));
    };
    while (l < r) {
        int i = l, j = r;
        const float pivot = key(idx[(l + r) / 2]);
        while (i <= j) {
            while (key(idx[i]) < pivot)
                ++i;
            while (pivot < key(idx[j]))
                --j;
            if (i <= j) {
                std::swap(idx[i], idx[j]);
                ++i;
                --j;
            }
        }
        // Recurse into the smaller side to bound the stack depth.
        if (j - l < r - i) {
            quickSortByX(idx, faces, l, j);
            l = i;
        } else {
            quickSortByX(idx, faces, i, r);
            r = j;
        }
    }
}

void collectLists(const FaceOctTreeNode* n, QVector<QVector<int>>& out)
{
    if (!n->faceIdx.isEmpty())
        out.append(n->faceIdx);
    for (const FaceOctTreeNode* c : n->children)
        if (c)
            collectLists(c, out);
}

} // namespace

void Faces::makeCmbListIfNeeded()
{
    if (!cmBlocks.isEmpty())
        return;
    buildOctTreeIfNeeded();
    QVector<QVector<int>> lists;
    if (otRoot)
        collectLists(otRoot, lists);

    cmOrigin = octBox.min;
    const V3f ext = octBox.max - octBox.min;
    cmQuant = V3f(65535.0f / ext.x, 65535.0f / ext.y, 65535.0f / ext.z);
    cmDequant = V3f(ext.x / 65535.0f, ext.y / 65535.0f, ext.z / 65535.0f);

    auto quant = [&](const V3f& p) {
        const V3f d = p - cmOrigin;
        return V3f(d.x * cmQuant.x, d.y * cmQuant.y, d.z * cmQuant.z);
    };
    // Every cell list starts a block of its own, so the lists are packed apart, in parallel (a large mesh
    // spent a fifth of its loading here), and their blocks joined in list order as one pass would make them.
    QVector<QVector<ComprMeshBlock>> perList(lists.size());
    ParallelFailure failure;
#pragma omp parallel for schedule(dynamic, 1)
    for (int l = 0; l < lists.size(); ++l) {
        failure.capture([&] {
            QVector<int>& list = lists[l];
            QVector<ComprMeshBlock>& out = perList[l];
            ComprMeshBlock work;
            if (list.size() > 1)
                quickSortByX(list, faces, 0, list.size() - 1);
            for (int fi : list) {
                const Face& f = faces.at(fi); // read only: a mesh shared with its loader is not copied here
                const int a = work.findAddVertex(quant(f.p0));
                const int b = work.findAddVertex(quant(f.p1));
                const int c = work.findAddVertex(quant(f.p2));
                work.triangles.append(packTriangle(a, b, c));
                if (work.triangles.size() >= cmMaxTriangles || work.vertices.size() > cmMaxVertices - 3) {
                    out.append(work);
                    work = ComprMeshBlock();
                }
            }
            if (!work.triangles.isEmpty())
                out.append(work);
        });
    }
    failure.rethrow();
    QVector<ComprMeshBlock> partial;
    for (const QVector<ComprMeshBlock>& blocks : perList)
        partial += blocks;

    // Partial blocks are joined in order while both limits hold. The joins are planned first so that each
    // joined block is sized once: growing it by each small partial copied it again every time.
    QVector<int> firstOfBlock;
    int vertices = 0, triangles = 0;
    for (int i = 0; i < partial.size(); ++i) {
        const ComprMeshBlock& p = partial[i];
        if (firstOfBlock.isEmpty()
            || (triangles > 0
                && (vertices + p.vertices.size() > cmMaxVertices || triangles + p.triangles.size() > cmMaxTriangles))) {
            firstOfBlock.append(i);
            vertices = triangles = 0;
        }
        vertices += p.vertices.size();
        triangles += p.triangles.size();
    }
    firstOfBlock.append(partial.size());
    // Each joined block is fresh memory of its own, so they are filled side by side.
    QVector<ComprMeshBlock> joined(firstOfBlock.size() - 1);
    ComprMeshBlock* out = joined.data();
    const ComprMeshBlock* parts = partial.constData();
    const int* first = firstOfBlock.constData();
#pragma omp parallel for schedule(dynamic, 1)
    for (int b = 0; b < int(joined.size()); ++b) {
        failure.capture([&] {
            ComprMeshBlock& fin = out[b];
            int vertexTotal = 0, triangleTotal = 0;
            for (int i = first[b]; i < first[b + 1]; ++i) {
                vertexTotal += parts[i].vertices.size();
                triangleTotal += parts[i].triangles.size();
            }
            fin.vertices.resize(vertexTotal);
            fin.triangles.resize(triangleTotal);
            ComprVertex* v = fin.vertices.data();
            quint32* t = fin.triangles.data();
            quint32 base = 0;
            for (int i = first[b]; i < first[b + 1]; ++i) {
                const ComprMeshBlock& p = parts[i];
                v = std::copy(p.vertices.cbegin(), p.vertices.cend(), v);
                for (quint32 packed : p.triangles)
                    *t++ = (packed & 0xffff0000u) | ((packed & 0xffffu) + base);
                base += quint32(p.vertices.size());
            }
        });
    }
    failure.rethrow();
    cmBlocks = joined;
}

QString Faces::comprMeshTextureName(int n) const { return "$CM" + toHex(int(crc), 8) + "$" + QString::number(n); }
