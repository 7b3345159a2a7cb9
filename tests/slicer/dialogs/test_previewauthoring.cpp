// Authoring recipes and hints in the program: the preview editor on its own, and the pane's context menu,
// choosers, hint editor and stores inside the real slicing dialog.
#include "dialoghost.h"
#include "formhost.h"
#include "slicer/dialogs/FrmSlicer.h"
#include "slicer/params/SlicerPresets.h"
#include "slicer/previews/HintFiles.h"
#include "slicer/previews/ZVPreviewEditor.h"
#include "slicer/previews/ZVPreviewManager.h"
#include "ui_FrmSlicer.h"

#include "common/zvsettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Holds copies of the signal's arguments. The signal passes the recipe by reference, so the copy
// in data keeps an earlier report unchanged while the editor goes on working.
struct Report
{
    QString id;
    Preview data;
    ZVPreviewEditor::EditMode mode;
    bool makePreview;
};

// Every dataSet report of an editor, in order.
struct ReportLog
{
    // The lambda keeps the log's address while the connection belongs to the editor, so a log must
    // not be copied or moved, and the editor must not report once the log is gone.
    explicit ReportLog(ZVPreviewEditor& editor)
    {
        QObject::connect(&editor, &ZVPreviewEditor::dataSet, &editor,
            [this](const QString& id, const Preview& p, ZVPreviewEditor::EditMode m, bool make) {
                reports.push_back({id, p, m, make});
            });
    }
    std::vector<Report> reports;
};

// Builds a fresh recipe on each call, so a test can change its own copy and still compare with an
// untouched one. The top layer of 10 is the starting value that the later edits to 12, 33 and 44
// are measured against.
Preview sampleRecipe()
{
    Preview p;
    p.objName = "circle";
    p.gcodeStyle = 1;
    p.segTypes = 9;
    p.topLayer = 10;
    p.cam = R"({"fovy":60})";
    return p;
}

// ---- The editor on its own ----

struct SegListCase
{
    const char* name;
    // Row of comboBoxPathColoring to select.
    int coloring;
    // Expected texts of comboSegType, in row order.
    QStringList items;
};

// GoogleTest finds this overload through the parameter's namespace and prints the case name in a
// failure message in place of a dump of the object's bytes. It has to stay in the same namespace
// as the type.
void PrintTo(const SegListCase& c, std::ostream* os) { *os << c.name; }

// Has no state of its own: it ties the parameter type to the test suite. Editors are built inside
// the test body, so no case sees the widgets of another.
class EditorSegTypes : public ::testing::TestWithParam<SegListCase>
{
};

TEST_P(EditorSegTypes, ListTheColouringsChoices)
{
    ZVPreviewEditor editor;
    Preview p = sampleRecipe();
    p.gcodeStyle = 5; // a colouring of no list: every row is a change
    editor.setData("LayerHeight", p, true);
    // A combo box signals a new index only if it differs from the current one, so this step
    // depends on the form having been filled with a colouring other than the one chosen here.
    editor.comboBoxPathColoring->setCurrentIndex(GetParam().coloring);
    QStringList items;
    for (int i = 0; i < editor.comboSegType->count(); ++i)
        items << editor.comboSegType->itemText(i);
    EXPECT_EQ(items, GetParam().items);
    // The recipe came with segment type 9, yet after a change of colouring the choice has to start
    // at the first row, since a number from one list means nothing in another.
    EXPECT_EQ(editor.comboSegType->currentIndex(), 0);
}

// Counts from zero: numbered("T", 8) gives T0 to T7 and numbered("E", 11) gives E0 to E10. A count
// of 0 gives an empty list.
QStringList numbered(const char* prefix, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QString("%1%2").arg(prefix).arg(i);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorSegTypes,
    ::testing::Values(
        // no colouring: one placeholder ending in the character of code 0
        SegListCase {"None", 0, {QString("TODO") + QChar(0)}},
        // by type: the 23 names, index = value
        SegListCase {"Type", 1,
            [] {
                // The texts follow segTypeNames, but the bound is written out: the case expects
                // exactly 23 rows, whatever the table's size.
                QStringList l;
                for (int i = 0; i <= 22; ++i)
                    l << segTypeNames.value(i);
                return l;
            }()},
        // by head: one item per tool head
        SegListCase {"ToolHead", 2, numbered("T", 8)}, SegListCase {"ExtrusionRate", 3, numbered("E", 11)},
        SegListCase {"FeedRate", 4, numbered("F", 11)}),
    paramName<SegListCase>);

struct ReportCase
{
    const char* name;
    // Runs on a form already filled with sampleRecipe(), so it stands for one action of the user.
    std::function<void(ZVPreviewEditor&)> change;
    int reports; // reports the change makes
    // Not looked at when no report is expected, so its value is without effect in such a case.
    bool makePreview; // of the last one
};

void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

class EditorReports : public ::testing::TestWithParam<ReportCase>
{
};

TEST_P(EditorReports, AskForASliceOnlyWhenTheRecipeChanges)
{
    ZVPreviewEditor editor;
    // Connected before the form is filled, otherwise reports made by setData itself would go
    // unnoticed.
    ReportLog log(editor);
    editor.setData("LayerHeight", sampleRecipe(), true);
    ASSERT_TRUE(log.reports.empty()) << "filling the form reports nothing";
    GetParam().change(editor);
    ASSERT_EQ(int(log.reports.size()), GetParam().reports);
    // A case may expect no report at all, and back() on an empty vector is undefined.
    if (!log.reports.empty()) {
        EXPECT_EQ(log.reports.back().makePreview, GetParam().makePreview);
        EXPECT_EQ(log.reports.back().mode, ZVPreviewEditor::EditForm);
        EXPECT_EQ(log.reports.back().id, "LayerHeight");
    }
}

// A case that sets a value must move the widget off what sampleRecipe() put there. The spin box
// stands at 10, so setValue(12) is a change, while setValue(10) would emit nothing.
INSTANTIATE_TEST_SUITE_P(Editor, EditorReports,
    ::testing::Values(
        // travels are drawn from the same slice
        ReportCase {"ShowTravels", [](ZVPreviewEditor& e) { e.checkBoxShowTravels->click(); }, 1, false},
        // more layers: a new slice
        ReportCase {"TopLayer", [](ZVPreviewEditor& e) { e.spinBoxTopLayer->setValue(12); }, 1, true},
        // another sample: a new slice
        ReportCase {"Sample", [](ZVPreviewEditor& e) { e.comboBoxObjectName->setCurrentText("testobj"); }, 1, true},
        // the dual-head mode travels with the next report only
        ReportCase {"DualModeAlone", [](ZVPreviewEditor& e) { e.comboBoxDualMode->setCurrentIndex(1); }, 0, false},
        // clearing an empty section still reports
        ReportCase {"ClearEmptySection", [](ZVPreviewEditor& e) { e.bClearIntersect->click(); }, 1, false},
        // OK at once reports the recipe unchanged
        ReportCase {"OkAtOnce", [](ZVPreviewEditor& e) { e.accept(); }, 1, false}),
    paramName<ReportCase>);

struct ShownCase
{
    const char* name;
    // Alters the sample recipe before the editor receives it.
    std::function<void(Preview&)> stored;
    std::function<void(const Preview&)> check; // of the report OK makes
};

void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.name; }

class EditorShows : public ::testing::TestWithParam<ShownCase>
{
};

// Sends a recipe through the form and back: setData fills the widgets and accept reports what they
// hold. Whatever a widget cannot hold therefore shows up as a difference between the recipe given
// and the one reported.
TEST_P(EditorShows, WhatTheFormCanHold)
{
    ZVPreviewEditor editor;
    ReportLog log(editor);
    Preview p = sampleRecipe();
    GetParam().stored(p);
    editor.setData("LayerHeight", p, true);
    editor.accept();
    // Stops the test here if the count is wrong, because the check below reads the first report.
    ASSERT_EQ(log.reports.size(), 1u);
    GetParam().check(log.reports[0].data);
}

INSTANTIATE_TEST_SUITE_P(Editor, EditorShows,
    ::testing::Values(
        // the layer count is held to 1000
        ShownCase {"TopLayer5000", [](Preview& p) { p.topLayer = 5000; },
            [](const Preview& r) { EXPECT_EQ(r.topLayer, 1000); }},
        // all five samples are listed
        ShownCase {"Pyramid", [](Preview& p) { p.objName = "testobj_pyramid"; },
            [](const Preview& r) { EXPECT_EQ(r.objName, "testobj_pyramid"); }},
        // a sample the list does not know survives
        ShownCase {"UnlistedSample", [](Preview& p) { p.objName = "my_sample"; },
            [](const Preview& r) { EXPECT_EQ(r.objName, "my_sample"); }},
        // the whole recipe comes back as it was given
        ShownCase {"Unchanged", [](Preview& p) { p.dualHead = 2; },
            [](const Preview& r) {
                EXPECT_EQ(r, sampleRecipe());
                // Compared by itself, so that the dual-head mode is covered whether or not the
                // equality of Preview takes it into account.
                EXPECT_EQ(r.dualHead, 2);
            }}),
    paramName<ShownCase>);

// Loads two recipes into one editor. The second uses a listed sample, so the entry needed for
// "my_sample" has to be gone again; left behind, it would make the list one longer than
// objectNames.
TEST(PreviewEditor, UnlistedSampleDoesNotStayInTheList)
{
    ZVPreviewEditor editor;
    Preview p = sampleRecipe();
    p.objName = "my_sample";
    editor.setData("A", p, true);
    editor.setData("B", sampleRecipe(), true);
    EXPECT_EQ(editor.comboBoxObjectName->count(), ZVPreviewEditor::objectNames.size());
}

TEST(PreviewEditor, EditCameraReportsTheFormThenTheSavedRecipe)
{
    ZVPreviewEditor editor;
    ReportLog log(editor);
    editor.setData("LayerHeight", sampleRecipe(), true);
    editor.show();
    ASSERT_TRUE(editor.isShown());
    editor.spinBoxTopLayer->setValue(33);
    // Drops the report made by the spin box, so that the two reports of the button click are found
    // at 0 and 1.
    log.reports.clear();
    editor.pushButtonCamera->click();
    ASSERT_EQ(log.reports.size(), 2u);
    EXPECT_EQ(log.reports[0].mode, ZVPreviewEditor::EditCamera);
    EXPECT_EQ(log.reports[0].data.topLayer, 33);
    // A static member, shared by all editors: it keeps the form as it stood at the click, with 33
    // layers, while the second report goes back to the recipe given to setData, with 10.
    EXPECT_EQ(ZVPreviewEditor::dataBeforeCameraEdit.topLayer, 33);
    EXPECT_EQ(log.reports[1].mode, ZVPreviewEditor::EditForm);
    EXPECT_EQ(log.reports[1].data, sampleRecipe());
    EXPECT_FALSE(log.reports[1].makePreview);
    // isShown() is the editor's own answer and isVisible() is Qt's; both have to agree that the
    // form has gone.
    EXPECT_FALSE(editor.isShown());
    EXPECT_FALSE(editor.isVisible());
}

TEST(PreviewEditor, PartlyCheckedSectionShowsThePlaneButIsNotEdited)
{
    ZVPreviewEditor editor;
    // Attached before the check box changes, as a spy records nothing that was emitted earlier.
    QSignalSpy spy(&editor, &ZVPreviewEditor::intersectStateChanged);
    editor.checkBoxIntersect->setTristate(true);
    editor.checkBoxIntersect->setCheckState(Qt::PartiallyChecked);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_TRUE(spy[0][0].toBool());
    // The signal says true for a partial check while editIntersect() says false: showing the plane
    // and editing it are two separate states, and a full check is not the same as a partial one.
    EXPECT_FALSE(editor.editIntersect());
    editor.reset();
    // Reads the latest signal, not a fixed position, so the test does not depend on how many
    // signals reset() emits.
    EXPECT_FALSE(spy.last()[0].toBool());
}

// ---- The pane in the dialog ----

// Shown with the field "LayerHeight" focused.
struct ShownDialog : ShownSlicerDialog
{
    // Sets the key directly, so the tests do not depend on real focus events. The menus, choosers
    // and editors opened through the pane then act on the entries stored under "LayerHeight". The
    // base class has already provided the pane when this body runs.
    ShownDialog() { pane->focusedFieldKey = "LayerHeight"; }
};

// The entries of a menu, submenus as "title: entry, entry".
QStringList entries(const QMenu& menu)
{
    // Goes one level down. A submenu within a submenu would appear by its own text, without its
    // entries.
    QStringList out;
    for (const QAction* a : menu.actions())
        if (a->menu()) {
            QStringList inner;
            for (const QAction* b : a->menu()->actions())
                inner << b->text();
            out << a->text() + ": " + inner.join(", ");
        } else {
            out << a->text();
        }
    return out;
}

// Runs f when the pane's menu is open at the next turn of the event loop, then closes it.
void whenMenuOpens(ZVPreviewManager* pane, std::function<void(QMenu&)> f)
{
    // Call this before opening the menu: the timer fires once, at the first turn of the loop. If
    // the menu is not visible then, f is not called and the caller's variables keep their starting
    // values, which is how the tests recognise a menu that did not open. Whatever f refers to must
    // still exist at that moment.
    QTimer::singleShot(0, pane, [pane, f] {
        if (!pane->contextMenu.isVisible())
            return;
        f(pane->contextMenu);
        pane->contextMenu.close();
    });
}

struct MenuCase
{
    const char* name;
    // A plain number, so that a value outside the modes the pane handles, such as 7, can be tried
    // as well.
    int editMode;
    bool intersect;
    QStringList expected;
};

void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

class PaneMenu : public ::testing::TestWithParam<MenuCase>
{
};

// The seven views take places 0 to 6 and the store and ignore pair takes 7 and 8. The case with a
// section inserts its entry by position, so a view added here moves that position too.
const QStringList kCameraEntries = {"Extends view", "Top view", "Bottom view", "Left view", "Right view", "Front view",
    "Back view", "Store current view", "Ignore view changes"};

TEST_P(PaneMenu, OffersWhatTheModeAllows)
{
    ShownDialog d;
    d.pane->editMode = GetParam().editMode;
    d.pane->editor.checkBoxIntersect->setChecked(GetParam().intersect);
    // A value no menu can produce, so a menu that did not open is told apart from one that opened
    // empty.
    QStringList seen = {"<not opened>"};
    whenMenuOpens(d.pane, [&](QMenu& m) { seen = entries(m); });
    d.pane->showContextMenu(QPoint(5, 5));
    // If no menu opened, the timer may still be pending. It is used up here, while the variable
    // its callback refers to is still alive.
    QCoreApplication::processEvents();
    EXPECT_EQ(seen, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Pane, PaneMenu,
    ::testing::Values(
        // right after the pane was built: the field's two submenus
        MenuCase {"Fresh", 0, false,
            {"Change Preview for field LayerHeight.: Edit Preview, Choose an existing Preview",
                "Change Hint for field LayerHeight.: Edit Hint, Choose an existing Hint"}},
        MenuCase {"EditForm", 1, false,
            {"Change Preview for field LayerHeight.: Edit Preview, Choose an existing Preview",
                "Change Hint for field LayerHeight.: Edit Hint, Choose an existing Hint"}},
        // camera mode: the views and the keep-or-drop pair
        MenuCase {"Camera", 2, false, kCameraEntries},
        // with the section edited, its reset comes before the pair
        MenuCase {"CameraWithSection", 2, true,
            [] {
                // Place 7 lies between "Back view" and "Store current view".
                QStringList l = kCameraEntries;
                l.insert(7, "Reset Intersect Plane");
                return l;
            }()},
        // any other mode: no menu at all
        MenuCase {"UnknownMode", 7, false, {"<not opened>"}}),
    paramName<MenuCase>);

TEST(PreviewPaneMenu, RightButtonOpensItAndWithoutAFieldNothingOpens)
{
    ShownDialog d;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d.dlg));
    QStringList seen;
    whenMenuOpens(d.pane, [&](QMenu& m) { seen = entries(m); });
    // A point halfway across the pane and 8 pixels below its top edge, turned into the dialog's
    // coordinates because the click goes to the window as a whole and not straight to the pane.
    const QPoint at = d.pane->mapTo(&d.dlg, QPoint(d.pane->width() / 2, 8));
    QTest::mouseClick(d.dlg.windowHandle(), Qt::RightButton, {}, at);
    // Waits up to two seconds for the entries, since a click sent to the window may be delivered
    // later. Two entries are the two submenus of the field.
    QTRY_COMPARE_WITH_TIMEOUT(seen.size(), 2, 2000);

    d.pane->focusedFieldKey.clear();
    bool opened = false;
    whenMenuOpens(d.pane, [&](QMenu&) { opened = true; });
    d.pane->showContextMenu(QPoint(5, 5));
    // Gives the timer time to fire; without a turn of the event loop the flag would stay false
    // even with a menu open.
    QTest::qWait(20);
    EXPECT_FALSE(opened);
}

// Answers the next modal dialog: picks the key in its combo box, then accepts, or rejects with an empty key.
void answerChooser(const QString& key, QString* title = nullptr)
{
    // Must be armed before the chooser is opened, because a modal dialog holds the caller until it
    // is closed. The title pointer has to stay valid until then.
    QTimer::singleShot(0, [key, title] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // A failure leaves this callback only, not the test that armed it.
        ASSERT_NE(dialog, nullptr);
        if (title)
            *title = dialog->windowTitle();
        if (key.isEmpty()) {
            dialog->reject();
            return;
        }
        // Picks the entry by its text, so the key must already be listed; the tests add it to the
        // pane's previews beforehand.
        dialog->findChild<QComboBox*>()->setCurrentText(key);
        dialog->accept();
    });
}

TEST(PreviewPaneAuthoring, ChoosingARecipeCopiesItAndMarksThePreviews)
{
    ShownDialog d;
    // The index operator creates the entry, which puts the key on offer in the chooser.
    d.pane->previews["DrawSpeed"].preview = sampleRecipe();
    QString title;
    answerChooser("DrawSpeed", &title);
    d.pane->choosePreview();
    EXPECT_EQ(title, "Choose from existing previews!");
    EXPECT_EQ(d.pane->previews["LayerHeight"].preview, sampleRecipe());
    EXPECT_EQ(d.pane->lastChosenKey, "DrawSpeed");
    EXPECT_TRUE(d.pane->previewsModified);
    // The tests expect 2 after work on a preview and 1 after work on a hint.
    EXPECT_EQ(d.pane->lastEditKind, 2);
    EXPECT_TRUE(d.pane->focusTracking);
}

TEST(PreviewPaneAuthoring, ACancelledChooserKeepsTheFieldAndFollowsTheFocusAgain)
{
    ShownDialog d;
    d.pane->previews["LayerHeight"].preview = sampleRecipe();
    d.pane->lastChosenKey = "DrawSpeed";
    QString preselected;
    // Written out here instead of using answerChooser, because the preselected key has to be read
    // before the dialog is rejected.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        preselected = dialog->findChild<QComboBox*>()->currentText();
        dialog->reject();
    });
    d.pane->choosePreview();
    EXPECT_EQ(preselected, "DrawSpeed") << "the key chosen last";
    // Cancelling does not leave the earlier choice in place: the remembered key becomes that of
    // the focused field.
    EXPECT_EQ(d.pane->lastChosenKey, "LayerHeight");
    EXPECT_EQ(d.pane->previews["LayerHeight"].preview, sampleRecipe());
    EXPECT_TRUE(d.pane->focusTracking);
}

TEST(PreviewPaneAuthoring, ChoosingAHintWithoutTextGivesEmptyEntries)
{
    ShownDialog d;
    // Starts with a text, so that the empty hint found afterwards shows that the choice really
    // replaced it.
    d.pane->hintStore.hints["LayerHeight"] = "Layer height\nThe height.";
    // Creates a preview entry with default contents, which gives a key that can be chosen but has
    // no hint.
    d.pane->previews["NoHintKey"];
    answerChooser("NoHintKey");
    d.pane->chooseHint();
    EXPECT_TRUE(d.pane->hintStore.hints.contains("NoHintKey"));
    EXPECT_TRUE(d.pane->hintStore.hints.value("LayerHeight").isEmpty());
    EXPECT_TRUE(d.pane->hintsModified);
    EXPECT_TRUE(d.pane->hintStore.hintChanged);
    EXPECT_EQ(d.pane->lastEditKind, 1);
}

// Opens the pane's preview editor on the focused field and drives it.
TEST(PreviewPaneAuthoring, EditCameraEntersCameraModeWithTheSavedRecipe)
{
    ShownDialog d;
    d.pane->previews["LayerHeight"].preview = sampleRecipe();
    d.pane->openPreviewEditor();
    ASSERT_TRUE(d.pane->editor.isVisible());
    EXPECT_EQ(d.pane->editor.windowTitle(), "LayerHeight");
    EXPECT_EQ(d.pane->lastEditKind, 2);
    d.pane->editor.spinBoxTopLayer->setValue(44);
    EXPECT_EQ(d.pane->previews["LayerHeight"].preview.topLayer, 44) << "every report is stored at once";
    // One click brings two reports. The second carries the recipe of the opening, so the stored
    // top layer returns from 44 to 10; it also names the form mode, yet the pane has to stay in
    // camera mode.
    d.pane->editor.pushButtonCamera->click();
    EXPECT_EQ(d.pane->editMode, ZVPreviewEditor::EditCamera);
    EXPECT_FALSE(d.pane->editor.isShown());
    EXPECT_EQ(d.pane->previews["LayerHeight"].preview.topLayer, 10) << "the recipe of the opening";
    EXPECT_EQ(d.pane->title(), "Preview in Editor Mode");
    EXPECT_TRUE(d.pane->toolTip().startsWith("Use left mouse button when editing camera!"));
    // While the camera is edited the other fields are locked, so the focus cannot move on to
    // another recipe; the field being edited stays enabled.
    EXPECT_FALSE(d.dlg.ui->seDrawSpeed->isEnabled());
    EXPECT_TRUE(d.dlg.ui->seLayerHeight->isEnabled());
    EXPECT_TRUE(d.pane->previewsModified);
}

// After a camera edit the editor comes back: with the view's camera stored, or with the recipe of the opening.
TEST(PreviewPaneAuthoring, StoringOrIgnoringTheViewReopensTheEditor)
{
    ShownDialog d;
    d.pane->previews["LayerHeight"].preview = sampleRecipe();
    d.pane->openPreviewEditor();
    // Copied before any camera edit, as the reference for both rounds below.
    const Preview opened = d.pane->previews["LayerHeight"].preview;
    d.pane->editor.pushButtonCamera->click();
    ASSERT_EQ(d.pane->editMode, ZVPreviewEditor::EditCamera);
    d.pane->onExtendsCamera();
    d.pane->onTopCamera(); // the camera moved in the view
    d.pane->onStoreChanges();
    EXPECT_EQ(d.pane->editMode, ZVPreviewEditor::EditForm);
    EXPECT_TRUE(d.pane->editor.isVisible());
    // The recipe's camera was a bare field of view, so storing the moved view must change the
    // text.
    EXPECT_NE(d.pane->previews["LayerHeight"].preview.cam, opened.cam);
    EXPECT_EQ(d.pane->editor.lineEditCamera->text().toUtf8(), d.pane->previews["LayerHeight"].preview.cam);
    EXPECT_FALSE(d.pane->freeCamera);

    d.pane->editor.pushButtonCamera->click();
    d.pane->onBackCamera();
    d.pane->onIgnoreChanges();
    // The first round stored a new camera, yet ignoring the second goes back past it to the recipe
    // the editor was opened with, not to the one stored last.
    EXPECT_EQ(d.pane->previews["LayerHeight"].preview, opened) << "the recipe of the opening";
    EXPECT_TRUE(d.pane->editor.isVisible());
    d.pane->editor.reject();
}

struct EditorSliceCase
{
    const char* name;
    // One change in the open editor, after which no new project may have been requested.
    std::function<void(ZVPreviewEditor&)> change;
};

void PrintTo(const EditorSliceCase& c, std::ostream* os) { *os << c.name; }

class EditorReportsSlice : public ::testing::TestWithParam<EditorSliceCase>
{
};

// Reports that must not reach the preview slicer with a sample name: travels alone, and the speed
// visualisation, which has no sample project.
TEST_P(EditorReportsSlice, StartNoJob)
{
    ShownDialog d;
    d.pane->previews["LayerHeight"].preview = sampleRecipe();
    d.pane->openPreviewEditor();
    // A marker set after the editor is open, so that a request made by the opening itself does not
    // count. A request caused by the change would overwrite it.
    d.pane->requestedProject = "untouched";
    GetParam().change(d.pane->editor);
    EXPECT_EQ(d.pane->requestedProject, "untouched");
    d.pane->editor.reject();
}

INSTANTIATE_TEST_SUITE_P(Pane, EditorReportsSlice,
    ::testing::Values(
        // travels switched: stored, no slice
        EditorSliceCase {"Travels", [](ZVPreviewEditor& e) { e.checkBoxShowTravels->click(); }},
        // the moving head instead of a sample
        EditorSliceCase {
            "SpeedVisualise", [](ZVPreviewEditor& e) { e.comboBoxObjectName->setCurrentText("speedVisualise"); }}),
    paramName<EditorSliceCase>);

// ---- Hints ----

TEST(PreviewPaneHints, TypingRendersHeadingsAndBoldNames)
{
    ShownDialog d;
    // Makes the name known to the hint store, which is what lets the editor recognise it in the
    // typed text and set it in bold.
    d.pane->hintStore.addFieldName("Layer Height");
    ZVTextEditorDialog& e = d.pane->hintEditor;
    e.setText(QString(), false);
    e.richEditor.setFocus();
    QTest::keyClicks(&e.richEditor, "Thickness");
    QTest::keyClick(&e.richEditor, Qt::Key_Return);
    QTest::keyClicks(&e.richEditor, "Set Layer Height low");
    const QString html = e.richEditor.toHtml();
    // Rendering while typing must not move the cursor, or the next character would land elsewhere.
    // Here the text is 9 + 1 + 20 = 30 characters long and the cursor stands at 30.
    EXPECT_EQ(e.richEditor.textCursor().position(), e.getPlainText().size()) << "the cursor stays where typed";
    EXPECT_TRUE(html.contains("font-size")) << qPrintable(html); // the heading
    // Looks for the complete span, so bold type reaching beyond the name would fail as well.
    EXPECT_TRUE(html.contains("font-weight:600;\">Layer Height</span>")) << qPrintable(html);
    EXPECT_EQ(e.getPlainText(), "Thickness\nSet Layer Height low") << "no line grows in by rendering";
}

TEST(PreviewPaneHints, SourceViewMarksTheWordAndSwitchesBack)
{
    ShownDialog d;
    ZVTextEditorDialog& e = d.pane->hintEditor;
    e.setText("Infill\nThe infill density.", false);
    QTextCursor c = e.richEditor.textCursor();
    c.setPosition(2);
    // textCursor() returns a copy, so the move to position 2, inside "Infill", has no effect until
    // the cursor is set back.
    e.richEditor.setTextCursor(c);
    e.showSourceBox.setChecked(true);
    EXPECT_EQ(e.word, "Infill");
    // Asks for visibility relative to the dialog, because the dialog itself is not shown here and
    // isVisible() would be false for both editors.
    EXPECT_TRUE(e.sourceEditor.isVisibleTo(&e));
    EXPECT_FALSE(e.richEditor.isVisibleTo(&e));
    EXPECT_TRUE(e.sourceEditor.toPlainText().contains("<html>"));
    // Replaces the whole source, so the text read after switching back can only have come from the
    // source view.
    e.sourceEditor.setPlainText("<p>Edited source</p>");
    e.showSourceBox.setChecked(false);
    EXPECT_EQ(e.getPlainText(), "Edited source");
}

struct HintEditCase
{
    const char* name;
    QString stored;
    QString typed; // appended before OK; empty: OK at once
    bool accept;
    QString expected; // the hint afterwards
    bool modified;
};

void PrintTo(const HintEditCase& c, std::ostream* os) { *os << c.name; }

class HintEdits : public ::testing::TestWithParam<HintEditCase>
{
};

// Opens the hint editor as the user does and answers it from a timer, armed first because the call
// does not return until the modal dialog is closed. The flag and the stored text are checked
// together: an unchanged or cancelled edit has to leave both alone.
TEST_P(HintEdits, StoreOnlyWhatChanged)
{
    const HintEditCase& c = GetParam();
    ShownDialog d;
    d.pane->hintStore.hints["LayerHeight"] = c.stored;
    QString title;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ZVTextEditorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        if (!c.typed.isEmpty()) {
            dialog->richEditor.moveCursor(QTextCursor::End);
            QTest::keyClicks(&dialog->richEditor, c.typed);
        }
        c.accept ? dialog->accept() : dialog->reject();
    });
    // Cleared just before the edit, so that the flag tells of this edit and not of the preparation
    // above.
    d.pane->hintsModified = false;
    d.pane->openHintEditor();
    EXPECT_EQ(title, "Edit hint for LayerHeight");
    EXPECT_EQ(d.pane->hintStore.hints.value("LayerHeight"), c.expected);
    EXPECT_EQ(d.pane->hintsModified, c.modified);
    EXPECT_TRUE(d.pane->focusTracking);
    EXPECT_EQ(d.pane->lastEditKind, 1);
}

// In the typed case the heading becomes the first line and the paragraph the second, so the stored
// HTML turns into "Layer\nThin. More." once it is edited.
INSTANTIATE_TEST_SUITE_P(Pane, HintEdits,
    ::testing::Values(
        // OK without a change keeps an HTML hint as HTML and stores nothing
        HintEditCase {"UnchangedHtml", "<h1>Layer</h1><p>Thin.</p>", "", true, "<h1>Layer</h1><p>Thin.</p>", false},
        // a typed change is kept in hint mark-up
        HintEditCase {"Typed", "<h1>Layer</h1><p>Thin.</p>", " More.", true, "Layer\nThin. More.", true},
        // Cancel drops the typing
        HintEditCase {"Cancelled", "Layer\nThin.", " More.", false, "Layer\nThin.", false}),
    paramName<HintEditCase>);

struct StoreCase
{
    const char* name;
    QString language;
    bool hintsStored;
};

void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }

class PaneStores : public ::testing::TestWithParam<StoreCase>
{
};

// Marks both stores as modified, lets the pane write them and reads the settings back. A flag is
// cleared only by a store that was written: hints held back under another language stay marked, so
// they are not lost.
TEST_P(PaneStores, HintsOnlyUnderEnglishPreviewsAlways)
{
    ShownDialog d;
    // Replaces the source of the language for this pane, so the result does not depend on the
    // language the tests run in.
    d.pane->hintLanguage = [&] { return GetParam().language; };
    theSettings.setValue("Hints", "EMPTY");
    theSettings.setValue("Previews", "EMPTY");
    d.pane->hintStore.hints["LayerHeight"] = "Layer\nA stored hint.";
    d.pane->hintsModified = true;
    // An unusual number that is easy to find again in the stored text.
    d.pane->previews["LayerHeight"].preview.topLayer = 4321;
    d.pane->previewsModified = true;
    d.pane->set(false);
    d.pane->hintLanguage = nullptr;
    EXPECT_EQ(theSettings.value("Hints", "EMPTY").toString().contains("A stored hint."), GetParam().hintsStored);
    EXPECT_EQ(d.pane->hintsModified, !GetParam().hintsStored);
    EXPECT_TRUE(theSettings.value("Previews", "EMPTY").toString().contains("4321"));
    EXPECT_FALSE(d.pane->previewsModified);
    // Puts the markers back, so that later tests do not load the hint and the recipe written here.
    theSettings.setValue("Hints", "EMPTY");
    theSettings.setValue("Previews", "EMPTY");
}

INSTANTIATE_TEST_SUITE_P(Pane, PaneStores,
    ::testing::Values(
        // English stores the hints
        StoreCase {"English", "en", true},
        // in capitals and with more letters around it too
        StoreCase {"EnglishVariant", "xENy", true},
        // another language keeps them for later
        StoreCase {"German", "de", false}),
    paramName<StoreCase>);

TEST(PreviewPaneAuthoring, TabIndexOfAWidget)
{
    ShownDialog d;
    const Ui::FrmSlicer& u = *d.dlg.ui;
    QWidget* third = u.tabWidget->widget(2);
    // The search goes through all levels below the page, so the spin box may sit deep inside it
    // and its tab has to be found through its parents. value(0) gives null if there is none, which
    // the next check catches.
    QWidget* onThird = third->findChildren<QSpinBox*>().value(0);
    ASSERT_NE(onThird, nullptr);
    EXPECT_EQ(d.pane->getTabIndex(onThird), 2);
    // The slice button lies outside the tabs, and null belongs to no tab: both give -1, which
    // cannot be mistaken for page 0.
    EXPECT_EQ(d.pane->getTabIndex(u.bSlice), -1);
    EXPECT_EQ(d.pane->getTabIndex(nullptr), -1);
}

} // namespace
