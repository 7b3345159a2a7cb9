/*
 * Edits, plays and renders a camera flight. The button handlers change the key list, the time
 * kfTime and the state kfState; update, run once per tick, turns the time into a view through
 * interpolate. A tick clamps the time, matches the duration box to the current key, shows the pose
 * and only then advances the time, so the starting frame is shown too. Positions are fractional
 * key indices from keyIndex; some commands truncate them and others round, which decides the key
 * they act on.
 */
#include "slicer/app/KeyFrameRecorder.h"

#include "common/guihelpers.h"
#include "common/utils.h"
#include "slicer/app/applog.h"
#include "slicer/render/Scene.h"
#include "slicer/viewer/GlViewer.h"
#include "ui_FrmMain.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QOpenGLWidget>
#include <QSlider>

#include <algorithm>
#include <cmath>

KeyFrameRecorder::KeyFrameRecorder(Ui::FrmMain& form, GlViewer* view, QObject* parent)
    : QObject(parent)
    , ui(form)
    , viewer(view)
{
    connect(ui.bkfPrev, &QPushButton::clicked, this, &KeyFrameRecorder::prevKey);
    connect(ui.bkfNext, &QPushButton::clicked, this, &KeyFrameRecorder::nextKey);
    connect(ui.bkfHome, &QPushButton::clicked, this, &KeyFrameRecorder::home);
    connect(ui.bkfEnd, &QPushButton::clicked, this, &KeyFrameRecorder::end);
    connect(ui.bkfPlay, &QPushButton::clicked, this, &KeyFrameRecorder::play);
    connect(ui.bkfRender, &QPushButton::clicked, this, &KeyFrameRecorder::render);
    connect(ui.bkfSet, &QPushButton::clicked, this, &KeyFrameRecorder::setKey);
    connect(ui.bkfInsert, &QPushButton::clicked, this, &KeyFrameRecorder::insertKey);
    connect(ui.bkfInsertAfter, &QPushButton::clicked, this, &KeyFrameRecorder::insertKeyAfter);
    connect(ui.bkfDelete, &QPushButton::clicked, this, &KeyFrameRecorder::deleteKey);
    connect(ui.bkfDeleteAll, &QPushButton::clicked, this, &KeyFrameRecorder::deleteAllKeys);
    connect(ui.seKeyDuration, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
        &KeyFrameRecorder::durationChanged);
}

void KeyFrameRecorder::load()
{
    kfLoadError.clear();
    if (loadKeyFramesFile(keyFrames, &kfLoadError))
        return;
    // The next save would overwrite the flight with an empty one: the unreadable file is kept aside.
    const QString path = keyFramesFilePath();
    // QFile::rename does not replace an existing file, so one kept from an earlier failure has to
    // go first.
    QFile::remove(path + ".bad");
    QFile::rename(path, path + ".bad");
    kfLoadError = tr("Camera key frames not read, the file is kept as %1: %2").arg(path + ".bad", kfLoadError);
    qCWarning(lcSlicerApp).noquote() << kfLoadError;
}

void KeyFrameRecorder::save()
{
    QString error;
    if (!saveKeyFramesFile(keyFrames, &error))
        showErrorMessage(tr("Could not save the camera key frames: %1").arg(error));
}

void KeyFrameRecorder::toggle()
{
    if (ui.pKeyFrames->isVisible()) {
        save();
        ui.pKeyFrames->hide();
    } else {
        fitPanel();
        showStatus();
        ui.pKeyFrames->show();
    }
}

bool KeyFrameRecorder::isPathVisible() const { return ui.pKeyFrames->isVisible() && kfState != 2; }

void KeyFrameRecorder::fitPanel()
{
    // The controls stand in rows by their top edge. Each grows to what its text needs; the ones to its right
    // and the rows below move along, keeping the gaps between them. Run again it changes nothing.
    QWidget* panel = ui.pKeyFrames;
    QLabel* status = ui.lKeyFrame;
    const int margin = status->x();
    const int minGap = 3; // the form's controls touch or overlap by a pixel
    // A QMap iterates by ascending key, so the rows come out from top to bottom whatever order the
    // controls were created in.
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
    // Measured before any control moves, since the loop below places the rows by these gaps. A row
    // ending at 40 with the next starting at 41 has a gap of 1, raised to 3.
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
            // QRect::right() is x + width - 1, hence the extra 1. The neighbour has not moved yet,
            // so this is the old gap: a control at 10 with width 20 and a neighbour at 35 have a
            // gap of 5, and when the control grows to 26 the neighbour goes to 41.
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

void KeyFrameRecorder::showStatus()
{
    if (keyFrames.isEmpty()) {
        ui.lKeyFrame->setText("No frames");
        return;
    }
    static const char* const stateNames[3] = {"stopped", "playing", "rendering"};
    ui.lKeyFrame->setText(QString("Pos: ") + QString::number(double(keyIndex()), 'g', 2) + " "
        + "Count:" + QString::number(keyFrames.size()) + " " + stateNames[std::clamp(kfState, 0, 2)]);
}

KeyFrame KeyFrameRecorder::currentKeyFrame() const
{
    KeyFrame k;
    k.duration = kfDuration;
    k.camera = viewer ? viewer->camera.eye : identityM44f();
    k.layer = ui.slGCodeLayer->value();
    const QSlider* line = ui.slGCodeLine;
    const int range = line->maximum() - line->minimum();
    // Stored in millionths of the slider's range, so the position carries over to a layer with
    // another line count: 50 on a slider from 0 to 200 gives 250000, which interpolate turns into
    // 100 on one from 0 to 400. A slider without a range gives 0 instead of a division by zero.
    k.linePos = range == 0 ? 0 : int(std::lround(double(line->value() - line->minimum()) / range * 1000000.0));
    return k;
}

// With snap the nearest key is shown as it stands, otherwise the blend at t. An empty flight
// changes nothing; without a view the sliders are still set.
void KeyFrameRecorder::interpolate(float t, bool snap)
{
    if (keyFrames.isEmpty())
        return;
    const int count = keyFrames.size();
    const KeyFrame k = snap ? keyFrames[std::clamp(int(std::lround(keyFrames.keyIndexFromTime(t))), 0, count - 1)]
                            : keyFrames.interpolate(t);
    if (viewer) {
        viewer->camera.eye = k.camera;
        viewer->camera.eyeAnimated = k.camera;
    }
    // The layer goes first: the line slider's limits are read after it, so if they change with the
    // layer, the stored position is scaled to the new ones.
    ui.slGCodeLayer->setValue(k.layer);
    QSlider* line = ui.slGCodeLine;
    line->setValue(
        int(std::lround(double(line->maximum() - line->minimum()) * (k.linePos / 1000000.0) + line->minimum())));
    if (!viewer)
        return;
    viewer->paintBox->repaint();
    // A GL view whose window the system holds back paints nothing on repaint; a captured frame must
    // still be this one, so the view is drawn into its framebuffer directly.
    if (viewer->captureFrame)
        if (auto* gl = qobject_cast<QOpenGLWidget*>(viewer->paintBox))
            gl->grabFramebuffer();
}

static V3f keyPosition(const KeyFrame& k) { return V3f(k.camera.e[12], k.camera.e[13], k.camera.e[14]); }

// Straight tubes join neighbouring keys, thinner ones follow the interpolated flight, and the
// larger cube marks the key nearest to kfTime. A single key has no straight tube but still gets
// its cube.
void KeyFrameRecorder::drawPath() const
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

float KeyFrameRecorder::keyIndex() const { return keyFrames.keyIndexFromTime(kfTime); }

void KeyFrameRecorder::update(float dt)
{
    // Set before the early returns: with the panel hidden or the flight empty, new key frames get
    // a duration of 1 and not the last value of the box.
    kfDuration = 1;
    if (!ui.pKeyFrames->isVisible())
        return;
    if (keyFrames.isEmpty()) {
        kfTime = 0;
        showStatus();
        return;
    }
    // The last tick of a run or a deleted key can leave the time past the end, so it is brought
    // back before the index is taken.
    kfTime = std::clamp(kfTime, 0.0f, keyFrames.duration());
    const float ki = keyIndex();
    const int k = int(ki);
    if (k >= 0 && k < keyFrames.size() && double(keyFrames[k].duration) != ui.seKeyDuration->value()) {
        // setValue emits valueChanged, which runs durationChanged at once; the flag makes that
        // return, so merely showing a duration does not write it back.
        kfSyncingDuration = true;
        ui.seKeyDuration->setValue(double(keyFrames[k].duration));
        kfSyncingDuration = false;
    }
    kfDuration = float(ui.seKeyDuration->value());
    showStatus();
    if (kfState == 0)
        return;
    // Set before interpolate, which reads it to decide whether the view must also be drawn into
    // its framebuffer.
    if (viewer)
        viewer->captureFrame = kfState == 2;
    interpolate(kfTime, false);
    if (kfState == 2) {
        // The frame number decides the time, so a timeline of d seconds gives exactly ceil(24 d) images.
        const QString folder = devPath("c:/!capture/");
        QDir().mkpath(folder);
        // The number is padded to four digits, frame 7 giving 0007.bmp, so the names sort in frame
        // order up to 9999. Images of an earlier run with the same numbers are overwritten.
        if (viewer)
            viewer->capturedFrame.save(folder + QString::asprintf("%.4d", kfFrameNo) + ".bmp", "BMP");
        ++kfFrameNo;
        kfTime = float(double(kfFrameNo) / 24.0);
    } else
        kfTime += dt;
    // A flight of 2 s writes frames 0 to 47; frame number 48 then gives the time 2.0 and ends the
    // rendering.
    if (kfTime >= keyFrames.duration())
        kfState = 0;
}

void KeyFrameRecorder::repaint() const
{
    if (viewer && viewer->paintBox)
        viewer->paintBox->update();
}

void KeyFrameRecorder::goToKey(int k)
{
    kfState = 0;
    if (keyFrames.isEmpty()) {
        kfTime = 0;
        return;
    }
    // interpolate turns this time back into an index; snapping rounds it, so a small float error
    // still shows key k itself.
    kfTime = keyFrames.timeAtKey(std::clamp(k, 0, keyFrames.size() - 1));
    interpolate(kfTime, true);
}

// The cast drops the fraction: index 2.5 leads to key 1, and 0.5 to key 0.
void KeyFrameRecorder::prevKey() { goToKey(int(keyIndex() - 1)); }

// Index 2.5 leads to key 3; at the last key the clamp in goToKey keeps the flight there.
void KeyFrameRecorder::nextKey() { goToKey(int(keyIndex() + 1)); }

void KeyFrameRecorder::home()
{
    kfState = 0;
    kfTime = 0;
    interpolate(0, true);
}

void KeyFrameRecorder::end()
{
    kfState = 0;
    kfTime = keyFrames.duration();
    interpolate(kfTime, true);
}

void KeyFrameRecorder::play() { kfState = kfState == 0 ? 1 : 0; }

void KeyFrameRecorder::render()
{
    // A press during playback or rendering only stops it. A start goes back to image 0 and time 0,
    // while play continues from the current time.
    if (kfState != 0) {
        kfState = 0;
        return;
    }
    kfState = 2;
    kfTime = 0;
    kfFrameNo = 0;
}

void KeyFrameRecorder::setKey()
{
    // Rounded, so at index 1.6 key 2 is replaced as a whole, duration included. The range check
    // leaves an empty flight empty.
    const int k = int(std::lround(keyIndex()));
    if (k >= 0 && k < keyFrames.size())
        keyFrames[k] = currentKeyFrame();
    repaint();
}

void KeyFrameRecorder::insertKey()
{
    // Truncated, so the new key goes in before the one last passed: at index 2.7 it becomes key 2
    // and the old key 2 becomes key 3.
    const int k = keyFrames.isEmpty() ? 0 : int(keyIndex());
    keyFrames.insert(k, currentKeyFrame());
    kfTime = keyFrames.timeAtKey(k);
    repaint();
}

void KeyFrameRecorder::insertKeyAfter()
{
    // One past the nearest key, held within the list: index 1.6 gives 3, and the last of four keys
    // gives 4, which appends.
    const int k = std::min(int(keyFrames.size()), std::max(0, int(std::lround(keyIndex())) + 1));
    keyFrames.insert(k, currentKeyFrame());
    kfTime = keyFrames.timeAtKey(k);
    repaint();
}

void KeyFrameRecorder::deleteKey()
{
    const int k = int(std::lround(keyIndex()));
    if (k >= 0 && k < keyFrames.size())
        keyFrames.remove(k);
    // k now names the key that moved into the deleted one's place, if there is one.
    kfTime = keyFrames.timeAtKey(k);
    interpolate(kfTime, true);
    repaint();
}

void KeyFrameRecorder::deleteAllKeys()
{
    // kfTime is left alone here; update sets it to 0 on its next tick with the panel shown.
    keyFrames.clear();
    repaint();
}

void KeyFrameRecorder::durationChanged(double value)
{
    if (kfSyncingDuration)
        return;
    // Must truncate like update does when it fills the box: with rounding, index 1.6 would show
    // the duration of key 1 but change that of key 2.
    const int k = int(keyIndex()); // the key the box shows
    if (k >= 0 && k < keyFrames.size())
        keyFrames[k].duration = float(value);
    repaint();
}
