// The network printer's frame built offscreen over a printer: what it shows of the printer's state, the boxes
// it shows for the printer's messages, and the dialogs behind its buttons (the upload's file dialog, the
// stick's file chooser, the print mode). The printer talks to a loopback fake printer where a flow needs
// answers; the protocol itself is tested without a window beside the printer.
#include "common/filedialogs.h"
#include "common/guihelpers.h"
#include "host/app/FrmPendList.h"
#include "host/app/FrmPrintMode.h"
#include "host/app/wifiprinterframe.h"
#include "tests/host/app/paintcounter.h"
#include "tests/host/app/screens.h"
#include "tests/host/comm/wifisession.h"
#include "ui_FrameWifiPrinter.h"
#include "ui_FrmPendList.h"
#include "ui_FrmPrintMode.h"

#include <QFrame>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Whether the label shows exactly this resource image.
bool showsImage(QLabel* label, const QString& resource)
{
    const QPixmap shown = label->pixmap(Qt::ReturnByValue);
    return !shown.isNull() && shown.toImage() == QPixmap(resource).toImage();
}

class WifiPrinter : public ::testing::Test, protected WifiSession
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fake.listening());
        ui.setupUi(&frame);
        frame.show();
        view = new WifiPrinterFrame(printer.get(), &ui, &frame);
        setMessageBoxRunner([this](QMessageBox& box) {
            boxes << box.windowTitle() + " / " + box.text();
            return box.button(QMessageBox::Ok);
        });
    }
    void TearDown() override
    {
        printer.reset();
        setMessageBoxRunner({});
        setFileDialogRunner({});
    }

    // Online and polled, then an upload of a file larger than a few blocks, until its first block arrived.
    void startLargeUpload(char fill)
    {
        ASSERT_TRUE(goOnline());
        ASSERT_TRUE(tickUntilAnswered("#GETSTATE"));
        uploadFile(QByteArray(200000, fill));
        view->bUpload();
        ASSERT_TRUE(tickUntilFirstBlock());
    }
    // The printer back after it was gone, polled, and a while for anything kept meanwhile to come out.
    void comeBackAndSettle()
    {
        ASSERT_TRUE(fake.listenAgain());
        ASSERT_TRUE(goOnline());
        ASSERT_TRUE(tickUntilAnswered("#GETSTATE", 2));
        for (int i = 0; i < 10; ++i)
            tick();
    }
    // The file the upload's file dialog will choose.
    void uploadFile(const QByteArray& data)
    {
        const QString path = writeFile(data);
        setFileDialogRunner([path](const FileDialogRequest&) { return QStringList {path}; });
    }

    QFrame frame;
    Ui::FrameWifiPrinter ui;
    WifiPrinterFrame* view = nullptr; // the printer's
    QStringList boxes;
};

// ---- Title ----

struct TitleCase
{
    const char* name;
    QString model;
    int hwKind;
    QString title;
};
void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.name; }

class WifiHandshake : public WifiPrinter, public ::testing::WithParamInterface<TitleCase>
{
};

TEST_P(WifiHandshake, TheTitleNamesTheModelAndOneHeadHidesThePrintMode)
{
    const TitleCase& c = GetParam();
    printer->mModelName = c.model;
    printer->mHwKind = c.hwKind;
    Q_EMIT printer->updated();
    EXPECT_EQ(ui.lDeviceName->text(), c.title);
    EXPECT_EQ(ui.bPrintMode->isHidden(), c.hwKind == 1);
    saveScreen(frame);
}

INSTANTIATE_TEST_SUITE_P(Answers, WifiHandshake,
    ::testing::Values(
        // One head: no print modes.
        TitleCase {"one_head", "Lab", 1, "<b>Lab</b> on 127.0.0.1"},
        // Two heads.
        TitleCase {"two_heads", "ox_Lab", 2, "<b>ox_Lab</b> on 127.0.0.1"},
        // The name is shown as text, never as markup.
        TitleCase {"markup_escaped", "<i>Lab</i>", 0, "<b>&lt;i&gt;Lab&lt;/i&gt;</b> on 127.0.0.1"},
        // No name yet.
        TitleCase {"no_name", "", 2, "<b>Orvex</b> on 127.0.0.1"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- State ----

struct PollCase
{
    const char* name;
    int head1, head2, bed, progress; // progress in tenths of a percent
    WifiPrinterState state;
    int stick, printMode;
    QString thermo;
    int bar;
    bool upload, play, others; // enabled: upload, play, and the other four action buttons
};
void PrintTo(const PollCase& c, std::ostream* os) { *os << c.name; }

class WifiPoll : public WifiPrinter, public ::testing::WithParamInterface<PollCase>
{
};

TEST_P(WifiPoll, TheFrameShowsWhatTheRowReported)
{
    const PollCase& c = GetParam();
    printer->setComState(tComState::Online); // the rows come from a connected printer
    printer->mTempHead1 = c.head1;
    printer->mTempHead2 = c.head2;
    printer->mTempBed = c.bed;
    printer->mPrinterState = c.state;
    printer->mStickPresent = c.stick;
    printer->mPrintMode = c.printMode;
    printer->mPrintFile = "part.gco";
    Q_EMIT printer->progressChanged(0, 100, c.progress / 10);
    Q_EMIT printer->updated();
    EXPECT_EQ(ui.bThermo->text(), c.thermo);
    // Room for three temperatures from the start: the text is whole before any layout pass.
    EXPECT_GE(ui.bThermo->width(), ui.bThermo->sizeHint().width()) << "cut: " << c.thermo.toStdString();
    EXPECT_EQ(ui.progressBar->maximum(), 100);
    EXPECT_EQ(ui.progressBar->value(), c.bar);
    EXPECT_EQ(ui.bUpload->isEnabled(), c.upload);
    EXPECT_EQ(ui.bPlayPause->isEnabled(), c.play);
    for (QToolButton* b : {ui.bStop, ui.bTerminal, ui.bThermo, ui.bPrintMode})
        EXPECT_EQ(b->isEnabled(), c.others) << b->objectName().toStdString();
    EXPECT_EQ(ui.bPrintMode->icon().pixmap(16).toImage(),
        QIcon(c.printMode == 5 ? ":/backup.png" : ":/default.png").pixmap(16).toImage());
    saveScreen(frame);
}

INSTANTIATE_TEST_SUITE_P(Rows, WifiPoll,
    ::testing::Values(
        // Idle, stick present, nothing heating: everything may be pressed.
        PollCase {"nine", 25, 0, 22, 0, WifiPrinterState::Idle, 1, 0, "25/22", 0, true, true, true},
        // Two heads printing at 99.9 %: the bar shows 99; no upload while printing.
        PollCase {"twelve", 215, 190, 60, 999, WifiPrinterState::Printing, 1, 5, "215/190/60", 99, false, true, true},
        // Done: 100 %.
        PollCase {"full", 30, 0, 30, 1000, WifiPrinterState::Idle, 1, 0, "30/30", 100, true, true, true},
        // No stick: nothing to upload to or print from.
        PollCase {"no_stick", 25, 0, 22, 0, WifiPrinterState::Idle, 0, 0, "25/22", 0, false, false, true},
        // This host uploads: every action waits.
        PollCase {"uploading", 25, 0, 22, 0, WifiPrinterState::Uploading, 1, 0, "25/22", 0, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WifiPrinter, AnErrorFlagShowsTheErrorInTheState)
{
    ASSERT_TRUE(goOnline());
    fake.stateRow = "200,0,0,0,60,0,0,0,1,0,1,0";
    fake.replies["#GETERROR"] = "3\n";
    ASSERT_TRUE(tickUntilAnswered("#GETSTATE"));
    tick();
    EXPECT_EQ(ui.lState->text(), "<font color=red><b>Error: </b></font>Second toolhead clogged.");
    EXPECT_EQ(ui.lState->toolTip(), ui.lState->text());
    // The link is fine; the LED tells the printer's error.
    printer->mConn.mActivity = false;
    view->refreshFrame();
    EXPECT_TRUE(printer->online());
    EXPECT_EQ(view->mLedColor, "red");
    EXPECT_TRUE(showsImage(ui.lLed, ":/led_red_on.png"));
    pump(200); // the frame takes the label's second line
    saveScreen(frame);
}

// ---- The printer's messages ----

TEST_F(WifiPrinter, MessagesAreBoxesOverTheFrame)
{
    QList<std::pair<QMessageBox::Icon, QWidget*>> shown;
    setMessageBoxRunner([&](QMessageBox& box) {
        shown << std::make_pair(box.icon(), box.parentWidget());
        boxes << box.windowTitle() + " / " + box.text();
        return box.button(QMessageBox::Ok);
    });
    // Connected, but no stick reported yet: both buttons that need one say so.
    printer->setComState(tComState::Online);
    ui.bUpload->setEnabled(true);
    ui.bPlayPause->setEnabled(true);
    QTest::mouseClick(ui.bUpload, Qt::LeftButton);
    QTest::mouseClick(ui.bPlayPause, Qt::LeftButton);
    Q_EMIT printer->userMessage(PrinterMessageKind::Critical, "Fatal", "Cannot pause printing");
    EXPECT_EQ(boxes,
        QStringList(
            {"Warning / Pendrive not present!", "Warning / Pendrive not present!", "Fatal / Cannot pause printing"}));
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], std::make_pair(QMessageBox::Warning, static_cast<QWidget*>(&frame)));
    EXPECT_EQ(shown[2], std::make_pair(QMessageBox::Critical, static_cast<QWidget*>(&frame)));
    // Close reaches the printer.
    QTest::mouseClick(ui.bClose, Qt::LeftButton);
    EXPECT_TRUE(printer->mCloseRequested);
}

// ---- Upload ----

TEST_F(WifiPrinter, UploadAsksThenSendsRawBlocksOnSeparateTicks)
{
    ASSERT_TRUE(goOnline());
    ASSERT_TRUE(tickUntilAnswered("#GETSTATE"));
    const QByteArray data(70000, 'u');
    uploadFile(data);
    view->bUpload();
    view->bUpload();
    EXPECT_EQ(boxes, QStringList({"Warning / An upload is already under way. Please wait until it's finished."}));
    int maximum = 0;
    for (int i = 0; i < 40 && printer->uploadRunning(); ++i) {
        tick();
        if (printer->mPrinterState == WifiPrinterState::Uploading) {
            EXPECT_FALSE(ui.bUpload->isEnabled());
            maximum = ui.progressBar->maximum();
        }
    }
    EXPECT_EQ(maximum, 2) << "the bar counts whole blocks during the upload";
    EXPECT_EQ(fake.upload, data);
    EXPECT_EQ(ui.lFileName->text(), "File uploaded: part.gco");
    // Polling resumes and replaces the uploading state with the printer's own.
    ASSERT_TRUE(tickUntilAnswered("#GETSTATE", 2));
    EXPECT_TRUE(ui.bUpload->isEnabled());
    saveScreen(frame);
}

TEST_F(WifiPrinter, AFailedUploadIsNamedInTheFileLabel)
{
    ASSERT_NO_FATAL_FAILURE(startLargeUpload('y'));
    EXPECT_EQ(ui.lFileName->text(), "Uploading file: part.gco");
    fake.send("BUSY\n");
    for (int i = 0; i < 10; ++i)
        tick();
    EXPECT_EQ(boxes, QStringList({"Fatal / The printer is busy!"}));
    // Whole in its tool tip: the label itself may be too narrow for it.
    EXPECT_EQ(ui.lFileName->toolTip(), "Upload failed: part.gco (the printer is busy)");
    EXPECT_TRUE(ui.bUpload->isEnabled()) << "the buttons must not stay locked";
    saveScreen(frame);
}

TEST_F(WifiPrinter, AFileDialogClosedWithoutAChoiceUploadsNothing)
{
    ASSERT_TRUE(goOnline());
    ASSERT_TRUE(tickUntilAnswered("#GETSTATE"));
    setFileDialogRunner([](const FileDialogRequest&) { return QStringList(); });
    view->bUpload();
    EXPECT_FALSE(printer->uploadRunning());
    EXPECT_TRUE(printer->mCmdQueue.isEmpty());
    EXPECT_TRUE(boxes.isEmpty());
}

// ---- An upload to a printer that reads slower than the host writes ----

struct SlowUploadCase
{
    const char* name;
    qint64 stopAfter; // upload bytes after which the printer reads nothing more; -1: it reads everything
    bool dropBeforeRow; // having read the whole file, the printer drops the link instead of answering a poll
    QString status; // what the frame shows in the end
    int pauseMs = 0; // two blocks into the file the printer stops reading for this long, then reads on
};
void PrintTo(const SlowUploadCase& c, std::ostream* os) { *os << c.name; }

class WifiSlowUpload : public WifiPrinter, public ::testing::WithParamInterface<SlowUploadCase>
{
};

TEST_P(WifiSlowUpload, TheFrameSaysUploadedOnlyOnceThePrinterHoldsTheWholeFile)
{
    const SlowUploadCase& c = GetParam();
    // A small Wi-Fi module: a 4 KiB receive buffer, read at about 40 kB/s, a third of the host's block rhythm.
    fake.readSlowly(40000, 4096, c.stopAfter);
    if (c.pauseMs > 0)
        fake.pauseReading(2 * 32768, c.pauseMs);
    QByteArray data;
    for (int i = 0; i < 6 * 32768 + 1000; ++i)
        data.append(char('0' + i % 43));
    bool dropped = false;
    fake.answer = [&](const QByteArray& line) {
        if (c.dropBeforeRow && !dropped && line == "#GETSTATE" && fake.upload.size() == data.size()) {
            dropped = true;
            QTimer::singleShot(0, [&] { fake.closePeer(); });
            return QByteArray();
        }
        return fake.defaultAnswer(line);
    };
    ASSERT_TRUE(goOnline());
    ASSERT_TRUE(tickUntilAnswered("#GETSTATE"));
    // Each text the file label takes (whole in its tool tip), with the bytes the printer held when it took it.
    QList<std::pair<QString, int>> shown;
    QObject::connect(printer.get(), &cWifiPrinter::uploadStatusChanged,
        [&] { shown << std::make_pair(ui.lFileName->toolTip(), fake.upload.size()); });
    uploadFile(data);
    view->bUpload();
    qint64 mostWaiting = 0; // bytes in the link not yet taken by the printer, at the ticks
    int held = -1;
    QElapsedTimer sinceHeldMore; // since the printer last held more of the file
    ASSERT_TRUE(tickUntil(
        [&] {
            mostWaiting = std::max(mostWaiting, printer->mConn.bytesWaiting());
            if (fake.upload.size() != held) {
                held = fake.upload.size();
                sinceHeldMore.start();
            }
            return !printer->uploadRunning();
        },
        600))
        << ui.lFileName->toolTip().toStdString();
    EXPECT_EQ(ui.lFileName->toolTip(), c.status);
    if (c.status.endsWith("(the printer stopped taking the file)")) {
        // A pause of up to 20 s is no failure; a printer that takes nothing for good is told in bounded time.
        EXPECT_GE(sinceHeldMore.elapsed(), 25000);
        EXPECT_LE(sinceHeldMore.elapsed(), 40000);
    }
    EXPECT_LE(mostWaiting, 2 * cBuffer::kMaxBlock) << "the blocks must go no faster than the printer takes them";
    const bool uploaded = c.status.startsWith("File uploaded");
    for (const auto& [text, held] : shown) {
        if (!text.startsWith("File uploaded"))
            continue;
        EXPECT_TRUE(uploaded) << "a failed upload was said to have succeeded";
        EXPECT_EQ(held, data.size()) << "said before the printer held the file";
    }
    if (uploaded) {
        EXPECT_TRUE(fake.upload == data) << "the file on the stick differs from the source";
        EXPECT_EQ(fake.connections, 1) << "a link closed during the upload loses the file";
    }
    saveScreen(frame);
}

INSTANTIATE_TEST_SUITE_P(Printers, WifiSlowUpload,
    ::testing::Values(
        // The whole file arrives; the printer's answer to the next poll, behind the file, tells.
        SlowUploadCase {"reads_slowly", -1, false, "File uploaded: part.gco"},
        // The printer takes half the file and nothing more, on a link that stays open.
        SlowUploadCase {"stops_reading_half_way", 3 * 32768, false,
            "Upload failed: part.gco (the printer stopped taking the file)"},
        // Every byte arrived, but the link goes before the printer confirmed it.
        SlowUploadCase {"drops_before_its_row", -1, true, "Upload failed: part.gco (the connection was lost)"},
        // A module that writes its card stops reading for a while; the link waits for it.
        SlowUploadCase {"pauses_four_seconds", -1, false, "File uploaded: part.gco", 4000},
        SlowUploadCase {"pauses_twelve_seconds", -1, false, "File uploaded: part.gco", 12000}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Printing from the stick ----

TEST_F(WifiPrinter, PlayListsTheStickAndPrintsTheChosenFile)
{
    ASSERT_TRUE(goOnline());
    ASSERT_TRUE(tickUntilAnswered("#GETSTATE"));
    fake.replies["#PENDLST"] = "F part1.gco,DPRINTS,Fbox.gcode\n";
    QTest::mouseClick(ui.bPlayPause, Qt::LeftButton);
    ASSERT_TRUE(view->mPendList);
    bool shown = false;
    std::function<void()> choose = [&] {
        FrmPendList* list = view->mPendList;
        if (!list || !list->isVisible()) {
            QTimer::singleShot(20, choose);
            return;
        }
        shown = true;
        EXPECT_EQ(list->mItems->rowCount(), 2);
        saveScreen(*list);
        list->ui->treeView->setCurrentIndex(list->mItems->index(1, 0));
        list->ui->bPrint->click();
    };
    QTimer::singleShot(20, choose);
    ASSERT_TRUE(tickUntilAnswered("#UPRINT"));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(view->mPendList) << "a chooser that was answered goes";
    EXPECT_EQ(fake.linesStartingWith("#UPRINT"), QList<QByteArray>({"#UPRINT&box.gcode"}));
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(WifiPrinter, AnInvalidStickListShowsNothing)
{
    ASSERT_TRUE(goOnline());
    ASSERT_TRUE(tickUntilAnswered("#GETSTATE"));
    fake.replies["#PENDLST"] = "INVALID\n";
    printer->bPlayPause();
    bool shown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (view->mPendList && view->mPendList->isVisible()) {
            shown = true;
            view->mPendList->reject();
        }
    });
    watch.start(10);
    ASSERT_TRUE(tickUntilAnswered("#PENDLST"));
    EXPECT_FALSE(shown);
    EXPECT_TRUE(fake.linesStartingWith("#UPRINT").isEmpty());
}

TEST_F(WifiPrinter, PrintModeShowsTheCurrentModeAndSetQueuesIt)
{
    ASSERT_TRUE(goOnline());
    printer->mPrintMode = 5;
    QTimer::singleShot(50, [&] {
        auto* dialog = qobject_cast<FrmPrintMode*>(findWidget("FrmPrintMode"));
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->ui->cbPrintMode->currentText(), "Backup");
        saveScreen(*dialog);
        dialog->ui->bSet->click();
    });
    view->bPrintMode();
    ASSERT_TRUE(tickUntilAnswered("#PRINTMODE"));
    EXPECT_EQ(fake.linesStartingWith("#PRINTMODE"), QList<QByteArray>({"#PRINTMODE&5"}));
}

// Setting even the same icon redraws the button, and every drawing of a button under the frame's style sheet
// costs memory of its own in the style's cache: the ticks of a printer at rest draw it no more.
TEST_F(WifiPrinter, PrintModeIsDrawnAgainOnlyWhenItChanges)
{
    ASSERT_TRUE(goOnline());
    ASSERT_TRUE(tickUntilAnswered("#GETSTATE"));
    tick();
    ASSERT_EQ(printer->mPrintMode, 0);
    {
        const PaintCounter counter(&frame);
        for (int i = 0; i < 10; ++i)
            tick();
        EXPECT_EQ(counter.counts.value("bPrintMode"), 0);
    }
    printer->mPrintMode = 5;
    Q_EMIT printer->updated();
    EXPECT_EQ(ui.bPrintMode->icon().pixmap(16).toImage(), QIcon(":/backup.png").pixmap(16).toImage());
    saveScreen(frame);
}

// ---- Frame ----

TEST_F(WifiPrinter, TheLedFollowsTheConnectionAndBlinksWhileBytesFlow)
{
    view->refreshFrame();
    EXPECT_TRUE(showsImage(ui.lLed, ":/led_gray_on.png"));
    EXPECT_EQ(ui.lState->text(), "Offline");
    EXPECT_EQ(ui.lDeviceName->text(), "<b>Orvex</b> on 127.0.0.1") << "no model name yet";
    EXPECT_FALSE(ui.bUpload->isEnabled()) << "no stick reported yet";
    EXPECT_FALSE(ui.bPlayPause->isEnabled());
    EXPECT_FALSE(ui.bStop->isEnabled()) << "offline";
    EXPECT_TRUE(ui.bTerminal->isEnabled());
    ASSERT_TRUE(goOnline());
    // The refresh alone, so that no byte of the poll arrives between the steps.
    printer->mConn.mActivity = false;
    view->refreshFrame();
    EXPECT_TRUE(showsImage(ui.lLed, ":/led_green_on.png"));
    saveScreen(frame, "green");
    printer->mConn.mActivity = true;
    view->refreshFrame();
    EXPECT_TRUE(showsImage(ui.lLed, ":/led_green_off.png"));
    printer->mConn.mActivity = true;
    view->refreshFrame();
    EXPECT_TRUE(showsImage(ui.lLed, ":/led_green_on.png"));
    printer->mConn.mMainPending = 1;
    view->refreshFrame();
    EXPECT_TRUE(showsImage(ui.lLed, ":/led_yellow_on.png"));
    EXPECT_EQ(ui.lState->text(), "Online, busy");
    printer->mConn.mMainPending = 0;
    printer->mConn.setError("<b>Disconnected</b>");
    view->refreshFrame();
    EXPECT_TRUE(showsImage(ui.lLed, ":/led_red_on.png"));
    // The label may break the long word to fit; the tool tip holds the whole text.
    EXPECT_EQ(ui.lState->toolTip(), "<font color=red><b>Error:</b></font> &lt;b&gt;Disconnected&lt;/b&gt;");
    saveScreen(frame, "red");
}

TEST_F(WifiPrinter, APrintStartedRightAfterTheUploadGivesBackItsButtons)
{
    ASSERT_TRUE(goOnline());
    ASSERT_TRUE(tickUntilAnswered("#GETSTATE"));
    const QByteArray data(70000, 'g');
    uploadFile(data);
    view->bUpload();
    fake.replies["#GETPFILE"] = "part.gco\n";
    // The printer starts the file it has just received before the host polls again.
    for (int i = 0; i < 40 && printer->uploadRunning(); ++i) {
        tick();
        if (fake.upload.size() == data.size())
            fake.stateRow = "210,210,60,60,0,1,1,0,0";
    }
    ASSERT_EQ(fake.upload, data);
    ASSERT_TRUE(tickUntilAnswered("#GETSTATE", 3));
    tick();
    EXPECT_EQ(printer->mPrinterState, WifiPrinterState::Printing);
    for (QToolButton* b : {ui.bPlayPause, ui.bStop, ui.bTerminal, ui.bThermo})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(ui.bUpload->isEnabled());
    saveScreen(frame);
}

TEST_F(WifiPrinter, AnOfflinePrinterShowsItsTemperaturesAsUnknown)
{
    ASSERT_TRUE(goOnline());
    ASSERT_TRUE(tickUntilAnswered("#GETSTATE"));
    tick();
    EXPECT_EQ(ui.bThermo->text(), "25/22");
    saveScreen(frame, "online");
    fake.stopListening();
    for (int i = 0; i < 3; ++i)
        tick();
    EXPECT_FALSE(printer->online());
    EXPECT_EQ(ui.bThermo->text(), "?/?");
    EXPECT_EQ(ui.lState->text(), "Offline");
    saveScreen(frame, "offline");
}

TEST_F(WifiPrinter, APrintShowsItsFileAndLocksTheUpload)
{
    ASSERT_TRUE(goOnline());
    fake.stateRow = "210,210,60,60,500,1,1,0,0";
    fake.replies["#GETPFILE"] = "<b>part</b>.gco\n";
    ASSERT_TRUE(tickUntilAnswered("#GETPFILE"));
    tick();
    EXPECT_EQ(ui.lState->text(), "Printing: &lt;b&gt;part&lt;/b&gt;.gco");
    EXPECT_FALSE(ui.bUpload->isEnabled());
    EXPECT_EQ(ui.bThermo->text(), "210/60");
    EXPECT_EQ(ui.progressBar->value(), 50);
    saveScreen(frame);
    QTest::mouseClick(ui.bStop, Qt::LeftButton);
    ASSERT_TRUE(tickUntilAnswered("#RESETPRINT"));
    fake.stateRow = "210,210,60,60,500,2,1,0,0";
    ASSERT_TRUE(tickUntilAnswered("#GETSTATE", 3));
    tick();
    EXPECT_TRUE(ui.lState->text().startsWith("Paused: "));
}

// ---- A second print ----

struct NextPrintCase
{
    const char* name;
    QByteArray between; // a row reported between the two prints; empty: none
    bool reconnect; // the link drops between the two prints
    QByteArray second; // the row of the second print
};
void PrintTo(const NextPrintCase& c, std::ostream* os) { *os << c.name; }

class WifiNextPrint : public WifiPrinter, public ::testing::WithParamInterface<NextPrintCase>
{
};

TEST_P(WifiNextPrint, TheFrameNamesTheFileBeingPrinted)
{
    const NextPrintCase& c = GetParam();
    ASSERT_TRUE(goOnline());
    fake.stateRow = "210,210,60,60,500,1,1,0,0";
    fake.replies["#GETPFILE"] = "A.gco\n";
    ASSERT_TRUE(tickUntil([&] { return ui.lState->text() == "Printing: A.gco"; }));
    fake.replies["#GETPFILE"] = "B.gco\n";
    if (!c.between.isEmpty()) {
        fake.stateRow = c.between;
        ASSERT_TRUE(tickUntil([&] { return printer->mPrinterState == WifiPrinterState::Idle; }));
    }
    if (c.reconnect) {
        fake.closePeer();
        ASSERT_TRUE(tickUntil([&] { return !printer->online(); }));
    }
    fake.stateRow = c.second;
    ASSERT_TRUE(goOnline());
    EXPECT_TRUE(tickUntil([&] { return ui.lState->text() == "Printing: B.gco"; }))
        << ui.lState->text().toStdString();
    EXPECT_EQ(fake.linesStartingWith("#GETPFILE").size(), 2);
    saveScreen(frame);
}

INSTANTIATE_TEST_SUITE_P(Prints, WifiNextPrint,
    ::testing::Values(
        // The first print ends, the printer reports idle, then the second starts.
        NextPrintCase {"idle_between", "30,0,30,0,1000,0,1,0,0", false, "210,210,60,60,10,1,1,0,0"},
        // The second starts between two polls: only its progress, back near the start, tells.
        NextPrintCase {"started_between_polls", "", false, "210,210,60,60,10,1,1,0,0"},
        // The link drops; back, the printer prints another file, further on than the first was.
        NextPrintCase {"after_reconnect", "", true, "210,210,60,60,900,1,1,0,0"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- An offline printer ----

// Every stick chooser that opens is recorded and closed.
class ChooserWatch
{
public:
    explicit ChooserWatch(WifiPrinterFrame* view)
    {
        QObject::connect(&mTimer, &QTimer::timeout, [this, view] {
            if (view->mPendList && view->mPendList->isVisible()) {
                ++shown;
                view->mPendList->reject();
            }
        });
        mTimer.start(10);
    }
    int shown = 0;

private:
    QTimer mTimer;
};

TEST_F(WifiPrinter, WhileOfflinePlayStopAndUploadAreRefusedAndNothingPopsUpLater)
{
    ASSERT_TRUE(goOnline());
    ASSERT_TRUE(tickUntilAnswered("#GETSTATE"));
    tick();
    ASSERT_TRUE(ui.bPlayPause->isEnabled());
    fake.replies["#PENDLST"] = "Fpart.gco\n";
    ChooserWatch chooser(view);
    fake.stopListening();
    ASSERT_TRUE(tickUntil([&] { return !printer->online(); }));
    tick();
    for (QToolButton* b : {ui.bPlayPause, ui.bStop, ui.bUpload})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    saveScreen(frame, "offline");
    // Presses that come before the frame has caught up.
    QTest::mouseClick(ui.bPlayPause, Qt::LeftButton);
    printer->bPlayPause();
    printer->bStop();
    uploadFile("G28\n");
    view->bUpload();
    EXPECT_EQ(boxes, QStringList(QVector<QString>(3, "Warning / The printer is not connected!").toList()));
    ASSERT_NO_FATAL_FAILURE(comeBackAndSettle());
    EXPECT_EQ(chooser.shown, 0);
    for (const char* command : {"#PENDLST", "#RESETPRINT", "#UFILE"})
        EXPECT_TRUE(fake.linesStartingWith(command).isEmpty()) << command;
    EXPECT_EQ(boxes.size(), 3);
}

TEST_F(WifiPrinter, APlayPressedJustBeforeTheLinkDropsOpensNoChooserLater)
{
    ASSERT_TRUE(goOnline());
    ASSERT_TRUE(tickUntilAnswered("#GETSTATE"));
    fake.replies["#PENDLST"] = "Fpart.gco\n";
    ChooserWatch chooser(view);
    QTest::mouseClick(ui.bPlayPause, Qt::LeftButton);
    // The link goes before the list was asked.
    fake.stopListening();
    pump(200);
    ASSERT_TRUE(tickUntil([&] { return !printer->online(); }));
    ASSERT_NO_FATAL_FAILURE(comeBackAndSettle());
    EXPECT_EQ(chooser.shown, 0);
    EXPECT_TRUE(fake.linesStartingWith("#PENDLST").isEmpty());
}

TEST_F(WifiPrinter, AFrameClosedBeforeItsPrinterLeavesThePrinterWorking)
{
    ASSERT_TRUE(goOnline());
    // As the window closes a printer: the form dropped, the frame widget unbound.
    view->ui = nullptr;
    view->bindFrame(*printer, nullptr);
    ASSERT_TRUE(tickUntilAnswered("#GETSTATE"));
    fake.replies["#RESUME"] = "NO\n";
    printer->mPrinterState = WifiPrinterState::Paused;
    printer->bPlayPause();
    ASSERT_TRUE(tickUntilAnswered("#RESUME"));
    EXPECT_TRUE(boxes.isEmpty()) << "no box over a frame gone";
    printer->mPrinterState = WifiPrinterState::Idle;
    printer->bPlayPause();
    EXPECT_FALSE(view->mPendList) << "no chooser without a frame";
}

} // namespace
