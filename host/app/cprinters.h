#pragma once
// The printers of the host's main window, in the order their frames were added. The window owns them.

#include <QList>
#include <QString>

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
};
