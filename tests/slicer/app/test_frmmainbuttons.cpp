// The command bars of the real main window: the groups and buttons of the three screens in order, what
// enables and hides them, their tooltips with the default keys, real clicks on the view reaching each
// action, the objects screen read back from the Xvfb server, and "Cancel..." clicked while a job runs.

#include "answers.h"
#include "slicer/app/Translator.h"
#include "slicer/commands/BtnSys.h"
#include "slicer/viewer/GCodeDrawer.h"
#include "slicingwindow.h"
#include "tests/testutil.h"

#include <QOpenGLWidget>

#include <algorithm>

// A window size as a case prints as its test-name suffix does ("1366x620"). Outside the anonymous namespace: the
// printer is looked up in QSize's own, the global, namespace.
static void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << 'x' << s.height(); }

namespace {

class Buttons : public SlicingWindow
{
protected:
    Btn* button(int screen, const QString& name)
    {
        for (BtnGrp* g : window->btnSys.grps)
            for (Btn* b : g->btns)
                if (g->screen == screen && b->name == name)
                    return b;
        ADD_FAILURE() << "no button " << name.toStdString() << " on screen " << screen;
        return nullptr;
    }
    // Runs the animation until slides, group fades and hover easing have come to rest.
    void settle()
    {
        for (int i = 0; i < 600 && (window->slideInProgress || screenId_animated != float(screenId) || i < 60); ++i)
            window->animate1(0, 0.01);
    }
    // A left click at the button's centre as the view lays it out now, sent to the window as the window
    // system would, so that it takes the toolkit's own way to the view (also past disabled parents).
    void click(Btn* b)
    {
        ASSERT_TRUE(b);
        QWidget* view = window->viewer->paintBox;
        window->btnSys.width = view->width();
        window->btnSys.height = view->height();
        QTest::mouseClick(
            window->windowHandle(), Qt::LeftButton, Qt::NoModifier, view->mapTo(window.get(), b->rect().center()));
    }
    void setTwoHeads(bool two)
    {
        PrinterPreset preset = window->options.printerPreset();
        preset.dualExtruder = two;
        window->options.setPrinterPreset(preset);
        const_cast<PrinterPreset&>(window->currentPrinterPreset()) = preset;
    }
    // One object, selected, recorded as a change.
    void addRecordedBox()
    {
        addBox("cube", 10, 2);
        window->project.objects.last().selected = true;
        window->chg("Add");
    }
    QImage frame()
    {
        window->viewer->paintBox->repaint();
        return qobject_cast<QOpenGLWidget*>(window->viewer->paintBox)
            ->grabFramebuffer()
            .convertToFormat(QImage::Format_RGB32);
    }
    // Where two frames differ (as one rectangle), and whether any differing pixel lies inside `avoid`.
    static QRect difference(const QImage& a, const QImage& b, const QVector<QRect>& avoid = {}, bool* hit = nullptr)
    {
        QRect ink;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) {
                    ink |= QRect(x, y, 1, 1);
                    for (const QRect& r : avoid)
                        if (hit && r.contains(x, y))
                            *hit = true;
                }
        return ink;
    }
    // The button's place, also where a chosen button stands lowered.
    static QRect place(const Btn* b) { return b->rect().united(b->rect().translated(b->downDir() * UIS(6))); }
    void saveImage(const QImage& image, const QString& name)
    {
        QDir().mkpath(TEST_SCREENS_DIR);
        image.save(QString(TEST_SCREENS_DIR) + "/buttons_" + name + ".png");
    }
};

// ---- The tables ----

struct GroupRow
{
    int screen;
    char edge;
    float offset;
    bool selectable;
    QStringList names;
};

const GroupRow kGroups[] = {
    {0, 'l', 0, false, {"New project", "Open project", "Save project", "Save project as"}},
    {0, 't', -5.75f, false, {"Undo", "Redo"}},
    {0, 't', -3.25f, false, {"Add object", "Attach object", "Remove object"}},
    {0, 't', 1.75f, true,
        {"Mode: Select", "Mode: Move", "Mode: Rotate", "Mode: Scale", "Mode: Drop", "Mode: Bisect", "Mode: Split"}},
    {0, 't', 6.25f, true, {"Autodrop"}},
    {0, 'r', 0, false, {"Support editor", "Slice now!"}},
    {0, 'l', 3, false, {"Show/Hide camera position menu"}},
    {0, 'r', 3, false, {"Options"}},
    {0, 'r', 4, true, {"Dual Mode"}},
    {1, 't', -5, false, {"Undo", "Redo"}},
    {1, 'l', 0, false, {"Object editor"}},
    {1, 'r', 0, false, {"GCode viewer", "Slice now!"}},
    {1, 'l', 3, false, {"Show/Hide camera position menu"}},
    {1, 'r', 3, false, {"Options"}},
    {2, 'l', 0, false, {"Support editor", "Object editor"}},
    {2, 't', -6, true, {"Legend"}},
    {2, 't', -4.8f, true, {"GCode"}},
    {2, 't', -1.8f, true, {"Type", "ToolHead", "Extrusion", "Feed Rate"}},
    {2, 't', 0.9f, true, {"Travel"}},
    {2, 't', 2.1f, true, {"Animate"}},
    {2, 't', 3.3f, true, {"Quality"}},
    {2, 't', 4.5f, true, {"Section"}},
    {2, 't', 6, true, {"Stats"}},
    {2, 'r', 0, false, {"Slice now!", "Clear GCode", "Open GCode", "Save GCode", "Start Pellund"}},
    {2, 'l', 3, false, {"Show/Hide camera position menu"}},
    {2, 'r', 3, false, {"Options"}},
};

TEST_F(Buttons, TheThreeScreensHoldTheirGroupsAndButtonsInOrder)
{
    FrmMain& win = open();
    const QVector<BtnGrp*>& grps = win.btnSys.grps;
    ASSERT_EQ(grps.size(), 26);
    int groups[3] = {}, buttons[3] = {};
    for (int i = 0; i < grps.size(); ++i) {
        const GroupRow& row = kGroups[i];
        const BtnGrp& g = *grps[i];
        SCOPED_TRACE(row.names.first().toStdString());
        EXPECT_EQ(g.screen, row.screen);
        EXPECT_EQ(g.edge, row.edge);
        EXPECT_EQ(g.offset, row.offset);
        EXPECT_EQ(g.selectable, row.selectable);
        QStringList names;
        for (const Btn* b : g.btns)
            names << b->name;
        EXPECT_EQ(names, row.names);
        groups[g.screen] += 1;
        buttons[g.screen] += int(g.btns.size());
    }
    EXPECT_EQ(QVector<int>({groups[0], buttons[0], groups[1], buttons[1], groups[2], buttons[2]}),
        QVector<int>({9, 22, 5, 7, 12, 20}));
    for (int screen = 0; screen < 3; ++screen)
        EXPECT_EQ(win.btnSys.sliceButtons[screen], button(screen, "Slice now!"));
    // The key command "Start Pellund" finds the hand-over by its label.
    EXPECT_EQ(win.btnSys.btn("print"), button(2, "Start Pellund"));
}

struct TooltipCase
{
    const char* name;
    int screen;
    const char* button;
    const char* shown;
};

class Tooltips : public Buttons, public ::testing::WithParamInterface<TooltipCase>
{
};

TEST_P(Tooltips, ShowTheDefaultKeysOfTheirCommand)
{
    open();
    const TooltipCase& c = GetParam();
    Btn* b = button(c.screen, c.button);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->tooltip, QString(c.shown));
}

INSTANTIATE_TEST_SUITE_P(Table, Tooltips,
    ::testing::Values(TooltipCase {"NewProject", 0, "New project", "Create a new empty project. (Ctrl+N)"},
        // No command of the name: the placeholder goes, its blank stays.
        TooltipCase {"AttachObjectHasNoKeys", 0, "Attach object",
            "Add model(s) to the scene and align them to the coordinate-system of the selected object. "},
        TooltipCase {"DualModeKeepsItsParenthesis", 0, "Dual Mode",
            "Dual Mode: You can select the desired dual extruder mode. )"},
        TooltipCase {"DropHasNoBlankBeforeItsKey", 0, "Mode: Drop",
            "Drop mode: Align and stick the selected object onto the bed surface or onto the surface of an another "
            "object.(D)"},
        // Each placeholder of the slice buttons is replaced by its own command's keys.
        TooltipCase {"SliceOnTheObjectsScreen", 0, "Slice now!",
            "Slice: Opens up the slice settings dialog. (Ctrl+L) You can start slicing by pressing (Ctrl+Shift+L)"},
        TooltipCase {"SliceOnTheSupportsScreen", 1, "Slice now!",
            "Slice: Opens up the slicing settings dialog. (Ctrl+L) You can start slicing immediately by pressing "
            "(Ctrl+Shift+L)"},
        TooltipCase {"SliceOnTheGCodeScreen", 2, "Slice now!",
            "Slice: Opens up the slicing settings dialog. (Ctrl+L) You can start slicing by pressing (Ctrl+Shift+L)"},
        TooltipCase {"ToggleWithoutPlaceholder", 2, "Legend",
            "Show Legend: Toggles the information panel of the current GCode coloring style."},
        TooltipCase {"CameraOnTheGCodeScreen", 2, "Show/Hide camera position menu",
            "Camera controls: Click to bring up various camera controls. (End)"}),
    [](const ::testing::TestParamInfo<TooltipCase>& i) { return std::string(i.param.name); });

// ---- What enables and hides buttons ----

TEST_F(Buttons, NewProjectIsEnabledExactlyWhileTheDocumentIsTouched)
{
    FrmMain& win = open();
    Btn* newProject = button(0, "New project");
    Btn* undo = button(0, "Undo");
    EXPECT_FALSE(newProject->isActive());
    EXPECT_FALSE(undo->isActive());
    addRecordedBox();
    EXPECT_TRUE(newProject->isActive());
    EXPECT_TRUE(undo->isActive());
    EXPECT_TRUE(button(1, "Undo")->isActive());
    win.undo();
    EXPECT_FALSE(newProject->isActive());
    EXPECT_TRUE(button(0, "Redo")->isActive());
}

struct HeadsCase
{
    const char* name;
    bool twoHeads;
    bool attachShown;
    int removeSlot;
    bool dualModeEnabled;
};

class Heads : public Buttons, public ::testing::WithParamInterface<HeadsCase>
{
};

TEST_P(Heads, DecideAttachAndDualMode)
{
    const HeadsCase& c = GetParam();
    FrmMain& win = open();
    setTwoHeads(c.twoHeads);
    settle();
    Btn* attach = button(0, "Attach object");
    Btn* remove = button(0, "Remove object");
    Btn* dual = button(0, "Dual Mode");
    EXPECT_EQ(attach->isVisible(), c.attachShown);
    EXPECT_EQ(attach->isActive(), c.attachShown);
    EXPECT_EQ(remove->index(), c.removeSlot);
    EXPECT_EQ(remove->grp->btns.size(), 3); // the group keeps its size
    EXPECT_TRUE(dual->isVisible());
    EXPECT_EQ(dual->isActive(), c.dualModeEnabled);
    // The hidden button never takes the click meant for the one in its slot.
    addBox("cube", 10, 2);
    win.project.objects.last().selected = true;
    FileDialogAnswers answers;
    click(remove);
    EXPECT_TRUE(win.project.objects.isEmpty());
    EXPECT_TRUE(answers.asked.isEmpty());
    saveImage(frame(), c.name);
}

INSTANTIATE_TEST_SUITE_P(Table, Heads,
    ::testing::Values(
        // "Remove object" moves up into the slot of the hidden "Attach object".
        HeadsCase {"OneHead", false, false, 1, false}, HeadsCase {"TwoHeads", true, true, 2, true}),
    [](const ::testing::TestParamInfo<HeadsCase>& i) { return std::string(i.param.name); });

TEST_F(Buttons, ColouringButtonsSelectAndNeverToggleOff)
{
    FrmMain& win = open();
    win.setEditMode(emGCode, false);
    win.setPathColoring(pcType);
    settle();
    click(button(2, "Type"));
    EXPECT_EQ(win.gcodeDrawer()->coloring, pcType);
    click(button(2, "Feed Rate"));
    EXPECT_EQ(win.gcodeDrawer()->coloring, pcFeedRate);
    settle();
    EXPECT_TRUE(button(2, "Feed Rate")->selected);
    EXPECT_FALSE(button(2, "Type")->selected);
    win.setPathColoring(pcNone);
    settle();
    for (Btn* b : button(2, "Type")->grp->btns)
        EXPECT_FALSE(b->selected) << b->name.toStdString();
}

TEST_F(Buttons, SectionGlidesInWhenSwitchedOnAndStaysWhenSwitchedOff)
{
    FrmMain& win = open();
    win.setEditMode(emGCode, false);
    settle();
    Btn* section = button(2, "Section");
    // The view draws no frame until the glide has been checked: on a loaded machine each frame steps the glide
    // by its capped 0.2 s, and the frames the click sets off alone can bring the plane all the way in.
    QWidget* view = win.viewer->paintBox;
    view->setUpdatesEnabled(false);
    click(section);
    ASSERT_TRUE(win.clipPlane.sectionShown);
    const V3f fitted = win.clipPlane.point;
    const V3f normal = win.clipPlane.normal;
    // The drawn plane starts behind, along the normal, and one 15 ms frame brings it part of the way in.
    const V3f behind = fitted - win.clipPlaneAnimated.point;
    EXPECT_GT(behind.dot(normal), 100.0f);
    EXPECT_NEAR((behind - normal * behind.dot(normal)).len(), 0, 1e-3);
    win.viewer->updateAnimation(0.015f);
    const float left = (fitted - win.clipPlaneAnimated.point).dot(normal);
    EXPECT_GT(left, 1.0f);
    EXPECT_LT(left, behind.dot(normal) - 1.0f);
    view->setUpdatesEnabled(true);
    settle();
    EXPECT_TRUE(section->selected);
    const V3f moved = fitted + win.clipPlane.side * 5.0f; // dragged along the plane
    win.clipPlane.point = moved;
    click(section);
    EXPECT_FALSE(win.clipPlane.sectionShown);
    EXPECT_EQ(win.clipPlane.point, moved); // switching off moves nothing
    settle();
    click(section);
    ASSERT_TRUE(win.clipPlane.sectionShown);
    EXPECT_NEAR((win.clipPlane.point - fitted).len(), 0, 1e-3); // the next switch-on fits it again
}

struct EnablingCase
{
    const char* name;
    int screen;
    const char* button;
    std::function<void(FrmMain&)> state;
    bool enabled;
};

class Enabling : public Buttons, public ::testing::WithParamInterface<EnablingCase>
{
protected:
    void TearDown() override
    {
        _GLST::forcedGLES = savedGLES;
        _GLST::hasShader4 = savedShader4;
        Buttons::TearDown();
    }
    bool savedGLES = _GLST::forcedGLES, savedShader4 = _GLST::hasShader4;
};

TEST_P(Enabling, FollowsTheWindowsState)
{
    const EnablingCase& c = GetParam();
    FrmMain& win = open();
    addBox("cube", 10, 2);
    c.state(win);
    Btn* b = button(c.screen, c.button);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->isActive(), c.enabled);
}

const auto emptyScene = [](FrmMain& w) { w.project.objects.clear(); };

INSTANTIATE_TEST_SUITE_P(Table, Enabling,
    ::testing::Values(
        // Slicing needs an object, on every screen.
        EnablingCase {"SliceOnAnEmptySceneObjects", 0, "Slice now!", emptyScene, false},
        EnablingCase {"SliceOnAnEmptySceneSupports", 1, "Slice now!", emptyScene, false},
        EnablingCase {"SliceOnAnEmptySceneGCode", 2, "Slice now!", emptyScene, false},
        EnablingCase {"SliceWithAnObject", 1, "Slice now!", [](FrmMain&) {}, true},
        EnablingCase {"RemoveWithoutSelection", 0, "Remove object", [](FrmMain& w) { w.project.selectNone(); }, false},
        EnablingCase {"RemoveWithSelection", 0, "Remove object", [](FrmMain& w) { w.project.selectAll(); }, true},
        EnablingCase {"UndoWithNothingToUndo", 1, "Undo", [](FrmMain&) {}, false},
        // The rendering decides two of the G-code view's toggles.
        EnablingCase {"AnimateWithLegacyRendering", 2, "Animate", [](FrmMain&) { _GLST::forcedGLES = true; }, false},
        EnablingCase {"AnimateWithDesktopRendering", 2, "Animate", [](FrmMain&) { _GLST::forcedGLES = false; }, true},
        EnablingCase {"QualityWithoutShader4", 2, "Quality", [](FrmMain&) { _GLST::hasShader4 = false; }, false},
        EnablingCase {"QualityWithShader4", 2, "Quality", [](FrmMain&) { _GLST::hasShader4 = true; }, true}),
    [](const ::testing::TestParamInfo<EnablingCase>& i) { return std::string(i.param.name); });

TEST_F(Buttons, ScreenButtonsReturnToTheLastModelMode)
{
    FrmMain& win = open();
    win.setEditMode(emMove, false);
    settle();
    click(button(0, "Support editor"));
    settle();
    EXPECT_EQ(win.getEditMode(), emSupport);
    saveImage(frame(), "supports_screen");
    click(button(1, "GCode viewer"));
    settle();
    EXPECT_EQ(win.getEditMode(), emGCode);
    EXPECT_EQ(screenId, 2);
    saveImage(frame(), "gcode_screen");
    click(button(2, "Object editor"));
    settle();
    EXPECT_EQ(win.getEditMode(), emMove); // not the select mode
    EXPECT_EQ(screenId, 0);
}

// Back to the objects screen before the slide to the supports screen moved at all: the view's mouse comes
// back all the same.
TEST_F(Buttons, ASlideTurnedBackAtOnceGivesTheMouseBack)
{
    FrmMain& win = open();
    settle();
    win.setEditMode(emSupport, true);
    win.setEditMode(emSelect, true);
    settle();
    click(button(0, "Mode: Move"));
    EXPECT_EQ(win.getEditMode(), emMove);
}

TEST_F(Buttons, GCodeFileButtonsNeedGCodeInThePreview)
{
    FrmMain& win = open();
    win.setEditMode(emGCode, false);
    settle();
    Btn* clear = button(2, "Clear GCode");
    Btn* save = button(2, "Save GCode");
    EXPECT_FALSE(clear->isActive());
    EXPECT_FALSE(save->isActive());
    ASSERT_TRUE(win.loadGCode(writeGCode("square.gcode", 3), true, -1)); // as the user opens a file, not edited
    EXPECT_TRUE(clear->isActive());
    EXPECT_TRUE(save->isActive());
    click(clear);
    EXPECT_FALSE(clear->isActive());
    EXPECT_FALSE(save->isActive());
}

// ---- Real clicks on the objects screen ----

struct ClickCase
{
    const char* button;
    std::function<void(FrmMain&)> prepare;
    std::function<bool(FrmMain&)> done; // the action's trace
};

// The pointer over Redo, a click that redoes the last step (Redo turns inactive under the pointer), the G-code
// screen, and the pointer moved away: the hint fades as any hint does and the view shows none of it.
TEST_F(Buttons, TheRedoHintLeavesWithThePointerAfterTheLastRedo)
{
    FrmMain& win = open();
    addRecordedBox();
    win.undo();
    QWidget* view = win.viewer->paintBox;
    const QPoint away(view->width() / 2, view->height() / 2);
    const auto movePointer = [&](QPoint at) {
        movePointerTo(win, view->mapTo(&win, at));
        settle();
    };
    win.setEditMode(emGCode, false);
    movePointer(away);
    const QImage without = frame();
    win.setEditMode(emSelect, false);
    settle();
    Btn* redo = button(0, "Redo");
    ASSERT_TRUE(redo && redo->isActive());
    win.btnSys.width = view->width();
    win.btnSys.height = view->height();
    movePointer(redo->rect().center());
    ASSERT_EQ(win.btnSys.tooltip, redo->tooltip);
    click(redo);
    ASSERT_TRUE(win.fileOps.redoList.isEmpty());
    win.setEditMode(emGCode, false);
    movePointer(away);
    EXPECT_TRUE(win.btnSys.tooltip.isEmpty()) << win.btnSys.tooltip.toStdString();
    const QImage after = frame();
    saveImage(after, "redo_hint_left");
    // The hint's corner of the view, where it would stand bottom-right.
    const QRect corner(view->width() / 2, view->height() / 2, view->width() / 2, view->height() / 2);
    bool hit = false;
    difference(without, after, {corner}, &hit);
    EXPECT_FALSE(hit) << "the hint is still drawn";
}

TEST_F(Buttons, LeftClicksOnTheViewReachEachObjectsScreenAction)
{
    FrmMain& win = open();
    setTwoHeads(true);
    addRecordedBox();
    ScriptedBoxes boxes;
    FileDialogAnswers files;
    DialogDriver dialogs;
    const auto asked = [&files](int n, FileDialogRequest::Kind kind) {
        return files.asked.size() == n && files.asked.last().kind == kind;
    };
    const auto inMode = [](EditMode m) { return [m](FrmMain& w) { return w.getEditMode() == m; }; };
    std::vector<ClickCase> cases = {
        {"New project", nullptr, [&](FrmMain&) { return boxes.texts.size() == 1; }}, // the save question
        {"Open project", nullptr, [&](FrmMain&) { return asked(1, FileDialogRequest::OpenFiles); }},
        {"Save project", nullptr, [&](FrmMain&) { return asked(2, FileDialogRequest::SaveFile); }},
        {"Save project as", nullptr, [&](FrmMain&) { return asked(3, FileDialogRequest::SaveFile); }},
        {"Undo", nullptr, [](FrmMain& w) { return w.fileOps.redoList.size() == 1; }},
        {"Redo", nullptr, [](FrmMain& w) { return w.fileOps.redoList.isEmpty(); }},
        {"Add object", nullptr, [&](FrmMain&) { return asked(4, FileDialogRequest::OpenFiles); }},
        {"Attach object", nullptr, [&](FrmMain&) { return asked(5, FileDialogRequest::OpenFiles); }},
        {"Remove object", [](FrmMain& w) { w.project.selectAll(); },
            [](FrmMain& w) { return w.project.objects.isEmpty(); }},
        {"Mode: Move", nullptr, inMode(emMove)},
        {"Mode: Rotate", nullptr, inMode(emRotate)},
        {"Mode: Scale", nullptr, inMode(emScale)},
        {"Mode: Drop", nullptr, inMode(emDrop)},
        {"Mode: Bisect", nullptr, [](FrmMain& w) { return w.getEditMode() == emBisect && w.clipPlane.bisectShown; }},
        {"Mode: Split", nullptr, [](FrmMain& w) { return w.getEditMode() == emSplit && !w.clipPlane.bisectShown; }},
        {"Mode: Select", nullptr, inMode(emSelect)},
        {"Autodrop", [](FrmMain& w) { w.autoDrop = true; }, [](FrmMain& w) { return !w.autoDrop; }},
        {"Support editor", nullptr, [](FrmMain& w) { return w.getEditMode() == emSupport && screenId == 1; }},
        {"Slice now!",
            [this](FrmMain& w) {
                w.setEditMode(emSelect, true);
                settle();
                addBox("cube", 10, 2);
            },
            [&](FrmMain&) { return dialogs.seen == QStringList {"FrmSlicerSimple"}; }},
        {"Show/Hide camera position menu", nullptr, [](FrmMain& w) { return w.ui->pCameraControls->isVisibleTo(&w); }},
        {"Options",
            [](FrmMain& w) {
                PrinterPreset wider = w.options.printerPreset();
                wider.width = 123;
                w.options.setPrinterPreset(wider);
            },
            [](FrmMain& w) { return w.currentPrinterPreset().width == 123; }},
        {"Dual Mode", nullptr, inMode(emDual)},
        // Chosen, it is highlighted and no mode button is; clicked again it keeps mode 7.
        {"Dual Mode",
            [this](FrmMain&) {
                EXPECT_TRUE(button(0, "Dual Mode")->selected);
                for (Btn* b : button(0, "Mode: Select")->grp->btns)
                    EXPECT_FALSE(b->selected) << b->name.toStdString();
            },
            inMode(emDual)},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.button);
        if (c.prepare)
            c.prepare(win);
        settle();
        click(button(0, c.button));
        EXPECT_TRUE(c.done(win));
        settle(); // a slide the click began ends before the next button is prepared
    }
}

// ---- Pixels ----

bool near(QRgb a, unsigned rgb, int tolerance)
{
    return std::abs(qRed(a) - int(rgb >> 16 & 255)) <= tolerance
        && std::abs(qGreen(a) - int(rgb >> 8 & 255)) <= tolerance && std::abs(qBlue(a) - int(rgb & 255)) <= tolerance;
}

TEST_F(Buttons, TheObjectsScreenReadsBackFramesMarkerAndDisabledFaces)
{
    FrmMain& win = open();
    QWidget* view = win.viewer->paintBox;
    win.setMinimumSize(0, 0); // the form asks for a little more width
    win.resize(win.size() + QSize(1000, 700) - view->size());
    for (int i = 0; i < 100 && view->size() != QSize(1000, 700); ++i)
        QTest::qWait(20);
    ASSERT_EQ(view->size(), QSize(1000, 700));
    win.setEditMode(emSelect, false);
    frame(); // the first frame prepares the font, which scales the interface to its line height
    UI_scale = 1; // the layout's figures are at scale 1
    win.interfaceLevel = 2; // the buttons slid out: the scene alone
    settle();
    const QImage scene = frame();
    win.interfaceLevel = 0;
    settle();
    const QImage shown = frame();
    saveImage(shown, "objects_screen");
    ASSERT_EQ(shown.size(), QSize(1000, 700));
    EXPECT_EQ(button(0, "Mode: Select")->grp->rect(), QRect(QPoint(390, -6), QPoint(815, 65)));

    // Neighbours share their frame line.
    const QRect rotate = button(0, "Mode: Rotate")->rect();
    ASSERT_EQ(button(0, "Mode: Scale")->rect().left(), rotate.right());
    EXPECT_TRUE(near(shown.pixel(rotate.right() - 1, rotate.center().y()), 0x515657, 0));
    // The chosen mode lies 6 px into the view under the marker line.
    const QRect select = button(0, "Mode: Select")->rect();
    ASSERT_TRUE(button(0, "Mode: Select")->selected);
    EXPECT_TRUE(near(shown.pixel(select.left() + 3, select.top() + UIS(1)), 0xF0FF00, 0));
    EXPECT_TRUE(near(shown.pixel(select.left() + 3, select.top() + UIS(6)), 0x515657, 0));
    EXPECT_TRUE(near(shown.pixel(select.left() + 3, select.bottom() + UIS(6)), 0x515657, 0));
    // "New project" on an untouched document: its face at opacity 0.15 over the scene.
    const QRect newProject = button(0, "New project")->rect();
    ASSERT_FALSE(button(0, "New project")->isActive());
    const QPoint p(newProject.left() + 4, newProject.top() + 5);
    const QRgb under = scene.pixel(p);
    const auto blend = [](int face, int back) { return unsigned(std::lround(0.15 * face + 0.85 * back)); };
    const unsigned expected
        = blend(0x3C, qRed(under)) << 16 | blend(0x5D, qGreen(under)) << 8 | blend(0x9F, qBlue(under));
    EXPECT_TRUE(near(shown.pixel(p), expected, 2))
        << std::hex << shown.pixel(p) << " instead of " << expected << " over " << under;
}

// ---- Texts drawn on the view ----

// Labels are the difference between a frame with the labels of every other button and one without any: the
// ink of each stays on its own button (so off its neighbours and inside the view), in the window's own font
// and scale, in English and in the languages with the longest labels.
class Labels : public Buttons, public ::testing::WithParamInterface<const char*>
{
protected:
    void TearDown() override
    {
        QCoreApplication::removeTranslator(&translator);
        translator.load(QString());
        translator.langId.clear();
        Buttons::TearDown();
    }
};

TEST_P(Labels, StayOnTheirButtons)
{
    if (*GetParam())
        ASSERT_TRUE(translator.loadForLangid(GetParam()));
    FrmMain& win = open();
    setTwoHeads(true);
    for (const EditMode mode : {emSelect, emSupport, emGCode}) {
        win.setEditMode(mode, false);
        settle();
        saveImage(frame(), QString("labels_%1_screen%2").arg(GetParam()).arg(screenId));
        QVector<Btn*> shown;
        for (BtnGrp* g : win.btnSys.grps)
            for (Btn* b : g->btns)
                if (g->screen == screenId && b->isVisible())
                    shown << b;
        QStringList labels;
        for (Btn* b : shown)
            labels << b->label;
        const auto only = [&](int parity) {
            for (int i = 0; i < shown.size(); ++i)
                shown[i]->label = i % 2 == parity ? labels[i] : QString();
            return frame();
        };
        const QImage bare = only(2);
        for (int parity : {0, 1}) {
            const QImage some = only(parity);
            QVector<QRect> rooms;
            for (int i = parity; i < shown.size(); i += 2)
                rooms << place(shown[i]);
            int off = 0;
            QPoint first;
            for (int y = 0; y < some.height(); ++y)
                for (int x = 0; x < some.width(); ++x)
                    if (some.pixel(x, y) != bare.pixel(x, y)
                        && std::none_of(rooms.begin(), rooms.end(), [&](const QRect& r) { return r.contains(x, y); })
                        && off++ == 0)
                        first = QPoint(x, y);
            EXPECT_EQ(off, 0) << "screen " << screenId << ": label ink off its button, first at " << first.x() << ","
                              << first.y();
        }
        for (int i = 0; i < shown.size(); ++i)
            shown[i]->label = labels[i];
        // A label that reaches past the view's edge loses its ink there: its lines fit the button.
        for (Btn* b : shown) {
            float scale = 1;
            for (const QString& line : b->shownLabel(&scale).split('\n'))
                EXPECT_LE(float(glst.font.calcWidth(line)) * scale, float(b->rect().width())) << line.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, Labels, ::testing::Values("", "hu", "de", "ru"),
    [](const ::testing::TestParamInfo<const char*>& i) { return *i.param ? std::string(i.param) : std::string("en"); });

// Each colouring's legend, as the difference between frames with and without it, touches no button of the
// G-code screen and stays inside the view.
class Legend : public Buttons, public ::testing::WithParamInterface<QSize>
{
};

TEST_P(Legend, LiesClearOfTheButtons)
{
    FrmMain& win = open();
    QWidget* view = win.viewer->paintBox;
    win.setMinimumSize(0, 0);
    win.resize(win.size() + GetParam() - view->size());
    for (int i = 0; i < 100 && view->size() != GetParam(); ++i)
        QTest::qWait(20);
    ASSERT_EQ(view->size(), GetParam());
    ASSERT_TRUE(win.loadGCode(writeGCode("legend.gcode", 5), true, -1));
    win.setEditMode(emGCode, false);
    for (const PathColoringEnum coloring : {pcType, pcToolHead, pcExtrusionRate, pcFeedRate}) {
        win.setPathColoring(coloring);
        win.showLegend = true;
        settle();
        const QImage shown = frame();
        saveImage(
            shown, QString("legend_%1x%2_%3").arg(GetParam().width()).arg(GetParam().height()).arg(int(coloring)));
        win.showLegend = false;
        const QImage bare = frame();
        win.showLegend = true;
        QVector<QRect> buttons;
        for (BtnGrp* g : win.btnSys.grps)
            for (Btn* b : g->btns)
                if (g->screen == 2 && b->isVisible())
                    buttons << place(b);
        bool onAButton = false;
        const QRect ink = difference(shown, bare, buttons, &onAButton);
        ASSERT_FALSE(ink.isEmpty()) << int(coloring);
        EXPECT_FALSE(onAButton) << "colouring " << int(coloring) << ": the legend " << ink.x() << "," << ink.y() << " "
                                << ink.width() << " x " << ink.height() << " lies on a button";
        EXPECT_TRUE(shown.rect().adjusted(1, 1, -1, -1).contains(ink)) << int(coloring);
    }
}

// The view of a maximised window on a laptop screen, and a small window.
INSTANTIATE_TEST_SUITE_P(
    Views, Legend, ::testing::Values(QSize(1366, 620), QSize(1000, 700)), [](const ::testing::TestParamInfo<QSize>& i) {
        return std::to_string(i.param.width()) + "x" + std::to_string(i.param.height());
    });

// ---- "Cancel..." while a job runs ----

struct CancelCase
{
    const char* name;
    EditMode before; // where the job was started
    int screen; // the screen whose slice button is clicked
    const char* refused; // a button of that screen clicked first, which the job refuses
    EditMode after;
};

class Cancel : public Buttons, public ::testing::WithParamInterface<CancelCase>
{
};

TEST_P(Cancel, IsTheOnlyButtonThatWorksDuringAJob)
{
    const CancelCase& c = GetParam();
    FrmMain& win = open();
    addBox("slab", 120, 20); // large enough that the job pumps events
    win.setEditMode(c.before, false);
    settle();
    QStringList active;
    QStringList labels;
    bool ranInsideJob = false;
    QByteArray cameraBefore, cameraAfter;
    EditMode afterRefused = emSelect;
    QTimer::singleShot(0, &win, [&] {
        ranInsideJob = win.sliceScreen.sliceRunning && !win.viewer->paintBox->isEnabled();
        settle(); // the slide to the G-code screen ends and gives the view its mouse back
        for (BtnGrp* g : win.btnSys.grps)
            for (Btn* b : g->btns)
                if (b->isActive())
                    active << b->name;
        for (Btn* b : win.btnSys.sliceButtons)
            labels << b->label;
        win.initiateScreenSlide(c.screen, false);
        cameraBefore = win.viewer->camera.save();
        QWidget* view = win.viewer->paintBox;
        QTest::mousePress(view, Qt::RightButton, Qt::NoModifier, QPoint(500, 300));
        QTest::mouseMove(view, QPoint(600, 350));
        QTest::mouseRelease(view, Qt::RightButton, Qt::NoModifier, QPoint(600, 350));
        cameraAfter = win.viewer->camera.save();
        click(button(c.screen, c.refused));
        afterRefused = win.getEditMode();
        click(win.btnSys.sliceButtons[c.screen]);
        saveImage(frame(), QString("cancel_") + c.name);
    });
    win.sliceBackground();
    ASSERT_TRUE(ranInsideJob) << "the job ended before it pumped events";
    EXPECT_EQ(active, QStringList({"Slice now!", "Slice now!", "Slice now!"}));
    EXPECT_EQ(labels, QStringList({"Cancel...", "Cancel...", "Cancel..."}));
    EXPECT_EQ(cameraAfter, cameraBefore); // the view's own mouse work waits too
    EXPECT_EQ(afterRefused, emGCode);
    EXPECT_TRUE(win.sliceScreen.sliceCancelled);
    EXPECT_EQ(win.getEditMode(), c.after);
    EXPECT_EQ(win.gcodeDrawer()->document().totalBytes, 0);
    EXPECT_EQ(win.sessionStats.slices.count, 0);
    for (Btn* b : win.btnSys.sliceButtons)
        EXPECT_EQ(b->label, "Slice...");
    EXPECT_TRUE(button(0, "Mode: Move")->isActive());
}

INSTANTIATE_TEST_SUITE_P(Table, Cancel,
    ::testing::Values(
        // The supports screen's button cancels into the support editor.
        CancelCase {"OnTheSupportsScreen", emMove, 1, "Object editor", emSupport},
        // The G-code screen's button returns to the mode the job was started from.
        CancelCase {"OnTheGCodeScreenAfterMove", emMove, 2, "Support editor", emMove},
        CancelCase {"OnTheGCodeScreenAfterTheSupportEditor", emSupport, 2, "Object editor", emSupport}),
    [](const ::testing::TestParamInfo<CancelCase>& i) { return std::string(i.param.name); });

} // namespace
