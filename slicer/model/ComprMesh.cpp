#include "slicer/model/ComprMesh.h"

#include "common/checksum.h"
#include "common/geomkernels.h"
#include "slicer/model/Faces.h"
#include "slicer/geometry/Workers.h"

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

    ComprMeshBlock fin;
    for (const ComprMeshBlock& p : partial) {
        if (!fin.triangles.isEmpty()
            && (fin.vertices.size() + p.vertices.size() > cmMaxVertices
                || fin.triangles.size() + p.triangles.size() > cmMaxTriangles)) {
            cmBlocks.append(fin);
            fin = ComprMeshBlock();
        }
        const quint32 base = quint32(fin.vertices.size());
        fin.vertices += p.vertices;
        fin.triangles.reserve(fin.triangles.size() + p.triangles.size());
        for (quint32 t : p.triangles)
            fin.triangles.append((t & 0xffff0000u) | ((t & 0xffffu) + base));
    }
    if (!fin.triangles.isEmpty())
        cmBlocks.append(fin);
}

QString Faces::comprMeshTextureName(int n) const { return "$CM" + toHex(int(crc), 8) + "$" + QString::number(n); }
