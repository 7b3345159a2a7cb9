// 3MF files through lib3mf. The first byte chooses the form: odd, the data is the package itself;
// even, the rest is a model document wrapped in a valid package, which reaches the mesh reading
// far more often than random archives do.

#include "fuzzinit.h"
#include "slicer/model/meshimport.h"

#include <QDir>
#include <QFile>

#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

namespace {

const QString& scratchPath()
{
    static const QString path = QDir::tempPath() + "/fuzz_3mf_" + QString::number(getpid()) + ".3mf";
    return path;
}

bool writePackage(const QString& path, const QByteArray& model)
{
    static const QByteArray types
        = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"model\" ContentType=\"application/vnd.ms-package.3dmanufacturing-3dmodel+xml\"/>"
          "</Types>";
    static const QByteArray rels
        = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Target=\"/3D/3dmodel.model\" Id=\"rel0\" "
          "Type=\"http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel\"/></Relationships>";
    int err = 0;
    zip_t* z = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        return false;
    const QByteArray* parts[3] = {&types, &rels, &model};
    const char* names[3] = {"[Content_Types].xml", "_rels/.rels", "3D/3dmodel.model"};
    for (int i = 0; i < 3; ++i) {
        zip_source_t* s = zip_source_buffer(z, parts[i]->constData(), zip_uint64_t(parts[i]->size()), 0);
        if (!s || zip_file_add(z, names[i], s, ZIP_FL_OVERWRITE) < 0) {
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

} // namespace

// lib3mf 1.8.1 leaves zip entries open when it refuses a package; that leak is the library's. Its
// stacks are cut short inside libzip (built without frame pointers), so both names are listed.
extern "C" const char* __lsan_default_suppressions() { return "leak:lib3MF.so\nleak:libzip.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data) + 1, int(size - 1));
    const QString& path = scratchPath();
    if (data[0] & 1) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(rest);
        f.close();
    } else if (!writePackage(path, rest)) {
        return 0;
    }
    Faces m;
    try {
        import3MF(m, path);
    } catch (const QString&) {
    }
    return 0;
}
