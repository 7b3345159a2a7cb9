#include "slicer/commands/KeyFilter.h"

#include "slicer/app/FrmMain.h"
#include "slicer/options/KeyString.h"

#include <QApplication>
#include <QKeyEvent>

KeyFilter::KeyFilter(FrmMain* mainWindow)
    : QObject(mainWindow)
    , mainWindow(mainWindow)
{
}

KeyFilter::~KeyFilter() = default;

bool KeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Every event of the application passes here: the cheap tests come first.
    if (event->type() != QEvent::KeyPress || QApplication::activeWindow() != mainWindow)
        return false;
    const char* className = watched->metaObject()->className();
    auto* key = static_cast<QKeyEvent*>(event);
    const QString keys = keyString(key->key(), key->modifiers());
    const auto is = [className](const char* name) { return qstrcmp(className, name) == 0; };
    if (is("QLineEdit") || is("QTextEdit")) {
        event->accept();
        return false;
    }
    if (is("QPushButton")) {
        if (keys == QLatin1String("Space") || keys == QLatin1String("Tab")) {
            event->accept();
            return false;
        }
        return mainWindow->handleKeyPress(keys);
    }
    if (is("GlPaintBox") || is("PaintBox") || is("QSlider") || is("ZVPausedLayerSlider"))
        return mainWindow->handleKeyPress(keys);
    return false;
}
