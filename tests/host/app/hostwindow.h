#pragma once
// The host's main window for a test, its timers stopped: the tests drive the 100 ms tick themselves.

#include "common/guihelpers.h"
#include "common/zvsettings.h"
#include "host/app/FrmMain.h"
#include "tests/host/app/modal.h"
#include "tests/host/comm/testprinter.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class HostWindowTest : public ::testing::Test
{
protected:
    // This machine's logind, if it has one, stays out of the tests.
    static void SetUpTestSuite() { qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zv-test-no-bus"); }

    void SetUp() override
    {
        iniWrite("nonOrvexPortNames", QString());
        iniWrite("AlwaysOnTop", 0);
        win = std::make_unique<FrmMain>();
        for (QTimer* t : win->mTimers)
            t->stop();
        win->show();
    }
    void TearDown() override
    {
        setMessageBoxRunner({});
        win.reset();
    }
    bool tickUntil(const std::function<bool()>& condition, int timeoutMs = 5000)
    {
        return waitFor(
            [&] {
                win->on_Timer_timeout();
                return condition();
            },
            timeoutMs);
    }

    static void onModal(std::function<void(QWidget*)> f) { onNextModal(std::move(f)); }

    std::unique_ptr<FrmMain> win;
};
