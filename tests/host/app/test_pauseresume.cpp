// A paused print resumed from the USB printer's frame, over the pty printer: whatever the user does during the
// pause (a home, a new height, the motors or the heaters switched off), Play never drives the nozzle through the
// print, never prints off the print's place and never prints cold.
#include "common/gcodesim.h"
#include "common/guihelpers.h"
#include "host/app/FrmThermo.h"
#include "host/app/FrmTweak.h"
#include "host/comm/gcodeline.h"
#include "tests/host/app/screens.h"
#include "tests/host/app/usbprinterfixture.h"
#include "tests/host/comm/testprinter.h"
#include "tests/testutil.h"
#include "ui_FrmSetZ.h"
#include "ui_FrmThermo.h"

#include <QMessageBox>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

constexpr float kPrintTop = 5; // the held Z of every print here
constexpr float kLift = 10; // the park's lift

class Resume : public HeldUsbPrinter
{
protected:
    // Heats, homes when asked, rises to the print's top and prints along a line there.
    static QByteArray program(bool homes)
    {
        QByteArray text = "M140 S60\nM104 S210\n";
        if (homes)
            text += "G28\n";
        text += "M190 S60\nM109 S210\nG1 Z" + QByteArray::number(kPrintTop) + " F600\n";
        for (int i = 1; i <= 20; ++i)
            text += move(i) + "\n";
        return text;
    }
    static QByteArray move(int i)
    {
        return "G1 X" + QByteArray::number(30 + i) + ".5 Y21.5 E" + QByteArray::number(i) + " F1200";
    }

    // Plays until the printer holds move(n), then pauses there; the lines the pause sent.
    QList<QByteArray> pauseAt(int n)
    {
        hold(move(n));
        QTest::mouseClick(ui.bPlayPause, Qt::LeftButton);
        if (!waitForSent(move(n)))
            return {"move not sent"};
        const int from = emu.lineTexts().size();
        QTest::mouseClick(ui.bPlayPause, Qt::LeftButton);
        const QList<QByteArray> parked = release(from);
        printer->update(); // the paused frame: the idle buttons enabled
        return parked;
    }
    // Play; the lines sent up to and with the program's move(n), which the printer holds. Empty when the
    // program did not go on.
    QList<QByteArray> playUntil(int n)
    {
        hold(move(n));
        const int from = sentLines().size();
        QTest::mouseClick(ui.bPlayPause, Qt::LeftButton);
        if (!waitFor([&] { return emu.lineTexts().mid(from).contains(move(n)); }, 3000))
            return {};
        return emu.lineTexts().mid(from);
    }
    // Play, when it goes nowhere: what was sent after it, the host's questions left out.
    QList<QByteArray> playRefused()
    {
        const int from = sentLines().size();
        QTest::mouseClick(ui.bPlayPause, Qt::LeftButton);
        emu.waitQuiet(150);
        return withoutQuestions(sentLines().mid(from));
    }
    // The host's own status and identity questions, sent between anything else.
    static QList<QByteArray> withoutQuestions(const QList<QByteArray>& lines)
    {
        static const QRegularExpression question("^M(105|100[0-9])$");
        QList<QByteArray> out;
        for (const QByteArray& line : lines)
            if (!question.match(QString::fromLatin1(line)).hasMatch())
                out << line;
        return out;
    }

public:
    // The user's actions during a pause, as the tables name them.

    // The set-Z dialog, answered with the height.
    void setZ(const QString& height)
    {
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<FrmSetZ*>(findWidget("FrmSetZ"));
            ASSERT_NE(dialog, nullptr);
            dialog->ui->eZ->selectAll();
            QTest::keyClicks(dialog->ui->eZ, height);
            QTest::keyClick(dialog->ui->eZ, Qt::Key_Return);
        });
        QTest::mouseClick(ui.bSetZ, Qt::LeftButton);
    }
    // The temperatures dialog from its frame button, acted on and closed.
    void thermo(const std::function<void(Ui_FrmThermo&)>& act)
    {
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<FrmThermo*>(findWidget("FrmThermo"));
            ASSERT_NE(dialog, nullptr);
            act(*dialog->ui);
            dialog->accept();
        });
        QTest::mouseClick(ui.bThermo, Qt::LeftButton);
    }
    void homeXY()
    {
        const int from = emu.lineTexts().size();
        QTest::mouseClick(ui.bHomeXY, Qt::LeftButton);
        waitFor([&] { return emu.lineTexts().mid(from).contains("G28X0Y0"); });
        printer->update();
    }
    void homeZ()
    {
        const int from = emu.lineTexts().size();
        QTest::mouseClick(ui.bHomeZ, Qt::LeftButton);
        waitFor([&] { return emu.lineTexts().mid(from).contains("G28Z0"); });
        printer->update();
    }
    void motorsOff()
    {
        QTest::mouseClick(ui.bMotorOff, Qt::LeftButton);
        waitForSent("M18");
        printer->update();
    }
};

// The moves in X or Y among every line the printer received from `from` on, each with the height it ran at, as
// a simulator that follows every line received sees them.
struct Travel
{
    QByteArray line;
    float z;
};
QList<Travel> travels(const QList<QByteArray>& lines, int from)
{
    static const QRegularExpression xyMove("^G0*[0-3](?![0-9])[^;]*[XY]");
    GCodeSim sim;
    QList<Travel> out;
    for (int i = 0; i < lines.size(); ++i) {
        sim.processGCodeStr(lines[i] + '\n');
        if (i >= from && xyMove.match(QString::fromLatin1(lines[i])).hasMatch())
            out << Travel {lines[i], sim.state.z};
    }
    return out;
}

// Where every line received leaves the head and the heaters' targets.
GCodeSim replay(const QList<QByteArray>& lines)
{
    GCodeSim sim;
    for (const QByteArray& line : lines)
        sim.processGCodeStr(line + '\n');
    return sim;
}

// ---- The return rises clear before it crosses ----

struct PauseAction
{
    const char* name;
    std::function<void(Resume&)> act;
    float headAfter; // where the action leaves the head
};
void PrintTo(const PauseAction& c, std::ostream* os) { *os << c.name; }

class ReturnAfter : public Resume, public ::testing::WithParamInterface<PauseAction>
{
};

TEST_P(ReturnAfter, TheHeadRisesClearThenCrossesThenComesDown)
{
    const PauseAction& c = GetParam();
    printer->loadGCode(program(true), "p.gcode");
    ASSERT_TRUE(goOnline());
    const QList<QByteArray> parked = pauseAt(3);
    EXPECT_EQ(headMoves(parked), QList<QByteArray>({"G91", "G0 Z10 F600", "G0 X0 Y100 F9000"}));
    c.act(*this);
    const float head = replay(sentLines()).state.z;
    EXPECT_FLOAT_EQ(head, c.headAfter);
    saveScreen(frame, "paused");

    const int from = emu.lineTexts().size();
    const QList<QByteArray> resumed = playUntil(4);
    ASSERT_FALSE(resumed.isEmpty()) << "the print goes on";
    const QList<Travel> crossing = travels(emu.lineTexts().mid(0, from + resumed.size() - 1), from);
    ASSERT_FALSE(crossing.isEmpty()) << "the head returns to the print";
    const float clear = std::max(kPrintTop + kLift, head);
    for (const Travel& t : crossing)
        EXPECT_GE(t.z, clear) << t.line.constData() << " crosses at Z " << t.z;
    const GCodeSim back = replay(emu.lineTexts().mid(0, from + resumed.size() - 1));
    EXPECT_FLOAT_EQ(back.state.x, 33.5f);
    EXPECT_FLOAT_EQ(back.state.y, 21.5f);
    EXPECT_FLOAT_EQ(back.state.z, kPrintTop) << "down to the print before it goes on";
    release(0);
    saveScreen(frame, "resumed");
}

const PauseAction kPauseActions[] = {
    {"nothing", [](Resume&) {}, kPrintTop + kLift},
    // "Home vertical Z axis", answered Yes: the head stands on the bed beside the print.
    {"home_z", [](Resume& t) { t.homeZ(); }, 0},
    {"set_z_2", [](Resume& t) { t.setZ("2"); }, 2},
    // Higher than the park: the return never goes below where the head is.
    {"set_z_40", [](Resume& t) { t.setZ("40"); }, 40},
    // Homed in X and Y, then Z: the head at the origin on the bed.
    {"home_xy_then_z",
        [](Resume& t) {
            t.homeXY();
            t.homeZ();
        },
        0},
};

INSTANTIATE_TEST_SUITE_P(Table, ReturnAfter, ::testing::ValuesIn(kPauseActions),
    [](const ::testing::TestParamInfo<PauseAction>& info) { return caseName(info.param.name); });

// ---- Motors switched off during a pause ----

TEST_F(Resume, MotorsOffThenPlayAsksForAHomeThenReturnsClear)
{
    printer->loadGCode(program(true), "p.gcode");
    ASSERT_TRUE(goOnline());
    pauseAt(3);
    motorsOff();
    EXPECT_EQ(drawn().toStdString(), "Paused, not homed: home XY, then Z");
    EXPECT_TRUE(ui.lState->toolTip().contains("the motors were switched off")) << ui.lState->toolTip().toStdString();
    saveScreen(frame, "motors_off");

    asked.clear();
    EXPECT_EQ(playRefused(), QList<QByteArray>()) << "no return and no program line before a home";
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains("Home it first")) << asked[0].toStdString();
    EXPECT_EQ(printer->playState(), tPlayState::Stopped);

    homeXY();
    EXPECT_EQ(drawn().toStdString(), "Paused, not homed: home Z");
    EXPECT_TRUE(playRefused().isEmpty()) << "Z is not homed yet";
    homeZ();
    EXPECT_EQ(drawn().toStdString(), "Online, paused");
    saveScreen(frame, "homed");

    const int from = emu.lineTexts().size();
    const QList<QByteArray> resumed = playUntil(4);
    ASSERT_FALSE(resumed.isEmpty()) << "homed again, the print goes on";
    for (const Travel& t : travels(emu.lineTexts().mid(0, from + resumed.size() - 1), from))
        EXPECT_GE(t.z, kPrintTop + kLift) << t.line.constData() << " crosses at Z " << t.z;
    const GCodeSim back = replay(emu.lineTexts().mid(0, from + resumed.size() - 1));
    EXPECT_FLOAT_EQ(back.state.x, 33.5f);
    EXPECT_FLOAT_EQ(back.state.z, kPrintTop);
}

TEST_F(Resume, MotorsOffDuringAPrintThatNeverHomedRefusesPlayEvenAfterAHome)
{
    printer->loadGCode(program(false), "p.gcode");
    ASSERT_TRUE(goOnline());
    pauseAt(3);
    motorsOff();
    EXPECT_EQ(drawn().toStdString(), "Paused, place lost: stop, then play again");
    asked.clear();
    EXPECT_EQ(playRefused(), QList<QByteArray>());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains("cannot go on where it stopped")) << asked[0].toStdString();
    homeXY();
    homeZ();
    EXPECT_EQ(drawn().toStdString(), "Paused, place lost: stop, then play again");
    EXPECT_EQ(headMoves(playRefused()), QList<QByteArray>()) << "a home does not give back a place never homed";
    EXPECT_EQ(printer->playState(), tPlayState::Stopped);
    saveScreen(frame);
}

// ---- Heaters lowered during a pause ----

struct HeatCase
{
    const char* name;
    std::function<void(Ui_FrmThermo&)> act;
    QList<QByteArray> waits; // what Play waits for before the return
};
void PrintTo(const HeatCase& c, std::ostream* os) { *os << c.name; }

class HeatersAfterPause : public Resume, public ::testing::WithParamInterface<HeatCase>
{
};

TEST_P(HeatersAfterPause, PlayHeatsAgainAndWaitsBeforeTheReturn)
{
    const HeatCase& c = GetParam();
    printer->loadGCode(program(true), "p.gcode");
    ASSERT_TRUE(goOnline());
    pauseAt(3);
    thermo(c.act);
    sentLines();

    // The printer holds the last wait a while: the frame says why nothing moves.
    const QByteArray lastWait = c.waits.last();
    emu.setResponder([&](const QByteArray& l) { return l == lastWait ? QByteArray() : QByteArray("ok\n"); });
    const int from = emu.lineTexts().size();
    QTest::mouseClick(ui.bPlayPause, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return emu.lineTexts().mid(from).contains(lastWait); }));
    printer->update();
    EXPECT_EQ(drawn().toStdString(), "Heating again before the print goes on");
    EXPECT_EQ(headMoves(emu.lineTexts().mid(from)), QList<QByteArray>()) << "nothing moves before the heat";
    saveScreen(frame, "heating");

    hold(move(4));
    emu.send("ok\n");
    ASSERT_TRUE(waitForSent(move(4)));
    const QList<QByteArray> all = emu.lineTexts();
    const QList<QByteArray> resumed = all.mid(from);
    const GCodeSim atFirstMove = replay(all);
    EXPECT_FLOAT_EQ(atFirstMove.headTemp, 210) << "the head's target when the print goes on";
    EXPECT_FLOAT_EQ(atFirstMove.bedTemp, 60) << "the bed's target when the print goes on";
    const int firstMove = int(std::find_if(resumed.begin(), resumed.end(), [](const QByteArray& l) {
        return l.startsWith("G0") || l.startsWith("G1 X");
    }) - resumed.begin());
    for (const QByteArray& wait : c.waits) {
        const int at = resumed.indexOf(wait);
        EXPECT_GE(at, 0) << wait.constData() << " is sent";
        EXPECT_LT(at, firstMove) << wait.constData() << " comes before the return";
    }
    printer->update();
    EXPECT_NE(drawn().toStdString(), "Heating again before the print goes on");
    release(0);
}

void setSpin(QSpinBox* box, int v, QPushButton* button)
{
    box->setValue(v);
    button->click();
}

const HeatCase kHeatCases[] = {
    // "Off" for head and bed: both are heated again, the bed first.
    {"head_and_bed_off",
        [](Ui_FrmThermo& u) {
            u.bHeadOff->click();
            u.bBedOff->click();
        },
        {"M190 S60", "M109 S210"}},
    // The head lowered, the bed left: only the head is waited for.
    {"head_lowered", [](Ui_FrmThermo& u) { setSpin(u.eHead, 150, u.bHeadSet); }, {"M109 S210"}},
    {"bed_off", [](Ui_FrmThermo& u) { u.bBedOff->click(); }, {"M190 S60"}},
};

INSTANTIATE_TEST_SUITE_P(Table, HeatersAfterPause, ::testing::ValuesIn(kHeatCases),
    [](const ::testing::TestParamInfo<HeatCase>& info) { return caseName(info.param.name); });

TEST_F(Resume, HeatersLeftAsTheyWereAreNotWaitedFor)
{
    printer->loadGCode(program(true), "p.gcode");
    ASSERT_TRUE(goOnline());
    pauseAt(3);
    // Raised above the print's target: not lowered, so nothing to wait for.
    thermo([](Ui_FrmThermo& u) { setSpin(u.eHead, 230, u.bHeadSet); });
    const QList<QByteArray> resumed = playUntil(4);
    ASSERT_FALSE(resumed.isEmpty());
    for (const QByteArray& line : resumed)
        EXPECT_FALSE(line.startsWith("M109") || line.startsWith("M190") || line.startsWith("M104")) << line.constData();
    release(0);
}

// ---- A printer restarted and not homed since: homing one axis loses the print's place ----

class Restarted : public Resume
{
protected:
    // A program without a home played on a printer that restarted as its port opened, paused at move(3).
    void pausedAfterRestart()
    {
        ASSERT_NO_FATAL_FAILURE(restartThenPlay(program(false), move(3)));
        const int from = emu.lineTexts().size();
        QTest::mouseClick(ui.bPlayPause, Qt::LeftButton);
        // Only a relative move up reaches a printer that counts from where it restarted.
        EXPECT_EQ(headMoves(release(from)), QList<QByteArray>({"G91", "G0 Z10 F600"}));
        printer->update();
    }
};

struct HomeOne
{
    const char* name;
    std::function<void(Resume&)> home;
    const char* left; // the brief once it is done
};
void PrintTo(const HomeOne& c, std::ostream* os) { *os << c.name; }

class HomedOneAxis : public Restarted, public ::testing::WithParamInterface<HomeOne>
{
};

TEST_P(HomedOneAxis, PlayIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(pausedAfterRestart());
    EXPECT_EQ(drawn().toStdString(), "Paused, not parked: home XY, then Z");
    // The head no longer rests on the part, and the advice raises it clear before X and Y home.
    EXPECT_TRUE(ui.lState->toolTip().contains("lifted 10 mm")) << ui.lState->toolTip().toStdString();
    EXPECT_TRUE(ui.lState->toolTip().contains("make sure that the head stands clear of the print (raise it with"))
        << ui.lState->toolTip().toStdString();
    GetParam().home(*this);
    EXPECT_EQ(drawn().toStdString(), GetParam().left);
    saveScreen(frame, "homed_one");
    asked.clear();
    const QList<QByteArray> after = playRefused();
    EXPECT_EQ(headMoves(after), QList<QByteArray>());
    EXPECT_FALSE(after.contains(move(4))) << "the print does not go on from the wrong place";
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains("cannot go on where it stopped")) << asked[0].toStdString();
    EXPECT_EQ(printer->playState(), tPlayState::Stopped);
}

const HomeOne kHomeOne[] = {
    {"home_xy", [](Resume& t) { t.homeXY(); }, "Paused, not parked: home Z"},
    {"home_z", [](Resume& t) { t.homeZ(); }, "Paused, not parked: home XY"},
};

INSTANTIATE_TEST_SUITE_P(Table, HomedOneAxis, ::testing::ValuesIn(kHomeOne),
    [](const ::testing::TestParamInfo<HomeOne>& info) { return caseName(info.param.name); });

TEST_F(Restarted, SetZOnlyRaisesAndPlayComesBackDownByAsMuch)
{
    ASSERT_NO_FATAL_FAILURE(pausedAfterRestart());
    // Below the head: no absolute Z reaches the printer; a box says why.
    int from = emu.lineTexts().size();
    asked.clear();
    setZ("2");
    emu.waitQuiet(100);
    EXPECT_EQ(headMoves(sentLines().mid(from)), QList<QByteArray>());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].contains("can only be raised")) << asked[0].toStdString();
    // Above it: a relative move up by the difference.
    from = emu.lineTexts().size();
    setZ("30");
    EXPECT_EQ(headMoves(sentLines().mid(from)), QList<QByteArray>({"G91", "G0 Z15 F600"}));

    // Play without a home: straight down by all it rose, relative, and the print goes on.
    const QList<QByteArray> resumed = playUntil(4);
    EXPECT_EQ(withoutQuestions(resumed),
        QList<QByteArray>({"G91", "G0 Z-25 F600", "G90", "G1 F1200", "G92 E3", "M82", move(4)}));
    release(0);
}

// ---- Play over a printer that restarted during the print ----

// How the user answers the question Play asks, and what happens before it.
struct StartOverCase
{
    const char* name;
    bool homes; // the program homes before its first move
    bool homedByHand; // "Home horizontal X, Y axes", then "Home vertical Z axis" before Play
    QMessageBox::StandardButton answer;
    bool adviceToHome; // Play is refused: the program would print from where the head stands
};
void PrintTo(const StartOverCase& c, std::ostream* os) { *os << c.name; }

// The boxes answered as each case says, their texts kept.
class Answered : public Restarted
{
protected:
    // Plays until the printer holds move(3), where it restarts; the printer answers every line from then on.
    void restartAtMove3(bool homes)
    {
        ASSERT_NO_FATAL_FAILURE(restartAt(program(homes), move(3)));
        emu.setResponder({});
    }
    // Answers the next boxes with `answer` (OK where the box has no such button), keeping their texts and whether
    // Cancel was their default.
    void answerWith(QMessageBox::StandardButton answer)
    {
        setMessageBoxRunner([this, answer](QMessageBox& box) {
            asked << box.text();
            cancelDefault << (box.button(QMessageBox::Cancel)
                && box.defaultButton() == box.button(QMessageBox::Cancel));
            return box.button(answer) ? box.button(answer) : box.button(QMessageBox::Ok);
        });
    }
    QList<bool> cancelDefault;
};

class StartOver : public Answered, public ::testing::WithParamInterface<StartOverCase>
{
};

TEST_P(StartOver, PlayAsksFirstAndStartsAgainOnlyWhenTold)
{
    const StartOverCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(restartAtMove3(c.homes));
    saveScreen(frame, "restarted");
    if (c.homedByHand) {
        homeXY();
        homeZ();
    }
    answerWith(c.answer);
    asked.clear();
    const int from = sentLines().size();
    QTest::mouseClick(ui.bPlayPause, Qt::LeftButton);
    EXPECT_EQ(asked.size(), 1) << "Play asks before it starts the program over";
    const std::string question = asked.value(0).toStdString();
    EXPECT_EQ(question.find("does not home the printer") != std::string::npos, c.adviceToHome) << question;
    if (c.adviceToHome) {
        // Refused, whatever the answer: the program would print from wherever the head stands. As the pause's
        // advice: raise the head clear, home XY, then Z.
        EXPECT_NE(question.find("raise it with \"Z axis position\""), std::string::npos) << question;
        EXPECT_NE(question.find("\"Home horizontal X, Y axes\", then \"Home vertical Z axis\""), std::string::npos)
            << question;
        emu.waitQuiet(150);
        EXPECT_EQ(withoutQuestions(sentLines().mid(from)), QList<QByteArray>()) << "nothing moves, nothing starts";
        EXPECT_EQ(printer->playState(), tPlayState::Stopped);
        printer->update();
        saveScreen(frame, "refused");
        return;
    }
    EXPECT_TRUE(cancelDefault.value(0)) << "Enter does not start over a failed print";
    EXPECT_NE(question.find("cannot go on where it stopped"), std::string::npos) << question;
    EXPECT_NE(question.find("from its first line"), std::string::npos) << question;
    EXPECT_NE(question.find("Take the failed print off the bed"), std::string::npos) << question;
    if (c.answer == QMessageBox::Cancel) {
        emu.waitQuiet(150);
        EXPECT_EQ(withoutQuestions(sentLines().mid(from)), QList<QByteArray>()) << "nothing moves, nothing starts";
        EXPECT_EQ(printer->playState(), tPlayState::Stopped);
        printer->update();
        saveScreen(frame, "cancelled");
        return;
    }
    ASSERT_TRUE(waitFor([&] { return emu.lineTexts().mid(from).contains(move(20)); }, 20000));
    const QList<QByteArray> sent = withoutQuestions(sentLines().mid(from));
    // The relative lift first, then the program from its first line.
    const QList<QByteArray> head = sent.mid(0, 5);
    EXPECT_EQ(head, QList<QByteArray>({"M110", "G91", "G0 Z10 F600", "G90", "M140 S60"}));
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(sent.count(move(i)), 1) << move(i).constData();
    printer->update();
    saveScreen(frame, "started_over");

    // Started over once: the next Play asks nothing more.
    asked.clear();
    QTest::mouseClick(ui.bStop, Qt::LeftButton);
    sentLines();
    QTest::mouseClick(ui.bPlayPause, Qt::LeftButton);
    EXPECT_TRUE(asked.isEmpty()) << asked.join(" / ").toStdString();
    sentLines();
}

const StartOverCase kStartOverCases[] = {
    // The start block homes: the failed print stays on the bed, and the home would cross it at its height.
    {"homes_cancel", true, false, QMessageBox::Cancel, false},
    {"homes_start", true, false, QMessageBox::Yes, false},
    // No home before its first move, the printer not homed since: it would print from where the head stands, so
    // Play is refused with the way to home, whatever the user answers.
    {"no_home_refused", false, false, QMessageBox::Yes, true},
    // Homed by hand first, as the question advises: only the failed print is left to clear.
    {"no_home_homed_by_hand_start", false, true, QMessageBox::Yes, false},
};

INSTANTIATE_TEST_SUITE_P(Table, StartOver, ::testing::ValuesIn(kStartOverCases),
    [](const ::testing::TestParamInfo<StartOverCase>& info) { return caseName(info.param.name); });

// "Home vertical Z axis" with the head still over the failed print: the question says so and asks for XY first.
TEST_F(Answered, HomeZOverTheFailedPrintSaysToHomeXYFirst)
{
    ASSERT_NO_FATAL_FAILURE(restartAtMove3(false));
    answerWith(QMessageBox::Cancel);
    asked.clear();
    int from = sentLines().size();
    QTest::mouseClick(ui.bHomeZ, Qt::LeftButton);
    emu.waitQuiet(150);
    EXPECT_FALSE(sentLines().mid(from).contains("G28Z0")) << "Cancel homes nothing";
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(cancelDefault.value(0));
    EXPECT_TRUE(asked[0].contains("the head stands over the print")) << asked[0].toStdString();
    EXPECT_TRUE(asked[0].contains("Home X and Y first")) << asked[0].toStdString();
    saveScreen(frame);

    // X and Y homed (the head raised first, as their home asks): Z homes beside the print, without that warning.
    answerWith(QMessageBox::Yes);
    homeXY();
    asked.clear();
    from = sentLines().size();
    QTest::mouseClick(ui.bHomeZ, Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return emu.lineTexts().mid(from).contains("G28Z0"); }, 20000));
    for (const QString& text : qAsConst(asked))
        EXPECT_FALSE(text.contains("over the print")) << text.toStdString();
}

// ---- Reconnect during a print ----

struct ReconnectCase
{
    const char* name;
    bool pausedFirst; // Pause pressed while the printer holds move(3), before Reconnect
    QMessageBox::StandardButton answer;
};
void PrintTo(const ReconnectCase& c, std::ostream* os) { *os << c.name; }

class ReconnectAnswered : public Answered, public ::testing::WithParamInterface<ReconnectCase>
{
};

TEST_P(ReconnectAnswered, EveryProgramLineReachesThePrinterOnce)
{
    const ReconnectCase& c = GetParam();
    printer->loadGCode(program(true), "p.gcode");
    ASSERT_TRUE(goOnline());
    // The printer has move(3) and has not answered it when the user reconnects.
    hold(move(3));
    QTest::mouseClick(ui.bPlayPause, Qt::LeftButton);
    ASSERT_TRUE(waitForSent(move(3)));
    if (c.pausedFirst)
        QTest::mouseClick(ui.bPlayPause, Qt::LeftButton);
    const int opens = printer->mComThread.mOpenCount;
    answerWith(c.answer);
    asked.clear();
    QTest::mouseClick(ui.bReconnect, Qt::LeftButton);
    EXPECT_EQ(asked.size(), 1) << "Reconnect asks during a print";
    EXPECT_TRUE(cancelDefault.value(0));
    EXPECT_TRUE(asked.value(0).contains(c.pausedFirst ? "keeps it paused" : "pauses it"))
        << asked.value(0).toStdString();
    emu.setResponder({});
    if (c.answer == QMessageBox::Cancel) {
        emu.send("ok\n"); // the answer to move(3), late
        ASSERT_TRUE(waitFor([&] { return emu.lineTexts().contains(move(c.pausedFirst ? 3 : 20)); }, 20000));
        EXPECT_EQ(printer->mComThread.mOpenCount, opens) << "the port stays as it was";
    } else {
        ASSERT_TRUE(waitFor([&] { return printer->mComThread.mOpenCount > opens && printer->online(); }, 20000));
        ASSERT_TRUE(waitFor(
            [&] {
                printer->update();
                return printer->paused();
            },
            20000))
            << "the print is held once the port is open again";
        sentLines();
        printer->update();
        EXPECT_EQ(drawn().toStdString(), "Online, paused");
        saveScreen(frame, "reconnected");
    }
    if (printer->paused()) {
        const int from = emu.lineTexts().size();
        QTest::mouseClick(ui.bPlayPause, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return emu.lineTexts().contains(move(20)); }, 20000)) << "Play goes on";
        // Through the pause's return: over the print clear of it, and down to where it stopped.
        const QList<QByteArray> all = sentLines();
        for (const Travel& t : travels(all.mid(0, all.indexOf(move(4))), from))
            EXPECT_GE(t.z, kPrintTop + kLift) << t.line.constData() << " crosses at Z " << t.z;
        const GCodeSim back = replay(all.mid(0, all.indexOf(move(4))));
        EXPECT_FLOAT_EQ(back.state.x, 33.5f);
        EXPECT_FLOAT_EQ(back.state.z, kPrintTop);
    }
    const QList<QByteArray> all = sentLines();
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(all.count(move(i)), 1) << move(i).constData();
    EXPECT_LT(all.indexOf(move(3)), all.indexOf(move(4)));
    printer->update();
    saveScreen(frame, "done");
}

const ReconnectCase kReconnectCases[] = {
    // Playing: the print pauses, and the line the printer has is not sent again.
    {"playing_reconnect", false, QMessageBox::Yes},
    // Cancel: nothing reopens, the print goes on.
    {"playing_cancel", false, QMessageBox::Cancel},
    // Paused while the printer still has its last line: still not sent again after the reopen.
    {"paused_reconnect", true, QMessageBox::Yes},
};

INSTANTIATE_TEST_SUITE_P(Table, ReconnectAnswered, ::testing::ValuesIn(kReconnectCases),
    [](const ::testing::TestParamInfo<ReconnectCase>& info) { return caseName(info.param.name); });

// ---- The extruder's mode after the return ----

// An "M83" typed during the pause of a print in absolute E: the return states M82 itself, whatever G90 does.
TEST_F(Resume, TheReturnStatesTheHeldExtruderMode)
{
    printer->loadGCode(program(true), "p.gcode");
    ASSERT_TRUE(goOnline());
    pauseAt(3);
    printer->sendCmd("M83");
    ASSERT_TRUE(waitForSent("M83"));
    const QList<QByteArray> resumed = withoutQuestions(playUntil(4));
    ASSERT_FALSE(resumed.isEmpty());
    const int at = resumed.indexOf("M82");
    EXPECT_GE(at, 0) << "the held mode is stated";
    EXPECT_LT(at, resumed.indexOf(move(4)));
    EXPECT_EQ(resumed.mid(at + 1), QList<QByteArray>({move(4)}));
    release(0);
}

// Paused before the program's first feed: the return states none ("G1 F0" would stall or be refused).
TEST_F(Resume, TheReturnSendsNoFeedBeforeTheProgramsFirst)
{
    printer->loadGCode(program(true), "p.gcode");
    ASSERT_TRUE(goOnline());
    hold("M104 S210");
    QTest::mouseClick(ui.bPlayPause, Qt::LeftButton);
    ASSERT_TRUE(waitForSent("M104 S210"));
    QTest::mouseClick(ui.bPlayPause, Qt::LeftButton);
    release(0);
    printer->update();
    ASSERT_TRUE(printer->paused());
    const QList<QByteArray> resumed = playUntil(1);
    ASSERT_TRUE(resumed.contains("G92 E0")) << "the return went out";
    EXPECT_FALSE(resumed.contains("G1 F0"));
    release(0);
}

// ---- A printer that restarted, idle or printing, is moved only once homed, or by the relative lift ----

// Every line the printer received after its restart, read as that printer takes them: until X, Y and Z have each
// been homed, the one move it may take is the relative lift, and X and Y home only with the head raised by the lift
// since it last stood where the restart (or a home of Z) left it. The faults found, one a line.
QStringList unhomedMoves(const QList<QByteArray>& lines)
{
    QStringList faults;
    int unhomed = kHomeAll;
    bool relative = false;
    float lifted = 0;
    for (const QByteArray& line : lines) {
        const QByteArray word = commandWord(line);
        if (word == "G91") {
            relative = true;
        } else if (word == "G90") {
            relative = false;
        } else if (const int axes = homedAxes(line)) {
            if ((axes & (kHomeX | kHomeY)) && (unhomed & (kHomeX | kHomeY)) && lifted < kLift)
                faults << "X, Y homed at the height the head stood: " + QString::fromLatin1(line);
            if (axes & kHomeZ)
                lifted = 0;
            unhomed &= ~axes;
        } else if (unhomed != 0 && isMoveCommand(line)) {
            const LineWords w(line);
            if (relative && !w.has('X') && !w.has('Y') && w.has('Z') && w.value('Z') > 0)
                lifted += w.value('Z');
            else if (w.has('X') || w.has('Y') || w.has('Z'))
                faults << "moved before a home or the lift: " + QString::fromLatin1(line);
        }
    }
    return faults;
}

class RestartTable;

// What the user does around a printer's restart, and what each step must bring.
struct RestartRow
{
    const char* name;
    bool homes; // the program homes before its first move
    std::function<void(RestartTable&)> act;
};
void PrintTo(const RestartRow& c, std::ostream* os) { *os << c.name; }

class RestartTable : public Answered, public ::testing::WithParamInterface<RestartRow>
{
public:
    using Answered::answerWith;
    using Answered::asked;
    using Answered::cancelDefault;
    using Answered::drawn;
    using Answered::emu;
    using Answered::goOnline;
    using Answered::move;
    using Answered::pauseAt;
    using Answered::printer;
    using Answered::program;
    using Answered::sentLines;
    using Answered::tip;
    using Answered::ui;

    // Plays the whole program; the printer then restarts, idle, with the head over the finished part.
    void finishedThenRestart()
    {
        emu.setResponder({});
        printer->loadGCode(program(GetParam().homes), "p.gcode");
        ASSERT_TRUE(goOnline());
        QTest::mouseClick(ui.bPlayPause, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] {
            printer->update();
            return emu.lineTexts().contains(move(20)) && printer->playState() == tPlayState::Stopped;
        }, 20000));
        printer->update();
        ASSERT_EQ(drawn().toStdString(), "Online");
        restart();
    }
    // The printer restarts while it holds move(3) of the print.
    void printingThenRestart()
    {
        ASSERT_NO_FATAL_FAILURE(restartAtMove3(GetParam().homes));
        restartedAt = sentLines().size();
    }
    void restart()
    {
        restartedAt = sentLines().size();
        emu.send("start\n");
        ASSERT_TRUE(waitFor([&] { return printer->mComThread.homeLost(); }));
        printer->update();
    }
    // Play; whether the program then ran to its end.
    bool play()
    {
        asked.clear();
        cancelDefault.clear();
        const int from = sentLines().size();
        QTest::mouseClick(ui.bPlayPause, Qt::LeftButton);
        const bool ran = waitFor([&] { return emu.lineTexts().mid(from).contains(move(20)); }, 3000);
        printer->update();
        return ran;
    }

    int restartedAt = -1; // the printer's record at the restart
};

TEST_P(RestartTable, NothingMovesTheRestartedPrinterBeforeAHomeOrTheLift)
{
    answerWith(QMessageBox::Yes);
    ASSERT_NO_FATAL_FAILURE(GetParam().act(*this));
    emu.waitQuiet(100);
    printer->update();
    saveScreen(frame, GetParam().name);
    if (restartedAt < 0)
        return;
    const QList<QByteArray> after = sentLines().mid(restartedAt);
    const QStringList faults = unhomedMoves(after);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString() << "\nin: "
                                  << QString::fromLatin1(after.join(" | ")).toStdString();
}

const RestartRow kRestartRows[] = {
    // Idle after "Finished": the restart is shown, and Play of a program that never homes is refused with the way
    // to home; done as it says, the program plays.
    {"finished_no_home_play", false,
        [](RestartTable& t) {
            ASSERT_NO_FATAL_FAILURE(t.finishedThenRestart());
            EXPECT_TRUE(t.drawn().contains("restarted")) << t.drawn().toStdString();
            EXPECT_FALSE(t.play()) << "refused";
            EXPECT_EQ(t.printer->playState(), tPlayState::Stopped);
            EXPECT_EQ(t.asked.size(), 1);
            const std::string text = t.asked.value(0).toStdString();
            EXPECT_NE(text.find("does not home"), std::string::npos) << text;
            EXPECT_NE(text.find("\"Home horizontal X, Y axes\", then \"Home vertical Z axis\""), std::string::npos)
                << text;
            t.homeXY();
            t.homeZ();
            EXPECT_FALSE(t.drawn().contains("restarted")) << t.drawn().toStdString();
            EXPECT_TRUE(t.play()) << "homed as advised: the program plays";
        }},
    // The same with a program that homes first: Play asks, Cancel the default, and starts after the lift.
    {"finished_homes_play", true,
        [](RestartTable& t) {
            ASSERT_NO_FATAL_FAILURE(t.finishedThenRestart());
            EXPECT_TRUE(t.drawn().contains("restarted")) << t.drawn().toStdString();
            EXPECT_TRUE(t.play());
            EXPECT_EQ(t.asked.size(), 1);
            EXPECT_TRUE(t.cancelDefault.value(0));
            EXPECT_TRUE(t.asked.value(0).contains("bed")) << t.asked.value(0).toStdString();
            EXPECT_FALSE(t.drawn().contains("restarted")) << "homed by the program: " << t.drawn().toStdString();
        }},
    // Restart during a print of a program that never homes; Yes to whatever Play asks, Stop, Play: the printer is
    // still not homed, and neither Play prints from where the head stands.
    {"printing_no_home_yes_stop_play", false,
        [](RestartTable& t) {
            ASSERT_NO_FATAL_FAILURE(t.printingThenRestart());
            EXPECT_FALSE(t.play());
            QTest::mouseClick(t.ui.bStop, Qt::LeftButton);
            EXPECT_FALSE(t.play());
            EXPECT_EQ(t.printer->playState(), tPlayState::Stopped);
            EXPECT_TRUE(t.drawn().contains("restarted")) << t.drawn().toStdString();
        }},
    // The same with a program that homes: Yes starts it after the lift, its home makes the printer homed, and
    // Play after Stop asks nothing more.
    {"printing_homes_yes_stop_play", true,
        [](RestartTable& t) {
            ASSERT_NO_FATAL_FAILURE(t.printingThenRestart());
            EXPECT_TRUE(t.play());
            QTest::mouseClick(t.ui.bStop, Qt::LeftButton);
            EXPECT_TRUE(t.play());
            EXPECT_TRUE(t.asked.isEmpty()) << t.asked.join(" / ").toStdString();
        }},
    // "Home horizontal X, Y axes" over the print after the restart: asked, Cancel the default, then lifted first.
    {"printing_home_xy", false,
        [](RestartTable& t) {
            ASSERT_NO_FATAL_FAILURE(t.printingThenRestart());
            t.asked.clear();
            t.homeXY();
            EXPECT_EQ(t.asked.size(), 1);
            EXPECT_TRUE(t.cancelDefault.value(0));
            EXPECT_TRUE(t.asked.value(0).contains("raise")) << t.asked.value(0).toStdString();
        }},
    // Cancel: nothing moves.
    {"printing_home_xy_cancel", false,
        [](RestartTable& t) {
            ASSERT_NO_FATAL_FAILURE(t.printingThenRestart());
            t.answerWith(QMessageBox::Cancel);
            t.asked.clear();
            QTest::mouseClick(t.ui.bHomeXY, Qt::LeftButton);
            t.emu.waitQuiet(150);
            EXPECT_EQ(t.asked.size(), 1);
            EXPECT_EQ(headMoves(t.sentLines().mid(t.restartedAt)), QList<QByteArray>());
        }},
    // Idle after "Finished": Home XY lifts as well.
    {"finished_home_xy", false,
        [](RestartTable& t) {
            ASSERT_NO_FATAL_FAILURE(t.finishedThenRestart());
            t.homeXY();
            EXPECT_EQ(t.asked.size(), 1);
        }},
    // Play pressed between Yes to a Reconnect of a paused print and the port's reopen: ignored; the print stays
    // paused, and Play afterwards returns to it.
    {"reconnect_play_before_reopen", true,
        [](RestartTable& t) {
            t.printer->loadGCode(t.program(true), "p.gcode");
            ASSERT_TRUE(t.goOnline());
            t.pauseAt(3);
            ASSERT_TRUE(t.printer->paused());
            const int opens = t.printer->mComThread.mOpenCount;
            {
                // The link's thread cannot reopen until the Play has been pressed.
                QMutexLocker hold(&t.printer->mComThread.mMutex);
                QTest::mouseClick(t.ui.bReconnect, Qt::LeftButton);
                QTest::mouseClick(t.ui.bPlayPause, Qt::LeftButton);
            }
            ASSERT_TRUE(waitFor([&] { return t.printer->mComThread.mOpenCount > opens && t.printer->online(); }));
            t.emu.waitQuiet(200);
            t.printer->update();
            EXPECT_EQ(t.printer->playState(), tPlayState::Stopped);
            EXPECT_TRUE(t.printer->paused());
            EXPECT_FALSE(t.emu.lineTexts().contains(t.move(4))) << "the print does not go on by itself";
            EXPECT_EQ(t.drawn().toStdString(), "Online, paused");
            EXPECT_TRUE(t.play());
            const QList<QByteArray> all = t.sentLines();
            for (int i = 1; i <= 20; ++i)
                EXPECT_EQ(all.count(t.move(i)), 1) << t.move(i).constData();
        }},
    // The cable pulled while the printer holds the first line of the park the Reconnect makes once the port is
    // open: the frame says that the park did not finish.
    {"reconnect_cable_pulled_in_park", true,
        [](RestartTable& t) {
            t.printer->loadGCode(t.program(true), "p.gcode");
            ASSERT_TRUE(t.goOnline());
            t.emu.setResponder([held = t.move(3)](const QByteArray& l) {
                return l == held || l == "G91" ? QByteArray() : QByteArray("ok\n");
            });
            QTest::mouseClick(t.ui.bPlayPause, Qt::LeftButton);
            ASSERT_TRUE(waitFor([&] { return t.emu.lineTexts().contains(t.move(3)); }));
            const int opens = t.printer->mComThread.mOpenCount;
            QTest::mouseClick(t.ui.bReconnect, Qt::LeftButton);
            ASSERT_TRUE(waitFor([&] { return t.printer->mComThread.mOpenCount > opens && t.printer->paused(); }));
            ASSERT_TRUE(waitFor([&] { return t.emu.lineTexts().count("G91") == 1; }));
            t.printer->mPortPresent = false; // the cable is out: nothing reopens it
            t.emu.hangUp();
            ASSERT_TRUE(waitFor([&] {
                t.printer->update();
                return !t.printer->online();
            }));
            t.printer->update();
            EXPECT_TRUE(t.tip().contains("The park did not finish")) << t.tip().toStdString();
        }},
};

INSTANTIATE_TEST_SUITE_P(Table, RestartTable, ::testing::ValuesIn(kRestartRows),
    [](const ::testing::TestParamInfo<RestartRow>& info) { return caseName(info.param.name); });

} // namespace
