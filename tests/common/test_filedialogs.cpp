/*
 * Checks how the file dialogs remember folders and extensions and how save names are completed and
 * refused. No real dialog opens: the fixture installs a runner that records each request and
 * returns the next queued answer. A chosen path is stored under the dialog's key as folder, bar
 * and extension, and the next dialog with that key starts from it. That memory lives in global
 * state shared by the tests, so the fixture resets it before each one. Saving adds a further
 * stage, in which the name gets an extension, then may be refused for its length or need consent
 * to replace a file.
 */
#include "common/filedialogs.h"
#include "common/guihelpers.h"
#include "common/utils.h"
#include "common/zvsettings.h"
#include "tests/slicer/app/answers.h"

#include <QDir>
#include <QJsonDocument>
#include <QMessageBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kFilters = "STL (*.stl);;OBJ (*.obj)";

// Answers every dialog with the queued files and records what each dialog was asked to show.
class FileDialogs : public ::testing::Test
{
protected:
    // Also called by hand inside tests to start afresh, so it has to reset everything a dialog can
    // change, including the recorded requests and leftover answers.
    void SetUp() override
    {
        ini.loaded = true;
        ini.changed = false;
        ini.data = QJsonObject();
        openDialogPaths = QJsonObject();
        // Makes the next lookup read the remembered paths from the store again instead of using
        // the object in memory.
        openDialogPathsLoaded = false;
        requests.clear();
        answers.clear();
        // The runner captures this fixture, so TearDown must take it out before the fixture is
        // destroyed.
        setFileDialogRunner([this](const FileDialogRequest& r) {
            requests.append(r);
            // An empty queue answers with no files, which the dialog functions treat as cancelled.
            // Tests that only inspect the request therefore queue nothing.
            return answers.isEmpty() ? QStringList() : answers.takeFirst();
        });
    }
    void TearDown() override { setFileDialogRunner({}); }

    QString remembered(const QString& key) const { return openDialogPaths.value(key).toString(); }

    QList<FileDialogRequest> requests;
    // Taken from the front, one list per dialog, so they must be queued in the order the dialogs
    // open.
    QList<QStringList> answers;
};

// Maps G-code files and extensions to their own key, as the slicer's hook does.
QString gcodeHook(const QString& pathOrExt)
{
    // An empty result means that the dialog's own key applies.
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
    // The second request is built before its answer arrives, so it shows what the first choice
    // left behind.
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
        // Without this reset the path remembered for one row would decide the start folder of the
        // next.
        SetUp();
        if (!c.chosenBefore.isEmpty())
            updateOpenDialogPath("model", c.chosenBefore);
        getOpenFileName(nullptr, "Open", "", kFilters, "model");
        ASSERT_EQ(requests.size(), 1) << c.label;
        EXPECT_EQ(requests[0].folder, c.expectFolder) << c.label;
        EXPECT_EQ(requests[0].selectedFilter, c.expectFilter) << c.label;
    }
    // Relies on the last row having run last: README has no extension, and the dot in the folder
    // name must not be taken for one, so only "." is stored.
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
    // The extension is looked for inside an entry, not at its very start, which is why ".obj
    // files" is passed over for the later OBJ entry.
    for (const Case& c : cases)
        EXPECT_EQ(getSelectedFilterByExt(c.filters, c.ext), c.expected)
            << c.filters.toStdString() << " / " << c.ext.toStdString();
}

TEST_F(FileDialogs, CancelledOrGivenFolderDialogs)
{
    updateOpenDialogPath("model", "/a/b/part.obj");
    // Setting up the remembered path may itself mark the store as changed, so the flag is cleared
    // to show the effect of the dialog alone.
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
    // Without a hook the G-code path is stored under "model" itself. The hook passed to the next
    // dialog then assigns that extension to "gcode", so the folder is used but no filter is
    // preselected, even though the list offers one.
    updateOpenDialogPath("model", "/g/print.gcode");
    getOpenFileName(nullptr, "Open", "", kFilters + ";;G-code (*.gcode)", "model", gcodeHook);
    EXPECT_EQ(requests[0].folder, "/g/");
    EXPECT_EQ(requests[0].selectedFilter, "") << "the remembered G-code extension belongs to another key";

    // This time the hook acts on the chosen file: the new folder goes to "gcode" and the entry
    // under "model" keeps its old one.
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
    // No answers are queued, so each dialog is cancelled and the remembered folder stays the same
    // for the next row.
    for (const Case& c : cases) {
        requests.clear();
        getSaveFileName(nullptr, "Save", c.name, "G-code (*.gcode)", "gcode");
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].kind, FileDialogRequest::SaveFile);
        // For a save dialog this field holds the whole proposed path. A bare name or one starting
        // with "./" moves to the remembered folder; a name with another folder part is passed on
        // as it is.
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

    // The reset has to come before the write, as it empties the store. It also drops the loaded
    // flag, without which the new text would not be read.
    SetUp();
    iniWrite("openDialogPaths", QString("{ broken"));
    // Text that is not valid JSON counts as nothing remembered, so the folder falls back to home.
    EXPECT_EQ(getOpenDialogPath("model", ext), QDir::homePath() + "/");
    EXPECT_EQ(ext, "");

    SetUp();
    iniWrite("openDialogPaths", QString("{ \"model\": \"/only/a/folder\" }"));
    // A value without a bar is all folder: the closing slash is added and the extension stays
    // empty.
    EXPECT_EQ(getOpenDialogPath("model", ext), "/only/a/folder/");
    EXPECT_EQ(ext, "");
}

// ---- The rule of every save: the name ends in an extension of the dialog's filters ----

namespace {

// One row: the dialog's filter list, the filter it reported as selected, the path it returned and
// the path to save under. The name becomes part of the test's name and so holds letters only.
struct CompleteCase
{
    const char* name;
    const char* filters;
    const char* selected;
    const char* typed;
    const char* saved;
};

class CompleteSaveName : public ::testing::TestWithParam<CompleteCase>
{
};

TEST_P(CompleteSaveName, AddsTheSelectedFiltersExtensionUnlessOneOfTheFiltersIsThere)
{
    const CompleteCase& c = GetParam();
    EXPECT_EQ(completeSaveName(c.typed, c.filters, c.selected), QString(c.saved));
}

// An empty or unknown selection falls back to the first filter. An extension already present is
// compared without regard to case and keeps its typed form, and a trailing dot is not doubled:
// "/d/walk6." becomes "/d/walk6.zvprj".
const CompleteCase kCompleteCases[] = {
    {"NoExtension", "Zyvane Project (*.zvprj)", "", "/d/walk6", "/d/walk6.zvprj"},
    // Another type's extension stays a part of the name; the file is never saved under it.
    {"ForeignExtension", "Zyvane Project (*.zvprj)", "", "/d/part.stl", "/d/part.stl.zvprj"},
    {"RightExtension", "Zyvane Project (*.zvprj)", "", "/d/walk6.zvprj", "/d/walk6.zvprj"},
    {"UpperCaseExtension", "Zyvane Project (*.zvprj)", "", "/d/walk6.ZVPRJ", "/d/walk6.ZVPRJ"},
    {"TrailingDot", "Zyvane Project (*.zvprj)", "", "/d/walk6.", "/d/walk6.zvprj"},
    {"DotInTheFolderOnly", "Zyvane Project (*.zvprj)", "", "/d/v1.2/walk6", "/d/v1.2/walk6.zvprj"},
    {"DotsInTheName", "Zyvane Project (*.zvprj)", "", "/d/part.v3", "/d/part.v3.zvprj"},
    // The selected filter's first extension; any filter's extension is right.
    {"SelectedSecondFilter", "STL (*.stl);;Wavefront OBJ (*.obj)", "Wavefront OBJ (*.obj)", "/d/x", "/d/x.obj"},
    {"OtherFiltersExtension", "STL (*.stl);;Wavefront OBJ (*.obj)", "Wavefront OBJ (*.obj)", "/d/x.STL", "/d/x.STL"},
    {"UnknownSelection", "STL (*.stl);;Wavefront OBJ (*.obj)", "Any (*)", "/d/x", "/d/x.stl"},
    // The G-code filter lists the options' extensions in their order: the first is added.
    {"GCodeFirstOfList", "GCode files (*.gcode *.gco)", "GCode files (*.gcode *.gco)", "/d/walk6g", "/d/walk6g.gcode"},
    {"GCodeSecondOfList", "GCode files (*.gcode *.gco)", "", "/d/walk6g.gco", "/d/walk6g.gco"},
    {"FilterWithoutPatterns", "GCode files ()", "", "/d/walk6g", "/d/walk6g"},
};

INSTANTIATE_TEST_SUITE_P(FileDialogs, CompleteSaveName, ::testing::ValuesIn(kCompleteCases),
    [](const ::testing::TestParamInfo<CompleteCase>& info) { return std::string(info.param.name); });

TEST_F(FileDialogs, AnExistingFileUnderTheCompletedNameIsAskedAbout)
{
    QTemporaryDir dir;
    const QString typed = dir.path() + "/walk6";
    // Only the completed name exists on disk. The dialog returned "walk6", for which it had no
    // clash to ask about, so the question has to come after the extension is added.
    fileWrite(typed + ".zvprj", "old");
    MessageBoxAnswers boxes; // No
    boxes.role = QMessageBox::NoRole;
    answers << QStringList {typed};
    EXPECT_EQ(getSaveFileName(nullptr, "Save", "x.zvprj", "P (*.zvprj)", "p"), QString());
    EXPECT_EQ(boxes.texts, QStringList {"walk6.zvprj already exists.\nDo you want to replace it?"});
    // The path may be stored only after consent, or a refused save would still move the start
    // folder of the next dialog.
    EXPECT_FALSE(openDialogPaths.contains("p")) << "a declined name is not remembered";

    boxes.role = QMessageBox::YesRole;
    answers << QStringList {typed};
    EXPECT_EQ(getSaveFileName(nullptr, "Save", "x.zvprj", "P (*.zvprj)", "p"), typed + ".zvprj");
    // One question for the declined attempt and one for the accepted attempt.
    EXPECT_EQ(boxes.texts.size(), 2);

    // A name the dialog returned whole was asked about by the dialog itself.
    answers << QStringList {typed + ".zvprj"};
    EXPECT_EQ(getSaveFileName(nullptr, "Save", "x.zvprj", "P (*.zvprj)", "p"), typed + ".zvprj");
    // The count stays at two although the file exists, since nothing was added to the name.
    EXPECT_EQ(boxes.texts.size(), 2);
}

TEST_F(FileDialogs, ANameLongerThanTheSystemTakesIsRefusedWithTheReason)
{
    QTemporaryDir dir;
    // 130 two-byte letters and the extension: 136 characters, 266 bytes.
    const QString longName = QString(130, QChar(0x00FC)) + ".zvprj";
    MessageBoxAnswers boxes;
    answers << QStringList {dir.path() + "/" + longName};
    EXPECT_EQ(getSaveFileName(nullptr, "Save", "x.zvprj", "P (*.zvprj)", "p"), QString());
    // Exactly one box, the refusal: no question about replacing a file goes with it.
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].startsWith("The file name is too long: it has 266 bytes"))
        << boxes.texts[0].toStdString();
    // The limit is in bytes of the system's encoding, also below folders yet to be made.
    EXPECT_TRUE(saveNameProblem(dir.path() + "/" + QString(126, QChar(0x00FC)) + ".ab").isEmpty());
    // Each letter takes two bytes in UTF-8: 126 of them and ".ab" make 255 bytes, the most
    // accepted, while 127 make 257.
    EXPECT_FALSE(saveNameProblem(dir.path() + "/" + QString(127, QChar(0x00FC)) + ".ab").isEmpty());
    // The limit applies to the last name alone, not to the whole path, so 255 one-byte letters
    // pass below further folders.
    EXPECT_TRUE(saveNameProblem(dir.path() + "/not/yet/made/" + QString(255, 'a')).isEmpty());
}

} // namespace
