/*
 * Answers questions about the printer list by walking it in order, so the first match wins where a
 * single printer is returned. The port sets classify names by their ending, and only forget
 * changes the list or the sets here. The pointers are borrowed: nothing here deletes a printer.
 */
#include "host/app/cprinters.h"

#include "common/values.h"
#include "host/comm/cwifiprinter.h"
#include "host/app/usbprinterframe.h"

namespace {

// An entry "ttyACM0" matches the name "/dev/ttyACM0"; an empty entry would match every name.
bool endsWithAny(const QString& name, const QSet<QString>& ports)
{
    for (const QString& port : ports)
        if (name.endsWith(port))
            return true;
    return false;
}

} // namespace

cAbstractPrinter* cPrinters::byPortName(const QString& name) const
{
    for (cAbstractPrinter* p : *this)
        if (sameText(p->portName(), name))
            return p;
    return nullptr;
}

int cPrinters::ongoingPrintCount() const
{
    int n = 0;
    for (cAbstractPrinter* p : *this)
        n += p->programInProgress() ? 1 : 0;
    return n;
}

int cPrinters::updatingCount() const { return int(UsbPrinterFrame::updatingNames(*this, false).size()); }

bool cPrinters::isOrvex(const QString& name) const { return endsWithAny(name, mOrvexPorts); }

bool cPrinters::isTarnUpdate(const QString& name) const { return endsWithAny(name, mUpdatePorts); }

// A name that matches both sets counts as 1.
int cPrinters::PrinterTypeOf(const QString& name) const { return isOrvex(name) ? 1 : isTarnUpdate(name) ? 2 : 0; }

cAbstractPrinter* cPrinters::printerByLocation(const QString& location) const
{
    // Without this, an empty location would match a USB printer whose own location is empty.
    if (location.isEmpty())
        return nullptr;
    for (cAbstractPrinter* p : *this)
        if (auto* usb = qobject_cast<cUSBPrinter*>(p); usb && usb->mHWLocation == location)
            return usb;
    return nullptr;
}

QList<cAbstractPrinter*> cPrinters::availablePrinters() const
{
    QList<cAbstractPrinter*> list;
    for (cAbstractPrinter* p : *this) {
        if (closedByUser(p->portName()) || p->fwUpdating() || p->mPrinterType == 2)
            continue;
        // A busy USB printer fails both tests and is left out; a network printer is listed when
        // online, even with a program in progress.
        if (auto* usb = qobject_cast<cUSBPrinter*>(p); usb && usb->online() && !usb->programInProgress())
            list << p;
        else if (qobject_cast<cWifiPrinter*>(p) && p->online())
            list << p;
    }
    return list;
}

QStringList cPrinters::availablePrinterPortNames() const
{
    QStringList names;
    for (cAbstractPrinter* p : availablePrinters())
        names << p->portName();
    return names;
}

void cPrinters::forget(cAbstractPrinter* printer)
{
    const QString name = printer->portName();
    if (!mClosedPorts.contains(name)) {
        printer->mCloseRequested = true;
        mClosedPorts << name;
    }
    mWifiOrvexs.remove(name);
    // Drops the pointer from the list itself, so a caller must not be iterating over it.
    removeAll(printer);
}
