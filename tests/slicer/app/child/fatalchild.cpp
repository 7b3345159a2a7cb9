// Scenarios that end on the slicer's fatal-error road, for the app tests: "fatalchild <scenario>".
//   throw      a QString with a character outside Latin-1 thrown out of an event handler
//   segv       a write through a null pointer before the application object exists
//   recursion  a recursion without end before the application object exists: no stack left for the handler
//   terminate  an exception escaping a thread of its own
//   twice      a second fault on another thread while the first one's alert is up
// The alert, shown in-process or by this program re-executed in its alert-only mode, is answered at once
// and printed to standard output as "ALERT <title>|<text>".

#include "common/guihelpers.h"
#include "slicer/app/FatalError.h"
#include "slicer/app/QMyApp.h"
#include "tests/runaway.h"

#include <QFile>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <sys/mman.h>

namespace {

void answerAlerts(const std::function<void()>& whileShown = {})
{
    setMessageBoxRunner([whileShown](QMessageBox& box) {
        std::printf("ALERT %s|%s\n", box.windowTitle().toUtf8().constData(), box.text().toUtf8().constData());
        std::fflush(stdout);
        if (whileShown)
            whileShown();
        return nullptr;
    });
}

// A real access fault: a store into a page that allows no access. (A store through a null pointer is caught
// earlier by the undefined-behaviour sanitizer, and the handler under test would never run.)
void storeIntoAForbiddenPage()
{
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED)
        std::abort();
    *static_cast<volatile int*>(page) = 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName("fatalchild");
    if (isFatalAlertCall(argc, argv)) {
        prepareFatalAlertProcess();
        QApplication app(argc, argv);
        answerAlerts();
        return runFatalAlert(QString::fromLocal8Bit(argv[3]), QFile::decodeName(argv[2]));
    }
    installFatalErrorHandlers(fatalAlertCommand(executablePath()));
    const QByteArray scenario = argc > 1 ? argv[1] : "";
    if (scenario == "segv")
        storeIntoAForbiddenPage();
    if (scenario == "recursion")
        return runaway::recurseWithoutEnd();

    QMyApp app(argc, argv);
    if (scenario == "throw") {
        answerAlerts();
        QTimer::singleShot(0, [] { throw QString::fromUtf8("Zugriff verweigert: \u03a9-Fehler"); });
    } else if (scenario == "terminate") {
        QTimer::singleShot(0, [] {
            std::thread t([] { throw 42; });
            t.join();
        });
    } else if (scenario == "twice") {
        answerAlerts([] {
            std::thread t([] { std::raise(SIGFPE); });
            t.detach();
            QThread::msleep(300);
        });
        QTimer::singleShot(0, [] { throw "first failure"; });
    }
    QTimer::singleShot(10000, [] { std::exit(3); });
    return QApplication::exec();
}
