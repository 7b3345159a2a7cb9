#pragma once
// The common library's logging category: settings files, downloads, the programs' local socket, converted
// G-code, performance measuring and the debug log of qdMultiline and raiseError. Failures are warnings and show
// at the default level. Debug lines show by default in the printer host only; elsewhere they are off unless
// enabled, e.g. QT_LOGGING_RULES="zv.common.debug=true".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcCommon) // "zv.common"
