/*
 * Turns the events of the watched widget into successive states of one record. eventFilter reduces
 * each event type it handles to buttons, modifiers, a rounded position and a wheel step, and hands
 * them to update. There the old sample is compared with the new one for edges, deltas and drag
 * measures, and the signal goes out last, so listeners see a finished state.
 */
#include "slicer/viewer/MouseState.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace {

// Left wins over right and right over middle: left and middle together (1 | 4 = 5) give 1.
int mainButton(int buttons)
{
    if (buttons & Qt::LeftButton)
        return 1;
    if (buttons & Qt::RightButton)
        return 2;
    if (buttons & Qt::MiddleButton)
        return 4;
    return 0;
}

// Edges look at the three main buttons only: a side button never starts or ends a drag.
constexpr int kEdgeMask = 7;

} // namespace

MouseState::MouseState(QObject* parent)
    : QObject(parent)
{
    if (parent)
        parent->installEventFilter(this);
}

void MouseState::update(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, int x, int y, int wheelStep)
{
    // Must be read before current is overwritten. Adding the right button to a held left one goes
    // from 1 to 3, which is no press edge, so the drag keeps its start.
    const int was = current.buttons & kEdgeMask;
    const int now = int(buttons) & kEdgeMask;
    justPressed = was == 0 && now != 0;
    justReleased = was != 0 && now == 0;
    previous = current;
    current.x = x;
    current.y = y;
    current.buttons = int(buttons);
    current.modifiers = int(modifiers);
    current.button = mainButton(int(buttons));
    if (justPressed) {
        dragMaxAbs.x = 0;
        dragMaxAbs.y = 0;
        // Copied after the new position is stored, so the offset and distance of the press itself
        // are 0.
        dragStart = current;
    }
    delta.x = x - previous.x;
    delta.y = y - previous.y;
    // These run with no button down too: the maxima go on growing after a release until the next
    // press edge resets them.
    dragOffset.x = x - dragStart.x;
    dragOffset.y = y - dragStart.y;
    dragMaxAbs.x = std::max(dragMaxAbs.x, std::abs(dragOffset.x));
    dragMaxAbs.y = std::max(dragMaxAbs.y, std::abs(dragOffset.y));
    dragDistance = std::max(dragMaxAbs.x, dragMaxAbs.y);
    delta.wheel = wheelStep;
    current.wheel += wheelStep;
    Q_EMIT mouseChanged(*this);
}

bool MouseState::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != parent() || !event)
        return false;
    const auto buttonsNow = Qt::MouseButtons(current.buttons);
    const auto modifiersNow = Qt::KeyboardModifiers(current.modifiers);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        const auto* e = static_cast<QMouseEvent*>(event);
        update(e->buttons(), e->modifiers(), qRound(e->localPos().x()), qRound(e->localPos().y()), 0);
        break;
    }
    case QEvent::Wheel: {
        const auto* e = static_cast<QWheelEvent*>(event);
        const QPointF p = e->position();
        // The vertical notch amount, or the horizontal one of a sideways wheel.
        const QPoint d = e->angleDelta();
        const int step = d.y() != 0 ? d.y() : d.x();
        update(e->buttons(), e->modifiers(), qRound(p.x()), qRound(p.y()), step);
        break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // A key event carries no position or buttons, so the last ones stand and delta.x and
        // delta.y become 0.
        update(buttonsNow, static_cast<QKeyEvent*>(event)->modifiers(), current.x, current.y, 0);
        break;
    case QEvent::Enter:
    case QEvent::Leave: {
        auto* w = qobject_cast<QWidget*>(parent());
        // A leave event carries no position, so the cursor itself is asked.
        const QPoint p = w ? w->mapFromGlobal(QCursor::pos()) : QPoint(current.x, current.y);
        update(buttonsNow, modifiersNow, p.x(), p.y(), 0);
        break;
    }
    default:
        break;
    }
    return false;
}
