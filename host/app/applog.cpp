/*
 * Defines the lcApp category with info as its default threshold.
 */
#include "host/app/applog.h"

Q_LOGGING_CATEGORY(lcApp, "zv.host.app", QtInfoMsg)
