#pragma once
// The slicer's last-resort error road. Everything thrown that nobody catches, and every fatal signal, ends
// here: the details file appDataPath() + "ZVError.txt" (owner-only, replaced: the text, CR LF, the call
// stack one frame per line, Latin-1 with "?" for other characters), an alert, the message on standard error
// and exit status 255. A second fatal error while the first is handled parks its thread, so there is one
// file, one alert and one exit.
//
// Signals are handled without Qt, allocation or locks, on an alternate stack, with everything they need
// prepared at start; their alert comes from a second process: the program re-executed in its alert-only
// mode. SIGTERM is not an error: it asks the program to quit.

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class QObject;

extern std::atomic_flag fatalHandlerActive;

QString errorDetailsPath(); // appDataPath() + "ZVError.txt"
// appDataPath() + "downloads/", created owner-only: the one folder for models downloaded from the web.
QString downloadsPath();
void deleteDownloadedTempFiles();

// The arguments that run a program in its alert-only mode: alertCommand + details path + text.
// Prepares the details path, the alternate signal stack and the stack unwinder, and installs the handlers:
// SIGINT ignored, SIGILL, SIGABRT, SIGFPE, SIGSEGV and SIGBUS to seg_handler, SIGTERM to the quit request,
// std_handler as the terminate handler. Call first thing, before any thread starts.
void installFatalErrorHandlers(const QStringList& alertCommand);
// The running executable's path, readable before the application object exists.
QString executablePath();

[[noreturn]] void handleException(const QString& text);
[[noreturn]] void seg_handler(int signal);
[[noreturn]] void std_handler();
const char* signalText(int signal);
void writeErrorLog(const QString& text);
void captureCallStack(QString& stack);
QString fatalErrorMessage(const QString& text, const QString& detailsPath); // the alert's text

// The alert-only mode: "<program> /fatalAlert <details path> <text>".
QStringList fatalAlertCommand(const QString& program);
bool isFatalAlertCall(int argc, char** argv);
// Shows the alert (through runMessageBox) and returns 255; needs an application object.
int runFatalAlert(const QString& text, const QString& detailsPath);
// Before the application object exists: a display that cannot be opened must still end with 255.
void prepareFatalAlertProcess();

// Calls onRequest on the GUI thread for every SIGTERM (also one that came before this was called).
void watchTerminationRequests(QObject* owner, const std::function<void()>& onRequest);
