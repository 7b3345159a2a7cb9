/*
 * Checks the expert slicing dialog as its users and the code keyed on it meet it: widget names and
 * classes, window size and splitters, which texts are translated, the Tab order, how it closes and
 * which pointers it clears. The name checks share one dialog, while the other tests build their
 * own, so what one does to its window does not reach the next. The preset store is a singleton and
 * does carry over, which is why the exit cases reset it first. Parameterized cases are named after
 * the name field of their row.
 */
#include "formhost.h"
#include "slicer/dialogs/FrmSlicer.h"
#include "slicer/params/SlicerPresets.h"
#include "slicer/previews/ZVPreviewManager.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTabBar>
#include <QTest>
#include <QTranslator>

#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------------------
// Every object that the settings binding, the preview pane and the hints key on, found by name with its
// class. Generic group-box names count: the preview pane keys watched widgets by them.
struct ObjectCase
{
    // Owned text, since the names are cut from a longer string while the table is built; className
    // can point at a literal. The name becomes part of the test's name, so it must be unique in
    // the table and hold only letters, digits and underscores.
    std::string name;
    const char* className;
};

void PrintTo(const ObjectCase& c, std::ostream* os) { *os << c.name; }

// Splits each class's list of names at the blanks and makes one case per name, so a missing widget
// fails alone and under its own name. A new widget is covered by adding its name to the list of
// its class.
std::vector<ObjectCase> objectCases()
{
    // Adjacent literals are joined into one string, so each one that is followed by another ends
    // in a blank; without it two names would run together into one that no widget has.
    const std::pair<const char*, const char*> groups[] = {
        {"QPushButton",
            "bBasicSettings bLoadPreset bSavePreset bDeletePreset bLoadDefaults bImportPreset bExportPreset "
            "bSlice bHandVShellsLock bHShellLock bLoadRaftPLA bLoadRaftPbABS bRaftInsertBefore "
            "bRaftInsertAfter bRaftDelete bLoadExampleRaftTable"},
        {"QComboBox",
            "cbPreset cbThreadPriority cbHShellType cbTopmostShellType cbInfillType cbIslandStartPos cbOrderId "
            "cbFarConditionCrossing cbFarConditionAvoiding cbFarConditionDiffTypes cbFarConditionSameTypes "
            "cbIslandHopping cbHeatingOrder cbHeadChangeStrategy cbSkirtHead cbBrimHead cbRaftHead "
            "cbDualHeadSupportHead cbDualHeadSupportStrategy cbPillarShape cbPillarFill"},
        {"QGroupBox",
            "groupBox_10 groupBox_6 gbHint BottomBar groupBox_ groupBox_8 groupBox_14 gbHShellEnabled "
            "gbTopmostShellEnabled gbInfillEnabled gbVaseMode groupBox_20 groupBox_19 groupBox_3 groupBox_15 "
            "groupBox_16 gbFarTravel gbAvoidCrossingPerimeters groupBox_12 gbSkirtEnable gbBrimEnable "
            "chFanEnable chFan2Enable groupBox_9 groupBox_18 groupBox_13 gbGcodePostProcessing chAccelEnable "
            "gbDualHeadChange gbHeadPreparationEnabled gbFoundation gDualHeadSupport gbHasPillar groupBox "
            "groupBox_4"},
        {"QCheckBox",
            "chFixWindingErrors chHShellMicroTravels chSpiralize chLeadOutWipe chWarmupFillEnabled "
            "chAlternatingLoopDir chAvoidThresholdEnabled chRaftOnlyUnderSupport chBedTempEnabled "
            "chBedTempWait chHeadTempEnabled chHeadTempWait chHead2TempEnabled chHead2TempWait "
            "chHeadStandbyEnabled chHead2StandbyEnabled chHeatUpSimultaneously chLeaveTheHeatOn "
            "chUseG1ForTravel chDisplayPercentage chDisableOrvexAccel chWiperPresent chTarnHeadChange"},
        {"QLabel", "lVShellThickness lHShellThickness lBrimThickness lbPillarLoopCount lWeightCloseToSource"},
        {"QPlainTextEdit", "mGCodeHeader mGCodeFooter mLayerScript"},
        {"QTextEdit", "eHint"},
        {"QTabWidget", "tabWidget"},
        {"QSplitter", "splitterTab splitterPreview"},
        {"QWidget",
            "tabBasic tabToolpath tabRaftBrimSkirt tabHeatingCooling tabGCode tabDual "
            "tabBasicScrollAreaWidgetContents tabToolpathScrollAreaWidgetContents "
            "tabRaftBrimSkirtScrollAreaWidgetContents tabHeatingCoolingScrollAreaWidgetContents "
            "tabGCodeScrollAreaWidgetContents tabDualScrollAreaWidgetContents"},
        {"VerticalScrollArea",
            "tabBasicScrollArea tabToolpathScrollArea tabRaftBrimSkirtScrollArea "
            "tabHeatingCoolingScrollArea tabGCodeScrollArea tabDualScrollArea"},
        {"ZVPresetWidget", "gbRaftEnable"},
        {"ZVPresetTable", "tbRaftPreset"},
        {"ZVPreviewManager", "previewAndHintManager"},
        {"ZVPreviewGLWidget", "lPreview"},
    };
    std::vector<ObjectCase> cases;
    for (const auto& [cls, names] : groups)
        for (const QString& n : QString::fromLatin1(names).split(' ', Qt::SkipEmptyParts))
            cases.push_back({n.toStdString(), cls});
    return cases;
}

// The cases only look widgets up and change nothing, so one dialog serves the whole suite.
class DialogObjects : public ::testing::TestWithParam<ObjectCase>
{
protected:
    static void SetUpTestSuite() { dialog = new FrmSlicer; }
    static void TearDownTestSuite()
    {
        delete dialog;
        dialog = nullptr;
    }
    static inline FrmSlicer* dialog = nullptr;
};

TEST_P(DialogObjects, FoundByNameWithItsClass)
{
    const ObjectCase& c = GetParam();
    // The search covers the whole tree and takes any widget class, so a second widget of the same
    // name is counted even when its class differs. The size assertion also guards found[0] below.
    const QList<QWidget*> found = dialog->findChildren<QWidget*>(QString::fromStdString(c.name));
    ASSERT_EQ(found.size(), 1) << "exactly one object of that name";
    // The meta object names the class the widget was really created as: a plain QScrollArea in
    // place of a VerticalScrollArea fails here, although a cast to QScrollArea would accept both.
    EXPECT_STREQ(found[0]->metaObject()->className(), c.className);
}

INSTANTIATE_TEST_SUITE_P(Form, DialogObjects, ::testing::ValuesIn(objectCases()), paramName<ObjectCase>);

// ---------------------------------------------------------------------------------------------------------
TEST(FrmSlicerWindow, TitleSizeAndMinimumWidth)
{
    FrmSlicer dlg;
    EXPECT_EQ(dlg.objectName(), "FrmSlicer");
    EXPECT_EQ(dlg.windowTitle(), "Slice");
    EXPECT_EQ(dlg.size(), QSize(1024, 723));
    const Qt::WindowFlags flags = dlg.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint) && flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags & (Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint));
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // Asks for less than the starting size both ways; the minimum width holds the window at 1024,
    // and the height is not checked.
    dlg.resize(600, 500);
    EXPECT_EQ(dlg.width(), 1024) << "never narrower than 1024";
    const QImage shot = dumpScreen(&dlg, "frmslicer-basic");
    EXPECT_GT(colourCount(shot), 8);
}

// Drags a splitter's first handle by the given distance, as the user does with the mouse.
void dragHandle(QSplitter* splitter, QPoint by)
{
    // Handle 0 of a QSplitter lies before the first pane and is hidden; handle 1 is the one
    // between the first two panes.
    QSplitterHandle* handle = splitter->handle(1);
    const QPoint local = handle->rect().center();
    const QPoint global = handle->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &press);
    // A move names no button of its own, but the held left button has to be in the buttons state,
    // or the handle ignores the move.
    QMouseEvent move(QEvent::MouseMove, local + by, global + by, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QMouseEvent release(
        QEvent::MouseButtonRelease, local + by, global + by, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &release);
}

TEST(FrmSlicerWindow, NoSplitterPaneCollapses)
{
    FrmSlicer dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // A first opening sizes the window to its minimum; the user has made it roomier, as the drags need
    QTest::qWait(150);
    dlg.resize(1400, 1000);
    QApplication::processEvents();
    struct Drag
    {
        QSplitter* splitter;
        QPoint by;
    };
    // each handle pushed far past both ends
    const Drag drags[] = {{dlg.ui->splitterTab, {-5000, 0}}, {dlg.ui->splitterTab, {5000, 0}},
        {dlg.ui->splitterPreview, {0, -5000}}, {dlg.ui->splitterPreview, {0, 5000}}};
    for (const Drag& d : drags) {
        // Read afresh for each drag, because the second drag of a splitter starts from where the
        // first one left its handle.
        const QList<int> before = d.splitter->sizes();
        dragHandle(d.splitter, d.by);
        const QList<int> after = d.splitter->sizes();
        // Without this a drag that never reached the splitter would pass, since untouched panes
        // are larger than 0 anyway.
        EXPECT_NE(after, before) << "the handle moved";
        for (int size : after)
            EXPECT_GT(size, 0) << d.splitter->objectName().toStdString();
        // One coordinate is 0, so the sum has the sign of the drag: (-5000, 0) gives -min and (0,
        // 5000) gives -max. Each of the four drags gets its own picture.
        dumpScreen(&dlg, "frmslicer-" + d.splitter->objectName() + (d.by.x() + d.by.y() < 0 ? "-min" : "-max"));
    }
}

// A translator that rewrites every text of the dialog's context, so anything left in English was never
// passed through it.
class MarkingTranslator : public QTranslator
{
public:
    // A QTranslator that has loaded no file reports itself empty; this one makes its texts up, so
    // it has to say otherwise.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        // A null string means no translation, so Qt goes on to the next translator and in the end
        // to the source text. Texts of other contexts stay unmarked.
        if (qstrcmp(context, "FrmSlicer") != 0)
            return {};
        return "<" + QString::fromUtf8(sourceText) + ">";
    }
};

TEST(FrmSlicerWindow, FixedTextsStayInEnglish)
{
    MarkingTranslator translator;
    // Installed before the dialog exists, because its texts are fetched while it is built, and
    // taken out right after so that nothing later is marked. The dialog keeps its marked texts.
    QCoreApplication::installTranslator(&translator);
    FrmSlicer dlg;
    QCoreApplication::removeTranslator(&translator);

    EXPECT_EQ(dlg.windowTitle(), "<Slice>");
    EXPECT_EQ(dlg.ui->tabWidget->tabText(0), "<Basic>");
    EXPECT_EQ(dlg.ui->cbInfillType->itemText(4), "<36 degree>");
    EXPECT_EQ(dlg.ui->seExtrusionWidth->suffix(), "< mm>");

    auto* topmost = dlg.findChild<QGroupBox*>("gbTopmostShellEnabled");
    ASSERT_NE(topmost, nullptr);
    EXPECT_EQ(topmost->title(), "Topmost Shell");
    QStringList captions;
    for (QLabel* l : topmost->findChildren<QLabel*>())
        captions << l->text();
    // Sorting makes the order in which the labels were created irrelevant: '<' comes before D, and
    // D before H. The exact list shows that Speed alone is translated here; the 21 blanks belong
    // to the caption.
    captions.sort();
    EXPECT_EQ(captions, QStringList({"<Speed>", "Density/Width", "HShell Type" + QString(21, ' ')}));
    // The same caption outside the topmost group is translated.
    QStringList infillCaptions;
    for (QLabel* l :
        dlg.findChild<QGroupBox*>("gbInfillEnabled")->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        infillCaptions << l->text();
    EXPECT_TRUE(infillCaptions.contains("<Density/Width>"));
    EXPECT_EQ(dlg.findChild<QLabel*>("lWeightCloseToSource")->text(), "Close to Entry Direction");
}

// ---------------------------------------------------------------------------------------------------------
// Keyboard focus runs through the top bar, the pages in order, the bottom bar and the hint, and ends with
// the topmost-shell group.
TEST(FrmSlicerWindow, FocusChain)
{
    // The wanted Tab order by object name. It serves twice: as a filter that picks the named
    // widgets out of the chain, and as the order they must come in. A widget whose place in the
    // order changes has to move here too.
    const char* const expected[] = {"bBasicSettings", "cbPreset", "bLoadPreset", "bSavePreset", "bDeletePreset",
        "bLoadDefaults", "bImportPreset", "bExportPreset", "tabWidget",
        // Basic
        "tabBasicScrollArea", "seExtrusionWidth", "seLayerHeight", "seDrawSpeed", "seFilamentDiameter",
        "seExtruderSpeedMult", "seVShellCnt", "bHandVShellsLock", "seVShellOffset", "sePerimeterWidth",
        "sePerimeterSpeedMult", "seInnerLoopDensity", "seInnerLoopWidth", "seLoopInfillOverlap", "sePathSmoothing",
        "chFixWindingErrors", "gbHShellEnabled", "cbHShellType", "seHShellCnt", "seHShellCntBottom", "bHShellLock",
        "seHShellDensity", "seHShellWidth", "seHShellSpeedMult", "seHShellMinLineLen", "seHShellZigZagOptimization",
        "seHShellAngle", "seHShellAngleInc", "chHShellMicroTravels", "gbInfillEnabled", "cbInfillType",
        "seInfillDensity", "seInfillWidth", "seInfillSpeedMult", "seInfillAngle", "seInfillAngleInc", "gbVaseMode",
        "chSpiralize",
        // Advanced
        "tabToolpathScrollArea", "sePerimeterGap", "seLeadInLen", "seLeadOutLen", "seLeadInOutAngle", "chLeadOutWipe",
        "cbIslandStartPos", "seWeightFacingTowardsSource", "seWeightProperCornerAngle", "seWeightNearToPreviousPoint",
        "seWeightCloseToSource", "cbOrderId", "chWarmupFillEnabled", "seWarmupFillLen", "chAlternatingLoopDir",
        "seSupportWidth", "seSoftSupportWidth", "seSupportSpeedMult", "seTravelSpeed", "seVerticalSpeed",
        "seRetractSpeed", "seMinIslandTime", "seMinLayerTime", "seMinLayerSpeed", "gbFarTravel", "seTravelHeight",
        "seTravelRetract", "seTravelPrime", "seTravelMinDist", "cbFarConditionCrossing", "cbFarConditionAvoiding",
        "cbFarConditionDiffTypes", "cbFarConditionSameTypes", "gbAvoidCrossingPerimeters", "cbIslandHopping",
        "chAvoidThresholdEnabled", "seAvoidThreshold",
        // Foundation: the raft group's own check mark is not in the chain, its contents are
        "tabRaftBrimSkirtScrollArea", "seFirstLayerHeight", "seFirstLayerExtruderSpeedMult", "seFirstLayerDrawSpeed",
        "seFirstLayerTravelSpeed", "seFirstLayerTemperature", "seZAdjust", "gbSkirtEnable", "seSkirtOffset",
        "seSkirtMinLength", "seSkirtMinCount", "gbBrimEnable", "seBrimCount", "bLoadRaftPLA", "bLoadRaftPbABS",
        "seRaftOffset", "seRaiseFirstObjectLayer", "chRaftOnlyUnderSupport", "bRaftInsertBefore", "bRaftInsertAfter",
        "bRaftDelete", "bLoadExampleRaftTable", "tbRaftPreset",
        // Temperature
        "tabHeatingCoolingScrollArea", "chFanEnable", "seFanSpeedPercent", "seFanDisableOnFirstNLayer", "chFan2Enable",
        "seFan2SpeedPercent", "seFan2DisableOnFirstNLayer", "chBedTempEnabled", "seBedTemp", "chBedTempWait",
        "chHeadTempEnabled", "seHeadTemp", "chHeadTempWait", "chHead2TempEnabled", "seHead2Temp", "chHead2TempWait",
        "chHeadStandbyEnabled", "seHeadStandby", "chHead2StandbyEnabled", "seHead2Standby", "cbHeatingOrder",
        "chHeatUpSimultaneously", "chLeaveTheHeatOn",
        // GCode
        "tabGCodeScrollArea", "mGCodeHeader", "mGCodeFooter", "mLayerScript", "chUseG1ForTravel", "chDisplayPercentage",
        "seStartupExtrude", "chAccelEnable", "seAccelMax", "seAccelCornerCoef", "seAccelMinSpeed", "seAccelTimeStep",
        "chDisableOrvexAccel",
        // Dual Extruder
        "tabDualScrollArea", "cbHeadChangeStrategy", "seHeadChangeHeight", "seHeadChangeRetract",
        "seHeadChangeEnterRetract", "seHeadChangeEnterPrime", "chWiperPresent", "chTarnHeadChange",
        "gbHeadPreparationEnabled", "seHeadPreparationExtrusion", "cbSkirtHead", "cbBrimHead", "cbRaftHead",
        "cbDualHeadSupportHead", "cbDualHeadSupportStrategy", "gbHasPillar", "cbPillarShape", "sePillarSize",
        "cbPillarFill", "sePillarSolidLayers", "sePillarFilamentLength", "sePillarDensity", "sePillarExtrusionMult",
        "sePillarDrawMult",
        // bottom bar, hint, and last the topmost shell
        "seMaxCores", "cbThreadPriority", "bSlice", "eHint", "gbTopmostShellEnabled", "seTopmostShellSpeedMult",
        "cbTopmostShellType", "seTopmostShellDensity", "seTopmostShellWidth"};

    FrmSlicer dlg;
    QStringList wanted;
    for (const char* n : expected)
        wanted << n;
    // Walk the whole chain once and keep the named widgets of the form, in chain order.
    QStringList chain;
    // The focus chain is a ring through the widgets of the window, so the walk can begin at the
    // first expected one and ends when it comes round to it.
    QWidget* start = dlg.findChild<QWidget*>("bBasicSettings");
    ASSERT_NE(start, nullptr);
    QWidget* w = start;
    do {
        // Keeps the first sight of each wanted name. Widgets not on the list are passed over
        // silently, so this walk finds missing and misplaced ones and leaves extra ones to the
        // second walk.
        if (wanted.contains(w->objectName()) && !chain.contains(w->objectName()))
            chain << w->objectName();
        w = w->nextInFocusChain();
    } while (w && w != start);
    EXPECT_EQ(chain, wanted);
    // Whatever else takes the keyboard focus by Tab is a part of one of these (a spin box's line edit, the tab
    // bar) or the raft preset widget's own control row.
    for (QWidget* f = start->nextInFocusChain(); f != start; f = f->nextInFocusChain()) {
        // Skips what Tab cannot stop at, unnamed widgets, and Qt's inner parts, whose names start
        // with qt_, such as the line edit of a spin box.
        if (!(f->focusPolicy() & Qt::TabFocus) || f->objectName().isEmpty() || f->objectName().startsWith("qt_"))
            continue;
        const bool raftRow = dlg.findChild<QWidget*>("gbRaftEnable")->isAncestorOf(f);
        const bool tabBarPart = dlg.ui->tabWidget->findChild<QTabBar*>()->isAncestorOf(f);
        EXPECT_TRUE(wanted.contains(f->objectName()) || raftRow || tabBarPart) << f->objectName().toStdString();
    }
}

// ---------------------------------------------------------------------------------------------------------
// The ways out that the main window reads: Slice accepts, the mode switch rejects with its request set, any
// other rejection leaves the request clear.
struct ExitCase
{
    const char* name;
    const char* button; // clicked; none: the key goes to the field below
    // Set when button is null; each row fills one of the two.
    const char* field;
    Qt::Key key;
    QDialog::DialogCode result;
    bool easyRequested;
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

const ExitCase kExitCases[] = {
    {"SliceButton", "bSlice", nullptr, Qt::Key_unknown, QDialog::Accepted, false},
    {"SwitchToEasy", "bBasicSettings", nullptr, Qt::Key_unknown, QDialog::Rejected, true},
    // Return in a settings field presses the default button, Slice
    {"ReturnInAField", nullptr, "seExtrusionWidth", Qt::Key_Return, QDialog::Accepted, false},
    {"Escape", nullptr, "seExtrusionWidth", Qt::Key_Escape, QDialog::Rejected, false},
};

class FrmSlicerExits : public ::testing::TestWithParam<ExitCase>
{
};

TEST_P(FrmSlicerExits, ResultAndEasyRequest)
{
    const ExitCase& c = GetParam();
    // Unsaved preset changes of earlier cases would make the switch to the easy dialog ask first.
    SlicerPresetsManager::instance().discardChanges();
    // Discarding comes first, so that the save finds no such edits left to write.
    SlicerPresetsManager::instance().save();
    FrmSlicer dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    if (c.button) {
        QTest::mouseClick(dlg.findChild<QPushButton*>(c.button), Qt::LeftButton);
    } else {
        QWidget* field = dlg.findChild<QWidget*>(c.field);
        // A widget really gets the keyboard focus only in the active window, so the window is
        // activated before the field asks for it.
        dlg.activateWindow();
        field->setFocus();
        // The key is sent to the field, not to the dialog: Return and Escape close the dialog only
        // if the field leaves them unused, so that they pass up to it.
        QTest::keyClick(field, c.key);
    }
    EXPECT_EQ(dlg.result(), c.result);
    EXPECT_EQ(dlg.basicSettingsRequested, c.easyRequested);
    // A dialog's result is Rejected, 0, before anything happens, so for the Escape row this line
    // is what proves that the dialog closed.
    EXPECT_FALSE(dlg.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Exits, FrmSlicerExits, ::testing::ValuesIn(kExitCases), paramName<ExitCase>);

// The preview pane and its users reach the open dialog and its pane only through these pointers: neither may
// outlive its object.
TEST(FrmSlicerInstance, ClearedWhenTheDialogGoes)
{
    {
        FrmSlicer dlg;
        // This pointer is set here by hand. The pane's own pointer is not set by the test, yet
        // must already point at the pane once the dialog is built.
        FrmSlicer::instance = &dlg;
        EXPECT_EQ(ZVPreviewManager::instance, dlg.ui->previewAndHintManager);
        EXPECT_EQ(dlg.ui->previewAndHintManager->title(), "Preview");
    }
    // Nothing in the test resets the pointers, so both nulls have to come from the end of the
    // dialog's life with the inner block. A stale pointer would lead later code to a deleted
    // object.
    EXPECT_EQ(FrmSlicer::instance, nullptr);
    EXPECT_EQ(ZVPreviewManager::instance, nullptr);
}

} // namespace
