// Files as a user loads them into a USB printer's frame and plays them, against the pty printer: what the printer
// receives and what the frame says. A file that holds bytes no printer reads is refused at load, naming the file
// and the line, and the program loaded before stays; one whose meaning is plain is cleaned (a byte-order mark, runs
// of blanks, a display message too long) and sent whole. A print that ends before its file's end says where.
#include "common/filedialogs.h"
#include "common/guihelpers.h"
#include "common/utils.h"
#include "host/app/usbprinterframe.h"
#include "tests/host/app/screens.h"
#include "tests/host/app/usbprinterfixture.h"
#include "tests/host/comm/printing.h"
#include "tests/host/comm/testprinter.h"
#include "tests/testutil.h"
#include "ui_FramePrinter.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// What the frame held before each file is loaded: a refused file must leave it there.
const QByteArray kBefore = "G28\nG1 X5 F3000\nM106 S128\n";
const QList<QByteArray> kBeforeLines = {"G28", "G1 X5 F3000", "M106 S128"};

struct FileCase
{
    const char* name;
    QString fileName;
    QByteArray bytes;
    // The refusal's text after the quoted path, as a pattern; empty when the file loads.
    QString refusal;
    // The program's lines the printer receives after Play's M110: the file's own, or kBefore's when refused.
    QList<QByteArray> received;
    // The estimate equals that of this text (when not empty).
    QByteArray sameTimeAs = {};
};

QByteArray randomBytes(int n)
{
    std::mt19937 random(20261216);
    QByteArray out(n, '\0');
    for (char& c : out)
        c = char(random() & 0xFF);
    return out;
}

std::vector<FileCase> fileCases()
{
    const QByteArray move = "G28\nG1 X100 F3000\nG1 Y100\n";
    const QList<QByteArray> moveLines = {"G28", "G1 X100 F3000", "G1 Y100"};
    const QString binary = "holds binary data from line %1: it may be damaged. It was not loaded.";
    return {
        // A copy cut short: a NUL at the start of line 4, then the rest of the print with its end block.
        {"nul_after_line_3", "cut.gcode",
            QByteArray("G28\nG1 X10 F3000\nG1 X20\n") + '\0' + "G1 X30\nG1 X40\nG1 X50\nM104 S0\n", binary.arg(4),
            kBeforeLines},
        // Not G-code at all, though named so.
        {"random_64_KiB", "noise.gcode", randomBytes(64 << 10),
            "holds binary data from line \\d+: it may be damaged. It was not loaded.", kBeforeLines},
        // Bytes that are not UTF-8 in a command.
        {"not_utf8_in_a_command", "bad.gcode", "G28\nG1 X1\xFF\xFE F600\n", binary.arg(2), kBeforeLines},
        // A control byte is damage wherever it stands, in a comment too.
        {"escape_in_a_comment", "esc.gcode", "G28\n; \x1B[31m red\nG1 X1\n", binary.arg(2), kBeforeLines},
        // A command that no blank can be taken from, longer than the line buffer.
        {"over_long_command", "long.gcode", "G28\nG1 X" + QByteArray(60, '1') + " Y" + QByteArray(40, '2') + "\n",
            "has a command of 106 characters on line 2, longer than the 96 that a printer's line buffer holds. It was "
            "not loaded.",
            kBeforeLines},
        // A byte-order mark goes neither to the printer nor into the estimate.
        {"byte_order_mark", "bom.gcode", "\xEF\xBB\xBF" + move, "", moveLines, move},
        // 254 characters that hold a move of 15.
        {"blanks_inside_a_move", "blanks.gcode", "G28\nG1 X31" + QByteArray(240, ' ') + "Y31 E0.6\n", "",
            {"G28", "G1 X31 Y31 E0.6"}},
        // A display message is cut to the line buffer rather than refused.
        {"M117_of_255_characters", "message.gcode", "M117 " + QByteArray(250, 'a') + "\nG28\n", "",
            {"M117 " + QByteArray(91, 'a'), "G28"}},
        // Never inside a character: the two bytes of "ü" would stand at 96 and 97.
        {"M117_cut_before_a_character", "umlaut.gcode",
            "M117 " + QByteArray(90, 'b') + "\xC3\xBC" + "cccc\nG1 X10 F600\n", "",
            {"M117 " + QByteArray(90, 'b'), "G1 X10 F600"}},
        // The control: CR LF, UTF-8 in comments and in a message, a comment of 20,000 characters, blank lines, a
        // note, no final line end, a name with a blank and an umlaut.
        {"sound_file", QString::fromUtf8("sound file \xC3\xA4.gcode"),
            "; object: Mutter \u00D88 \u6771\r\nG28 ; home\r\n\r\n;" + QByteArray(20000, 'x')
                + "\r\nM117 Gr\u00FC\u00DFe\r\nG1 X10 F3000 (note)\r\nG1 X20",
            "", {"G28", "M117 Gr\u00FC\u00DFe", "G1 X10 F3000", "G1 X20"}},
        // A comment written in Latin-1 by an older tool is no damage.
        {"latin1_comment", "latin1.gcode", "G28 ; caf\xE9\nG1 X1 F600\n", "", {"G28", "G1 X1 F600"}},
    };
}

class ProgramFile : public UsbPrinter, public ::testing::WithParamInterface<FileCase>
{
protected:
    // The program lines the printer received after the last M110, without the status polls.
    QList<QByteArray> programReceived()
    {
        const QList<QByteArray> all = sentLines();
        QList<QByteArray> out;
        for (const QByteArray& line : all.mid(all.lastIndexOf("M110") + 1))
            if (line != "M105")
                out << line;
        return out;
    }
};

TEST_P(ProgramFile, LoadAndPlay)
{
    const FileCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(goOnline());
    float sameTime = -1;
    if (!c.sameTimeAs.isEmpty()) {
        printer->loadGCode(c.sameTimeAs, dir.path() + "/plain.gcode");
        sameTime = printer->maxTime();
    }
    const QString before = dir.path() + "/before.gcode";
    fileWrite(before, kBefore);
    printer->loadGCodeFile(before);
    const float beforeTime = printer->maxTime();

    const QString path = dir.path() + "/" + c.fileName;
    fileWrite(path, c.bytes);
    ASSERT_EQ(QFileInfo(path).size(), c.bytes.size());
    QStringList boxes;
    setMessageBoxRunner([&](QMessageBox& box) {
        boxes << box.text();
        return box.button(QMessageBox::Ok);
    });
    setFileDialogRunner([&](const FileDialogRequest&) { return QStringList {path}; });
    QTest::mouseClick(ui.bLoad, Qt::LeftButton);
    printer->update();

    const bool refused = !c.refusal.isEmpty();
    if (refused) {
        const QRegularExpression said("^" + QRegularExpression::escape("\"" + path + "\" ") + c.refusal + "$");
        EXPECT_TRUE(boxes.size() == 1 && said.match(boxes.first()).hasMatch())
            << "a refusal names the file and the line: " << boxes.join(" | ").toStdString();
        EXPECT_EQ(ui.lFileName->text(), "before");
        EXPECT_EQ(printer->mProgramText, kBefore);
        EXPECT_EQ(printer->maxTime(), beforeTime);
    } else {
        EXPECT_EQ(boxes, QStringList()) << "a sound file loads without a word";
        EXPECT_EQ(ui.lFileName->text(), QFileInfo(c.fileName).completeBaseName());
    }
    saveScreen(frame, "loaded");
    if (sameTime >= 0) {
        EXPECT_EQ(printer->maxTime(), sameTime);
    }

    QTest::mouseClick(ui.bPlayPause, Qt::LeftButton);
    ASSERT_TRUE(waitFor(
        [&] {
            return printer->playState() == tPlayState::Stopped && printer->mComThread.mainLineInFlight().isEmpty()
                && printer->mComThread.mMainTx.size() == 0;
        },
        60000));
    EXPECT_EQ(programReceived(), c.received);
    printer->update();
    // Played to its end: no word of an interruption, a full bar.
    EXPECT_FALSE(ui.lState->toolTip().contains("interrupted")) << ui.lState->toolTip().toStdString();
    EXPECT_EQ(ui.lTime->text(), "Finished");
    saveScreen(frame, "played");
}

INSTANTIATE_TEST_SUITE_P(Table, ProgramFile, ::testing::ValuesIn(fileCases()),
    [](const ::testing::TestParamInfo<FileCase>& info) { return caseName(info.param.name); });

// Every way a print ends before its file's last command tells where and that the printer may still be hot.
struct EndCase
{
    const char* name;
    std::function<void(cUSBPrinter&, PtyPrinter&)> end; // with a print stalled at its second move
    const char* told; // the end of the state label's whole text
};

class PrintEnd : public UsbPrinter, public ::testing::WithParamInterface<EndCase>
{
};

TEST_P(PrintEnd, SaysWhereAndThatThePrinterMayBeHot)
{
    const EndCase& c = GetParam();
    ASSERT_TRUE(goOnline());
    ASSERT_TRUE(startStalledPrint(printer.get(), emu));
    c.end(*printer, emu);
    ASSERT_TRUE(waitFor([&] {
        printer->update();
        return printer->playState() == tPlayState::Stopped && ui.lState->toolTip().endsWith(c.told);
    })) << ui.lState->toolTip().toStdString();
    saveScreen(frame);
}

const EndCase kEndCases[] = {
    // The reader can go no further before the text's end: a zero byte that reached the program other than through a
    // load, which refuses it.
    {"reader_stops_short",
        [](cUSBPrinter& p, PtyPrinter& emu) {
            emu.setResponder({});
            p.prgStop();
            emu.send("ok\n");
            p.setProgram(QByteArray("G1 X1\nG1 X2\nG1 X3\n") + '\0' + "G1 X4\n");
            p.prgPlayPause();
        },
        "<font color=red><b>Interrupted: </b></font>the print was interrupted at line 4. The printer may still be "
        "hot."},
    // The printer halts on an error of its own.
    {"printer_error_line", [](cUSBPrinter&, PtyPrinter& emu) { emu.send("Error:Thermal Runaway\n"); },
        ": the print was interrupted at line 2. The printer may still be hot."},
    // The printer restarts during the print. (A link lost mid-print: the link-lost tests.)
    {"printer_restarted", [](cUSBPrinter&, PtyPrinter& emu) { emu.send("start\n"); },
        "The printer restarted, the print was stopped: the print was interrupted at line 2. The printer may still be "
        "hot."},
};

INSTANTIATE_TEST_SUITE_P(Table, PrintEnd, ::testing::ValuesIn(kEndCases),
    [](const ::testing::TestParamInfo<EndCase>& info) { return caseName(info.param.name); });

} // namespace
