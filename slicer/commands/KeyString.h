#pragma once
// The text of a key press as the keyboard commands bind it: "Ctrl+Shift+O", "Num7", "Alt+S". The key
// filter and the shortcut editor's capture both form it here, so a captured key always matches the key
// filter's string for the same press.

#include <QString>
#include <Qt>

// Meta counts as Alt (the Super key on X11); keypad navigation keys, sent with NumLock off, count as the
// digit at their place, so keypad bindings work whatever the NumLock state. Modifiers come in the order
// "Ctrl", "Alt", "Shift", "Num"; the keypad marker joins its key without "+" ("Num+" is keypad plus).
QString keyString(int key, Qt::KeyboardModifiers modifiers);
