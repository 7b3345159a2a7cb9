// The slicer's file dialogs: filter lists, titles, the type check of the chosen file and the remembered
// folders. The dialogs are answered through the common library's runner, which records what was asked.

#include "answers.h"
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

// No options dialog exists here: one folder for everything, and the G-code extensions the program takes then.
const FiltersCase kFiltersCases[] = {
    // One filter: no "Any files" entry.
    {"OpenProject", ftProject, false, false, "Zyvane Project (*.zvprj)"},
    // The height-map entry keeps its leading blank; the two model filters get an "Any files" entry.
    {"OpenModels", ftModel, false, false,
        "3D formats (*.stl *.obj *.3mf);; Heightmap sources (*.png);;Any files (*.stl *.obj *.3mf *.png)"},
    // Every other type up to models, the archives, then every pattern.
    {"OpenModelsAnyType", ftModel, false, true,
        "3D formats (*.stl *.obj *.3mf);; Heightmap sources (*.png);;Zyvane Project (*.zvprj);;"
        "Zyvane Slicer Preset (*.zvsp);;Zyvane Printer Preset (*.zvpp);;GCode files (*.gco *.gcode);;"
        "Compressed files (*.zip);;Any files (*.stl *.obj *.3mf *.png *.zvprj *.zvsp *.zvpp *.gco *.gcode *.zip)"},
    // DXF is never offered among the other types.
    {"OpenDxfAnyType", ftDxf, false, true,
        "Dxf File (*.dxf);;Zyvane Project (*.zvprj);;Zyvane Slicer Preset (*.zvsp);;Zyvane Printer Preset (*.zvpp);;"
        "GCode files (*.gco *.gcode);;3D formats (*.stl *.obj *.3mf);; Heightmap sources (*.png);;"
        "Compressed files (*.zip);;Any files (*.dxf *.zvprj *.zvsp *.zvpp *.gco *.gcode *.stl *.obj *.3mf *.png "
        "*.zip)"},
    // Saving a mesh: the two writable formats, untranslated, nothing added.
    {"SaveModels", ftModel, true, false, "STL (*.stl);;Wavefront OBJ (*.obj)"},
    // Saving ignores anyType.
    {"SaveProjectAnyType", ftProject, true, true, "Zyvane Project (*.zvprj)"},
};

INSTANTIATE_TEST_SUITE_P(FileDialog, AllFilters, ::testing::ValuesIn(kFiltersCases),
    [](const ::testing::TestParamInfo<FiltersCase>& info) { return caseName(info.param.name); });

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
    FileDialogAnswers answer;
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

TEST_F(Dialogs, ASaveNameOfAnotherTypeGetsTheTypesExtension)
{
    FileDialogAnswers answer;
    answer.files = QStringList {dir.path() + "/out.txt"};
    EXPECT_TRUE(fileDialog.save(ftGCode, "out.gcode"));
    EXPECT_EQ(fileDialog.fileName, dir.path() + "/out.txt.gco");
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

// Every save of the slicer, by its dialog: a name without an extension or with another type's gets the first
// extension of the dialog's filter (G-code: the first of the options' list, here ".gcode"); a right one, in any
// case, stays.
struct SavePathCase
{
    const char* name;
    FileType type;
    const char* proposed; // what the caller suggests
    const char* foreign; // another type's extension
    const char* added; // the extension a name gets
    const char* right; // an extension that stays, as typed
};

class SavePath : public Dialogs, public ::testing::WithParamInterface<SavePathCase>
{
};

TEST_P(SavePath, EveryNameEndsInAnExtensionOfTheType)
{
    const SavePathCase& c = GetParam();
    FrmOptions options;
    FileDialogAnswers answer;
    const QString base = dir.path() + "/walk6";
    const struct
    {
        QString typed, saved;
    } names[] = {
        {base, base + c.added}, // no extension
        {base + c.foreign, base + c.foreign + c.added}, // another type's
        {base + c.right, base + c.right}, // the type's own
        {base + QString(c.right).toUpper(), base + QString(c.right).toUpper()}, // in upper case
    };
    for (const auto& n : names) {
        answer.files = QStringList {n.typed};
        EXPECT_TRUE(fileDialog.save(c.type, c.proposed)) << n.typed.toStdString();
        EXPECT_EQ(fileDialog.fileName, n.saved);
        EXPECT_EQ(fileDialog.fileNames, QStringList {n.saved});
    }
}

const SavePathCase kSavePathCases[] = {
    // The project's "Save" (untitled), "Save as" and the save before new, open and quit.
    {"Project", ftProject, "noname.zvprj", ".stl", ".zvprj", ".zvprj"},
    // "Save GCode", also when edited G-code is to be replaced.
    {"GCode", ftGCode, "box.gcode", ".zvprj", ".gcode", ".gco"},
    // The mesh export: STL preselected for a name without extension; OBJ is right as well.
    {"MeshExport", ftModel, "bracket", ".3mf", ".stl", ".obj"},
    {"DxfExport", ftDxf, "bracket", ".stl", ".dxf", ".dxf"},
    // The slicing dialog's preset export and the options' printer-preset export.
    {"SlicerPresetExport", ftSlicerPreset, "Default", ".zvpp", ".zvsp", ".zvsp"},
    {"PrinterPresetExport", ftPrinterPreset, "Printer", ".zvsp", ".zvpp", ".zvpp"},
};

INSTANTIATE_TEST_SUITE_P(FileDialog, SavePath, ::testing::ValuesIn(kSavePathCases),
    [](const ::testing::TestParamInfo<SavePathCase>& info) { return caseName(info.param.name); });

TEST_F(Dialogs, AnInvalidTypeIsAnInternalErrorAndAsksNothing)
{
    FileDialogAnswers answer;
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
    FileDialogAnswers answer;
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
    FileDialogAnswers answer;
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
