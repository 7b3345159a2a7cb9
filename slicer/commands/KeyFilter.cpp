#include "slicer/commands/KeyFilter.h"

#include <QKeyEvent>
#include <QWidget>

bool KeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    // The application's filter sees one key press once per widget it propagates through: the same event
    // object travels up the parents, so a delivery to an ancestor of the last receiver is no new press.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    const bool propagated = event == lastEvent && lastReceiver && widget->isAncestorOf(lastReceiver);
    lastEvent = event;
    lastReceiver = widget;
    if (propagated)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    ++keyPresses;
    Q_EMIT keyCommand(QKeySequence(int(key->modifiers()) | key->key()));
    return false;
}
