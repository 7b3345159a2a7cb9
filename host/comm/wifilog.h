#pragma once
// The network printer's log: its link and its protocol. Only debug lines come per tick or per poll, and
// debug is off unless QT_LOGGING_RULES turns it on ("zv.host.wifi.debug=true").

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcWifi)
