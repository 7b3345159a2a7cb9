#pragma once
// The one application-wide filter of keyboard commands: while the main window is active, each key press
// that reaches a widget where a command may be read (the 3D view, the sliders, push buttons, the main window
// itself when no widget has the focus) becomes a key string handed to the main window's key handler, which
// runs the bound command. Text fields keep their keys; number fields keep the keys they use themselves and
// pass the others on as commands; every other widget gets its keys without any command. Made with the main
// window as parent and installed on the application. Keeps no state between events: actions open modal
// dialogs or pump events while slicing, so presses come back in during an action.

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

class KeyFilter : public QObject
{
public:
    // The handler runs a key string as a command; true when the press is consumed.
    using Handler = std::function<bool(const QString& key)>;

    KeyFilter(QWidget* mainWindow, Handler handler);
    ~KeyFilter() override;
    // True when the press ran a command (or was "Esc") and must not reach its widget.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* const mainWindow;
    const Handler handleKeyPress;
};
