#pragma once
// The pop-up of a network printer's print-mode button: one of the six print modes, handed back to the
// printer, which queues the command. It sends nothing itself.

#include <QDialog>

class cAbstractPrinter;
namespace Ui {
class FrmPrintMode;
}

// 0 Default, 1 Mirror, 2 Parallel, 3 Support, 4 Inverted head, 5 Backup.
using PrintMode = int;

class FrmPrintMode : public QDialog
{
    Q_OBJECT
public:
    FrmPrintMode(cAbstractPrinter* printer, QWidget* anchor);
    ~FrmPrintMode() override; // releases the anchor button

    void selectPrintMode(PrintMode mode);
    PrintMode printMode() const { return mPrintMode; }

    Ui::FrmPrintMode* ui;

private Q_SLOTS:
    void on_bSet_clicked();

private:
    cAbstractPrinter* mPrinter; // not owned
    PrintMode mPrintMode = 0;
};
