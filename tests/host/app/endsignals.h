#pragma once
// The signals that end the host as its quit does, a row each: a logout or shutdown (SIGTERM), Ctrl+C (SIGINT) and a
// closed terminal (SIGHUP); and the host that takes them, in a child process.

#include "host/app/FrmMain.h"
#include "host/app/termsignals.h"
#include "host/comm/cusbprinter.h"
#include "tests/host/comm/testprinter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <ostream>
#include <string>

struct SignalRow
{
    int number;
    const char* name;
};

inline void PrintTo(const SignalRow& row, std::ostream* os) { *os << row.name; }

inline const SignalRow kEndSignals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};

inline std::string signalRowName(const ::testing::TestParamInfo<SignalRow>& info) { return info.param.name; }

// In a child process (tests/testchild.h): the host's window with its timers running and its signals taken as the
// program takes them, and a printer on the parent's pty printer (its path in ZV_TEST_PORT).
struct SignalledHost
{
    SignalledHost()
    {
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/zv-test-no-bus");
        window = std::make_unique<FrmMain>();
        QObject::connect(&termSignals, &TermSignals::received, window.get(), &FrmMain::quitOnSignal);
        QObject::connect(window.get(), &FrmMain::endRequested, [this] { endRequested = true; });
        window->show();
        const QString port = qEnvironmentVariable("ZV_TEST_PORT");
        window->mPrinters.mOrvexPorts << port;
        printer = qobject_cast<cUSBPrinter*>(window->findAddPrinter(port));
    }
    SignalledHost(const SignalledHost&) = delete;
    SignalledHost& operator=(const SignalledHost&) = delete;

    // The printer is there and its link open.
    bool online() { return printer && waitFor([this] { return printer->online(); }, 20000); }

    TermSignals termSignals; // from before the window, as in the program
    std::unique_ptr<FrmMain> window;
    cUSBPrinter* printer = nullptr; // the window's
    bool endRequested = false;
};
