#pragma once
// A USB printer with its frame built offscreen, talking to a pty printer emulator; the tests call the status
// step (update) themselves.

#include "common/filedialogs.h"
#include "common/guihelpers.h"
#include "host/app/cusbprinter.h"
#include "tests/host/comm/ptyprinter.h"
#include "tests/host/comm/testprinter.h"
#include "ui_FramePrinter.h"

#include <QFrame>

#include <gtest/gtest.h>

#include <memory>

class UsbPrinter : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(emu.valid());
        ui.setupUi(&frame);
        frame.show();
        printer = std::make_unique<cUSBPrinter>(1, emu.path(), 0x04D8, 0x000A, "1-2");
        printer->mPortPresent = true; // as the main window's tick finds it
        printer->setUI(&ui, &frame);
    }
    void TearDown() override
    {
        setMessageBoxRunner({});
        setFileDialogRunner({});
    }

    // The first tick asks for the port; the tick that sees the link Online is the one the printer comes
    // online on.
    bool goOnline()
    {
        printer->update();
        if (!waitFor([&] { return printer->online(); }))
            return false;
        printer->update();
        return true;
    }
    // Everything sent so far has reached the emulator and nothing more comes.
    QList<QByteArray> sentLines()
    {
        waitFor([&] { return printer->mComThread.mMainTx.size() == 0 && printer->mComThread.mMainPending == 0; });
        emu.waitQuiet(50);
        return emu.lineTexts();
    }

    // The colour at the centre of the LED as the frame shows it (invalid when no pixmap is shown).
    QColor ledCentre() const
    {
        const QImage led = ui.lLed->pixmap(Qt::ReturnByValue).toImage();
        return led.isNull() ? QColor() : led.pixelColor(led.width() / 2, led.height() / 2);
    }

    PtyPrinter emu;
    QFrame frame;
    Ui::FramePrinter ui;
    std::unique_ptr<cUSBPrinter> printer;
};
