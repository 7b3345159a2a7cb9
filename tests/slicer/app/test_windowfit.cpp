// Every window and dialog of the slicer on a laptop screen and a full-HD one: its frame lies inside the screen
// and no label, button or check box is narrower than its text. Each case runs in a child process on an X server
// of the case's screen size; the dialogs and message boxes are opened the way the window opens them (the expert
// dialog also checked to use the height of its screen), and the child saves each as
// <test-screens>/WindowFit.<window>-<size>.png. The main window and the dialogs with the most words are checked
// again in German and Russian (WindowFit.<window>_<language>-<size>.png), and so is the option panel of every
// edit mode (EditPanelFit.<mode>_<language>-<size>.png). With the main window on the second of two screens, its
// dialogs and message boxes open inside that screen (SecondScreen.<window>.png). Under a window manager, as on
// a desktop, the main window (on each of its three screens, every on-screen button whole inside the view with its
// caption inside the button) and the expert dialog lie inside the screen by their frames, in the three languages
// (ManagedWindowFit.<window>-<size>.png). The children measure in the tests' own font and look, whatever the
// desktop they run on has installed or set.
#include "common/guihelpers.h"
#include "common/zvsettings.h"
#include "slicer/app/FrmMain.h"
#include "slicer/app/Translator.h"
#include "slicer/commands/BtnSys.h"
#include "slicer/devtools/ZVDebug.h"
#include "slicer/options/UnitSelectorDialog.h"
#include "slicer/previews/ZVPreviewEditor.h"
#include "slicer/previews/ZVTextEditorDialog.h"
#include "slicer/render/GLState.h"
#include "slicer/viewer/GlViewer.h"
#include "tests/slicer/app/windowtest.h"
#include "tests/windowfit.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// Opens the case's window over the main window and runs `check` on it while it is up; a modal dialog is
// closed after the check.
using Open = std::function<void(FrmMain& main, const std::function<void(QWidget*)>& check)>;

// Runs a modal dialog through `exec`; once it is up and has placed itself, checks it and closes it.
void whileModal(const std::function<void()>& exec, const std::function<void(QWidget*)>& check)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, check] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        QTest::qWait(300); // the expert dialog sizes itself in two steps, 100 ms apart
        check(dialog);
        dialog->reject();
    });
    poll->start(50);
    exec();
}

// The option panels slide for some ticks after the window opens or the edit mode changes: until only the
// current one shows, on the bottom edge.
void waitForPanels(FrmMain& m)
{
    const int mode = m.view()->editMode;
    const bool atRest = QTest::qWaitFor(
        [&] {
            for (int i = emSelect; i <= emGCode; ++i)
                if (i != mode && m.editPanel(i)->isVisible())
                    return false;
            const QWidget* panel = m.editPanel(mode);
            return panel->isVisible() && panel->geometry().bottom() == panel->parentWidget()->height() - 1;
        },
        5000);
    EXPECT_TRUE(atRest) << "the panels still slide";
}

void whileShown(QWidget& window, const std::function<void(QWidget*)>& check)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(100);
    check(&window);
}

struct WindowCase
{
    const char* name;
    Open open;
    const char* language = nullptr; // the stored language id the child starts with; none: English
};

void openMain(FrmMain& m, const std::function<void(QWidget*)>& check) { check(&m); }
// The expert dialog at its first opening (no stored size) uses the room of its screen: a basic page that does not
// show whole scrolls in all the height the screen has (less the window manager's frame, which the dialog leaves
// room for even where no window manager runs), not in a strip of a few rows.
void openExpert(FrmMain& m, const std::function<void(QWidget*)>& check)
{
    whileModal([&] { m.showFrmSlicerAdvanced(); },
        [&](QWidget* dialog) {
            const auto* basic = dialog->findChild<QScrollArea*>("tabBasicScrollArea");
            ASSERT_NE(basic, nullptr);
            const int room = dialog->screen()->availableGeometry().height();
            const int tall = dialog->frameGeometry().height();
            EXPECT_TRUE(tall >= room * 9 / 10 || !basic->verticalScrollBar()->isVisible())
                << tall << " px tall of " << room << ", its basic page scrolling in " << basic->viewport()->height();
            check(dialog);
        });
}
void openEasy(FrmMain& m, const std::function<void(QWidget*)>& check)
{
    whileModal([&] { m.showFrmSlicerSimple(); }, check);
}
void openOptions(FrmMain& m, const std::function<void(QWidget*)>& check)
{
    whileModal([&] { m.showOptions(); }, check);
}
void openUnitQuestion(FrmMain& m, const std::function<void(QWidget*)>& check)
{
    UnitSelectorDialog question(&m);
    whileModal([&] { question.exec(); }, check);
}
// File > New with unsaved changes: the question whether to save them.
void askUnsaved(FrmMain& m, const std::function<void(QWidget*)>& check)
{
    m.fileOps.changeCount = 1;
    whileModal([&] { m.newProject(); }, check);
}
// A model file whose name takes a line and a half on a full-HD screen, and has no space to wrap at.
void failLongName(FrmMain& m, const std::function<void(QWidget*)>& check)
{
    const QString name = QString("Calibration_cube_") + QString(150, 'x') + ".stl";
    whileModal([&] { m.addObj(QDir::temp().filePath(name)); }, check);
}
// An empty project deep in a folder tree: the error names the whole path.
void failLongPath(FrmMain& m, const std::function<void(QWidget*)>& check)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/" + QString(100, 'a') + "/" + QString(100, 'b');
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(folder + "/" + QString(100, 'c') + ".zvp");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    whileModal([&] { m.fileOps.open(file.fileName(), false); }, check);
}

const WindowCase kWindows[] = {
    {"MainWindow", openMain},
    {"CameraMenu",
        [](FrmMain& m, const auto& check) {
            m.ccToggle();
            QTest::qWait(100);
            check(&m);
        }},
    {"GCodeScreen",
        [](FrmMain& m, const auto& check) {
            m.setEditMode(emGCode, false);
            waitForPanels(m);
            check(&m);
        }},
    {"ExpertSlicing", openExpert},
    {"EasySlicing", openEasy},
    {"Options", openOptions},
    {"UnitQuestion", openUnitQuestion},
    {"Updater", [](FrmMain& m, const auto& check) { whileShown(m.updater, check); }},
    {"DebugTools",
        [](FrmMain& m, const auto& check) {
            ZVDebug debug(&m);
            whileShown(debug, check);
        }},
    {"PreviewEditor",
        [](FrmMain& m, const auto& check) {
            ZVPreviewEditor editor(&m);
            whileShown(editor, check);
        }},
    {"HintEditor",
        [](FrmMain& m, const auto& check) {
            ZVTextEditorDialog editor(&m, QSize(600, 400));
            whileShown(editor, check);
        }},
    {"UnsavedChangesQuestion", askUnsaved},
    {"LongFileNameError", failLongName},
    {"LongPathError", failLongPath},
};

// The windows with the most words, in the languages with the longest ones: German words are long, Russian ones
// wide.
const WindowCase kTranslatedWindows[] = {
    {"MainWindow_de", openMain, "de"},
    {"ExpertSlicing_de", openExpert, "de"},
    {"EasySlicing_de", openEasy, "de"},
    {"Options_de", openOptions, "de"},
    {"MainWindow_ru", openMain, "ru"},
    {"ExpertSlicing_ru", openExpert, "ru"},
    {"EasySlicing_ru", openEasy, "ru"},
    {"Options_ru", openOptions, "ru"},
};

// The dialogs and message boxes of the main window, opened while it is on the second screen.
const WindowCase kSecondScreenWindows[] = {
    {"ExpertSlicing", openExpert},
    {"Options", openOptions},
    {"UnsavedChangesQuestion", askUnsaved},
    {"LongFileNameError", failLongName},
};

// Under a window manager: the windows a user first meets on a laptop, in the languages with the longest words.
const WindowCase kManagedWindows[] = {
    {"MainWindow", openMain},
    {"ExpertSlicing", openExpert},
    {"MainWindow_de", openMain, "de"},
    {"ExpertSlicing_de", openExpert, "de"},
    {"MainWindow_ru", openMain, "ru"},
    {"ExpertSlicing_ru", openExpert, "ru"},
    // It takes the width of its widest page, which in Russian is more than its form's.
    {"Options_ru", openOptions, "ru"},
    // It keeps its size: no resize handle is drawn under it.
    {"UnitQuestion", openUnitQuestion},
};

class WindowFit : public windowfit::Table<kWindows>
{
};

TEST_P(WindowFit, LiesInsideTheScreenWithItsTextsWhole) { run("WindowFit"); }

INSTANTIATE_TEST_SUITE_P(Windows, WindowFit, WindowFit::Windows(), WindowFit::Name);

class TranslatedWindowFit : public windowfit::Table<kTranslatedWindows>
{
};

TEST_P(TranslatedWindowFit, LiesInsideTheScreenWithItsTextsWhole) { run("TranslatedWindowFit"); }

INSTANTIATE_TEST_SUITE_P(Windows, TranslatedWindowFit, TranslatedWindowFit::Windows(), TranslatedWindowFit::Name);

class ManagedWindowFit : public windowfit::Table<kManagedWindows>
{
};

TEST_P(ManagedWindowFit, LiesInsideTheScreenByItsFrameWithItsTextsAndButtonsWhole)
{
    run("ManagedWindowFit", {windowfit::kWindowManager});
}

INSTANTIATE_TEST_SUITE_P(Windows, ManagedWindowFit, ManagedWindowFit::Windows(), ManagedWindowFit::Name);

class SecondScreen : public windowfit::SecondScreen<kSecondScreenWindows>
{
};

TEST_P(SecondScreen, OpensInsideTheMainWindowsScreen) { run("SecondScreen"); }

INSTANTIATE_TEST_SUITE_P(Windows, SecondScreen, SecondScreen::Windows(), SecondScreen::Name);

// The look the window tests measure in is the tests' own, whatever the desktop they run on sets: a platform
// theme (GTK's brings its icon theme), a style, a font DPI, a scale, and a font configuration (here one that
// gives Arial, the program's font, the much wider DejaVu Sans, as a machine with only the base fonts does) reach
// no child.
TEST(WindowLook, IsTheTestsOwnWhateverTheDesktop)
{
    QTemporaryDir dir;
    QFile conf(dir.filePath("fonts.conf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write(R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/dejavu</dir>
  <match target="pattern">
    <edit name="family" mode="prepend" binding="strong"><string>DejaVu Sans</string></edit>
  </match>
</fontconfig>
)");
    conf.close();
    const QStringList desktop {"QT_QPA_PLATFORMTHEME=gtk3", "XDG_CURRENT_DESKTOP=GNOME", "QT_STYLE_OVERRIDE=Windows",
        "QT_FONT_DPI=144", "QT_SCALE_FACTOR=1.5", "FONTCONFIG_FILE=" + conf.fileName()};
    QString output;
    EXPECT_TRUE(windowfit::runOnScreen("WindowLook", {1366, 768}, desktop, &output)) << output.toStdString();
}

// The program's look as the window tests see it: Arial's metric twin at the program's size, Fusion, no desktop
// icon theme, no scaling.
TEST(ChildRole, DISABLED_WindowLook)
{
    // The style the program starts in, before its theme sets its own.
    EXPECT_STREQ(QApplication::style()->metaObject()->className(), "QFusionStyle");
    setDarkTheme(*qApp);
    const QFontInfo font(QApplication::font());
    // (the toolkit names the foundry when two have the family)
    EXPECT_EQ(font.family().section(" [", 0, 0).toStdString(), "Nimbus Sans")
        << "fonts-urw-base35 (scripts/setup-deps.sh) is missing";
    EXPECT_EQ(font.pointSize(), 12);
    // Its own glyphs for the languages of the tables: no letter comes from a fallback face.
    const QFontMetrics metrics(QApplication::font());
    for (const QString& word : {QString::fromUtf8("Профили принтеров"), QString::fromUtf8("Größe übernehmen")})
        for (const QChar c : word)
            EXPECT_TRUE(metrics.inFont(c)) << QString(c).toStdString();
    // No desktop's icon theme: a GNOME one puts icons on dialog buttons, which widens them.
    EXPECT_EQ(QIcon::themeName().toStdString(), "hicolor");
    // Fonts sized by the screen's own resolution, nothing scaled.
    const QScreen* screen = QGuiApplication::primaryScreen();
    EXPECT_NEAR(screen->logicalDotsPerInch(), screen->physicalDotsPerInch(), 0.5);
    EXPECT_EQ(qApp->devicePixelRatio(), 1);
}

// Every edit mode's option panel, in the languages of the tables.
struct PanelLanguage
{
    const char* name;
    const char* language = nullptr;
};

const PanelLanguage kPanelLanguages[] = {{"en"}, {"de", "de"}, {"ru", "ru"}};

class EditPanelFit : public windowfit::Table<kPanelLanguages>
{
};

TEST_P(EditPanelFit, EveryPanelLiesInsideTheWindowWithItsTextsWhole) { run("EditPanelFit"); }

INSTANTIATE_TEST_SUITE_P(Languages, EditPanelFit, EditPanelFit::Windows(), EditPanelFit::Name);

// The child's program: its look and language, its main window at its first-start place with its panels at rest.
// The language is installed as the program does at start, from the stored id, before any window is built; the
// stored id is removed again at once, since the next child shares the settings.
void startChild(const char* language, std::unique_ptr<FrmMain>& main)
{
    if (language) {
        iniWrite("Language", QString(language));
        multilangInit();
        ini.access()->remove("Language");
        ASSERT_EQ(translator.langId.toStdString(), language);
    }
    setDarkTheme(*qApp);
    resetWindowTestState();
    openTestWindow(main);
    waitForPanels(*main);
}

// The child: the case's window over the main window.
void childFits(const WindowCase& c)
{
    std::unique_ptr<FrmMain> main;
    startChild(c.language, main);
    bool checked = false;
    c.open(*main, [&](QWidget* shown) {
        checked = true;
        windowfit::expectFits(shown, "WindowFit", c.name);
    });
    EXPECT_TRUE(checked);
    closeTestWindow(main);
}

TEST(ChildRole, DISABLED_WindowFit) { childFits(kWindows[qEnvironmentVariableIntValue("ZV_FIT_WINDOW")]); }

TEST(ChildRole, DISABLED_SecondScreen)
{
    const WindowCase& c = kSecondScreenWindows[qEnvironmentVariableIntValue("ZV_FIT_WINDOW")];
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    std::unique_ptr<FrmMain> main;
    startChild(nullptr, main);
    ASSERT_TRUE(windowfit::moveToScreen(*main, *screens[1]));
    bool checked = false;
    c.open(*main, [&](QWidget* shown) {
        checked = true;
        windowfit::expectOnScreen(shown, screens[1], "SecondScreen", c.name);
    });
    EXPECT_TRUE(checked);
    closeTestWindow(main);
}

TEST(ChildRole, DISABLED_TranslatedWindowFit)
{
    childFits(kTranslatedWindows[qEnvironmentVariableIntValue("ZV_FIT_WINDOW")]);
}

// Every shown on-screen button of the current screen that is not whole inside the 3D view, or whose caption (its
// lines as drawn, stacked up from the button's bottom edge) leaves the button.
QString cutButtons(FrmMain& m)
{
    const QWidget* view = m.view()->paintBox;
    m.btnSys.width = view->width();
    m.btnSys.height = view->height();
    const QRect inView(QPoint(0, 0), view->size());
    QStringList cut;
    for (const BtnGrp* g : m.btnSys.grps) {
        if (g->screen != screenId)
            continue;
        for (const Btn* b : g->btns) {
            if (!b->isVisible())
                continue;
            const QRect r = b->rect();
            if (!inView.contains(r))
                cut << QString("%1 at %2,%3 %4 x %5 outside the view %6 x %7")
                           .arg(b->name)
                           .arg(r.x())
                           .arg(r.y())
                           .arg(r.width())
                           .arg(r.height())
                           .arg(inView.width())
                           .arg(inView.height());
            float scale = 1;
            const QStringList lines = b->shownLabel(&scale).split('\n');
            int widest = 0;
            for (const QString& line : lines)
                widest = std::max(widest, glst.font.calcWidth(line));
            const int w = int(std::ceil(float(widest) * scale));
            const int h = int(std::ceil(float(int(lines.size()) * glst.font.lineHeight) * scale));
            const QRect caption((r.left() + r.right()) / 2 - w / 2, r.bottom() - 2 - h, w, h);
            if (!r.contains(caption))
                cut << QString("%1: caption \"%2\" %3 x %4 in a button of %5 x %6")
                           .arg(b->name, lines.join('|'))
                           .arg(w)
                           .arg(h)
                           .arg(r.width())
                           .arg(r.height());
            // A word of the label broken over two lines: a line ends with a hyphen the label has not there.
            QString joined;
            for (const QString& line : lines)
                joined += joined.isEmpty() || joined.endsWith('-') ? line : " " + line;
            if (joined.size() != b->label.simplified().size())
                cut << QString("%1: caption \"%2\" breaks a word of \"%3\"").arg(b->name, lines.join('|'), b->label);
        }
    }
    return cut.join('\n');
}

// A window that keeps its size is one the manager may not resize, so it draws no resize handle (a light bar)
// between the window's bottom and its frame's. The frame's bottom rows are read back from the screen.
void expectNoResizeHandle(QWidget* window, const char* name)
{
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << name << " may be resized";
    QTest::qWait(200); // the frame is the manager's to draw
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    const QImage shot
        = window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
    shot.save(QString("%1/ManagedWindowFit.%2_frame.png").arg(TEST_SCREENS_DIR, name));
    int light = 0;
    for (int y = client.bottom() + 1 - frame.y(); y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (qGray(shot.pixel(x, y)) > 180)
                ++light;
    EXPECT_EQ(light, 0) << name << ": a light bar under the window";
}

// The child under a window manager: the case's window checked once the manager has framed and placed it; the main
// window on each of its screens, on a two-head printer (every button it has shown).
TEST(ChildRole, DISABLED_ManagedWindowFit)
{
    const WindowCase& c = kManagedWindows[qEnvironmentVariableIntValue("ZV_FIT_WINDOW")];
    std::unique_ptr<FrmMain> main;
    startChild(c.language, main);
    PrinterPreset twoHeads = main->options.printerPreset();
    twoHeads.dualExtruder = true;
    main->options.setPrinterPreset(twoHeads);
    const_cast<PrinterPreset&>(main->currentPrinterPreset()) = twoHeads;
    bool checked = false;
    c.open(*main, [&](QWidget* shown) {
        checked = true;
        // The manager frames a window some time after it is shown: wait (boundedly) for the frame to come inside.
        QTest::qWaitFor([&] { return windowfit::outsideScreen(shown).isEmpty(); }, 5000);
        if (shown != main.get()) {
            windowfit::expectFits(shown, "ManagedWindowFit", c.name);
            if (QByteArray(c.name) == "UnitQuestion")
                expectNoResizeHandle(shown, c.name);
            return;
        }
        static const char* const screens[] = {"Objects", "Supports", "GCode"};
        for (const EditMode mode : {emSelect, emSupport, emGCode}) {
            main->setEditMode(mode, false);
            waitForPanels(*main);
            const bool slidIn = QTest::qWaitFor(
                [&] {
                    return std::all_of(main->btnSys.grps.begin(), main->btnSys.grps.end(),
                        [](const BtnGrp* g) { return g->screen != screenId || g->fade == 1; });
                },
                5000);
            EXPECT_TRUE(slidIn) << "the buttons still slide";
            const QString name = QString("%1_%2").arg(c.name, screens[screenId]);
            windowfit::expectFits(main.get(), "ManagedWindowFit", name);
            EXPECT_EQ(cutButtons(*main).toStdString(), "") << name.toStdString();
        }
    });
    EXPECT_TRUE(checked);
    closeTestWindow(main);
}

// The camera and options buttons in the view's bottom corners that the current panel covers (the view fills the
// central widget, so their rectangles are in the panel's parent's coordinates).
QString coveredCornerButtons(FrmMain& m)
{
    const QRect panel = m.editPanel(m.view()->editMode)->geometry();
    QStringList covered;
    for (const BtnGrp* g : m.btnSys.grps)
        for (const Btn* b : g->btns)
            if (g->screen == screenId && (b->name == "Options" || b->name == "Show/Hide camera position menu")
                && b->rect().intersects(panel))
                covered << b->name;
    return covered.join(", ");
}

// The panels shown the way the view shows them, the dual-head one too, whatever the printer; centred, each
// leaves the corner buttons free.
TEST(ChildRole, DISABLED_EditPanelFit)
{
    static const char* const modes[]
        = {"Select", "Move", "Rotate", "Scale", "Drop", "Bisect", "Split", "Dual", "Support", "GCode"};
    const PanelLanguage& l = kPanelLanguages[qEnvironmentVariableIntValue("ZV_FIT_WINDOW")];
    std::unique_ptr<FrmMain> main;
    startChild(l.language, main);
    for (int mode = emSelect; mode <= emGCode; ++mode) {
        main->view()->setEditMode(EditMode(mode));
        waitForPanels(*main);
        windowfit::expectFits(main.get(), "EditPanelFit", QString("%1_%2").arg(modes[mode], l.name));
        EXPECT_EQ(coveredCornerButtons(*main).toStdString(), "") << modes[mode];
    }
    // The window at its narrowest: the select panel's long help lines wrap even in English.
    main->resize(main->minimumWidth(), main->height());
    main->view()->setEditMode(emSelect);
    waitForPanels(*main);
    EXPECT_EQ(main->width(), main->minimumWidth());
    windowfit::expectFits(main.get(), "EditPanelFit", QString("SelectNarrow_%1").arg(l.name));
    EXPECT_EQ(coveredCornerButtons(*main).toStdString(), "");
    closeTestWindow(main);
}

} // namespace
