#pragma once
// The maker's servers are settings, empty by default: an empty address sends nothing. Keys of the
// settings store: "updateServer" (its folder "update/linux/" holds "version" and "description"),
// "downloadPage", "statsServer" (receives "/sessionstats"), "connectivityProbe".

#include <QString>

QString updateServerAddress();
QString downloadPageAddress();
QString statsServerAddress();
QString connectivityProbeAddress();
