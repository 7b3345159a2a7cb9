#pragma once
// Where the host finds the printers' firmware: the maker's firmware server and the ESP8266 flasher.
//
// The server's address is the host setting "firmwareServer" (say "http://firmware.example:8080"), empty by
// default: with none, no version is asked for and every firmware download fails at once with
// noFirmwareServerText(). A bare host name is reached over plain HTTP. The flasher is the program "esptool"
// in the host program's folder unless the setting "esp8266Flasher" names another.

#include <QString>

// Limits of what a download may bring: a firmware container or a module image, and a version file.
constexpr qint64 kMaxFirmwareBytes = 16 << 20;
constexpr qint64 kMaxVersionFileBytes = 4 << 10;

QString firmwareServerAddress();
// The server's address + path ("/version"); empty when no server is set.
QString firmwareUrl(const QString& path);
QString noFirmwareServerText();
QString esp8266FlasherPath();
