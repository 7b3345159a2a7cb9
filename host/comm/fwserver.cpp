#include "host/comm/fwserver.h"

#include "common/zvsettings.h"

#include <QCoreApplication>

QString firmwareServerAddress()
{
    // Reading stores a missing key with its empty default, so the settings file shows where to fill it in.
    QString address = theSettings.value("firmwareServer", QString()).toString().trimmed();
    while (address.endsWith('/'))
        address.chop(1);
    if (!address.isEmpty() && !address.contains("://"))
        address = "http://" + address;
    return address;
}

QString firmwareUrl(const QString& path)
{
    const QString server = firmwareServerAddress();
    return server.isEmpty() ? QString() : server + path;
}

QString noFirmwareServerText() { return "No firmware server is set (host setting \"firmwareServer\")."; }

QString esp8266FlasherPath()
{
    const QString path = theSettings.value("esp8266Flasher", QString()).toString().trimmed();
    return path.isEmpty() ? QCoreApplication::applicationDirPath() + "/esptool" : path;
}
