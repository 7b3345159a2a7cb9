// The slicer's file dialogs: filter lists, titles, the type check of the chosen file and the remembered
// folders. The dialogs are answered through the common library's runner, which records what was asked.

#include "common/filedialogs.h"
#include "common/utils.h"
#include "common/zvsettings.h"
#include "slicer/app/FileDialog.h"
#include "slicer/options/FrmOptions.h"
#include "tests/testutil.h"

#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct FiltersCase
{
    const char* name;
    FileType type;
    bool save;
    bool anyType;
    const char* filters;
};

class AllFilters : public ::testing::TestWithParam<FiltersCase>
{
};

TEST_P(AllFilters, ListsTheEntriesInOrder)
{
    const FiltersCase& c = GetParam();
    EXPECT_EQ(FileDialog::allFiltersOf(c.type, c.save, c.anyType), QString(c.filters));
}

// No options dialog exists here: one folder for everything, and no G-code patterns.
const FiltersCase kFiltersCases[] = {
    // One filter: no "Any files" entry.
    {"OpenProject", ftProject, false, false, "Zyvane Project (*.zvprj)"},
    // The height-map entry keeps its leading blank; the two model filters get an "Any files" entry.
    {"OpenModels", ftModel, false, false,
        "3D formats (*.stl *.obj *.3mf);; Heightmap sources (*.png);;Any files (*.stl *.obj *.3mf *.png)"},
    // Every other type up to models, the archives, then every pattern; G-code has none without options.
    {"OpenModelsAnyType", ftModel, false, true,
        "3D formats (*.stl *.obj *.3mf);; Heightmap sources (*.png);;Zyvane Project (*.zvprj);;"
        "Zyvane Slicer Preset (*.zvsp);;Zyvane Printer Preset (*.zvpp);;GCode files ();;Compressed files (*.zip);;"
        "Any files (*.stl *.obj *.3mf *.png *.zvprj *.zvsp *.zvpp *.zip)"},
    // DXF is never offered among the other types.
    {"OpenDxfAnyType", ftDxf, false, true,
        "Dxf File (*.dxf);;Zyvane Project (*.zvprj);;Zyvane Slicer Preset (*.zvsp);;Zyvane Printer Preset (*.zvpp);;"
        "GCode files ();;3D formats (*.stl *.obj *.3mf);; Heightmap sources (*.png);;Compressed files (*.zip);;"
        "Any files (*.dxf *.zvprj *.zvsp *.zvpp *.stl *.obj *.3mf *.png *.zip)"},
    // Saving a mesh: the two writable formats, untranslated, nothing added.
    {"SaveModels", ftModel, true, false, "STL (*.stl);;Wavefront OBJ (*.obj)"},
    // Saving ignores anyType.
    {"SaveProjectAnyType", ftProject, true, true, "Zyvane Project (*.zvprj)"},
};

INSTANTIATE_TEST_SUITE_P(FileDialog, AllFilters, ::testing::ValuesIn(kFiltersCases),
    [](const ::testing::TestParamInfo<FiltersCase>& info) { return caseName(info.param.name); });

// Answers every dialog with the given files and keeps the requests.
struct Answer
{
    QStringList files;
    QList<FileDialogRequest> asked;
    Answer()
    {
        setFileDialogRunner([this](const FileDialogRequest& r) {
            asked << r;
            return files;
        });
    }
    ~Answer() { setFileDialogRunner({}); }
};

class Dialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        *ini.access() = QJsonObject();
        openDialogPaths = QJsonObject();
        openDialogPathsLoaded = false;
        ASSERT_TRUE(dir.isValid());
    }
    QString file(const QString& name, const QByteArray& data = "x")
    {
        const QString path = dir.path() + "/" + name;
        fileWrite(path, data);
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(Dialogs, AChosenFileOfTheWrongTypeIsDroppedUnlessAnyTypeIsAllowed)
{
    Answer answer;
    const QString gcode = file("part.gcode");
    answer.files = QStringList {gcode};
    EXPECT_FALSE(fileDialog.open(ftProject, false));
    EXPECT_TRUE(fileDialog.fileName.isEmpty());
    EXPECT_TRUE(fileDialog.fileNames.isEmpty());
    ASSERT_EQ(answer.asked.size(), 1);
    EXPECT_EQ(answer.asked[0].caption, QString("Open Zyvane Project"));
    EXPECT_EQ(answer.asked[0].kind, FileDialogRequest::OpenFiles);

    const QString model = file("b.stl");
    answer.files = QStringList {gcode, model};
    EXPECT_TRUE(fileDialog.open(ftModel, true));
    EXPECT_EQ(fileDialog.fileName, gcode);
    EXPECT_EQ(fileDialog.fileNames, (QStringList {gcode, model}));
}

TEST_F(Dialogs, ASaveNameOfAnotherTypeEndsLikeACancel)
{
    Answer answer;
    answer.files = QStringList {dir.path() + "/out.txt"};
    EXPECT_FALSE(fileDialog.save(ftGCode, "out.gcode"));
    EXPECT_TRUE(fileDialog.fileName.isEmpty());
    ASSERT_EQ(answer.asked.size(), 1);
    EXPECT_EQ(answer.asked[0].caption, QString("Save GCode"));

    answer.files = QStringList {dir.path() + "/out.gco"};
    EXPECT_TRUE(fileDialog.save(ftGCode, "out.gco", "My title"));
    EXPECT_EQ(fileDialog.fileNames, QStringList {dir.path() + "/out.gco"});
    EXPECT_EQ(answer.asked[1].caption, QString("My title"));
    EXPECT_EQ(answer.asked[1].kind, FileDialogRequest::SaveFile);

    answer.files = QStringList();
    EXPECT_FALSE(fileDialog.save(ftModel, "x.stl"));
    EXPECT_TRUE(fileDialog.fileNames.isEmpty());
}

TEST_F(Dialogs, AnInvalidTypeIsAnInternalErrorAndAsksNothing)
{
    Answer answer;
    EXPECT_EQ(
        thrownText([] { fileDialog.titleOf(FileType(7), false); }), QString("FileDialog::titleOf() invalid enum"));
    EXPECT_EQ(
        thrownText([] { fileDialog.filterOf(FileType(0), true); }), QString("FileDialog::filterOf() invalid enum"));
    EXPECT_EQ(thrownText([] { fileDialog.open(FileType(7), true); }), QString("FileDialog::titleOf() invalid enum"));
    EXPECT_EQ(FileDialog::pathKeyOf(FileType(7)), QString());
    EXPECT_TRUE(answer.asked.isEmpty());
}

TEST_F(Dialogs, OneFolderServesEveryTypeWithoutSeparateFolders)
{
    Answer answer;
    answer.files = QStringList {file("a.zvprj")};
    fileDialog.open(ftProject, false);
    EXPECT_EQ(accessOpenDialogPaths()->keys(), QStringList {"unified"});
    answer.files = QStringList();
    fileDialog.open(ftModel, true);
    EXPECT_EQ(answer.asked[1].folder, includeTrailingPathDelimiter(dir.path()));
}

TEST_F(Dialogs, SeparateFoldersKeepAProjectChosenInTheObjectDialogUnderTheProjectKey)
{
    FrmOptions options; // asks for separate folders by default
    ASSERT_FALSE(FileDialog::onePathForEverything());
    Answer answer;
    answer.files = QStringList {file("scene.zvprj")};
    EXPECT_TRUE(fileDialog.open(ftModel, true));
    const QJsonObject* paths = accessOpenDialogPaths();
    EXPECT_EQ(paths->value("Zyvane project").toString(), includeTrailingPathDelimiter(dir.path()) + "|.zvprj");
    EXPECT_FALSE(paths->contains("model"));

    // The next project dialog starts there with the project filter; the model dialog does not.
    answer.files = QStringList();
    fileDialog.open(ftProject, false);
    EXPECT_EQ(answer.asked[1].folder, includeTrailingPathDelimiter(dir.path()));
    EXPECT_EQ(answer.asked[1].selectedFilter, QString("Zyvane Project (*.zvprj)"));
    fileDialog.open(ftModel, false);
    EXPECT_NE(answer.asked[2].folder, includeTrailingPathDelimiter(dir.path()));
}

} // namespace
