#pragma once
// The host's logging categories below the windows: the serial side (ports, links, USB devices), the network
// side (printer connections, discovery) and the firmware updates. Debug lines are off unless enabled, e.g.
// QT_LOGGING_RULES="zv.host.*.debug=true": the status polls run many times a second.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSerial) // "zv.host.serial"
Q_DECLARE_LOGGING_CATEGORY(lcWifi) // "zv.host.wifi"
Q_DECLARE_LOGGING_CATEGORY(lcFw) // "zv.host.fw"
