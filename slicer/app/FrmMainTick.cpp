// The main window's 15 ms tick, its start-up steps and the messages of other programs.

#include "common/cmdline.h"
#include "common/guihelpers.h"
#include "common/ipc.h"
#include "common/utils.h"
#include "common/zvsettings.h"
#include "slicer/app/FileTypes.h"
#include "slicer/app/FrmMain.h"
#include "slicer/app/ServerAddresses.h"
#include "slicer/devtools/ZVDebug.h"
#include "slicer/viewer/GCodeDrawer.h"
#include "slicer/viewer/GlViewer.h"
#include "ui_FrmMain.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

void FrmMain::onTimer()
{
    static const QIcon lockedIcon(resFileName("locked_tall.png"));
    static const QIcon unlockedIcon(resFileName("unlocked_tall.png"));

    lastAnimationSteps = animation.advance(Animation::steadyNow());
    if (options.repaintRequested) {
        options.repaintRequested = false;
        repaintView();
    }
    double dt = 0.015;
    if (frameTimer.isValid()) {
        dt = std::clamp(double(frameTimer.nsecsElapsed()) * 1e-9, 0.015, 0.5);
        frameTimer.restart();
    } else
        frameTimer.start();
    lastFrameDt = dt;

    m_gcodeDrawer->accel = options.accelSettings();
    m_gcodeDrawer->highQuality = gcodeHQ;
    m_gcodeDrawer->animate = gcodeAnimate;
    ClipPlaneSettings drawnPlane = clipPlane;
    drawnPlane.applyWorkAreaConfig(m_currentPrinterPreset);
    m_gcodeDrawer->clipPlane = drawnPlane;

    updateObjEditControls();
    updateUIFrames();
    if (viewer->animating) {
        viewer->animating = false;
        repaintView();
    }
    if (ui->seGCodeLine->value() != ui->seGCodeLine->maximum())
        sliceScreen.gcodeLinePicked = true;
    updateControls();
    if (startupNeeded) {
        startupNeeded = false;
        startup();
    }
    kfUpdate(float(dt));
    if (options.updateCheckRequested) {
        options.updateCheckRequested = false;
        runConnectivityProbe();
    }
    refreshIcon(ui->bUniformScale, ui->chUniformScale->isChecked() ? lockedIcon : unlockedIcon);
    saveTimer += float(dt);
    if (saveTimer > 5) {
        saveTimer = 0;
        iniSaveIfChanged();
    }
    if (!isMinimized())
        wasMaximized = isMaximized();

    // Messages held meanwhile go first, so the order of arrival is kept.
    while (!heldMessages.isEmpty() && !messagesWait())
        handleMessage(heldMessages.takeFirst());
    QByteArray message;
    while (ipc_getMessage(message))
        handleMessage(message);

    if (!settingsFileToImport.isEmpty() && !isJobRunning()) {
        const QString path = settingsFileToImport;
        settingsFileToImport.clear();
        importSettings(path);
    }
    project.refreshWorldBBs(0.1f);
}

void FrmMain::bringToFront()
{
    FuckingSetForegroundWindow(int(winId()));
    if (isMinimized()) {
        if (wasMaximized)
            showMaximized();
        else
            showNormal();
    }
    raise();
    activateWindow();
    // The open dialog stays in front of the window: the file handed over waits for its answer.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

bool FrmMain::messagesWait() const
{
    // A job reads the scene and the preview while it pumps events. A modal dialog belongs to a command that
    // goes on with the scene as it left it: an import waiting for its unit question places its model, and
    // marks it selected, as the last object once the answer comes. A drag in the view goes on with the
    // selection it took at the press, which a model opened meanwhile would replace. The tick runs on under
    // all three.
    return isJobRunning() || QApplication::activeModalWidget() != nullptr || (viewer && viewer->mouseOp != 0);
}

void FrmMain::handleMessage(const QByteArray& message)
{
    const bool open = message.startsWith("open ");
    const bool showline = message.startsWith("showline ");
    if (message != "focus" && !open && !showline)
        return;
    bringToFront();
    if ((open || showline) && messagesWait()) {
        heldMessages << message;
        return;
    }
    if (open) {
        const QString path = QString::fromUtf8(message.mid(5));
        if (openOneFile(path) && (fileIsProject(path) || fileIsGCode(path)))
            viewer->camera.reset(false);
        return;
    }
    if (!showline)
        return;
    const QList<QByteArray> parts = message.mid(9).split('\t');
    if (parts.size() != 2)
        return;
    const QString path = QString::fromUtf8(parts[1]);
    if (!fileExists(path))
        return;
    setEditMode(emGCode, true);
    // Another file replaces the G-code shown: edited G-code is asked about first, and kept with its view.
    if (ui->lGCodeFileName->text() != path) {
        if (keepEditedGCode())
            return;
        loadGCode(path, true, -1);
    }
    viewer->paintBox->repaint();
    const int line = parts[0].trimmed().toInt(); // a non-numeric line reads as 0
    ui->seGCodeLayer->setValue(m_gcodeDrawer->layerAtLine(line));
    ui->seGCodeLine->setValue(line);
}

void FrmMain::runConnectivityProbe()
{
    // Without a configured probe address nothing is sent; the update check decides on its own.
    const QString address = connectivityProbeAddress();
    bool connected = address.isEmpty();
    if (!connected) {
        QNetworkAccessManager manager;
        QEventLoop loop;
        QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(address)));
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        connected = reply->bytesAvailable() > 0;
        reply->deleteLater();
    }
    if (!connected) {
        showErrorMessage(tr("You are not connected to the internet!"));
        return;
    }
    updater.checkNewVersion(true);
    if (!updater.updateContent.isEmpty()) {
        tickTimer->stop();
        close();
    }
}

void FrmMain::startup()
{
    // The developer tools' one debug geometry view, a window of its own that lives as long as the G-code
    // screen's layer slider.
    auto* debugView = new ZVDebug;
    connect(ui->slGCodeLayer, &QObject::destroyed, [view = QPointer<ZVDebug>(debugView)] { delete view.data(); });
    animation.lastTime = Animation::steadyNow();
    QTimer::singleShot(1000, this, &FrmMain::delayedStartup);
    // A file named on the command line was opened already: the welcome project must not replace it.
    const QString argument = paramStr(1);
    const bool fileGiven = !argument.isEmpty() && fileExists(argument);
    if (askForCheckUpdates && !fileGiven) {
        fileOps.open(":/res/welcome.zvprj", true);
        fileOps.fileName.clear();
        int i = 0;
        for (Obj& o : project.objects) {
            o.animMatrix = o.matrix;
            o.animMatrix.e[13] += 300.0f * float(i++);
        }
    }
    updateParkingX();
}

void FrmMain::delayedStartup()
{
    for (const QString& folder : {appPath(), tempPath()})
        if (fileExists(folder + "Zyvane_updater.exe"))
            fileDelete(folder + "Zyvane_updater.exe");
    if (askForCheckUpdates) {
        QMessageBox box(QMessageBox::Question, tr("Check for updates"),
            tr("Looks like Zyvane started for the first time.\nDo you want to check for updates on application "
               "startup?"),
            QMessageBox::Yes | QMessageBox::No, this);
        box.setButtonText(QMessageBox::Yes, tr("Yes"));
        box.setButtonText(QMessageBox::No, tr("No"));
        QAbstractButton* answer = runMessageBox(box);
        options.setCheckForUpdatesOnStartup(answer == box.button(QMessageBox::Yes));
        askForCheckUpdates = false;
    }
    if (options.checkForUpdatesOnStartup())
        updater.checkNewVersion(false);
}
