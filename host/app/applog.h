#pragma once
// The host application's logging category: the main window, the printer list and its reconciliation,
// discovery and the program's start and end. Debug lines are off unless enabled, e.g.
// QT_LOGGING_RULES="zv.host.app.debug=true": some come from the 100 ms tick.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcApp) // "zv.host.app"
