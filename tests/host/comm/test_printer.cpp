// The printer base away from the wire: time texts, the time estimate, the firmware check, the extrude
// command, the read position and the message to the slicer.
#include "common/ipc.h"
#include "common/utils.h"
#include "tests/host/comm/testprinter.h"
#include "tests/testchild.h"
#include "tests/testutil.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocalServer>
#include <QThread>

#include <gtest/gtest.h>

#include <limits>

namespace {

// One row of the table below: timeToStr(seconds) must give exactly text. The seconds are a float
// because estimates are, so the table can also hold NaN and infinity.
struct TimeCase
{
    const char* name;
    float seconds;
    const char* text;
};

class TimeToStr : public ::testing::TestWithParam<TimeCase>
{
};

TEST_P(TimeToStr, Text) { EXPECT_EQ(timeToStr(GetParam().seconds), GetParam().text); }

// 90061 is 86400 + 3600 + 60 + 1, one of each unit. Near a day floats lie 1/128 s apart, so
// 86399.9f stays below 86400 and really tests that the fraction is dropped.
const TimeCase kTimeCases[] = {
    {"zero", 0, "00:00:00"},
    // Fractions are dropped, not rounded.
    {"65_9s", 65.9f, "00:01:05"},
    {"just_short_of_a_day", 86399.9f, "23:59:59"},
    {"one_day", 86400, "1 days, 00:00:00"},
    {"one_day_one_hour_one_minute_one_second", 90061, "1 days, 01:01:01"},
    // Estimates that went wrong show as no time, not as garbage.
    {"negative", -5, "00:00:00"},
    {"nan", std::numeric_limits<float>::quiet_NaN(), "00:00:00"},
    {"infinite", std::numeric_limits<float>::infinity(), "00:00:00"},
};

INSTANTIATE_TEST_SUITE_P(Table, TimeToStr, ::testing::ValuesIn(kTimeCases),
    [](const ::testing::TestParamInfo<TimeCase>& info) { return caseName(info.param.name); });

TEST(PrinterTexts, ZeroIsUnknownAndHeldNumbersKeepTheirDecimals)
{
    EXPECT_EQ(toStr_zero_qmarq(0), "?");
    EXPECT_EQ(toStr_zero_qmarq(-3), "-3");
    EXPECT_EQ(toStr_zero_qmarq(17), "17");
    EXPECT_EQ(holdNumber(1.23456f), "1.23456");
    EXPECT_EQ(holdNumber(12.5f), "12.5");
    EXPECT_EQ(holdNumber(3), "3");
    // Rounds to zero at five decimals, and the minus sign must go with the digits: "0", not "-0".
    EXPECT_EQ(holdNumber(-0.000001f), "0");
    EXPECT_EQ(holdNumber(-2.25f), "-2.25");
}

TEST(Printer, ActTimeFollowsTheShareOfBytesRead)
{
    RecordPrinter printer;
    EXPECT_EQ(printer.actTime(), 0);
    EXPECT_EQ(printer.maxTime(), 0);
    // Entry i holds i seconds, so the 1001 entries run to 1000 and half of the bytes read must
    // give 500.
    for (int i = 0; i <= 1000; ++i)
        printer.mTimes << float(i);
    printer.setProgram(QByteArray(100, 'x'));
    EXPECT_EQ(printer.actTime(), 0);
    {
        QMutexLocker lock(&printer.mPrgMutex);
        // The read position is a raw pointer into mProgram, so it can only be set after
        // setProgram(), and from that buffer.
        printer.mReadPos = printer.mProgram.constData() + 50;
    }
    EXPECT_EQ(printer.actTime(), 500);
    {
        QMutexLocker lock(&printer.mPrgMutex);
        // One past the last byte: the program counts as started but no longer as in progress.
        printer.mReadPos = printer.mProgram.constData() + 100;
    }
    EXPECT_EQ(printer.actTime(), printer.maxTime());
    EXPECT_TRUE(printer.programStarted());
    EXPECT_FALSE(printer.programInProgress());
    printer.rewindProgram();
    EXPECT_FALSE(printer.programStarted());
}

TEST(Printer, ProgramIsThePrintersOwnCopy)
{
    RecordPrinter printer;
    QByteArray text = "G28\nG1 X1\n";
    printer.setProgram(text);
    text[0] = 'M'; // the caller's buffer changes; the printer's read position must not see it
    text.clear();
    // Set directly instead of through prgPlayPause(), so the first fetch gives G28 and not the
    // M110 that opens a print in the link tests.
    printer.mPlayState = tPlayState::Playing;
    EXPECT_EQ(printer.fetchPrgLine(), "G28\n");
    EXPECT_EQ(printer.fetchPrgLine(), "G1 X1\n");
    // The fetch that finds nothing left is the one that stops playback; it does not raise the line
    // count, which stays at 2.
    EXPECT_TRUE(printer.fetchPrgLine().isEmpty());
    EXPECT_EQ(printer.playState(), tPlayState::Stopped);
    EXPECT_EQ(printer.lineNo(), 2);
}

TEST(Printer, NewFirmwareOnlyWhenBothSidesOfAPairAreKnown)
{
    RecordPrinter printer;
    OXFWVerOnServer = 120;
    OXVFWVerOnServer = 0;
    EXPECT_FALSE(printer.IsNewFWAvailable());
    printer.mFWVer = 110;
    EXPECT_TRUE(printer.IsNewFWAvailable());
    printer.mFWVer = 120;
    EXPECT_FALSE(printer.IsNewFWAvailable());
    printer.mFWVer2 = 5;
    // The second pair is still half known: the printer has 5, the server 0, and the first pair is
    // equal at 120.
    EXPECT_FALSE(printer.IsNewFWAvailable());
    OXVFWVerOnServer = 6;
    // One newer pair is enough: 6 against 5 counts although the first pair is equal.
    EXPECT_TRUE(printer.IsNewFWAvailable());
    // These are globals that outlive the test, so they go back to unknown for the tests that
    // follow.
    OXFWVerOnServer = OXVFWVerOnServer = 0;
}

TEST(Printer, ExtrudeCommandPerPrinterType)
{
    RecordPrinter printer;
    // The command ends by restoring the last feed rate sent, here 1800; with none sent before, it
    // ends in F0, as the auto-repeat link test shows.
    printer.simProcess("G1 F1800\n");
    EXPECT_EQ(printer.cmdExtrude(1.5f, 900), "G91\nG1 E1.500 F720\nG90\nG1 F1800");
    printer.mPrinterType = 2;
    // Type 2 gets its moves without blanks and the feed rate as given, where the type above turns
    // 900 into F720.
    EXPECT_EQ(printer.cmdExtrude(-2, 900), "G91\nG1E-2.000F900\nG90\nG1F1800");
}

TEST(Printer, SimulatorTracksSentLinesAndShrugsOffGarbage)
{
    RecordPrinter printer;
    printer.simProcess("G1 X10 Y20 Z0.3 E1 F1200\nM106 S128\nM104 S210\n");
    // The length is given because the second byte is a NUL, at which a plain C string would end,
    // leaving only the first byte.
    printer.simProcess(QByteArray("\xff\x00G1 X\x01\n", 8));
    printer.simProcess("G1 X11\n");
    const PrinterSimView v = printer.simView();
    // Only X was named after the garbage; Y, Z, fan and temperature must still be those of the
    // first lines.
    EXPECT_FLOAT_EQ(v.x, 11);
    EXPECT_FLOAT_EQ(v.y, 20);
    EXPECT_FLOAT_EQ(v.z, 0.3f);
    EXPECT_EQ(v.fan, 128);
    EXPECT_FLOAT_EQ(v.headTemp, 210);
}

// With the slicer's server listening the message goes at once and nothing is started.
TEST(SendToZyvane, RunningSlicerTakesTheMessage)
{
    ASSERT_TRUE(ipc_startServer("Zyvane"));
    const QString standIn = appPath() + "Zyvane";
    ASSERT_FALSE(QFile::exists(standIn)); // were anything started, it could only fail
    EXPECT_TRUE(ipc_sendToZyvane("showline 12\t/tmp/a.gcode", 0));
    QByteArray got;
    EXPECT_TRUE(waitFor([&] { return ipc_getMessage(got); }));
    EXPECT_EQ(got, "showline 12\t/tmp/a.gcode");
    ipc_stopServer();
}

// Without a running slicer the one beside this program is started and gets the message. The stand-in is a
// script that runs this test program as the slicer.
TEST(SendToZyvane, StartsTheSlicerBesideItself)
{
    const QString standIn = appPath() + "Zyvane";
    const QString record = qEnvironmentVariable("XDG_RUNTIME_DIR") + "/zyvane-got";
    QFile script(standIn);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nZV_PARENT_RUNTIME=\"$XDG_RUNTIME_DIR\" ZV_PARENT_DATA=\"$XDG_DATA_HOME\" "
                 "ZV_PARENT_CONFIG=\"$XDG_CONFIG_HOME\" exec \""
        + QCoreApplication::applicationFilePath().toUtf8()
        + "\" --gtest_also_run_disabled_tests --gtest_filter=ChildRole.DISABLED_SlicerStandIn\n");
    script.close();
    // Without the execute permission the script could not be started as a program.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const bool sent = ipc_sendToZyvane("showline 7\tx.gcode", 20);
    // The message is written to the record by another process, so its arrival is waited for
    // separately from the send.
    EXPECT_TRUE(waitFor([&] { return QFile::exists(record); }, 20000));
    // Removed before the results are checked: a script left behind would fail the other two tests,
    // which assert that no such file exists.
    QFile::remove(standIn);
    EXPECT_TRUE(sent);
    EXPECT_EQ(fileRead(record, false), "showline 7\tx.gcode");
    QFile::remove(record);
}

TEST(SendToZyvane, NoSlicerToStartFails)
{
    ASSERT_FALSE(QFile::exists(appPath() + "Zyvane"));
    EXPECT_FALSE(ipc_sendToZyvane("showline 1\tx", 0.1f));
}

// The slicer's side of StartsTheSlicerBesideItself, run in a child process. The DISABLED_ prefix
// keeps it out of ordinary runs, where no parent would send it a message.
TEST(ChildRole, DISABLED_SlicerStandIn)
{
    testchild::adoptParentFolders();
    ASSERT_TRUE(ipc_startServer("Zyvane"));
    QByteArray got;
    ASSERT_TRUE(waitFor([&] { return ipc_getMessage(got); }, 20000));
    // The same path as the parent's record, since the script sets ZV_PARENT_RUNTIME from the
    // parent's XDG_RUNTIME_DIR.
    fileWrite(qEnvironmentVariable("ZV_PARENT_RUNTIME") + "/zyvane-got", got);
    ipc_stopServer();
}

} // namespace
