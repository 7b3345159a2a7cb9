#pragma once
// Counts the repaints of a widget and of each widget in it, by object name, from the counter's making on.

#include <QEvent>
#include <QMap>
#include <QObject>
#include <QString>
#include <QWidget>

using Paints = QMap<QString, int>;

class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* root)
    {
        root->installEventFilter(this);
        for (QWidget* w : root->findChildren<QWidget*>())
            w->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++counts[watched->objectName()];
        return false;
    }
    Paints counts;
};

inline int total(const Paints& paints)
{
    int sum = 0;
    for (int n : paints)
        sum += n;
    return sum;
}
