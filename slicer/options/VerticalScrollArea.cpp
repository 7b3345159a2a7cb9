#include "slicer/options/VerticalScrollArea.h"

#include <QEvent>
#include <QScrollBar>

namespace {
constexpr int kCollapsedHeight = 100;
}

VerticalScrollArea::VerticalScrollArea(QWidget* parent)
    : QScrollArea(parent)
{
    setMinimumHeight(kCollapsedHeight);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void VerticalScrollArea::activateExpansion(int screenHeight)
{
    const int h = (widget() ? widget()->minimumSizeHint().height() : 0) + 5;
    setMinimumHeight(h > 0.75 * screenHeight ? kCollapsedHeight : h);
}

void VerticalScrollArea::deactivateExpansion() { setMinimumHeight(kCollapsedHeight); }

bool VerticalScrollArea::eventFilter(QObject* object, QEvent* event)
{
    if (widget() && object == widget() && event->type() == QEvent::Resize)
        setMinimumWidth(widget()->minimumSizeHint().width() + verticalScrollBar()->width());
    return QScrollArea::eventFilter(object, event);
}
