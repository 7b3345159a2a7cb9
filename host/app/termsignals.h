#pragma once
// SIGTERM, SIGINT and SIGHUP (what a desktop sends its programs at logout or shutdown, Ctrl+C and a closed
// terminal) reach the GUI thread as `received`: the handler only writes the signal's number to a socket pair,
// whose other end a notifier on the GUI thread reads. One instance at a time; it puts the handlers it replaced
// back when it goes.

#include <QObject>

#include <csignal>

class QSocketNotifier;

class TermSignals : public QObject
{
    Q_OBJECT
public:
    explicit TermSignals(QObject* parent = nullptr);
    ~TermSignals() override;

    bool installed() const { return mNotifier != nullptr; }

Q_SIGNALS:
    void received(int signal);

private:
    void readSignals();

    QSocketNotifier* mNotifier = nullptr;
    struct sigaction mPrevious[3] {};
};
