#pragma once
// The previews' logging category: the preview slicer's samples, worker and jobs. Their failures are warnings
// and show at the default level; debug lines are off unless enabled, e.g.
// QT_LOGGING_RULES="zv.slicer.previews.debug=true".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPreviews) // "zv.slicer.previews"
