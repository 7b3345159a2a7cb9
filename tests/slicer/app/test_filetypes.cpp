#include "slicer/app/FileTypes.h"

#include "common/utils.h"
#include "tests/testutil.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, reinterpret_cast<uchar*>(b.data()));
    return b;
}

// A 684-byte file whose triangle count at offset 80 is 12: exactly a binary STL's size.
QByteArray binaryStl12() { return QByteArray(80, 'h') + le32(12) + QByteArray(600, '\0'); }

struct FileTypeCase
{
    const char* name;
    const char* fileName; // written into a fresh folder unless missing
    QByteArray content;
    FileType expected;
    bool missing = false;
};

class FileTypeOfWrittenFile : public ::testing::TestWithParam<FileTypeCase>
{
};

TEST_P(FileTypeOfWrittenFile, IsTyped)
{
    const FileTypeCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.path() + "/" + c.fileName;
    if (!c.missing)
        fileWrite(path, c.content);
    EXPECT_EQ(fileTypeOf(path), c.expected);
}

const FileTypeCase kFileTypeCases[] = {
    // extensions ignore case, and a known one is typed without reading
    {"UpperCaseStl", "part.STL", "anything at all", ftModel},
    // unknown extension: the content decides
    {"TxtWithG1", "job.txt", "; sliced\nG1 X10 Y10\n", ftGCode},
    {"TxtProse", "notes.txt", "Just some prose.\nNothing to print here.\n", ftNone},
    {"NoExtSolid", "mesh", "solid cube\nfacet normal 0 0 1\n", ftModel},
    {"NoExtBinaryStl", "mesh", binaryStl12(), ftModel},
    {"NoExtBinaryStlOneByteShort", "mesh", binaryStl12().left(683), ftNone},
    {"NoExtObj", "mesh", "# obj\nv 0 0 0\n", ftModel},
    // project signatures: versions 0 to 15 count
    {"NoExtProjectV3", "proj", QByteArray::fromHex("9BEDDAEE") + "xxxx", ftProject},
    {"NoExtProjectV2", "proj", QByteArray::fromHex("9AEDDAEE") + "xxxx", ftProject},
    {"NoExtProjectV16", "proj", QByteArray::fromHex("A8EDDAEE") + "xxxx", ftNone},
    {"NoExtProfile", "profile", "{\n  \"DisableOrvexAccel\": false\n}", ftSlicerPreset},
    // archives are never opened here; a 3MF is a model although it is a zip container
    {"ZipExtension", "models.zip", "solid but named zip", ftNone},
    {"ThreeMf", "part.3mf", QByteArray::fromHex("504B0304") + "zip", ftModel},
    {"UnknownExtZipSignature", "models.bin", QByteArray::fromHex("504B0304") + "\nG1 X1", ftNone},
    // images the program cannot open
    {"Jpeg", "photo", QByteArray::fromHex("FFD8FFE00010") + "JFIF" + QByteArray(20, '\0'), ftNone},
    {"PngExtension", "height.png", "not even a png", ftModel},
    // printer presets only by extension
    {"PrinterPreset", "printer.zvpp", "{\"DualExtruder\": 0}", ftPrinterPreset},
    {"PrinterPresetAsTxt", "printer.txt", "{\"DualExtruder\": 0}", ftNone},
    {"Dxf", "outline.DXF", "", ftDxf},
    {"GCodeExtension", "job.GCODE", "", ftGCode},
    {"ZCode", "job.zcode", "", ftGCode},
    {"EmptyUnknown", "empty.txt", "", ftNone},
    {"Missing", "gone.txt", "", ftNone, true},
};

INSTANTIATE_TEST_SUITE_P(Files, FileTypeOfWrittenFile, ::testing::ValuesIn(kFileTypeCases),
    [](const ::testing::TestParamInfo<FileTypeCase>& info) { return caseName(info.param.name); });

TEST(FileTypes, BareExtensionsAndGuesses)
{
    EXPECT_EQ(fileTypeOf_noDetect(".STL"), ftModel);
    EXPECT_EQ(fileTypeOf_noDetect(".zvprj"), ftProject);
    EXPECT_EQ(fileTypeOf_noDetect(".zvsp"), ftSlicerPreset);
    EXPECT_EQ(fileTypeOf_noDetect(".gco"), ftGCode);
    EXPECT_EQ(fileTypeOf_noDetect(".jpg"), ftNone);
    // a BMP is recognised only when its stored size is the file's
    const QByteArray bmp = "BM" + le32(30) + QByteArray(24, '\0');
    EXPECT_EQ(detectFileExtByData(bmp, 30), ".bmp");
    EXPECT_EQ(detectFileExtByData(bmp, 31), "");
    // a triangle count near 2^32 must not wrap into a match
    EXPECT_EQ(detectFileExtByData(QByteArray(80, 'h') + le32(0xFFFFFFFFu), 84 + 50 * qint64(0xFFFFFFFFu)), ".stl");
    EXPECT_EQ(detectFileExtByData(QByteArray(80, 'h') + le32(0xFFFFFFFFu), 84 - 50), "");
    // claimed sizes never make the guess read past the bytes it has
    EXPECT_EQ(detectFileExtByData(QByteArray("BM"), 2), "");
    EXPECT_EQ(detectFileExtByData(QByteArray(), 1000), "");
}

TEST(FileTypes, ProgramTitle)
{
    const QString title = sProgramTitle();
    EXPECT_TRUE(title.startsWith("Zyvane 1.21.1 x64 beta #")) << title.toStdString();
    EXPECT_TRUE(title.endsWith("  "));
    EXPECT_GT(title.mid(24).trimmed().toInt(), 240000000);
}

} // namespace
