// The USB printer's WiFi module setup: scanning, joining a network, and the module's name.
#include "host/comm/cusbprinter.h"

#include <QStringList>

QString wifiJoinLine(const QString& name, const QString& password, bool masked)
{
    // The mask is eight stars whatever the password's length, so it does not give the length away;
    // an empty password stays empty.
    const QString shown = masked && !password.isEmpty() ? QString("********") : password;
    return "M7001 \"" + name + "," + shown + "\"";
}

bool cUSBPrinter::queueModuleLine(const QStringList& texts, const QString& line, const QString& shown)
{
    for (const QString& text : texts) {
        // A line break inside a text would end the quoted command early and leave the rest as a
        // line of its own.
        if (text.contains('\n') || text.contains('\r')) {
            Q_EMIT userMessage(PrinterMessageKind::Warning, "WiFi",
                "The network name and the password cannot contain a line break. Nothing was sent.");
            return false;
        }
    }
    if (mPrinterType == 1)
        mComThread.appendMaskedLine(line.toUtf8(), shown.toUtf8());
    // True means the texts passed the check; for a printer type other than 1 nothing was queued.
    return true;
}

void cUSBPrinter::bSelectWifi() { sendCmd("M7002"); }

void cUSBPrinter::wifiStatus(int status)
{
    // Status 9 and above sends nothing.
    if (status < 8)
        sendCmd("M7002");
    else if (status == 8)
        sendCmd("M7003");
}

void cUSBPrinter::joinNetwork(const QString& name, const QString& password)
{
    queueModuleLine({name, password}, wifiJoinLine(name, password), wifiJoinLine(name, password, true));
}

void cUSBPrinter::setModuleName(const QString& name)
{
    const QString line = "M7008 \"" + name + "\"";
    // The name is no secret, so both forms are the same.
    queueModuleLine({name}, line, line);
}
