#include "slicer/app/IniBinding.h"

#include "common/zvsettings.h"

void IniBinding::sync(bool write)
{
    if (intValue) {
        if (write)
            iniWrite(key, int(*intValue));
        else
            *intValue = iniRead(key, int(*intValue));
    } else if (boolValue) {
        if (write)
            iniWrite(key, *boolValue ? 1 : 0);
        else
            *boolValue = iniRead(key, *boolValue ? 1 : 0) != 0;
    } else if (floatValue) {
        if (write)
            iniWrite(key, *floatValue);
        else
            *floatValue = iniRead(key, *floatValue);
    } else if (doubleValue) {
        if (write)
            iniWrite(key, *doubleValue);
        else
            *doubleValue = iniRead(key, *doubleValue);
    } else if (textValue) {
        if (write)
            iniWrite(key, *textValue);
        else
            *textValue = iniRead(key, *textValue);
    } else if (widget) {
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
