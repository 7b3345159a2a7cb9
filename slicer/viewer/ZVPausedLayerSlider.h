#pragma once
// The layer slider of the G-code screen, which also keeps pause markers: a pause is a "G197" line with a
// quoted text placed in the G-code just before a layer's Z move, where the printer then waits. Each pause
// shows as a yellow tick on the groove; two buttons step between pauses, a third inserts or removes the
// pause of the current layer with the text of a line edit, and the 3D view asks for translucent planes at
// the pause heights.
//
// The controls are found by object name among the children of the slider's parent when it is shown:
// "btnPrevPause", "btnNextPause", "btnEditPause" (QPushButton) and "editPauseText" (QLineEdit). Edits
// go through the window's G-code editor, which rewrites the G-code and has the window reload it; the
// window then calls sync(false). A tick always stands for a "G197" line in the G-code: a layer where no
// pause line can be placed gets no marker, and the user is told. GUI thread only.

#include "common/TarnVector.h"

#include <QMap>
#include <QPointer>
#include <QRect>
#include <QSlider>
#include <QString>

class GCodeScreen;
class QLineEdit;
class QPushButton;

class ZVPausedLayerSlider : public QSlider
{
    Q_OBJECT

public:
    enum tDir { dirBackward = 0, dirForward = 1 };
    struct Marker
    {
        int layer = 0;
        QRect rect; // where the handle stands at this layer, as last painted
        QString text;
    };

    explicit ZVPausedLayerSlider(QWidget* parent = nullptr);
    void setScreen(GCodeScreen* screen);

    // false: the markers again from the G-code's "G197" lines (the first of a layer wins). true: writes
    // the current layer's pause line; false when it could not be written.
    bool sync(bool write);
    void clear(); // no marker, the value at the maximum, the text field empty
    QRect calcMarkerPos(int layer) const;
    void step(tDir dir);
    // The pause controls for the layer, offered only while the preview holds G-code.
    void updateUIForLayer(int layer);
    // Translucent slabs at the pause heights over the rectangle (x, depth) of the scene, the current
    // layer's orange and the others red, into the current GL context.
    void drawPausedPlanes(const TarnVector2T<float>& min, const TarnVector2T<float>& max);
    int lineIndexOfLayerInGcode(int layer) const;
    const QMap<int, Marker>& markers() const { return markerMap; }

    static const QString command; // "G197"

public Q_SLOTS:
    void onForward(bool);
    void onBackward(bool);
    void onEdit(bool);
    void onValueChanged(int value);
    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static QString shortened(const QString& text); // 22 characters or more: the first 21 and "..."

    GCodeScreen* screen = nullptr;
    QMap<int, Marker> markerMap;
    QPointer<QPushButton> btnPrev, btnNext, btnEdit;
    QPointer<QLineEdit> editText;
};
