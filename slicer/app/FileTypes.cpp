#include "slicer/app/FileTypes.h"

#include "common/utils.h"
#include "slicer/options/BuildNo.h"
#include "slicer/options/FrmOptions.h"

#include <QtEndian>

namespace {

constexpr int kHeadBytes = 2048;
// Signatures of the project file: version 0 and the fifteen after it.
constexpr quint32 kProjectSignatureFirst = 0xEEDAED98u;
constexpr quint32 kProjectSignatureLast = 0xEEDAEDA7u;

quint32 le32(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(bytes.constData()) + offset);
}

} // namespace

QString sProgramTitle()
{
    return QString("Zyvane ") + kProgramVersion + " x64 beta #" + QString::number(buildNo()) + "  ";
}

QString gcodeExtList()
{
    // The options' list in its order, so that the save dialog's filter starts with the extension the options
    // name first (the dialog gives a proposed name the filter's first extension).
    const QString own = frmOptions ? frmOptions->gcodeExts() : QString(".gco|.gcode");
    return own.isEmpty() ? QString(".zcode") : own + "|.zcode";
}

FileType fileTypeOf_noDetect(QString name)
{
    if (sameFileExt(name, ".zvprj"))
        return ftProject;
    if (sameFileExt(name, ".zvsp"))
        return ftSlicerPreset;
    if (sameFileExt(name, ".zvpp"))
        return ftPrinterPreset;
    if (sameFileExt(name, ".stl|.obj|.3mf|.png"))
        return ftModel;
    if (sameFileExt(name, ".dxf"))
        return ftDxf;
    if (sameFileExt(name, gcodeExtList()))
        return ftGCode;
    return ftNone;
}

QString detectFileExtByData(const QByteArray& head, qint64 fileSize)
{
    const int n = head.size();
    if (n == 0)
        return "";
    if (n >= 4 && head.startsWith("\x89PNG"))
        return ".png";
    if (head.indexOf("JFIF") == 6)
        return ".jpg";
    if (n >= 6 && head.startsWith("BM") && le32(head, 2) == fileSize)
        return ".bmp";
    // A binary STL is an 80-byte header, a triangle count and 50 bytes per triangle, nothing else.
    if (head.startsWith("solid ") || (n >= 84 && fileSize == 84 + 50 * qint64(le32(head, 80))))
        return ".stl";
    if (head.contains("\nv "))
        return ".obj";
    if (n >= 4 && le32(head, 0) >= kProjectSignatureFirst && le32(head, 0) <= kProjectSignatureLast)
        return ".zvprj";
    if (head.contains("\"DisableOrvexAccel\":"))
        return ".zvsp";
    if (head.contains("\nG1"))
        return ".gco";
    return "";
}

QString detectFileExtByData(QString path)
{
    return detectFileExtByData(fileRead(path, false, 0, kHeadBytes), fileSize(path));
}

QString detectFileExt(QString path)
{
    if (fileIsZip(path))
        return ".zip";
    if (fileTypeOf_noDetect(path) != ftNone)
        return extractFileExt(path).toLower();
    return detectFileExtByData(path);
}

FileType fileTypeOf(QString path) { return fileTypeOf_noDetect(detectFileExt(path)); }

bool fileIsProject(QString path) { return fileTypeOf(path) == ftProject; }
bool fileIsSettings(QString path) { return fileTypeOf(path) == ftSlicerPreset; }
bool fileIsPrinterPreset(QString path) { return fileTypeOf(path) == ftPrinterPreset; }
bool fileIsGCode(QString path) { return fileTypeOf(path) == ftGCode; }
bool fileIsObject(QString path) { return fileTypeOf(path) == ftModel; }
