// The firmware updates driven from a USB printer's frame: containers loaded from a file or fetched from a
// loopback firmware server, the whole boot-loader update through the printer list (clear, power cycle, main
// board on the boot loader's emulator, display board through the returned printer), and the ESP8266 module
// update with a stand-in flasher built by the tests.
#include "common/filedialogs.h"
#include "common/guihelpers.h"
#include "common/utils.h"
#include "common/zvsettings.h"
#include "host/app/FrmMain.h"
#include "host/app/termsignals.h"
#include "host/app/usbprinterframe.h"
#include "host/comm/FWGuardLines.h"
#include "host/comm/esp8266_fwupdater.h"
#include "host/comm/fwserver.h"
#include "tests/host/app/endsignals.h"
#include "tests/host/app/hostwindow.h"
#include "tests/host/app/httpfake.h"
#include "tests/host/app/screens.h"
#include "tests/host/app/usbprinterfixture.h"
#include "tests/host/comm/espimage.h"
#include "tests/host/comm/esprom.h"
#include "tests/host/comm/firmware/SambaEmulator.h"
#include "tests/host/comm/firmware/fwtestutil.h"
#include "tests/host/comm/printing.h"
#include "tests/host/comm/usbtree.h"
#include "tests/testchild.h"
#include "ui_FramePrinter.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <functional>
#include <tuple>

using fwtest::makeContainer;
using fwtest::pattern;

namespace {

constexpr uint16_t kOrvexVid = 0x04D8, kOrvexPid = 0x000A, kBootVid = 0x03EB, kBootPid = 0x6124;

const std::array<QByteArray, 4> kSections = {pattern(700, 1), pattern(300, 2), pattern(650, 3), pattern(260, 4)};

// The message boxes a case raised, as "title|text".
struct Boxes
{
    Boxes()
    {
        setMessageBoxRunner([this](QMessageBox& box) -> QAbstractButton* {
            texts << box.windowTitle() + "|" + box.text();
            icons << box.icon();
            return nullptr;
        });
    }
    ~Boxes() { setMessageBoxRunner({}); }
    QStringList texts;
    QList<QMessageBox::Icon> icons;
};

// The open-file dialog answers with this path and records what it was asked.
struct ChosenFile
{
    explicit ChosenFile(const QString& path)
    {
        setFileDialogRunner([this, path](const FileDialogRequest& r) {
            caption = r.caption;
            filters = r.filters;
            return QStringList {path};
        });
    }
    ~ChosenFile() { setFileDialogRunner({}); }
    QString caption, filters;
};

QString writeFile(const QString& path, const QByteArray& bytes)
{
    fileCreateDirFor(path);
    fileWrite(path, bytes);
    return path;
}

bool visibleOnly(Ui::FramePrinter& ui, QWidget* panel)
{
    for (QWidget* w : std::initializer_list<QWidget*> {
             ui.frMain, ui.frDownloadFW, ui.frTurnOffOX, ui.frTurnOnOX, ui.frInstallFW, ui.frInstallESP8266FW})
        if (w->isVisibleTo(w->parentWidget()) != (w == panel))
            return false;
    return true;
}

// ---- A container from a file ----

struct CustomFileCase
{
    const char* name;
    std::function<void(const QString& path)> write;
    bool valid;
};

void PrintTo(const CustomFileCase& c, std::ostream* os) { *os << c.name; }

class CustomFile : public UsbPrinter, public ::testing::WithParamInterface<CustomFileCase>
{
};

TEST_P(CustomFile, OnlyAValidContainerReplacesTheLoadedOne)
{
    const QByteArray before = makeContainer({pattern(10, 9), {}, {}, {}});
    printer->mFWContainer = before;
    const QString menuBefore = ui.bExtras->menu()->actions().value(0)->text();
    QTemporaryDir dir;
    const QString path = dir.path() + "/custom.firmware";
    GetParam().write(path);
    ChosenFile chosen(path);
    Boxes boxes;
    view->mActLoadFW->trigger();
    EXPECT_EQ(chosen.caption, "Specify Orvex firmware file");
    EXPECT_EQ(chosen.filters, "*.firmware");
    ASSERT_EQ(boxes.texts.size(), 1);
    if (GetParam().valid) {
        EXPECT_EQ(boxes.texts[0], "|Firmware loaded successfully.");
        EXPECT_EQ(boxes.icons[0], QMessageBox::Information);
        EXPECT_EQ(printer->mFWContainer, makeContainer(kSections));
    } else {
        EXPECT_EQ(boxes.texts[0], "|This is not a valid Orvex firmware.");
        EXPECT_EQ(boxes.icons[0], QMessageBox::Critical);
        EXPECT_EQ(printer->mFWContainer, before);
    }
    // Both menus are rebuilt when a container is stored, and only then.
    const QString first = GetParam().valid ? "Update Orvex firmware from loaded file..." : menuBefore;
    for (QToolButton* b : {ui.bExtras, ui.bInstallFW})
        EXPECT_EQ(b->menu()->actions().value(0)->text(), first);
    EXPECT_TRUE(sentLines().isEmpty()) << "loading sends nothing";
}

INSTANTIATE_TEST_SUITE_P(Cases, CustomFile,
    ::testing::Values(
        // A container as the server makes them.
        CustomFileCase {"Container", [](const QString& p) { writeFile(p, makeContainer(kSections)); }, true},
        // G-code is no container.
        CustomFileCase {"GCode", [](const QString& p) { writeFile(p, "G28\nG1 X10\n"); }, false},
        // One payload byte changed: the checksum tells.
        CustomFileCase {"ChecksumMismatch",
            [](const QString& p) {
                QByteArray c = makeContainer(kSections);
                c[600] = char(c[600] ^ 0x10);
                writeFile(p, c);
            },
            false},
        // A header that claims more than the file holds.
        CustomFileCase {"Truncated", [](const QString& p) { writeFile(p, makeContainer(kSections).left(900)); }, false},
        CustomFileCase {"Empty", [](const QString& p) { writeFile(p, ""); }, false},
        // Larger than any container: refused without being read (the file is sparse).
        CustomFileCase {"Oversized",
            [](const QString& p) {
                QFile f(p);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                ASSERT_TRUE(f.resize(kMaxFirmwareBytes + 1));
            },
            false}),
    [](const ::testing::TestParamInfo<CustomFileCase>& i) { return i.param.name; });

TEST_F(UsbPrinter, NoFileChosenChangesNothing)
{
    ChosenFile chosen("");
    Boxes boxes;
    view->mActLoadFW->trigger();
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_TRUE(printer->mFWContainer.isEmpty());
    EXPECT_EQ(ui.bExtras->menu()->actions().value(0)->text(), "Update Orvex firmware from server...");
}

// ---- Downloads that fail ----

struct DownloadCase
{
    const char* name;
    bool module; // the network module's image, else the printer's container
    bool server; // a firmware server is set
    QByteArray body; // served at the path; null: not found
    const char* reason; // the end of the box's text
};

void PrintTo(const DownloadCase& c, std::ostream* os) { *os << c.name; }

class FailedDownload : public UsbPrinter, public ::testing::WithParamInterface<DownloadCase>
{
};

TEST_P(FailedDownload, ShowsTheReasonSendsNothingAndKeepsNothing)
{
    const DownloadCase& c = GetParam();
    ASSERT_TRUE(goOnline());
    const int linesBefore = sentLines().size();
    FakeFirmwareServer server;
    if (c.server)
        server.install();
    if (!c.body.isNull())
        server.serve(c.module ? "/ESP8266.firmware" : "/Brakkon.firmware", c.body);
    const QString imageFile = includeTrailingPathDelimiter(printer->mDataDir) + "ESP8266.firmware";
    QFile::remove(imageFile);
    Boxes boxes;
    (c.module ? view->mActUpdateESP : view->mActUpdateFW)->trigger();
    ASSERT_EQ(boxes.texts.size(), 1);
    const QString head = c.module ? "Error|Failed to download the latest WiFi firmware!\n"
                                  : "Error|Failed to download the latest firmware!\n";
    EXPECT_TRUE(boxes.texts[0].startsWith(head)) << boxes.texts[0].toStdString();
    EXPECT_TRUE(boxes.texts[0].contains(c.reason)) << boxes.texts[0].toStdString();
    // The download has ended: the frame is back with Play, Load and the menus.
    EXPECT_EQ(printer->mFWUpdateState, tFWUpdateState::None);
    EXPECT_TRUE(visibleOnly(ui, ui.frMain));
    EXPECT_TRUE(printer->mFWContainer.isEmpty());
    EXPECT_FALSE(QFile::exists(imageFile));
    EXPECT_EQ(sentLines().size(), linesBefore) << "neither the clear command nor the module's lines";
    saveScreen(frame);
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedDownload,
    ::testing::Values(
        // A download that is no container is not kept, and the printer is not cleared.
        DownloadCase {"ContainerInvalid", false, true, "not a container", "Crc error loading firmware"},
        DownloadCase {"ContainerMissing", false, true, QByteArray(), "Not Found"},
        // No server is set: failing at once, saying so.
        DownloadCase {"NoServer", false, false, QByteArray(), "(host setting \"firmwareServer\")."},
        // Past the size limit the reply is aborted.
        DownloadCase {"ContainerTooLarge", false, true, QByteArray(int(kMaxFirmwareBytes) + 1, 'x'),
            "(more than 16777216 bytes)"},
        DownloadCase {"ModuleMissing", true, true, QByteArray(), "Not Found"},
        // Images that are no ESP8266 image: ModuleUpdate.
        DownloadCase {"ModuleNoServer", true, false, QByteArray(), "(host setting \"firmwareServer\")."}),
    [](const ::testing::TestParamInfo<DownloadCase>& i) { return i.param.name; });

TEST_F(UsbPrinter, RunningPrintRefusesBothUpdates)
{
    ASSERT_TRUE(goOnline());
    ASSERT_TRUE(startStalledPrint(printer.get(), emu));
    printer->mFWContainer = makeContainer(kSections);
    for (QAction* action : {view->mActUpdateFW, view->mActUpdateESP}) {
        Boxes boxes;
        action->trigger();
        EXPECT_EQ(boxes.texts,
            QStringList {"|There's an ongoing print job. Stop it first If you want to update the firmware!"});
        EXPECT_EQ(printer->mFWUpdateState, tFWUpdateState::None);
    }
    EXPECT_FALSE(emu.lineTexts().contains(fwguard::kClearCommand));
    EXPECT_FALSE(emu.lineTexts().contains("M1106"));
}

// Asked of a printer that is not online yet, the update waits for it without holding the caller (the frame's
// menu, and with it the host's tick): the printer is brought online meanwhile and is then told to clear itself.
TEST_F(UsbPrinter, UpdateOfAnOfflinePrinterGoesOnOnceItIsOnlineWithoutHoldingTheCaller)
{
    printer->mFWContainer = makeContainer(kSections);
    ASSERT_FALSE(printer->online());
    view->mActUpdateFW->trigger();
    EXPECT_EQ(printer->mFWUpdateState, tFWUpdateState::None) << "the update waits for the printer";
    ASSERT_TRUE(goOnline());
    ASSERT_TRUE(waitFor([&] { return printer->mFWUpdateState == tFWUpdateState::ContainerReady; }));
    EXPECT_TRUE(waitFor([&] { return emu.lineTexts().contains(fwguard::kClearCommand); }));
    EXPECT_TRUE(visibleOnly(ui, ui.frMain));
}

// From the clear command on, the board is the update's: nothing the user does reaches it (Play, Reconnect, a
// line typed), and the frame's Reconnect is off. A printer that never restarts in its boot loader gets its
// port back after a bounded wait, with a message that says what it runs and what to do.
TEST_F(UsbPrinter, FromTheClearCommandNothingElseReachesTheBoardAndAPrinterThatIgnoresItIsFreed)
{
    ASSERT_TRUE(goOnline());
    printer->loadGCode("G28\nG1 X10 Y10 Z0.2 F600\n", "");
    printer->mFWContainer = makeContainer(kSections);
    printer->mBootLoaderWaitMs = 400;
    view->mActUpdateFW->trigger();
    ASSERT_EQ(printer->mFWUpdateState, tFWUpdateState::ContainerReady);
    ASSERT_TRUE(waitFor([&] { return emu.lineTexts().contains(fwguard::kClearCommand); }));
    const int clearAt = emu.lineTexts().indexOf(fwguard::kClearCommand);
    {
        Boxes boxes;
        printer->bPlayPause();
        printer->bReconnect();
        printer->sendCmd("M104 S200");
        printer->update();
        EXPECT_EQ(boxes.texts.size(), 2) << boxes.texts.join('\n').toStdString();
        for (const QString& text : boxes.texts)
            EXPECT_TRUE(text.contains("updating its firmware")) << text.toStdString();
    }
    EXPECT_FALSE(ui.bReconnect->isEnabled());
    EXPECT_EQ(sentLines().mid(clearAt + 1), QList<QByteArray>()) << "nothing after the clear command";

    // The printer runs on as it was: after the wait the update ends and the printer is the user's again.
    Boxes boxes;
    ASSERT_TRUE(waitFor([&] {
        printer->update();
        return printer->mFWUpdateState == tFWUpdateState::None;
    }));
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains("did not restart in its boot loader")) << boxes.texts[0].toStdString();
    EXPECT_TRUE(ui.bReconnect->isEnabled());
    EXPECT_FALSE(printer->fwOwnsPort());
    printer->sendCmd("M105");
    EXPECT_TRUE(waitFor([&] { return emu.lineTexts().contains("M105"); }));
}

// ---- The whole update through the boot loader ----

class FirmwareFlow : public HostWindowTest
{
protected:
    void TearDown() override
    {
        HostWindowTest::TearDown();
        setFileDialogRunner({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void settle()
    {
        win->usbDeviceEvent();
        win->on_Timer_timeout();
    }
    // Ticks until the condition holds; programming a board takes a while.
    bool tickFor(const std::function<bool()>& condition, int timeoutMs)
    {
        return waitFor(
            [&] {
                win->on_Timer_timeout();
                QThread::msleep(10);
                return condition();
            },
            timeoutMs);
    }

    UsbTree tree; // made before the window, which reads the tree when it is built
};

TEST_F(FirmwareFlow, ClearPowerCycleMainBoardThenDisplayBoard)
{
    PtyPrinter emu;
    tree.plug("1-1", kOrvexVid, kOrvexPid, "ttyACM0", emu.path());
    settle();
    auto* p = qobject_cast<cUSBPrinter*>(win->printer("ttyACM0"));
    ASSERT_NE(p, nullptr);
    // Online for good: a reconnect asked for twice in the first ticks may reopen the port once more.
    ASSERT_TRUE(tickUntil([&] { return p->online(); }));
    QTest::qWait(60);
    ASSERT_TRUE(tickUntil([&] { return p->online(); }));
    Ui::FramePrinter& ui = *UsbPrinterFrame::of(p)->mUi;

    QTemporaryDir dir;
    ChosenFile chosen(writeFile(dir.path() + "/new.firmware", makeContainer(kSections)));
    {
        Boxes boxes;
        UsbPrinterFrame::of(p)->mActLoadFW->trigger();
        ASSERT_EQ(boxes.texts, QStringList {"|Firmware loaded successfully."});
    }
    ASSERT_EQ(UsbPrinterFrame::of(p)->mActUpdateFW->text(), "Update Orvex firmware from loaded file...");
    UsbPrinterFrame::of(p)->mActUpdateFW->trigger();
    EXPECT_EQ(p->mFWUpdateState, tFWUpdateState::ContainerReady);
    ASSERT_TRUE(waitFor([&] { return emu.lineTexts().contains(fwguard::kClearCommand); }));
    EXPECT_TRUE(visibleOnly(ui, ui.frMain));

    // The firmware cleared itself: the controller comes up in its boot loader on the same USB port.
    SambaEmulator mainBoard(false);
    mainBoard.withChip([](AppletChip& c) { c.setStrapCode(5); }); // the applet reports hardware id 8
    emu.hangUp();
    tree.unplug("1-1", "ttyACM0");
    tree.plug("1-1", kBootVid, kBootPid, "ttyACM1", mainBoard.slavePath());
    settle();
    ASSERT_EQ(win->mPrinters.size(), 1);
    ASSERT_EQ(win->mPrinters[0], p) << "the same printer object, rebound";
    EXPECT_EQ(p->mPrinterType, 2);
    ASSERT_TRUE(tickUntil([&] { return p->mFWUpdateState == tFWUpdateState::SwitchOff; }));
    EXPECT_TRUE(visibleOnly(ui, ui.frTurnOffOX));
    saveScreen(*win, "turn-off");

    tree.unplug("1-1", "ttyACM1");
    settle();
    ASSERT_TRUE(tickUntil([&] { return p->mFWUpdateState == tFWUpdateState::SwitchOn; }));
    EXPECT_TRUE(visibleOnly(ui, ui.frTurnOnOX));
    saveScreen(*win, "turn-on");

    tree.plug("1-1", kBootVid, kBootPid, "ttyACM1", mainBoard.slavePath());
    settle();
    ASSERT_TRUE(tickFor(
        [&] { return p->mFWUpdateState == tFWUpdateState::WaitingForPrinter || ui.l_fw->text().contains("Error"); },
        120000));
    // Written and read back, but not yet running: the main board is updated once the printer runs it.
    EXPECT_EQ(ui.l_fw->text(),
        "<b><font color=\"lime\">Main board written and verified.</font></b> Waiting for the printer to restart "
        "with its new program...");
    EXPECT_EQ(p->mFWUpdateState, tFWUpdateState::WaitingForPrinter);
    EXPECT_EQ(p->mHWId, 8);
    EXPECT_EQ(mainBoard.flash(0, kSections[2].size()), kSections[2]);
    EXPECT_TRUE(visibleOnly(ui, ui.frInstallFW));
    EXPECT_TRUE(ui.bInstallFW->isEnabled());
    saveScreen(*win, "main-board");

    // Restarted with the new main firmware, the printer returns on its own interface.
    SambaEmulator display(true);
    tree.unplug("1-1", "ttyACM1");
    tree.plug("1-1", kOrvexVid, kOrvexPid, "ttyACM0", display.slavePath());
    settle();
    ASSERT_EQ(win->mPrinters.value(0), p);
    EXPECT_EQ(p->mPrinterType, 1);
    ASSERT_TRUE(tickFor([&] { return ui.l_fw->text().contains("LCD board"); }, 120000));
    EXPECT_EQ(p->mFWUpdateState, tFWUpdateState::ProgrammingDisplay);
    EXPECT_EQ(ui.l_fw->text(), "<b><font color=\"lime\">LCD board updated successfully.</font></b>");
    EXPECT_EQ(display.flash(0, kSections[3].size()), kSections[3]) << "the section of hardware id 8";
    saveScreen(*win, "display-board");

    QElapsedTimer shown;
    shown.start();
    ASSERT_TRUE(tickFor([&] { return p->mFWUpdateState == tFWUpdateState::None; }, 5000));
    EXPECT_GE(shown.elapsed(), 1300) << "the success stays in view for 1.5 s";
    win->on_Timer_timeout();
    EXPECT_TRUE(visibleOnly(ui, ui.frMain));
    EXPECT_EQ(p->mFWContainer, makeContainer(kSections)) << "the container stays loaded";
}

// ---- Boards that fail ----

// A printer found in its boot loader (the host started over a cleared printer) is updated with a container from
// the firmware server, whose "/version" is the main program's version, while the board or the user misbehaves.
enum class Fault { ReconnectWhileWriting, WrongByteStored, HalfAcknowledged, OldProgramBoots, NoServer, OpenRefused };

struct BoardCase
{
    const char* name;
    Fault fault;
};

void PrintTo(const BoardCase& c, std::ostream* os) { *os << c.name; }

class FailingBoard : public FirmwareFlow, public ::testing::WithParamInterface<BoardCase>
{
protected:
    static constexpr const char* kClose = "W20001040,00000082#"; // the applet's close: the program would start
    bool closed(const SambaEmulator& board)
    {
        for (const QByteArray& c : board.commands())
            if (c == kClose)
                return true;
        return false;
    }
    // Ticks until the main board's programming has ended one way or the other.
    bool mainBoardEnded(cUSBPrinter* p, Ui::FramePrinter& ui)
    {
        return tickFor(
            [&] { return p->mFWUpdateState == tFWUpdateState::WaitingForPrinter || ui.l_fw->text().contains("Error"); },
            120000);
    }
};

TEST_P(FailingBoard, NothingElseReachesTheBoardAndSuccessOnlyForWhatRuns)
{
    const Fault fault = GetParam().fault;
    SambaEmulator mainBoard(false);
    mainBoard.withChip([](AppletChip& c) { c.setStrapCode(5); }); // hardware id 8: sections 2 and 3
    if (fault == Fault::WrongByteStored)
        mainBoard.setFlashFault(333);
    if (fault == Fault::HalfAcknowledged)
        mainBoard.setShortWrites(true);
    if (fault == Fault::OpenRefused)
        mainBoard.setBufferSizeOverride(0); // the applet's open leaves no buffer for the image
    tree.plug("1-1", kBootVid, kBootPid, "ttyACM1", mainBoard.slavePath());
    settle();
    auto* p = qobject_cast<cUSBPrinter*>(win->printer("ttyACM1"));
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(tickUntil([&] { return p->mFWUpdateState == tFWUpdateState::BootLoaderFound; }));
    UsbPrinterFrame* view = UsbPrinterFrame::of(p);
    Ui::FramePrinter& ui = *view->mUi;
    FakeFirmwareServer server;
    if (fault != Fault::NoServer)
        server.install();
    server.serve("/Brakkon.firmware", makeContainer(kSections));
    server.serve("/version", "42\n");

    if (fault == Fault::NoServer) {
        {
            Boxes boxes;
            view->mActUpdateFW->trigger();
            ASSERT_EQ(boxes.texts.size(), 1);
            EXPECT_TRUE(boxes.texts[0].startsWith("Error|Failed to download the latest firmware!\n"));
        }
        // The download has ended: the frame is back on the cleared printer's panel with its menu.
        ASSERT_TRUE(tickUntil([&] { return p->mFWUpdateState == tFWUpdateState::BootLoaderFound; }));
        win->on_Timer_timeout();
        EXPECT_TRUE(visibleOnly(ui, ui.frInstallFW));
        EXPECT_TRUE(ui.bInstallFW->isEnabled());
        EXPECT_TRUE(ui.bReconnect->isEnabled());
        saveScreen(*win, "no-server");
        // The custom firmware can be loaded and installed from there.
        QTemporaryDir dir;
        ChosenFile chosen(writeFile(dir.path() + "/new.firmware", makeContainer(kSections)));
        Boxes boxes;
        view->mActLoadFW->trigger();
        EXPECT_EQ(boxes.texts, QStringList {"|Firmware loaded successfully."});
        EXPECT_EQ(ui.bInstallFW->menu()->actions().value(0)->text(), "Update Orvex firmware from loaded file...");
        view->mActUpdateFW->trigger();
        EXPECT_EQ(p->mFWUpdateState, tFWUpdateState::ReadyMain);
        ASSERT_TRUE(mainBoardEnded(p, ui));
        EXPECT_EQ(mainBoard.flash(0, kSections[2].size()), kSections[2]);
        return;
    }

    view->mActUpdateFW->trigger();
    ASSERT_EQ(p->mFWUpdateState, tFWUpdateState::ReadyMain);
    if (fault == Fault::ReconnectWhileWriting) {
        ASSERT_TRUE(tickFor(
            [&] {
                const auto c = mainBoard.commands();
                return std::find(c.begin(), c.end(), QByteArray("W20001040,00000002#")) != c.end();
            },
            60000));
        EXPECT_FALSE(ui.bReconnect->isEnabled()) << "the update alone uses the port";
        const int opens = p->mComThread.mOpenCount;
        Boxes boxes;
        view->bReconnect(); // as the button's click would
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts[0].contains("updating its firmware")) << boxes.texts[0].toStdString();
        QTest::qWait(300);
        EXPECT_EQ(p->mComThread.mOpenCount, opens) << "the port was not opened a second time";
        EXPECT_NE(p->comState(), tComState::Online);
    }
    ASSERT_TRUE(mainBoardEnded(p, ui));
    saveScreen(*win, "main-board");

    if (fault == Fault::OpenRefused) {
        // What the printer is left with and the next step; the result's number is for the log only.
        const QString text = ui.l_fw->text();
        EXPECT_EQ(text,
            "<b><font color=red>Error updating Main board:</font></b> The update stopped: the board refused to "
            "prepare its flash. The main board has no program now and stays in its boot loader. Check the USB "
            "cable, switch the printer off and on, then choose \"Update Orvex firmware from loaded file...\" to "
            "program it again.");
        EXPECT_EQ(ui.l_fw->toolTip(), text) << "read whole in its tool tip, however narrow the frame";
        EXPECT_EQ(p->mFWUpdateState, tFWUpdateState::ProgrammingMain);
        EXPECT_TRUE(ui.bInstallFW->isEnabled());
        EXPECT_TRUE(ui.bReconnect->isEnabled()) << "the update has let go of the port";
        return;
    }

    if (fault == Fault::WrongByteStored || fault == Fault::HalfAcknowledged) {
        const QString text = ui.l_fw->text();
        EXPECT_TRUE(text.startsWith("<b><font color=red>Error updating Main board:</font></b> ")) << text.toStdString();
        EXPECT_TRUE(text.contains("does not hold the new program")) << text.toStdString();
        EXPECT_TRUE(text.contains("stays in its boot loader")) << text.toStdString();
        EXPECT_FALSE(text.contains(QRegularExpression("\\(\\d+\\)"))) << "no bare numbers";
        EXPECT_FALSE(closed(mainBoard)) << "the board was not told to start a program it does not hold";
        EXPECT_EQ(p->mFWUpdateState, tFWUpdateState::ProgrammingMain);
        EXPECT_TRUE(visibleOnly(ui, ui.frInstallFW));
        EXPECT_TRUE(ui.bInstallFW->isEnabled()) << "offered to program it again";
        // Programming it again, the board now faultless, ends in a board that holds the program.
        mainBoard.setFlashFault(-1);
        mainBoard.setShortWrites(false);
        view->mActUpdateFW->trigger();
        EXPECT_EQ(p->mFWUpdateState, tFWUpdateState::ReadyMain);
        ASSERT_TRUE(tickFor([&] { return !ui.l_fw->text().contains("Error"); }, 5000)) << "the new run started";
        ASSERT_TRUE(mainBoardEnded(p, ui));
        EXPECT_EQ(p->mFWUpdateState, tFWUpdateState::WaitingForPrinter) << ui.l_fw->text().toStdString();
        EXPECT_EQ(mainBoard.flash(0, kSections[2].size()), kSections[2]);
        return;
    }
    EXPECT_EQ(p->mFWUpdateState, tFWUpdateState::WaitingForPrinter) << ui.l_fw->text().toStdString();
    EXPECT_FALSE(ui.l_fw->text().contains("updated successfully")) << "not before the printer runs it";
    EXPECT_EQ(mainBoard.flash(0, kSections[2].size()), kSections[2]);
    EXPECT_TRUE(closed(mainBoard));

    // The printer restarts on its own interface: with the new program, or with the old one still booting.
    SambaEmulator display(true);
    display.setVersionLine(
        fault == Fault::OldProgramBoots ? "Brakkon version: 1.0.41/8\n" : "Brakkon version: 1.0.42/8\n");
    tree.unplug("1-1", "ttyACM1");
    tree.plug("1-1", kOrvexVid, kOrvexPid, "ttyACM0", display.slavePath());
    settle();
    if (fault == Fault::ReconnectWhileWriting) {
        // While the display board is programmed, neither a line (terminal, temperatures), Play nor Reconnect
        // reaches the printer.
        ASSERT_TRUE(tickFor([&] { return !ui.bInstallFW->isEnabled(); }, 20000));
        EXPECT_EQ(p->mFWUpdateState, tFWUpdateState::ProgrammingDisplay);
        p->sendCmd("M104 S200");
        EXPECT_EQ(p->mComThread.mMainTx.size(), 0) << "not queued for after the update either";
        Boxes boxes;
        p->bPlayPause();
        view->bReconnect();
        EXPECT_EQ(boxes.texts.size(), 2);
        EXPECT_FALSE(ui.bReconnect->isEnabled());
        EXPECT_NE(p->comState(), tComState::Online);
    }
    ASSERT_TRUE(
        tickFor([&] { return ui.l_fw->text().contains("LCD board") || ui.l_fw->text().contains("Error"); }, 120000));
    saveScreen(*win, "display-board");
    const QString text = ui.l_fw->text();
    if (fault == Fault::OldProgramBoots) {
        EXPECT_TRUE(text.startsWith("<b><font color=red>Error updating Main board:</font></b> ")) << text.toStdString();
        EXPECT_TRUE(text.contains("(version 41) than this update's (version 42)")) << text.toStdString();
        EXPECT_TRUE(text.contains("Switch the printer off and on")) << text.toStdString();
        EXPECT_TRUE(display.transfers().empty()) << "the display board was not touched";
        EXPECT_FALSE(display.firmwareBytes().contains("M1106"));
        return;
    }
    EXPECT_EQ(text, "<b><font color=\"lime\">LCD board updated successfully.</font></b>");
    EXPECT_EQ(display.flash(0, kSections[3].size()), kSections[3]);
    ASSERT_TRUE(tickFor([&] { return p->mFWUpdateState == tFWUpdateState::None; }, 5000));
    EXPECT_TRUE(ui.bReconnect->isEnabled());
    EXPECT_TRUE(tickFor([&] { return p->online(); }, 20000)) << "the printer's own link opens again";
}

INSTANTIATE_TEST_SUITE_P(Cases, FailingBoard,
    ::testing::Values(
        // The user presses Reconnect while the main board's flash is being written.
        BoardCase {"ReconnectWhileMainBoardIsWritten", Fault::ReconnectWhileWriting},
        // The flash stores one byte wrong.
        BoardCase {"WrongByteStored", Fault::WrongByteStored},
        // The applet acknowledges half the bytes of every write.
        BoardCase {"HalfTheBytesAcknowledged", Fault::HalfAcknowledged},
        // After the close the board boots the old main program, which reports the old version.
        BoardCase {"OldProgramStillBoots", Fault::OldProgramBoots},
        // No firmware server is set (the default): the download fails at once.
        BoardCase {"DownloadFailsWithNoServer", Fault::NoServer},
        // The applet's open leaves no buffer: the board refused to prepare its flash.
        BoardCase {"OpenRefused", Fault::OpenRefused}),
    [](const ::testing::TestParamInfo<BoardCase>& i) { return i.param.name; });

// ---- The ESP8266 module ----

// The module's ROM boot loader sits behind the emulated printer's pass-through; the stand-in flasher speaks that
// loader's protocol to it (child/esptoolstub.cpp).
enum class ModuleFault {
    None,
    Silent, // the module never answers
    StopsAnswering, // from block 41 of 196 on
    LinkCut, // the printer's side of the port closes at block 41, as a pulled cable
    FlasherCrashes, // once synced
    FlasherMissing, // the setting names no file
    FlasherNotExecutable, // a file without the right to run
    RefusesBlock, // block 41 of 196 is answered with a failure
};

struct ModuleCase
{
    const char* name;
    std::function<QByteArray()> image;
    ModuleFault fault;
    const char* refused; // an image the host refuses: the reason its box gives; null for an image it takes
    const char* failure; // how the flasher ended, as the red line and the closing box say; null for success
    bool touched; // the box says the module may hold part of the image; else that nothing was written to it
    bool printerAnswers; // after the flasher: its pass-through is ended and it takes lines again
    // From the pass-through on the printer answers no line, as one still passing its bytes to the module.
    bool printerSilent = false;
};

void PrintTo(const ModuleCase& c, std::ostream* os) { *os << c.name; }

constexpr int kModuleBlocks = 196;
constexpr int kFaultBlock = 41;

// A module firmware laid out as esptest::moduleFirmware, with other segments or another entry point.
QByteArray firmwareOf(const QList<esptest::Segment>& segments, uint32_t entry = 0x40100004)
{
    QByteArray out = esptest::makeImage(segments, entry);
    out += QByteArray(0x10000 - out.size(), char(0xFF));
    out += esptest::fill(200000 - out.size(), 4);
    return out;
}

QByteArray damagedFirmware()
{
    QByteArray image = esptest::moduleFirmware();
    image[8 + 8 + 1000] = char(image[8 + 8 + 1000] ^ 0x01); // inside the first segment
    return image;
}

class ModuleUpdate : public UsbPrinter, public ::testing::WithParamInterface<ModuleCase>
{
protected:
    void SetUp() override
    {
        UsbPrinter::SetUp();
        emu.setModule([this](const QByteArray& bytes) { return module.feed(bytes); });
        theSettings.setValue("esp8266Flasher", QString(ESPTOOL_STUB_EXE));
        server.install();
    }
    void TearDown() override
    {
        UsbPrinter::TearDown();
        theSettings.setValue("esp8266Flasher", QString());
        qunsetenv("ZV_ESPTOOL_STUB");
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "FlasherLog")
                delete w;
    }
    static QPlainTextEdit* flasherLog()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "FlasherLog" && w->isVisible())
                return qobject_cast<QPlainTextEdit*>(w);
        return nullptr;
    }
    // Ticks as the main window does until the update has ended or waits for the printer's restart.
    bool tickUntilEnded(int timeoutMs = 60000)
    {
        return waitFor(
            [&] {
                printer->update();
                return printer->mFWUpdateState == tFWUpdateState::None
                    || printer->mFWUpdateState == tFWUpdateState::ModuleFinished;
            },
            timeoutMs);
    }
    // The normal panel with Play and Load, as the user can use them.
    bool frameIsBack()
    {
        printer->update();
        return visibleOnly(ui, ui.frMain) && ui.bPlayPause->isVisibleTo(&frame) && ui.bPlayPause->isEnabled()
            && ui.bLoad->isVisibleTo(&frame) && ui.bLoad->isEnabled() && ui.bReconnect->isEnabled()
            && !printer->fwOwnsPort();
    }

    EspRomFake module;
    FakeFirmwareServer server;
};

TEST_P(ModuleUpdate, WritesOnlyACheckedImageAndGivesTheFrameBackHoweverItEnds)
{
    const ModuleCase& c = GetParam();
    const QByteArray image = c.image();
    switch (c.fault) {
    case ModuleFault::Silent:
        module.setSilent(true);
        break;
    case ModuleFault::StopsAnswering:
        module.stopAnsweringAtBlock(kFaultBlock);
        break;
    case ModuleFault::LinkCut:
        module.stopAnsweringAtBlock(kFaultBlock);
        module.onBlock([this](int sequence) {
            if (sequence == kFaultBlock)
                emu.cutLink();
        });
        break;
    case ModuleFault::FlasherCrashes:
        qputenv("ZV_ESPTOOL_STUB", "crash");
        break;
    case ModuleFault::FlasherMissing:
        theSettings.setValue("esp8266Flasher", "/nonexistent/zv-esptool");
        break;
    case ModuleFault::FlasherNotExecutable:
        theSettings.setValue("esp8266Flasher",
            writeFile(includeTrailingPathDelimiter(printer->mDataDir) + "esptool-not-executable", "#!/bin/sh\n"));
        break;
    case ModuleFault::RefusesBlock:
        module.refuseBlock(kFaultBlock);
        break;
    case ModuleFault::None:
        break;
    }
    if (c.printerSilent)
        printer->mModuleBackWaitMs = 3000; // the wait for its answer; the printer answers nothing in any time
    ASSERT_TRUE(goOnline());
    server.serve("/ESP8266.firmware", image);
    const QString saved = includeTrailingPathDelimiter(printer->mDataDir) + "ESP8266.firmware";
    QFile::remove(saved);
    Boxes boxes;
    view->mActUpdateESP->trigger();

    if (c.refused) {
        ASSERT_EQ(boxes.texts.size(), 1);
        // The download worked: the box does not say it failed.
        EXPECT_TRUE(boxes.texts[0].startsWith("Error|" + QString(c.refused))) << boxes.texts[0].toStdString();
        EXPECT_TRUE(boxes.texts[0].contains("Nothing was sent to the printer or its WiFi module."));
        EXPECT_EQ(printer->mFWUpdateState, tFWUpdateState::None);
        EXPECT_TRUE(frameIsBack());
        saveScreen(frame, "refused");
        EXPECT_TRUE(module.received().isEmpty()) << "the module received nothing";
        EXPECT_FALSE(sentLines().contains("M1106")) << "nor did the printer";
        EXPECT_FALSE(QFile::exists(saved));
        EXPECT_EQ(flasherLog(), nullptr);
        return;
    }

    EXPECT_EQ(printer->mFWUpdateState, tFWUpdateState::ModuleSaved);
    EXPECT_TRUE(visibleOnly(ui, ui.frInstallESP8266FW));
    EXPECT_FALSE(ui.l_fw_esp->text().contains("Error")) << ui.l_fw_esp->text().toStdString();
    EXPECT_EQ(fileRead(saved), image);
    if (c.printerSilent) {
        ASSERT_TRUE(waitFor([&] {
            printer->update();
            return emu.passingThrough();
        }));
        emu.setResponder([](const QByteArray&) { return QByteArray(); });
    }
    ASSERT_TRUE(tickUntilEnded());
    saveScreen(frame, "ended");
    const QList<QByteArray> lines = emu.lineTexts();
    ASSERT_TRUE(lines.contains("-: redirect on"));
    EXPECT_EQ(lines.value(lines.indexOf("-: redirect on") - 1), "M1106");

    // What the module received.
    const QList<int> commands = module.commands();
    const QByteArray written = module.flash();
    switch (c.fault) {
    case ModuleFault::None: {
        EXPECT_EQ(module.beginSize(), uint32_t(image.size()));
        EXPECT_EQ(module.beginBlocks(), uint32_t(kModuleBlocks));
        EXPECT_EQ(module.beginBlockSize(), 0x400u);
        EXPECT_EQ(module.beginOffset(), 0u);
        EXPECT_EQ(module.blocks().size(), kModuleBlocks);
        EXPECT_EQ(module.refusedBlocks(), 0);
        EXPECT_TRUE(module.ended());
        EXPECT_EQ(written, image + QByteArray(kModuleBlocks * 0x400 - image.size(), char(0xFF)));
        break;
    }
    case ModuleFault::Silent:
        EXPECT_GE(commands.size(), 1);
        EXPECT_EQ(commands.count(espslip::kSync), commands.size()) << "only ever asked to sync";
        EXPECT_TRUE(written.isEmpty());
        break;
    case ModuleFault::StopsAnswering:
    case ModuleFault::LinkCut:
        EXPECT_TRUE(module.begun());
        EXPECT_EQ(module.blocks().size(), kFaultBlock) << "blocks 0 to 40 written, 41 unanswered";
        EXPECT_EQ(written, image.left(kFaultBlock * 0x400));
        EXPECT_FALSE(module.ended());
        break;
    case ModuleFault::RefusesBlock:
        EXPECT_EQ(module.blocks().size(), kFaultBlock) << "blocks 0 to 40 written, 41 refused";
        EXPECT_EQ(module.refusedBlocks(), 1);
        EXPECT_EQ(written, image.left(kFaultBlock * 0x400));
        EXPECT_FALSE(module.ended());
        break;
    case ModuleFault::FlasherCrashes:
        EXPECT_GE(module.syncs(), 1);
        EXPECT_FALSE(module.begun());
        break;
    case ModuleFault::FlasherMissing:
    case ModuleFault::FlasherNotExecutable:
        ADD_FAILURE() << "refused before anything is sent";
        break;
    }

    if (!c.failure) {
        EXPECT_EQ(
            ui.l_fw_esp->text(), "<b><font color=\"lime\">Update successful, please restart your printer.</font></b>");
        EXPECT_EQ(ui.pb_esp8266_fw->maximum(), 100);
        EXPECT_EQ(ui.pb_esp8266_fw->value(), 100);
        EXPECT_EQ(flasherLog(), nullptr);
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
        // The pass-through was ended once; the panel stays until the printer restarts, then the frame is back.
        EXPECT_EQ(printer->mFWUpdateState, tFWUpdateState::ModuleFinished);
        EXPECT_EQ(sentLines().count("FINISHEDWIFIUP"), 1);
        EXPECT_FALSE(emu.passingThrough());
        for (int i = 0; i < 5; ++i)
            printer->update();
        EXPECT_EQ(printer->mFWUpdateState, tFWUpdateState::ModuleFinished);
        EXPECT_TRUE(visibleOnly(ui, ui.frInstallESP8266FW));
        emu.hangUp();
        ASSERT_TRUE(waitFor([&] {
            printer->update();
            return printer->mFWUpdateState == tFWUpdateState::None;
        }));
        EXPECT_TRUE(frameIsBack());
        EXPECT_EQ(emu.lineTexts().count("FINISHEDWIFIUP"), 1);
        return;
    }

    // A failure: never called a success, the frame back with what the module is left with and the next step.
    EXPECT_EQ(printer->mFWUpdateState, tFWUpdateState::None);
    EXPECT_TRUE(frameIsBack());
    EXPECT_TRUE(ui.bInstallFW->isEnabled());
    EXPECT_TRUE(ui.l_fw_esp->text().startsWith(
        "<b><font color=\"red\">Error updating WiFi module:</font></b> " + QString(c.failure).toHtmlEscaped()))
        << ui.l_fw_esp->text().toStdString();
    ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join('\n').toStdString();
    const QString box = boxes.texts[0];
    EXPECT_TRUE(box.startsWith("Error|Updating the WiFi module failed: " + QString(c.failure))) << box.toStdString();
    EXPECT_EQ(box.contains("The module may hold part of the new firmware"), c.touched) << box.toStdString();
    EXPECT_EQ(box.contains("Nothing was written to the module"), !c.touched) << box.toStdString();
    EXPECT_EQ(box.contains("The printer itself works as before."), c.printerAnswers) << box.toStdString();
    EXPECT_EQ(box.contains("The printer does not answer"), !c.printerAnswers) << box.toStdString();
    EXPECT_TRUE(box.endsWith(
        "Switch the printer off and on, then choose \"Update WiFi (ESP8266) firmware from server...\" again."))
        << box.toStdString();
    EXPECT_FALSE(box.contains("successful"));
    // The flasher's reason is in the log the user sends, beside its output.
    QPlainTextEdit* log = flasherLog();
    ASSERT_NE(log, nullptr);
    const QString logText = log->toPlainText();
    EXPECT_TRUE(logText.startsWith("Please send this error log to ")) << logText.toStdString();
    if (c.touched && c.fault != ModuleFault::FlasherCrashes) {
        EXPECT_TRUE(logText.contains("Connecting...")) << "standard output";
        EXPECT_TRUE(logText.contains("A fatal error occurred: ")) << "standard error";
    }
    if (c.printerAnswers) {
        // Queued as the frame came back: what the printer has read once the queue is empty.
        EXPECT_EQ(sentLines().count("FINISHEDWIFIUP"), 1) << "the pass-through was ended";
        EXPECT_FALSE(emu.passingThrough());
        EXPECT_TRUE(waitFor([&] {
            printer->update();
            return printer->online();
        }));
        printer->sendCmd("M105");
        EXPECT_TRUE(waitFor([&] { return emu.lineTexts().contains("M105"); })) << "the printer takes lines again";
    } else if (c.printerSilent) {
        // Told, never answered: the frame does not read as a working printer.
        EXPECT_EQ(sentLines().count("FINISHEDWIFIUP"), 1);
        printer->update();
        EXPECT_TRUE(printer->online());
        EXPECT_TRUE(ui.lState->toolTip().contains("has not answered since its WiFi module's update"))
            << ui.lState->toolTip().toStdString();
        saveScreen(frame, "silent");
    } else {
        EXPECT_FALSE(emu.lineTexts().contains("FINISHEDWIFIUP"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ModuleUpdate,
    ::testing::Values(
        // 196 blocks written, the pass-through ended, the panel kept until the printer restarts.
        ModuleCase {"GoodImage", esptest::moduleFirmware, ModuleFault::None, nullptr, nullptr, false, true},
        ModuleCase {"ModuleNeverAnswers", esptest::moduleFirmware, ModuleFault::Silent, nullptr,
            "the flasher ended with code 4: A fatal error occurred: the module did not answer the sync (5 tries)", true,
            true},
        ModuleCase {"ModuleStopsAnsweringMidWrite", esptest::moduleFirmware, ModuleFault::StopsAnswering, nullptr,
            "the flasher ended with code 5: A fatal error occurred: the module did not answer block 42 of 196 "
            "(sequence 41)",
            true, true},
        // The printer's port goes with the cable: nothing answers afterwards.
        ModuleCase {"LinkLostMidWrite", esptest::moduleFirmware, ModuleFault::LinkCut, nullptr,
            "the flasher ended with code 7: A fatal error occurred: the serial link went", true, false},
        ModuleCase {"FlasherCrashes", esptest::moduleFirmware, ModuleFault::FlasherCrashes, nullptr,
            "the flasher crashed", true, true},
        // After the refused block, and after the crash, the printer answers nothing: so the box says.
        ModuleCase {"ModuleRefusesABlockPrinterSilent", esptest::moduleFirmware, ModuleFault::RefusesBlock, nullptr,
            "the flasher ended with code 6: A fatal error occurred: the module refused block 42 of 196 (sequence 41) "
            "(error 0x6)",
            true, false, true},
        ModuleCase {"FlasherCrashesPrinterSilent", esptest::moduleFirmware, ModuleFault::FlasherCrashes, nullptr,
            "the flasher crashed", true, false, true},
        // A flasher that cannot start is found before the printer is told anything.
        ModuleCase {"FlasherMissing", esptest::moduleFirmware, ModuleFault::FlasherMissing,
            "The WiFi module's flasher cannot be started: /nonexistent/zv-esptool does not exist. Nothing was sent",
            nullptr, false, true},
        ModuleCase {"FlasherNotExecutable", esptest::moduleFirmware, ModuleFault::FlasherNotExecutable,
            "The WiFi module's flasher cannot be started: ", nullptr, false, true},
        // One byte changed inside a segment.
        ModuleCase {"DamagedImage", damagedFirmware, ModuleFault::None,
            "The downloaded WiFi firmware cannot be used!\nThis is not a valid ESP8266 firmware image: checksum "
            "mismatch",
            nullptr, false, true},
        // The download broke off inside the first segment.
        ModuleCase {"CutShortImage", [] { return esptest::moduleFirmware().left(20000); }, ModuleFault::None,
            "The downloaded WiFi firmware cannot be used!\nThis is not a valid ESP8266 firmware image: segment 1 of 3 "
            "(load address 0x40100000, 28000 bytes) runs past the end of the file",
            nullptr, false, true},
        ModuleCase {"NotAnImage",
            [] {
                return QByteArray("\x7f"
                                  "ELF\x02\x01\x01\x00");
            },
            ModuleFault::None,
            "The downloaded WiFi firmware cannot be used!\nThis is not a valid ESP8266 firmware image: bad magic: the "
            "first byte is 0x7f",
            nullptr, false, true},
        // Sound header, lengths and checksum, addresses the module cannot load: the peripheral registers, an entry
        // point in the ROM, a segment past the 32 KB of instruction RAM.
        ModuleCase {"SegmentInThePeripheralRegisters",
            [] { return firmwareOf({{0x40100000, esptest::fill(28000, 1)}, {0x60000000, esptest::fill(2000, 2)}}); },
            ModuleFault::None,
            "The downloaded WiFi firmware cannot be used!\nThis is not a valid ESP8266 firmware image: segment 2 of 2 "
            "(load address 0x60000000, 2000 bytes) does not lie in the module's memory",
            nullptr, false, true},
        ModuleCase {"EntryPointInTheRom",
            [] {
                return firmwareOf({{0x40100000, esptest::fill(28000, 1)}, {0x3FFE8000, esptest::fill(2000, 2)}},
                    0x40000080);
            },
            ModuleFault::None,
            "The downloaded WiFi firmware cannot be used!\nThis is not a valid ESP8266 firmware image: the entry point "
            "0x40000080 lies in no segment loaded into the module's instruction RAM",
            nullptr, false, true},
        ModuleCase {"SegmentPastTheInstructionRam",
            [] { return firmwareOf({{0x40100000, esptest::fill(40 << 10, 1)}, {0x3FFE8000, esptest::fill(2000, 2)}}); },
            ModuleFault::None,
            "The downloaded WiFi firmware cannot be used!\nThis is not a valid ESP8266 firmware image: segment 1 of 2 "
            "(load address 0x40100000, 40960 bytes) runs past the end of the instruction RAM",
            nullptr, false, true}),
    [](const ::testing::TestParamInfo<ModuleCase>& i) { return i.param.name; });

// A run that left the module half written and the printer answering nothing: the frame says the printer does not
// answer, and the next run, which cannot reach the module at all, still says what the first one left in it.
TEST_F(ModuleUpdate, AHalfWrittenModuleIsToldByTheNextRunAndASilentPrinterDoesNotReadAsWorking)
{
    module.refuseBlock(kFaultBlock);
    module.onBlock([this](int sequence) {
        if (sequence == kFaultBlock)
            emu.setResponder([](const QByteArray&) { return QByteArray(); });
    });
    printer->mModuleBackWaitMs = 3000;
    ASSERT_TRUE(goOnline());
    server.serve("/ESP8266.firmware", esptest::moduleFirmware());
    {
        Boxes boxes;
        view->mActUpdateESP->trigger();
        ASSERT_TRUE(tickUntilEnded());
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts[0].contains("The module may hold part of the new firmware"))
            << boxes.texts[0].toStdString();
        EXPECT_TRUE(boxes.texts[0].contains("The printer does not answer")) << boxes.texts[0].toStdString();
    }
    printer->update();
    EXPECT_TRUE(printer->stateText().contains("has not answered since its WiFi module's update"))
        << printer->stateText().toStdString();
    EXPECT_FALSE(printer->stateText().startsWith("Online")) << printer->stateText().toStdString();
    ASSERT_TRUE(ui.l_fw_esp->text().contains("Error updating WiFi module"));

    // Chosen again: the panel starts afresh; the printer does not take the pass-through's lines.
    Boxes boxes;
    view->mActUpdateESP->trigger();
    ASSERT_EQ(printer->mFWUpdateState, tFWUpdateState::ModuleSaved);
    EXPECT_EQ(ui.l_fw_esp->text(), "Updating WiFi firmware...") << "not the last run's end";
    ASSERT_TRUE(tickUntilEnded());
    ASSERT_EQ(boxes.texts.size(), 1);
    const QString box = boxes.texts[0];
    EXPECT_TRUE(box.startsWith("Error|Updating the WiFi module failed: the printer did not take the command that "
                               "connects its WiFi module."))
        << box.toStdString();
    EXPECT_FALSE(box.contains("it keeps its old firmware")) << box.toStdString();
    EXPECT_TRUE(box.contains("an earlier update that failed left it with part of the new firmware"))
        << box.toStdString();
    EXPECT_TRUE(box.contains("The printer does not answer")) << box.toStdString();
    EXPECT_EQ(module.blocks().size(), kFaultBlock) << "the second run wrote nothing";

    // Once the printer answers again, it reads as it is.
    emu.setResponder({});
    printer->bReconnect();
    ASSERT_TRUE(waitFor([&] {
        printer->update();
        return printer->online() && printer->mComThread.mAnswered;
    }));
    printer->update();
    EXPECT_FALSE(printer->stateText().contains("has not answered")) << printer->stateText().toStdString();
}

// While the flasher holds the port, nothing else reaches it: not Play, Reconnect, a line, the status poll, another
// update, nor closing the printer; the printer's link does not open it a second time.
TEST_F(ModuleUpdate, NothingElseReachesThePortWhileTheFlasherHoldsIt)
{
    module.stopAnsweringAtBlock(kFaultBlock);
    ASSERT_TRUE(goOnline());
    printer->loadGCode("G28\nG1 X10 Y10 Z0.2 F600\n", "p.gcode");
    server.serve("/ESP8266.firmware", esptest::moduleFirmware());
    {
        Boxes none;
        view->mActUpdateESP->trigger();
    }
    // The flasher waits for the answer to block 41, which does not come, for its 3 s.
    ASSERT_TRUE(waitFor(
        [&] {
            printer->update();
            return module.blocks().size() == kFaultBlock;
        },
        20000));
    ASSERT_EQ(printer->mFWUpdateState, tFWUpdateState::FlashingModule);
    const int opens = printer->mComThread.mOpenCount;
    const QList<QByteArray> linesBefore = emu.lineTexts();
    EXPECT_FALSE(ui.bInstallFW->isEnabled()) << "closing the printer or the host waits";
    EXPECT_FALSE(ui.bReconnect->isEnabled());
    {
        Boxes boxes;
        printer->bPlayPause();
        printer->bReconnect();
        printer->sendCmd("M104 S200");
        printer->bHomeXY();
        view->mActUpdateESP->trigger();
        view->mActUpdateFW->trigger();
        view->bClose();
        for (int i = 0; i < 60; ++i) { // the status poll comes every 5 s of ticks
            printer->mStatusClock = 5;
            printer->update();
        }
        EXPECT_EQ(boxes.texts.size(), 5) << boxes.texts.join('\n').toStdString();
        for (const QString& text : boxes.texts)
            EXPECT_TRUE(text.contains("updating its firmware")) << text.toStdString();
    }
    EXPECT_EQ(printer->mFWUpdateState, tFWUpdateState::FlashingModule);
    EXPECT_EQ(printer->mPlayState, tPlayState::Stopped);
    EXPECT_FALSE(printer->mCloseRequested);
    EXPECT_EQ(printer->mComThread.mMainTx.size(), 0) << "nothing queued for after the update either";
    QTest::qWait(100);
    EXPECT_EQ(printer->mComThread.mOpenCount, opens) << "the port was not opened a second time";
    EXPECT_NE(printer->comState(), tComState::Online);
    EXPECT_EQ(emu.lineTexts(), linesBefore) << "no line reached the printer";
    EXPECT_EQ(module.refusedBlocks(), 0) << "no stray bytes reached the module";
    EXPECT_TRUE(module.commands().count(espslip::kFlashData) == kFaultBlock + 1);

    // The flasher gives up; the frame is the user's again.
    Boxes boxes;
    ASSERT_TRUE(tickUntilEnded());
    EXPECT_EQ(printer->mFWUpdateState, tFWUpdateState::None);
    EXPECT_TRUE(frameIsBack());
}

// A logout's SIGTERM, Ctrl+C's SIGINT or a closed terminal's SIGHUP reaches the real host (a child process) while
// the flasher writes block 41 of 196: the host lets the flasher finish, ends the printer's pass-through, then ends
// normally, and the log says so.
class SignalDuringModuleWrite : public ::testing::TestWithParam<SignalRow>
{
};

TEST_P(SignalDuringModuleWrite, TheFlasherFinishesThenTheHostEndsAndSaysSo)
{
    const int number = GetParam().number;
    EspRomFake module;
    PtyPrinter emu;
    ASSERT_TRUE(emu.valid());
    emu.setModule([&module](const QByteArray& bytes) { return module.feed(bytes); });
    std::atomic<qint64> pid {0};
    std::atomic<bool> signalled {false};
    module.onBlock([&](int sequence) {
        if (sequence == kFaultBlock - 1 && pid > 0 && !signalled.exchange(true))
            ::kill(pid_t(pid), number);
    });
    auto host = testchild::start("HostUpdatingModule", {"ZV_TEST_PORT=" + emu.path()});
    ASSERT_TRUE(host->waitForStarted(30000));
    pid = host->processId();
    QByteArray output;
    const bool ended = waitFor(
        [&] {
            output += host->readAll();
            return host->state() == QProcess::NotRunning;
        },
        180000);
    output += host->readAll();
    if (!ended)
        host->kill();
    ASSERT_TRUE(ended) << output.constData();
    ASSERT_TRUE(signalled) << output.constData();
    EXPECT_EQ(host->exitStatus(), QProcess::NormalExit) << output.constData();
    EXPECT_EQ(host->exitCode(), 0) << output.constData();
    // The flasher ended by itself: every block written, the flash ended, the pass-through ended.
    EXPECT_EQ(module.blocks().size(), kModuleBlocks);
    EXPECT_TRUE(module.ended());
    EXPECT_EQ(module.flash().left(esptest::moduleFirmware().size()), esptest::moduleFirmware());
    EXPECT_EQ(emu.lineTexts().count("FINISHEDWIFIUP"), 1);
    EXPECT_FALSE(emu.passingThrough());
    const QByteArray held = "Signal " + QByteArray::number(number)
        + " received during the firmware update of Orvex on " + emu.path().toUtf8()
        + ": the host ends once the update has finished.";
    EXPECT_TRUE(output.contains(held)) << output.constData();
    EXPECT_TRUE(output.contains("The firmware update has finished: ending.")) << output.constData();
    EXPECT_LT(output.indexOf(held), output.indexOf("The firmware update has finished: ending."));
    EXPECT_TRUE(output.contains("the host ended after the update")) << output.constData();
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalDuringModuleWrite, ::testing::ValuesIn(kEndSignals), signalRowName);

// The host's window with its timers and its signals taken as the program takes them, the stand-in flasher and a
// firmware server of its own: it updates the module of the printer on the parent's pty printer until a signal
// ends it.
TEST(ChildRole, DISABLED_HostUpdatingModule)
{
    Boxes boxes; // nobody answers a box here: its text is told instead
    theSettings.setValue("esp8266Flasher", QString(ESPTOOL_STUB_EXE));
    FakeFirmwareServer server;
    server.install();
    server.serve("/ESP8266.firmware", esptest::moduleFirmware());
    SignalledHost host;
    ASSERT_TRUE(host.online());
    UsbPrinterFrame::of(host.printer)->mActUpdateESP->trigger();
    ASSERT_TRUE(waitFor([&] { return host.endRequested; }, 170000)) << "the host did not end";
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
    std::printf("the host ended after the update, state %d\n", int(host.printer->mFWUpdateState));
    std::fflush(stdout);
    host.window.reset();
}

// The updater on its own over a linked printer's serial thread, whose emulator passes the flasher's bytes to the
// fake module once told to.
class Flasher : public ::testing::Test
{
protected:
    void SetUp() override
    {
        emu.setModule([this](const QByteArray& bytes) { return module.feed(bytes); });
        ASSERT_TRUE(connectPrinter(printer, emu.path()));
        printer.mLink.mMainTx.appendLine("-: redirect on");
        ASSERT_TRUE(waitFor([&] { return emu.passingThrough(); }));
    }
    void TearDown() override { qunsetenv("ZV_ESPTOOL_STUB"); }
    QString image(const QByteArray& bytes) { return writeFile(dir.path() + "/ESP8266.firmware", bytes); }

    EspRomFake module; // outlives the emulator that calls it
    PtyPrinter emu;
    LinkedPrinter printer;
    QTemporaryDir dir;
};

TEST_F(Flasher, HungFlasherIsKilledAtTheTimeOutAndThePortGoesBack)
{
    qputenv("ZV_ESPTOOL_STUB", "hang");
    {
        ESP8266Updater updater(&printer.mLink, image(esptest::moduleFirmware()), ESPTOOL_STUB_EXE, 300);
        EXPECT_TRUE(waitFor([&] { return printer.comState() != tComState::Online; }))
            << "the port is lent to the flasher";
        ASSERT_TRUE(waitFor([&] { return !updater.running(); }, 30000));
        EXPECT_EQ(updater.mExitCode, -1);
        EXPECT_EQ(updater.errorText(), "Process timed out!");
        EXPECT_EQ(updater.failureText(), "the flasher did not finish within 300 ms and was stopped");
        EXPECT_TRUE(updater.started());
    }
    EXPECT_EQ(printer.comState(), tComState::Offline);
    EXPECT_FALSE(printer.mLink.mClose) << "the close request is lifted";
    EXPECT_TRUE(module.received().isEmpty());
    EXPECT_TRUE(connectPrinter(printer, emu.path())) << "the thread can open the port again";
}

TEST_F(Flasher, ProgressStepsPerOutputChunkAndTheReasonShowsBusyAndIsLogged)
{
    module.setSilent(true);
    QList<std::tuple<QString, int, int>> states;
    ESP8266Updater updater(&printer.mLink, image(esptest::moduleFirmware()), ESPTOOL_STUB_EXE);
    QObject::connect(&updater, &ESP8266Updater::stateChanged, [&](const QString& text, int maximum, int value) {
        states.append({text, maximum, value});
    });
    ASSERT_TRUE(waitFor([&] { return !updater.running(); }, 30000));
    QCoreApplication::processEvents();
    EXPECT_EQ(updater.mExitCode, 4);
    const QString reason = "A fatal error occurred: the module did not answer the sync (5 tries)";
    EXPECT_TRUE(states.contains(std::make_tuple(reason + "\n", 0, 0))) << "standard error shows busy";
    int chunk = 0;
    for (const auto& [text, maximum, value] : states) {
        if (text == ".") {
            EXPECT_EQ(maximum, 300);
            EXPECT_EQ(value, chunk++) << "the n-th chunk sets n - 1";
        }
    }
    EXPECT_EQ(updater.mOutChunks, chunk);
    EXPECT_GE(chunk, 1);
    EXPECT_TRUE(updater.mFlasherLog.startsWith("Opening ")) << updater.mFlasherLog.toStdString();
    EXPECT_TRUE(updater.mFlasherLog.contains("Connecting...\n"));
    EXPECT_TRUE(updater.mFlasherLog.endsWith(reason + "\n")) << "standard error is part of the log";
    EXPECT_EQ(updater.failureText(), "the flasher ended with code 4: " + reason);
}

// A serial thread that does not let go of the port: the flasher is not started beside it.
TEST_F(Flasher, FlasherNeverStartsBesideTheLink)
{
    printer.mLink.mComState = tComState::Online; // as a thread that never closes would leave it
    printer.mLink.mStop = true;
    printer.mLink.wait();
    printer.mLink.mComState = tComState::Online;
    ESP8266Updater updater(&printer.mLink, image(esptest::moduleFirmware()), ESPTOOL_STUB_EXE);
    bool finished = false;
    QObject::connect(&updater, &ESP8266Updater::finished, [&] { finished = true; });
    ASSERT_TRUE(waitFor([&] { return finished; }, 30000));
    EXPECT_FALSE(updater.started());
    EXPECT_EQ(updater.failureText(),
        "the host's link to the printer did not let go of its port, so the flasher was "
        "not started");
    EXPECT_TRUE(module.received().isEmpty());
}

} // namespace
