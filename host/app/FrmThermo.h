#pragma once
// The temperatures and fans pop-up of both printer kinds: bed, head 0 and head 1 targets and the two
// part-cooling fans. A USB printer gets G-code lines through sendCmd; a network printer gets "#" commands on
// its command queue (fans are not offered there). The rows a printer does not have are hidden.

#include <QDialog>

class cAbstractPrinter;
class QTimer;
class Ui_FrmThermo;

class FrmThermo : public QDialog
{
    Q_OBJECT
public:
    FrmThermo(cAbstractPrinter* printer, QWidget* anchor);
    ~FrmThermo() override; // releases the anchor button

    void toControls(); // the printer's targets and fan speed into the boxes

    // Return in eBed, eHead or eFan clicks that row's Set button; true when consumed.
    bool eventFilter(QObject* watched, QEvent* event) override;

    Ui_FrmThermo* ui;
    cAbstractPrinter* mPrinter; // not owned

private Q_SLOTS:
    void onTimer();
    void on_bBedSet_clicked();
    void on_bBedOff_clicked();
    void on_bHeadSet_clicked();
    void on_bHeadOff_clicked();
    void on_bHead1Set_clicked();
    void on_bHead1Off_clicked();
    void on_bFanSet_clicked();
    void on_bFanOff_clicked();
    void on_bFan1Set_clicked();
    void on_bFan1Off_clicked();
    void on_chBypassHeatCommands_clicked();
    void on_chBypassFanCommands_clicked();

private:
    void sendTemp(const char* gcode, int head, int value, int offCmd, int onCmd, const char* onText);
    void sendFan(int head, int percent);
    QTimer* mTimer;
};

// The fan byte (0..255) of a percentage, rounded half away from zero, and the percentage shown for a byte.
int fanByteOfPercent(int percent);
int fanPercentOfByte(int value);
