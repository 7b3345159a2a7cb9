/*
 * Defines the engine's logging category, with info as its default lowest level.
 */
#include "slicer/engine/enginelog.h"

Q_LOGGING_CATEGORY(lcEngine, "zv.slicer.engine", QtInfoMsg)
