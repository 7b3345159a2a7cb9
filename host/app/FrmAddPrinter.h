#pragma once
// The modal dialog through which the user names one printer port: in adding mode the serial ports that have
// no printer yet, in choose mode the ports of the printers that can take a print; in both the network
// printers the user closed and a field for an address. The result is one text, a port name or an address.
// The dialog reads the host's printer list and changes nothing itself.

#include <QDialog>
#include <QScopedPointer>

class cPrinters;
namespace Ui {
class FrmAddPrinter;
}

class FrmAddPrinter : public QDialog
{
    Q_OBJECT
public:
    // The list must outlive the dialog.
    FrmAddPrinter(const cPrinters& printers, QWidget* parent, bool chooseMode);
    ~FrmAddPrinter() override;

    // A typed address with at least three dot-terminated digit groups (blanks removed), else the current
    // serial row's port, else the current network row's address, else empty.
    QString currentPortName() const;
    void updateTree(); // the serial list, refreshed every 500 ms: rows that stay keep place and selection
    void updateTree2(); // the network list, filled once

    bool chooseMode;
    QScopedPointer<Ui::FrmAddPrinter> ui;

public Q_SLOTS:
    void on_tree_itemSelectionChanged();
    void on_treeWifi_itemSelectionChanged();
    void onTimer();

private:
    const cPrinters& mPrinters;
};
