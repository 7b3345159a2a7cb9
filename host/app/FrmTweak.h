#pragma once
// The pop-ups of a USB printer's frame: the speed and extrusion factor overrides (M220, M221) and the new Z
// height. Both are parented to the button that opens them, placed at it and run modally.

#include <QDialog>

class cAbstractPrinter;
namespace Ui {
class FrmTweak;
class FrmSetZ;
} // namespace Ui

// The host's build number, shown in the main window's title.
int buildNo();

// A key press of Return alone: Shift+Return and the keypad's Enter do not count.
bool isReturnPress(const QEvent* event);

// Store the factor (percent) on the printer as the last one sent, then queue "M220 S<v>" / "M221 S<v>".
void applySpeedFactor(cAbstractPrinter& printer, int v);
void applyExtrudeFactor(cAbstractPrinter& printer, int v);

class FrmTweak : public QDialog
{
    Q_OBJECT
public:
    FrmTweak(QWidget* anchor, cAbstractPrinter& printer);
    ~FrmTweak() override; // releases the anchor button

    void toControls(); // the printer's factors into the boxes

    Ui::FrmTweak* ui;

    // Return in a factor box sets that factor and keeps the dialog open.
    bool eventFilter(QObject* watched, QEvent* event) override;

private Q_SLOTS:
    void on_bSpeedFactorSet_clicked();
    void on_bSpeedFactorReset_clicked();
    void on_bExtrudeFactorSet_clicked();
    void on_bExtrudeFactorReset_clicked();

private:
    cAbstractPrinter& mPrinter; // not owned
};

class FrmSetZ : public QDialog
{
    Q_OBJECT
public:
    FrmSetZ(QWidget* anchor, float z); // z in mm; the box has the focus
    ~FrmSetZ() override; // releases the anchor button

    float getZ() const; // mm

    Ui::FrmSetZ* ui;

private Q_SLOTS:
    void on_bGo_clicked();
};
