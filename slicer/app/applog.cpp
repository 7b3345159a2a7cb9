/*
 * Defines the logging category, whose default threshold lets info messages through.
 */
#include "slicer/app/applog.h"

Q_LOGGING_CATEGORY(lcSlicerApp, "zv.slicer.app", QtInfoMsg)
