#pragma once
// The easy slicing dialog, first form: a Slice button that accepts and a button that asks for the expert
// dialog. The main window runs it modally and reads the switch request after it closed; the easy settings
// themselves come with the dialog's full form.

#include <QDialog>

class FrmMain;
class QPushButton;

class FrmSlicerSimple : public QDialog
{
    Q_OBJECT
public:
    FrmSlicerSimple(bool dualHead, QWidget* parent);
    ~FrmSlicerSimple() override;

    FrmMain* frmMain = nullptr; // the window whose project the dialog works on; set by the caller
    bool dualHead = false;
    bool switchToExpert = false; // set before the dialog rejects for the expert dialog
    QPushButton* bSlice;
    QPushButton* bSwitchToExpert;

public Q_SLOTS:
    void on_bSlice_clicked();
    void on_bSwitchToExpert_clicked();
};
