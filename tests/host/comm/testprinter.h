#pragma once
// A small concrete printer over either link kind: TestPrinter<cComThread> streams through its own serial
// thread, TestPrinter<cAbstractCom> holds the connection record alone for cases that feed it by hand.

#include "host/comm/cabstractprinter.h"
#include "host/comm/ccomthread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QThread>

#include <functional>
#include <random>
#include <type_traits>

template <class Link> class TestPrinter : public cAbstractPrinter
{
public:
    TestPrinter()
        : mLink(this)
    {
        mPrinterType = 1;
    }

    tComState comState() override { return mLink.mComState; }
    void setComState(tComState state) override { mLink.mComState = state; }
    QString portName() override
    {
        if constexpr (std::is_same_v<Link, cComThread>)
            return mLink.portName();
        return {};
    }
    void reconnect() override
    {
        if constexpr (std::is_same_v<Link, cComThread>)
            mLink.reconnect();
    }
    void sendCmd(const QString& cmd) override { mLink.mMainTx.appendLine(cmd.toUtf8()); }
    void sendPrgStartCmd() override { sendCmd("M110"); }
    void sendPrgStopCmd() override { }
    cAbstractCom* getCom() override { return &mLink; }

    Link mLink;
};

using LinkedPrinter = TestPrinter<cComThread>;
using RecordPrinter = TestPrinter<cAbstractCom>;

// The command lines queued on a record-only printer so far; taken from its queue.
inline QList<QByteArray> queuedLines(RecordPrinter& printer)
{
    QByteArray all = printer.mLink.mMainTx.fetchAll();
    if (all.endsWith('\n'))
        all.chop(1);
    return all.isEmpty() ? QList<QByteArray>() : all.split('\n');
}

// Polls the condition, processing events, until it holds or timeoutMs pass.
inline bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    return true;
}

// Opens the printer's link on the port and waits until the thread has it Online.
inline bool connectPrinter(LinkedPrinter& printer, const QString& port)
{
    printer.mLink.setPortName(port);
    printer.reconnect();
    return waitFor([&] { return !printer.mLink.mReconnect && printer.comState() == tComState::Online; });
}

// Noise from a fixed seed: every byte value but the line feed, so that it is one line that is no answer.
inline QByteArray seededNoise(int bytes, unsigned seed)
{
    std::mt19937 rng(seed);
    QByteArray noise;
    noise.reserve(bytes);
    while (noise.size() < bytes) {
        const char c = char(rng() % 256);
        if (c != '\n')
            noise += c;
    }
    return noise;
}
