/*
 * Moves a window's listed values to or from the form-state store, one direction per call:
 * syncIniBindings walks the list, and sync acts on the first pointer it finds set.
 */
#include "slicer/app/IniBinding.h"

#include "common/zvsettings.h"

namespace {

// The store's overload for the value's type; the current value is the default of the read.
template <class T> void syncValue(const QString& key, T& value, bool write)
{
    if (write)
        iniWrite(key, value);
    else
        value = iniRead(key, value);
}

} // namespace

void IniBinding::sync(bool write)
{
    if (intValue) {
        syncValue(key, *intValue, write);
    } else if (boolValue) {
        // The flag travels as an int, so reading a missing key gives back the 0 or 1 just made
        // from the flag.
        int stored = *boolValue ? 1 : 0;
        syncValue(key, stored, write);
        *boolValue = stored != 0;
    } else if (floatValue) {
        syncValue(key, *floatValue, write);
    } else if (doubleValue) {
        syncValue(key, *doubleValue, write);
    } else if (textValue) {
        syncValue(key, *textValue, write);
    } else if (widget) {
        // The direction is inverted here: iniReadWrite takes true for reading.
        iniReadWrite(widget, !write);
    }
}

void addIniBinding(QList<IniBinding>& list, const QString& key, bool& value)
{
    IniBinding b;
    b.key = key;
    b.boolValue = &value;
    list.append(b);
}

void addIniBindings(QList<IniBinding>& list, const QList<QWidget*>& widgets)
{
    for (QWidget* w : widgets) {
        IniBinding b;
        b.widget = w;
        list.append(b);
    }
}

void syncIniBindings(QList<IniBinding>& list, bool write)
{
    for (IniBinding& b : list)
        b.sync(write);
}
