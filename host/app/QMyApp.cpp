#include "host/app/QMyApp.h"

#include "common/cmdline.h"
#include "common/guihelpers.h"
#include "common/ipc.h"
#include "common/zvsettings.h"
#include "host/app/FrmMain.h"
#include "host/app/applog.h"
#include "host/app/termsignals.h"

#include <QMessageBox>

#include <memory>

QMyApp::QMyApp(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool QMyApp::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        handleException(currentExceptionText());
    }
    return false;
}

QString currentExceptionText()
{
    try {
        throw;
    } catch (const char* text) {
        return text ? QString::fromUtf8(text) : QString();
    } catch (const QString& text) {
        return text;
    } catch (...) {
        return "unknown exception type";
    }
}

void handleException(const QString& text)
{
    qCWarning(lcApp) << "### EXCEPTION: " << text;
    QMessageBox box(QMessageBox::Critical, "", QString("EXCEPTION : %1").arg(text), QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    runMessageBox(box);
}

int pellundMain(int argc, char** argv)
{
    // Fixed here, not taken from the binary's file name: the socket a second start looks for and the data
    // folder beside the slicer's both follow this name.
    QCoreApplication::setApplicationName("Pellund");
    setAppName("Pellund");
    // The report of an exception from the steps below needs the application object: it outlives them.
    std::unique_ptr<QMyApp> app;
    try {
        theSettings.init("Pellund");
        app = std::make_unique<QMyApp>(argc, argv);
        // A logout or shutdown ends the host as a quit does, the printers stopped and cooled first. Taken from
        // here on: a signal that comes while the window is being made is answered once it runs.
        TermSignals termSignals;
        if (ipc_handOverToRunningInstance(appName(), paramStr(1)))
            return 0;
        setDarkTheme(*app);
        auto window = std::make_unique<FrmMain>();
        QObject::connect(&termSignals, &TermSignals::received, window.get(), &FrmMain::quitOnSignal);
        QObject::connect(
            window.get(), &FrmMain::endRequested, app.get(), &QCoreApplication::quit, Qt::QueuedConnection);
        window->show();
        const int code = QApplication::exec();
        // Before the window goes: nothing may arrive for a window that no longer exists.
        ipc_stopServer();
        window.reset();
        return code;
    } catch (...) {
        const QString text = currentExceptionText();
        if (app)
            handleException(text);
        else
            qCWarning(lcApp) << "### EXCEPTION: " << text;
    }
    ipc_stopServer();
    return -1;
}
