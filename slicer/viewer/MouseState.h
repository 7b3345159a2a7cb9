#pragma once
// The one record of mouse input of the slicer's GL views: buttons, modifiers, position and wheel of a
// tracked widget, with press and release edges and drag measures derived from them. Installed as the
// widget's event filter it turns each mouse, wheel, key and enter/leave event into one update and
// announces it with mouseChanged; other code may feed it through update. GUI thread only.

#include <QObject>

// Six ints in this order; a plain record.
struct MouseSample
{
    int button = 0; // 1 left, else 2 right, else 4 middle, else 0
    int buttons = 0; // Qt::MouseButtons
    int modifiers = 0; // Qt::KeyboardModifiers
    int x = 0, y = 0; // logical pixels of the tracked widget, origin top-left
    int wheel = 0; // eighths of a degree, 120 a notch
};

class MouseState : public QObject
{
    Q_OBJECT
public:
    MouseSample current; // wheel is the running sum since construction
    MouseSample previous; // current before the last update
    MouseSample dragStart; // current at the last press edge
    MouseSample delta; // x, y and wheel of the last update only
    MouseSample dragOffset; // x, y: current minus dragStart
    MouseSample dragMaxAbs; // x, y: largest |dragOffset| since the last press edge
    bool justPressed = false; // none of left, right, middle was down and one is now
    bool justReleased = false; // one was down and none is now
    int dragDistance = 0; // max of dragMaxAbs.x and .y

    // With a parent the tracker filters the parent's events; without one it is attached later by
    // setParent plus installEventFilter.
    explicit MouseState(QObject* parent = nullptr);

    // The one state transition; emits mouseChanged at its end.
    void update(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y, int wheelStep);

    // Only the parent's events count; double clicks are ignored. Always false: the widget sees everything.
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    void mouseChanged(MouseState& ms);
};
