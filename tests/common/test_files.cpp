/*
 * Exercises the path text helpers, reading and writing, error messages, zip member paths,
 * drive-style paths and the debug log. The path text tests are tables of input and expected
 * result, while the file tests work on real files in a temporary folder made anew for each test.
 * Some tests also touch state shared by the whole process or kept between runs: the working
 * folder, the folder beside the program, the data folder and the message handler. They put it back
 * themselves, so the restoring steps at their ends matter to whatever runs next.
 */
#include "common/utils.h"
#include "tests/testutil.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct PathCase
{
    const char* fn;
    QString in;
    QString expected;
};

// Picks the function by the row's short name. An unknown name gives "?", which no row expects, so
// a misspelt row fails instead of passing unnoticed.
QString applyPathFn(const PathCase& c)
{
    QString f = c.fn;
    if (f == "include")
        return includeTrailingPathDelimiter(c.in);
    if (f == "remove")
        return removeTrailingPathDelimiter(c.in);
    if (f == "name")
        return extractFileName(c.in);
    if (f == "path")
        return extractFilePath(c.in);
    if (f == "ext")
        return extractFileExt(c.in);
    if (f == "adjust")
        return fileNameAdjust(c.in);
    if (f == "url")
        return fileNameOfURL(c.in);
    return "?";
}

TEST(PathTexts, Table)
{
    // Rows worth knowing before changing a helper: "remove" takes off one slash only, so "a//"
    // keeps one; "path" of a bare name is "./" and not empty; "ext" gives "" for "readme" but "."
    // when the only dot belongs to a folder.
    const PathCase cases[] = {
        {"include", "", "/"},
        {"include", "a/", "a/"},
        {"include", "a", "a/"},
        {"remove", "a//", "a/"},
        {"remove", "a", "a"},
        {"name", "/a/b/", ""},
        {"name", "/a/b/c.stl", "c.stl"},
        {"name", "c.stl", "c.stl"},
        {"path", "file.txt", "./"},
        {"path", "/a/b/", "/a/b/"},
        {"path", "/file", "/"},
        {"path", "a/b/c.stl", "a/b/"},
        {"ext", "a/b.tar.gz", ".gz"},
        {"ext", "readme", ""},
        {"ext", "name.", "."},
        {"ext", "dir.old/readme", "."},
        {"ext", ".stl", ".stl"},
        {"ext", "x.STL", ".STL"},
        {"adjust", "a\\b\\c", "a/b/c"},
        {"url", "http://host/a b.stl", "http_//host/a_b.stl"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(applyPathFn(c), c.expected) << c.fn << "(" << c.in.toStdString() << ")";
}

TEST(PathTexts, ChangeFileExt)
{
    struct
    {
        // The new extension may come with or without its dot. The last row shows that a backslash
        // bounds the folder part as a slash does, so the dot in "b.c" survives.
        QString path, ext, expected;
    } cases[] = {
        {"a/file.gco", "", "a/file"}, // empty extension removes the old one
        {"a.b/file", "x", "a.b/file.x"}, // the dot of a folder is not an extension
        {"file", "stl", "file.stl"}, // a dot is put in front
        {".hidden", ".x", ".x"}, // the only dot starts the extension
        {"c:name", ".x", "c:name.x"}, // a colon ends the scan
        {"a\\b.c\\file", ".x", "a\\b.c\\file.x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(changeFileExt(c.path, c.ext), c.expected) << c.path.toStdString();
}

TEST(PathTexts, SameFileExtAndWildcards)
{
    EXPECT_TRUE(sameFileExt("A.GCODE", ".gco|.gcode"));
    // Items are compared whole, not as prefixes: ".gc" does not match ".gco".
    EXPECT_FALSE(sameFileExt("a.gc", ".gco|.gcode"));
    EXPECT_TRUE(sameFileExt("a.stl", ";.stl")); // the empty item is skipped
    EXPECT_TRUE(sameFileExt("b.obj", ".stl,.obj")); // "," separates when there is no "|"
    EXPECT_TRUE(sameFileExt("readme", "none")); // no dot on either side: both extensions empty
    EXPECT_TRUE(isWild("*.STL", "part.stl"));
    // The pattern has to cover the name to its end; ".bak" is left over here.
    EXPECT_FALSE(isWild("*.stl", "part.stl.bak"));
    // "?" takes the A and the set [sa] takes the S, both without regard to case.
    EXPECT_TRUE(isWild("p?rt.[sa]tl", "PART.STL"));
}

class FilesTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // Only builds the text; nothing is created, so it also serves for names that must be missing.
    QString path(const QString& name) const { return dir.path() + "/" + name; }
};

TEST_F(FilesTest, WriteReadAppendAndPartialReads)
{
    const QString f = path("sub/deeper/data.bin");
    fileWrite(f, "0123456789abcdef"); // creates the missing folders
    ASSERT_TRUE(fileExists(f));
    EXPECT_EQ(fileSize(f), 16);
    EXPECT_EQ(fileRead(f), QByteArray("0123456789abcdef"));

    struct
    {
        // Offsets count from 0 and a negative length means up to the end: offset 14 with length 10
        // finds just the two bytes "ef" of the 16.
        int offset, length;
        QByteArray expected;
    } reads[] = {
        {0, 0, ""}, // the partial path reads zero bytes
        {10, -1, "abcdef"}, // from byte 10 to the end
        {4, 3, "456"}, {14, 10, "ef"}, // clipped at the end
        {100, 5, ""}, // beyond the end
        {-1, 5, ""}, // a negative offset cannot be positioned
        {-1, -1, "0123456789abcdef"}, // offset below 1 and no length: the whole file
    };
    // The true asks for an exception on failure, so the rows beyond the end and with a negative
    // offset also show that these are empty results and not errors.
    for (const auto& r : reads)
        EXPECT_EQ(fileRead(f, true, r.offset, r.length), r.expected) << r.offset << "," << r.length;

    fileWrite(f, "xy"); // a shorter content leaves exactly the new bytes
    EXPECT_EQ(fileRead(f), QByteArray("xy"));
    fileAppend(f, "z");
    EXPECT_EQ(fileRead(f), QByteArray("xyz"));

    // A name that does not exist is passed over without an exception.
    fileDelete(QStringList {f, path("never-there")});
    EXPECT_FALSE(fileExists(f));
    // A missing file has size 0, the same as an empty one; only fileExists tells them apart.
    EXPECT_EQ(fileSize(f), 0);
}

TEST_F(FilesTest, ReadInPiecesGivesTheFileInOrder)
{
    QByteArray bytes;
    // The letters repeat every 26 bytes and the piece sizes 100, 333 and 64 are no multiples of
    // 26, so swapped or repeated pieces would change the text.
    for (int i = 0; i < 1000; ++i)
        bytes += char('a' + i % 26);
    const QString f = path("pieces.bin");
    fileWrite(f, bytes);
    struct
    {
        // Chosen for the edges: 333 leaves a last piece of 1 byte, 5000 is larger than the file,
        // offset 999 leaves one byte and offset 1000 starts exactly at the end, giving a total of
        // 0.
        qint64 offset;
        int piece;
        int stopAfter; // pieces taken before take() says stop; 0: never
    } reads[] = {{0, 100, 0}, {0, 333, 0}, {7, 64, 0}, {0, 1000, 0}, {0, 5000, 0}, {0, 100, 3}, {999, 10, 0}, {1000, 10, 0}};
    for (const auto& r : reads) {
        QByteArray got;
        QVector<int> sizes;
        // The callback's result decides whether reading goes on. With stopAfter 3 the third call
        // sees sizes.size() == 3 and returns false, so 300 bytes arrive; the piece that stops the
        // reading still counts in the total.
        const qint64 total = fileReadPieces(f, r.offset, r.piece, [&](const char* p, int n) {
            got.append(p, n);
            sizes << n;
            return r.stopAfter == 0 || sizes.size() < r.stopAfter;
        });
        const QByteArray expected
            = r.stopAfter ? bytes.mid(int(r.offset), r.piece * r.stopAfter) : bytes.mid(int(r.offset));
        EXPECT_EQ(got, expected) << r.offset << "," << r.piece;
        EXPECT_EQ(total, expected.size()) << r.offset << "," << r.piece;
        for (int i = 0; i + 1 < sizes.size(); ++i)
            EXPECT_EQ(sizes[i], r.piece) << "only the last piece is short";
    }
    const QString missing = path("missing.bin");
    // There is no flag for a quiet failure here as fileRead has: a missing file throws.
    EXPECT_EQ(thrownText([&] { fileReadPieces(missing, 0, 10, [](const char*, int) { return true; }); }),
        "File not found \"" + missing + "\"");
    QDir(dir.path()).mkdir("folder");
    EXPECT_EQ(thrownText([&] { fileReadPieces(path("folder"), 0, 10, [](const char*, int) { return true; }); }),
        "Cannot read file \"" + path("folder") + "\": it is a folder");
}

TEST_F(FilesTest, MissingFileTakesTheErrorRoadWhenAsked)
{
    const QString missing = path("missing.stl");
    // With false the same missing file is just an empty result.
    EXPECT_TRUE(fileRead(missing, false).isEmpty());
    const QString expected = "File not found \"" + missing + "\"";
    EXPECT_EQ(thrownText([&] { fileRead(missing, true); }), expected);
    // The error file beside the program holds the last message, without a line end.
    EXPECT_EQ(fileRead(appPath() + "Zyvane.err", false), expected.toUtf8());

    // A new message replaces the old one in the error file instead of being added to it. The file
    // is shared by all errors, so it has to be read right after the throw it belongs to.
    EXPECT_EQ(thrownText([] { raiseError("second"); }), "second");
    EXPECT_EQ(fileRead(appPath() + "Zyvane.err", false), QByteArray("second"));
}

// Each thing that is not a readable regular file gives its own reason, and never blocks (a pipe would
// wait for a writer when opened) or reads without end (a device).
TEST_F(FilesTest, WhatCannotBeReadSaysWhy)
{
    QDir(dir.path()).mkdir("folder");
    const QString pipe = path("pipe");
    // No writer ever opens this pipe, so a plain open for reading would hang the test instead of
    // failing it.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    fileWrite(path("locked"), "secret");
    // Permissions are cleared only after the content is written; the other way round the write
    // itself would be refused.
    QFile::setPermissions(path("locked"), QFileDevice::Permissions());
    // A link is judged by its target, so it gets the pipe's reason.
    ASSERT_TRUE(QFile::link(path("pipe"), path("link-to-pipe")));
    const struct
    {
        const char* what;
        QString path;
        QString reason; // empty: readable
        bool permission = false; // root reads it all the same
    } cases[] = {
        {"folder", path("folder"), "it is a folder"},
        {"pipe", pipe, "it is not a regular file"},
        {"link to a pipe", path("link-to-pipe"), "it is not a regular file"},
        {"device", "/dev/zero", "it is not a regular file"},
        {"no read permission", path("locked"), "permission denied", true},
    };
    for (const auto& c : cases) {
        // Root is not bound by permission bits and would read "secret", so the row cannot hold for
        // that user.
        if (c.permission && geteuid() == 0)
            continue;
        // notARegularFile looks at the kind of file only. The locked file is a regular one, so its
        // reason is empty here and "permission denied" comes from fileRead alone.
        EXPECT_EQ(notARegularFile(c.path), c.permission ? QString() : c.reason) << c.what;
        EXPECT_EQ(thrownText([&] { fileRead(c.path, true); }), "Cannot read file \"" + c.path + "\": " + c.reason)
            << c.what;
        EXPECT_TRUE(fileRead(c.path, false).isEmpty()) << c.what;
    }
    // The wording differs from fileRead, which reports a missing file as "File not found".
    EXPECT_EQ(notARegularFile(path("missing")), "no such file");
    fileWrite(path("plain"), "x");
    EXPECT_EQ(notARegularFile(path("plain")), "");
}

TEST_F(FilesTest, ZipMemberPathsReadAsEmptyNeverMissing)
{
    QString archive, member;
    EXPECT_FALSE(getZipFileName(path("none.zip/part.stl"), archive, member));
    EXPECT_EQ(archive, path("none.zip")); // the outputs are set even when the archive is absent

    // Only the signature, without any member: the split needs the archive to exist but does not
    // look for the member inside it.
    fileWrite(path("model.zip"), "PK\x03\x04");
    ASSERT_TRUE(getZipFileName(path("model.zip/in/part.stl"), archive, member));
    EXPECT_EQ(archive, path("model.zip"));
    EXPECT_EQ(member, "in/part.stl");
    ASSERT_TRUE(getZipFileName(path("model.zip"), archive, member));
    EXPECT_EQ(member, "");

    // Preset values show that a path not recognised as an archive path leaves the output alone,
    // unlike the absent "none.zip" above.
    QString a = "keep", m = "keep";
    EXPECT_FALSE(getZipFileName(path("model.ZIP/x"), a, m)); // case-sensitive
    EXPECT_EQ(a, "keep");

    // No exception even with true, because the archive exists. The same path still does not count
    // as an existing file, and once the archive itself is absent the read throws, naming the full
    // path.
    EXPECT_TRUE(fileRead(path("model.zip/part.stl"), true).isEmpty());
    EXPECT_FALSE(fileExists(path("model.zip/part.stl")));
    EXPECT_EQ(fileSize(path("model.zip/part.stl")), 0);
    EXPECT_EQ(thrownText([&] { fileRead(path("other.zip/part.stl"), true); }),
        "File not found \"" + path("other.zip/part.stl") + "\"");
}

TEST_F(FilesTest, FoldersEndWithASlash)
{
    // Callers append names directly, as in appPath() + name, so a missing slash would run folder
    // and file name together.
    for (const QString& p : {appPath(), appDataPath(), tempPath(), currentPath()})
        EXPECT_TRUE(p.endsWith('/')) << p.toStdString();
    EXPECT_TRUE(isDir(dir.path()));
    EXPECT_TRUE(fileIsDir(dir.path() + "/"));
    EXPECT_FALSE(isDir(path("nothing")));

    // The working folder belongs to the whole process; without the way back, later tests would
    // start in a temporary folder that is already deleted.
    const QString before = currentPath();
    ASSERT_TRUE(chDir(dir.path()));
    // Canonical paths are compared because the temporary folder may itself be reached through a
    // link.
    EXPECT_EQ(QDir(currentPath()).canonicalPath(), QDir(dir.path()).canonicalPath());
    EXPECT_FALSE(chDir(path("nothing")));
    chDir(before);
}

TEST_F(FilesTest, DeveloperDrivePathsLiveBelowTheDataFolder)
{
    struct
    {
        // A letter, a colon and a slash or backslash at the very start make a drive path. That
        // part is replaced by the data folder and backslashes turn into slashes; other paths come
        // back unchanged.
        QString in, out;
    } cases[] = {
        {"c:/escale", appDataPath() + "escale"},
        {"c:/dl/dbg_download.txt", appDataPath() + "dl/dbg_download.txt"},
        {"C:/!raster_qt/", appDataPath() + "!raster_qt/"},
        {"c:\\dl\\x.vlv", appDataPath() + "dl/x.vlv"},
        {"c:name", "c:name"}, // no drive path
        {"/abs/c:/x", "/abs/c:/x"},
        {"rel/file", "rel/file"},
        {":/res/dxf_header.txt", ":/res/dxf_header.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(devPath(c.in).toStdString(), c.out.toStdString());
    // Mapping twice changes nothing more, so a path may pass through several functions that each
    // map it.
    EXPECT_EQ(devPath(devPath("c:/a")), devPath("c:/a"));

    // The file functions take such paths there too, whatever the working folder is.
    const QString before = currentPath();
    // Unmapped, "c:/dl" would be a relative path here and end up in the working folder. Moving to
    // the empty temporary folder lets the check below notice that.
    ASSERT_TRUE(chDir(dir.path()));
    fileWrite("c:/dl/probe.txt", "dev");
    EXPECT_TRUE(QFileInfo::exists(appDataPath() + "dl/probe.txt"));
    EXPECT_FALSE(QFileInfo::exists(path("c:/dl/probe.txt")));
    fileAppend("c:/dl/probe.txt", "!");
    EXPECT_TRUE(fileExists("c:/dl/probe.txt"));
    EXPECT_TRUE(isDir("c:/dl"));
    EXPECT_EQ(fileSize("c:/dl/probe.txt"), 4);
    EXPECT_EQ(fileRead("c:/dl/probe.txt"), QByteArray("dev!"));
    fileDelete("c:/dl/probe.txt");
    EXPECT_FALSE(fileExists("c:/dl/probe.txt"));
    // The message names the mapped path, not the one that was passed in.
    EXPECT_EQ(
        thrownText([] { fileRead("c:/dl/probe.txt", true); }), "File not found \"" + appDataPath() + "dl/probe.txt\"");
    chDir(before);
}

TEST_F(FilesTest, ResourceFileBesideTheProgramOverridesTheCompiledIn)
{
    const QString name = "zvtest-override.txt";
    // Has to run before the file is written: with nothing beside the program, the name leads to
    // the Qt resource.
    EXPECT_EQ(resFileName(name), ":/res/" + name);
    fileWrite(appPath() + name, "local");
    EXPECT_EQ(resFileName(name), appPath() + name);
    EXPECT_EQ(resRead(name), QByteArray("local"));
    // This folder is not temporary; a file left behind would make the first check fail on the next
    // run.
    fileDelete(appPath() + name);
}

// Captures what reaches the debug log.
QStringList g_log;
// Qt takes a plain function pointer as handler, so the messages go to a global list and not to a
// captured one.
void captureLog(QtMsgType, const QMessageLogContext&, const QString& msg) { g_log << msg; }

TEST(DebugLog, MultilinePrintsOnlyInTheHostBuild)
{
    g_log.clear();
    QtMessageHandler old = qInstallMessageHandler(captureLog);
    qdMultiline("a\r\n\r\nb");
    // The old handler returns before the checks, so their own output and later messages take the
    // normal way.
    qInstallMessageHandler(old);
#ifdef ZV_HOST
    // The blank line between the two breaks is printed as well, hence three entries. ASSERT guards
    // the indexing below.
    ASSERT_EQ(g_log.size(), 3);
    // Each printed line has something in front that ends with a blank, so only the end of the text
    // is compared.
    EXPECT_TRUE(g_log[0].endsWith(" a"));
    EXPECT_TRUE(g_log[1].endsWith(" "));
    EXPECT_TRUE(g_log[2].endsWith(" b"));
    for (const QString& line : g_log)
        EXPECT_FALSE(line.contains('\r'));
#else
    EXPECT_TRUE(g_log.isEmpty());
#endif
}

} // namespace
