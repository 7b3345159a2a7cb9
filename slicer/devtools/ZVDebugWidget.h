#pragma once
// The drawing area of the debug geometry view: a black pixel grid with the checked items of the one
// ZVDebug drawn over it, one geometry unit to one pixel, no transform.

#include <QWidget>

class ZVDebugWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZVDebugWidget(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
