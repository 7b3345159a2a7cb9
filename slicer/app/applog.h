#pragma once
// The slicer application's logging category: the main window and its parts. Failures are warnings and show at
// the default level; debug lines are off unless enabled, e.g. QT_LOGGING_RULES="zv.slicer.app.debug=true".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSlicerApp) // "zv.slicer.app"
