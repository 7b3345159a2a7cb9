// Every window and dialog of the host on a laptop screen and a full-HD one: its frame lies inside the screen and
// no label, button or check box is narrower than its text. Each case runs in a child process on an X server of
// the case's screen size; the child saves the window as <test-screens>/HostWindowFit.<window>-<size>.png. The
// message boxes are opened the way the window opens them. With the main window on the second of two screens, its
// dialogs and message boxes open inside that screen (HostSecondScreen.<window>.png).
#include "common/guihelpers.h"
#include "common/zvsettings.h"
#include "host/app/FrmAbout.h"
#include "host/app/FrmAddPrinter.h"
#include "host/app/FrmMain.h"
#include "host/app/FrmPendList.h"
#include "host/app/FrmPrintMode.h"
#include "host/app/FrmSelectNetwork.h"
#include "host/app/FrmTerminal.h"
#include "host/app/FrmThermo.h"
#include "host/app/FrmTweak.h"
#include "host/comm/cusbprinter.h"
#include "tests/host/app/modal.h"
#include "tests/host/comm/printing.h"
#include "tests/host/comm/ptyprinter.h"
#include "tests/host/comm/testprinter.h"
#include "tests/windowfit.h"

#include <QApplication>
#include <QDir>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Builds the window of a case beside the shown main window; null: the case is the main window itself.
using Make = std::function<std::unique_ptr<QWidget>(FrmMain& main, cAbstractPrinter& printer)>;
// Makes the main window open a modal dialog or message box the way a user's action does; `expectModal` is called
// right before the action (the watch for the dialog must not run while the case still prepares).
using Ask = std::function<void(FrmMain& main, const std::function<void()>& expectModal)>;

struct WindowCase
{
    const char* name;
    Make make;
    Ask ask = nullptr;
};

// A G-code file handed over while no printer is connected.
void askNoPrinter(FrmMain& m, const std::function<void()>& expectModal)
{
    expectModal();
    m.openFile(QDir::temp().filePath("Calibration_cube.gco"));
    // The box is left open (the window's tick goes on under it): the case is checked while it is up.
    EXPECT_TRUE(waitFor([] { return !QApplication::activeModalWidget(); }));
}

// Closing the window while a printer prints.
void askQuitWhilePrinting(FrmMain& m, const std::function<void()>& expectModal)
{
    PtyPrinter emu;
    ASSERT_TRUE(emu.valid());
    m.mPrinters.mOrvexPorts << emu.path();
    auto* p = qobject_cast<cUSBPrinter*>(m.findAddPrinter(emu.path()));
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(waitFor([&] {
        m.on_Timer_timeout();
        return p->online();
    }));
    ASSERT_TRUE(startStalledPrint(p, emu));
    expectModal();
    EXPECT_FALSE(m.close());
    m.closePrinter(p);
}

// The anchor of the pop-ups: the menu bar, at the top of the main window as the printer frames' buttons are.
QWidget* anchorOf(FrmMain& main) { return main.menuBar(); }

std::unique_ptr<QWidget> makeAbout(FrmMain& m, cAbstractPrinter&)
{
    return std::make_unique<FrmAbout>(sProgramTitle(), &m);
}
std::unique_ptr<QWidget> makeAddPrinter(FrmMain& m, cAbstractPrinter&)
{
    return std::make_unique<FrmAddPrinter>(m.mPrinters, &m, false);
}
std::unique_ptr<QWidget> makeThermo(FrmMain& m, cAbstractPrinter& p)
{
    return std::make_unique<FrmThermo>(&p, anchorOf(m));
}

const WindowCase kWindows[] = {
    {"MainWindow", nullptr},
    {"About", makeAbout},
    {"AddPrinter", makeAddPrinter},
    {"AddPrinterChooseMode",
        [](FrmMain& m, cAbstractPrinter&) { return std::make_unique<FrmAddPrinter>(m.mPrinters, &m, true); }},
    {"Password", [](FrmMain& m, cAbstractPrinter&) { return std::make_unique<FrmPassword>(&m); }},
    {"StickFiles", [](FrmMain& m, cAbstractPrinter&) { return std::make_unique<FrmPendList>(&m); }},
    {"PrintMode", [](FrmMain& m, cAbstractPrinter& p) { return std::make_unique<FrmPrintMode>(&p, anchorOf(m)); }},
    {"SelectNetwork", [](FrmMain& m, cAbstractPrinter&) { return std::make_unique<FrmSelectNetwork>(nullptr, &m); }},
    {"SetSSID", [](FrmMain& m, cAbstractPrinter&) { return std::make_unique<FrmSetSSID>(anchorOf(m)); }},
    {"SetZ", [](FrmMain& m, cAbstractPrinter&) { return std::make_unique<FrmSetZ>(anchorOf(m), 0.2f); }},
    {"Terminal", [](FrmMain& m, cAbstractPrinter& p) { return std::make_unique<FrmTerminal>(&p, &m); }},
    {"Thermo", makeThermo},
    {"Tweak", [](FrmMain& m, cAbstractPrinter& p) { return std::make_unique<FrmTweak>(anchorOf(m), p); }},
    {"NoPrinterForFile", nullptr, askNoPrinter},
    {"QuitWhilePrintingQuestion", nullptr, askQuitWhilePrinting},
};

// The dialogs, pop-ups and message boxes of the main window, opened while it is on the second screen.
const WindowCase kSecondScreenWindows[] = {
    {"About", makeAbout},
    {"AddPrinter", makeAddPrinter},
    {"Thermo", makeThermo},
    {"NoPrinterForFile", nullptr, askNoPrinter},
};

class HostWindowFit : public windowfit::Table<kWindows>
{
};

TEST_P(HostWindowFit, LiesInsideTheScreenWithItsTextsWhole) { run("HostWindowFit"); }

INSTANTIATE_TEST_SUITE_P(Windows, HostWindowFit, HostWindowFit::Windows(), HostWindowFit::Name);

class HostSecondScreen : public windowfit::SecondScreen<kSecondScreenWindows>
{
};

TEST_P(HostSecondScreen, OpensInsideTheMainWindowsScreen) { run("HostSecondScreen"); }

INSTANTIATE_TEST_SUITE_P(Windows, HostSecondScreen, HostSecondScreen::Windows(), HostSecondScreen::Name);

// The program's look and its main window at its first-start place, its timers stopped.
std::unique_ptr<FrmMain> openMain()
{
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zv-test-no-bus");
    setDarkTheme(*qApp);
    auto main = std::make_unique<FrmMain>();
    for (QTimer* t : main->mTimers)
        t->stop();
    main->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    return main;
}

// Opens the case's window over the main window and runs `check` on it while it is up; a modal one is closed after.
void openCase(const WindowCase& c, FrmMain& main, const std::function<void(QWidget*)>& check)
{
    bool checked = false;
    if (c.ask) {
        c.ask(main, [&] {
            onNextModal([&](QWidget* modal) {
                QTest::qWait(200); // a message box takes its place after it is shown
                checked = true;
                check(modal);
                qobject_cast<QDialog*>(modal)->reject();
            });
        });
    } else {
        RecordPrinter printer;
        std::unique_ptr<QWidget> window = c.make ? c.make(main, printer) : nullptr;
        QWidget* shown = window ? window.get() : &main;
        shown->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
        QTest::qWait(200); // the pop-ups place themselves after they are shown
        checked = true;
        check(shown);
    }
    EXPECT_TRUE(checked);
}

// The child: the case's window over the main window.
TEST(ChildRole, DISABLED_HostWindowFit)
{
    const WindowCase& c = kWindows[qEnvironmentVariableIntValue("ZV_FIT_WINDOW")];
    std::unique_ptr<FrmMain> main = openMain();
    openCase(c, *main, [&](QWidget* shown) { windowfit::expectFits(shown, "HostWindowFit", c.name); });
}

TEST(ChildRole, DISABLED_HostSecondScreen)
{
    const WindowCase& c = kSecondScreenWindows[qEnvironmentVariableIntValue("ZV_FIT_WINDOW")];
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    std::unique_ptr<FrmMain> main = openMain();
    ASSERT_TRUE(windowfit::moveToScreen(*main, *screens[1]));
    openCase(
        c, *main, [&](QWidget* shown) { windowfit::expectOnScreen(shown, screens[1], "HostSecondScreen", c.name); });
}

} // namespace
