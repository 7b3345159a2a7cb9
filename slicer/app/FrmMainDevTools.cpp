// The developer tools' joins in the main window: the camera recorder's file and per-tick work, and the
// animation step that slides the screens.

#include "common/guihelpers.h"
#include "common/utils.h"
#include "slicer/app/FileTypes.h"
#include "slicer/app/FrmMain.h"
#include "slicer/devtools/KeyFrames.h"
#include "slicer/render/Scene.h"
#include "slicer/viewer/GCodeDrawer.h"
#include "slicer/viewer/GlViewer.h"
#include "ui_FrmMain.h"

#include <QDebug>
#include <QDir>
#include <QLabel>
#include <QMap>
#include <QOpenGLWidget>
#include <QSlider>

#include <algorithm>

void FrmMain::kfLoad()
{
    kfLoadError.clear();
    if (loadKeyFramesFile(keyFrames, &kfLoadError))
        return;
    // The next save would overwrite the flight with an empty one: the unreadable file is kept aside.
    const QString path = keyFramesFilePath();
    QFile::remove(path + ".bad");
    QFile::rename(path, path + ".bad");
    kfLoadError = tr("Camera key frames not read, the file is kept as %1: %2").arg(path + ".bad", kfLoadError);
    qWarning().noquote() << kfLoadError;
}

void FrmMain::kfSave()
{
    QString error;
    if (!saveKeyFramesFile(keyFrames, &error))
        showErrorMessage(tr("Could not save the camera key frames: %1").arg(error));
}

void FrmMain::kfToggle()
{
    if (ui->pKeyFrames->isVisible()) {
        kfSave();
        ui->pKeyFrames->hide();
    } else {
        kfFitPanel();
        kfShowStatus();
        ui->pKeyFrames->show();
    }
}

void FrmMain::kfFitPanel()
{
    // The controls stand in rows by their top edge. Each grows to what its text needs; the ones to its right
    // and the rows below move along, keeping the gaps between them. Run again it changes nothing.
    QWidget* panel = ui->pKeyFrames;
    QLabel* status = ui->lKeyFrame;
    const int margin = status->x();
    const int minGap = 3; // the form's controls touch or overlap by a pixel
    QMap<int, QList<QWidget*>> byTop;
    for (QWidget* w : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        byTop[w->y()].append(w);
    const QList<QList<QWidget*>> rows = byTop.values();
    auto bottomOf = [](const QList<QWidget*>& row) {
        int bottom = 0;
        for (const QWidget* w : row)
            bottom = std::max(bottom, w->geometry().bottom() + 1);
        return bottom;
    };
    QList<int> rowGaps;
    for (int r = 0; r + 1 < rows.size(); ++r)
        rowGaps << std::max(minGap, rows[r + 1].first()->y() - bottomOf(rows[r]));

    int right = 0;
    int top = rows.isEmpty() ? 0 : rows.first().first()->y();
    for (int r = 0; r < rows.size(); ++r) {
        QList<QWidget*> row = rows[r];
        std::sort(row.begin(), row.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
        int x = row.first()->x();
        for (int i = 0; i < row.size(); ++i) {
            QWidget* w = row[i];
            const int gap = i + 1 < row.size() ? std::max(minGap, row[i + 1]->x() - w->geometry().right() - 1) : 0;
            // The status line spans the panel: its width is set below.
            const int width = w == status ? w->width() : std::max(w->width(), w->sizeHint().width());
            w->setGeometry(x, top, width, std::max(w->height(), w->sizeHint().height()));
            x = w->geometry().right() + 1 + gap;
        }
        if (row.size() > 1 || row.first() != status)
            right = std::max(right, row.last()->geometry().right() + 1);
        top = bottomOf(row) + (r < rowGaps.size() ? rowGaps[r] : 0);
    }
    // The status line's longest form.
    const int statusWidth = status->fontMetrics().horizontalAdvance("Pos: 99.99 Count:999 rendering");
    const int width = std::max({panel->width(), right + margin, statusWidth + 2 * margin});
    status->resize(width - 2 * margin, status->height());
    panel->resize(width, std::max(panel->height(), top + margin / 2));
}

void FrmMain::kfShowStatus()
{
    if (keyFrames.isEmpty()) {
        ui->lKeyFrame->setText("No frames");
        return;
    }
    static const char* const stateNames[3] = {"stopped", "playing", "rendering"};
    ui->lKeyFrame->setText(QString("Pos: ") + QString::number(double(kfKeyIndex()), 'g', 2) + " "
        + "Count:" + QString::number(keyFrames.size()) + " " + stateNames[std::clamp(kfState, 0, 2)]);
}

KeyFrame FrmMain::kfCurrentKeyFrame() const
{
    KeyFrame k;
    k.duration = kfDuration;
    k.camera = viewer->camera.eye;
    k.layer = ui->slGCodeLayer->value();
    const QSlider* line = ui->slGCodeLine;
    const int range = line->maximum() - line->minimum();
    k.linePos = range == 0 ? 0 : int(std::lround(double(line->value() - line->minimum()) / range * 1000000.0));
    return k;
}

void FrmMain::kfInterpolate(float t, bool snap)
{
    if (keyFrames.isEmpty())
        return;
    const int count = keyFrames.size();
    const KeyFrame k = snap ? keyFrames[std::clamp(int(std::lround(keyFrames.keyIndexFromTime(t))), 0, count - 1)]
                            : keyFrames.interpolate(t);
    viewer->camera.eye = k.camera;
    viewer->camera.eyeAnimated = k.camera;
    ui->slGCodeLayer->setValue(k.layer);
    QSlider* line = ui->slGCodeLine;
    line->setValue(
        int(std::lround(double(line->maximum() - line->minimum()) * (k.linePos / 1000000.0) + line->minimum())));
    viewer->paintBox->repaint();
    // A GL view whose window the system holds back paints nothing on repaint; a captured frame must
    // still be this one, so the view is drawn into its framebuffer directly.
    if (viewer->captureFrame)
        if (auto* gl = qobject_cast<QOpenGLWidget*>(viewer->paintBox))
            gl->grabFramebuffer();
}

static V3f keyPosition(const KeyFrame& k) { return V3f(k.camera.e[12], k.camera.e[13], k.camera.e[14]); }

void FrmMain::drawCameraPath()
{
    for (int i = 0; i + 1 < keyFrames.size(); ++i)
        drawTube(keyPosition(keyFrames[i]), keyPosition(keyFrames[i + 1]), 0.5f, 0x808080, 0.6f);
    if (keyFrames.isEmpty())
        return;
    const float end = keyFrames.duration() - 0.125f;
    // Counted steps: a float sum would drift off the 1/8 s grid along a long flight.
    for (int n = 0; n * 0.125f < end; ++n) {
        const float w = n * 0.125f;
        drawTube(keyPosition(keyFrames.interpolate(w)), keyPosition(keyFrames.interpolate(w + 0.125f)), 0.3f, 0x00FF00,
            0.6f);
    }
    for (int v = 0; v < keyFrames.virtualCount(); ++v)
        drawDebugCube(keyPosition(keyFrames.virtualKeyFrame(v)), 0x0000FF, 1.5f);
    drawDebugCube(keyPosition(keyFrames[keyFrames.nearestKeyIndex(kfTime)]), 0xFF0000, 2);
}

float FrmMain::kfKeyIndex() const { return keyFrames.keyIndexFromTime(kfTime); }

void FrmMain::kfUpdate(float dt)
{
    kfDuration = 1;
    if (!ui->pKeyFrames->isVisible())
        return;
    if (keyFrames.isEmpty()) {
        kfTime = 0;
        kfShowStatus();
        return;
    }
    kfTime = std::clamp(kfTime, 0.0f, keyFrames.duration());
    const float ki = kfKeyIndex();
    const int k = int(ki);
    if (k >= 0 && k < keyFrames.size() && double(keyFrames[k].duration) != ui->seKeyDuration->value()) {
        kfSyncingDuration = true;
        ui->seKeyDuration->setValue(double(keyFrames[k].duration));
        kfSyncingDuration = false;
    }
    kfDuration = float(ui->seKeyDuration->value());
    kfShowStatus();
    if (kfState == 0)
        return;
    viewer->captureFrame = kfState == 2;
    kfInterpolate(kfTime, false);
    if (kfState == 2) {
        // The frame number decides the time, so a timeline of d seconds gives exactly ceil(24 d) images.
        const QString folder = devPath("c:/!capture/");
        QDir().mkpath(folder);
        viewer->capturedFrame.save(folder + QString::asprintf("%.4d", kfFrameNo) + ".bmp", "BMP");
        ++kfFrameNo;
        kfTime = float(double(kfFrameNo) / 24.0);
    } else
        kfTime += dt;
    if (kfTime >= keyFrames.duration())
        kfState = 0;
}

void FrmMain::kfRepaint() { repaintView(); }

void FrmMain::kfGoToKey(int k)
{
    kfState = 0;
    if (keyFrames.isEmpty()) {
        kfTime = 0;
        return;
    }
    kfTime = keyFrames.timeAtKey(std::clamp(k, 0, keyFrames.size() - 1));
    kfInterpolate(kfTime, true);
}

void FrmMain::on_bkfPrev_clicked() { kfGoToKey(int(kfKeyIndex() - 1)); }

void FrmMain::on_bkfNext_clicked() { kfGoToKey(int(kfKeyIndex() + 1)); }

void FrmMain::on_bkfHome_clicked()
{
    kfState = 0;
    kfTime = 0;
    kfInterpolate(0, true);
}

void FrmMain::on_bkfEnd_clicked()
{
    kfState = 0;
    kfTime = keyFrames.duration();
    kfInterpolate(kfTime, true);
}

void FrmMain::on_bkfPlay_clicked() { kfState = kfState == 0 ? 1 : 0; }

void FrmMain::on_bkfRender_clicked()
{
    if (kfState != 0) {
        kfState = 0;
        return;
    }
    kfState = 2;
    kfTime = 0;
    kfFrameNo = 0;
}

void FrmMain::on_bkfSet_clicked()
{
    const int k = int(std::lround(kfKeyIndex()));
    if (k >= 0 && k < keyFrames.size())
        keyFrames[k] = kfCurrentKeyFrame();
    kfRepaint();
}

void FrmMain::on_bkfInsert_clicked()
{
    const int k = keyFrames.isEmpty() ? 0 : int(kfKeyIndex());
    keyFrames.insert(k, kfCurrentKeyFrame());
    kfTime = keyFrames.timeAtKey(k);
    kfRepaint();
}

void FrmMain::on_bkfInsertAfter_clicked()
{
    const int k = std::min(int(keyFrames.size()), std::max(0, int(std::lround(kfKeyIndex())) + 1));
    keyFrames.insert(k, kfCurrentKeyFrame());
    kfTime = keyFrames.timeAtKey(k);
    kfRepaint();
}

void FrmMain::on_bkfDelete_clicked()
{
    const int k = int(std::lround(kfKeyIndex()));
    if (k >= 0 && k < keyFrames.size())
        keyFrames.remove(k);
    kfTime = keyFrames.timeAtKey(k);
    kfInterpolate(kfTime, true);
    kfRepaint();
}

void FrmMain::on_bkfDeleteAll_clicked()
{
    keyFrames.clear();
    kfRepaint();
}

void FrmMain::on_seKeyDuration_valueChanged(double value)
{
    if (kfSyncingDuration)
        return;
    const int k = int(kfKeyIndex()); // the key the box shows
    if (k >= 0 && k < keyFrames.size())
        keyFrames[k].duration = float(value);
    kfRepaint();
}

void FrmMain::animate1(double, double dt)
{
    const float step = float(dt);
    if (follow(screenId_animated, float(screenId), animationT(step, 0.7f, 0.25f), 0.001f)) {
        repaintView();
        slideInProgress = true;
    } else if (slideInProgress) {
        viewer->enableMouseSignal();
        slideInProgress = false;
        runHeldKeys();
    }

    if (viewer->drawMode() == 2) {
        const QString name = ui->lGCodeFileName->text();
        setWindowTitle(sProgramTitle() + " GCode:[" + name + "]" + (name.startsWith(tr("Unsaved GCode: ")) ? "*" : ""));
    } else
        setWindowTitle(sProgramTitle() + " Project:[" + fileOps.fileName + "]" + (fileOps.changeCount != 0 ? "*" : ""));

    if (gcodeAnimate && viewer->editMode == emGCode && centralWidget()->isEnabled())
        repaintView();
    if (m_gcodeDrawer->updateAnimation(step))
        repaintView();
    btnSys.setFadeTargets(interfaceLevel < 2 ? 1 : 0);
    if (btnSys.update(step))
        repaintView();

    bool recoloured = false;
    if (!canDrawDualHead) {
        const PrinterPreset& preset = printerPresetInForce(*this);
        if (preset.canDrawDualHead()) {
            canDrawDualHead = true;
            for (Obj& o : project.objects)
                o.color = clToolHead[std::clamp(int(o.toolHead), 0, 7)];
            recoloured = true;
        }
    }
    updateObjListView(recoloured, false);
}
