#pragma once
// A USB printer with its frame built offscreen, talking to a pty printer emulator; the tests call the status
// step (update) themselves. The frame (view) watches the printer and goes with it.

#include "common/filedialogs.h"
#include "common/guihelpers.h"
#include "host/app/usbprinterframe.h"
#include "tests/host/comm/usbsession.h"
#include "ui_FramePrinter.h"

#include <QFrame>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

class UsbPrinter : public UsbSessionTest
{
protected:
    void SetUp() override
    {
        UsbSessionTest::SetUp();
        ui.setupUi(&frame);
        frame.show();
        view = new UsbPrinterFrame(printer.get(), &ui, &frame);
    }
    void TearDown() override
    {
        printer.reset(); // with its frame, before the form and the frame widget go
        setMessageBoxRunner({});
        setFileDialogRunner({});
    }

    // The colour at the centre of the LED as the frame shows it (invalid when no pixmap is shown).
    QColor ledCentre() const
    {
        const QImage led = ui.lLed->pixmap(Qt::ReturnByValue).toImage();
        return led.isNull() ? QColor() : led.pixelColor(led.width() / 2, led.height() / 2);
    }

    QFrame frame;
    Ui::FramePrinter ui;
    UsbPrinterFrame* view = nullptr; // the printer's child
};

// The same, with a printer that can hold a line unanswered while the user acts, and message boxes answered Yes
// (or OK) with their texts kept.
class HeldUsbPrinter : public UsbPrinter
{
protected:
    void SetUp() override
    {
        UsbPrinter::SetUp();
        setMessageBoxRunner([this](QMessageBox& box) {
            asked << box.text();
            return box.button(QMessageBox::Yes) ? box.button(QMessageBox::Yes) : box.button(QMessageBox::Ok);
        });
    }

    // The printer leaves this line unanswered from now on, each time it comes, until release().
    void hold(const QByteArray& line)
    {
        emu.setResponder([line](const QByteArray& l) { return l == line ? QByteArray() : QByteArray("ok\n"); });
    }
    bool waitForSent(const QByteArray& line, int times = 1)
    {
        return waitFor([&] { return emu.lineTexts().count(line) >= times; });
    }
    // The held line answered; what the host queued behind it goes out.
    QList<QByteArray> release(int from)
    {
        emu.setResponder({});
        emu.send("ok\n");
        return sentLines().mid(from);
    }

    // Plays the program until the printer holds the line; the printer restarts there.
    void restartAt(const QByteArray& program, const QByteArray& line)
    {
        hold(line);
        printer->loadGCode(program, "p.gcode");
        ASSERT_TRUE(goOnline());
        QTest::mouseClick(ui.bPlayPause, Qt::LeftButton);
        ASSERT_TRUE(waitForSent(line, 1));
        emu.send("start\n");
        ASSERT_TRUE(waitFor([&] { return !printer->mComThread.printerStop().isEmpty(); }));
        printer->update();
    }
    // The printer restarts as its port opens, before it has answered anything, as many boards do: it is not homed,
    // and nothing says that it made a print, so a program that never homes may play. It plays up to the line,
    // which the printer holds.
    void restartThenPlay(const QByteArray& program, const QByteArray& line)
    {
        printer->loadGCode(program, "p.gcode");
        printer->update();
        ASSERT_TRUE(waitFor([&] { return printer->online(); }));
        emu.send("start\n");
        ASSERT_TRUE(waitFor([&] { return printer->mComThread.homeLost(); }));
        ASSERT_TRUE(goOnline());
        hold(line);
        QTest::mouseClick(ui.bPlayPause, Qt::LeftButton);
        ASSERT_TRUE(waitForSent(line, 1));
    }

    // The state label's text as drawn, its lines joined by blanks, and its tool tip as read.
    QString drawn() const
    {
        QTextDocument doc;
        doc.setHtml(ui.lState->text());
        return doc.toPlainText().replace(QChar::LineSeparator, ' ').simplified();
    }
    QString tip() const
    {
        QTextDocument doc;
        doc.setHtml(ui.lState->toolTip());
        return doc.toPlainText();
    }

    QStringList asked; // the texts of the message boxes, answered Yes or OK
};

// Lines that would move the head: a relative switch (a lift), a move or a home.
inline QList<QByteArray> headMoves(const QList<QByteArray>& lines)
{
    static const QRegularExpression moving("^(G0*[0-3](?![0-9])|G91|G28)");
    QList<QByteArray> out;
    for (const QByteArray& line : lines)
        if (moving.match(QString::fromLatin1(line)).hasMatch())
            out << line;
    return out;
}
