// The preview pane following the focus in the real slicing dialog, with the real background preview slicer
// slicing the shipped samples into the real preview view (Xvfb).
#include "expertdialog.h"
#include "slicer/dialogs/FrmSlicer.h"
#include "slicer/options/FrmOptions.h"
#include "slicer/params/SlicerPresets.h"
#include "slicer/previews/HintFiles.h"
#include "slicer/previews/PreviewSlicer.h"
#include "slicer/previews/ZVPreviewGLWidget.h"
#include "slicer/previews/ZVPreviewManager.h"
#include "slicer/viewer/GCodeDrawer.h"

#include "common/zvsettings.h"
#include "tests/owndisplay.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTextEdit>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// The fixture waits for its dialog to be active, and the pane follows the focus.
const bool kOwnDisplay = owndisplay::mark({"PaneFocus", "GermanHints"});

// The shown dialog with the pane bound, the default preset selected and recipes of our own.
class PaneFocus : public ::testing::Test, protected ExpertDialog
{
protected:
    // open() runs first because the recipes are written into the pane it binds; if it fails, the
    // macro leaves SetUp at once. LayerHeight and FirstLayerHeight share the sample testobj, so a
    // move between them needs no new slice. Each of the five distances occurs once, so a camera
    // identifies its recipe.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(open());
        recipe("LayerHeight", "testobj", cameraAt(10));
        recipe("FirstLayerHeight", "testobj", cameraAt(20));
        recipe("InfillDensity", "bearing_dual", cameraAt(30));
        recipe("SkirtOffset", "none", cameraAt(40));
        recipe("DrawSpeed", "speedVisualise", cameraAt(50));
    }
    // previewSlicer outlives the fixture, so a job still running here would carry over into the
    // next test. The result is dropped: a wait that times out does not fail the test.
    void TearDown() override { settle(); }

    // A camera text that names its distance, so the view's camera tells which recipe it came from.
    static QByteArray cameraAt(float distance)
    {
        Camera c;
        c.reset(false);
        // Both vectors are the same for every recipe, so two camera texts differ only through the
        // distance.
        c.lookFrom(V3f(0, 0, 0), V3f(0, 1, 0.02f), distance);
        return c.toJson().toUtf8();
    }
    void recipe(const QString& key, const QByteArray& sample, const QByteArray& cam)
    {
        Preview& p = pane->previews[key].preview;
        // Starts from a default Preview, so nothing of a recipe already held under this key
        // survives beside the four values set below.
        p = Preview();
        p.objName = sample;
        p.cam = cam;
        p.gcodeStyle = 1;
        p.topLayer = 100;
    }
    // findChild matches the type as well as the object name and gives null when either differs.
    // The tests use the result unchecked, so T must be the widget's class or a base of it.
    template <class T> T* field(const char* name) { return dlg.findChild<T*>(name); }
    void focus(QWidget* w)
    {
        // In an active window setFocus delivers the focus change before it returns, so tests can
        // read the pane's state right after this helper. In an inactive window focusWidget() would
        // not be w, and the assertion reports that.
        w->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), w);
    }
    // Until no preview job runs and the pane has handled every report: the spies were connected after the
    // pane, and the worker waits at each report until the pane's slot ran, so a recorded report was handled.
    bool settle()
    {
        // Holds at once when no job was ever started (Idle and 0 >= 0), so a test that expects a
        // job must also check the counts or the chunks.
        return QTest::qWaitFor(
            [this] {
                return previewSlicer.state.load() == ZVPreviewSlicer::Idle && finished.count() >= started.count();
            },
            60000);
    }
    int chunksShown() { return int(view->gCodeDrawer()->document().chunks.size()); }
    QString viewCamera() { return view->camera.toJson(); }
    static QString cameraText(const QByteArray& cam)
    {
        // Reads the text into a Camera and writes it out again, so the expected text gets the same
        // number formatting as viewCamera().
        Camera c;
        c.fromJson(QString::fromUtf8(cam));
        return c.toJson();
    }

    // The fixture is built anew for each test, so both counts begin at 0. An entry of finished
    // holds the success flag as its first argument.
    QSignalSpy started {&previewSlicer, &ZVPreviewSlicer::slicingStarted};
    QSignalSpy finished {&previewSlicer, &ZVPreviewSlicer::slicingFinished};
};

TEST_F(PaneFocus, ButtonsAndLineEditsChangeNothing)
{
    // Named like settings that have recipes: only the class keeps them from being fields.
    QWidget* page = field<QDoubleSpinBox>("seInfillDensity")->parentWidget();
    auto* edit = new QLineEdit(page);
    edit->setObjectName("eInfillDensity");
    auto* button = new QPushButton("x", page);
    button->setObjectName("bInfillDensity");
    // A child added to a parent that is already shown stays hidden until show(), and a hidden
    // widget cannot take the focus.
    edit->show();
    button->show();
    focus(field<QDoubleSpinBox>("seLayerHeight"));
    ASSERT_EQ(pane->focusedFieldKey, "LayerHeight");
    ASSERT_TRUE(settle());
    // Counted after the job for LayerHeight has settled, so any further job could only come from
    // the two focus moves below.
    const int jobs = started.count();
    focus(button);
    focus(edit);
    EXPECT_EQ(pane->focusedFieldKey, "LayerHeight");
    EXPECT_EQ(pane->focusedWidget, field<QDoubleSpinBox>("seLayerHeight"));
    EXPECT_EQ(previewSlicer.state.load(), ZVPreviewSlicer::Idle);
    EXPECT_EQ(started.count(), jobs);
}

TEST_F(PaneFocus, SameSampleWithoutAChangeShowsTheResultAgainWithTheNewCamera)
{
    focus(field<QDoubleSpinBox>("seLayerHeight"));
    ASSERT_TRUE(settle());
    ASSERT_EQ(started.count(), 1);
    EXPECT_FALSE(pane->settingsChanged);
    EXPECT_FALSE(pane->projectChanged);
    const int chunks = chunksShown();
    // Guards the comparison after the second focus, which would also pass with 0 chunks on both
    // sides.
    ASSERT_GT(chunks, 10);
    EXPECT_EQ(viewCamera(), cameraText(cameraAt(10)));

    focus(field<QDoubleSpinBox>("seFirstLayerHeight"));
    // Checked before settle(), which would otherwise wait out an unwanted job and hide it from
    // this line.
    EXPECT_EQ(previewSlicer.state.load(), ZVPreviewSlicer::Idle) << "no job for a result that still holds";
    ASSERT_TRUE(settle());
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(chunksShown(), chunks);
    EXPECT_EQ(viewCamera(), cameraText(cameraAt(20)));
    EXPECT_TRUE(pane->blinkTimer.isActive()) << "a shown result blinks";
}

TEST_F(PaneFocus, AChangeDuringAJobCancelsItAndTheRetrySlicesTheFocusedSample)
{
    focus(field<QDoubleSpinBox>("seInfillDensity"));
    ASSERT_EQ(previewSlicer.state.load(), ZVPreviewSlicer::Busy);
    QDoubleSpinBox* width = field<QDoubleSpinBox>("seDrawSpeed");
    // A spin box signals only a value that really changes, so the raised value must still lie
    // within its range.
    width->setValue(width->value() + 3); // the focus stays; the change asks for a new slice
    EXPECT_EQ(previewSlicer.state.load(), ZVPreviewSlicer::CancelRequested);
    // Waits for the second report first: between the cancelled job's report and the retry,
    // settle() could already hold with one start and one finish.
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() >= 2; }, 60000));
    ASSERT_TRUE(settle());
    EXPECT_FALSE(finished[0][0].toBool()) << "the first job was cancelled";
    EXPECT_TRUE(finished.last()[0].toBool()) << "the retry completed";
    EXPECT_EQ(pane->requestedProject, "bearing_dual");
    EXPECT_FALSE(pane->settingsChanged);
    EXPECT_GT(chunksShown(), 0);
}

TEST_F(PaneFocus, NoRetryWhenThePaneIsHidden)
{
    focus(field<QDoubleSpinBox>("seInfillDensity"));
    ASSERT_EQ(previewSlicer.state.load(), ZVPreviewSlicer::Busy);
    field<QSpinBox>("seHShellCnt")->setValue(field<QSpinBox>("seHShellCnt")->value() + 1);
    pane->setVisible(false);
    ASSERT_TRUE(settle());
    // Runs the event loop a little longer, so that a retry begun late would still show up in the
    // counts.
    QTest::qWait(50);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(previewSlicer.state.load(), ZVPreviewSlicer::Idle);
}

TEST_F(PaneFocus, NoneEmptiesTheView)
{
    focus(field<QDoubleSpinBox>("seLayerHeight"));
    ASSERT_TRUE(settle());
    ASSERT_GT(chunksShown(), 0);
    focus(field<QDoubleSpinBox>("seSkirtOffset"));
    // Read without a wait: the view must be emptied during the focus change itself, as no job is
    // there to do it later.
    EXPECT_EQ(chunksShown(), 0);
    EXPECT_TRUE(pane->requestedProject.isEmpty());
    EXPECT_TRUE(pane->projectChanged);
}

TEST_F(PaneFocus, VaseModeWithASpeedFieldFocusedStartsNoJob)
{
    focus(field<QDoubleSpinBox>("seDrawSpeed"));
    EXPECT_TRUE(view->speedVisualise);
    EXPECT_EQ(pane->previewType, ZVPreviewManager::ptSpeed);
    QGroupBox* vase = field<QGroupBox>("gbVaseMode");
    // Flips whichever state the preset gave the box, so the change signal is certain to come.
    vase->setChecked(!vase->isChecked());
    EXPECT_EQ(previewSlicer.state.load(), ZVPreviewSlicer::Idle);
    QTest::qWait(50);
    EXPECT_EQ(started.count(), 0);
    EXPECT_TRUE(view->speedVisualise);
    EXPECT_FLOAT_EQ(view->speedParams.speed, float(field<QDoubleSpinBox>("seDrawSpeed")->value()));
}

TEST_F(PaneFocus, MaxCoresOnlySetsTheOptionsLimit)
{
    FrmOptions options;
    options.setMaxCores(2);
    // Cleared by hand, so only the change to Max Cores could set it again before the check.
    pane->settingsChanged = false;
    int refreshes = 0;
    pane->presetListChanged = [&] { ++refreshes; };
    field<QSpinBox>("seMaxCores")->setValue(3);
    EXPECT_EQ(options.maxCores(), 3);
    EXPECT_EQ(refreshes, 0);
    EXPECT_FALSE(pane->settingsChanged);
    EXPECT_EQ(previewSlicer.state.load(), ZVPreviewSlicer::Idle);
}

TEST_F(PaneFocus, WhileTheCameraIsEditedTheFocusedFieldStays)
{
    focus(field<QDoubleSpinBox>("seLayerHeight"));
    ASSERT_TRUE(settle());
    pane->editMode = 2;
    focus(field<QDoubleSpinBox>("seInfillDensity"));
    EXPECT_EQ(pane->focusedWidget, field<QDoubleSpinBox>("seInfillDensity"));
    // The widget follows the focus but the key does not, so the different sample of InfillDensity
    // (bearing_dual) is not sliced.
    EXPECT_EQ(pane->focusedFieldKey, "LayerHeight");
    EXPECT_EQ(previewSlicer.state.load(), ZVPreviewSlicer::Idle);
}

// A German run shows the German hint of the focused field, whether the hints are the shipped table (each
// translated through the catalogue) or, with no table, the sections of the German hint file.
struct GermanHintCase
{
    // Names both the test case and its screenshot, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    const char* hintsSetting;
    const char* expected;
};

// GoogleTest finds this by argument lookup and prints the row's name instead of the struct's raw
// bytes.
void PrintTo(const GermanHintCase& c, std::ostream* os) { *os << c.name; }

// Takes WithParamInterface rather than TestWithParam, because PaneFocus already brings in
// ::testing::Test. The suite's name is also listed in kOwnDisplay and must match there.
class GermanHints : public PaneFocus, public ::testing::WithParamInterface<GermanHintCase>
{
};

TEST_P(GermanHints, TheHintViewShowsTheGermanHintOfTheFocusedField)
{
    QTranslator german;
    ASSERT_TRUE(german.load(":/res/lang/zv_de"));
    QCoreApplication::installTranslator(&german);
    const QVariant saved = theSettings.values().value("Hints");
    theSettings.setValue("Hints", GetParam().hintsSetting);
    pane->hintLanguage = [] { return QString("de"); };
    // SetUp opened the pane before the translator, the setting and the language were in place; it
    // is hidden and shown again before the field gets the focus.
    pane->setVisible(false);
    pane->setVisible(true);
    focus(field<QDoubleSpinBox>("seLayerHeight"));
    // Hides the fixture's member of the same name: from here on view is the hint text, not the
    // preview.
    auto* view = dlg.findChild<QTextEdit*>("eHint");
    ASSERT_NE(view, nullptr);
    const QString expected = QString::fromUtf8(GetParam().expected);
    // Kept in a variable rather than asserted, so the screenshot is saved and the settings are put
    // back even when the hint never appears.
    const bool shown = QTest::qWaitFor([&] { return view->toPlainText().contains(expected); }, 5000);
    QDir().mkpath(TEST_SCREENS_DIR);
    dlg.grab().save(QString(TEST_SCREENS_DIR) + "/hint_german_" + GetParam().name + ".png");
    EXPECT_TRUE(shown) << view->toPlainText().toStdString();
    pane->hintLanguage = nullptr;
    // An invalid saved value means the setting was not stored before; EMPTY is then written, the
    // same value the ShippedTable row uses.
    theSettings.setValue("Hints", saved.isValid() ? saved : QVariant("EMPTY"));
    QCoreApplication::removeTranslator(&german);
}

// The two expected texts are worded differently, so a row cannot pass on the other source's hint.
INSTANTIATE_TEST_SUITE_P(Pane, GermanHints,
    ::testing::Values(GermanHintCase {"ShippedTable", "EMPTY", "Schichthöhe: die Dicke jeder Schicht über der ersten"},
        GermanHintCase {"HintFile", "", "Die Höhe jeder Schicht nach der ersten."}),
    [](const ::testing::TestParamInfo<GermanHintCase>& i) { return std::string(i.param.name); });

} // namespace
