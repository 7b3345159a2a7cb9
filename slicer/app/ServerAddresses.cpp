#include "slicer/app/ServerAddresses.h"

#include "common/zvsettings.h"

namespace {

// Reading stores a missing key with its empty default, so the settings file shows where to fill it in.
QString address(const char* key) { return theSettings.value(key, QString()).toString().trimmed(); }

} // namespace

QString updateServerAddress() { return address("updateServer"); }
QString downloadPageAddress() { return address("downloadPage"); }
QString statsServerAddress() { return address("statsServer"); }
QString connectivityProbeAddress() { return address("connectivityProbe"); }
