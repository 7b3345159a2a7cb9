#pragma once
// The slicing engine's logging category: the slicing gate's starts, waits, ends and cancels. Debug lines are
// off unless enabled, e.g. QT_LOGGING_RULES="zv.slicer.engine.debug=true": the preview slices after each edit.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcEngine) // "zv.slicer.engine"
