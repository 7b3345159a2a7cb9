// The easy slicing dialog: its choices turned into a profile, the first-layer head from the project, the
// remembered choices and its two ways out, driven through its real widgets.

#include "../model/projectfixtures.h"
#include "../model/topofixtures.h"
#include "formhost.h"
#include "slicer/commands/ZVProgressIndicator.h"
#include "slicer/dialogs/FrmSlicer.h"
#include "slicer/dialogs/FrmSlicerSimple.h"
#include "slicer/params/SlicerPresets.h"
#include "ui_FrmSlicer.h"
#include "ui_FrmSlicerSimple.h"

#include "common/zvsettings.h"
#include "tests/guistall.h"

#include <QComboBox>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Forgets the remembered choices, so every dialog starts from the form.
void forgetChoices()
{
    QStringList keys;
    {
        FrmSlicerSimple probe(true, nullptr); // remembers its own choices when it goes
        for (QWidget* w : probe.iniWidgets())
            keys << "FrmSlicerSimple." + w->objectName();
    }
    for (const QString& key : keys)
        iniWrite(key, QByteArray());
}

class EasyDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        forgetChoices();
        SlicerPresetsManager& store = SlicerPresetsManager::instance();
        store.mPresets.clear();
        store.insertDefaultPreset();
        store.selectPreset(SlicerPresetsManager::defaultPresetName());
        store.save();
    }
    void TearDown() override
    {
        forgetChoices();
        SlicerPresetsManager& store = SlicerPresetsManager::instance();
        store.selectPreset(SlicerPresetsManager::defaultPresetName());
        store.save();
    }
    // The button's own click: the signals of a user's click, whether or not the window is exposed yet.
    static void click(QAbstractButton* b) { b->click(); }
};

struct QualityCase
{
    const char* name;
    float layerHeight, firstLayerHeight;
    int shells;
};

void PrintTo(const QualityCase& c, std::ostream* os) { *os << c.name; }

class EasyQuality : public EasyDialog, public ::testing::WithParamInterface<QualityCase>
{
};

TEST_P(EasyQuality, SetsLayersAndShells)
{
    const QualityCase& c = GetParam();
    FrmSlicerSimple dlg(false, nullptr);
    dlg.show();
    click(dlg.findChild<QRadioButton*>(QString("rb") + c.name));
    dumpScreen(&dlg, QString("easy_quality_") + c.name);
    const SlicerParams p = dlg.makeSlicerParams();
    EXPECT_FLOAT_EQ(p.LayerHeight, c.layerHeight);
    EXPECT_FLOAT_EQ(p.FirstLayerHeight, c.firstLayerHeight);
    EXPECT_EQ(p.HShellCnt, c.shells);
    EXPECT_EQ(p.HShellCntBottom, c.shells);
    EXPECT_TRUE(p.SkirtEnable);
    EXPECT_FALSE(p.RaftEnable || p.BrimEnable);
}

INSTANTIATE_TEST_SUITE_P(Rows, EasyQuality,
    testing::Values(QualityCase {"Ultra", 0.1f, 0.2f, 8}, QualityCase {"High", 0.2f, 0.2f, 4},
        QualityCase {"Medium", 0.3f, 0.3f, 3}),
    paramName<QualityCase>);

struct MaterialCase
{
    const char* name;
    bool dualHead;
    QStringList clicked; // in order
    int bedTemp;
    int fanOffLayers;
    bool fan, fan2, raft;
    int supportHead;
};

void PrintTo(const MaterialCase& c, std::ostream* os) { *os << c.name; }

class EasyMaterial : public EasyDialog, public ::testing::WithParamInterface<MaterialCase>
{
};

TEST_P(EasyMaterial, SetsTemperaturesFansAndRaft)
{
    const MaterialCase& c = GetParam();
    {
        // A two-head printer earlier: its head-2 choice is remembered.
        FrmSlicerSimple earlier(true, nullptr);
        earlier.show();
        for (const QString& name : c.clicked)
            click(earlier.findChild<QAbstractButton*>(name));
    }
    FrmSlicerSimple dlg(c.dualHead, nullptr);
    dlg.show();
    EXPECT_EQ(dlg.ui->gbMaterial2->isVisible(), c.dualHead);
    EXPECT_EQ(dlg.ui->gbMaterial->title(), c.dualHead ? "Head 1 Material" : "Material");
    const SlicerParams p = dlg.makeSlicerParams();
    EXPECT_EQ(p.BedTemp, c.bedTemp);
    EXPECT_EQ(p.FanDisableOnFirstNLayer, c.fanOffLayers);
    EXPECT_EQ(p.FanEnable, c.fan);
    EXPECT_EQ(p.Fan2Enable, c.fan2);
    EXPECT_EQ(p.RaftEnable, c.raft);
    EXPECT_EQ(p.DualHeadSupportHead, c.supportHead);
}

INSTANTIATE_TEST_SUITE_P(Rows, EasyMaterial,
    testing::Values(
        // ABS ticks the raft: four layers without fan, fan off
        MaterialCase {"RaftWithABS", false, {"rbABS"}, 110, 4, false, true, true, 0},
        // PLA with a raft ticked by hand: the material's three layers win
        MaterialCase {"RaftWithPLA", false, {"chRaft"}, 60, 3, true, true, true, 0},
        // head 2 prints ABS: the bed follows it; head 1's PLA keeps its three layers without fan
        MaterialCase {"PlaWithHead2ABS", true, {"rbABS2"}, 110, 3, true, false, true, 0},
        // the same remembered head-2 ABS on a one-head printer changes nothing
        MaterialCase {"OneHeadIgnoresHead2ABS", false, {"rbABS2", "chRaft"}, 60, 3, true, true, false, 0},
        // head 2 prints the soluble support
        MaterialCase {"Head2PVA", true, {"rbPVA2"}, 60, 3, true, true, false, 1},
        // both heads PVA: support stays on head 1
        MaterialCase {"BothPVA", true, {"rbPVA", "rbPVA2"}, 60, 3, true, true, false, 0}),
    paramName<MaterialCase>);

struct HeadCase
{
    const char* name;
    QList<QPair<float, int>> objects; // base height, head; in list order
    int expected;
};

void PrintTo(const HeadCase& c, std::ostream* os) { *os << c.name; }

class FirstLayerHead : public ::testing::TestWithParam<HeadCase>
{
};

TEST_P(FirstLayerHead, FollowsTheLowestObjects)
{
    EXPECT_EQ(FrmSlicerSimple::firstLayerHead(GetParam().objects, 0.2f), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, FirstLayerHead,
    testing::Values(
        // nothing to print
        HeadCase {"Empty", {}, 1},
        // every object on head 2
        HeadCase {"AllOnHead2", {{0, 1}, {5, 1}}, 1},
        // head 2 on the bed, head 1 floating higher
        HeadCase {"Head1Floating", {{0, 1}, {5, 0}}, 1}, HeadCase {"Head1FloatingFirst", {{5, 0}, {0, 1}}, 1},
        // both on the bed, one per head, either order
        HeadCase {"BothOnBed", {{0, 1}, {0, 0}}, 0}, HeadCase {"BothOnBedSwapped", {{0, 0}, {0, 1}}, 0},
        // A on head 1 a tenth of a layer up, B on head 2 on the bed: within the tolerance, either order
        HeadCase {"AThenB", {{0.03f, 0}, {0, 1}}, 0}, HeadCase {"BThenA", {{0, 1}, {0.03f, 0}}, 0},
        // a base below the bed or not a number counts as the bed
        HeadCase {"BelowBedAndNaN", {{-3, 1}, {std::nanf(""), 1}, {4, 0}}, 1}),
    paramName<HeadCase>);

TEST_F(EasyDialog, EmptyProjectPutsTheFoundationOnHead2)
{
    Project project;
    FrmSlicerSimple dlg(true, nullptr);
    dlg.project = &project;
    const SlicerParams p = dlg.makeSlicerParams();
    EXPECT_EQ(p.SkirtHead, 1);
    EXPECT_EQ(p.BrimHead, 1);
    EXPECT_EQ(p.RaftHead, 1);
    addCube(project, 10, "onBed");
    EXPECT_EQ(dlg.makeSlicerParams().SkirtHead, 0);
}

// In Support Mode every model prints on the head that does not print the supports, whatever head the objects
// name: skirt, brim and raft go with that head, or the first layer's skirt would have nothing to go with.
TEST_F(EasyDialog, SupportModePutsTheFoundationOnTheModelsHead)
{
    Project project;
    addCube(project, 10, "onBed"); // on head 1 (index 0)
    FrmSlicerSimple dlg(true, nullptr);
    dlg.project = &project;
    EXPECT_EQ(dlg.makeSlicerParams().SkirtHead, 0); // Dual Extruder Mode: the objects' own head
    dlg.dualMode = 1;
    const SlicerParams p = dlg.makeSlicerParams();
    ASSERT_EQ(p.DualHeadSupportHead, 0);
    EXPECT_EQ(p.SkirtHead, 1);
    EXPECT_EQ(p.BrimHead, 1);
    EXPECT_EQ(p.RaftHead, 1);
}

TEST_F(EasyDialog, EscapeStoresNoPresetButKeepsTheChoices)
{
    {
        FrmSlicerSimple dlg(false, nullptr);
        dlg.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        click(dlg.ui->rbUltra);
        click(dlg.ui->rbABS);
        click(dlg.ui->chRaft); // unticked next to ABS
        QTest::keyClick(&dlg, Qt::Key_Escape);
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        EXPECT_FALSE(dlg.switchToExpert);
    }
    EXPECT_FALSE(SlicerPresetsManager::instance().mPresets.contains(SlicerPresetsManager::easyPresetName()));
    FrmSlicerSimple again(false, nullptr);
    EXPECT_TRUE(again.ui->rbUltra->isChecked());
    EXPECT_TRUE(again.ui->rbABS->isChecked());
    EXPECT_FALSE(again.ui->chRaft->isChecked());
}

TEST_F(EasyDialog, ExpertSwitchOpensOnTheEasyPreset)
{
    {
        FrmSlicerSimple dlg(false, nullptr);
        dlg.show();
        click(dlg.ui->rbMedium);
        click(dlg.ui->bSwitchToExpert);
        EXPECT_TRUE(dlg.switchToExpert);
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
    FrmSlicer expert;
    expert.show();
    EXPECT_EQ(expert.ui->cbPreset->currentText(), "Current Easy Preset");
    EXPECT_FLOAT_EQ(float(expert.ui->seLayerHeight->value()), 0.3f);
    dumpScreen(&expert, "easy_to_expert");
}

TEST_F(EasyDialog, SliceWithSupportsRecordsOneChange)
{
    Project project;
    Faces ledge = boxMesh(V3f(0, 10, 0), V3f(10, 12, 10));
    project.addObj(ledge, "ledge", false);
    QStringList changes;
    FrmSlicerSimple dlg(false, nullptr);
    dlg.project = &project;
    dlg.recordChange = [&changes](const QString& c) { changes << c; };
    dlg.show();
    click(dlg.ui->chSupport);
    click(dlg.ui->bSlice);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(changes, QStringList {"Supports generated"});
    EXPECT_FALSE(project.supportBars.isEmpty());
    EXPECT_EQ(SlicerPresetsManager::instance().mCurrent.name, "Current Easy Preset");

    // Without supports nothing is recorded.
    FrmSlicerSimple plain(false, nullptr);
    plain.project = &project;
    plain.recordChange = [&changes](const QString& c) { changes << c; };
    plain.ui->chSupport->setChecked(false);
    click(plain.ui->bSlice);
    EXPECT_EQ(changes.size(), 1);
}

// Automatic supports for many objects: the dialog shows the job spinner while they are made, and paints.
TEST_F(EasyDialog, SupportsShowTheSpinnerWhileTheyAreMade)
{
    Project project;
    for (int i = 0; i < 8; ++i) {
        Faces ledge = boxMesh(V3f(15.0f * i, 10, 0), V3f(15.0f * i + 10, 12, 10));
        project.addObj(ledge, "ledge", false);
    }
    FrmSlicerSimple dlg(false, nullptr);
    dlg.project = &project;
    dlg.resize(500, 400);
    dlg.show();
    click(dlg.ui->chSupport);

    // Runs at the first moment the dialog lets events through, which must be while it works.
    QImage during;
    bool generating = false;
    bool enabled = true;
    QTimer::singleShot(0, &dlg, [&] {
        generating = dlg.isGeneratingSupports();
        enabled = dlg.isEnabled();
        during = dumpScreen(&dlg, "easy_supports_progress");
    });
    click(dlg.ui->bSlice);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(project.supportBars.isEmpty());
    ASSERT_TRUE(generating) << "no event was let through while the supports were made";
    EXPECT_FALSE(enabled);

    // The spinner turns in the bottom-right corner, one spinner size in from the edges.
    const QColor spoke = dlg.palette().color(QPalette::Active, QPalette::Highlight);
    const int size = int(float(std::min(during.width(), during.height())) * 0.06f);
    const auto spokePixelsIn = [&](const QImage& img) {
        int n = 0;
        for (int y = img.height() - 2 * size; y < img.height(); ++y)
            for (int x = img.width() - 2 * size; x < img.width(); ++x)
                n += QColor(img.pixel(x, y)) == spoke ? 1 : 0;
        return n;
    };
    const int spokePixels = spokePixelsIn(during);
    EXPECT_GT(spokePixels, 4);

    // Once done, the corner shows the dialog again.
    const QImage after = dumpScreen(&dlg, "easy_supports_done");
    const int spokesAfter = spokePixelsIn(after);
    EXPECT_EQ(spokesAfter, 0);
    EXPECT_FALSE(dlg.findChild<ZVProgressIndicator*>()->isAnimated()) << "its timer would turn on for nothing";
}

// Automatic supports for a mesh of a third of a million triangles: the window answers all the while (the
// dialog's own events and timers run) and the spinner turns.
TEST_F(EasyDialog, SupportsOfALargeMeshKeepTheWindowAnswering)
{
    Project project;
    Faces sphere = sphereMesh(V3f(0, 75, 0), 75, 301, 600);
    project.addObj(sphere, "sphere", false);
    FrmSlicerSimple dlg(false, nullptr);
    dlg.project = &project;
    dlg.show();
    click(dlg.ui->chSupport);
    const ZVProgressIndicator* spinner = dlg.findChild<ZVProgressIndicator*>();
    QSet<int> angles;
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (dlg.isGeneratingSupports())
            angles.insert(spinner->currentAngle());
    });
    watch.start();
    GuiStallMeter meter;
    meter.start();
    click(dlg.ui->bSlice);
    meter.stop();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(project.supportBars.isEmpty());
    EXPECT_LT(meter.longestStallMs(), allowedStallMs()) << "over " << meter.elapsedMs() << " ms";
    EXPECT_GE(angles.size(), 3) << "the spinner did not turn";
}

} // namespace
