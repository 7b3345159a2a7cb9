// 3MF files through lib3mf. The first byte chooses the form: odd, the data is the package itself;
// even, the rest is a model document wrapped in a valid package, which reaches the mesh reading
// far more often than random archives do.

#include "fuzzinit.h"
#include "slicer/model/meshimport.h"
#include "tests/slicer/model/lib3mfwriter.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

namespace {

const QString& scratchPath()
{
    static const QString path = QDir::tempPath() + "/fuzz_3mf_" + QString::number(getpid()) + ".3mf";
    return path;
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
    } else if (!writeRaw3MF(path, rest)) {
        return 0;
    }
    Faces m;
    try {
        import3MF(m, path);
    } catch (const QString&) {
    }
    return 0;
}
