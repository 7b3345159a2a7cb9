#include "common/commonlog.h"

// Where the two programs' logs part: the printer host writes the common library's debug lines to its log (the
// G-code it sends, the internal errors), while the slicer keeps them off, since the same lines there would
// come from timers and GL checks run on every frame.
#ifdef ZV_HOST
Q_LOGGING_CATEGORY(lcCommon, "zv.common", QtDebugMsg)
#else
Q_LOGGING_CATEGORY(lcCommon, "zv.common", QtInfoMsg)
#endif
