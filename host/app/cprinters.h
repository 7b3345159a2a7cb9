#pragma once
// The host's printer list: the printers of the main window in the order their frames were added, and the
// port bookkeeping that decides which of them are present, closed or free for a print. The main window owns
// the printers and keeps the list in step with the ports; the add-printer dialog only reads it. No window is
// needed to ask it anything.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class cAbstractPrinter;

class cPrinters : public QList<cAbstractPrinter*>
{
public:
    // The first printer on that port, the name compared ignoring case; null when none.
    cAbstractPrinter* byPortName(const QString& name) const;
    // Printers with a program past its start and short of its end.
    int ongoingPrintCount() const;
    // USB printers whose firmware is being updated (their frame's install button is disabled meanwhile).
    int updatingCount() const;

    // Port names of present printers (serial interface) and boot loaders are matched by their ending,
    // letter case significant.
    bool isOrvex(const QString& name) const;
    bool isTarnUpdate(const QString& name) const;
    bool isTarn(const QString& name) const { return isOrvex(name) || isTarnUpdate(name); }
    // 1 a printer's serial interface, 2 a boot loader, 0 any other port.
    int PrinterTypeOf(const QString& name) const;
    bool closedByUser(const QString& name) const { return mClosedPorts.contains(name); }

    // The first USB printer at that USB location; null for an empty location.
    cAbstractPrinter* printerByLocation(const QString& location) const;
    // Printers that can take a new print now, in list order: not closed, not in their boot loader or an
    // update, online, and for a USB printer with no program in progress.
    QList<cAbstractPrinter*> availablePrinters() const;
    QStringList availablePrinterPortNames() const;

    // The bookkeeping of a closed printer: its port is closed (and its close requested) unless it was
    // already, a network printer's address leaves the discovered ones, and the printer leaves the list.
    // Its frame and the object itself are the owner's to end.
    void forget(cAbstractPrinter* printer);

    QStringList mClosedPorts; // ports the user closed: no pass reopens them
    QSet<QString> mOrvexPorts; // present printers' serial interfaces (USB 04D8:000A)
    QSet<QString> mUpdatePorts; // present boot loaders (USB 03EB:6124)
    QSet<QString> mWifiOrvexs; // addresses of network printers that answered discovery
};
