#pragma once
// What the host shares with the slicer on disk: the slicer's data folder (a sibling of the host's own), the
// G-code hand-over files the slicer writes there, and the acceleration options of its settings file.

#include "common/accel.h"

#include <QString>

// The slicer's per-user data folder, with a trailing "/": the host's data folder's parent + "Zyvane/".
QString zyvaneDataPath();
// A hand-over file: a file directly in zyvaneDataPath() (letter case as written) named "temp_" + anything +
// ".gco" (the extension in any case). A path through ".." never is one. The host deletes only these; files
// the user chose are never deleted.
bool isTempGCodeFile(const QString& path);
void deleteTempGCodeFile(const QString& path); // nothing for any other file; failures are not reported

// The acceleration options of the slicer's options dialog, read from the slicer's "settings.json" (its
// form-state store under "iniData") without writing anything. A missing, unreadable or broken file, or a
// value that is not a number, gives the defaults of AccelSettings for that value.
AccelSettings readSlicerAccelSettings();
// The same from a given settings file.
AccelSettings readAccelSettingsFile(const QString& settingsFile);
