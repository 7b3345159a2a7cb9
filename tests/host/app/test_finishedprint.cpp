// The host's window once a print over USB has finished: its timers running as in the program, it repaints the
// printer's frame no more than with the same program loaded before Play, and shows the finished print.
#include "host/app/usbprinterframe.h"
#include "tests/host/app/hostwindow.h"
#include "tests/host/app/paintcounter.h"
#include "tests/host/app/screens.h"
#include "tests/host/comm/ptyprinter.h"
#include "tests/host/comm/testprinter.h"
#include "ui_FramePrinter.h"

#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A square walked ten times at 1800 mm/min: an estimate of some seconds, which the emulator takes at once.
QByteArray squareProgram()
{
    QByteArray text = "G21\nG90\nM83\nG1 Z0.3 F600\n";
    for (int i = 0; i < 10; ++i)
        text += "G1 X20 Y0 E1 F1800\nG1 X20 Y20 E1\nG1 X0 Y20 E1\nG1 X0 Y0 E1\n";
    return text;
}

class FinishedPrint : public HostWindowTest
{
protected:
    // The frame's repaints while the window's timers run as in the program, over `ticks` of its 100 ms tick.
    Paints paintsOverTicks(QWidget* frame, int ticks)
    {
        PaintCounter counter(frame);
        int ticked = 0;
        const QMetaObject::Connection counting
            = QObject::connect(win->mTimers.first(), &QTimer::timeout, [&] { ++ticked; });
        for (QTimer* t : win->mTimers)
            t->start();
        EXPECT_TRUE(waitFor([&] { return ticked >= ticks; }, 20000));
        for (QTimer* t : win->mTimers)
            t->stop();
        QObject::disconnect(counting);
        return counter.counts;
    }
};

TEST_F(FinishedPrint, TheFrameRepaintsNoMoreThanBeforePlayAndShowsAFullBar)
{
    PtyPrinter emu;
    ASSERT_TRUE(emu.valid());
    win->mPrinters.mOrvexPorts << emu.path();
    auto* printer = qobject_cast<cUSBPrinter*>(win->findAddPrinter(emu.path()));
    ASSERT_NE(printer, nullptr);
    ASSERT_TRUE(tickUntil([&] { return printer->online(); }));
    UsbPrinterFrame* view = UsbPrinterFrame::of(printer);
    Ui::FramePrinter& ui = *view->mUi;
    printer->loadGCode(squareProgram(), "square.gcode");
    win->on_Timer_timeout();
    ASSERT_GT(printer->maxTime(), 1.0f);
    ASSERT_EQ(ui.lTime->text(), timeToStr(printer->maxTime()));
    const Paints loaded = paintsOverTicks(view->mFrame, 10);
    saveScreen(*win, "loaded");

    QTest::mouseClick(ui.bPlayPause, Qt::LeftButton);
    // "Finished" shows once the last line is read; the printer's answer to it may still be on its way, and the
    // play button changes once more when the link finds no line after it.
    ASSERT_TRUE(tickUntil(
        [&] {
            return ui.lTime->text() == "Finished" && emu.lineTexts().count("G1 X0 Y0 E1") == 10
                && printer->mComThread.mainLineInFlight().isEmpty() && printer->playState() == tPlayState::Stopped;
        },
        20000));
    // The state may have turned to Stopped after the frame's last refresh: one more refresh shows it, and its
    // repaints are done before the counting starts.
    win->on_Timer_timeout();
    QCoreApplication::processEvents();
    // Every line of the program went out.
    EXPECT_TRUE(emu.lineTexts().contains("G1 Z0.3 F600"));
    EXPECT_EQ(emu.lineTexts().count("G1 X0 Y0 E1"), 10);
    const Paints finished = paintsOverTicks(view->mFrame, 10);

    // Nothing of the print moves any more: neither the bar nor the load and play buttons are drawn again (each
    // drawing of a button in the frame costs memory of its own, in the style's cache).
    EXPECT_EQ(finished.value("pb"), 0);
    EXPECT_EQ(finished.value("bLoad"), 0);
    EXPECT_EQ(finished.value("bPlayPause"), 0);
    EXPECT_LE(total(finished), total(loaded)) << "loaded " << total(loaded) << ", finished " << total(finished);
    // The end shows as a full bar beside "Finished".
    EXPECT_EQ(ui.lTime->text(), "Finished");
    EXPECT_GT(ui.pb->maximum(), 0);
    EXPECT_EQ(ui.pb->value(), ui.pb->maximum());
    saveScreen(*win, "finished");
}

} // namespace
