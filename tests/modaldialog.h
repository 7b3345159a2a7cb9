#pragma once
// A modal dialog driven as a user meets it: `open` shows it (and returns once it is closed); `act` runs once
// with the dialog while it is up, reads it and closes it.

#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QTimer>

#include <functional>

inline void whileModalDialog(const std::function<void()>& open, const std::function<void(QDialog*)>& act)
{
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        act(dialog);
    });
    poll.start(20);
    open();
}
