/*
 * Takes the process from its raw arguments to its exit status. zyvaneMain first splits off the
 * call that only shows a fatal alert; any other start installs the fatal error handlers and goes
 * through runGuarded, whose exceptions end in handleException. runGuarded keeps a fixed order:
 * settings, Qt attributes and surface format, the application object, the checks that may end the
 * run early, then the window and its event loop. The stored rendering API ties these steps
 * together, as it picks the attributes, the OpenGL check and the GLES flag.
 */
#include "slicer/app/Startup.h"

#include "common/guihelpers.h"
#include "common/ipc.h"
#include "common/leakcheck.h"
#include "common/utils.h"
#include "common/zvsettings.h"
#include "slicer/app/AppContext.h"
#include "slicer/app/FatalError.h"
#include "slicer/app/FrmMain.h"
#include "slicer/app/QMyApp.h"
#include "slicer/app/Translator.h"
#include "slicer/devtools/AutoTest.h"
#include "slicer/dialogs/FrmSlicer.h"
#include "slicer/engine/Slice.h"
#include "slicer/params/SlicerPresets.h"
#include "slicer/previews/PreviewSlicer.h"
#include "slicer/render/GLState.h"
#include "slicer/viewer/GlViewer.h"

#include <QFile>
#include <QFont>
#include <QMessageBox>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QTimer>

namespace {

const char kRenderingApiKey[] = "FrmOptions.cbRenderingApi";

// Qt reads these attributes while the application object is built, so this runs before QMyApp
// exists. A stored text that is neither name gets desktop OpenGL, without clearing the GLES
// attribute.
void applyRenderingApiAttributes(const QString& api)
{
    if (api == "Legacy") {
        QCoreApplication::setAttribute(Qt::AA_UseOpenGLES, true);
        QCoreApplication::setAttribute(Qt::AA_UseDesktopOpenGL, false);
    } else if (api == "OpenGL") {
        QCoreApplication::setAttribute(Qt::AA_UseDesktopOpenGL, true);
        QCoreApplication::setAttribute(Qt::AA_UseOpenGLES, false);
    } else {
        QCoreApplication::setAttribute(Qt::AA_UseDesktopOpenGL, true);
    }
}

void applyHighDpiSwitches(int argc, char** argv)
{
    const bool scaling = argumentContains(argc, argv, "enablehighdpiscaling");
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, scaling);
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling, !scaling);
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, argumentContains(argc, argv, "usehighdpipixmaps"));
}

// Stores "Legacy", tells the user and answers false when desktop OpenGL was asked for but cannot run.
bool graphicsSufficient(const QString& api)
{
    // Needs the application object, since the probe creates a surface and a context. "Legacy" or
    // an unknown text passes without a probe.
    if (api != "OpenGL" || hasOpenGL30())
        return true;
    iniWrite(kRenderingApiKey, QString("Legacy"));
    iniSaveIfChanged();
    QMessageBox box(QMessageBox::Critical, QObject::tr("Critical"),
        QObject::tr("This hardware does not meet the high performance graphics requirements.\nThe program will exit "
                    "and start in compatibility mode next time.\nPlease start it again..."),
        QMessageBox::Ok);
    runMessageBox(box);
    return false;
}

int runGuarded(int argc, char** argv)
{
    theSettings.init("Zyvane");
    const QString api = iniRead(kRenderingApiKey, QString("OpenGL"));
    applyRenderingApiAttributes(api);
    applyHighDpiSwitches(argc, argv);
    useProgramSurfaceFormat();

    QMyApp app(argc, argv);
    // Destroyed before the application object, while the GL driver the start-up check loaded is still there.
    struct EarlyLeakCheck
    {
        ~EarlyLeakCheck() { checkLeaksWhileDriversLoaded(); }
    } leakCheck;
    // -1 lets the start go on; 0, 1 or 255 ends the process with that status before the theme,
    // translator or window is set up.
    const int answer = answerRenderingApiSwitches(QCoreApplication::arguments());
    if (answer >= 0)
        return answer;

    applyLook(app, !argumentContains(argc, argv, "disablefontscaling"));
    // Comes before graphicsSufficient, so its message box can appear in the stored language.
    multilangInit();
    QCoreApplication::addLibraryPath(appPath());
    _GLST::forcedGLES = api == "Legacy";
    if (!graphicsSufficient(api))
        return 0;
    if (ipc_handOverToRunningInstance(appName(), paramStr(1)))
        return 0;
    installDevToolHooks(defaultSlicerHooks());
    // The lambda looks the profile up at each call: the slicing dialog's parameters while an
    // instance exists, else the current preset's.
    previewSlicer.currentProfile = [] {
        return FrmSlicer::instance ? FrmSlicer::instance->getParams()
                                   : SlicerPresetsManager::instance().mCurrent.params;
    };
    // A termination request closes the window from a timer: the wait box lets the window system's events
    // through while an operation runs, and the request must not act in the middle of it (the box holds timers
    // back). One that comes before the event loop runs ends the start instead, as a quit then would be lost.
    bool terminationRequested = false;
    // Each request starts its own timer, and the code below may call terminate directly too; the
    // flag lets the closing run once.
    bool terminationDone = false;
    const auto terminate = [&terminationDone] {
        if (terminationDone)
            return;
        terminationDone = true;
        if (frmMain)
            frmMain->closeWithoutQuestion();
        QCoreApplication::quit();
    };
    watchTerminationRequests(&app, [&app, &terminationRequested, terminate] {
        terminationRequested = true;
        QTimer::singleShot(1, &app, terminate);
    });
    // Declared outside the window's block, so the window, which is handed it, is destroyed first.
    AppContext context;
    {
        FrmMain window(context, QApplication::activeWindow());
        if (window.askForCheckUpdates)
            window.showMaximized();
        else
            window.show();
        // The direct call closes the window without entering the loop; the clean-up after it runs
        // on both paths.
        if (terminationRequested)
            terminate();
        else
            QApplication::exec();
        // The preview worker reports to the window's slicing dialog: it ends while both still exist.
        context.previewSlicer.shutDown();
    }
    // Before the application object goes: the server's socket notifiers need it.
    cancelSlice(false);
    deleteDownloadedTempFiles();
    ipc_stopServer();
    return 0;
}

} // namespace

// The comparison is exact, so "large" gives 8, as does the "Extra Small" that applyLook takes when
// nothing is stored.
int fontPointSize(const QString& name)
{
    if (name == "Extra Large")
        return 18;
    if (name == "Large")
        return 14;
    if (name == "Medium")
        return 12;
    if (name == "Small")
        return 10;
    return 8;
}

void applyLook(QApplication& app, bool fontScaling)
{
    setDarkTheme(app);
    // Only the size is the option's: the theme's family and weight stay.
    if (fontScaling) {
        QFont font = QApplication::font();
        font.setPointSize(fontPointSize(iniRead("FrmOptions.cbFontSize", QString("Extra Small"))));
        QApplication::setFont(font);
    }
}

// Works on the raw argv because runGuarded first calls it before the application object exists. A
// part is enough: "-EnableHighDpiScaling=1" matches "enablehighdpiscaling".
bool argumentContains(int argc, char** argv, const char* text)
{
    for (int i = 0; i < argc; ++i)
        if (QString::fromLocal8Bit(argv[i]).contains(QLatin1String(text), Qt::CaseInsensitive))
            return true;
    return false;
}

int answerRenderingApiSwitches(const QStringList& arguments)
{
    // The program path counts as an argument, so a lone switch makes a size of 2 and a switch with
    // its value 3.
    if (arguments.size() == 2 && arguments[1] == "/getRenderingApi") {
        const QString api = iniRead(kRenderingApiKey, QString("OpenGL"));
        return api == "Legacy" ? 0 : api == "OpenGL" ? 1 : 255;
    }
    if (arguments.size() == 3 && arguments[1] == "/setRenderingApi") {
        if (arguments[2] != "0" && arguments[2] != "1")
            return 255;
        iniWrite(kRenderingApiKey, QString(arguments[2] == "0" ? "Legacy" : "OpenGL"));
        iniSaveIfChanged();
        return 0;
    }
    return -1;
}

void useProgramSurfaceFormat()
{
    QSurfaceFormat format;
    format.setSamples(4);
    QSurfaceFormat::setDefaultFormat(format);
}

bool hasOpenGL30()
{
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!context.create() || !context.makeCurrent(&surface))
        return false;
    // The context's own format tells what the driver delivered, not what was asked for: 2.1 fails,
    // 3.0 or 4.6 passes, and an OpenGL ES 3.2 context is refused.
    const QSurfaceFormat f = context.format();
    const bool ok = !context.isOpenGLES() && f.majorVersion() >= 3;
    context.doneCurrent();
    return ok;
}

int zyvaneMain(int argc, char** argv)
{
    QCoreApplication::setApplicationName("Zyvane");
    setAppName("Zyvane");
    // Tested before the handlers go in, so the alert process runs without them.
    if (isFatalAlertCall(argc, argv)) {
        prepareFatalAlertProcess();
        QApplication app(argc, argv);
        return runFatalAlert(QString::fromLocal8Bit(argv[3]), QFile::decodeName(argv[2]));
    }
    installFatalErrorHandlers(fatalAlertCommand(executablePath()));
    try {
        return runGuarded(argc, argv);
    } catch (const char* text) {
        handleException(QString::fromUtf8(text));
    } catch (const QString& text) {
        handleException(text);
    } catch (...) {
        handleException("unknown exception type");
    }
}
