#pragma once
// The slicer's application object: every exception that escapes an event handler ends on the fatal-error
// road instead of unwinding through the event loop.

#include <QApplication>

class QMyApp : public QApplication
{
public:
    QMyApp(int& argc, char** argv);
    ~QMyApp() override;

    bool notify(QObject* receiver, QEvent* event) override;
};
