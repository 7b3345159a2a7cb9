#pragma once
// A USB printer session on a pty printer emulator, without any window; the tests call the status step
// (update) themselves.

#include "host/comm/cusbprinter.h"
#include "tests/host/comm/ptyprinter.h"
#include "tests/host/comm/testprinter.h"

#include <gtest/gtest.h>

#include <memory>

class UsbSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(emu.valid());
        printer = std::make_unique<cUSBPrinter>(1, emu.path(), 0x04D8, 0x000A, "1-2");
        printer->mPortPresent = true; // as the main window's tick finds it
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
    // Bytes from the printer, then the status step that reads them.
    void reply(const QByteArray& bytes)
    {
        const int before = printer->mComThread.mMainRx.size();
        emu.send(bytes);
        waitFor([&] { return printer->mComThread.mMainRx.size() >= before + bytes.size(); });
        printer->update();
    }

    PtyPrinter emu;
    std::unique_ptr<cUSBPrinter> printer;
};
