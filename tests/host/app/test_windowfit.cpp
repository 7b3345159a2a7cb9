// Every window and dialog of the host on a laptop screen and a full-HD one: its frame lies inside the screen and
// no label, button or check box is narrower than its text. Each case runs in a child process on an X server of
// the case's screen size; the child saves the window as <test-screens>/HostWindowFit.<window>-<size>.png.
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
#include "tests/host/comm/testprinter.h"
#include "tests/windowfit.h"

#include <QApplication>
#include <QMenuBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Builds the window of a case beside the shown main window; null: the case is the main window itself.
using Make = std::function<std::unique_ptr<QWidget>(FrmMain& main, cAbstractPrinter& printer)>;

struct WindowCase
{
    const char* name;
    Make make;
};

// The anchor of the pop-ups: the menu bar, at the top of the main window as the printer frames' buttons are.
QWidget* anchorOf(FrmMain& main) { return main.menuBar(); }

const WindowCase kWindows[] = {
    {"MainWindow", nullptr},
    {"About", [](FrmMain& m, cAbstractPrinter&) { return std::make_unique<FrmAbout>(sProgramTitle(), &m); }},
    {"AddPrinter",
        [](FrmMain& m, cAbstractPrinter&) { return std::make_unique<FrmAddPrinter>(m.mPrinters, &m, false); }},
    {"AddPrinterChooseMode",
        [](FrmMain& m, cAbstractPrinter&) { return std::make_unique<FrmAddPrinter>(m.mPrinters, &m, true); }},
    {"Password", [](FrmMain& m, cAbstractPrinter&) { return std::make_unique<FrmPassword>(&m); }},
    {"StickFiles", [](FrmMain& m, cAbstractPrinter&) { return std::make_unique<FrmPendList>(&m); }},
    {"PrintMode", [](FrmMain& m, cAbstractPrinter& p) { return std::make_unique<FrmPrintMode>(&p, anchorOf(m)); }},
    {"SelectNetwork", [](FrmMain& m, cAbstractPrinter&) { return std::make_unique<FrmSelectNetwork>(nullptr, &m); }},
    {"SetSSID", [](FrmMain& m, cAbstractPrinter&) { return std::make_unique<FrmSetSSID>(anchorOf(m)); }},
    {"SetZ", [](FrmMain& m, cAbstractPrinter&) { return std::make_unique<FrmSetZ>(anchorOf(m), 0.2f); }},
    {"Terminal", [](FrmMain& m, cAbstractPrinter& p) { return std::make_unique<FrmTerminal>(&p, &m); }},
    {"Thermo", [](FrmMain& m, cAbstractPrinter& p) { return std::make_unique<FrmThermo>(&p, anchorOf(m)); }},
    {"Tweak", [](FrmMain& m, cAbstractPrinter& p) { return std::make_unique<FrmTweak>(anchorOf(m), p); }},
};

class HostWindowFit : public windowfit::Table<kWindows>
{
};

TEST_P(HostWindowFit, LiesInsideTheScreenWithItsTextsWhole) { run("HostWindowFit"); }

INSTANTIATE_TEST_SUITE_P(Windows, HostWindowFit, HostWindowFit::Windows(), HostWindowFit::Name);

// The child: the program's look, its main window at its first-start place, the case's window over it.
TEST(ChildRole, DISABLED_HostWindowFit)
{
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zv-test-no-bus");
    setDarkTheme(*qApp);
    const WindowCase& c = kWindows[qEnvironmentVariableIntValue("ZV_FIT_WINDOW")];
    auto main = std::make_unique<FrmMain>();
    for (QTimer* t : main->mTimers)
        t->stop();
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    RecordPrinter printer;
    std::unique_ptr<QWidget> window = c.make ? c.make(*main, printer) : nullptr;
    QWidget* shown = window ? window.get() : main.get();
    shown->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
    QTest::qWait(200); // the pop-ups place themselves after they are shown

    windowfit::expectFits(shown, "HostWindowFit", c.name);
}

} // namespace
