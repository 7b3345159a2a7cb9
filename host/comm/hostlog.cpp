/*
 * Defines the host's three log categories, letting info and above through.
 */
#include "host/comm/hostlog.h"

Q_LOGGING_CATEGORY(lcSerial, "zv.host.serial", QtInfoMsg)
Q_LOGGING_CATEGORY(lcWifi, "zv.host.wifi", QtInfoMsg)
Q_LOGGING_CATEGORY(lcFw, "zv.host.fw", QtInfoMsg)
