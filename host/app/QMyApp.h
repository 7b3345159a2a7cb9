#pragma once
// The host's application object and entry point. An exception that escapes an event handler is reported in
// a message box and the host goes on; one that escapes the entry point's own steps ends it with -1.

#include <QApplication>

class QMyApp : public QApplication
{
public:
    QMyApp(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override; // false when the delivery threw
};

// Writes "### EXCEPTION: " and the text to the debug log and shows "EXCEPTION : <text>" in a critical box
// (through the message-box runner); returns when the box is closed.
void handleException(const QString& text);

// The text of the exception being handled, called inside a catch block: a const char* as UTF-8 text (null:
// empty), a QString as it is, anything else "unknown exception type".
QString currentExceptionText();

// The whole program: single instance (a second start hands its file over and returns 0), the window, the
// event loop; its exit code.
int pellundMain(int argc, char** argv);
