// What the printer frames show of a printer's state, on the real frames: the LED beside the state text (red
// beside every error notice), state labels wide enough for their short texts and long ones on more lines or
// elided, long model names, file names and upload outcomes that leave the window's width alone, the head button of a
// printer whose version line cannot be read, and a file handed to the host while only a network printer can take it.
#include "common/filedialogs.h"
#include "common/guihelpers.h"
#include "common/utils.h"
#include "common/zvsettings.h"
#include "host/app/wifiprinterframe.h"
#include "host/comm/slicerfiles.h"
#include "tests/host/app/hostwindow.h"
#include "tests/host/app/screens.h"
#include "tests/host/app/usbprinterfixture.h"
#include "tests/host/comm/printing.h"
#include "tests/host/comm/wififake.h"
#include "tests/testutil.h"
#include "ui_FrameWifiPrinter.h"

#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The state label shows the whole of a short state text.
void expectWhole(QLabel* label, const QString& text)
{
    label->setText(text);
    const int needed = label->fontMetrics().horizontalAdvance(text);
    EXPECT_GE(label->contentsRect().width(), needed) << text.toStdString() << " is cut";
}

// The LED's centre as a lit red LED shows it.
void expectRed(const QColor& centre)
{
    ASSERT_TRUE(centre.isValid());
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.green(), 100);
}

// ---- USB frame ----

TEST_F(UsbPrinter, TheLedTurnsRedWhenThePortVanishes)
{
    ASSERT_TRUE(goOnline());
    sentLines();
    printer->mComThread.mActivity = false; // no blink in this tick
    printer->update();
    EXPECT_EQ(view->mLedColor, "green");
    emu.hangUp();
    ASSERT_TRUE(waitFor([&] { return printer->comState() == tComState::Error; }));
    printer->mPortPresent = false; // as the main window's tick finds it: no reconnect
    printer->update();
    EXPECT_TRUE(ui.lState->text().contains("Error")) << ui.lState->text().toStdString();
    EXPECT_EQ(view->mLedColor, "red");
    expectRed(ledCentre());
    saveScreen(frame);
}

TEST_F(UsbPrinter, TheLedIsRedBesideAnErrorNoticeAndGreenAgainAfterIt)
{
    ASSERT_TRUE(goOnline());
    ASSERT_TRUE(startStalledPrint(printer.get(), emu));
    // The printer restarts during the print: the link stays open, the print is stopped.
    emu.send("start\n");
    ASSERT_TRUE(waitFor([&] { return printer->playState() == tPlayState::Stopped; }));
    // A tick without bytes coming in, so that the LED is lit rather than blinking.
    EXPECT_TRUE(waitFor([&] {
        printer->mComThread.mActivity = false;
        printer->update();
        return view->mLedColor == "red";
    })) << view->mLedColor.toStdString();
    ASSERT_TRUE(printer->online());
    EXPECT_TRUE(ui.lState->text().startsWith("<font color=red>")) << ui.lState->text().toStdString();
    expectRed(ledCentre());
    saveScreen(frame, "restarted");
    // Homed (the program never homes, so Play waits for that) and played again: the notice goes, and the red with it.
    emu.setResponder({});
    printer->bHomeXY();
    printer->bHomeZ();
    printer->bPlayPause();
    ASSERT_TRUE(waitFor([&] {
        printer->mComThread.mActivity = false;
        printer->update();
        return !ui.lState->text().startsWith("<font color=red>");
    }));
    // Green or yellow as the print goes on, dark while it blinks: never red.
    EXPECT_FALSE(view->mErrorShown);
    EXPECT_NE(view->mLedColor, "red");
    saveScreen(frame, "played");
}

// How a state text fits a label: lines of the label's font at its width.
struct FitCase
{
    const char* name;
    QString text;
    int widthChars; // the room, in average character widths
    bool unchanged; // shown as given (the label wraps it itself)
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class StateTextFit : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(StateTextFit, EveryLineFitsAndACutTextEndsInAnEllipsis)
{
    const FitCase& c = GetParam();
    const QFont font;
    const int width = QFontMetrics(font).averageCharWidth() * c.widthChars;
    const QString shown = fitRichText(c.text, font, width, 3);
    EXPECT_EQ(shown == c.text, c.unchanged) << shown.toStdString();
    // As a label that wraps at word boundaries lays it out.
    QTextDocument doc;
    doc.setDefaultFont(font);
    doc.setDocumentMargin(0);
    doc.setHtml(shown);
    doc.setTextWidth(width);
    EXPECT_LE(doc.idealWidth(), width);
    int lines = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        lines += b.layout()->lineCount();
    EXPECT_LE(lines, 3);
    const QString read = doc.toPlainText().replace(QChar::LineSeparator, ' ').simplified();
    QTextDocument whole;
    whole.setHtml(c.text);
    const QString all = whole.toPlainText().simplified();
    if (read != all) {
        EXPECT_TRUE(read.endsWith(QChar(0x2026))) << read.toStdString();
        EXPECT_TRUE(all.startsWith(read.chopped(1).trimmed())) << read.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, StateTextFit,
    ::testing::Values(
        // A short text on one line.
        FitCase {"short", "Online, busy", 30, true},
        // Two lines the label wraps itself; the text stays as it came.
        FitCase {"two_lines", "<font color=red><b>Error: </b></font>The printer has not answered for 12 s", 30,
            true},
        // Too long for three lines: its end elided.
        FitCase {"elided", "<font color=red><b>Error: </b></font>Hardware Error: &quot;!! Printer halted. kill() "
                           "called! Heater decoupled, the bed reads 0 degrees&quot;",
            16, false},
        // One word wider than the label: broken inside the word.
        FitCase {"long_word", "<font color=red><b>Error: </b></font>Hardware Error: &quot;" + QString(40, 'W') + "&quot;",
            16, false}),
    [](const auto& info) { return std::string(info.param.name); });

// How a text from outside fits one line: the room, in average character widths, and what it shows.
struct OneLineCase
{
    const char* name;
    QString text;
    int widthChars;
    QString start, end; // what the shown text begins and ends with, around "…"; empty: shown whole
};
void PrintTo(const OneLineCase& c, std::ostream* os) { *os << c.name; }

class OneLineFit : public ::testing::TestWithParam<OneLineCase>
{
};

TEST_P(OneLineFit, TheLongestWordGivesWayFirst)
{
    const OneLineCase& c = GetParam();
    const QFontMetrics metrics {QFont()};
    const int width = metrics.averageCharWidth() * c.widthChars;
    const QString shown = elideOneLine(c.text, metrics, width);
    EXPECT_LE(metrics.horizontalAdvance(shown), width) << shown.toStdString();
    if (c.start.isEmpty()) {
        EXPECT_EQ(shown, c.text);
        return;
    }
    const QStringList parts = shown.split(QChar(0x2026));
    ASSERT_EQ(parts.size(), 2) << shown.toStdString();
    EXPECT_TRUE(parts[0].startsWith(c.start) && c.text.startsWith(parts[0])) << shown.toStdString();
    EXPECT_TRUE(parts[1].endsWith(c.end) && c.text.endsWith(parts[1])) << shown.toStdString();
}

// A file's name (without its extension) as long as some slicers make them.
const QString kLongName
    = "Benchy_0.15mm_PETG_MK3S_with_supports_brim_and_a_raft_final_version_for_the_customer_order_2024_rev7";

INSTANTIATE_TEST_SUITE_P(Texts, OneLineFit,
    ::testing::Values(
        // A text that fits is shown as it is.
        OneLineCase {"fits", "File uploaded: part.gco", 40, "", ""},
        // A file's name alone keeps its start and its end.
        OneLineCase {"name", kLongName, 40, "Benchy_0", "rev7"},
        // An upload's outcome: the name gives way, what became of it stays whole.
        OneLineCase {"outcome", "Upload failed: " + kLongName + ".gco (the connection was lost)", 60,
            "Upload failed: Benchy", ".gco (the connection was lost)"},
        // Too narrow even for the words around the name: the whole text is elided in its middle.
        OneLineCase {
            "narrow", "Upload failed: " + kLongName + ".gco (the connection was lost)", 20, "Upload", "lost)"}),
    [](const auto& info) { return std::string(info.param.name); });

// At the narrowest the frame can be, as in a main window the user made narrow.
void expectShortStatesWhole(QFrame& frame, QLabel* state)
{
    frame.resize(frame.minimumSizeHint().width(), frame.height());
    QCoreApplication::processEvents();
    for (const char* text : {"Online, busy", "Disconnected", "Offline"})
        expectWhole(state, text);
    saveScreen(frame);
}

TEST_F(UsbPrinter, StateTextsAreNotCut)
{
    printer->update();
    expectShortStatesWhole(frame, ui.lState);
    expectWhole(ui.lState, "Online, paused");
}

// The lines a label shows its text on, as it wraps it at its width.
int shownLines(QLabel* label)
{
    QTextDocument doc;
    doc.setDefaultFont(label->font());
    doc.setDocumentMargin(0);
    doc.setHtml(label->text());
    doc.setTextWidth(label->contentsRect().width());
    doc.size(); // laid out now
    int lines = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        lines += b.layout()->lineCount();
    return lines;
}

// What a printer said as it stopped, in a frame as narrow as it can be: the state takes at least this many
// lines (three at most).
struct WrapCase
{
    const char* name;
    const char* stop;
    int lines;
};

class StateWrap : public UsbPrinter, public ::testing::WithParamInterface<WrapCase>
{
};

// However many lines the state takes, the buttons below it stay where the user's pointer left them, and the frame
// keeps its height, so no frame below it moves either: the row of buttons is drawn as before, pixel for pixel.
TEST_P(StateWrap, TheButtonsStayWhereTheyWere)
{
    const WrapCase& c = GetParam();
    printer->mPortPresent = false; // the port is never opened: the state is what the printer said
    printer->update();
    frame.resize(frame.minimumSizeHint().width(), frame.minimumSizeHint().height());
    QCoreApplication::processEvents();
    ASSERT_EQ(shownLines(ui.lState), 1);
    const QPoint play = ui.bPlayPause->mapTo(&frame, QPoint());
    const int height = frame.minimumSizeHint().height();
    const QRect buttons(0, play.y(), frame.width(), ui.bPlayPause->height());
    const QImage before = frame.grab(buttons).toImage();
    saveScreen(frame, "before");

    printer->mComThread.setPrinterStop(c.stop);
    printer->update();
    QCoreApplication::processEvents();
    EXPECT_GE(shownLines(ui.lState), c.lines) << ui.lState->text().toStdString();
    EXPECT_EQ(ui.bPlayPause->mapTo(&frame, QPoint()), play);
    EXPECT_EQ(frame.minimumSizeHint().height(), height);
    EXPECT_TRUE(frame.grab(buttons).toImage() == before) << "the row of buttons is drawn as before";
    saveScreen(frame, "wrapped");
}

const WrapCase kWrapCases[] = {
    {"wrapped", "The printer restarted, the print was stopped", 2},
    {"three_lines_elided",
        "Hardware Error: \"!! Printer halted. kill() called! Heater decoupled, the bed reads 0 degrees and the head "
        "reads 0 degrees\"",
        3},
};

INSTANTIATE_TEST_SUITE_P(Table, StateWrap, ::testing::ValuesIn(kWrapCases),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return caseName(info.param.name); });

TEST(WifiFrame, StateTextsAreNotCut)
{
    QFrame frame;
    Ui::FrameWifiPrinter ui;
    ui.setupUi(&frame);
    frame.show();
    cWifiPrinter printer("127.0.0.1");
    auto* view = new WifiPrinterFrame(&printer, &ui, &frame);
    view->refreshFrame();
    expectShortStatesWhole(frame, ui.lState);
}

TEST_F(UsbPrinter, ALongModelNameIsElidedAndTheFrameKeepsItsWidth)
{
    ASSERT_TRUE(goOnline());
    printer->update();
    const int before = frame.sizeHint().width();
    emu.send("model: " + QByteArray(3000, 'M') + "\n");
    ASSERT_TRUE(waitFor([&] {
        printer->update();
        return !printer->mModelName.isEmpty();
    }));
    EXPECT_EQ(printer->mModelName.size(), 3000);
    const QString title = ui.lDeviceName->text();
    EXPECT_TRUE(title.startsWith("<b>MM") && title.contains(QString(QChar(0x2026)) + "</b> on "))
        << title.left(80).toStdString();
    EXPECT_EQ(frame.sizeHint().width(), before);
    EXPECT_EQ(ui.lDeviceName->toolTip(), printer->mModelName);
    saveScreen(frame);
}

// A version line the host cannot read leaves the kind unknown, whatever printer was on the port before.
struct VersionCase
{
    const char* name;
    QByteArray line;
};
void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }

class VersionLine : public UsbPrinter, public ::testing::WithParamInterface<VersionCase>
{
};

TEST_P(VersionLine, ThatCannotBeReadLeavesTheKindUnknown)
{
    ASSERT_TRUE(goOnline());
    // A printer with two heads first.
    emu.send("Brakkon version: 1.0.345/7\n");
    ASSERT_TRUE(waitFor([&] {
        printer->update();
        return printer->mHwKind == 2;
    }));
    EXPECT_TRUE(ui.bToolHead->isVisible());
    // Another printer on the same port.
    printer->mComThread.setError("Disconnected");
    printer->update();
    ASSERT_TRUE(waitFor([&] { return printer->online(); }));
    printer->update();
    emu.send(GetParam().line + "\n");
    emu.send("T:20 B:21\n");
    ASSERT_TRUE(waitFor([&] {
        printer->update();
        return ui.bThermo->text() == "20/21";
    }));
    EXPECT_EQ(printer->mHwKind, 0);
    EXPECT_EQ(printer->mFWVer, 0);
    EXPECT_EQ(printer->mFWVer2, 0);
    EXPECT_FALSE(ui.bToolHead->isVisible());
    saveScreen(frame);
}

INSTANTIATE_TEST_SUITE_P(Lines, VersionLine,
    ::testing::Values(
        // No version at all.
        VersionCase {"no_numbers", "Brakkon version: unknown"},
        // A variant too long for an int is no variant 0.
        VersionCase {"variant_overflows", "Brakkon version: 1.0.345/99999999999"},
        // Nor is a version number too long.
        VersionCase {"version_overflows", "Brakkon version: 1.0.99999999999/7"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Network frame and the main window ----

class NetworkHost : public HostWindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fake.listening());
        iniWrite("WifiPrinterPort", int(fake.port()));
        HostWindowTest::SetUp();
        setMessageBoxRunner([this](QMessageBox& box) {
            boxes << box.text();
            return box.button(QMessageBox::Ok);
        });
    }
    void TearDown() override
    {
        HostWindowTest::TearDown();
        setFileDialogRunner({});
        iniWrite("WifiPrinterPort", 80);
    }
    cWifiPrinter* addOnline()
    {
        auto* p = qobject_cast<cWifiPrinter*>(win->findAddPrinter("127.0.0.1"));
        if (!p || !tickUntil([&] { return p->mWasOnline && p->online() && !p->mModelName.isEmpty(); }))
            return nullptr;
        for (int i = 0; i < 5; ++i)
            win->on_Timer_timeout();
        return p;
    }

    FakeWifiPrinter fake;
    QStringList boxes;
};

TEST_F(NetworkHost, ALongModelNameLeavesTheWindowsWidth)
{
    auto* p = qobject_cast<cWifiPrinter*>(win->findAddPrinter("127.0.0.1"));
    ASSERT_NE(p, nullptr);
    win->on_Timer_timeout();
    QCoreApplication::processEvents();
    const int before = win->width();
    fake.replies["#ORVEX"] = "OX_" + QByteArray(3000, 'N') + "\n";
    ASSERT_TRUE(tickUntil([&] { return p->mWasOnline && p->online() && !p->mModelName.isEmpty(); }));
    for (int i = 0; i < 5; ++i) {
        win->on_Timer_timeout();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(p->mModelName.size(), 3000);
    EXPECT_EQ(win->width(), before);
    EXPECT_LE(win->minimumSizeHint().width(), 1366);
    WifiPrinterFrame* view = WifiPrinterFrame::of(p);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->ui->lDeviceName->text().contains(QChar(0x2026)));
    expectWhole(view->ui->lState, "Online, busy");
    saveScreen(*win);
}

// The file label tells how an upload went: a failure naming a file with a long name leaves the window's width as it
// was, shows the text's start and its end (why it failed) around "…" and the whole in its tool tip; the next
// upload's short outcome reads whole.
TEST_F(NetworkHost, ALongUploadFailureLeavesTheWindowsWidth)
{
    cWifiPrinter* p = addOnline();
    ASSERT_NE(p, nullptr);
    WifiPrinterFrame* view = WifiPrinterFrame::of(p);
    ASSERT_NE(view, nullptr);
    QLabel* file = view->ui->lFileName;
    QToolButton* upload = view->ui->bUpload;
    QCoreApplication::processEvents();
    EXPECT_EQ(file->text(), "< No GCODE file selected >");
    const int before = win->width();
    QTemporaryDir dir;
    QString path;
    setFileDialogRunner([&path](const FileDialogRequest&) { return QStringList {path}; });

    const QString name = kLongName + ".gco"; // 104 characters
    path = dir.filePath(name);
    fileWrite(path, QByteArray(1 << 20, 'g'));
    ASSERT_TRUE(tickUntil([&] { return upload->isEnabled(); }));
    QTest::mouseClick(upload, Qt::LeftButton);
    ASSERT_TRUE(tickUntil([&] { return !fake.upload.isEmpty(); }));
    fake.closePeer();
    const QString failed = "Upload failed: " + name + " (the connection was lost)";
    ASSERT_TRUE(tickUntil([&] { return p->uploadStatus() == failed; })) << p->uploadStatus().toStdString();
    win->on_Timer_timeout();
    QCoreApplication::processEvents();
    EXPECT_EQ(win->width(), before);
    EXPECT_EQ(file->toolTip(), failed);
    const QStringList parts = file->text().split(QChar(0x2026));
    ASSERT_EQ(parts.size(), 2) << file->text().toStdString();
    // The name is shortened, the words around it stay.
    EXPECT_TRUE(parts[0].startsWith("Upload failed: Be") && failed.startsWith(parts[0])) << parts[0].toStdString();
    EXPECT_TRUE(parts[1].endsWith("co (the connection was lost)") && failed.endsWith(parts[1]))
        << parts[1].toStdString();
    EXPECT_LE(file->fontMetrics().horizontalAdvance(file->text()), file->contentsRect().width());
    saveScreen(*win, "failed");

    path = dir.filePath("part.gco");
    fileWrite(path, "G28\nG1 X10\n");
    ASSERT_TRUE(tickUntil([&] { return upload->isEnabled(); }, 30000)) << "the printer is back";
    QTest::mouseClick(upload, Qt::LeftButton);
    ASSERT_TRUE(tickUntil([&] { return file->toolTip() == "File uploaded: part.gco"; }, 30000))
        << p->uploadStatus().toStdString();
    EXPECT_EQ(file->text(), "File uploaded: part.gco");
    EXPECT_EQ(win->width(), before);
    saveScreen(*win, "uploaded");
}

TEST_F(NetworkHost, AFileHandedOverForANetworkPrinterTellsTheUserToUploadIt)
{
    ASSERT_NE(addOnline(), nullptr);
    const QString path = zyvaneDataPath() + "temp_handed.gco";
    fileCreateDirFor(path);
    fileWrite(path, "G28\nG1 X10\n");
    win->openFile(path);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains("upload button")) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains(QDir::toNativeSeparators(path)));
    EXPECT_TRUE(QFile::exists(path)) << "the user still needs the file";
    EXPECT_TRUE(fake.linesStartingWith("#UFILE").isEmpty());
    QFile::remove(path);
}

} // namespace
