// Every window and dialog of the slicer on a laptop screen and a full-HD one: its frame lies inside the screen
// and no label, button or check box is narrower than its text. Each case runs in a child process on an X server
// of the case's screen size; the dialogs are opened the way the window opens them, and the child saves each as
// <test-screens>/WindowFit.<window>-<size>.png.
#include "common/guihelpers.h"
#include "slicer/app/FrmMain.h"
#include "slicer/devtools/ZVDebug.h"
#include "slicer/options/UnitSelectorDialog.h"
#include "slicer/previews/ZVPreviewEditor.h"
#include "slicer/previews/ZVTextEditorDialog.h"
#include "tests/slicer/app/windowtest.h"
#include "tests/windowfit.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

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
};

const WindowCase kWindows[] = {
    {"MainWindow", [](FrmMain& m, const auto& check) { check(&m); }},
    {"CameraMenu",
        [](FrmMain& m, const auto& check) {
            m.ccToggle();
            QTest::qWait(100);
            check(&m);
        }},
    {"GCodeScreen",
        [](FrmMain& m, const auto& check) {
            m.setEditMode(emGCode, false);
            QTest::qWait(100);
            check(&m);
        }},
    {"ExpertSlicing", [](FrmMain& m, const auto& check) { whileModal([&] { m.showFrmSlicerAdvanced(); }, check); }},
    {"EasySlicing", [](FrmMain& m, const auto& check) { whileModal([&] { m.showFrmSlicerSimple(); }, check); }},
    {"Options", [](FrmMain& m, const auto& check) { whileModal([&] { m.showOptions(); }, check); }},
    {"UnitQuestion",
        [](FrmMain& m, const auto& check) {
            UnitSelectorDialog question(&m);
            whileModal([&] { question.exec(); }, check);
        }},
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
};

class WindowFit : public windowfit::Table<kWindows>
{
};

TEST_P(WindowFit, LiesInsideTheScreenWithItsTextsWhole) { run("WindowFit"); }

INSTANTIATE_TEST_SUITE_P(Windows, WindowFit, WindowFit::Windows(), WindowFit::Name);

// The child: the program's look, its main window at its first-start place, the case's window over it.
TEST(ChildRole, DISABLED_WindowFit)
{
    setDarkTheme(*qApp);
    resetWindowTestState();
    const WindowCase& c = kWindows[qEnvironmentVariableIntValue("ZV_FIT_WINDOW")];
    std::unique_ptr<FrmMain> main;
    openTestWindow(main);
    bool checked = false;
    c.open(*main, [&](QWidget* shown) {
        checked = true;
        windowfit::expectFits(shown, "WindowFit", c.name);
    });
    EXPECT_TRUE(checked);
    closeTestWindow(main);
}

} // namespace
