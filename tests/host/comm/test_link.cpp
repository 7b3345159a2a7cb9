// The serial thread against the pty printer emulator.
#include "tests/host/comm/ptyprinter.h"
#include "tests/host/comm/testprinter.h"

#include <QDebug>

#include <gtest/gtest.h>

TEST(SerialLink, ProgramLinesArriveInOrderEachAfterTheLastOk)
{
    PtyPrinter emu;
    ASSERT_TRUE(emu.valid());
    LinkedPrinter printer;
    ASSERT_TRUE(connectPrinter(printer, emu.path()));
    QByteArray program;
    QList<QByteArray> expected;
    for (int i = 0; i < 20; ++i) {
        program += "G1 X" + QByteArray::number(i) + "\n";
        expected << "G1 X" + QByteArray::number(i);
    }
    printer.setProgram(program);
    printer.prgPlayPause();
    ASSERT_TRUE(emu.waitForLines(21));
    emu.waitQuiet(100);
    const auto lines = emu.lines();
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[0].text, "M110");
    for (int i = 0; i < 21; ++i) {
        if (i > 0) {
            EXPECT_EQ(lines[i].text, expected[i - 1]);
        }
        EXPECT_EQ(lines[i].acksBefore, i) << "line " << i << " did not wait for its predecessor's ok";
    }
    EXPECT_EQ(printer.playState(), 0);
    EXPECT_EQ(printer.lineNo(), 20);
}

TEST(SerialLink, HangUpExperiment)
{
    PtyPrinter emu;
    LinkedPrinter printer;
    ASSERT_TRUE(connectPrinter(printer, emu.path()));
    emu.hangUp();
    QThread::msleep(200);
    qDebug() << printer.comState() << printer.mLink.errorText();
}
