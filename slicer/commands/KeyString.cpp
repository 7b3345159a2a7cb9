/*
 * Turns a key and its modifiers into one portable text, first folding variants of a press into one
 * form, so that bindings can be compared as plain text.
 */
#include "slicer/commands/KeyString.h"

#include <QKeySequence>

namespace {

// The digit a keypad key stands for when NumLock is off; the key itself otherwise.
int keypadDigit(int key)
{
    switch (key) {
    case Qt::Key_Insert:
        return Qt::Key_0;
    case Qt::Key_End:
        return Qt::Key_1;
    case Qt::Key_Down:
        return Qt::Key_2;
    case Qt::Key_PageDown:
        return Qt::Key_3;
    case Qt::Key_Left:
        return Qt::Key_4;
    case Qt::Key_Clear:
        return Qt::Key_5;
    case Qt::Key_Right:
        return Qt::Key_6;
    case Qt::Key_Home:
        return Qt::Key_7;
    case Qt::Key_Up:
        return Qt::Key_8;
    case Qt::Key_PageUp:
        return Qt::Key_9;
    case Qt::Key_Delete:
        return Qt::Key_Period;
    default:
        return key;
    }
}

} // namespace

QString keyString(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::MetaModifier)
        modifiers = (modifiers & ~Qt::MetaModifier) | Qt::AltModifier;
    // Only the key changes and the keypad modifier stays, so keypad End gives "Num1", not the "1"
    // of the main row.
    if (modifiers & Qt::KeypadModifier)
        key = keypadDigit(key);
    QString text = QKeySequence(int(modifiers) | key).toString(QKeySequence::PortableText);
    // "Num+7" becomes "Num7"; keypad plus, "Num++", keeps its second plus.
    text.replace(QLatin1String("Num+"), QLatin1String("Num"));
    return text;
}
