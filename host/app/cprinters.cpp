#include "host/app/cprinters.h"

#include "common/values.h"
#include "host/app/usbprinterframe.h"
#include "ui_FramePrinter.h"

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

int cPrinters::updatingCount() const
{
    int n = 0;
    for (cAbstractPrinter* p : *this) {
        const UsbPrinterFrame* usb = UsbPrinterFrame::of(p);
        n += usb && usb->mUi && !usb->mUi->bInstallFW->isEnabled() ? 1 : 0;
    }
    return n;
}
