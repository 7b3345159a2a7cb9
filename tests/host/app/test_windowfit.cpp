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
#include <QDir>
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
    {"AddPrinter", [](FrmMain& m, cAbstractPrinter&) { return std::make_unique<FrmAddPrinter>(&m, false); }},
    {"AddPrinterChooseMode",
        [](FrmMain& m, cAbstractPrinter&) { return std::make_unique<FrmAddPrinter>(&m, true); }},
    {"Password", [](FrmMain& m, cAbstractPrinter&) { return std::make_unique<FrmPassword>(&m); }},
    {"StickFiles", [](FrmMain& m, cAbstractPrinter&) { return std::make_unique<FrmPendList>(&m); }},
    {"PrintMode",
        [](FrmMain& m, cAbstractPrinter& p) { return std::make_unique<FrmPrintMode>(&p, anchorOf(m)); }},
    {"SelectNetwork", [](FrmMain& m, cAbstractPrinter&) { return std::make_unique<FrmSelectNetwork>(nullptr, &m); }},
    {"SetSSID", [](FrmMain& m, cAbstractPrinter&) { return std::make_unique<FrmSetSSID>(anchorOf(m)); }},
    {"SetZ", [](FrmMain& m, cAbstractPrinter&) { return std::make_unique<FrmSetZ>(anchorOf(m), 0.2f); }},
    {"Terminal", [](FrmMain& m, cAbstractPrinter& p) { return std::make_unique<FrmTerminal>(&p, &m); }},
    {"Thermo", [](FrmMain& m, cAbstractPrinter& p) { return std::make_unique<FrmThermo>(&p, anchorOf(m)); }},
    {"Tweak", [](FrmMain& m, cAbstractPrinter& p) { return std::make_unique<FrmTweak>(anchorOf(m), p); }},
};

const QSize kScreens[] = {{1366, 768}, {1920, 1080}};

using FitCase = std::tuple<int, QSize>;

std::string fitCaseName(const ::testing::TestParamInfo<FitCase>& info)
{
    const QSize s = std::get<1>(info.param);
    return std::string(kWindows[std::get<0>(info.param)].name) + "_" + std::to_string(s.width()) + "x"
        + std::to_string(s.height());
}

class HostWindowFit : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(HostWindowFit, LiesInsideTheScreenWithItsTextsWhole)
{
    QString output;
    const bool passed = windowfit::runOnScreen("HostWindowFit", std::get<1>(GetParam()),
        {QString("ZV_FIT_WINDOW=%1").arg(std::get<0>(GetParam()))}, &output);
    EXPECT_TRUE(passed) << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, HostWindowFit,
    ::testing::Combine(::testing::Range(0, int(std::size(kWindows))), ::testing::ValuesIn(kScreens)), fitCaseName);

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

    const QSize screen = shown->screen()->size();
    QDir().mkpath(TEST_SCREENS_DIR);
    shown->grab().save(QString("%1/HostWindowFit.%2-%3x%4.png")
                           .arg(TEST_SCREENS_DIR, c.name)
                           .arg(screen.width())
                           .arg(screen.height()));
    EXPECT_EQ(windowfit::outsideScreen(shown).toStdString(), "");
    EXPECT_EQ(windowfit::cutTexts(shown).join('\n').toStdString(), "");
}

} // namespace
