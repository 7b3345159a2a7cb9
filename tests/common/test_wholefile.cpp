// The all-or-nothing writer: a full disk halfway through a save is named in the user's words and leaves the
// old file whole, with no temporary file left beside it; the G-code document saves through the same writer.

#include "common/gcode.h"
#include "common/utils.h"
#include "common/wholefile.h"
#include "tests/fulldisk.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace {

struct FullDiskCase
{
    const char* name;
    // Saves bytes (more than the small disk holds) to path; false with the cause in *why.
    std::function<bool(const QString& path, const QByteArray& bytes, QString* why)> save;
};

class FullDiskSave : public ::testing::TestWithParam<FullDiskCase>
{
};

TEST_P(FullDiskSave, IsNamedAndLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + "/small";
    FullDisk disk(folder);
    const QString path = folder + "/part.out";
    fileWrite(path, "the old file");
    ASSERT_EQ(fileRead(path), QByteArray("the old file"));
    QString why;
    EXPECT_FALSE(GetParam().save(path, QByteArray(4 * FullDisk::kBytes, 'x'), &why));
    EXPECT_EQ(why, QString("the disk is full")) << (disk.mounted ? "tmpfs" : "injected write");
    EXPECT_EQ(fileRead(path), QByteArray("the old file"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList {"part.out"});
    // The dropped temporary file left its room: a smaller save goes through.
    disk.afterDroppedFile();
    EXPECT_TRUE(GetParam().save(path, QByteArray(100, 'y'), &why)) << why.toStdString();
    EXPECT_EQ(fileRead(path), QByteArray(100, 'y'));
}

const FullDiskCase kFullDiskCases[] = {
    {"Bytes",
        [](const QString& path, const QByteArray& bytes, QString* why) { return writeWholeFile(path, bytes, why); }},
    {"GCode",
        [](const QString& path, const QByteArray& bytes, QString* why) {
            GCode doc;
            // Several chunks, so that the disk fills up between two of them.
            for (int i = 0; i < 4; ++i)
                doc.append(bytes.left(bytes.size() / 4), i + 1);
            return doc.save(path, why);
        }},
};

INSTANTIATE_TEST_SUITE_P(WholeFile, FullDiskSave, ::testing::ValuesIn(kFullDiskCases),
    [](const ::testing::TestParamInfo<FullDiskCase>& info) { return std::string(info.param.name); });

TEST(WholeFile, CausesInTheUsersWords)
{
    EXPECT_EQ(fileErrorText(ENOSPC), QString("the disk is full"));
    EXPECT_EQ(fileErrorText(EDQUOT), QString("the disk is full"));
    EXPECT_EQ(fileErrorText(ENAMETOOLONG), QString("the file name is too long"));
    EXPECT_FALSE(fileErrorText(EACCES).isEmpty());
}

} // namespace
