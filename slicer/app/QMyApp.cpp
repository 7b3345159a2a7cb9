/*
 * Wraps Qt's event delivery in a try block and turns what was thrown, be it a C string, a QString,
 * a std::exception or anything else, into the text that handleException takes.
 */
#include "slicer/app/QMyApp.h"

#include "slicer/app/FatalError.h"

#include <exception>
#include <new>

QMyApp::QMyApp(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

QMyApp::~QMyApp() = default;

bool QMyApp::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const char* text) {
        handleException(QString::fromUtf8(text));
    } catch (const QString& text) {
        handleException(text);
    } catch (const std::exception& e) {
        handleException(QString::fromUtf8(e.what()));
    } catch (...) {
        handleException("unknown exception type");
    }
}
