// The developer tools' joins in the main window: the camera recorder's file and per-tick work, and the
// animation step that slides the screens.

#include "common/guihelpers.h"
#include "slicer/app/FrmMain.h"
#include "slicer/devtools/KeyFrames.h"
#include "slicer/viewer/GlViewer.h"
#include "ui_FrmMain.h"

#include <QDebug>

void FrmMain::kfLoad()
{
    QString error;
    if (!loadKeyFramesFile(keyFrames, &error))
        qDebug().noquote() << "camera key frames not read:" << error;
}

void FrmMain::kfSave()
{
    QString error;
    if (!saveKeyFramesFile(keyFrames, &error))
        showErrorMessage(tr("Could not save the camera key frames: %1").arg(error));
}

void FrmMain::kfUpdate(float)
{
    if (ui->pKeyFrames->isVisible())
        ui->lKeyFrame->setText(tr("%1 key frames, %2 s").arg(keyFrames.size()).arg(double(keyFrames.duration())));
}

void FrmMain::animate1(double, double dt)
{
    if (screenId_animated != float(screenId)) {
        follow(screenId_animated, float(screenId), animationT(float(dt), 0.7f, 0.25f), 0.001f);
        repaintView();
        slideInProgress = true;
    } else if (slideInProgress) {
        enableInputEvents();
        slideInProgress = false;
    }
}
