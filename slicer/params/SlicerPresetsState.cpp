#include "slicer/params/SlicerPresets.h"

#if __has_include("common/zvsettings.h")
#include "common/zvsettings.h"

QString slicerPresetsStateRead(const QString& key) { return iniRead(key, QString()); }

void slicerPresetsStateWrite(const QString& key, const QString& text) { iniWrite(key, text); }

#else
// TEMPORARY until the form-state store is in the tree: the texts live for the process only.
#include <QHash>

namespace {
QHash<QString, QString>& state()
{
    static QHash<QString, QString> s;
    return s;
}
}  // namespace

QString slicerPresetsStateRead(const QString& key) { return state().value(key); }

void slicerPresetsStateWrite(const QString& key, const QString& text) { state().insert(key, text); }
#endif
