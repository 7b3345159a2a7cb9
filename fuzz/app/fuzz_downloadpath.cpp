// The file a web link is downloaded to, from any link text: always a direct entry of the download folder
// whose name starts with the download prefix, never "." or "..", never longer than a file name may be.

#include "slicer/app/DownloadTarget.h"

#include <QDir>
#include <QFileInfo>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString folder = "/tmp/zv-downloads/";
    const QString url = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    const QString path = downloadTargetPath(folder, url);
    if (!path.startsWith(folder))
        __builtin_trap();
    const QString name = path.mid(folder.size());
    if (!name.startsWith("ZyvaneDownloadedTemp_") || name.contains('/') || name.contains('\\') || name.size() > 255)
        __builtin_trap();
    if (QDir::cleanPath(path) != path || QFileInfo(path).absolutePath() + "/" != folder)
        __builtin_trap();
    return 0;
}
