/*
 * Turns a triangle mesh into the bytes of an STL or OBJ file and writes them to disk. The path's
 * extension picks the writer, and the whole image is built in memory before fileWrite is called,
 * so an unsupported extension raises its error before anything is written. STL corners and normals
 * are turned into the file's frame on the way out, while OBJ corners go out as stored.
 */
#include "slicer/model/meshexport.h"

#include "common/utils.h"

#include <QtEndian>

#include <cstring>

namespace {

// A quarter turn about x, not a mirror, so corner order keeps its sense and normals can take the
// same path: up (0, 1, 0) becomes (0, 0, 1).
V3f toFileFrame(const V3f& v) { return V3f(v.x, -v.z, v.y); }

void appendFloatLE(QByteArray& out, float f)
{
    quint32 bits;
    std::memcpy(&bits, &f, 4);
    char b[4];
    qToLittleEndian(bits, b);
    out.append(b, 4);
}

} // namespace

void vToStr(QByteArray& out, const V3f& v)
{
    for (int a = 0; a < 3; ++a) {
        out += ' ';
        out += QByteArray::number(double(v[a]), 'g', 7);
    }
}

QByteArray exportSTL(const char* name, STLFormat format, const Faces& mesh)
{
    QByteArray out;
    if (format == STLBinary) {
        // Must not begin with "solid ": binarySTLConvertsFrame would then skip the exchange of
        // axes on reading. The cut comes after the UTF-8 conversion because the limit is in bytes.
        QByteArray header = (QStringLiteral("STL export ") + QString::fromLatin1(name)).toUtf8().left(80);
        while (header.size() < 80)
            header += ' ';
        // 80 header bytes and 4 for the count, then 12 floats and 2 bytes per face: two faces make
        // 184 bytes.
        out.reserve(84 + 50 * mesh.faces.size());
        out += header;
        char cnt[4];
        qToLittleEndian(quint32(mesh.faces.size()), cnt);
        out.append(cnt, 4);
        for (const Face& f : mesh.faces) {
            for (const V3f* p : {&f.normal, &f.p0, &f.p1, &f.p2}) {
                const V3f q = toFileFrame(*p);
                appendFloatLE(out, q.x);
                appendFloatLE(out, q.y);
                appendFloatLE(out, q.z);
            }
            // The length is given because as a C string this literal would be empty.
            out.append("\0\0", 2);
        }
    } else if (format == STLAscii) {
        // The space stays even with an empty name: importTextSTL exchanges the axes only when the
        // data starts with "solid ".
        out += "solid ";
        out += name;
        out += '\n';
        for (const Face& f : mesh.faces) {
            out += "facet normal";
            vToStr(out, toFileFrame(f.normal));
            out += "\n  outer loop\n";
            for (const V3f* p : {&f.p0, &f.p1, &f.p2}) {
                out += "    vertex";
                vToStr(out, toFileFrame(*p));
                out += '\n';
            }
            out += "  endloop\nendfacet\n";
        }
        out += "endsolid\n";
    }
    return out;
}

QByteArray exportOBJ(const Faces& mesh)
{
    QVector<V3f> written;
    // Kept apart so that all vertices precede the faces; importOBJ drops a face that names a
    // vertex not yet read.
    QByteArray vtext, ftext;
    for (const Face& f : mesh.faces) {
        ftext += 'f';
        for (const V3f* p : {&f.p0, &f.p1, &f.p2}) {
            int index = 0;
            // The bounded window keeps the time linear in the face count; a match further back is
            // written again under a new number. Numbers start at 1, which leaves 0 for "not
            // found". Faces ABC and ACD give four vertices, "f 1 2 3" and "f 1 3 4".
            for (int i = std::max(0, written.size() - 1000); i < written.size(); ++i) {
                if (written[i] == *p) {
                    index = i + 1;
                    break;
                }
            }
            if (index == 0) {
                written.append(*p);
                index = written.size();
                vtext += "v " + QByteArray::number(double(p->x), 'f', 3) + ' '
                    + QByteArray::number(double(p->y), 'f', 3) + ' ' + QByteArray::number(double(p->z), 'f', 3)
                    + "\r\n";
            }
            ftext += ' ';
            ftext += QByteArray::number(index);
        }
        ftext += "\r\n";
    }
    return vtext + ftext;
}

// The binary flag matters to STL alone.
QByteArray Faces::exportData(const QString& extension, bool binary) const
{
    if (sameText(extension, ".stl"))
        return exportSTL("", binary ? STLBinary : STLAscii, *this);
    if (sameText(extension, ".obj"))
        return exportOBJ(*this);
    raiseError("Faces::exportFata() unsupported extension: " + extension);
}

void Faces::exportFile(const QString& path, bool binary) const
{
    fileWrite(path, exportData(extractFileExt(path), binary));
}
