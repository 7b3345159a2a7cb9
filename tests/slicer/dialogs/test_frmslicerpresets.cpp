// The preset row of the expert dialog, driven through its real buttons, combo and fields; questions, name
// prompts and file dialogs are answered through the common runners.

#include "dialoghost.h"
#include "formhost.h"
#include "presetanswers.h"
#include "slicer/dialogs/FrmSlicer.h"
#include "slicer/params/SlicerPresets.h"
#include "ui_FrmSlicer.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QString kReservedOrInvalid = "This preset name is reserved or contains invalid characters!";
const QString kClash = "There is already a preset using this name.\nDo you want to overwrite it?";
const QString kModified = "Your preset has been modified. Would you like to store your changes?";

SlicerParams withLayerHeight(float h)
{
    SlicerParams p;
    p.LayerHeight = h;
    return p;
}

// A store of "Default Preset", "Fine" (0.1 mm) and "Rough" (0.3 mm) with Fine current, and the dialog on it.
class Presets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SlicerPresetsManager& s = store();
        s.mPresets.clear();
        s.insertDefaultPreset();
        s.mPresets.insert("Fine", SlicerPreset("Fine", withLayerHeight(0.1f)));
        s.mPresets.insert("Rough", SlicerPreset("Rough", withLayerHeight(0.3f)));
        s.selectPreset("Fine");
        s.save();
        dlg = std::make_unique<FrmSlicer>();
        dlg->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        ASSERT_TRUE(dir.isValid());
    }
    // The next suite starts from an unchanged "Default Preset", also in the saved state the dialog reloads.
    void TearDown() override
    {
        dlg.reset();
        store().mPresets.clear();
        store().insertDefaultPreset();
        store().selectPreset(SlicerPresetsManager::defaultPresetName());
        store().save();
    }
    static SlicerPresetsManager& store() { return SlicerPresetsManager::instance(); }
    // The user types a layer height, which the pane hands to the store as an unsaved change.
    void edit(const char* height = "0.15") { typeInto(dlg->ui->seLayerHeight, height); }
    QString shown() const { return dlg->ui->cbPreset->currentText(); }
    QStringList names() const { return store().mPresets.keys(); }
    QString file(const QString& name, const QByteArray& content) const
    {
        const QString path = dir.path() + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }

    DialogAnswers answers;
    QTemporaryDir dir;
    std::unique_ptr<FrmSlicer> dlg;
};

TEST_F(Presets, AChangeMarksTheNameAndStoreOverwritesIt)
{
    edit();
    EXPECT_EQ(shown(), "Fine*");
    EXPECT_EQ(dlg->ui->cbPreset->itemText(dlg->ui->cbPreset->findText("Fine*")), "Fine*");
    dumpScreen(dlg.get(), "presets_changed_fine");

    answers.names = QList<QPair<QString, bool>> {{"Fine", true}};
    answers.buttons = QStringList {"Overwrite"};
    QTest::mouseClick(dlg->ui->bSavePreset, Qt::LeftButton);
    EXPECT_EQ(answers.proposals, QStringList {"Fine"});
    EXPECT_EQ(answers.boxTexts, QStringList {kClash});
    EXPECT_EQ(answers.boxButtons.value(0), (QStringList {"Overwrite", "Auto Rename", "Cancel"}));
    EXPECT_EQ(answers.defaultButtons.value(0), "Overwrite");
    EXPECT_EQ(answers.escapeButtons.value(0), "");
    EXPECT_FLOAT_EQ(store().mPresets["Fine"].params.LayerHeight, 0.15f);
    EXPECT_FALSE(store().mChanged);
    EXPECT_EQ(shown(), "Fine");
    EXPECT_EQ(names(), (QStringList {"Default Preset", "Fine", "Rough"}));
}

// Typing a stored name in other letter case clashes with it.
struct ClashCase
{
    const char* name;
    const char* answer; // button of the clash question
    QStringList expectedNames;
    const char* expectedCurrent;
    float fineHeight; // Fine's layer height afterwards
};

void PrintTo(const ClashCase& c, std::ostream* os) { *os << c.name; }

class PresetClash : public Presets, public ::testing::WithParamInterface<ClashCase>
{
};

TEST_P(PresetClash, LowerCaseNameIsResolvedByTheAnswer)
{
    const ClashCase& c = GetParam();
    edit();
    answers.names = QList<QPair<QString, bool>> {{"fine", true}};
    answers.buttons = QStringList {c.answer};
    QTest::mouseClick(dlg->ui->bSavePreset, Qt::LeftButton);
    EXPECT_EQ(names(), c.expectedNames);
    EXPECT_EQ(store().mCurrent.name, c.expectedCurrent);
    EXPECT_FLOAT_EQ(store().mPresets["Fine"].params.LayerHeight, c.fineHeight);
}

INSTANTIATE_TEST_SUITE_P(Answers, PresetClash,
    testing::Values(
        // the stored Fine is replaced, no second preset "fine" appears
        ClashCase {"Overwrite", "Overwrite", {"Default Preset", "Fine", "Rough"}, "Fine", 0.15f},
        // a numbered name beside it
        ClashCase {"AutoRename", "Auto Rename", {"Default Preset", "Fine", "Rough", "fine (1)"}, "fine (1)", 0.1f},
        // nothing stored, the change stays current
        ClashCase {"Cancel", "Cancel", {"Default Preset", "Fine", "Rough"}, "Fine", 0.1f}),
    paramName<ClashCase>);

struct RefusedNameCase
{
    const char* name;
    QString typed;
};

void PrintTo(const RefusedNameCase& c, std::ostream* os) { *os << c.name; }

class RefusedName : public Presets, public ::testing::WithParamInterface<RefusedNameCase>
{
};

TEST_P(RefusedName, WarnsAndAsksAgainWithTheSameText)
{
    const QString typed = GetParam().typed;
    edit();
    answers.names = QList<QPair<QString, bool>> {{typed, true}, {QString(), false}};
    QTest::mouseClick(dlg->ui->bSavePreset, Qt::LeftButton);
    EXPECT_EQ(answers.boxTexts, QStringList {kReservedOrInvalid});
    EXPECT_EQ(answers.proposals, (QStringList {"Fine", typed}));
    EXPECT_EQ(names(), (QStringList {"Default Preset", "Fine", "Rough"}));
    EXPECT_TRUE(store().mChanged);
}

INSTANTIATE_TEST_SUITE_P(Names, RefusedName,
    testing::Values(
        // nothing typed
        RefusedNameCase {"Empty", ""},
        // a reserved name
        RefusedNameCase {"Reserved", "Default Preset"},
        // the mark of a changed preset
        RefusedNameCase {"StarAtTheEnd", "Rough*"},
        // a folder separator
        RefusedNameCase {"Slash", "a/b"},
        // blanks at either end
        RefusedNameCase {"LeadingBlank", " Rough"}, RefusedNameCase {"TrailingBlank", "Rough "}),
    paramName<RefusedNameCase>);

TEST_F(Presets, DeleteAsksAndCancelKeepsThePreset)
{
    answers.buttons = QStringList {"Cancel", "Delete"};
    QTest::mouseClick(dlg->ui->bDeletePreset, Qt::LeftButton);
    EXPECT_EQ(answers.boxTexts.value(0), "Do you want to delete the preset \"Fine\"?");
    QStringList offered = answers.boxButtons.value(0);
    offered.sort();
    EXPECT_EQ(offered, (QStringList {"Cancel", "Delete"}));
    EXPECT_EQ(answers.defaultButtons.value(0), "Cancel");
    EXPECT_EQ(answers.escapeButtons.value(0), "Cancel");
    EXPECT_TRUE(store().mPresets.contains("Fine"));

    QTest::mouseClick(dlg->ui->bDeletePreset, Qt::LeftButton);
    EXPECT_EQ(names(), (QStringList {"Default Preset", "Rough"}));
    EXPECT_EQ(shown(), "Rough");
    EXPECT_FLOAT_EQ(float(dlg->ui->seLayerHeight->value()), 0.3f);
}

// Choosing another preset while a change is unsaved.
struct SwitchCase
{
    const char* name;
    QStringList buttons;
    QList<QPair<QString, bool>> names;
    const char* expectedCurrent;
    QStringList expectedNames;
    float fineHeight;
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class SwitchWithChanges : public Presets, public ::testing::WithParamInterface<SwitchCase>
{
};

TEST_P(SwitchWithChanges, AsksFirst)
{
    const SwitchCase& c = GetParam();
    edit();
    answers.buttons = c.buttons;
    answers.names = c.names;
    dlg->ui->cbPreset->setCurrentText("Rough");
    EXPECT_EQ(answers.boxTexts.value(0), kModified);
    EXPECT_EQ(answers.boxButtons.value(0), (QStringList {"Store", "Store As", "Discard"}));
    EXPECT_EQ(store().mCurrent.name, c.expectedCurrent);
    EXPECT_EQ(shown(), QString(c.expectedCurrent) + (store().mChanged ? "*" : ""));
    EXPECT_EQ(names(), c.expectedNames);
    EXPECT_FLOAT_EQ(store().mPresets["Fine"].params.LayerHeight, c.fineHeight);
}

const QStringList kThree = {"Default Preset", "Fine", "Rough"};

INSTANTIATE_TEST_SUITE_P(Answers, SwitchWithChanges,
    testing::Values(
        // the change is lost, Rough is shown
        SwitchCase {"Discard", {"Discard"}, {}, "Rough", kThree, 0.1f},
        // the change is stored into Fine first
        SwitchCase {"Store", {"Store"}, {}, "Rough", kThree, 0.15f},
        // the change goes under a new name, Rough is still loaded
        SwitchCase {
            "StoreAs", {"Store As"}, {{"Mine", true}}, "Rough", {"Default Preset", "Fine", "Mine", "Rough"}, 0.1f},
        // cancelling the name prompt ends the choice: Fine stays current with its change
        SwitchCase {"StoreAsCancelled", {"Store As"}, {{"Mine", false}}, "Fine", kThree, 0.1f}),
    paramName<SwitchCase>);

TEST_F(Presets, ChangedDefaultOffersOnlyStoreAsAndRefusesItsOwnName)
{
    dlg->ui->cbPreset->setCurrentText("Default Preset");
    edit();
    EXPECT_EQ(shown(), "Default Preset*");
    answers.buttons = QStringList {"Store As", ""};
    answers.names = QList<QPair<QString, bool>> {{"Default Preset", true}, {"Mine", false}};
    QTest::mouseClick(dlg->ui->bLoadDefaults, Qt::LeftButton);
    EXPECT_EQ(answers.boxButtons.value(0), (QStringList {"Store As", "Discard"}));
    EXPECT_EQ(answers.proposals, (QStringList {"Default Preset", "Default Preset"}));
    EXPECT_EQ(answers.boxTexts.value(1), kReservedOrInvalid);
    // The prompt was cancelled: "Load Defaults" did nothing.
    EXPECT_TRUE(store().mChanged);
    EXPECT_EQ(shown(), "Default Preset*");
}

TEST_F(Presets, LoadRevertsTheChange)
{
    edit();
    dlg->setLoadPresetEnabled(true); // as the preview pane does while the values differ from the preset
    QTest::mouseClick(dlg->ui->bLoadPreset, Qt::LeftButton);
    EXPECT_FALSE(store().mChanged);
    EXPECT_EQ(shown(), "Fine");
    EXPECT_FLOAT_EQ(float(dlg->ui->seLayerHeight->value()), 0.1f);
}

// ---- Files ----

TEST_F(Presets, ExportWritesTheShownSettings)
{
    edit();
    const QString path = dir.path() + "/sub/out.zvsp";
    answers.files = QStringList {path};
    QTest::mouseClick(dlg->ui->bExportPreset, Qt::LeftButton);
    // The change mark is not part of the proposed name.
    EXPECT_EQ(QFileInfo(answers.fileProposals.value(0)).fileName(), "Fine");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), store().mCurrent.params.toJsonBytes());
    EXPECT_TRUE(answers.boxTexts.isEmpty());
}

TEST_F(Presets, ExportThatCannotWriteNamesThePathAndKeepsTheOldFile)
{
    // A folder in the way of the file: nothing can be written there.
    const QString blocker = file("blocker", "old");
    const QString path = blocker + "/out.zvsp";
    answers.files = QStringList {path};
    QTest::mouseClick(dlg->ui->bExportPreset, Qt::LeftButton);
    ASSERT_EQ(answers.boxTexts.size(), 1);
    EXPECT_TRUE(answers.boxTexts[0].contains(path));
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "old");
}

struct ImportCase
{
    const char* name;
    const char* fileName;
    const char* expectedPreset;
};

void PrintTo(const ImportCase& c, std::ostream* os) { *os << c.name; }

class ImportNames : public Presets, public ::testing::WithParamInterface<ImportCase>
{
};

TEST_P(ImportNames, NameComesFromTheFileName)
{
    const QString path = file(GetParam().fileName, withLayerHeight(0.25f).toJsonBytes());
    answers.files = QStringList {path};
    QTest::mouseClick(dlg->ui->bImportPreset, Qt::LeftButton);
    EXPECT_EQ(store().mCurrent.name, GetParam().expectedPreset);
    EXPECT_FALSE(store().mChanged);
    EXPECT_FLOAT_EQ(store().mPresets[GetParam().expectedPreset].params.LayerHeight, 0.25f);
    EXPECT_FLOAT_EQ(float(dlg->ui->seLayerHeight->value()), 0.25f);
    EXPECT_EQ(shown(), GetParam().expectedPreset);
}

INSTANTIATE_TEST_SUITE_P(Files, ImportNames,
    testing::Values(
        // the name ends at the first dot
        ImportCase {"TwoDots", "my.fast.zvsp", "my"},
        // a reserved name is imported beside it
        ImportCase {"Reserved", "Default Preset.zvsp", "Imported Default Preset"}),
    paramName<ImportCase>);

struct BadFileCase
{
    const char* name;
    const char* fileName;
    qint64 size; // -1: the file does not exist
    const char* content;
    const char* warning; // "%1" stands for the path
};

void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }

class BadPresetFile : public Presets, public ::testing::WithParamInterface<BadFileCase>
{
};

TEST_P(BadPresetFile, OnlyWarns)
{
    const BadFileCase& c = GetParam();
    QString path = dir.path() + "/" + c.fileName;
    if (c.size >= 0) {
        QByteArray bytes(c.content);
        if (c.size > bytes.size())
            bytes.append(QByteArray(int(c.size - bytes.size()), ' '));
        path = file(c.fileName, bytes);
    }
    answers.files = QStringList {path};
    QTest::mouseClick(dlg->ui->bImportPreset, Qt::LeftButton);
    EXPECT_EQ(answers.boxTexts, QStringList {QString(c.warning).arg(path)});
    EXPECT_EQ(names(), kThree);
    EXPECT_EQ(store().mCurrent.name, "Fine");
}

INSTANTIATE_TEST_SUITE_P(Files, BadPresetFile,
    testing::Values(
        // gone before it was read
        BadFileCase {"Missing", "gone.zvsp", -1, "", "File not found \"%1\""},
        // a JSON object, but far too large for a preset
        BadFileCase {
            "FiveMiB", "big.zvsp", 5 * 1024 * 1024, "{\"LayerHeight\": 0.3}", "\"%1\" is not a slicer preset."},
        // text that is no JSON object
        BadFileCase {"NotJson", "text.zvsp", 9, "not json", "\"%1\" is not a slicer preset."},
        // a JSON array
        BadFileCase {"JsonArray", "array.zvsp", 2, "[]", "\"%1\" is not a slicer preset."}),
    paramName<BadFileCase>);

struct ScriptCase
{
    const char* name;
    const char* answer;
    const char* expectedScript;
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class ForeignScript : public Presets, public ::testing::WithParamInterface<ScriptCase>
{
};

TEST_P(ForeignScript, IsKeptOnlyWhenTheUserAgrees)
{
    SlicerParams p;
    p.LayerScript = "print(1)";
    answers.files = QStringList {file("scripted.zvsp", p.toJsonBytes())};
    answers.buttons = QStringList {GetParam().answer};
    QTest::mouseClick(dlg->ui->bImportPreset, Qt::LeftButton);
    ASSERT_EQ(answers.boxTexts.size(), 1);
    EXPECT_TRUE(answers.boxTexts[0].contains("layer script"));
    EXPECT_EQ(store().mPresets["scripted"].params.LayerScript, QByteArray(GetParam().expectedScript));
}

INSTANTIATE_TEST_SUITE_P(Answers, ForeignScript,
    testing::Values(ScriptCase {"Yes", "&Yes", "print(1)"}, ScriptCase {"No", "&No", ""},
        // the box closed without an answer keeps nothing
        ScriptCase {"Closed", "", ""}),
    paramName<ScriptCase>);

struct DragCase
{
    const char* name;
    QStringList files; // created in the folder
    QStringList dragged; // names in the folder
    bool accepted;
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class DragPresetFile : public Presets, public ::testing::WithParamInterface<DragCase>
{
};

TEST_P(DragPresetFile, OneExistingPresetFileIsAcceptedAndDropped)
{
    const DragCase& c = GetParam();
    for (const QString& f : c.files)
        file(f, withLayerHeight(0.25f).toJsonBytes());
    QList<QUrl> urls;
    for (const QString& f : c.dragged)
        urls << QUrl::fromLocalFile(dir.path() + "/" + f);
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dlg.get(), &enter);
    EXPECT_EQ(enter.isAccepted(), c.accepted);
    if (!c.accepted)
        return;
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dlg.get(), &drop);
    EXPECT_EQ(store().mCurrent.name, "Dropped");
    EXPECT_FLOAT_EQ(float(dlg->ui->seLayerHeight->value()), 0.25f);
}

INSTANTIATE_TEST_SUITE_P(Drags, DragPresetFile,
    testing::Values(
        // the extension in capitals
        DragCase {"CapitalExtension", {"Dropped.ZVSP"}, {"Dropped.ZVSP"}, true},
        // a preset file that does not exist
        DragCase {"Missing", {}, {"Dropped.zvsp"}, false},
        // two preset files
        DragCase {"TwoPresets", {"a.zvsp", "b.zvsp"}, {"a.zvsp", "b.zvsp"}, false},
        // one preset file and another file
        DragCase {"PresetAndModel", {"a.zvsp", "b.stl"}, {"a.zvsp", "b.stl"}, false},
        // a file of another kind
        DragCase {"OtherKind", {"b.stl"}, {"b.stl"}, false}),
    paramName<DragCase>);

} // namespace

namespace {

TEST_F(Presets, AComboTextThatIsNoPresetReportsAndTakesTheLast)
{
    dlg->on_cbPreset_currentTextChanged("Gone");
    EXPECT_EQ(answers.boxTexts, QStringList {"An internal error happened, the selected preset cannot be loaded!"});
    EXPECT_EQ(shown(), "Rough");
}

struct ProposalCase
{
    const char* name;
    const char* select;
    bool change;
    const char* sceneName; // "" leaves the hook unset
    const char* expected;
};

void PrintTo(const ProposalCase& c, std::ostream* os) { *os << c.name; }

class ExportProposal : public Presets, public ::testing::WithParamInterface<ProposalCase>
{
};

TEST_P(ExportProposal, NamesTheFile)
{
    const ProposalCase& c = GetParam();
    const QString scene = c.sceneName;
    dlg->services.defaultModelName = scene.isEmpty() ? std::function<QString()>() : [scene] { return scene; };
    dlg->ui->cbPreset->setCurrentText(c.select);
    if (c.change)
        edit();
    QTest::mouseClick(dlg->ui->bExportPreset, Qt::LeftButton);
    EXPECT_EQ(QFileInfo(answers.fileProposals.value(0)).fileName(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Names, ExportProposal,
    testing::Values(
        // a changed preset: its own name
        ProposalCase {"ChangedRough", "Rough", true, "", "Rough"},
        // the unchanged reserved preset: the scene's name, "noname" without one
        ProposalCase {"DefaultEmptyScene", "Default Preset", false, "", "noname"},
        ProposalCase {"DefaultNamedScene", "Default Preset", false, "bracket", "bracket"},
        // a changed reserved preset shows with its mark, which is no reserved name
        ProposalCase {"ChangedDefault", "Default Preset", true, "bracket", "Default Preset"}),
    paramName<ProposalCase>);

// The store operations behind the row, on the store alone.
TEST_F(Presets, StoreAsRefusesWhatNoFileCanBeNamedAndLeavesTheCurrentPreset)
{
    edit();
    for (const char* refused : {"", "x*", "a/b", " x", "...", "CON"})
        EXPECT_FALSE(store().storeAs(refused)) << refused;
    EXPECT_TRUE(store().storeAs("Copy"));
    EXPECT_FLOAT_EQ(store().mPresets["Copy"].params.LayerHeight, 0.15f);
    EXPECT_EQ(store().mCurrent.name, "Fine");
    EXPECT_TRUE(store().mChanged);
    store().discardChanges();
    EXPECT_FALSE(store().mChanged);
    EXPECT_FLOAT_EQ(store().mCurrent.params.LayerHeight, 0.1f);
    EXPECT_EQ(store().mCurrentValues, store().mStoredValues);
}

} // namespace
