#include "common/filedialogs.h"
#include "common/zvsettings.h"

#include <QDir>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

const QString kFilters = "STL (*.stl);;OBJ (*.obj)";

// Answers every dialog with the queued files and records what each dialog was asked to show.
class FileDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ini.loaded = true;
        ini.changed = false;
        ini.data = QJsonObject();
        openDialogPaths = QJsonObject();
        openDialogPathsLoaded = false;
        requests.clear();
        answers.clear();
        setFileDialogRunner([this](const FileDialogRequest& r) {
            requests.append(r);
            return answers.isEmpty() ? QStringList() : answers.takeFirst();
        });
    }
    void TearDown() override { setFileDialogRunner({}); }

    QString remembered(const QString& key) const { return openDialogPaths.value(key).toString(); }

    QList<FileDialogRequest> requests;
    QList<QStringList> answers;
};

// Maps G-code files and extensions to their own key, as the slicer's hook does.
QString gcodeHook(const QString& pathOrExt)
{
    return pathOrExt.endsWith(".gcode", Qt::CaseInsensitive) ? "gcode" : QString();
}

} // namespace

TEST_F(FileDialogs, ChoosingAFileRemembersFolderAndExtension)
{
    answers << QStringList {"/a/b/part.obj"};
    EXPECT_EQ(getOpenFileName(nullptr, "Open", "", kFilters, "model"), "/a/b/part.obj");
    EXPECT_EQ(remembered("model"), "/a/b/|.obj");
    EXPECT_TRUE(ini.changed);

    // The whole object travels as indented JSON text inside the form-state store.
    const QString stored = ini.data.value("openDialogPaths").toString();
    EXPECT_EQ(stored, "{\n    \"model\": \"/a/b/|.obj\"\n}\n");

    answers << QStringList {"/a/b/other.obj"};
    getOpenFileName(nullptr, "Open", "", kFilters, "model");
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].folder, "/a/b/");
    EXPECT_EQ(requests[1].selectedFilter, "OBJ (*.obj)");
    EXPECT_EQ(requests[1].kind, FileDialogRequest::OpenFile);
}

TEST_F(FileDialogs, StartFolderAndPreselectedFilter)
{
    struct Case
    {
        const char* label;
        QString chosenBefore; // "" for a key never used
        QString expectFolder;
        QString expectFilter;
    } cases[] = {
        {"new key starts at home", "", QDir::homePath() + "/", ""},
        {"case-sensitive search finds no .STL: first entry", "/a/b/part.STL", "/a/b/", "STL (*.stl)"},
        {"remembered extension picks its entry", "/c/part.obj", "/c/", "OBJ (*.obj)"},
        {"a file without extension preselects the first entry", "/c/d/.hidden/README", "/c/d/.hidden/", "STL (*.stl)"},
    };
    for (const Case& c : cases) {
        SetUp();
        if (!c.chosenBefore.isEmpty())
            updateOpenDialogPath("model", c.chosenBefore);
        getOpenFileName(nullptr, "Open", "", kFilters, "model");
        ASSERT_EQ(requests.size(), 1) << c.label;
        EXPECT_EQ(requests[0].folder, c.expectFolder) << c.label;
        EXPECT_EQ(requests[0].selectedFilter, c.expectFilter) << c.label;
    }
    EXPECT_EQ(remembered("model"), "/c/d/.hidden/|.") << "the extension of a dotted folder path";
}

TEST_F(FileDialogs, SelectedFilterByExtension)
{
    struct Case
    {
        QString filters;
        QString ext;
        QString expected;
    } cases[] = {
        {kFilters, "", ""}, {kFilters, ".obj", "OBJ (*.obj)"}, {" A (*.a) ;; B (*.b) ", ".b", "B (*.b)"}, // trimmed
        {".obj files;;OBJ (*.obj)", ".obj", "OBJ (*.obj)"}, // the one that begins with it does not count
        {" first ;;second", ".zip", " first "}, // no match: first entry, untrimmed
    };
    for (const Case& c : cases)
        EXPECT_EQ(getSelectedFilterByExt(c.filters, c.ext), c.expected)
            << c.filters.toStdString() << " / " << c.ext.toStdString();
}

TEST_F(FileDialogs, CancelledOrGivenFolderDialogs)
{
    updateOpenDialogPath("model", "/a/b/part.obj");
    ini.changed = false;
    EXPECT_EQ(getOpenFileName(nullptr, "Open", "", kFilters, "model"), "");
    EXPECT_FALSE(ini.changed) << "a cancelled dialog remembers nothing";
    EXPECT_EQ(remembered("model"), "/a/b/|.obj");

    getOpenFileName(nullptr, "Open", "/given/", kFilters, "model");
    EXPECT_EQ(requests.last().folder, "/given/");
    EXPECT_EQ(requests.last().selectedFilter, "") << "a folder given by the caller brings no extension";
}

TEST_F(FileDialogs, SeveralFilesRememberTheFirst)
{
    answers << QStringList {"/x/one.stl", "/y/two.obj"};
    EXPECT_EQ(getOpenFileNameMulti(nullptr, "Open", "", kFilters, "model"), (QStringList {"/x/one.stl", "/y/two.obj"}));
    EXPECT_EQ(requests[0].kind, FileDialogRequest::OpenFiles);
    EXPECT_EQ(remembered("model"), "/x/|.stl");
}

TEST_F(FileDialogs, FolderKeyHookRoutesKinds)
{
    updateOpenDialogPath("model", "/g/print.gcode");
    getOpenFileName(nullptr, "Open", "", kFilters + ";;G-code (*.gcode)", "model", gcodeHook);
    EXPECT_EQ(requests[0].folder, "/g/");
    EXPECT_EQ(requests[0].selectedFilter, "") << "the remembered G-code extension belongs to another key";

    answers << QStringList {"/h/cube.gcode"};
    getOpenFileName(nullptr, "Open", "", kFilters, "model", gcodeHook);
    EXPECT_EQ(remembered("gcode"), "/h/|.gcode");
    EXPECT_EQ(remembered("model"), "/g/|.gcode") << "the dialog's own key is left alone";
}

TEST_F(FileDialogs, SaveDialogProposesTheRememberedFolder)
{
    updateOpenDialogPath("gcode", "/out/dir/old.gcode");
    struct Case
    {
        QString name;
        QString proposed;
    } cases[] = {
        {"./out.gcode", "/out/dir/out.gcode"},
        {"out.gcode", "/out/dir/out.gcode"},
        {"sub/out.gcode", "sub/out.gcode"},
    };
    for (const Case& c : cases) {
        requests.clear();
        getSaveFileName(nullptr, "Save", c.name, "G-code (*.gcode)", "gcode");
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].kind, FileDialogRequest::SaveFile);
        EXPECT_EQ(requests[0].folder, c.proposed) << c.name.toStdString();
        EXPECT_EQ(requests[0].selectedFilter, "G-code (*.gcode)");
    }
    answers << QStringList {"/new/place/x.gcode"};
    EXPECT_EQ(getSaveFileName(nullptr, "Save", "x.gcode", "G-code (*.gcode)", "gcode"), "/new/place/x.gcode");
    EXPECT_EQ(remembered("gcode"), "/new/place/|.gcode");
}

TEST_F(FileDialogs, StoredTextIsLoadedOnFirstUse)
{
    iniWrite("openDialogPaths", QString("{ \"model\": \"/kept/|.stl\" }"));
    QString ext;
    EXPECT_EQ(getOpenDialogPath("model", ext), "/kept/");
    EXPECT_EQ(ext, ".stl");

    SetUp();
    iniWrite("openDialogPaths", QString("{ broken"));
    EXPECT_EQ(getOpenDialogPath("model", ext), QDir::homePath() + "/");
    EXPECT_EQ(ext, "");

    SetUp();
    iniWrite("openDialogPaths", QString("{ \"model\": \"/only/a/folder\" }"));
    EXPECT_EQ(getOpenDialogPath("model", ext), "/only/a/folder/");
    EXPECT_EQ(ext, "");
}
