// Every window and dialog of the host on a laptop screen and a full-HD one: its frame lies inside the screen and
// no label, button or check box is narrower than its text. Each case runs in a child process on an X server of
// the case's screen size; the child saves the window as <test-screens>/HostWindowFit.<window>-<size>.png. The
// message boxes are opened the way the window opens them. The printer frames show their longest texts (what a
// printer said as it stopped, three temperatures of three digits): each state label shows its text whole or
// elided with "…", or, where a USB printer's restart or its head left on the print has no room to be told whole, the
// same news in fewer words, read whole on the label's lines; a file with a long name, loaded or failing to upload while
// the window is up, leaves the window's width as it was and is shown elided, whole in its tool tip. The add-printer
// dialog's lists show their texts whole. With the main window on the second of two screens, its dialogs and message
// boxes open inside that screen (HostSecondScreen.<window>.png).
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
#include "host/comm/cwifiprinter.h"
#include "tests/host/app/modal.h"
#include "tests/host/comm/printing.h"
#include "tests/host/comm/ptyprinter.h"
#include "tests/host/comm/testprinter.h"
#include "tests/windowfit.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Builds the window of a case beside the shown main window; null: the case is the main window itself.
using Make = std::function<std::unique_ptr<QWidget>(FrmMain& main, cAbstractPrinter& printer)>;
// Makes the main window open a modal dialog or message box the way a user's action does; `expectModal` is called
// right before the action (the watch for the dialog must not run while the case still prepares).
using Ask = std::function<void(FrmMain& main, const std::function<void()>& expectModal)>;

// Puts into the main window what the case shows (printers and what they report), before its window opens; as an
// arrival, what a printer reports while the window is up.
using Prepare = std::function<void(FrmMain& main)>;
// What the case checks of its shown window beyond the fit.
using Check = std::function<void(QWidget* shown)>;

struct WindowCase
{
    const char* name;
    Make make;
    Ask ask = nullptr;
    Prepare prepare = nullptr;
    Check check = nullptr;
    Prepare arrive = nullptr; // the shown window keeps its width when this arrives
};

// A G-code file handed over while no printer is connected.
void askNoPrinter(FrmMain& m, const std::function<void()>& expectModal)
{
    expectModal();
    m.openFile(QDir::temp().filePath("Calibration_cube.gco"));
    // The box is left open (the window's tick goes on under it): the case is checked while it is up.
    EXPECT_TRUE(waitFor([] { return !QApplication::activeModalWidget(); }));
}

// A USB printer on the emulator, online and printing a print that stalls; null on failure.
cUSBPrinter* printingPrinter(FrmMain& m, PtyPrinter& emu)
{
    if (!emu.valid())
        return nullptr;
    m.mPrinters.mOrvexPorts << emu.path();
    auto* p = qobject_cast<cUSBPrinter*>(m.findAddPrinter(emu.path()));
    const bool printing = p && waitFor([&] {
        m.on_Timer_timeout();
        return p->online();
    }) && startStalledPrint(p, emu);
    return printing ? p : nullptr;
}

// Closing the window while a printer prints.
void askQuitWhilePrinting(FrmMain& m, const std::function<void()>& expectModal)
{
    PtyPrinter emu;
    cUSBPrinter* p = printingPrinter(m, emu);
    ASSERT_NE(p, nullptr);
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

// A USB printer's frame showing what the printer said as it stopped. The port is never opened: the printer's
// stop outlasts the link's own state.
Prepare usbStopped(const char* stop)
{
    return [stop](FrmMain& m) {
        auto* p = qobject_cast<cUSBPrinter*>(m.findAddPrinter("/dev/zv-fit-printer"));
        ASSERT_NE(p, nullptr);
        p->mComThread.setPrinterStop(stop);
        p->enableFrame(p->mFWUpdateState); // the printing panel only
        Q_EMIT p->changed();
    };
}

// A USB printer whose cable was pulled during a print, or while it was paused: the link went, and the port with it.
Prepare usbUnplugged(bool paused)
{
    return [paused](FrmMain& m) {
        auto* p = qobject_cast<cUSBPrinter*>(m.findAddPrinter("/dev/zv-fit-printer"));
        ASSERT_NE(p, nullptr);
        (paused ? p->mHoldValid : p->mLinkLostInPrint) = true;
        p->mComThread.setError("Disconnected");
        p->enableFrame(p->mFWUpdateState); // the printing panel only
        Q_EMIT p->changed();
    };
}

// A USB printer that restarted as its port opened, printing a program that never homes (the stalling one); what
// arrives is a Pause, whose park is refused: the head stays on the print.
void usbPlayedAfterRestart(FrmMain& m)
{
    static PtyPrinter emu; // for as long as the child runs
    ASSERT_TRUE(emu.valid());
    m.mPrinters.mOrvexPorts << emu.path();
    auto* p = qobject_cast<cUSBPrinter*>(m.findAddPrinter(emu.path()));
    ASSERT_NE(p, nullptr);
    // The board restarts as its port opens, before it has answered anything: not homed, and no print of its own
    // on the bed that the host knows of, so the program, which never homes, plays.
    m.on_Timer_timeout();
    ASSERT_TRUE(waitFor([&] { return p->online(); }));
    emu.send("start\n");
    ASSERT_TRUE(waitFor([&] { return p->mComThread.homeLost(); }));
    ASSERT_TRUE(startStalledPrint(p, emu));
    m.on_Timer_timeout();
}
void usbPausesUnhomed(FrmMain& m)
{
    auto* p = qobject_cast<cUSBPrinter*>(m.mPrinters.value(0));
    ASSERT_NE(p, nullptr);
    p->bPlayPause();
    m.on_Timer_timeout();
}

// A network printer's frame with two heads and a hot bed, and the longest error the printer reports.
void networkError(FrmMain& m)
{
    auto* p = qobject_cast<cWifiPrinter*>(m.findAddPrinter("192.168.100.200"));
    ASSERT_NE(p, nullptr);
    p->mTempHead1 = 215;
    p->mTempHead2 = 190;
    p->mTempBed = 105;
    p->mPrinterError = "6"; // "First toolhead temp sensor error."
    Q_EMIT p->updated();
}

// A file's name as long as some slicers make them, 104 characters.
const QString kLongFileName
    = "Benchy_0.15mm_PETG_MK3S_with_supports_brim_and_a_raft_final_version_for_the_customer_order_2024_rev7.gco";

// A USB printer's frame; the file arriving is one with a long name, loaded.
void usbWithoutFile(FrmMain& m)
{
    auto* p = qobject_cast<cUSBPrinter*>(m.findAddPrinter("/dev/zv-fit-printer"));
    ASSERT_NE(p, nullptr);
    p->enableFrame(p->mFWUpdateState); // the printing panel only
    Q_EMIT p->changed();
}
void usbLoadsLongName(FrmMain& m)
{
    auto* p = qobject_cast<cUSBPrinter*>(m.mPrinters.value(0));
    ASSERT_NE(p, nullptr);
    p->mProgramFile = QDir::temp().filePath(kLongFileName);
    Q_EMIT p->changed();
}

// A network printer's frame after an upload; what arrives is the failure of an upload of a file with a long name.
cWifiPrinter* networkPrinter(FrmMain& m) { return qobject_cast<cWifiPrinter*>(m.findAddPrinter("192.168.100.200")); }
void networkUploaded(FrmMain& m)
{
    cWifiPrinter* p = networkPrinter(m);
    ASSERT_NE(p, nullptr);
    Q_EMIT p->updated();
    Q_EMIT p->uploadStatusChanged("File uploaded: part.gco");
}
void networkUploadFails(FrmMain& m)
{
    cWifiPrinter* p = networkPrinter(m);
    ASSERT_NE(p, nullptr);
    Q_EMIT p->uploadStatusChanged("Upload failed: " + kLongFileName + " (the connection was lost)");
}

// Network printers the user closed, listed by the add-printer dialog.
void closedNetworkPrinters(FrmMain& m)
{
    m.mPrinters.mClosedPorts << "192.168.100.200"
                             << "10.0.0.7";
}

// A rich text as read: its lines joined by single spaces.
QString readText(const QString& text)
{
    QTextDocument doc;
    doc.setHtml(text);
    return doc.toPlainText().replace(QChar::LineSeparator, ' ').simplified();
}

// Each label of the name shows its whole text (its tool tip), or the text's start and its end around one "…" (an
// elided end: the start only).
void expectWholeOrElided(QWidget* window, const char* name)
{
    const QList<QLabel*> labels = window->findChildren<QLabel*>(name);
    ASSERT_FALSE(labels.isEmpty());
    for (QLabel* label : labels) {
        const QString whole = readText(label->toolTip());
        const QString shown = readText(label->text());
        ASSERT_FALSE(whole.isEmpty()) << name;
        if (shown == whole)
            continue;
        const QStringList parts = shown.split(QChar(0x2026));
        EXPECT_TRUE(parts.size() == 2 && !parts[0].trimmed().isEmpty() && whole.startsWith(parts[0].trimmed())
            && whole.endsWith(parts[1].trimmed()))
            << shown.toStdString() << " shown of " << whole.toStdString();
    }
}

void expectStatesWholeOrElided(QWidget* window) { expectWholeOrElided(window, "lState"); }

// The file label shows the long text that arrived elided, and the whole of it in its tool tip.
void expectFileElided(QWidget* window)
{
    expectStatesWholeOrElided(window);
    expectWholeOrElided(window, "lFileName");
    auto* label = window->findChild<QLabel*>("lFileName");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->toolTip().contains(kLongFileName.chopped(4))) << label->toolTip().toStdString();
    EXPECT_TRUE(label->text().contains(QChar(0x2026))) << label->text().toStdString();
}

// The USB frame's state label draws a whole statement, not a cut one: its text, laid out as the label lays it out
// (its frame, margins and indent taken off its width), takes no more height than the label has, ends in no "…" and
// shows each of `phrases` with its words whole (a phrase may run over a line's end); the tool tip holds the whole
// text, `whole`.
Check expectStateReads(const QStringList& phrases, const QString& whole)
{
    return [=](QWidget* window) {
        QLabel* label = nullptr;
        for (QLabel* l : window->findChildren<QLabel*>("lState"))
            if (l->isVisible())
                label = l;
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(readText(label->toolTip()).contains(whole)) << label->toolTip().toStdString();
        ASSERT_TRUE(label->indent() < 0 && label->frameWidth() > 0 && (label->alignment() & Qt::AlignLeft));
        const int margin = std::max(label->margin(), 0);
        const int indent = std::max(label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin, 0);
        const QRect room = label->contentsRect().adjusted(margin + indent, margin, -margin, -margin);
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        doc.setDocumentMargin(0);
        QTextOption wrap = doc.defaultTextOption();
        wrap.setWrapMode(QTextOption::WordWrap);
        doc.setDefaultTextOption(wrap);
        doc.setHtml(label->text());
        doc.setTextWidth(room.width());
        const qreal height = doc.size().height(); // laid out now
        QStringList lines;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            for (int i = 0; i < b.layout()->lineCount(); ++i) {
                const QTextLine line = b.layout()->lineAt(i);
                lines << b.text().mid(line.textStart(), line.textLength()).trimmed();
            }
        const std::string drawn = lines.join(" | ").toStdString();
        EXPECT_LE(height, room.height()) << drawn;
        EXPECT_FALSE(lines.join(' ').contains(QChar(0x2026))) << drawn;
        for (const QString& phrase : phrases)
            EXPECT_TRUE(lines.join(' ').contains(phrase, Qt::CaseInsensitive))
                << phrase.toStdString() << " in " << drawn;
    };
}

// What a printer said as it stopped, long enough to take more than one line in a frame of any of the screens.
const char kLongStop[] = "Hardware Error: \"!! Printer halted. kill() called! Heater decoupled: the head reads 0 "
                         "degrees while it heats, check the thermistor and its wires, then restart the printer\"";

// The USB frame's state goes from what the printer said, on more than one line, to the shortest text: its
// buttons stay where they were in the window, and so do the frames below it.
void expectButtonsStay(QWidget* window)
{
    expectStatesWholeOrElided(window);
    auto* main = qobject_cast<FrmMain*>(window);
    ASSERT_NE(main, nullptr);
    auto* p = qobject_cast<cUSBPrinter*>(main->mPrinters.value(0));
    ASSERT_NE(p, nullptr);
    auto* state = window->findChild<QLabel*>("lState");
    auto* play = window->findChild<QToolButton*>("bPlayPause");
    ASSERT_TRUE(state && play);
    ASSERT_GT(state->heightForWidth(state->width()), 2 * state->fontMetrics().lineSpacing()) << "the text wraps";
    const QPoint wrapped = play->mapTo(window, QPoint());
    p->mComThread.clearPrinterStop();
    Q_EMIT p->changed();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    EXPECT_EQ(state->text(), "Offline");
    EXPECT_EQ(play->mapTo(window, QPoint()), wrapped);
}

void expectThreeTemperatures(QWidget* window)
{
    expectStatesWholeOrElided(window);
    auto* thermo = window->findChild<QToolButton*>("bThermo");
    ASSERT_NE(thermo, nullptr);
    EXPECT_EQ(thermo->text(), "215/190/105");
}

// Every column of the dialog's lists is as wide as its header and its rows' texts.
void expectListTextsWhole(QWidget* window)
{
    const QList<QTreeWidget*> trees = window->findChildren<QTreeWidget*>();
    ASSERT_FALSE(trees.isEmpty());
    for (QTreeWidget* tree : trees) {
        for (int c = 0; c < tree->columnCount(); ++c) {
            const int rows = static_cast<const QAbstractItemView*>(tree)->sizeHintForColumn(c);
            const int needs = std::max(rows, tree->header()->sectionSizeHint(c));
            EXPECT_GE(tree->columnWidth(c), needs) << tree->objectName().toStdString() << " column " << c;
        }
    }
    auto* network = window->findChild<QTreeWidget*>("treeWifi");
    ASSERT_NE(network, nullptr);
    EXPECT_EQ(network->topLevelItemCount(), 2);
}

// The restart's two facts, and the head left on the print with the buttons that home the printer.
const char kRestartedInPrint[] = "The printer restarted, the print was stopped";
const Check kRestartReads = expectStateReads({"printer restarted", "stopped"}, kRestartedInPrint);
const Check kUnpluggedReads = expectStateReads({"Disconnected", "print", "may be hot"},
    "the print was interrupted and the printer's port is gone. The printer may still be hot.");
const Check kUnpluggedPausedReads = expectStateReads({"Disconnected", "pause", "may be hot"},
    "the print stays paused and the printer's port is gone. The printer may still be hot.");
const Check kNotParkedReads = expectStateReads({"Paused, not parked", "home XY, then Z"},
    "has not been homed since it restarted. To home it, make sure that the head stands clear of the print (raise it "
    "with \"Z axis position\"), then home it with the buttons \"Home horizontal X, Y axes\", then \"Home vertical Z "
    "axis\".");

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
    {"UsbFrameHalted", nullptr, nullptr, usbStopped("Hardware Error: \"!! Printer halted. kill() called!\""),
        expectStatesWholeOrElided},
    {"UsbFrameRestarted", nullptr, nullptr, usbWithoutFile, kRestartReads, usbStopped(kRestartedInPrint)},
    {"UsbFramePausedUnhomed", nullptr, nullptr, usbPlayedAfterRestart, kNotParkedReads, usbPausesUnhomed},
    {"UsbFrameNotAnswering", nullptr, nullptr, usbStopped("The printer has not answered for 12 s"),
        expectStatesWholeOrElided},
    {"UsbFrameUnpluggedInPrint", nullptr, nullptr, usbUnplugged(false), kUnpluggedReads},
    {"UsbFrameUnpluggedInPause", nullptr, nullptr, usbUnplugged(true), kUnpluggedPausedReads},
    {"UsbFrameWrappedKeepsItsButtons", nullptr, nullptr, usbStopped(kLongStop), expectButtonsStay},
    {"NetworkFrameError", nullptr, nullptr, networkError, expectThreeTemperatures},
    {"AddPrinterNetworkList", makeAddPrinter, nullptr, closedNetworkPrinters, expectListTextsWhole},
    {"UsbFrameLongFileName", nullptr, nullptr, usbWithoutFile, expectFileElided, usbLoadsLongName},
    {"NetworkFrameLongUploadFailure", nullptr, nullptr, networkUploaded, expectFileElided, networkUploadFails},
};

// The main window, which fits its height to its printer frames, under a window manager: measured by its frame.
const WindowCase kManagedWindows[] = {
    {"MainWindow", nullptr},
    {"UsbFrameRestarted", nullptr, nullptr, usbWithoutFile, kRestartReads, usbStopped(kRestartedInPrint)},
    {"UsbFramePausedUnhomed", nullptr, nullptr, usbPlayedAfterRestart, kNotParkedReads, usbPausesUnhomed},
    {"UsbFrameWrappedKeepsItsButtons", nullptr, nullptr, usbStopped(kLongStop), expectButtonsStay},
    {"UsbFrameLongFileName", nullptr, nullptr, usbWithoutFile, expectFileElided, usbLoadsLongName},
    {"NetworkFrameLongUploadFailure", nullptr, nullptr, networkUploaded, expectFileElided, networkUploadFails},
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

class HostManagedWindowFit : public windowfit::Table<kManagedWindows>
{
};

TEST_P(HostManagedWindowFit, LiesInsideTheScreenByItsFrameWithItsTextsWhole)
{
    run("HostManagedWindowFit", {windowfit::kWindowManager});
}

INSTANTIATE_TEST_SUITE_P(Windows, HostManagedWindowFit, HostManagedWindowFit::Windows(), HostManagedWindowFit::Name);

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

// The child: the case's window of the table over the main window.
void fitCase(const WindowCase* table, const char* suite)
{
    const WindowCase& c = table[qEnvironmentVariableIntValue("ZV_FIT_WINDOW")];
    std::unique_ptr<FrmMain> main = openMain();
    if (c.prepare) {
        ASSERT_NO_FATAL_FAILURE(c.prepare(*main));
    }
    openCase(c, *main, [&](QWidget* shown) {
        if (c.arrive) {
            const int width = shown->frameGeometry().width();
            ASSERT_NO_FATAL_FAILURE(c.arrive(*main));
            // The window's tick fits its size; a window that grows does so within a few rounds of layout (and,
            // under a window manager, the manager's answer).
            main->refreshSizeNow();
            const bool changed = QTest::qWaitFor([&] { return shown->frameGeometry().width() != width; }, 500);
            EXPECT_FALSE(changed) << "the window was " << width << " px wide and is " << shown->frameGeometry().width();
        }
        windowfit::expectFits(shown, suite, c.name);
        if (c.check)
            c.check(shown);
    });
}

TEST(ChildRole, DISABLED_HostWindowFit) { fitCase(kWindows, "HostWindowFit"); }

TEST(ChildRole, DISABLED_HostManagedWindowFit) { fitCase(kManagedWindows, "HostManagedWindowFit"); }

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
