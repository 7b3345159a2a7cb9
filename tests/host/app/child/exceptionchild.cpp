// Runs the host's application object and throws from slots: each exception's box is printed instead of
// shown, and the program must go on to print "still running" and end with 0.
#include "common/guihelpers.h"
#include "host/app/QMyApp.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QMyApp app(argc, argv);
    setMessageBoxRunner([](QMessageBox& box) {
        std::printf("box icon=%d title=[%s] text=[%s]\n", int(box.icon()), qPrintable(box.windowTitle()),
            qPrintable(box.text()));
        std::fflush(stdout);
        return box.button(QMessageBox::Ok);
    });
    QObject target;
    int step = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &target, [&] {
        switch (step++) {
        case 0:
            throw "text of a const char*";
        case 1:
            throw QString("text of a QString");
        case 2:
            throw 42;
        case 3:
            throw static_cast<const char*>(nullptr);
        default:
            std::printf("still running\n");
            app.quit();
        }
    });
    timer.start(5);
    return app.exec();
}
