#pragma once
// The one application-wide filter of keyboard commands: while the main window is active, each key press
// that reaches a widget where a command may be read (the 3D view, the sliders, push buttons) becomes a key
// string handed to the main window, which runs the bound command. Text fields keep their keys; number
// fields keep the keys they use themselves and pass the others on as commands; every other widget gets
// its keys without any command. Made with the main window as parent and installed on
// the application; built with the main window, whose handler it calls. Keeps no state between events:
// actions open modal dialogs or pump events while slicing, so presses come back in during an action.

#include <QObject>

class FrmMain;

class KeyFilter : public QObject
{
public:
    explicit KeyFilter(FrmMain* mainWindow);
    ~KeyFilter() override;
    // True when the press ran a command (or was "Esc") and must not reach its widget.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FrmMain* const mainWindow;
};
