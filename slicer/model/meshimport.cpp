#include "slicer/model/meshimport.h"

#include "common/hugepages.h"
#include "common/utils.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QtEndian>

#include <Model/COM/NMR_DLLInterfaces.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("Faces", text); }

float readFloatLE(const char* p)
{
    const quint32 bits = qFromLittleEndian<quint32>(p);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

V3f toModelFrame(const V3f& v, bool convert) { return convert ? V3f(v.x, v.z, -v.y) : v; }

// The pieces of a line split at spaces, empty pieces dropped; no copies of the bytes.
int splitSpaces(const char* b, const char* e, const char** starts, int* lens, int maxPieces)
{
    int n = 0;
    while (b < e && n < maxPieces) {
        while (b < e && *b == ' ')
            ++b;
        if (b >= e)
            break;
        const char* s = b;
        while (b < e && *b != ' ')
            ++b;
        starts[n] = s;
        lens[n] = int(b - s);
        ++n;
    }
    return n;
}

bool isWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

float pieceToFloat(const char* s, int len)
{
    // QByteArray::toFloat reads the C locale's form whatever the process locale is.
    bool ok = false;
    const float v = QByteArray::fromRawData(s, len).toFloat(&ok);
    return ok ? v : 0.0f;
}

} // namespace

namespace {
Face stlFace(const char* record, bool convert)
{
    V3f p[3];
    for (int k = 0; k < 3; ++k) {
        const char* q = record + 12 + 12 * k;
        p[k] = toModelFrame(V3f(readFloatLE(q), readFloatLE(q + 4), readFloatLE(q + 8)), convert);
    }
    return makeFace(p[0], p[1], p[2]);
}
} // namespace

void addStlFace(QVector<Face>& faces, const char* record, bool convert) { faces.append(stlFace(record, convert)); }

namespace {

[[noreturn]] void raiseTruncatedSTL()
{
    raiseError(tr(QT_TRANSLATE_NOOP(
        "Faces", "The STL file is truncated or damaged: it is too short for the triangles it announces.")));
}

// The triangle count of a binary STL from its 84-byte header, checked against the file's size.
qint32 binarySTLCount(const char* header, qint64 fileSize)
{
    const qint32 count = qFromLittleEndian<qint32>(header + 80);
    if (qint64(count) > (fileSize - 84) / 50)
        raiseTruncatedSTL();
    return count;
}

bool binarySTLConvertsFrame(const char* header) { return !QByteArray(header, 80).trimmed().startsWith("solid "); }

// Room for n more faces at the end. A million faces are 48 MB of fresh memory, and on a virtual machine the
// first write to each page costs about as much as the write itself: the team writes them first, so the
// vector's own zero fill on this thread finds them ready.
Face* growFaces(QVector<Face>& faces, qint32 n)
{
    const int start = faces.size();
    faces.reserve(start + n);
    char* room = reinterpret_cast<char*>(faces.data() + start);
    const size_t bytes = size_t(n) * sizeof(Face);
    adviseHugePages(room, bytes);
    const ptrdiff_t pages = ptrdiff_t(bytes / 4096);
#pragma omp parallel for schedule(static) if (pages > 256)
    for (ptrdiff_t i = 0; i < pages; ++i)
        room[i * 4096] = 0;
    faces.resize(start + n);
    return faces.data() + start;
}

// The records are independent, and a million-face file spends as long here as in reading it.
void convertSTLRecords(Face* out, const char* records, qint32 n, bool convert)
{
#pragma omp parallel for schedule(static)
    for (qint32 i = 0; i < n; ++i)
        out[i] = stlFace(records + 50 * qint64(i), convert);
}

// Records read from the file at a time: 3.2 MB.
constexpr int kSTLRecordsPerPiece = 1 << 16;

} // namespace

void importBinarySTL(QVector<Face>& faces, const QByteArray& data)
{
    if (data.size() < 84)
        raiseError(tr(QT_TRANSLATE_NOOP("Faces", "The STL file is too short for its header.")));
    const qint32 count = binarySTLCount(data.constData(), data.size());
    if (count <= 0)
        return;
    convertSTLRecords(growFaces(faces, count), data.constData() + 84, count, binarySTLConvertsFrame(data.constData()));
}

void importTextSTL(QVector<Face>& faces, const QByteArray& data)
{
    const bool convert = data.startsWith("solid ");
    const char* p = data.constData();
    const char* end = p + data.size();
    char rec[50] = {};
    int corner = 0;
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* le = nl ? nl : end;
        const char* b = p;
        const char* e = le;
        p = nl ? nl + 1 : end;
        while (b < e && isWhite(*b))
            ++b;
        while (e > b && isWhite(e[-1]))
            --e;
        const char* starts[4];
        int lens[4];
        const int n = splitSpaces(b, e, starts, lens, 4);
        if (n == 0)
            continue;
        if (lens[0] == 6 && std::memcmp(starts[0], "vertex", 6) == 0) {
            if (corner <= 2) {
                for (int k = 0; k < 3; ++k) {
                    const float v = (k + 1 < n) ? pieceToFloat(starts[k + 1], lens[k + 1]) : 0.0f;
                    std::memcpy(rec + 12 + 12 * corner + 4 * k, &v, 4);
                }
            }
            ++corner;
        } else if (lens[0] == 7 && std::memcmp(starts[0], "endloop", 7) == 0) {
            if (corner == 3)
                addStlFace(faces, rec, convert);
            corner = 0;
        }
    }
}

void importSTL(Faces& mesh, const QByteArray& data)
{
    if (data.isEmpty())
        raiseError(tr("The file is empty."));
    if (data.size() < 84 || qint8(data[83]) > 9)
        importTextSTL(mesh.faces, data);
    else
        importBinarySTL(mesh.faces, data);
}

namespace {

void importSTLFile(Faces& mesh, const QString& path)
{
    const QByteArray header = fileRead(path, true, 0, 84);
    if (header.size() < 84 || qint8(header[83]) > 9) {
        importSTL(mesh, header.isEmpty() ? header : fileRead(path, true, 0, -1));
        return;
    }
    // A binary file is read in pieces straight into the faces: holding the whole file as well cost as much
    // memory again as the faces and, being fresh memory, most of the reading time.
    const qint32 count = binarySTLCount(header.constData(), QFileInfo(devPath(path)).size());
    if (count <= 0)
        return;
    const bool convert = binarySTLConvertsFrame(header.constData());
    Face* out = growFaces(mesh.faces, count);
    qint32 done = 0;
    fileReadPieces(path, 84, kSTLRecordsPerPiece * 50, [&](const char* bytes, int n) {
        const qint32 k = qint32(std::min<qint64>(count - done, n / 50));
        convertSTLRecords(out + done, bytes, k, convert);
        done += k;
        return done < count;
    });
    if (done < count) // cut short while it was read
        raiseTruncatedSTL();
}

} // namespace

int OBJgetId(const QString& token, int vertexCount)
{
    const int slash = token.indexOf('/');
    bool ok = false;
    const int v = (slash < 0 ? token : token.left(slash)).toInt(&ok, 10);
    if (!ok)
        return INT_MIN;
    return v < 1 ? int(qint64(vertexCount) + v) : v - 1;
}

void importOBJ(Faces& mesh, const QByteArray& data)
{
    QVector<V3f> vertices;
    const char* p = data.constData();
    const char* end = p + data.size();
    QVector<int> idx;
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* le = nl ? nl : end;
        const char* nul = static_cast<const char*>(std::memchr(p, '\0', size_t(le - p)));
        const QString line = QString::fromLatin1(p, int((nul ? nul : le) - p)).trimmed();
        p = nl ? nl + 1 : end;
        const QStringList pieces = line.split(' ', Qt::SkipEmptyParts);
        if (pieces.size() < 4)
            continue;
        if (pieces[0] == QLatin1String("v")) {
            V3f v;
            for (int k = 0; k < 3; ++k) {
                bool ok = false;
                const float f = pieces[k + 1].toLatin1().toFloat(&ok);
                v[k] = ok ? f : 0.0f;
            }
            vertices.append(v);
        } else if (pieces[0] == QLatin1String("f")) {
            const int n = pieces.size() - 1;
            idx.resize(n);
            bool valid = true;
            for (int k = 0; k < n && valid; ++k) {
                idx[k] = OBJgetId(pieces[k + 1], vertices.size());
                valid = idx[k] >= 0 && idx[k] < vertices.size();
            }
            if (!valid)
                continue;
            for (int k = 2; k < n; ++k)
                mesh.faces.append(makeFace(vertices[idx[0]], vertices[idx[k - 1]], vertices[idx[k]]));
        }
    }
}

// ---- 3MF ----

void print3MFError(int code, const QString& message)
{
    const QByteArray text = "ERROR: " + message.toUtf8() + QByteArray::number(uint(code), 16) + "\n";
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fflush(stdout);
}

bool check3MFVersion()
{
    DWORD major = 0, minor = 0, micro = 0;
    const int r = NMR::lib3mf_getinterfaceversion(&major, &minor, &micro);
    if (r != LIB3MF_OK) {
        print3MFError(r, "could not get 3MF Library version");
        return false;
    }
    // The flat interface keeps its calls within a major version; later minor versions only add.
    if (major != 1) {
        print3MFError(int(LIB3MF_FAIL), "invalid 3MF Library version: 1.x");
        return false;
    }
    return true;
}

void release3MFModel(NMR::PLib3MFBase* model)
{
    if (!model)
        return;
    const int r = NMR::lib3mf_release(model);
    if (r != LIB3MF_OK)
        print3MFError(r, "could not release model");
}

namespace {

// The library's own account of the last failure of the handle's call, or the code in hexadecimal.
QString libraryReason(NMR::PLib3MFBase* handle, int code)
{
    DWORD lastCode = 0;
    LPCSTR text = nullptr;
    if (handle && NMR::lib3mf_getlasterror(handle, &lastCode, &text) == LIB3MF_OK && text && *text)
        return QString::fromUtf8(text);
    return "error 0x" + QString::number(uint(code), 16);
}

} // namespace

bool read3MFFile(NMR::PLib3MFBase* model, const QString& path, QString* error)
{
    // Read through the shared file function: only regular files, each failure with its reason, and
    // names that are not valid UTF-8 open as well (the library's own file calls want UTF-8).
    QByteArray data = fileRead(path, true);
    NMR::PLib3MFModelReader* reader = nullptr;
    int r = NMR::lib3mf_model_queryreader(model, "3mf", &reader);
    if (r != LIB3MF_OK) {
        if (error)
            *error = "could not create model reader (" + libraryReason(model, r) + ")";
        return false;
    }
    r = NMR::lib3mf_reader_readfrombuffer(reader, reinterpret_cast<BYTE*>(data.data()), ULONG64(data.size()));
    if (r != LIB3MF_OK && error)
        *error = "could not read file (" + libraryReason(reader, r) + ")";
    NMR::lib3mf_release(reader);
    return r == LIB3MF_OK;
}

namespace {

struct Lib3mfHandle
{
    NMR::PLib3MFBase* h = nullptr;
    ~Lib3mfHandle()
    {
        if (h)
            NMR::lib3mf_release(h);
    }
};

struct Mesh3MF
{
    QVector<V3f> vertices;
    QVector<NMR::MODELMESHTRIANGLE> triangles;
};

[[noreturn]] void fail3MF(NMR::PLib3MFBase* handle, int code, const char* message)
{
    raiseError(QString("3MF loader error: ") + message + " (" + libraryReason(handle, code) + ")");
}

} // namespace

void import3MF(Faces& mesh, const QString& path)
{
    check3MFVersion(); // reading is tried all the same

    struct ModelHolder
    {
        NMR::PLib3MFBase* m = nullptr;
        ~ModelHolder() { release3MFModel(m); }
    } model;
    int r = NMR::lib3mf_createmodel(&model.m);
    if (r != LIB3MF_OK || !model.m) {
        model.m = nullptr;
        fail3MF(nullptr, r, "could not create model");
    }
    QString reason;
    if (!read3MFFile(model.m, path, &reason))
        raiseError("3MF loader error: " + reason);

    Lib3mfHandle it;
    r = NMR::lib3mf_model_getmeshobjects(model.m, &it.h);
    if (r != LIB3MF_OK)
        fail3MF(model.m, r, "could not get build items");

    QVector<Mesh3MF> objects;
    for (;;) {
        BOOL hasNext = false;
        r = NMR::lib3mf_resourceiterator_movenext(it.h, &hasNext);
        if (r != LIB3MF_OK)
            fail3MF(it.h, r, "could not get next build item");
        if (!hasNext)
            break;
        Lib3mfHandle obj;
        r = NMR::lib3mf_resourceiterator_getcurrent(it.h, &obj.h);
        if (r != LIB3MF_OK)
            fail3MF(it.h, r, "could not get build item");
        BOOL manifold = false;
        r = NMR::lib3mf_meshobject_ismanifoldandoriented(obj.h, &manifold);
        if (r != LIB3MF_OK)
            fail3MF(obj.h, r, "could not get orientation and manifold info");
        (void)manifold; // asked as the format expects; it does not change what is read

        Mesh3MF m;
        DWORD vc = 0;
        r = NMR::lib3mf_meshobject_getvertexcount(obj.h, &vc);
        if (r != LIB3MF_OK)
            fail3MF(obj.h, r, "could not get mesh vertex count");
        m.vertices.reserve(int(std::min<DWORD>(vc, 1u << 24)));
        for (DWORD i = 0; i < vc; ++i) {
            NMR::MODELMESHVERTEX v;
            r = NMR::lib3mf_meshobject_getvertex(obj.h, i, &v);
            if (r != LIB3MF_OK)
                fail3MF(obj.h, r, "could not get mesh vertex");
            m.vertices.append(V3f(v.m_fPosition[0], v.m_fPosition[1], v.m_fPosition[2]));
        }
        DWORD tc = 0;
        r = NMR::lib3mf_meshobject_gettrianglecount(obj.h, &tc);
        if (r != LIB3MF_OK)
            fail3MF(obj.h, r, "could not get mesh triangle count");
        m.triangles.reserve(int(std::min<DWORD>(tc, 1u << 24)));
        for (DWORD i = 0; i < tc; ++i) {
            NMR::MODELMESHTRIANGLE t;
            r = NMR::lib3mf_meshobject_gettriangle(obj.h, i, &t);
            if (r != LIB3MF_OK)
                fail3MF(obj.h, r, "could not get mesh triangle");
            for (DWORD k : t.m_nIndices)
                if (k >= DWORD(m.vertices.size()))
                    raiseError("3MF loader error: triangle vertex index out of range");
            m.triangles.append(t);
        }
        objects.append(m);
    }

    for (const Mesh3MF& m : objects) {
        mesh.faces.reserve(mesh.faces.size() + m.triangles.size());
        for (const NMR::MODELMESHTRIANGLE& t : m.triangles)
            mesh.faces.append(makeFace(
                m.vertices[int(t.m_nIndices[0])], m.vertices[int(t.m_nIndices[1])], m.vertices[int(t.m_nIndices[2])]));
    }
}

// ---- Dispatch ----

void Faces::importFile(const QString& path, bool centre)
{
    if (!fileExists(path))
        raiseError(tr("File not found") + " \"" + path + "\"");
    // Read into a mesh of its own: a file that fails leaves this mesh as it was.
    Faces m;
    m.color = color;
    const QString ext = extractFileExt(path);
    if (sameText(ext, ".stl"))
        importSTLFile(m, path);
    else if (sameText(ext, ".obj"))
        importOBJ(m, fileRead(path, true, 0, -1));
    else if (sameText(ext, ".3mf"))
        import3MF(m, path);
    else if (sameText(ext, ".png"))
        importHeightMap(m, fileRead(path, true, 0, -1));
    else
        raiseError(tr("The file type \"%1\" is not a mesh format that can be read.").arg(ext));
    // A NaN corner escapes every box and bed check downstream; refuse it with the file.
    checkFiniteCorners(m.faces, QString());
    // No model means a corner nearer to 0 than this; a project file holding one is taken for damaged.
    flushNearZero(m.faces);
    faces = m.faces;
    invalidate();
    if (centre)
        centerize(V3f(0, -1, 0));
    if (!winding())
        flipFaces();
}
