#pragma once
// The camera recorder: the flight of key frames over the G-code preview, edited, played and rendered
// frame by frame from the main window's panel "pKeyFrames", and kept in the recorder's one file. Owned
// by the main window, which hands it its form and its 3D view (none in a test: the camera then stays
// out of the key frames and nothing is drawn or captured). The recorder connects the panel's controls
// itself. GUI thread only.

#include "slicer/devtools/KeyFrames.h"

#include <QObject>
#include <QPointer>
#include <QString>

class GlViewer;

namespace Ui {
class FrmMain;
}

class KeyFrameRecorder : public QObject
{
    Q_OBJECT
public:
    KeyFrameRecorder(Ui::FrmMain& form, GlViewer* view, QObject* parent = nullptr);

    // Reads the recorder's file; an unreadable one is kept aside as "<file>.bad" and loadError says why.
    void load();
    void save(); // the message names the reason when the file cannot be written
    void update(float dt); // one tick: playback, rendering, the panel's line
    void toggle(); // hiding the panel saves the flight
    bool isPathVisible() const; // the panel is shown and no frame is being rendered
    KeyFrame currentKeyFrame() const; // the view's camera and the G-code sliders, with kfDuration
    void interpolate(float t, bool snap); // the flight at t shown in the view and the G-code sliders
    void drawPath() const; // the flight's path in the 3D view, its keys and the current one marked
    // Widens the panel's controls to their labels (the form's sizes fit no font of this program).
    void fitPanel();
    void showStatus();

    // The panel's buttons and duration box.
    void prevKey();
    void nextKey();
    void home();
    void end();
    void play();
    void render();
    void setKey();
    void insertKey();
    void insertKeyAfter();
    void deleteKey();
    void deleteAllKeys();
    void durationChanged(double value);

    KeyFrames keyFrames; // the flight
    float kfTime = 0; // seconds on the flight's timeline
    int kfState = 0; // 0 stopped, 1 playing, 2 rendering
    int kfFrameNo = 0; // the next rendered image
    float kfDuration = 1; // given to new key frames
    bool kfSyncingDuration = false; // the recorder itself writes the duration box
    QString kfLoadError; // why the key-frame file was not read; empty when it was or none existed

private:
    float keyIndex() const; // the key index of kfTime
    void goToKey(int k); // stops and jumps to key k, clamped to the list
    void repaint() const;

    Ui::FrmMain& ui;
    QPointer<GlViewer> viewer;
};
