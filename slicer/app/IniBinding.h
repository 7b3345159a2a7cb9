#pragma once
// A window's persistent values listed once: each binding ties one flag, number, text or input widget to
// its key in the form-state store, so the window reads the whole list at construction and writes it back
// at close, in list order. The bound objects belong to the window holding the list and outlive it.

#include <QList>
#include <QString>

class QWidget;

struct IniBinding
{
    QString key; // empty for widget bindings, which are keyed by their object path
    qint32* intValue = nullptr; // exactly one pointer is set
    bool* boolValue = nullptr;
    float* floatValue = nullptr;
    double* doubleValue = nullptr;
    QString* textValue = nullptr;
    QWidget* widget = nullptr;

    // Writes the value into the store, or reads it back with the current value as the default, so a
    // missing key leaves it unchanged. A flag is stored as 0 or 1; any other stored number reads as true.
    void sync(bool write);
};

void addIniBinding(QList<IniBinding>& list, const QString& key, bool& value);
void addIniBindings(QList<IniBinding>& list, const QList<QWidget*>& widgets);
void syncIniBindings(QList<IniBinding>& list, bool write);
