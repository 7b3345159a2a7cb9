#include "btntest.h"

#include "common/utils.h"
#include "common/zvsettings.h"
#include "overlayhelpers.h"
#include "slicer/commands/CommandRegistry.h"
#include "tests/testutil.h"

namespace {

// ---- Layout ----

struct LayoutCase
{
    const char* label;
    char edge;
    int count; // buttons in the group
    float offset;
    float fade;
    int screen; // of the group
    int current; // screenId
    float animated; // screenId_animated
    int width;
    QRect group; // inclusive corners expected
    QRect first; // the slot-0 button, inclusive corners
};

QRect box(int x1, int y1, int x2, int y2) { return QRect(QPoint(x1, y1), QPoint(x2, y2)); }

const LayoutCase kLayoutCases[] = {
    // the mode row: 426 x 72, offset 103 pixels, the outer margin above the view
    {"top7_in", 't', 7, 1.75f, 1, 0, 0, 0, 1000, box(390, -6, 815, 65), box(396, 0, 455, 59)},
    // slid out: -86.4 truncated to -86, minus the margin
    {"top7_out", 't', 7, 1.75f, 0, 0, 0, 0, 1000, box(390, -92, 815, -21), box(396, -86, 455, -27)},
    {"top7_half", 't', 7, 1.75f, 0.5f, 0, 0, 0, 1000, box(390, -49, 815, 22), box(396, -43, 455, 16)},
    // an odd remainder (575) rounds down
    {"top7_oddWidth", 't', 7, 0, 1, 0, 0, 0, 1001, box(287, -6, 712, 65), box(293, 0, 352, 59)},
    // a capital edge reads as its small letter
    {"capitalT", 'T', 7, 1.75f, 1, 0, 0, 0, 1000, box(390, -6, 815, 65), box(396, 0, 455, 59)},
    // offset -5.75 gives -339 pixels
    {"top2_left", 't', 2, -5.75f, 1, 0, 0, 0, 1000, box(95, -6, 225, 65), box(101, 0, 160, 59)},
    // its buttons touch the right window edge
    {"right2", 'r', 2, 0, 1, 0, 0, 0, 1000, box(934, 284, 1005, 414), box(940, 290, 999, 349)},
    // a column of 4 is 72 x 249
    {"left4", 'l', 4, 0, 1, 0, 0, 0, 1000, box(-6, 225, 65, 473), box(0, 231, 59, 290)},
    {"bottom2", 'b', 2, 0, 1, 0, 0, 0, 1000, box(434, 634, 564, 705), box(440, 640, 499, 699)},
    // at rest on screen 1 a screen-2 group lies one view width to the right
    {"screen2_restOn1", 't', 7, 1.75f, 1, 2, 1, 1, 1000, box(1390, -6, 1815, 65), box(1396, 0, 1455, 59)},
    // and a screen-0 group one width to the left
    {"screen0_restOn1", 't', 7, 1.75f, 1, 0, 1, 1, 1000, box(-610, -6, -185, 65), box(-604, 0, -545, 59)},
    // sliding back from 2 to 0 at 1.6: screen 1's groups are laid out in the view
    {"screen1_slide2to0", 't', 7, 1.75f, 1, 1, 0, 1.6f, 1000, box(390, -6, 815, 65), box(396, 0, 455, 59)},
    // sliding from 0 to 2 at 0.3: the next whole screen is 1
    {"screen1_slide0to2", 't', 7, 1.75f, 1, 1, 2, 0.3f, 1000, box(390, -6, 815, 65), box(396, 0, 455, 59)},
};

class Layout : public BtnTest, public ::testing::WithParamInterface<LayoutCase>
{
};

TEST_P(Layout, GroupAndFirstButtonRectangles)
{
    const LayoutCase& c = GetParam();
    sys.width = c.width;
    screenId = c.current;
    screenId_animated = c.animated;
    BtnGrp& g = group(c.edge, c.offset, c.screen);
    g.fade = c.fade;
    for (int i = 0; i < c.count; ++i)
        button(g, QString("b%1").arg(i));
    EXPECT_EQ(g.rect(), c.group);
    EXPECT_EQ(g.btns[0]->rect(), c.first);
}

INSTANTIATE_TEST_SUITE_P(Cases, Layout, ::testing::ValuesIn(kLayoutCases),
    [](const ::testing::TestParamInfo<LayoutCase>& i) { return caseName(i.param.label); });

TEST_F(BtnTest, ButtonsOfARowStepByOnePitchAndShareTheirFrameLine)
{
    BtnGrp& g = group('t', 1.75f);
    for (int i = 0; i < 7; ++i)
        button(g, QString("b%1").arg(i));
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(g.btns[k]->index(), k);
        EXPECT_EQ(g.btns[k]->rect(), box(396 + 59 * k, 0, 455 + 59 * k, 59)) << k;
    }
    EXPECT_EQ(g.btns[0]->downDir(), QPoint(0, 1));
    EXPECT_EQ(g.btns[0]->sys(), &sys);
}

TEST_F(BtnTest, AHiddenButtonGivesItsSlotToTheNextAndTheGroupKeepsItsSize)
{
    BtnGrp& g = group('t', 1.75f);
    button(g, "Attach");
    button(g, "Remove");
    button(g, "Third");
    const QRect before = g.rect();
    flagsOf(0).visible = false;
    EXPECT_EQ(g.rect(), before);
    EXPECT_EQ(g.btns[1]->index(), 0);
    EXPECT_EQ(g.btns[0]->index(), 0); // the hidden one sits on the next shown slot
    EXPECT_EQ(g.btns[1]->rect().left(), before.left() + 6);
    EXPECT_EQ(g.btns[2]->index(), 1);
}

// The objects screen's groups of the main window: a top row from 6.75 pitches left of the middle to 6.75 right, a
// right column reaching 4.5 pitches below the middle, on views of a maximised window and of smaller ones.
struct FitCase
{
    const char* name;
    int width, height;
    int size; // the expected button side at scale 1.5 (full: 90; neighbours overlap by 2 pixels)
};

const FitCase kFitCases[] = {
    // room enough: the full size
    {"fullHD", 1920, 1000, 90},
    // a laptop's view under a window manager: the column needs 9 pitches of 720 (less the rounding slack)
    {"laptop", 1280, 720, 81},
    // narrower than the row: its 13.5 pitches decide
    {"narrow", 1024, 1000, 77},
};

class Fit : public BtnTest, public ::testing::WithParamInterface<FitCase>
{
};

TEST_P(Fit, EveryButtonLiesWholeInsideTheViewAndItsLabelOnIt)
{
    const FitCase& c = GetParam();
    UI_scale = 1.5f;
    sys.width = c.width;
    sys.height = c.height;
    const std::pair<char, float> groups[]
        = {{'t', -5.75f}, {'t', 6.25f}, {'t', 1.75f}, {'l', 0}, {'l', 3}, {'r', 0}, {'r', 3}, {'r', 4}};
    const int counts[] = {2, 1, 7, 4, 1, 2, 1, 1};
    for (int i = 0; i < int(std::size(groups)); ++i) {
        BtnGrp& g = group(groups[i].first, groups[i].second);
        for (int k = 0; k < counts[i]; ++k)
            button(g, QString("b%1_%2").arg(i).arg(k));
    }
    // A group of another screen, far off the middle, makes that screen's buttons smaller, not this screen's.
    button(group('t', 20, 1), "far");
    EXPECT_EQ(sys.buttonSize(0), c.size);
    EXPECT_LT(sys.buttonSize(1), c.size);
    const QRect view(0, 0, c.width, c.height);
    for (const BtnGrp* g : sys.grps)
        if (g->screen == 0)
            for (const Btn* b : g->btns) {
                EXPECT_TRUE(view.contains(b->rect())) << b->label.toStdString();
                EXPECT_EQ(b->rect().width(), c.size) << b->label.toStdString();
            }
}

INSTANTIATE_TEST_SUITE_P(Views, Fit, ::testing::ValuesIn(kFitCases),
    [](const ::testing::TestParamInfo<FitCase>& i) { return std::string(i.param.name); });

TEST_F(BtnTest, DownDirectionPointsIntoTheView)
{
    EXPECT_EQ(group('l', 0).downDir(), QPoint(1, 0));
    EXPECT_EQ(group('R', 0).downDir(), QPoint(-1, 0));
    EXPECT_EQ(group('t', 0).downDir(), QPoint(0, 1));
    EXPECT_EQ(group('b', 0).downDir(), QPoint(0, -1));
}

TEST_F(BtnTest, AnUnknownEdgeFailsAtTheFirstLayoutThroughTheErrorFile)
{
    fileDelete(errorFilePath());
    BtnGrp& g = group('x', 0); // accepted when built
    Btn& b = button(g, "Any");
    EXPECT_EQ(thrownText([&] { g.rect(); }), "BtnGrp.edge unknown enum");
    EXPECT_EQ(thrownText([&] { g.downDir(); }), "BtnGrp.edge unknown enum");
    EXPECT_EQ(thrownText([&] { b.rect(); }), "BtnGrp.edge unknown enum");
    EXPECT_TRUE(QString::fromUtf8(fileRead(errorFilePath())).contains("BtnGrp.edge unknown enum"));
    // A mouse pass over it fails the same way instead of guessing a place.
    EXPECT_EQ(thrownText([&] { mouse(Qt::NoButton, {10, 10}); }), "BtnGrp.edge unknown enum");
}

// Only the top and right edges have a drawing of the chosen button.
TEST_F(BtnTest, AChosenButtonOnTheLeftOrBottomEdgeCannotBeDrawn)
{
    for (char edge : {'l', 'b'}) {
        BtnGrp& g = group(edge, 0, 0, true, [] { return 0; });
        button(g, "first");
        button(g, "second");
        sys.update(0.01f);
        ASSERT_TRUE(g.btns[0]->selected);
        EXPECT_EQ(thrownText([&] { g.btns[0]->draw(); }), "Btn::draw() selected: not inmplemented on this edge")
            << edge;
    }
}

TEST_F(BtnTest, AButtonMissingFromItsGroupHasNoSlot)
{
    BtnGrp& g = group('t', 0);
    Btn& b = button(g, "Lost");
    g.btns.removeAll(&b);
    EXPECT_EQ(thrownText([&] { b.index(); }), "Fatal error: Btn::index() failed");
    delete &b;
}

TEST_F(BtnTest, ClipRectIsThePageOfTheGroupsScreen)
{
    screenId_animated = 0.5f;
    EXPECT_EQ(group('t', 0, 2).clipRect(), box(1500, 0, 2499, 699));
    EXPECT_EQ(group('t', 0, 0).clipRect(), box(-500, 0, 499, 699));
}

TEST_F(BtnTest, FillRectIsCutToThePageOfTheScreen)
{
    screenId_animated = 0.5f;
    BtnGrp& g = group('t', 0, 1); // its page: x 500..1499
    glst.font.vertexBatch.clear();
    glst.font.colorBatch.clear();
    g.fillRect(450, -20, 100, 40, 0xFF0000, 1);
    g.fillRect(0, 0, 100, 100, 0xFF0000, 1); // wholly outside: nothing
    ASSERT_EQ(glst.font.vertexBatch.size(), 16);
    const QuadBox quad = quadBox(glst.font.vertexBatch, 0);
    EXPECT_EQ(quad.left, 500);
    EXPECT_EQ(quad.top, 0);
    EXPECT_EQ(quad.right, 550); // the far edges of the last pixels
    EXPECT_EQ(quad.bottom, 20);
    glst.font.vertexBatch.clear();
    glst.font.colorBatch.clear();
}

// ---- Lookup and selection ----

TEST_F(BtnTest, LookupByLabelIgnoresCaseAndNotTheName)
{
    BtnGrp& g1 = group('l', 0);
    BtnGrp& g2 = group('r', 0);
    button(g1, "Open");
    Btn& print = button(g2, "Print");
    print.name = "Start Pellund";
    button(g2, "print"); // a later equal label loses
    EXPECT_EQ(sys.btn("print"), &print);
    EXPECT_EQ(sys.btn("PRINT"), &print);
    EXPECT_EQ(g2.btn("Print"), &print);
    EXPECT_EQ(g1.btn("Print"), nullptr);
    EXPECT_EQ(sys.btn("Start Pellund"), nullptr);
    EXPECT_EQ(sys.btn("Nothing"), nullptr);
}

TEST_F(BtnTest, SelectSetsOneFlagAndClearsForAnyOtherIndex)
{
    BtnGrp& g = group('t', 0);
    for (int i = 0; i < 3; ++i)
        button(g, QString("b%1").arg(i));
    EXPECT_TRUE(g.select(1));
    EXPECT_FALSE(g.select(1));
    EXPECT_TRUE(g.btns[1]->selected);
    EXPECT_TRUE(g.btns[2]->select());
    EXPECT_FALSE(g.btns[1]->selected);
    EXPECT_TRUE(g.select(7));
    for (Btn* b : g.btns)
        EXPECT_FALSE(b->selected);
    EXPECT_FALSE(g.select(-1));
}

TEST_F(BtnTest, AToggleFollowsAnyNonZeroValueAndItsClickPassesTheInverse)
{
    int value = -3;
    QList<int> chosen;
    BtnGrp& g = group(
        't', 6.25f, 0, true, [&] { return value; }, [&](int v) { chosen << v; });
    Btn& b = button(g, "Autodrop");
    sys.update(0.01f);
    EXPECT_TRUE(b.selected);
    b.click();
    value = 0;
    sys.update(0.01f);
    EXPECT_FALSE(b.selected);
    b.click();
    EXPECT_EQ(chosen, (QList<int> {0, 1}));
    // The select callback runs before the action.
    EXPECT_EQ(log, QStringList {"click Autodrop"} << "click Autodrop");
}

TEST_F(BtnTest, ARadioClickPassesTheListPositionCountingHiddenButtons)
{
    QList<int> chosen;
    BtnGrp& g = group(
        't', 0, 0, true, [] { return 3; },
        [&](int v) {
            chosen << v;
            log << "select";
        });
    for (int i = 0; i < 5; ++i)
        button(g, QString("b%1").arg(i));
    flagsOf(1).visible = false;
    sys.update(0.01f);
    EXPECT_TRUE(g.btns[3]->selected);
    g.btns[3]->click();
    EXPECT_EQ(chosen, QList<int> {3});
    EXPECT_EQ(log, (QStringList {"select", "click b3"}));
}

TEST_F(BtnTest, ADisabledButtonIgnoresClicks)
{
    QList<int> chosen;
    BtnGrp& g = group(
        't', 0, 0, true, [] { return 0; }, [&](int v) { chosen << v; });
    Btn& a = button(g, "a");
    Btn& b = button(g, "b");
    flagsOf(0).enabled = false;
    a.click();
    b.enabled = false;
    b.click();
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_TRUE(log.isEmpty());
    sys.enable(true);
    b.click();
    EXPECT_EQ(chosen, QList<int> {1});
}

TEST_F(BtnTest, ClearDeletesEverythingAndForgetsTheTooltipButton)
{
    BtnGrp& g = group('t', 0);
    Btn& b = button(g, "b");
    sys.sliceButtons[1] = &b;
    sys.tooltipBtn = &b;
    g.clear();
    EXPECT_TRUE(g.btns.isEmpty());
    EXPECT_EQ(sys.sliceButtons[1], nullptr);
    EXPECT_EQ(sys.tooltipBtn, nullptr);
    sys.clear();
    EXPECT_TRUE(sys.grps.isEmpty());
}

// Steps of 0.01 s until f() settles (returns true), at most 1000.
template <class F> int stepsUntil(BtnSys& sys, F f)
{
    for (int n = 1; n <= 1000; ++n) {
        sys.update(0.01f);
        if (f())
            return n;
    }
    return -1;
}

// ---- Mouse ----

// Two groups: a row of two at the top ("A", "A2") and a column of one on the right ("B").
class Mouse : public BtnTest
{
protected:
    void SetUp() override
    {
        BtnTest::SetUp();
        BtnGrp& row = group('t', 0);
        a = &button(row, "A");
        a2 = &button(row, "A2");
        b = &button(group('r', 0), "B");
    }
    QPoint centre(const Btn* btn) const { return btn->rect().center(); }
    QPoint empty() const { return {500, 350}; }

    Btn* a = nullptr;
    Btn* a2 = nullptr;
    Btn* b = nullptr;
};

TEST_F(Mouse, PressOnOneButtonAndReleaseOnAnotherClicksTheSecond)
{
    EXPECT_FALSE(mouse(Qt::NoButton, centre(a)));
    EXPECT_TRUE(a->hovered);
    EXPECT_TRUE(mouse(Qt::LeftButton, centre(a)));
    EXPECT_TRUE(a->pressed);
    EXPECT_TRUE(mouse(Qt::LeftButton, centre(b)));
    EXPECT_FALSE(a->pressed);
    EXPECT_TRUE(b->pressed);
    EXPECT_FALSE(mouse(Qt::NoButton, centre(b))); // the release itself leaves the view its mouse
    EXPECT_EQ(log, QStringList {"click B"});
}

TEST_F(Mouse, APressBegunOnEmptySpaceClicksNothingAndHidesHoverUntilReleased)
{
    EXPECT_FALSE(mouse(Qt::LeftButton, empty()));
    EXPECT_FALSE(mouse(Qt::LeftButton, centre(a)));
    EXPECT_FALSE(a->hovered);
    EXPECT_EQ(sys.highlightedBtn(), nullptr);
    EXPECT_FALSE(mouse(Qt::NoButton, centre(a)));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(a->hovered); // at once, not only at the next move
}

TEST_F(Mouse, ARightPressIsTheViewsAndHidesHoverUntilEveryButtonIsUp)
{
    mouse(Qt::NoButton, centre(a));
    EXPECT_FALSE(mouse(Qt::RightButton, centre(a)));
    EXPECT_FALSE(a->pressed);
    EXPECT_FALSE(mouse(Qt::RightButton | Qt::LeftButton, centre(a)));
    EXPECT_FALSE(a->hovered);
    EXPECT_FALSE(mouse(Qt::LeftButton, centre(a)));
    EXPECT_FALSE(a->hovered);
    EXPECT_FALSE(mouse(Qt::NoButton, centre(a)));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(a->hovered);
}

TEST_F(Mouse, APressOnADisabledButtonCountsAsElsewhere)
{
    flagsOf(0).enabled = false;
    EXPECT_FALSE(mouse(Qt::LeftButton, centre(a)));
    EXPECT_FALSE(mouse(Qt::LeftButton, centre(b)));
    mouse(Qt::NoButton, centre(b));
    EXPECT_TRUE(log.isEmpty());
}

// A button turned inactive under the pointer: by the system's switch (a job, a load) or by its own predicate
// (Redo once nothing is left to redo).
struct InactiveCase
{
    const char* name;
    bool systemSwitch;
};

class InactiveUnderThePointer : public Mouse, public ::testing::WithParamInterface<InactiveCase>
{
};

TEST_P(InactiveUnderThePointer, LetsGoOfItsHoverAndItsHintFadesWhenThePointerLeaves)
{
    a->tooltip = "Redo last undo'ed operation. (Ctrl+Y)";
    mouse(Qt::NoButton, centre(a));
    sys.update(0.01f);
    ASSERT_EQ(sys.tooltip, a->tooltip);
    if (GetParam().systemSwitch)
        sys.enable(false);
    else
        flagsOf(0).enabled = false;
    mouse(Qt::NoButton, empty());
    EXPECT_FALSE(a->hovered);
    const int steps = stepsUntil(sys, [&] { return sys.tooltip.isNull(); });
    EXPECT_TRUE(steps >= 1 && steps <= 24) << steps << " steps"; // fades out as any hint does
    // Active again, it shows hover only when the pointer comes back.
    sys.enable(true);
    flagsOf(0).enabled = true;
    mouse(Qt::NoButton, empty());
    EXPECT_FALSE(a->hovered);
    mouse(Qt::NoButton, centre(a));
    EXPECT_TRUE(a->hovered);
}

INSTANTIATE_TEST_SUITE_P(Cases, InactiveUnderThePointer,
    ::testing::Values(InactiveCase {"SystemSwitchOff", true}, InactiveCase {"OwnPredicateFalse", false}),
    [](const ::testing::TestParamInfo<InactiveCase>& i) { return std::string(i.param.name); });

TEST_F(Mouse, AHiddenButtonNeverTakesTheClickOfTheButtonInItsSlot)
{
    flagsOf(0).visible = false; // A hidden but enabled: A2 moves into slot 0
    ASSERT_EQ(a->rect(), a2->rect());
    mouse(Qt::NoButton, centre(a2));
    EXPECT_FALSE(a->hovered);
    EXPECT_TRUE(a2->hovered);
    EXPECT_EQ(sys.highlightedBtn(), a2);
    mouse(Qt::LeftButton, centre(a2));
    mouse(Qt::NoButton, centre(a2));
    EXPECT_EQ(log, QStringList {"click A2"});
}

TEST_F(Mouse, ASlidOutButtonOutsideTheViewIsNotHit)
{
    for (BtnGrp* g : sys.grps)
        g->fade = 0;
    mouse(Qt::NoButton, {a->rect().center().x(), 10});
    EXPECT_EQ(sys.highlightedBtn(), nullptr);
}

// ---- Animation ----

TEST_F(BtnTest, GroupsSlideInWithin31StepsAndThenStopReportingChange)
{
    BtnGrp& g = group('t', 0);
    button(g, "b");
    g.fade = 0;
    EXPECT_EQ(stepsUntil(sys, [&] { return g.fade == 1; }), 31);
    EXPECT_FALSE(sys.update(0.01f));
    sys.setFadeTargets(0);
    EXPECT_EQ(stepsUntil(sys, [&] { return g.fade == 0; }), 31);
    // A long frame eases no faster than 0.05 s does.
    g.fadeTarget = 1;
    sys.update(1.0f);
    EXPECT_GT(g.fade, 0.5f);
    EXPECT_LT(g.fade, 1.0f);
}

TEST_F(BtnTest, HoverShadingTakes29StepsEachWay)
{
    Btn& b = button(group('t', 0), "b");
    b.hoverFade = 0;
    EXPECT_EQ(stepsUntil(sys, [&] { return b.hoverFade == 1; }), 29);
    b.hovered = true;
    EXPECT_EQ(stepsUntil(sys, [&] { return b.hoverFade == 0; }), 29);
}

TEST_F(BtnTest, TooltipFadesInIn6StepsAndOutIn24WithItsOldText)
{
    BtnGrp& g = group('t', 0);
    Btn& one = button(g, "one");
    Btn& two = button(g, "two");
    one.tooltip = "First tip";
    two.tooltip = "Second tip";
    one.hovered = true;
    EXPECT_EQ(stepsUntil(sys, [&] { return sys.tooltipAlpha == 1; }), 6);
    EXPECT_EQ(sys.tooltip, "First tip");
    // From one button to another the text switches at once.
    one.hovered = false;
    two.hovered = true;
    EXPECT_TRUE(sys.update(0.01f));
    EXPECT_EQ(sys.tooltip, "Second tip");
    EXPECT_EQ(sys.tooltipAlpha, 1.0f);
    two.hovered = false;
    EXPECT_EQ(stepsUntil(sys,
                  [&] {
                      EXPECT_TRUE(sys.tooltipAlpha == 0 || sys.tooltip == "Second tip");
                      return sys.tooltipAlpha == 0;
                  }),
        24);
    EXPECT_TRUE(sys.tooltip.isNull());
    EXPECT_EQ(sys.tooltipBtn, nullptr);
}

// ---- Tooltips ----

TEST(TooltipTemplate, EachPlaceholderTakesTheKeysOfTheCommandItNames)
{
    const auto keys = [](const QString& command) {
        return command == "Show slicer settings" ? QString("Ctrl+L")
            : command == "Slice now!"            ? QString("Ctrl+Shift+L")
            : command == "New project"           ? QString("Ctrl+N,Ctrl+Shift+N")
                                                 : QString();
    };
    EXPECT_EQ(resolveTooltip("Create a new empty project. <<New project>>", keys),
        "Create a new empty project. (Ctrl+N,Ctrl+Shift+N)");
    EXPECT_EQ(resolveTooltip("Dual Mode: pick one. <<Dual Mode>>)", keys), "Dual Mode: pick one. )");
    EXPECT_EQ(resolveTooltip("Slice: Opens up the slice settings dialog. <<Show slicer settings>> You can start "
                             "slicing by pressing <<Slice now!>>",
                  keys),
        "Slice: Opens up the slice settings dialog. (Ctrl+L) You can start slicing by pressing (Ctrl+Shift+L)");
    EXPECT_EQ(resolveTooltip("No placeholder << here", keys), "No placeholder << here");
    EXPECT_EQ(resolveTooltip("", keys), "");
}

// The command registry supplies the keys: the shown tooltip follows the bindings in force.
TEST_F(BtnTest, UpdateTooltipsShowsTheBindingsOfTheCommandRegistry)
{
    CommandRegistry commands(theSettings);
    const auto none = [] {};
    const auto always = [] { return true; };
    commands.addCommand("New project", "New project", "Ctrl+N", none, always);
    commands.addCommand("Show slicer settings", "Show slicer settings", "Ctrl+L", none, always);
    commands.addCommand("Slice now!", "Slice now!", "Ctrl+Shift+L", none, always);
    BtnGrp& g = group('l', 0);
    Btn& newProject = button(g, "New Proj");
    newProject.name = "New project";
    newProject.tooltipTemplate = "Create a new empty project. <<New project>>";
    Btn& slice = button(g, "Slice...");
    slice.name = "Slice now!";
    slice.tooltipTemplate = "Slice: Opens up the slice settings dialog. <<Show slicer settings>> You can start "
                            "slicing by pressing <<Slice now!>>";
    Btn& plain = button(g, "Autodrop");
    plain.tooltipTemplate = "Autodrop: When enabled, objects fall.";

    sys.updateTooltips(commands);
    EXPECT_EQ(slice.tooltip,
        "Slice: Opens up the slice settings dialog. (Ctrl+L) You can start slicing by pressing (Ctrl+Shift+L)");
    EXPECT_EQ(plain.tooltip, plain.tooltipTemplate);

    ASSERT_TRUE(commands.setKeys("New project", "Ctrl+N, Ctrl+Shift+N"));
    ASSERT_EQ(keyListDisplayText(commands.rows()[commands.rowOf("New project")].keys), "Ctrl+N; Ctrl+Shift+N");
    sys.updateTooltips(commands);
    EXPECT_EQ(newProject.tooltip, "Create a new empty project. (Ctrl+N,Ctrl+Shift+N)");
    commands.setKeys("New project", "");
    sys.updateTooltips(commands);
    EXPECT_EQ(newProject.tooltip, "Create a new empty project. ");
}

} // namespace
