#pragma once
// A USB printer with its frame built offscreen, talking to a pty printer emulator; the tests call the status
// step (update) themselves. The frame (view) watches the printer and goes with it.

#include "common/filedialogs.h"
#include "common/guihelpers.h"
#include "host/app/usbprinterframe.h"
#include "tests/host/comm/usbsession.h"
#include "ui_FramePrinter.h"

#include <QFrame>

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
