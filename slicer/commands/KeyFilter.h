#pragma once
// Turns the application's key presses into keyboard commands. For now it only reports each key press as
// a key sequence (keyCommand); the command table that maps them to actions comes with the commands.
// Made with the main window as parent and installed on the whole application.

#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QWidget>

class KeyFilter : public QObject
{
    Q_OBJECT
public:
    explicit KeyFilter(QObject* parent)
        : QObject(parent)
    {
    }
    bool eventFilter(QObject* watched, QEvent* event) override; // never takes the event

    int keyPresses = 0; // seen since construction

private:
    const QEvent* lastEvent = nullptr; // identity only, never dereferenced
    QPointer<QWidget> lastReceiver;

Q_SIGNALS:
    void keyCommand(const QKeySequence& keys);
};
