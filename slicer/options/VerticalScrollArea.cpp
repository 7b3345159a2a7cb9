#include "slicer/options/VerticalScrollArea.h"

#include <QEvent>
#include <QVBoxLayout>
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
        fitWidthToContent();
    return QScrollArea::eventFilter(object, event);
}

void VerticalScrollArea::fitWidthToContent()
{
    if (!widget())
        return;
    const int width = widget()->minimumSizeHint().width() + verticalScrollBar()->width() + 2 * frameWidth();
    if (width == minimumWidth())
        return;
    setMinimumWidth(width);
    // A page behind another tab is hidden, and a hidden widget passes no change of its size on: the widgets above it
    // learn of it here, or its window would widen to it only once the page is first shown, and show it cut off.
    for (QWidget* w = parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        w->updateGeometry();
}

VerticalScrollArea* VerticalScrollArea::wrapPage(QWidget* page)
{
    auto* content = new QWidget;
    content->setObjectName(page->objectName() + "Content");
    if (page->layout())
        content->setLayout(page->layout()); // takes the layout from the page, with the widgets in it
    auto* area = new VerticalScrollArea(page);
    area->setObjectName(page->objectName() + "ScrollArea");
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(content);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area);
    return area;
}
