#pragma once
// A network printer over the loopback fake printer, driven tick by tick as the main window drives it. Test
// fixtures derive from it beside ::testing::Test.

#include "common/utils.h"
#include "common/zvsettings.h"
#include "host/comm/cwifiprinter.h"
#include "tests/host/comm/wififake.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <memory>

class WifiSession
{
public:
    WifiSession()
    {
        iniWrite("WifiPrinterPort", int(fake.port()));
        printer = std::make_unique<cWifiPrinter>("127.0.0.1");
    }
    ~WifiSession() { iniWrite("WifiPrinterPort", 80); }

    static void pump(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QCoreApplication::processEvents();
            QThread::msleep(2);
        }
    }
    // One status tick, then time for the send tick and the fake's answer.
    void tick(int pumpMs = 120)
    {
        printer->update();
        pump(pumpMs);
    }
    // Ticks until the printer has come online and its handshake is over.
    bool goOnline()
    {
        const auto ready = [this] { return printer->online() && printer->handshakeDone(); };
        for (int i = 0; i < 200 && !ready(); ++i)
            tick(50);
        return ready();
    }
    // Ticks until the condition holds.
    bool tickUntil(const std::function<bool()>& done, int maxTicks = 60)
    {
        for (int i = 0; i < maxTicks && !done(); ++i)
            tick();
        return done();
    }
    // Ticks until the fake has received `count` commands with the prefix and the queue is empty again.
    bool tickUntilAnswered(const QByteArray& prefix, int count = 1, int maxTicks = 40)
    {
        for (int i = 0; i < maxTicks; ++i) {
            tick();
            if (fake.linesStartingWith(prefix).size() >= count && printer->mCmdQueue.isEmpty())
                return true;
        }
        return false;
    }
    // Ticks until the first upload block has reached the fake.
    bool tickUntilFirstBlock()
    {
        for (int i = 0; i < 40 && fake.upload.isEmpty(); ++i)
            tick();
        return !fake.upload.isEmpty();
    }
    // A file of the temporary folder.
    QString writeFile(const QByteArray& data, const QString& name = "part.gco")
    {
        const QString path = dir.path() + "/" + name;
        fileWrite(path, data);
        return path;
    }

    FakeWifiPrinter fake;
    std::unique_ptr<cWifiPrinter> printer;
    QTemporaryDir dir;
};
