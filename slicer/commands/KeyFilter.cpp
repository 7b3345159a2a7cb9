#include "slicer/commands/KeyFilter.h"

#include "slicer/commands/KeyString.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

namespace {

// The keys a number field uses itself: typing, editing, moving and selecting in its text, stepping its
// value, Return, Enter and Escape of the typed edit, and Tab. Everything else (Ctrl+Z and Ctrl+Y among
// them: the window's undo and redo win over the field's own) may be a window command.
bool numberFieldKey(const QKeyEvent& key)
{
    if ((key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0) {
        switch (key.key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return true;
        default:
            return !key.text().isEmpty() && key.text().at(0).isPrint();
        }
    }
    static const QKeySequence::StandardKey editing[] = {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
        QKeySequence::SelectAll, QKeySequence::MoveToNextWord, QKeySequence::MoveToPreviousWord,
        QKeySequence::SelectNextWord, QKeySequence::SelectPreviousWord, QKeySequence::DeleteStartOfWord,
        QKeySequence::DeleteEndOfWord, QKeySequence::MoveToStartOfLine, QKeySequence::MoveToEndOfLine,
        QKeySequence::SelectStartOfLine, QKeySequence::SelectEndOfLine, QKeySequence::MoveToStartOfDocument,
        QKeySequence::MoveToEndOfDocument, QKeySequence::SelectStartOfDocument, QKeySequence::SelectEndOfDocument};
    for (QKeySequence::StandardKey k : editing)
        if (key.matches(k))
            return true;
    return false;
}

} // namespace

KeyFilter::KeyFilter(QWidget* mainWindow, Handler handler)
    : QObject(mainWindow)
    , mainWindow(mainWindow)
    , handleKeyPress(std::move(handler))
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
        return handleKeyPress(keys);
    }
    if (is("QSpinBox") || is("QDoubleSpinBox"))
        return !numberFieldKey(*key) && handleKeyPress(keys);
    if (is("GlPaintBox") || is("PaintBox") || is("QSlider") || is("ZVPausedLayerSlider"))
        return handleKeyPress(keys);
    // The window itself gets the keys when no widget has the focus, as while a job runs with the central
    // widget disabled: the command that cancels the job must reach it then. (A key that another widget let
    // pass up to the window is that widget's, not a command.)
    if (watched == mainWindow && !QApplication::focusWidget())
        return handleKeyPress(keys);
    return false;
}
