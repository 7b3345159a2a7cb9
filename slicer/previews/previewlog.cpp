/*
 * Defines the category lcPreviews, with messages from info level upward enabled.
 */
#include "slicer/previews/previewlog.h"

Q_LOGGING_CATEGORY(lcPreviews, "zv.slicer.previews", QtInfoMsg)
