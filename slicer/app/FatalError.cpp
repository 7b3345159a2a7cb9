/*
 * Ends a failing program with status 255 by one of two roads. Fatal signals and std::terminate
 * reach seg_handler, which writes the details with plain system calls and then replaces the
 * process by the alert; handleException takes a text, may still use Qt, and shows the alert itself
 * on the GUI thread. Both claim fatalHandlerActive first and read the static Prepared, so
 * installFatalErrorHandlers has to run before either. SIGTERM goes another way: its handler writes
 * a byte into a pipe that watchTerminationRequests reads from the event loop.
 */
#include "slicer/app/FatalError.h"

#include "common/guihelpers.h"
#include "common/signalstack.h"
#include "common/utils.h"
#include "common/zvsettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QSocketNotifier>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

// Stays set once taken: seg_handler and handleException both end the process, so nothing here
// clears it.
std::atomic_flag fatalHandlerActive = ATOMIC_FLAG_INIT;

namespace {

constexpr int kMaxFrames = 10;
constexpr char kAlertSwitch[] = "/fatalAlert";
constexpr char kFatalHeader[] = "Fatal error: Unexpected exception!\r\n";

// Everything the signal handler touches, made before any signal can arrive.
struct Prepared
{
    std::vector<char> detailsPath; // NUL-terminated
    std::vector<std::vector<char>> alertStrings;
    // Points into the buffers of alertStrings, which must stay unchanged as long as these pointers
    // are in use.
    std::vector<char*> alertArgv; // ..., details path, text slot, null
    int termPipe[2] = {-1, -1};
};

Prepared& prepared()
{
    // Constructed by the first call, which installFatalErrorHandlers makes before it sets any
    // handler; a handler then finds it ready.
    static Prepared p;
    return p;
}

std::vector<char> cString(const QString& s)
{
    // The extra byte copies the NUL that QByteArray keeps behind its data: "abc" gives four chars.
    const QByteArray b = QFile::encodeName(s);
    return std::vector<char>(b.constData(), b.constData() + b.size() + 1);
}

void writeAll(int fd, const char* data, size_t size)
{
    // A write may take only part of the data, so the rest is offered again. An interrupted call is
    // repeated; any other failure drops the remainder silently.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        data += n;
        size -= size_t(n);
    }
}

void writeText(int fd, const char* text) { writeAll(fd, text, std::strlen(text)); }

// Replaces the details file: removed first, so that a link planted at its name is never followed, then
// created afresh for the owner only.
int openDetailsFile()
{
    const char* path = prepared().detailsPath.data();
    if (!path[0])
        return -1;
    ::unlink(path);
    // O_EXCL makes this fail if the name was taken again after the unlink; the callers then go on
    // without a file.
    return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

[[noreturn]] void parkForever()
{
    // pause returns after every handled signal, hence the loop. The thread that came first ends
    // the whole process, this one included.
    for (;;)
        ::pause();
}

// Replaces the process by the alert-only mode, which exits 255; without one, ends here.
[[noreturn]] void alertAndExit(const char* text)
{
    Prepared& p = prepared();
    // The text slot is the last entry but one, before the closing null. execv returns only when it
    // failed, and then the exit below still gives 255.
    if (p.alertArgv.size() >= 3) {
        p.alertArgv[p.alertArgv.size() - 2] = const_cast<char*>(text);
        ::execv(p.alertArgv[0], p.alertArgv.data());
    }
    ::_exit(255);
}

void termHandler(int)
{
    // The interrupted code may be about to read errno, which the write can change. A full pipe
    // loses the byte without harm, as the unread ones already wake the reader.
    const int saved = errno;
    const char byte = 1;
    if (prepared().termPipe[1] >= 0)
        (void)!::write(prepared().termPipe[1], &byte, 1);
    errno = saved;
}

void exitWith255(int) { ::_exit(255); }

void setHandler(int signal, void (*handler)(int), int flags)
{
    // With an empty mask and no SA_NODEFER, just the signal being handled is blocked while its
    // handler runs.
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = flags;
    ::sigaction(signal, &sa, nullptr);
}

bool onGuiThread()
{
    // Also false before the application object exists and for one without widgets; the cast of
    // null gives null, so the thread is then not asked for.
    return qobject_cast<QApplication*>(QCoreApplication::instance())
        && QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

QString errorDetailsPath() { return appDataPath() + "ZVError.txt"; }

QString downloadsPath()
{
    const QString path = appDataPath() + "downloads/";
    // An existing folder is fine for mkpath, and its permissions are narrowed again on every call.
    QDir().mkpath(path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// The pattern matches the prefix that downloadTargetPath puts before each name; change both
// together.
void deleteDownloadedTempFiles() { fileDelete(fileList(downloadsPath(), "ZyvaneDownloadedTemp_*", true)); }

QString executablePath() { return QFile::symLinkTarget("/proc/self/exe"); }

void installFatalErrorHandlers(const QStringList& alertCommand)
{
    Prepared& p = prepared();
    const QString details = errorDetailsPath();
    QDir().mkpath(extractFilePath(details));
    p.detailsPath = cString(details);
    p.alertStrings.clear();
    p.alertArgv.clear();
    if (!alertCommand.isEmpty()) {
        for (const QString& a : alertCommand)
            p.alertStrings.push_back(cString(a));
        p.alertStrings.push_back(p.detailsPath);
        // The command {program, "/fatalAlert"} gives program, switch, details path, null, null:
        // five entries with the text slot at index 3. An empty command leaves the array empty, and
        // alertAndExit then shows no alert.
        for (std::vector<char>& s : p.alertStrings)
            p.alertArgv.push_back(s.data());
        p.alertArgv.push_back(nullptr); // the text, filled in by the handler
        p.alertArgv.push_back(nullptr);
    }

    // The first backtrace loads the unwinder, which allocates: done here, never inside a handler.
    void* frames[kMaxFrames];
    ::backtrace(frames, kMaxFrames);

    // A stack overflow leaves no stack to run the handler on.
    keepSignalStackForProcess();

    // Made once and kept by a second call, since a notifier may already watch it. Non-blocking,
    // because the handler must not wait and the reader empties it until nothing is left.
    if (p.termPipe[0] < 0 && ::pipe2(p.termPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        p.termPipe[0] = p.termPipe[1] = -1;

    ::signal(SIGINT, SIG_IGN);
    for (int s : {SIGILL, SIGABRT, SIGFPE, SIGSEGV, SIGBUS})
        setHandler(s, seg_handler, SA_ONSTACK); // a fault inside the handler then kills at once
    // The program runs on after this signal, so SA_RESTART lets interrupted system calls continue
    // where the system allows it.
    setHandler(SIGTERM, termHandler, SA_RESTART);
    std::set_terminate(std_handler);
}

const char* signalText(int signal)
{
    // Returns literals only, so a handler can use the text without allocating and pass it on to
    // execv.
    switch (signal) {
    case SIGILL:
        return "Illegal instruction";
    case SIGABRT:
        return "Abnormal termination";
    case SIGFPE:
        return "Floating-point error";
    case SIGSEGV:
        return "Invalid memory access (segmentation fault)";
    case SIGTERM:
        return "Termination request sent to program";
    default:
        return "Unknown signal received";
    }
}

void seg_handler(int signal)
{
    if (fatalHandlerActive.test_and_set())
        parkForever();
    const char* text = signalText(signal);
    void* frames[kMaxFrames];
    // Frame 0 is this function itself and is left out below, so at most nine of the ten frames are
    // written.
    const int n = ::backtrace(frames, kMaxFrames);
    const int fd = openDetailsFile();
    if (fd >= 0) {
        writeText(fd, text);
        writeText(fd, "\r\n");
        ::backtrace_symbols_fd(frames + 1, n - 1, fd);
        ::close(fd);
    }
    writeText(2, kFatalHeader);
    writeText(2, text);
    writeText(2, "\r\n");
    ::backtrace_symbols_fd(frames + 1, n - 1, 2);
    writeText(2, "\r\n\n");
    alertAndExit(text);
}

// No case of signalText names 1, so a terminate is reported with its default text.
void std_handler() { seg_handler(1); }

void captureCallStack(QString& stack)
{
    void* frames[kMaxFrames];
    const int n = ::backtrace(frames, kMaxFrames);
    char** symbols = ::backtrace_symbols(frames, n);
    if (!symbols)
        return;
    // Appends to what stack already holds, leaving out frame 0, this function.
    for (int i = 1; i < n; ++i)
        stack += QString::fromLocal8Bit(symbols[i]) + "\n";
    // The symbols come as one allocated block, so a single free releases the strings too.
    std::free(symbols);
}

void writeErrorLog(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    const int fd = openDetailsFile();
    if (fd < 0)
        return;
    writeAll(fd, bytes.constData(), size_t(bytes.size()));
    ::close(fd);
}

QString fatalErrorMessage(const QString& text, const QString& detailsPath)
{
    // Both places are filled in one pass, so a "%2" inside text stays as it is.
    return QString("Fatal error: Unexpected exception!\r\n%1\r\n\r\nDetails have been written to file: %2\r\n"
                   "Please send it to support for inspection.")
        .arg(text, detailsPath);
}

void handleException(const QString& text)
{
    if (fatalHandlerActive.test_and_set()) {
        for (;;)
            QThread::sleep(100);
    }
    QString stack;
    // A failing capture must not cost the log: the text is still written, with a note in place of
    // the missing frames.
    try {
        captureCallStack(stack);
    } catch (...) {
        stack += "\r\nUnexpected exception occured during call stack capture!\r\n";
    }
    writeErrorLog(text + "\r\n" + stack);

    const bool gui = onGuiThread();
    if (gui) {
        runFatalAlert(text, errorDetailsPath());
    } else {
        // Widgets belong to the GUI thread, so elsewhere a second process shows the alert, and
        // execute waits until it ends. Of five prepared entries the loop takes 1 and 2, switch and
        // details path; the text is added last.
        const Prepared& p = prepared();
        QStringList args;
        for (size_t i = 1; i + 2 < p.alertArgv.size(); ++i)
            args << QFile::decodeName(p.alertArgv[i]);
        if (!p.alertArgv.empty())
            QProcess::execute(QFile::decodeName(p.alertArgv[0]), args << text);
    }

    const QByteArray err
        = QString("Fatal error: Unexpected exception!\r\n%1\r\n%2\r\n").arg(text, stack).toLocal8Bit() + "\n";
    std::fwrite(err.constData(), 1, size_t(err.size()), stderr);
    std::fflush(stderr);

    // What the user set in this session is kept; no destructor runs in a state that just failed.
    if (gui) {
        // Anything thrown while saving is swallowed, so that the exit with 255 is still reached.
        try {
            ini.store();
            theSettings.save();
        } catch (...) {
        }
    }
    // _exit does not flush the stdio buffers.
    std::fflush(stdout);
    ::_exit(255);
}

// Four arguments are program, switch, details path and text, just as alertAndExit and
// handleException pass them.
bool isFatalAlertCall(int argc, char** argv) { return argc == 4 && std::strcmp(argv[1], kAlertSwitch) == 0; }

void prepareFatalAlertProcess()
{
    // Qt aborts when no display can be opened; the crashed program's status must still be 255.
    setHandler(SIGABRT, exitWith255, 0);
    setHandler(SIGSEGV, exitWith255, 0);
}

int runFatalAlert(const QString& text, const QString& detailsPath)
{
    QMessageBox box(QMessageBox::Critical, "Zyvane", fatalErrorMessage(text, detailsPath), QMessageBox::Ok);
    runMessageBox(box);
    return 255;
}

QStringList fatalAlertCommand(const QString& program) { return {program, kAlertSwitch}; }

void watchTerminationRequests(QObject* owner, const std::function<void()>& onRequest)
{
    const int fd = prepared().termPipe[0];
    if (fd < 0)
        return;
    // A byte written before this call still lies in the pipe and fires the notifier once events
    // run.
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [fd, onRequest] {
        char buffer[64];
        // Emptied completely, else the notifier would fire again for the rest. Requests that pile
        // up before this runs therefore give one call.
        while (::read(fd, buffer, sizeof buffer) > 0) { }
        onRequest();
    });
}
