#pragma once
// Does a window fit its screen and show its texts whole? Shared by the window tests of both programs, at any
// screen size and in any language:
//   windowfit::outsideScreen(window)  an empty text when the window's frame lies inside the available area of
//                                      its screen, else what sticks out;
//   windowfit::cutTexts(window)        every visible label, button, check box, radio button and line-edit
//                                      placeholder narrower (or, wrapped, lower) than its text by the font
//                                      metrics of its own font, and every scroll area without a sideways
//                                      scroll bar whose content is wider than its view, on every page of
//                                      every tab widget, every group-box title its box clips, every
//                                      label, button, check box and group box that reaches past its
//                                      window or past a parent that clips it, and the window itself when
//                                      it is smaller than its layout's minimum;
//   windowfit::runOnScreen(...)        runs a child role of the test program on an X server of its own with
//                                      the given screen size (scripts/xvfb.sh), so each case picks its screen,
//                                      and in the tests' own font (kTestFont), whatever the machine has;
//   windowfit::Table<kWindows>         a parameterised suite base over a table of windows (each with a name)
//                                      and the screens of kScreens, each case run by runOnScreen;
//   windowfit::expectFits(...)         the checks a child runs on the window it opened, with its picture saved;
//   windowfit::SecondScreen<kWindows>  a parameterised suite base over a table of windows, each case run on two
//                                      screens side by side: a laptop screen and a full-HD one right of it;
//   windowfit::moveToScreen(...), windowfit::expectOnScreen(...)  what such a child does: the main window moved
//                                      onto the second screen, then the opened window checked to lie inside it.

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

namespace windowfit {

// A text as drawn: mnemonic ampersands gone ("&&" stays one "&").
inline QString shownText(const QString& text)
{
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

// Width of the widest line of a plain text.
inline int textWidth(const QFontMetrics& fm, const QString& text)
{
    int w = 0;
    for (const QString& line : text.split('\n'))
        w = std::max(w, fm.horizontalAdvance(line));
    return w;
}

inline QString describe(const QWidget* w, const QString& text, const QSize& has, const QSize& needs)
{
    return QString("%1 %2 \"%3\": %4 x %5 shown, %6 x %7 needed")
        .arg(w->metaObject()->className(), w->objectName(), text.left(60))
        .arg(has.width())
        .arg(has.height())
        .arg(needs.width())
        .arg(needs.height());
}

// The label's text against the room inside its frame, margin and indent.
inline QString cutLabel(const QLabel* label)
{
    const QString text = label->text();
    if (text.isEmpty() || (label->pixmap() && !label->pixmap()->isNull()))
        return {};
    const int margin = label->margin() + std::max(0, label->indent());
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    const bool rich = label->textFormat() == Qt::RichText
        || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    QSize needs;
    if (rich) {
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        doc.setDocumentMargin(0);
        doc.setHtml(text);
        if (label->wordWrap())
            doc.setTextWidth(room.width());
        needs = QSize(label->wordWrap() ? room.width() : int(std::ceil(doc.idealWidth())),
            int(std::ceil(doc.size().height())));
    } else {
        const QFontMetrics fm(label->font());
        const QString shown = label->buddy() ? shownText(text) : text;
        needs = label->wordWrap()
            ? fm.boundingRect(QRect(0, 0, room.width(), 1 << 20), Qt::TextWordWrap, shown).size()
            : QSize(textWidth(fm, shown), fm.lineSpacing() * int(shown.count('\n')) + fm.ascent());
    }
    // A text is cut when it is wider than the label; a wrapped or multi-line one also when it needs more lines
    // than the label is high (a single line may lose its leading to a tight row without losing ink).
    const bool lines = label->wordWrap() || rich || text.contains('\n');
    if (needs.width() > room.width() || (lines && needs.height() > room.height()))
        return describe(label, text, room.size(), needs);
    return {};
}

// The button's text (and icon) against its style's contents rectangle.
inline QString cutButton(const QAbstractButton* button)
{
    const QString text = shownText(button->text());
    if (text.isEmpty())
        return {};
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    int iconRoom = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    if (qobject_cast<const QCheckBox*>(button)) {
        element = QStyle::SE_CheckBoxContents;
        iconRoom = 0; // the contents rectangle already leaves out the indicator and the icon's place
    } else if (qobject_cast<const QRadioButton*>(button)) {
        element = QStyle::SE_RadioButtonContents;
        iconRoom = 0;
    } else if (!qobject_cast<const QPushButton*>(button)) {
        // Tool buttons and other kinds: their own size hint is the measure.
        if (button->width() < button->sizeHint().width())
            return describe(button, text, button->size(), button->sizeHint());
        return {};
    }
    const QRect room = button->style()->subElementRect(element, &option, button);
    const QFontMetrics fm(button->font());
    // Height counts for texts of several lines only: a single line may overlap the contents rectangle by its
    // leading without losing a pixel of ink.
    const int lines = int(text.count('\n') + 1);
    const QSize needs(textWidth(fm, text) + iconRoom, fm.lineSpacing() * (lines - 1) + fm.ascent());
    if (needs.width() > room.width() || (lines > 1 && needs.height() > room.height()))
        return describe(button, text, room.size(), needs);
    return {};
}

// An empty line edit's placeholder against its text rectangle (the field elides a placeholder that is too long).
inline QString cutPlaceholder(const QLineEdit* edit)
{
    if (!edit->text().isEmpty() || edit->placeholderText().isEmpty())
        return {};
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->contentsRect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    const QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QFontMetrics fm(edit->font());
    // The field keeps a margin of 2 pixels on each side of its text.
    const int needs = fm.horizontalAdvance(edit->placeholderText()) + 4;
    if (needs > room.width())
        return describe(edit, edit->placeholderText(), room.size(), QSize(needs, fm.height()));
    return {};
}

// The group box's title against the room its box leaves it: the style starts the title after its margin (and
// check box), so a box narrower than that start plus the text's width clips the title at its right edge.
// (The style clips the title to its own rectangle too, a few pixels narrower than some texts in any box; no
// layout mends that.)
inline QString cutTitle(const QGroupBox* box)
{
    const QString text = shownText(box->title());
    if (text.isEmpty())
        return {};
    // As the box describes itself to its style.
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.textAlignment = box->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box->isFlat())
        option.features |= QStyleOptionFrame::Flat;
    if (box->isCheckable()) {
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
        option.state |= box->isChecked() ? QStyle::State_On : QStyle::State_Off;
    }
    const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    const QFontMetrics fm(box->font());
    const QSize room(box->width() - std::max(0, label.left()), label.height());
    const QSize needs(fm.horizontalAdvance(text), fm.ascent());
    if (label.left() < 0 || room.width() < needs.width())
        return describe(box, text, room, needs);
    return {};
}

// A widget reaching past its window, or past a parent that clips it: the part beyond is not drawn, however wide
// its own widget. The content of a scroll area may be larger than its view (it scrolls), so that one step is not
// checked.
inline QString outsideWindow(const QWidget* w)
{
    QRect r = w->geometry();
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(p->parentWidget());
        const bool scrolls = area && area->viewport() == p;
        if (!scrolls && !p->rect().contains(r)) {
            const QWidget* window = w->window();
            const QRect inWindow(w->mapTo(window, QPoint(0, 0)), w->size());
            return QString("%1 %2 at %3,%4 %5 x %6 in window %7 x %8 reaches past %9 %10 (%11 x %12)")
                .arg(w->metaObject()->className(), w->objectName())
                .arg(inWindow.x())
                .arg(inWindow.y())
                .arg(inWindow.width())
                .arg(inWindow.height())
                .arg(window->width())
                .arg(window->height())
                .arg(p->metaObject()->className(), p->objectName())
                .arg(p->width())
                .arg(p->height());
        }
        if (p->isWindow())
            break;
        r = scrolls ? p->geometry() : r.translated(p->pos());
    }
    return {};
}

// A scroll area that never scrolls sideways cuts off the right side of a content wider than its view: every text
// there is lost, however wide its own widget.
inline QString cutContent(const QScrollArea* area)
{
    const QWidget* content = area->widget();
    if (area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff || !content
        || content->width() <= area->viewport()->width())
        return {};
    return QString("%1 %2: content %3 wide in a view of %4")
        .arg(area->metaObject()->className(), area->objectName())
        .arg(content->width())
        .arg(area->viewport()->width());
}

inline void addCut(QStringList& out, const QString& cut)
{
    if (!cut.isEmpty() && !out.contains(cut))
        out << cut;
}

inline void collectCuts(const QWidget* root, QStringList& out)
{
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->width() <= 0 || w->height() <= 0)
            continue;
        QString cut;
        if (const auto* area = qobject_cast<const QScrollArea*>(w))
            cut = cutContent(area);
        else if (const auto* label = qobject_cast<const QLabel*>(w))
            cut = cutLabel(label);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            cut = cutButton(button);
        else if (const auto* edit = qobject_cast<const QLineEdit*>(w))
            cut = cutPlaceholder(edit);
        else if (const auto* box = qobject_cast<const QGroupBox*>(w))
            cut = cutTitle(box);
        addCut(out, cut);
        if (qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w)
            || qobject_cast<const QGroupBox*>(w))
            addCut(out, outsideWindow(w));
    }
}

// A window smaller than its layout's minimum squeezes its rows and columns below their texts' room, or pushes
// them out over its edge.
inline QString squeezed(const QWidget* window)
{
    if (!window->layout())
        return {};
    const QSize needs = window->layout()->totalMinimumSize();
    if (window->width() >= needs.width() && window->height() >= needs.height())
        return {};
    return describe(window, window->windowTitle(), window->size(), needs);
}

// Every cut text of the window, page by page of its tab widgets; each tab widget ends on the page it showed.
inline QStringList cutTexts(QWidget* window)
{
    QStringList out;
    QCoreApplication::processEvents();
    addCut(out, squeezed(window));
    collectCuts(window, out);
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (!tabs->isVisible())
            continue;
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            // A page shown for the first time may widen its window; that takes a few rounds of layout.
            QTest::qWait(50);
            collectCuts(tabs->widget(i), out);
            addCut(out, squeezed(window));
        }
        tabs->setCurrentIndex(shown);
    }
    return out;
}

// Empty when the window's frame lies inside the available area of the screen that shows it.
inline QString outsideScreen(const QWidget* window)
{
    const QScreen* screen = window->windowHandle() ? window->windowHandle()->screen() : window->screen();
    const QRect area = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    if (area.contains(frame))
        return {};
    return QString("%1 frame %2,%3 %4 x %5 lies outside the screen area %6,%7 %8 x %9")
        .arg(window->objectName())
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height())
        .arg(area.x())
        .arg(area.y())
        .arg(area.width())
        .arg(area.height());
}

// The face the window tests measure texts in. The program asks for Arial; what that gives depends on the fonts a
// machine has (DejaVu Sans, much wider, where only the base fonts are; Liberation Sans, Arimo or Nimbus Sans
// where more is installed), so the children see only the fonts of two packages the setup installs
// (scripts/setup-deps.sh) and every family but a fixed-pitch one resolves to Nimbus Sans, Arial's metric twin,
// which measures as Arial does on the program's own platform. DejaVu stays for glyphs Nimbus lacks.
inline const char* const kTestFont = "Nimbus Sans";

// The font configuration of the window tests' children, written into the test program's home folder; its
// path.
inline QString testFontConfig()
{
    const QString path = QDir::home().filePath("windowtest-fonts.conf");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QString(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/opentype/urw-base35</dir>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <cachedir>%1</cachedir>
  <match target="pattern">
    <test name="family" qual="any"><string>monospace</string></test>
    <edit name="family" mode="prepend" binding="strong"><string>Nimbus Mono PS</string></edit>
  </match>
  <match target="pattern">
    <test name="family" qual="all" compare="not_eq"><string>monospace</string></test>
    <edit name="family" mode="prepend" binding="strong"><string>%2</string></edit>
  </match>
</fontconfig>
)")
                       .arg(QDir::home().filePath("windowtest-fontcache"), kTestFont)
                       .toUtf8());
    return path;
}

// Runs the test program's case "ChildRole.DISABLED_<role>" on an X server of its own with one screen of the
// given size (the server's whole screen is the available area: there is no desktop panel); extra environment
// entries as "NAME=value". The child measures in the tests' own fonts (kTestFont), whatever font configuration
// the entries or the machine give (the test program's start keeps the desktop's theme, style and scale out).
// True when the child's case passed; its output goes to *output.
inline bool runOnScreen(const QString& role, QSize screen, const QStringList& env = {}, QString* output = nullptr)
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("ZV_XVFB_SCREEN", QString("%1x%2x24").arg(screen.width()).arg(screen.height()));
    e.insert("QT_QPA_PLATFORM", "xcb");
    for (const QString& kv : env) {
        const int eq = kv.indexOf('=');
        e.insert(kv.left(eq), kv.mid(eq + 1));
    }
    e.insert("FONTCONFIG_FILE", testFontConfig());
    p.setProcessEnvironment(e);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("bash", {ZV_XVFB_SCRIPT, QCoreApplication::applicationFilePath(), "--gtest_also_run_disabled_tests",
                        "--gtest_filter=ChildRole.DISABLED_" + role});
    const bool finished = p.waitForFinished(120000);
    const QString out = QString::fromUtf8(p.readAll());
    if (output)
        *output = out;
    return finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The environment entry of cases run under a window manager.
inline const char* const kWindowManager = "ZV_XVFB_WM=openbox";

// A laptop screen and a full-HD one.
inline const QSize kScreens[] = {{1366, 768}, {1920, 1080}};

// A case: the readable case name ("<window>_<width>x<height>"), the index of the window in the table and the
// screen size.
struct Case
{
    std::string name;
    int window = 0;
    QSize screen;
};

inline void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The suite base over a table of windows: Windows() are the cases, every window on every screen, Name the readable
// case name, run(role) runs the case's child role on the case's screen.
template <const auto& windows> class Table : public ::testing::TestWithParam<Case>
{
public:
    static auto Windows()
    {
        std::vector<Case> cases;
        for (int i = 0; i < int(std::size(windows)); ++i)
            for (const QSize& s : kScreens)
                cases.push_back(
                    {std::string(windows[i].name) + "_" + std::to_string(s.width()) + "x" + std::to_string(s.height()),
                        i, s});
        return ::testing::ValuesIn(cases);
    }
    static std::string Name(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

protected:
    // In the child the case's window index is in ZV_FIT_WINDOW; env holds more "NAME=value" entries for the
    // child's X server and program.
    void run(const QString& role, const QStringList& env = {})
    {
        QString output;
        const bool passed = runOnScreen(
            role, GetParam().screen, QStringList {QString("ZV_FIT_WINDOW=%1").arg(GetParam().window)} + env, &output);
        EXPECT_TRUE(passed) << output.toStdString();
    }
};

// The window of the child's case: saved as <test-screens>/<suite>.<name>-<width>x<height>.png, then checked.
inline void expectFits(QWidget* window, const QString& suite, const QString& name)
{
    const QSize screen = window->screen()->size();
    QDir().mkpath(TEST_SCREENS_DIR);
    window->grab().save(
        QString("%1/%2.%3-%4x%5.png").arg(TEST_SCREENS_DIR, suite, name).arg(screen.width()).arg(screen.height()));
    EXPECT_EQ(outsideScreen(window).toStdString(), "");
    EXPECT_EQ(cutTexts(window).join('\n').toStdString(), "");
}

// The first screen and the second, full-HD one of the two-screen cases.
inline const QSize kFirstOfTwo(1366, 768);
inline const char* const kSecondOfTwo = "ZV_XVFB_SECOND_SCREEN=1920x1080";

// The suite base over a table of windows opened from a main window on the second screen: Windows() are the window
// indexes, Name the window's name, run(role) runs the case's child role (the index in ZV_FIT_WINDOW).
template <const auto& windows> class SecondScreen : public ::testing::TestWithParam<int>
{
public:
    static auto Windows() { return ::testing::Range(0, int(std::size(windows))); }
    static std::string Name(const ::testing::TestParamInfo<int>& info) { return windows[info.param].name; }

protected:
    void run(const QString& role)
    {
        QString output;
        const bool passed
            = runOnScreen(role, kFirstOfTwo, {kSecondOfTwo, QString("ZV_FIT_WINDOW=%1").arg(GetParam())}, &output);
        EXPECT_TRUE(passed) << output.toStdString();
    }
};

// Moves the shown window onto the screen, as a user drags it there, and makes it the active window, as the
// window a user works in is. False when the toolkit does not see it there.
inline bool moveToScreen(QWidget& window, QScreen& screen)
{
    window.move(screen.availableGeometry().topLeft() + QPoint(40, 40));
    window.activateWindow();
    return QTest::qWaitFor([&] { return window.screen() == &screen; }) && QTest::qWaitForWindowActive(&window);
}

// The child's opened window: saved as <test-screens>/<suite>.<name>.png, then its frame checked to lie inside the
// available area of the screen.
inline void expectOnScreen(QWidget* window, const QScreen* screen, const QString& suite, const QString& name)
{
    QDir().mkpath(TEST_SCREENS_DIR);
    window->grab().save(QString("%1/%2.%3.png").arg(TEST_SCREENS_DIR, suite, name));
    const QRect area = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << name.toStdString() << " frame " << frame.x() << "," << frame.y() << " "
                                      << frame.width() << " x " << frame.height() << " outside the screen area "
                                      << area.x() << "," << area.y() << " " << area.width() << " x " << area.height();
}

} // namespace windowfit
