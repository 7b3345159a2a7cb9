/*
 * Checks folder listing, zip detection and the in-place expansion of path lists against real files
 * on disk. The fixture gives each test a fresh temporary folder, which the tests fill through
 * touch(). Listings are compared as whole lists, so order and left-out entries count as much as
 * the names themselves.
 */
#include "common/utils.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FolderListing : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString root() const { return dir.path() + "/"; }
    // A name with a slash makes its folder too, since fileWrite creates missing ones:
    // "c/inner.obj" is what puts "c" into the listing.
    void touch(const QString& name, const QByteArray& data = "x") { fileWrite(root() + name, data); }
};

TEST_F(FolderListing, ListsVisibleEntriesSortedIgnoringCase)
{
    touch("b.stl");
    touch("A.stl");
    touch(".hidden.stl");
    touch("c/inner.obj");
    touch("models/m.obj");
    const QString f = dir.path();
    EXPECT_EQ(
        fileList(f, "*", true), QStringList({root() + "A.stl", root() + "b.stl", root() + "c", root() + "models"}));
    EXPECT_EQ(fileList(f, "*", false), QStringList({"A.stl", "b.stl", "c", "models"}));
    EXPECT_EQ(fileList(root(), "*.stl", false), QStringList({"A.stl", "b.stl"})); // no sub-folder "models"
    EXPECT_EQ(fileList(root(), "*.STL", false), QStringList({"A.stl", "b.stl"})); // the wildcard ignores case
    EXPECT_EQ(fileList(root(), "m*", false), QStringList({"models"})); // a matching folder is listed
    EXPECT_TRUE(fileList(root() + "missing", "*", true).isEmpty());
    touch("my part.stl");
    touch("part.stl");
    EXPECT_EQ(fileList(root(), "my part*", false), QStringList({"my part.stl"})); // one pattern, blank included
    touch("a.zip", "PK\x03\x04");
    EXPECT_TRUE(fileList(root() + "a.zip", "*", true).isEmpty()); // archives list as empty
    EXPECT_TRUE(fileList(root() + "a.zip/sub", "*", true).isEmpty());
}

TEST_F(FolderListing, ZipArchivesByNameOrSignature)
{
    // The length is passed explicitly; three bytes are one short of the four that decide.
    EXPECT_FALSE(dataIsZip(QByteArray("PK\x03", 3)));
    EXPECT_TRUE(dataIsZip(QByteArray("PK\x03\x04rest", 8)));
    EXPECT_FALSE(dataIsZip(QByteArray()));

    touch("model.3mf", QByteArray("PK\x03\x04", 4));
    // Same bytes as model.3mf under a neutral name, so only here does the content decide.
    touch("x.bin", QByteArray("PK\x03\x04", 4));
    touch("y.bin", QByteArray("PK\x03", 3));
    EXPECT_TRUE(fileIsZip(root() + "a.ZIP")); // by name, without reading
    EXPECT_FALSE(fileIsZip(root() + "model.3mf")); // a model, never an archive
    EXPECT_TRUE(fileIsZip(root() + "x.bin"));
    EXPECT_FALSE(fileIsZip(root() + "y.bin"));
    EXPECT_FALSE(fileIsZip(root() + "missing.bin"));
}

TEST_F(FolderListing, ExpandsArchivesAndFoldersInPlace)
{
    touch("b.zip", QByteArray("PK\x03\x04", 4));
    QStringList list {"a.stl", root() + "b.zip", "c.obj"};
    // The archive entry vanishes because archives list as empty; the other names keep their order
    // and need not exist.
    fileList_lookInsideZipFiles(list);
    EXPECT_EQ(list, QStringList({"a.stl", "c.obj"}));

    touch("F/x.stl");
    touch("F/S/y.stl");
    // A folder holding nothing but a hidden file counts as empty, because listings leave hidden
    // names out.
    touch("E/.hidden");
    touch("z.obj");
    const QString F = root() + "F", E = root() + "E";
    const QStringList input {F, E, root() + "z.obj"};

    // The expansion rewrites its argument, so each run starts from a new copy of the input.
    list = input;
    fileList_lookInsideDirs(list, true);
    EXPECT_EQ(list, QStringList({F + "/S/y.stl", F + "/x.stl", root() + "z.obj"})); // empty folders drop out

    list = input;
    // Without recursion only one level is opened: F is replaced by its entries, and its sub-folder
    // S stays in the list as a path.
    fileList_lookInsideDirs(list, false);
    EXPECT_EQ(list, QStringList({F + "/S", F + "/x.stl", root() + "z.obj"}));
}

TEST_F(FolderListing, LinkLoopsEndTheRecursion)
{
    touch("L/a.stl");
    // "back" leads to its own parent, so following it would give L/back/back/... without end.
    // ASSERT is used because without the link the test would prove nothing.
    ASSERT_TRUE(QFile::link(root() + "L", root() + "L/back"));
    QStringList list {root() + "L"};
    fileList_lookInsideDirs(list, true);
    EXPECT_EQ(list, QStringList({root() + "L/a.stl"}));
}

} // namespace
