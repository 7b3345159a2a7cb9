/*
 * Runs the GUI helpers against real Qt objects and compares what they leave behind: palette and
 * style, wrapped message text, window flags, pop-up positions, posted events and animation steps.
 * Message boxes are met in two ways: one is shown for real and closed by a timer, the others go to
 * a runner installed with setMessageBoxRunner that answers in the user's place. Style, palette,
 * font and runner belong to the whole process, so a test that changes them has to put them back
 * before it ends.
 */
#include "common/guihelpers.h"
#include "tests/testutil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Catches the mouse events posted to it.
class EventCatcher : public QWidget
{
public:
    QList<QMouseEvent> released;

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Qt destroys a posted event after delivery, so a copy built from its fields is kept
        // rather than the pointer.
        released.append(QMouseEvent(e->type(), e->localPos(), e->button(), e->buttons(), e->modifiers()));
    }
};

} // namespace

TEST(DarkTheme, StyleFontPaletteAndToolTips)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    // Read before setDarkTheme replaces the style; the object name is the key handed to
    // QStyleFactory::create at the end.
    const QString styleBefore = app->style()->objectName();
    const QPalette paletteBefore = QApplication::palette();
    const QFont fontBefore = QApplication::font();

    setDarkTheme(*app);
    EXPECT_EQ(app->styleSheet(), "QToolTip { color: #000000; background-color: #ffffcd; border: 1px solid black; }");
    EXPECT_EQ(QApplication::font().family(), "Arial");
    EXPECT_EQ(QApplication::font().pointSize(), 12);
    EXPECT_EQ(QApplication::font().weight(), 12);

    struct Case
    {
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
        QColor colour;
    } cases[] = {
        {QPalette::Active, QPalette::Window, QColor(53, 53, 53)}, {QPalette::Inactive, QPalette::WindowText, Qt::white},
        {QPalette::Active, QPalette::Base, QColor(25, 25, 25)}, {QPalette::Active, QPalette::ToolTipBase, Qt::white},
        {QPalette::Active, QPalette::BrightText, Qt::red}, {QPalette::Active, QPalette::Link, QColor(42, 130, 218)},
        {QPalette::Active, QPalette::HighlightedText, Qt::black},
        {QPalette::Disabled, QPalette::Text, QColor(128, 128, 128)},
        {QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128)},
        {QPalette::Disabled, QPalette::Base, QColor(25, 25, 25)}, // set for every group
    };
    const QPalette p = QApplication::palette();
    for (const Case& c : cases)
        EXPECT_EQ(p.color(c.group, c.role), c.colour) << int(c.group) << "/" << int(c.role);

    app->setStyleSheet(QString()); // uncovers the style under the style-sheet layer
    EXPECT_STREQ(app->style()->metaObject()->className(), "QFusionStyle");
    // Style first, palette after it: installing a style can bring in its own palette, which would
    // overwrite a restored one. Later tests share this application object.
    app->setStyle(QStyleFactory::create(styleBefore));
    QApplication::setPalette(paletteBefore);
    QApplication::setFont(fontBefore);
}

// A long word of a message box gets zero-width spaces ("|" here) after its separators and every 24 characters
// without one; everything else stays as it was.
struct BreakCase
{
    const char* name;
    const char* text;
    const char* expected;
};

class BreakableText : public ::testing::TestWithParam<BreakCase>
{
};

TEST_P(BreakableText, LetsLongWordsWrap)
{
    const QString zwsp(QChar(0x200B));
    const QString out = breakableText(QString::fromUtf8(GetParam().text));
    EXPECT_EQ(QString(out).replace(zwsp, "|").toStdString(), GetParam().expected);
    // A literal "|" in a text would look like a break in the check above, so taking the breaks out
    // again must also give back the input exactly.
    EXPECT_EQ(QString(out).remove(zwsp).toStdString(), GetParam().text) << "only breaks are added";
}

// Only words longer than 24 characters are touched: the path has 28 and is split, while the short
// "a.zvp:" keeps its dot unbroken. The 52 letters fall into 24 + 24 + 4. In the underscore case
// the count starts anew after "_", so the 30 b's fall into 24 + 6 although the word is 41 long.
const BreakCase kBreakCases[] = {
    {"short_words_untouched", "Could not save a.zvp: disk full", "Could not save a.zvp: disk full"},
    {"word_of_24_untouched", "abcdefghijklmnopqrstuvwx", "abcdefghijklmnopqrstuvwx"},
    {"path_breaks_after_slashes", "Cannot open /home/user/projects/cube.zvp now",
        "Cannot open /|home/|user/|projects/|cube.|zvp now"},
    {"run_without_separator_every_24", "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ",
        "abcdefghijklmnopqrstuvwx|yzABCDEFGHIJKLMNOPQRSTUV|WXYZ"},
    {"count_restarts_at_separator", "aaaaaaaaaa_bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
        "aaaaaaaaaa_|bbbbbbbbbbbbbbbbbbbbbbbb|bbbbbb"},
    {"no_break_at_word_end", "C:\\Users\\someone\\Documents\\", "C:|\\|Users\\|someone\\|Documents\\"},
    {"lines_and_tabs_kept", "a\n\tbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.stl\n",
        "a\n\tbbbbbbbbbbbbbbbbbbbbbbbb|bbbbbbbbbbbbbbb.|stl\n"},
    {"rich_text_untouched", "<b>/home/user/projects/a_very_long_name.zvp</b>",
        "<b>/home/user/projects/a_very_long_name.zvp</b>"},
    {"empty", "", ""},
};

// The case names become part of the test names, so they must be unique and hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, BreakableText, ::testing::ValuesIn(kBreakCases),
    [](const auto& info) { return std::string(info.param.name); });

// Shown for real: the long word of the text wraps (the box stays as narrow as the toolkit makes it); a box without
// a parent, run while no window of the program is active, is left where the toolkit puts it: centred on its screen.
TEST(MessageBoxes, ShownWithoutAWindowCentredOnTheScreenItsLongWordsWrapped)
{
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    const QString path = "/tmp/" + QString(300, 'x') + ".zvp";
    QMessageBox box(QMessageBox::Critical, "Zyvane", "Cannot open " + path, QMessageBox::Ok);
    QRect shown;
    QString text;
    // Armed before runMessageBox because that call blocks until the box closes. After 200 ms the
    // box is on screen, so its geometry is the real one; it has to be read before reject() ends
    // the wait. With the box as context, the timer cannot fire after the box is destroyed.
    QTimer::singleShot(200, &box, [&] {
        shown = box.frameGeometry();
        text = box.text();
        box.reject();
    });
    runMessageBox(box);
    const QRect area = box.screen()->availableGeometry();
    // Two pixels of slack, across and down together, absorb the integer rounding of the two
    // centres when a width or height is even.
    EXPECT_LE((shown.center() - area.center()).manhattanLength(), 2)
        << shown.x() << "," << shown.y() << " " << shown.width() << " x " << shown.height();
    EXPECT_LE(shown.width(), area.width());
    EXPECT_EQ(text.remove(QChar(0x200B)), "Cannot open " + path);
}

TEST(MessageBoxes, TitleIconAndButtonThroughTheRunner)
{
    struct Seen
    {
        QMessageBox::Icon icon;
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons;
    };
    QList<Seen> seen;
    // The runner stands in for the modal wait: it notes what the helper prepared and returns the
    // Ok button as if it had been clicked. Values are copied because the box is only lent for the
    // call.
    setMessageBoxRunner([&](QMessageBox& box) -> QAbstractButton* {
        seen.append({box.icon(), box.windowTitle(), box.text(), box.standardButtons()});
        return box.button(QMessageBox::Ok);
    });
    showErrorMessage("e");
    showMessage("i");
    showWarningMessage("w");
    // The runner holds a reference to the local list, so it must be dropped before the test
    // returns.
    setMessageBoxRunner({});
    // Asserted, not expected, since the loop below indexes three entries.
    ASSERT_EQ(seen.size(), 3);
    const QMessageBox::Icon icons[] = {QMessageBox::Critical, QMessageBox::Information, QMessageBox::Warning};
    const char* texts[] = {"e", "i", "w"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(seen[i].icon, icons[i]);
        EXPECT_EQ(seen[i].title, "Zyvane");
        EXPECT_EQ(seen[i].text, texts[i]);
        EXPECT_EQ(seen[i].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
}

TEST(Windows, AlwaysOnTop)
{
    QWidget popup(nullptr, Qt::Popup);
    const Qt::WindowFlags popupFlags = popup.windowFlags();
    setAlwaysOnTop(&popup, true);
    EXPECT_EQ(popup.windowFlags(), popupFlags) << "pop-ups are left alone";

    QWidget hidden;
    setAlwaysOnTop(&hidden, true);
    EXPECT_TRUE(getAlwaysOnTop(&hidden));
    EXPECT_FALSE(hidden.isVisible());
    setAlwaysOnTop(&hidden, false);
    EXPECT_FALSE(getAlwaysOnTop(&hidden));
#ifdef ZV_HOST
    // With ZV_HOST defined, switching "on top" off sends the window to the bottom instead of back
    // to the normal layer.
    EXPECT_TRUE(hidden.windowFlags().testFlag(Qt::WindowStaysOnBottomHint));
#else
    EXPECT_FALSE(hidden.windowFlags().testFlag(Qt::WindowStaysOnBottomHint));
#endif
    // Switching it on again must also clear the bottom hint, as the two hints contradict each
    // other.
    setAlwaysOnTop(&hidden, true);
    EXPECT_FALSE(hidden.windowFlags().testFlag(Qt::WindowStaysOnBottomHint));

    // Qt hides a visible window when its flags change, so the helper has to show it again; the
    // hidden window above must stay hidden.
    QWidget shown;
    shown.show();
    setAlwaysOnTop(&shown, true);
    EXPECT_TRUE(shown.isVisible()) << "a visible window is shown again";
}

TEST(Windows, FindWidgetSearchesTopLevelsOnly)
{
    QWidget top;
    top.setObjectName("FrmFindMe");
    auto* child = new QWidget(&top);
    child->setObjectName("onlyAChild");
    EXPECT_EQ(findWidget("FrmFindMe"), &top);
    EXPECT_EQ(findWidget("onlyAChild"), nullptr);
    EXPECT_EQ(findWidget("frmfindme"), nullptr);
}

TEST(Windows, AlignPopupBelowOrAboveTheAnchor)
{
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case
    {
        const char* label;
        QPoint anchorPos;
        // In the second case the anchor's top is 40 above the bottom edge and it is 30 high, which
        // leaves no room for a pop-up of 150. Starting at the anchor's left edge, 200 pixels would
        // also run past the right edge, 120 away, so x moves by 100 - 200 = -100.
        QPoint expected; // pop-up top-left
    } cases[] = {
        {"room below", avail.topLeft() + QPoint(10, 10), avail.topLeft() + QPoint(10, 10 + 30)},
        // near the bottom-right corner: above the anchor, right edges lined up (anchor 100 wide, pop-up 200)
        {"bottom right", avail.bottomRight() - QPoint(120, 40),
            avail.bottomRight() - QPoint(120, 40) + QPoint(100 - 200, -150)},
    };
    for (const Case& c : cases) {
        QWidget anchor;
        anchor.setGeometry(QRect(c.anchorPos, QSize(100, 30)));
        anchor.show();
        QWidget popup;
        // The pop-up is not shown before the call, so this size is what the placement has to work
        // with, and it must survive it.
        popup.resize(200, 150);
        alignPopup(&popup, &anchor);
        EXPECT_EQ(popup.geometry().topLeft(), c.expected) << c.label;
        EXPECT_EQ(popup.size(), QSize(200, 150)) << c.label;
    }
}

TEST(Windows, PostMouseUpIsQueued)
{
    EventCatcher w;
    postMouseUp(&w);
    EXPECT_TRUE(w.released.isEmpty()) << "posted, not sent";
    // Delivers the queued release; until the event loop turns, the widget has seen nothing.
    QCoreApplication::processEvents();
    ASSERT_EQ(w.released.size(), 1);
    const QMouseEvent& e = w.released[0];
    EXPECT_EQ(e.type(), QEvent::MouseButtonRelease);
    EXPECT_EQ(e.localPos(), QPointF(0, 0));
    EXPECT_EQ(e.button(), Qt::LeftButton);
    // At a release, buttons() lists those still held down, so the left button shows up in button()
    // only.
    EXPECT_EQ(e.buttons(), Qt::NoButton);
    EXPECT_EQ(e.modifiers(), Qt::NoModifier);
}

TEST(Animation, EasingFactor)
{
    EXPECT_EQ(animationT(0, 0.2f, 0.25f), 0.0f);
    // After a thirtieth of a second 0.2 of the way is left, hence 1 - 0.2 = 0.8. From the third
    // argument on, 0.25 s, the result is exactly 1, so an animation really ends.
    EXPECT_NEAR(animationT(1.0f / 30, 0.2f, 0.25f), 0.8f, 1e-6);
    EXPECT_EQ(animationT(0.25f, 0.2f, 0.25f), 1.0f);
    EXPECT_EQ(animationT(0.3f, 0.2f, 0.25f), 1.0f);
}

TEST(Animation, FollowAndFollowRGB)
{
    // From 0, half of the way to 10 is 5. From 9.9 half a step gives 9.95, closer than the
    // tolerance 0.1, so the value lands on 10 and still counts as changed. Already at the target,
    // nothing changes and the result is false.
    struct FollowCase
    {
        float value;
        float expected;
        bool changed;
    } follows[] = {{0, 5, true}, {9.9f, 10, true}, {10, 10, false}};
    for (const FollowCase& c : follows) {
        float v = c.value;
        EXPECT_EQ(follow(v, 10, 0.5f, 0.1f), c.changed) << c.value;
        EXPECT_FLOAT_EQ(v, c.expected) << c.value;
    }

    // Here the result means "still moving", unlike follow(): a step that snaps to the target
    // returns false although the colour changed. At factor 0.5 a channel gets 255 * 127 / 256 =
    // 126 = 0x7E, far from 255. In the last case the low channel gets 4 of 10, a gap of 6, within
    // the 18 passed, so the whole target is taken.
    struct RgbCase
    {
        int colour;
        int target;
        float factor;
        int expected;
        bool moving;
    } rgbs[] = {
        {0x000000, 0xFFFFFF, 1.0f, 0xFFFFFF, false}, // each channel reaches 254: snapped
        {0x000000, 0xFFFFFF, 0.5f, 0x7E7E7E, true}, // w = 127
        {0x102030, 0x102030, 0.5f, 0x102030, false},
        {0x000000, 0x7F00000A, 0.5f, 0x7F00000A, false}, // the snap keeps the target's top byte
    };
    for (const RgbCase& c : rgbs) {
        int colour = c.colour;
        EXPECT_EQ(followRGB(colour, c.target, c.factor, 18), c.moving) << std::hex << c.colour;
        EXPECT_EQ(colour, c.expected) << std::hex << c.colour;
    }
}

TEST(Animation, Conversions)
{
    // Red sits in the lowest byte and alpha in the highest: 1, 2, 3 with full alpha reads
    // 0xFF030201. The cast keeps the comparison unsigned, as the top bit is set.
    EXPECT_EQ(quint32(toInt(QColor(1, 2, 3))), 0xFF030201u);
    EXPECT_EQ(toInt(QColor(0, 0, 0, 0)), 0);
    EXPECT_NEAR(calcSteepnessNormalY(0), 0.0f, 1e-6);
    EXPECT_NEAR(calcSteepnessNormalY(90), -1.0f, 1e-6);
    // The value is minus the sine of the angle; for 60 degrees that equals -cos(30) = -0.866.
    EXPECT_NEAR(calcSteepnessNormalY(60), -float(std::cos(30 * M_PI / 180)), 1e-6);
}
