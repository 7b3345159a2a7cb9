// The USB printer with its frame built offscreen, talking to the pty printer emulator: loading with the time
// estimate, the buttons, the status poll and the reply rules, and the frame's texts.
#include "common/filedialogs.h"
#include "common/gcodesim.h"
#include "common/guihelpers.h"
#include "common/ipc.h"
#include "common/utils.h"
#include "host/app/FrmTerminal.h"
#include "host/app/FrmTweak.h"
#include "host/app/usbprinterframe.h"
#include "host/comm/slicerfiles.h"
#include "tests/host/app/screens.h"
#include "tests/host/app/usbprinterfixture.h"
#include "tests/host/comm/ptyprinter.h"
#include "tests/host/comm/testprinter.h"
#include "tests/testutil.h"
#include "ui_FramePrinter.h"
#include "ui_FrmSetZ.h"
#include "ui_FrmTerminal.h"
#include "ui_FrmTweak.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QMessageBox>
#include <QMutexLocker>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// A small program: homing, a few moves at 3000 mm/min (6 s of travel in all) and a fan change.
QByteArray sampleProgram() { return "G28\nG1 X100 Y0 F3000\nM106 S128\nG1 X100 Y100\nG1 X0 Y100\nG1 X0 Y0\n"; }

QString writeFile(const QString& path, const QByteArray& text)
{
    fileCreateDirFor(path);
    fileWrite(path, text);
    return path;
}

TEST_F(UsbPrinter, LoadingShowsParsingThenTheEstimate)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir.path() + "/cube.gcode", sampleProgram());
    printer->loadGCodeFile(path);
    // The label keeps the load's last word until the next status update writes it.
    EXPECT_EQ(ui.lState->text(), "Parsing...");
    // At least the 400 mm of moves at 50 mm/s, with no slicer settings to slow them down.
    const float total = printer->maxTime();
    EXPECT_GE(total, 8.0f);
    EXPECT_LT(total, 20.0f);
    EXPECT_EQ(printer->mTimes.first(), 0);
    ASSERT_TRUE(goOnline());
    EXPECT_EQ(ui.lTime->text(), timeToStr(total));
    EXPECT_EQ(ui.lFileName->text(), "cube");
    EXPECT_EQ(ui.pb->maximum(), int(total * 10));
    EXPECT_EQ(ui.pb->value(), 0);
    EXPECT_TRUE(ui.bViewProgress->isEnabled());
    saveScreen(frame);
}

TEST_F(UsbPrinter, EstimateReadsTheSlicersAccelerationOptionsWithoutWritingThem)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir.path() + "/a.gcode", sampleProgram());
    printer->loadGCode(sampleProgram(), path);
    const float plain = printer->maxTime();
    const QString settings = zyvaneDataPath() + "settings.json";
    QByteArray form = R"({"FrmOptions.chAccelEnable": 1, "FrmOptions.seAccelMax": 50,)"
                      R"( "FrmOptions.seAccelCornerCoef": 4.5678})";
    const QByteArray text = R"({"iniData": ")" + form.replace('"', "\\\"") + "\"}";
    writeFile(settings, text);
    printer->loadGCode(sampleProgram(), path);
    EXPECT_GT(printer->maxTime(), plain + 1) << "slow acceleration must lengthen the estimate";
    EXPECT_EQ(fileRead(settings), text);
    const AccelSettings s = readSlicerAccelSettings();
    EXPECT_TRUE(s.enabled);
    EXPECT_FLOAT_EQ(s.cornerCoef, 4.5678f);
    EXPECT_FLOAT_EQ(s.minSpeed, 10);
    // A broken file gives the defaults.
    writeFile(settings, "{\"iniData\": 12, ");
    EXPECT_FALSE(readSlicerAccelSettings().enabled);
    EXPECT_FLOAT_EQ(readSlicerAccelSettings().maxAccel, 800);
    QFile::remove(settings);
}

TEST_F(UsbPrinter, ALargeProgramIsEstimatedPieceByPieceWithoutDroppingTime)
{
    QByteArray text;
    for (int i = 0; text.size() < 9 << 20; ++i)
        text += "G1 X" + QByteArray::number(i % 2 ? 10 : 0) + " F600\n";
    printer->loadGCode(text, "big.gcode");
    ASSERT_GT(printer->mGCode.chunks.size(), 1u);
    // Every 10 mm move at 10 mm/s takes 1 s, and the elapsed time never falls back at a piece's start.
    const int moves = text.count('\n');
    EXPECT_NEAR(printer->maxTime(), float(moves - 1), 1.0f);
    for (int i = 1; i < printer->mTimes.size(); ++i)
        ASSERT_GE(printer->mTimes[i], printer->mTimes[i - 1]) << "at entry " << i;
}

TEST_F(UsbPrinter, EmptyFileLeavesTheSingleTimeEntry)
{
    QTemporaryDir dir;
    printer->loadGCodeFile(writeFile(dir.path() + "/empty.gcode", ""));
    EXPECT_EQ(printer->mTimes, QVector<float>({0}));
    ASSERT_TRUE(goOnline());
    EXPECT_EQ(ui.lTime->text(), "");
    EXPECT_EQ(ui.pb->maximum(), 1);
    EXPECT_EQ(ui.pb->value(), 0);
}

TEST_F(UsbPrinter, MissingFileRaisesAndKeepsTheProgram)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir.path() + "/keep.gcode", sampleProgram());
    printer->loadGCodeFile(path);
    EXPECT_EQ(thrownText([&] { printer->loadGCodeFile(dir.path() + "/gone.gcode"); }),
        "File not found \"" + dir.path() + "/gone.gcode\"");
    EXPECT_EQ(printer->mProgramFile, path);
    EXPECT_EQ(printer->mProgramText, sampleProgram());
    // Through the button the error is shown, not thrown through the event loop.
    QString shown;
    setMessageBoxRunner([&](QMessageBox& box) {
        shown = box.text();
        return box.button(QMessageBox::Ok);
    });
    setFileDialogRunner([&](const FileDialogRequest& r) {
        EXPECT_EQ(r.caption, "Open GCode");
        EXPECT_EQ(r.filters, "GCode files(*.gcode *.gco)");
        return QStringList {dir.path() + "/gone.gcode"};
    });
    QTest::mouseClick(ui.bLoad, Qt::LeftButton);
    EXPECT_TRUE(shown.startsWith("File not found")) << shown.toStdString();
    EXPECT_EQ(printer->mProgramFile, path);
}

struct HandOverCase
{
    const char* name;
    bool inSlicerFolder;
    const char* fileName;
    bool deleted; // the first file is gone after the second load
};

class HandOver : public UsbPrinter, public ::testing::WithParamInterface<HandOverCase>
{
};

TEST_P(HandOver, SecondLoadDeletesOnlyAHandOverFile)
{
    QTemporaryDir dir;
    const QString folder = GetParam().inSlicerFolder ? zyvaneDataPath() : dir.path() + "/";
    const QString first = writeFile(folder + GetParam().fileName, sampleProgram());
    printer->loadGCodeFile(first);
    printer->loadGCodeFile(first); // the same file again is the program's own file now
    EXPECT_TRUE(QFile::exists(first));
    const QString second = writeFile(dir.path() + "/second.gcode", sampleProgram());
    printer->loadGCodeFile(second);
    EXPECT_EQ(!QFile::exists(first), GetParam().deleted);
    QFile::remove(first);
}

const HandOverCase kHandOverCases[] = {
    // What the slicer hands over: deleted once another program replaces it.
    {"slicer_temp_file", true, "temp_cube(2).gco", true},
    // The extension counts in any letter case.
    {"capital_extension", true, "temp_cube.GCO", true},
    // A user's file that looks like one, elsewhere, stays.
    {"temp_name_elsewhere", false, "temp_cube.gco", false},
    // A saved file in the slicer's folder stays.
    {"saved_in_slicer_folder", true, "cube.gco", false},
    {"other_extension", true, "temp_cube.gcode", false},
    // Only files directly in the slicer's folder are hand-over files.
    {"in_a_subfolder", true, "sub/temp_cube.gco", false},
    // A path that climbs out and back in never counts.
    {"through_dot_dot", true, "../Zyvane/temp_cube.gco", false},
};

INSTANTIATE_TEST_SUITE_P(Table, HandOver, ::testing::ValuesIn(kHandOverCases),
    [](const ::testing::TestParamInfo<HandOverCase>& info) { return caseName(info.param.name); });

TEST_F(UsbPrinter, DestroyingThePrinterDeletesItsHandOverFile)
{
    const QString file = writeFile(zyvaneDataPath() + "temp_x.gco", sampleProgram());
    printer->loadGCodeFile(file);
    printer.reset();
    EXPECT_FALSE(QFile::exists(file));
}

// Replies arrive through the emulator as the printer would send them.
class Replies : public UsbPrinter
{
protected:
    void SetUp() override
    {
        UsbPrinter::SetUp();
        ASSERT_TRUE(goOnline());
        sentLines();
        printer->update();
    }
};

TEST_F(Replies, VersionLineSetsTheHardwareKind)
{
    reply("Brakkon version: 1.0.345/7\n");
    EXPECT_EQ(printer->mHwKind, 2);
    EXPECT_EQ(printer->mFWVer2, 345);
    EXPECT_EQ(printer->mFWVer, 0);
    EXPECT_TRUE(ui.bToolHead->isVisible());
    saveScreen(frame, "dual");
    reply("Brakkon version: 1.0.346\n");
    EXPECT_EQ(printer->mHwKind, 1);
    EXPECT_EQ(printer->mFWVer, 346);
    EXPECT_FALSE(ui.bToolHead->isVisible());
    saveScreen(frame, "single");
}

TEST_F(Replies, SecondHeadStaysUntilATickWithoutTemperatures)
{
    reply("T0:200 T1:190 B:60\n");
    EXPECT_EQ(ui.bThermo->text(), "200/190/60");
    reply("T:205 B:61\n");
    EXPECT_EQ(ui.bThermo->text(), "205/190/61");
    printer->mStatusClock = 5; // a tick that saw a temperature line since the last keeps them
    printer->update();
    EXPECT_EQ(ui.bThermo->text(), "205/190/61");
    printer->mStatusClock = 5; // the next saw none
    printer->update();
    EXPECT_EQ(ui.bThermo->text(), "?/?");
}

TEST_F(Replies, TemperaturesBeforeModelNameWin)
{
    reply("T:215 B:0 model: Nope\n");
    EXPECT_EQ(ui.bThermo->text(), "215/?");
    EXPECT_TRUE(printer->mModelName.isEmpty());
    reply("model: <i>Orvex</i> & Co\n");
    EXPECT_EQ(printer->mModelName, "<i>Orvex</i> & Co");
    EXPECT_EQ(ui.lDeviceName->text(), "<b>&lt;i&gt;Orvex&lt;/i&gt; &amp; Co</b> on " + emu.path());
}

TEST_F(Replies, LineSplitAcrossTwoTicksIsReadOnceWhole)
{
    reply("T:21");
    EXPECT_EQ(ui.bThermo->text(), "?/?");
    reply("5 B:70\n");
    EXPECT_EQ(ui.bThermo->text(), "215/70");
    EXPECT_TRUE(printer->mTempSeen);
}

TEST_F(Replies, DisplayVersionWithWifiEnablesTheNetworkButton)
{
    ui.bSelectWifi->setEnabled(false);
    reply("HMI version: 2.1.9/W\n");
    EXPECT_TRUE(ui.bSelectWifi->isEnabled());
}

TEST_F(UsbPrinter, PlaySendsM110BeforeTheFirstProgramLine)
{
    printer->loadGCode(sampleProgram(), "p.gcode");
    ASSERT_TRUE(goOnline());
    const int before = sentLines().size();
    QTest::mouseClick(ui.bPlayPause, Qt::LeftButton);
    ASSERT_TRUE(emu.waitForLines(before + 3));
    const QList<QByteArray> lines = sentLines().mid(before);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], "M110");
    EXPECT_EQ(lines[1], "G28");
    printer->update();
    saveScreen(frame);
}

// ---- Stop ----

// What the printer holds when Stop is pressed: a move it answers a moment later, or a heat-up that lasts.
struct StopCase
{
    const char* name;
    QByteArray held; // the program line left unanswered until after the press
    QString shownWhileHeld; // the state label meanwhile
    QList<QByteArray> heatersOff; // the lines that turn the heaters off
    QByteArray replies = {}; // what the printer says of itself first
};
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class StopPressed : public UsbPrinter, public ::testing::WithParamInterface<StopCase>
{
};

// The lines from `from` on that move the head in X or Y at or below the height it had when line `from` arrived,
// the height followed through every line the printer received, as its simulator follows them.
QList<QByteArray> movesNotRaised(const QList<QByteArray>& lines, int from)
{
    static const QRegularExpression xyMove("^G0*[0-3](?![0-9])[^;]*[XY]");
    GCodeSim sim;
    float floor = 0;
    QList<QByteArray> low;
    for (int i = 0; i < lines.size(); ++i) {
        if (i == from)
            floor = sim.state.z;
        sim.processGCodeStr(lines[i] + '\n');
        if (i >= from && xyMove.match(QString::fromLatin1(lines[i])).hasMatch() && sim.state.z <= floor)
            low << lines[i] + " at Z" + QByteArray::number(sim.state.z);
    }
    return low;
}

TEST_P(StopPressed, TheHeadRisesBeforeItParksAndTheHeatersAndTheFanGoOff)
{
    const StopCase& c = GetParam();
    // The head stands on the bed after G28 while M109 heats, at layer height once the moves run.
    QByteArray program = "M140 S60\nM104 S210\nG28\nM106 S255\nM109 S210\nG1 Z0.3 F600\n";
    for (int i = 1; i <= 20; ++i)
        program += "G1 X" + QByteArray::number(i) + " Y5 E" + QByteArray::number(i) + "\n";
    emu.setResponder([&](const QByteArray& line) { return line == c.held ? QByteArray() : QByteArray("ok\n"); });
    printer->loadGCode(program, "p.gcode");
    ASSERT_TRUE(goOnline());
    if (!c.replies.isEmpty())
        reply(c.replies);
    QTest::mouseClick(ui.bPlayPause, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return emu.lineTexts().contains(c.held); }));
    const int pressedAt = emu.lineTexts().size();

    QTest::mouseClick(ui.bStop, Qt::LeftButton);
    for (int i = 0; i < 3; ++i) {
        printer->update();
        QThread::msleep(30);
    }
    EXPECT_EQ(ui.lState->toolTip(), c.shownWhileHeld);
    EXPECT_EQ(emu.lineTexts().size(), pressedAt) << "nothing goes out while the printer holds its line";
    saveScreen(frame, "held");

    emu.setResponder({});
    emu.send("ok\n");
    ASSERT_TRUE(waitFor([&] { return emu.lineTexts().contains("M107"); }));
    const QList<QByteArray> received = sentLines();
    const QList<QByteArray> after = received.mid(pressedAt);
    for (const QByteArray& line : c.heatersOff + QList<QByteArray> {"M140 S0", "M107"})
        EXPECT_EQ(after.count(line), 1) << line.constData();
    EXPECT_EQ(std::count_if(after.begin(), after.end(), [](const QByteArray& l) { return l.startsWith("M104"); }),
        c.heatersOff.size());
    EXPECT_TRUE(std::none_of(after.begin(), after.end(), [](const QByteArray& l) { return l.startsWith("G1 X"); }))
        << "no program line after the stop";
    EXPECT_TRUE(after.contains("G0 X0 Y100 F9000")) << "the head parks";
    const QList<QByteArray> low = movesNotRaised(received, pressedAt);
    EXPECT_TRUE(low.isEmpty()) << "every move after the stop runs raised: " << low.join(", ").constData();
    printer->update();
    EXPECT_TRUE(ui.lState->toolTip().startsWith("Online")) << ui.lState->toolTip().toStdString();
    saveScreen(frame, "stopped");
}

const StopCase kStopCases[] = {
    // A plain move at layer height: the park and the heaters-off lines follow its answer.
    {"plain_print", "G1 X3 Y5 E3", "Online, busy", {"M104 S0"}},
    // A heat-up right after homing, the nozzle on the bed, holds the printer for minutes: the frame says what
    // the stop waits for.
    {"held_heat_up", "M109 S210", "Stopping: waiting for the printer (M109)", {"M104 S0"}},
    // Two heads: each is named, a bare M104 would reach only the active one.
    {"two_heads", "G1 X3 Y5 E3", "Online, busy", {"M104 T0 S0", "M104 T1 S0"}, "Brakkon version: 1.0.5/7\n"},
    // A version line of one head, temperature reports of two: the second head is hot all the same.
    {"two_heads_reported", "G1 X3 Y5 E3", "Online, busy", {"M104 T0 S0", "M104 T1 S0"},
        "Brakkon version: 1.0.5\nT0:200 T1:200 B:60\n"},
};

INSTANTIATE_TEST_SUITE_P(Table, StopPressed, ::testing::ValuesIn(kStopCases),
    [](const ::testing::TestParamInfo<StopCase>& info) { return caseName(info.param.name); });

// ---- A printer restarted and not homed since ----

// A print whose program never homes, as the command-line slicer writes it, on a printer that restarted as its port
// opened. The printer leaves one move of the print unanswered until told (release), so
// that the print is in progress when the user acts; the host's own moves stay refused until both home buttons have
// been pressed.
class Unhomed : public HeldUsbPrinter
{
protected:
    // Heat-up and moves at layer height, no G28.
    static QByteArray program()
    {
        QByteArray text = "M140 S60\nM104 S215\nM109 S215\nG1 Z0.2 F600\n";
        for (int i = 1; i <= 20; ++i)
            text += "G1 X" + QByteArray::number(i) + " Y5 E" + QByteArray::number(i) + " F1200\n";
        return text;
    }
    static QByteArray move(int x)
    {
        return "G1 X" + QByteArray::number(x) + " Y5 E" + QByteArray::number(x) + " F1200";
    }

    // Restarted as the port opened, then played up to the third move.
    void restartThenPlay() { HeldUsbPrinter::restartThenPlay(program(), move(3)); }
};

constexpr char kNotHomed[]
    = "the head was lifted 10 mm but not parked, for the printer has not been homed since it restarted";
constexpr char kHomeXYTip[] = "\"Home horizontal X, Y axes\"";
constexpr char kHomeZTip[] = "\"Home vertical Z axis\"";

TEST_F(Unhomed, PauseSaysWhyTheHeadStaysAndHowToHomeThenParksOnceHomed)
{
    ASSERT_NO_FATAL_FAILURE(restartThenPlay());
    int from = emu.lineTexts().size();
    QTest::mouseClick(ui.bPlayPause, Qt::LeftButton);
    EXPECT_EQ(headMoves(release(from)), QList<QByteArray>({"G91", "G0 Z10 F600"}))
        << "only a relative lift reaches the unhomed printer";
    printer->mComThread.mActivity = false; // the LED lit, not in a blink
    printer->update();
    EXPECT_TRUE(tip().startsWith(QString("Paused, not parked: ") + kNotHomed)) << tip().toStdString();
    EXPECT_TRUE(tip().contains(kHomeXYTip) && tip().contains(kHomeZTip)) << tip().toStdString();
    EXPECT_EQ(drawn().toStdString(), "Paused, not parked: home XY, then Z");
    EXPECT_EQ(view->mLedColor, "red");
    saveScreen(frame, "paused_unhomed");

    // Play with the printer still unhomed: the head comes straight down by its lift, relative as the lift was,
    // and the print goes on from there.
    from = emu.lineTexts().size();
    hold(move(6));
    QTest::mouseClick(ui.bPlayPause, Qt::LeftButton);
    ASSERT_TRUE(waitForSent(move(6), 1));
    EXPECT_EQ(emu.lineTexts().mid(from),
        QList<QByteArray>({"G91", "G0 Z-10 F600", "G90", "G1 F1200", "G92 E3", "M82", move(4), move(5), move(6)}));
    printer->update();
    EXPECT_EQ(drawn().toStdString(), "Online, busy");

    // Paused again, then homed: the text names what is left to home, then goes.
    from = emu.lineTexts().size();
    QTest::mouseClick(ui.bPlayPause, Qt::LeftButton);
    EXPECT_EQ(headMoves(release(from)), QList<QByteArray>({"G91", "G0 Z10 F600"}));
    printer->update();
    EXPECT_EQ(drawn().toStdString(), "Paused, not parked: home XY, then Z");
    QTest::mouseClick(ui.bHomeXY, Qt::LeftButton);
    ASSERT_TRUE(waitForSent("G28X0Y0", 1));
    printer->update();
    EXPECT_TRUE(tip().contains(kHomeZTip) && !tip().contains(kHomeXYTip)) << tip().toStdString();
    EXPECT_EQ(drawn().toStdString(), "Paused, not parked: home Z");
    QTest::mouseClick(ui.bHomeZ, Qt::LeftButton);
    ASSERT_TRUE(waitForSent("G28Z0", 1));
    printer->update();
    EXPECT_EQ(ui.lState->toolTip().toStdString(), "Online, paused");
    EXPECT_NE(view->mLedColor, "red");
    saveScreen(frame, "homed");

    // The homing moved the origin the print ran on: Play cannot go back to it, and says so.
    asked.clear();
    from = emu.lineTexts().size();
    QTest::mouseClick(ui.bPlayPause, Qt::LeftButton);
    emu.waitQuiet(100);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains("cannot go on where it stopped")) << asked[0].toStdString();
    EXPECT_EQ(headMoves(sentLines().mid(from)), QList<QByteArray>());
    EXPECT_EQ(printer->playState(), tPlayState::Stopped);

    // Stopped and played from the start on the homed printer: Pause lifts and parks again.
    QTest::mouseClick(ui.bStop, Qt::LeftButton);
    hold(move(3));
    QTest::mouseClick(ui.bPlayPause, Qt::LeftButton);
    ASSERT_TRUE(waitForSent(move(3), 2));
    from = emu.lineTexts().size();
    QTest::mouseClick(ui.bPlayPause, Qt::LeftButton);
    EXPECT_EQ(headMoves(release(from)), QList<QByteArray>({"G91", "G0 Z10 F600", "G0 X0 Y100 F9000"}));
    printer->update();
    EXPECT_EQ(ui.lState->toolTip().toStdString(), "Online, paused");
    saveScreen(frame, "parked");
}

TEST_F(Unhomed, StopTurnsTheHeatersOffAndSaysTheHeadStaysUntilHomed)
{
    ASSERT_NO_FATAL_FAILURE(restartThenPlay());
    const int from = emu.lineTexts().size();
    QTest::mouseClick(ui.bStop, Qt::LeftButton);
    const QList<QByteArray> after = release(from);
    for (const char* line : {"M104 S0", "M140 S0", "M107"})
        EXPECT_EQ(after.count(line), 1) << line;
    EXPECT_EQ(headMoves(after), QList<QByteArray>({"G91", "G0 Z10 F600"})) << "lifted, not parked";
    printer->update();
    EXPECT_TRUE(tip().startsWith(QString("Stopped, not parked: ") + kNotHomed)) << tip().toStdString();
    EXPECT_TRUE(tip().contains(kHomeXYTip) && tip().contains(kHomeZTip)) << tip().toStdString();
    EXPECT_EQ(drawn().toStdString(), "Stopped, not parked: home XY, then Z");
    saveScreen(frame, "stopped_unhomed");

    // Homed: the text goes, and a later restart at rest does not bring it back; it is told as a restart.
    QTest::mouseClick(ui.bHomeXY, Qt::LeftButton);
    QTest::mouseClick(ui.bHomeZ, Qt::LeftButton);
    ASSERT_TRUE(waitForSent("G28Z0", 1));
    // Busy until the printer's answer to the home has come back.
    EXPECT_TRUE(waitFor([&] {
        printer->update();
        return ui.lState->toolTip() == "Online";
    })) << ui.lState->toolTip().toStdString();
    emu.send("start\n");
    ASSERT_TRUE(waitFor([&] { return printer->mComThread.homeLost(); }));
    printer->update();
    EXPECT_TRUE(tip().startsWith("Printer restarted, not homed: ")) << tip().toStdString();
    EXPECT_FALSE(tip().contains("not parked")) << tip().toStdString();
    EXPECT_EQ(drawn().toStdString(), "Printer restarted, not homed: home XY, then Z");
}

// ---- The readings of the button row ----

// The Z, temperature and fan buttons show readings that change as a print runs (the temperatures read "?/?" until
// the printer reports them again): neither they nor their neighbours move.
TEST_F(UsbPrinter, TheReadingButtonsStayWhereTheyWereWhenAPrintRuns)
{
    ASSERT_TRUE(goOnline());
    reply("T:210 B:60\n");
    view->refreshFrame();
    QCoreApplication::processEvents();
    ASSERT_EQ(ui.bThermo->text(), "210/60");
    const QList<QToolButton*> buttons {ui.bSetZ, ui.bThermo, ui.bFan, ui.bTweak};
    QList<QRect> before;
    for (QToolButton* b : buttons)
        before << QRect(b->mapTo(&frame, QPoint()), b->size());
    const QRect row = before.first().united(before.last());
    const QImage rowBefore = frame.grab(row).toImage();
    saveScreen(frame, "idle");

    QByteArray program = "G1 Z12.345 F600\nM106 S128\n";
    for (int i = 1; i <= 50; ++i)
        program += "G1 X" + QByteArray::number(i) + "\n";
    emu.setResponder([](const QByteArray& line) { return line == "G1 X2" ? QByteArray() : QByteArray("ok\n"); });
    printer->loadGCode(program, "p.gcode");
    QTest::mouseClick(ui.bPlayPause, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return emu.lineTexts().contains("G1 X2"); }));
    // Two status ticks without the temperatures' reply: the first asks, the second finds no answer.
    for (int i = 0; i < 2; ++i) {
        printer->mStatusClock = 5;
        printer->update();
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(ui.bThermo->text(), "?/?");
    EXPECT_EQ(ui.bSetZ->text(), "Z: 12.345");
    EXPECT_EQ(ui.bFan->text(), "50%");
    for (int i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(QRect(buttons[i]->mapTo(&frame, QPoint()), buttons[i]->size()), before[i])
            << buttons[i]->objectName().toStdString();
    EXPECT_FALSE(frame.grab(row).toImage() == rowBefore) << "the readings changed on the buttons";
    saveScreen(frame, "printing");
}

TEST_F(UsbPrinter, ToolHeadButtonAlternatesAndShowsTheHead)
{
    ASSERT_TRUE(goOnline());
    const int before = sentLines().size();
    QTest::mouseClick(ui.bToolHead, Qt::LeftButton);
    EXPECT_EQ(ui.bToolHead->text(), "T1");
    QTest::mouseClick(ui.bToolHead, Qt::LeftButton);
    EXPECT_EQ(ui.bToolHead->text(), "T0");
    EXPECT_EQ(sentLines().mid(before), QList<QByteArray>({"T1", "T0"}));
}

TEST_F(UsbPrinter, HoldingExtrudeRepeatsAndHoldingBothStops)
{
    ASSERT_TRUE(goOnline());
    sentLines();
    QTest::mousePress(ui.bExtrude, Qt::LeftButton);
    const int start = emu.lineTexts().size();
    ASSERT_TRUE(emu.waitForLines(start + 12)) << "extrusion repeats while the button is held";
    EXPECT_TRUE(emu.lineTexts().mid(start).contains("G1 E1.500 F720"));
    QTest::mousePress(ui.bRetract, Qt::LeftButton);
    const QList<QByteArray> settled = sentLines();
    QThread::msleep(200);
    EXPECT_EQ(sentLines().size(), settled.size()) << "both held: nothing more is sent";
    QTest::mouseRelease(ui.bExtrude, Qt::LeftButton);
    const int retracting = emu.lineTexts().size();
    ASSERT_TRUE(emu.waitForLines(retracting + 4));
    EXPECT_TRUE(emu.lineTexts().mid(retracting).contains("G1 E-1.500 F720"));
    QTest::mouseRelease(ui.bRetract, Qt::LeftButton);
    EXPECT_TRUE(printer->mComThread.autoRepeatCmd().isEmpty());
}

TEST_F(UsbPrinter, HomeZWithNothingLoadedDoesNotAsk)
{
    ASSERT_TRUE(goOnline());
    int asked = 0;
    setMessageBoxRunner([&](QMessageBox& box) {
        ++asked;
        return box.button(QMessageBox::Cancel);
    });
    QTest::mouseClick(ui.bHomeZ, Qt::LeftButton);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(sentLines().last(), "G28Z0");
}

TEST_F(UsbPrinter, ViewProgressTellsTheSlicerTheLine)
{
    QTemporaryDir dir;
    const QString path = writeFile(dir.path() + "/v.gcode", sampleProgram());
    printer->loadGCodeFile(path);
    ASSERT_TRUE(goOnline());
    ASSERT_TRUE(ipc_startServer("Zyvane"));
    QTest::mouseClick(ui.bViewProgress, Qt::LeftButton);
    QByteArray got;
    EXPECT_TRUE(waitFor([&] { return ipc_getMessage(got); }));
    EXPECT_EQ(got, "showline 0\t" + path.toUtf8());
    // A removed file: nothing is sent.
    QFile::remove(path);
    QTest::mouseClick(ui.bViewProgress, Qt::LeftButton);
    QThread::msleep(100);
    EXPECT_FALSE(waitFor([&] { return ipc_getMessage(got); }, 300));
    ipc_stopServer();
}

TEST_F(UsbPrinter, ViewProgressWithoutASlicerSaysSo)
{
    QTemporaryDir dir;
    printer->loadGCodeFile(writeFile(dir.path() + "/v.gcode", sampleProgram()));
    ASSERT_FALSE(QFile::exists(appPath() + "Zyvane"));
    QTest::mouseClick(ui.bViewProgress, Qt::LeftButton);
    EXPECT_EQ(ui.lState->text(), "Failed to send IPC command!");
}

TEST_F(UsbPrinter, FirstTickShowsOnlyTheMainPanelOnlineOrNot)
{
    EXPECT_TRUE(ui.frInstallFW->isVisible()) << "a fresh form shows every panel";
    printer->update();
    for (QWidget* w : {static_cast<QWidget*>(ui.frDownloadFW), static_cast<QWidget*>(ui.frTurnOffOX),
             static_cast<QWidget*>(ui.frTurnOnOX), static_cast<QWidget*>(ui.frInstallFW),
             static_cast<QWidget*>(ui.frInstallESP8266FW)})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(ui.frMain->isVisible());
    saveScreen(frame, "offline");
    ASSERT_TRUE(goOnline());
    EXPECT_TRUE(ui.frMain->isVisible());
    EXPECT_FALSE(ui.frInstallFW->isVisible());
    EXPECT_EQ(ui.pb_esp8266_fw->maximum(), 0) << "a busy bar";
    EXPECT_EQ(ui.pb_esp8266_fw->minimum(), 0);
    saveScreen(frame, "online");
}

TEST_F(UsbPrinter, LedAlternatesWhileLinesFlow)
{
    ASSERT_TRUE(goOnline());
    sentLines();
    printer->update();
    printer->update();
    EXPECT_EQ(view->mLedColor, "green");
    QStringList seen;
    for (int i = 0; i < 4; ++i) {
        printer->mComThread.mActivity = true;
        printer->update();
        seen << view->mLedColor;
    }
    EXPECT_EQ(seen, QStringList({"", "green", "", "green"}));
    // The pixmap shown is the lit one after a quiet tick.
    printer->update();
    const QColor centre = ledCentre();
    ASSERT_TRUE(centre.isValid());
    EXPECT_GT(centre.green(), 200);
    EXPECT_LT(centre.red(), 100);
    saveScreen(frame);
}

// Whether the label shows text in a strong red (the error prefix).
bool showsRed(QWidget* w)
{
    const QImage image = w->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 80 && c.blue() < 80)
                return true;
        }
    return false;
}

struct ErrorCase
{
    const char* name;
    const char* stop; // what the printer said when it stopped; empty for none
    const char* error; // the link's error text
    const char* shown;
};

class ErrorInView : public UsbPrinter, public ::testing::WithParamInterface<ErrorCase>
{
};

// The session's state text as the frame shows it; the link is never opened.
TEST_P(ErrorInView, StateLabelAndLed)
{
    const ErrorCase& c = GetParam();
    printer->mPortPresent = false;
    printer->mComThread.setError(c.error);
    if (*c.stop)
        printer->mComThread.setPrinterStop(c.stop);
    printer->update();
    EXPECT_EQ(ui.lState->text(), c.shown);
    EXPECT_EQ(ui.lState->toolTip(), c.shown);
    EXPECT_EQ(showsRed(ui.lState), QString(c.shown).startsWith("<font color=red>"));
    EXPECT_EQ(view->mLedColor, "red");
    saveScreen(frame, c.name);
}

const ErrorCase kErrorCases[] = {
    // The text the main window sets when the device vanishes, in any letter case, is shown as it is.
    {"disconnected", "", "Disconnected", "Disconnected"},
    {"disconnected_lower_case", "", "dISCONNECTED", "dISCONNECTED"},
    // With a reason it is an error like any other.
    {"disconnected_with_reason", "", "Disconnected x", "<font color=red><b>Error: </b></font>Disconnected x"},
    // The printer's own text is never read as markup.
    {"markup_in_error", "", "Hardware Error: \"<b>!!</b>\"",
        "<font color=red><b>Error: </b></font>Hardware Error: &quot;&lt;b&gt;!!&lt;/b&gt;&quot;"},
    // What a printer said as it halted or restarted outlasts the link's own text.
    {"halted", "Hardware Error: \"!! Heater failure\"", "Port closed",
        "<font color=red><b>Error: </b></font>Hardware Error: &quot;!! Heater failure&quot;"},
    {"restarted", "The printer restarted, the print was stopped", "Port closed",
        "<font color=red><b>Error: </b></font>The printer restarted, the print was stopped"},
};

INSTANTIATE_TEST_SUITE_P(Table, ErrorInView, ::testing::ValuesIn(kErrorCases),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return caseName(info.param.name); });

// A print whose line the printer leaves unanswered, then the answer, as the frame shows them. The link's thread
// is stopped, so the states set here stay as they are.
TEST_F(UsbPrinter, AnUnansweredLineShowsInRedUntilTheAnswer)
{
    printer->mComThread.mStop = true;
    printer->mComThread.wait();
    printer->setComState(tComState::Online);
    printer->setProgram("G28\nG1 X10\n");
    printer->mPlayState = tPlayState::Playing;
    printer->mComThread.mMainPending = 1;
    printer->mComThread.mLastHeardMs = steadyMs() - 11500;
    view->refreshFrame();
    EXPECT_EQ(ui.lState->text(), "<font color=red><b>Error: </b></font>The printer has not answered for 11 s");
    EXPECT_TRUE(showsRed(ui.lState));
    saveScreen(frame, "not_answering");

    printer->mComThread.mMainPending = 0;
    view->refreshFrame();
    EXPECT_EQ(ui.lState->text(), "Online");
    EXPECT_FALSE(showsRed(ui.lState));
    saveScreen(frame, "answered");
}

// A line in flight that the printer leaves unanswered for 40 s (nor does it answer the host's question).
struct SilenceCase
{
    const char* name;
    QByteArray line;
    const char* shown;
};

class LongSilence : public UsbPrinter, public ::testing::WithParamInterface<SilenceCase>
{
};

// A line the printer holds by design (a wait for the user, a pause, a heat-up, homing or probing) is told as a
// wait in the normal colour; any other line left unanswered is a red notice. Either way the host asks the
// printer whether it is there.
TEST_P(LongSilence, TheFrameTellsAWaitFromAFault)
{
    const SilenceCase& c = GetParam();
    ASSERT_TRUE(goOnline());
    sentLines();
    const QByteArray held = c.line;
    emu.setResponder(
        [held](const QByteArray& line) { return line == held || line == "M105" ? QByteArray() : QByteArray("ok\n"); });
    const int before = emu.lineTexts().size();
    printer->sendCmd(QString::fromLatin1(c.line));
    ASSERT_TRUE(emu.waitForLines(before + 1));
    printer->mComThread.mLastHeardMs -= 40000;
    ASSERT_TRUE(emu.waitForLines(before + 2));
    EXPECT_EQ(emu.lineTexts().last(), "M105") << "the host's own question";
    printer->mComThread.mActivity = false; // no blink in this tick
    printer->update();
    EXPECT_EQ(ui.lState->text(), c.shown);
    const bool fault = QString(c.shown).startsWith("<font color=red>");
    EXPECT_EQ(showsRed(ui.lState), fault);
    EXPECT_EQ(view->mLedColor, fault ? "red" : "yellow");
    saveScreen(frame);
}

const SilenceCase kSilenceCases[] = {
    {"wait_for_the_user", "M0 Click to resume", "Waiting for the printer (M0) for 40 s"},
    {"optional_stop", "M1", "Waiting for the printer (M1) for 40 s"},
    {"dwell", "G4 P60000", "Waiting for the printer (G4) for 40 s"},
    {"heat_the_head", "M109 S215", "Waiting for the printer (M109) for 40 s"},
    {"heat_the_bed", "M190 S60", "Waiting for the printer (M190) for 40 s"},
    // As the frame's home button sends it.
    {"home", "G28X0Y0", "Waiting for the printer (G28) for 40 s"},
    {"probe_in_lower_case_with_a_leading_zero", "g029", "Waiting for the printer (G29) for 40 s"},
    // Setting a temperature does not wait for it; nor does a move, nor a command that only begins like M1.
    {"set_head_temperature", "M104 S215", "<font color=red><b>Error: </b></font>The printer has not answered for 40 s"},
    {"move", "G1 X3", "<font color=red><b>Error: </b></font>The printer has not answered for 40 s"},
    {"firmware_info", "M115", "<font color=red><b>Error: </b></font>The printer has not answered for 40 s"},
};

INSTANTIATE_TEST_SUITE_P(Table, LongSilence, ::testing::ValuesIn(kSilenceCases),
    [](const ::testing::TestParamInfo<SilenceCase>& info) { return caseName(info.param.name); });

struct FanCase
{
    int value;
    const char* text;
};
void PrintTo(const FanCase& c, std::ostream* os) { *os << "fan_" << c.value; }

class FanText : public ::testing::TestWithParam<FanCase>
{
};

TEST_P(FanText, Button) { EXPECT_EQ(fanText(GetParam().value), GetParam().text); }

const FanCase kFanCases[] = {
    {0, "OFF"},
    {1, "1%"}, // rounds to 0, shown as the least
    {3, "1%"},
    {128, "50%"},
    {254, "99%"}, // never 100% short of the maximum
    {255, "MAX"},
};

INSTANTIATE_TEST_SUITE_P(Table, FanText, ::testing::ValuesIn(kFanCases),
    [](const ::testing::TestParamInfo<FanCase>& info) { return "fan_" + std::to_string(info.param.value); });

TEST_F(UsbPrinter, FanButtonFollowsTheSentFanCommand)
{
    ASSERT_TRUE(goOnline());
    printer->simProcess("M106 S128\n");
    printer->update();
    EXPECT_EQ(ui.bFan->text(), "50%");
}

TEST_F(UsbPrinter, TimeTextsFollowThePrint)
{
    ASSERT_TRUE(goOnline());
    // An estimate of 0: no time, an empty bar.
    printer->loadGCode("M106\n", "zero.gcode");
    printer->update();
    EXPECT_EQ(printer->maxTime(), 0);
    EXPECT_EQ(ui.lTime->text(), "");
    EXPECT_EQ(ui.pb->maximum(), 1);
    EXPECT_EQ(ui.pb->value(), 0);
    // Part-way through: the time left.
    printer->loadGCode(sampleProgram(), "p.gcode");
    {
        QMutexLocker lock(&printer->mPrgMutex);
        printer->mReadPos = printer->mProgram.constData() + printer->mProgram.size() / 2;
    }
    printer->update();
    const float left = printer->maxTime() - printer->actTime();
    EXPECT_EQ(ui.lTime->text(), "T- " + timeToStr(left));
    EXPECT_EQ(ui.pb->value(), int(std::floor(printer->actTime() * 10)));
    saveScreen(frame, "running");
    // At the end: finished, and a full bar (not a busy one, which would move for as long as it shows).
    {
        QMutexLocker lock(&printer->mPrgMutex);
        printer->mReadPos = printer->mProgram.constData() + printer->mProgram.size();
    }
    printer->update();
    EXPECT_EQ(ui.lTime->text(), "Finished");
    EXPECT_EQ(ui.pb->maximum(), int(std::floor(printer->maxTime() * 10)));
    EXPECT_EQ(ui.pb->value(), ui.pb->maximum());
}

} // namespace

namespace {

TEST_F(UsbPrinter, SetZSendsTheAcceptedHeightAndOpensOnlyOneWindow)
{
    ASSERT_TRUE(goOnline());
    const int before = sentLines().size();
    bool checked = false;
    // The dialog runs modally: it is inspected and answered from inside its own loop.
    QTimer::singleShot(0, [&] {
        auto* setZ = qobject_cast<FrmSetZ*>(findWidget("FrmSetZ"));
        ASSERT_NE(setZ, nullptr);
        EXPECT_EQ(setZ->parentWidget(), ui.bSetZ);
        EXPECT_EQ(setZ->ui->eZ->text(), "11.000 mm");
        EXPECT_TRUE(setZ->ui->eZ->hasFocus());
        // While it exists, the button opens no second one, whether or not a tick has seen it yet.
        view->bSetZ();
        printer->update();
        EXPECT_TRUE(printer->mSetZOpen);
        view->bSetZ();
        setZ->ui->eZ->selectAll();
        QTest::keyClicks(setZ->ui->eZ, "0.2");
        QTest::keyClick(setZ->ui->eZ, Qt::Key_Return);
        checked = true;
    });
    QTest::mouseClick(ui.bSetZ, Qt::LeftButton);
    ASSERT_TRUE(checked);
    EXPECT_EQ(findWidget("FrmSetZ"), nullptr);
    EXPECT_EQ(sentLines().mid(before), QList<QByteArray> {"G1 F1200 Z0.2"});
}

TEST_F(UsbPrinter, SetZClosedWithEscapeSendsNothing)
{
    ASSERT_TRUE(goOnline());
    const int before = sentLines().size();
    QTimer::singleShot(0, [&] {
        if (QWidget* setZ = findWidget("FrmSetZ"))
            QTest::keyClick(setZ, Qt::Key_Escape);
    });
    QTest::mouseClick(ui.bSetZ, Qt::LeftButton);
    EXPECT_EQ(sentLines().size(), before);
}

TEST_F(UsbPrinter, TweakSetsTheSpeedFactorAndShowsItWhenReopened)
{
    ASSERT_TRUE(goOnline());
    const int before = sentLines().size();
    int shown = 0;
    auto answer = [&](int speed) {
        QTimer::singleShot(0, [&, speed] {
            auto* tweak = qobject_cast<FrmTweak*>(findWidget("FrmTweak"));
            ASSERT_NE(tweak, nullptr);
            shown = tweak->ui->eSpeedFactor->value();
            if (speed > 0) {
                tweak->ui->eSpeedFactor->setValue(speed);
                QTest::mouseClick(tweak->ui->bSpeedFactorSet, Qt::LeftButton);
            }
            tweak->reject();
        });
        QTest::mouseClick(ui.bTweak, Qt::LeftButton);
    };
    answer(150);
    EXPECT_EQ(shown, 100);
    answer(0);
    EXPECT_EQ(shown, 150);
    EXPECT_EQ(sentLines().mid(before), QList<QByteArray> {"M220 S150"});
    EXPECT_EQ(printer->mSpeedFactor, 150);
}

TEST_F(UsbPrinter, TerminalButtonTogglesAWindowThatShowsTheTranscript)
{
    ASSERT_TRUE(goOnline());
    sentLines();
    printer->update();
    QTest::mouseClick(ui.bTerminal, Qt::LeftButton);
    auto* term = qobject_cast<FrmTerminal*>(view->mTerminal.data());
    ASSERT_NE(term, nullptr);
    EXPECT_TRUE(term->isVisible());
    EXPECT_EQ(term->parentWidget(), nullptr);
    // Titled after the frame, without its markup.
    EXPECT_EQ(term->windowTitle(), "Terminal: Orvex on " + emu.path());
    // A line typed into the terminal reaches the printer; what was sent and what came back is shown.
    term->ui->eCmd->setText("M115");
    QTest::mouseClick(term->ui->bSend, Qt::LeftButton);
    ASSERT_TRUE(emu.waitForLines(1));
    EXPECT_TRUE(waitFor([&] {
        printer->update();
        return term->ui->mLog->toPlainText().contains("M115") && term->ui->mLog->toPlainText().contains("ok");
    }));
    EXPECT_TRUE(sentLines().contains("M115"));
    saveScreen(*term, "terminal");
    QTest::mouseClick(ui.bTerminal, Qt::LeftButton);
    EXPECT_TRUE(view->mTerminal.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(findWidget("FrmTerminal"), nullptr);
}

TEST_F(UsbPrinter, FanAndTemperatureButtonsOpenOneThermoDialogAtTheirButton)
{
    for (QToolButton* button : {ui.bFan, ui.bThermo}) {
        QWidget* parent = nullptr;
        int opened = 0;
        QTimer::singleShot(50, [&] {
            QWidget* dialog = findWidget("FrmThermo");
            ASSERT_TRUE(dialog);
            parent = dialog->parentWidget();
            // A second press while it is open opens no second one.
            view->bThermo();
            view->bFan();
            for (QWidget* w : QApplication::topLevelWidgets())
                opened += w->objectName() == "FrmThermo" && w->isVisible();
            saveScreen(*dialog, button->objectName());
            static_cast<QDialog*>(dialog)->reject();
        });
        button->setEnabled(true);
        button->click();
        EXPECT_EQ(parent, button);
        EXPECT_EQ(opened, 1);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(findWidget("FrmThermo"), nullptr);
}

} // namespace
